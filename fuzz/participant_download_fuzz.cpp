// libFuzzer target for the participant download reader: the byte scan of the XML tags, the checked
// reading against Qt's stream reader, the download's competitions and persons, and the staged
// exchange tables.
//
// What counts as a finding, besides a crash or a sanitizer report:
// - the scan's tags out of order, overlapping, not from "<" to ">", or with values outside them;
// - a file that Qt's stream reader reads without error, without document type declaration,
//   refused as one the scan reads otherwise: the scan and the reader must agree on every
//   well-formed file;
// - an accepted file that Qt's reader does not accept, or a refusal that it does not share;
// - an element's bytes that do not begin with its name, a start tag that, read alone, gives
//   other attribute values than the scan's bytes decode to;
// - a value kept for the upload (cut to its field as the tables store it) that is no longer
//   well-formed between double quotes, or (in a UTF-8 file) no longer UTF-8;
// - a repaired text that the tables' code page does not hold as it is;
// - a pair's entry without its two persons;
// - staged tables whose rows do not follow the competitions and persons read, or whose start
//   tag pieces do not give the tag back.
//
// Run with --seed=DIR (or -seed=DIR) to write the seed corpus into DIR and exit.

#include "dbf/codepage.h"
#include "dbf/table.h"
#include "federation/download_file.h"
#include "federation/download_tables.h"
#include "federation/xml_document.h"
#include "fuzz_support.h"
#include "platform/silent_desk.h"

#include <QByteArray>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <cstdint>

using namespace federation;

namespace {

using fuzz_support::writeSeed;

// Whether Qt's reader reads the bytes without error and without a document type declaration.
bool qtReadsPlain(const QByteArray& bytes, bool* dtd) {
    QXmlStreamReader r(bytes);
    r.setNamespaceProcessing(false);
    *dtd = false;
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::DTD || t == QXmlStreamReader::EntityReference) *dtd = true;
    }
    return !r.hasError();
}

bool validUtf8(const QByteArray& b) {
    QStringDecoder d(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)d.decode(b);
    return !d.hasError();
}

// A value between double quotes in an element of its own, as the upload writes it in the
// download's encoding.
bool wellFormedValue(const QByteArray& value, XmlEncoding encoding) {
    QByteArray declaration;
    if (encoding == XmlEncoding::Latin1) declaration = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
    if (encoding == XmlEncoding::Windows1252) declaration = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>";
    QXmlStreamReader r(declaration + "<p a=\"" + value + "\"/>");
    while (!r.atEnd()) r.readNext();
    return !r.hasError();
}

void checkScan(const QByteArray& bytes) {
    const XmlTagScan scan = xmlTags(bytes);
    qsizetype last = 0;
    for (const XmlTag& t : scan.tags) {
        FUZZ_CHECK(t.begin >= last && t.finish > t.begin && t.finish <= bytes.size());
        FUZZ_CHECK(bytes[t.begin] == '<' && bytes[t.finish - 1] == '>');
        FUZZ_CHECK(!t.name.isEmpty());
        FUZZ_CHECK(bytes.mid(t.begin + (t.end ? 2 : 1), t.name.size()) == t.name);
        for (const XmlAttribute& a : t.attributes) {
            FUZZ_CHECK(a.valueBegin > t.begin && a.valueEnd < t.finish && a.valueBegin <= a.valueEnd);
            FUZZ_CHECK(bytes[a.valueBegin - 1] == a.quote && bytes[a.valueEnd] == a.quote);
            FUZZ_CHECK(!bytes.mid(a.valueBegin, a.valueEnd - a.valueBegin).contains(a.quote));
        }
        last = t.finish;
    }
    if (!scan.ok()) FUZZ_CHECK(scan.failedAt >= last && bytes[scan.failedAt] == '<');
}

// Each start tag read alone gives the values its bytes decode to.
void checkElements(const QByteArray& bytes, const XmlDocument& doc) {
    const XmlEncoding enc = doc.encoding;
    for (size_t i = 0; i < doc.elements.size(); ++i) {
        const XmlElement& e = doc.elements[i];
        FUZZ_CHECK(bytes.mid(e.begin + 1, e.name.size()) == e.name);
        FUZZ_CHECK(e.begin < e.tagEnd && e.tagEnd <= e.contentEnd && e.contentEnd <= e.end);
        if (e.contentEnd != e.tagEnd || e.end != e.tagEnd) FUZZ_CHECK(bytes.mid(e.contentEnd, 2) == "</");
        FUZZ_CHECK((i == 0) == (e.parent < 0));
        QByteArray alone = bytes.mid(e.begin, e.tagEnd - e.begin);
        if (!alone.endsWith("/>")) alone += "</" + e.name.toByteArray() + ">";
        // a single-byte file's tag as text: alone it has no declaration to tell its encoding
        const QString aloneText = fileText(alone, enc);
        QXmlStreamReader r;
        if (enc == XmlEncoding::Utf8)
            r.addData(alone);
        else
            r.addData(aloneText);
        r.setNamespaceProcessing(false);
        while (!r.atEnd() && r.readNext() != QXmlStreamReader::StartElement) {}
        FUZZ_CHECK(r.tokenType() == QXmlStreamReader::StartElement);
        const QXmlStreamAttributes attrs = r.attributes();
        FUZZ_CHECK(attrs.size() == qsizetype(e.attributes.size()));
        for (qsizetype k = 0; k < attrs.size(); ++k) {
            const XmlAttribute& a = e.attributes[size_t(k)];
            const auto text = attributeText(bytes.mid(a.valueBegin, a.valueEnd - a.valueBegin), nullptr, enc);
            FUZZ_CHECK(text && *text == attrs[k].value());
        }
    }
}

void checkValue(const QByteArray& value, int width, XmlEncoding enc) {
    FUZZ_CHECK(!value.contains('"'));
    FUZZ_CHECK(wellFormedValue(value, enc));
    const QByteArray kept = cutWhole(value, width, enc);
    FUZZ_CHECK(kept.size() <= width && value.startsWith(kept));
    FUZZ_CHECK(enc != XmlEncoding::Utf8 || validUtf8(kept));
    QByteArray trimmed = kept;
    while (trimmed.endsWith(' ')) trimmed.chop(1);
    FUZZ_CHECK(wellFormedValue(trimmed, enc));
    // the repair gives text of the tables' code page
    const QString repaired = utf8_korrektur(value).text;
    FUZZ_CHECK(dbf::fromCp1252(dbf::toCp1252(repaired)) == repaired);
}

void checkDownload(const QByteArray& bytes, const DownloadFile& f) {
    FUZZ_CHECK(!f.competitions.empty() && f.competitions.size() <= size_t(kMaxCompetitionPasses));
    FUZZ_CHECK(bytes.startsWith(f.head));
    FUZZ_CHECK(bytes.mid(f.head.size()).startsWith(f.competitions[0].startTag));
    const XmlEncoding enc = f.encoding;
    checkValue(f.name, 120, enc);
    int persons = 0;
    for (const DownloadCompetition& c : f.competitions) {
        FUZZ_CHECK(c.startTag.startsWith("<competition") && c.startTag.endsWith(">"));
        FUZZ_CHECK(bytes.contains(c.startTag));
        for (const QByteArray* v : {&c.type, &c.ageGroup, &c.remark}) checkValue(*v, 20, enc);
        const StartTagPieces p = splitStartTag(c.startTag);
        if (!p.tooLong) FUZZ_CHECK(p.first + QByteArray(p.blanks, ' ') + p.second == c.startTag);
        FUZZ_CHECK(c.read || c.entries.empty());
        for (const DownloadEntry& e : c.entries) {
            FUZZ_CHECK(e.type == "double" ? e.persons.size() == 2u : e.persons.size() <= 1u);
            checkValue(e.id, 10, enc);
            for (const DownloadPerson& q : e.persons) {
                for (const QByteArray* v : {&q.lastname, &q.clubName}) checkValue(*v, 30, enc);
                checkValue(q.firstname, 25, enc);
                checkValue(q.internalNr, 13, enc);
                checkValue(q.licenceNr, 16, enc);
                ++persons;
            }
        }
    }
    platform::SilentDesk desk;
    const StagedDownload s = stageDownload(f, QStringLiteral("fuzz.xml"), nullptr, nullptr, false, desk);
    FUZZ_CHECK(s.tables.tournament->recordCount() == int(f.competitions.size()));
    FUZZ_CHECK(s.tables.gndPlayer->recordCount() == persons);
    FUZZ_CHECK(s.tables.spielerTtr->recordCount() == persons);
    FUZZ_CHECK(s.blankRatings >= 0 && s.blankRatings <= persons);
    const dbf::Row first = s.tables.tournament->row(1);
    FUZZ_CHECK(first.blob("file_kopf") == f.head);
    // a count of more than 99 blanks does not fit c_leer_c (a tag with a hundred blanks at its cut)
    const StartTagPieces p0 = splitStartTag(f.competitions[0].startTag);
    if (!p0.tooLong && p0.blanks <= 99) {
        QByteArray tag = first.bytes("competitio");
        while (tag.endsWith(' ')) tag.chop(1);
        QByteArray rest = first.bytes("competit_1");
        while (rest.endsWith(' ')) rest.chop(1);
        FUZZ_CHECK(tag + QByteArray(int(first.integer("c_leer_c")), ' ') + rest == f.competitions[0].startTag);
    }
}

void makeSeeds(const QString& dir) {
    const QByteArray person =
        "<person licence-nr=\"L1\" lastname=\"M\xC3\xBCller\" ttr=\"1500\" club-name=\"TTC Rot &amp; Wei\xC3\x9F\" "
        "firstname=\"J\xC3\xBCrgen\" club-nr=\"101\" internal-nr=\"NU1\" sex=\"1\" birthyear=\"1990\" "
        "club-federation-nickname=\"BYTTV\"/>";
    const QByteArray competition =
        "<competition start-date=\"2024-05-04 09:00\" ttr-remarks=\"C\" age-group=\"Herren\" "
        "type=\"Einzel\"><players><player type=\"single\" id=\"P1\">" +
        person + "</player></players></competition>";
    const QByteArray pair =
        "<competition start-date=\"2024\" age-group='Mixed &lt;18' type='Mixed'><players>"
        "<player type='double' id='X1'>" +
        person +
        "<person lastname='O\"Neil' firstname='Eva' internal-nr='NU2'/></player>"
        "</players></competition>";
    const QByteArray head =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<tournament name=\"Kreis Turnier\" "
        "tournament-id=\"T1\">\r\n";
    writeSeed(dir, "download.xml", head + competition + "\r\n" + pair + "\r\n</tournament>\r\n");
    writeSeed(dir, "bom.xml", "\xEF\xBB\xBF" + head + competition + "</tournament>");
    writeSeed(dir, "doctype.xml",
              "<!DOCTYPE tournament SYSTEM \"t.dtd\"><!-- c --><tournament name='T'><?pi x?>" + competition +
                  "<![CDATA[<competition>]]></tournament>");
    writeSeed(dir, "entities.xml",
              "<!DOCTYPE t [<!ENTITY a \"x\">]><tournament name=\"&a;\">" + competition + "</tournament>");
    writeSeed(dir, "upload.xml", head + competition + "<matches></matches></tournament>");
    writeSeed(dir, "latin1.xml", "<?xml version='1.0' encoding='ISO-8859-1'?><tournament name='M\xFCller'/>");
    // a peer's download in Latin-1, and its UTF-8 bytes under the Latin-1 declaration
    QByteArray latin1 = head + competition + "</tournament>";
    latin1.replace("encoding=\"UTF-8\"", "encoding=\"ISO-8859-1\"");
    writeSeed(dir, "utf8-as-latin1.xml", latin1);
    latin1.replace("\xC3\xBC", "\xFC").replace("\xC3\x9F", "\xDF");
    writeSeed(dir, "latin1-download.xml", latin1);
    QByteArray cp1252 = latin1;
    cp1252.replace("ISO-8859-1", "windows-1252").replace("Kreis Turnier", "Kreis \x80 Turnier \x8A");
    writeSeed(dir, "windows1252-download.xml", cp1252);
    writeSeed(
        dir, "letters.xml",
        head + QByteArray(competition).replace("M\xC3\xBCller", "Popovi\xC4\x87 Y\xC4\xB1lmaz") + "</tournament>");
    writeSeed(dir, "truncated.xml", head + competition.left(120));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz_support::initialize(argc, argv, makeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    checkScan(bytes);
    const XmlDocument doc = readXmlDocument(bytes);
    bool dtd = false;
    const bool plain = qtReadsPlain(bytes, &dtd);
    if (doc) {
        FUZZ_CHECK(plain);
        FUZZ_CHECK(!doc.elements.empty());
        checkElements(bytes, doc);
    } else {
        FUZZ_CHECK(doc.problem != XmlProblem::None);
        // the scan never refuses a well-formed file the reader sees without a declaration
        if (plain && !dtd) FUZZ_CHECK(doc.problem != XmlProblem::Ambiguous);
        if (doc.problem == XmlProblem::NotWellFormed || doc.problem == XmlProblem::Truncated) FUZZ_CHECK(!plain);
    }
    const DownloadFile f = readDownload(bytes, QStringLiteral("fuzz.xml"));
    if (f.outcome == DownloadFile::Outcome::Read) {
        FUZZ_CHECK(doc);
        checkDownload(bytes, f);
    } else if (f.outcome == DownloadFile::Outcome::Refused) {
        FUZZ_CHECK(f.refusal.endsWith(nothingChanged()));
    }
    return 0;
}
