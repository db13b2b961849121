// The results' way back to click-TT on a whole tournament: a participant download (written by
// hand in click-TT's layout: four competitions, UTF-8 names, "&amp;" in a club, a start tag of
// 300 bytes and one too long to store, pairs and mixed pairs, a surname over its field's width)
// taken in with the new-tournament button, brackets seeded and decided, the matches collected,
// the upload file written and read back as click-TT and the download reader read it, and the six
// check lists run on what the export and the upload left.
#include "bracket/block.h"
#include "dbf/codepage.h"
#include "federation/check_lists.h"
#include "federation/download_file.h"
#include "federation/export_matches.h"
#include "federation/new_tournament.h"
#include "federation/upload_file.h"
#include "store/run_state.h"
#include "support/test_support.h"
#include "support/tournament.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace federation;

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
QString golden(const char* name) { return QStringLiteral(KO_TESTS_DIR "/federation/golden/") + QLatin1String(name); }

// The start tags of a file's competitions, as bytes.
QList<QByteArray> startTags(const QByteArray& file) {
    QList<QByteArray> tags;
    for (qsizetype i = file.indexOf("<competition "); i >= 0; i = file.indexOf("<competition ", i + 1))
        tags << file.mid(i, file.indexOf("\">", i) + 2 - i);
    return tags;
}

struct Element {
    QStringList names;
    std::map<QString, QString> values;
};
// Every element of that name in document order, with its attributes (values decoded).
std::vector<Element> elements(const QByteArray& file, const QString& name) {
    std::vector<Element> out;
    QXmlStreamReader r(file);
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement || r.name() != name) continue;
        Element e;
        for (const QXmlStreamAttribute& a : r.attributes()) {
            e.names << a.name().toString();
            e.values[a.name().toString()] = a.value().toString();
        }
        out.push_back(e);
    }
    return out;
}

// The UTF-8 bytes of a value cut to a field's width at a whole character.
QString cutWhole(const QString& value, int width) {
    QByteArray b = value.toUtf8();
    if (b.size() > width) {
        b.truncate(width);
        while (!b.isEmpty() && (uchar(b.back()) & 0xC0) == 0x80) b.chop(1);
        if (!b.isEmpty() && uchar(b.back()) >= 0xC0) b.chop(1);
    }
    return QString::fromUtf8(b);
}

class RoundTrip : public testing::Test {
protected:
    // The participant download the tournament is made from.
    virtual QByteArray download() const { return readFile(golden("round_trip_download.xml")); }

    testing_support::TempFolder dir;
    testing_support::Tournament t{dir.path()};
    store::RunState run;
    std::map<QString, int> nr;  // participant number by surname as ko_teiln holds it

    void SetUp() override {
        QDir(dir.path()).mkdir("shared");
        t.closeAll();
        dir.write("Turnierteilnehmer.xml", download());
        t.desk().files.push_back(dir.file("Turnierteilnehmer.xml"));
        t.desk().answers.push_back(platform::Answer::Yes);
        maintenance::Env env = t.env(run);
        ASSERT_TRUE(ctt_neues_turnier(env, {}).complete);
        t.desk().shown.clear();
        dbf::Table& teiln = t.tables().use("ko_teiln").table();
        for (int r = 1; r <= teiln.recordCount(); ++r)
            nr[teiln.row(r).trimmed("name")] = int(teiln.row(r).integer("lfd_nr"));
        seedAndPlay();
        t.closeAll();
    }

    // The discipline's record by name; its field of 16 is set.
    QString discipline(const QString& name) {
        dbf::Table& d = t.tables().use("ko_disz").table();
        for (int r = 1; r <= d.recordCount(); ++r)
            if (d.row(r).trimmed("bemerkung") == name) {
                d.row(r).setNum("feld", 16);
                d.row(r).setLogic("akt", true);
                return d.row(r).trimmed("disz");
            }
        ADD_FAILURE() << "no discipline " << name.toStdString();
        return {};
    }
    bracket::Entrant entrant(const char* name, const char* partner = nullptr) {
        const int a = nr.at(u8(name));
        if (!partner) return {a, 0, bracket::singlesText(a, u8(name), {})};
        return {a, nr.at(u8(partner)), bracket::pairText(u8(name), u8(partner))};
    }
    int block(const char* name, const std::vector<bracket::Entrant>& entrants) {
        return bracket::appendBlock(t.zeit(), discipline(u8(name)), 16, entrants, false);
    }

    void seedAndPlay() {
        const bracket::Entrant none{};
        const int herren = block(
            "Herren", {entrant("Müller"), entrant("Kowalski"), none, none, entrant("Schmidt-Hohenz"), entrant("Weber"),
                       none, none, entrant("Schneider"), none, none, none, entrant("Fischer"), entrant("Klein")});
        t.decide(herren, 1, true, "5,-8,9,7")
            .decide(herren, 5, false, "-9,7,8,-6,9")
            .decide(herren, 9)
            .decide(herren, 13, true, "")  // decided without a result
            .decide(herren, 2)
            .decide(herren, 6)
            .decide(herren, 10)
            .decide(herren, 14)
            .decide(herren, 4, false, "9,9,9")
            .decide(herren, 12, true, "4,-11,-9,8,12")
            .decide(herren, 8, true, "3,4,5");
        // third place: the losers Müller and Fischer, Fischer wins
        const dbf::Row third = t.zeit().row(herren + 16);
        third.setNum("g_nr1", nr.at("Fischer"));
        third.setStr("gew", bracket::singlesText(nr.at("Fischer"), "Fischer", {}));
        third.setStr("ergebnis", "7,-5,10,6");
        third.setStr("farb2", "w");

        const int sen = block("Seniorinnen/Senio", {entrant("Öztürk"), entrant("Groß"), entrant("Weiß")});
        t.decide(sen, 1, false, "8,8,8").decide(sen, 3).decide(sen, 2, false, "6,-9,7,5");

        // Schmidt plays with Klein, click-TT has him with Fischer
        const int dopp = block("Dopp.Herren", {entrant("Müller", "Kowalski"), entrant("Weber", "Schneider"),
                                               entrant("Schmidt-Hohenz", "Klein")});
        t.decide(dopp, 1, true, "5,6,7").decide(dopp, 3).decide(dopp, 2, false, "-3,5,6,7");

        const int mixed = block("Mix.Herren_Damen", {entrant("Müller", "Bauer"), entrant("Weber", "Kowalska")});
        t.decide(mixed, 1, false, "5,-6,7,-8,9");
    }

    QByteArray exportAndUpload(bool cancel = false) {
        ko_export_ctt(t.tables(), t.desk());
        if (!cancel) t.desk().saveFiles.push_back(dir.file("KO_Turnier_Ergebnisse.xml"));
        xml_ko_erstellen2(t.tables(), t.desk());
        t.closeAll();
        return readFile(dir.file("KO_Turnier_Ergebnisse.xml"));
    }

    // The rows a check list shows: "bemerkung|gruppe|spiel" (Dopp_Fehler: the names); the
    // messages of a list with nothing to show as "box:<text>".
    QStringList list(int code) {
        QStringList rows;
        const size_t before = t.desk().shown.size();
        ctt_pruefliste(t.tables(), t.desk(), code, [&](const CheckList&, dbf::Cursor& c) {
            for (bool on = c.first(); on; on = c.next()) {
                const dbf::Row r = c.row();
                rows << (code == 206 ? r.trimmed("_name1") + "/" + r.trimmed("_name2")
                                     : r.trimmed("bemerkung") + "|" + r.trimmed("gruppe") + "|" + r.trimmed("spiel"));
            }
        });
        for (size_t i = before; i < t.desk().shown.size(); ++i) rows << "box:" + t.desk().shown[i].text;
        return rows;
    }
    QStringList allRows() {
        QStringList rows;
        const dbf::TablePtr e = dbf::Table::open(dir.file("ko_Export.dbf"), dbf::OpenMode::Shared);
        for (int r = 1; r <= e->recordCount(); ++r)
            rows << e->row(r).trimmed("bemerkung") + "|" + e->row(r).trimmed("gruppe") + "|" +
                        e->row(r).trimmed("spiel");
        return rows;
    }
};

TEST_F(RoundTrip, TheUploadKeepsTheDownloadsBytesAndReadsAsClickTtReadsIt) {
    const QByteArray download = readFile(golden("round_trip_download.xml"));
    const QByteArray upload = exportAndUpload();
    ASSERT_FALSE(upload.isEmpty());
    EXPECT_TRUE(xmlProblem(upload).isEmpty()) << xmlProblem(upload).toStdString();

    // the head and the start tags byte for byte; the competition too long to store is left out
    QByteArray head = download.left(download.indexOf("<competition "));
    while (head.endsWith(' ')) head.chop(1);
    EXPECT_TRUE(upload.startsWith(head));
    const QList<QByteArray> tags = startTags(download);
    ASSERT_EQ(tags.size(), 4);
    EXPECT_EQ(tags[0].size(), 300);
    EXPECT_GT(tags[1].size(), 508);
    EXPECT_EQ(startTags(upload), (QList<QByteArray>{tags[0], tags[2], tags[3]}));
    // the 300-byte tag went through its two fields with the blank at the cut counted
    const dbf::TablePtr tour = dbf::Table::open(dir.file("Tournament.dbf"), dbf::OpenMode::Shared);
    EXPECT_EQ(tour->row(1).integer("c_leer_c"), 1);
    EXPECT_EQ(tour->row(1).trimmed("competitio").size(), 253);
    EXPECT_TRUE(upload.endsWith("</competition></tournament>"));
    EXPECT_TRUE(upload.contains("club-name=\"SV Polonia &amp; Freunde\""));

    // the persons as the download gave them, in the upload's attribute order
    std::map<QString, Element> given;
    for (const Element& p : elements(download, "person")) given[p.values.at("internal-nr")] = p;
    const std::vector<Element> persons = elements(upload, "person");
    // the singles players of the written matches (Klein's one match has no result), the two
    // pairs of the doubles' one written match, the two mixed pairs
    ASSERT_EQ(persons.size(), 6u + 4u + 4u);
    for (const Element& p : persons) {
        EXPECT_EQ(p.names, (QStringList{"licence-nr", "lastname", "ttr", "club-name", "firstname", "club-nr",
                                        "internal-nr", "sex", "birthyear"}));
        const Element& d = given.at(p.values.at("internal-nr"));
        for (const char* a : {"licence-nr", "club-name", "firstname", "club-nr", "internal-nr", "sex", "birthyear"})
            EXPECT_EQ(p.values.at(a), d.values.at(a)) << a;
        EXPECT_EQ(p.values.at("lastname"), cutWhole(d.values.at("lastname"), 30));
        EXPECT_EQ(p.values.at("ttr"), "0");
    }
    EXPECT_EQ(given.at("NU100003").values.at("lastname"), u8("Schmidt-Hohenzollern-Großenhäuser"));
    EXPECT_TRUE(upload.contains(u8("lastname=\"Schmidt-Hohenzollern-Großenh\"").toUtf8()));
    EXPECT_TRUE(upload.contains(u8("firstname=\"Małgorzata\"").toUtf8()));

    const std::vector<Element> matches = elements(upload, "match");
    ASSERT_FALSE(matches.empty());
    QStringList order{"games-b", "matches-b", "sets-b", "games-a", "matches-a", "sets-a"};
    for (int n = 7; n >= 1; --n) order << QStringLiteral("set-b-%1").arg(n);
    for (int n = 7; n >= 1; --n) order << QStringLiteral("set-a-%1").arg(n);
    order << "player-b"
          << "player-a"
          << "scheduled"
          << "group"
          << "nr";
    for (const Element& m : matches) EXPECT_EQ(m.names, order);

    // the download reader takes it for what it is
    EXPECT_EQ(readDownload(upload, dir.file("KO_Turnier_Ergebnisse.xml")).outcome, DownloadFile::Outcome::UploadFile);

    // checked once by hand against click-TT's element and attribute order, then frozen
    EXPECT_EQ(upload, readFile(golden("round_trip_upload.xml")));
}

TEST_F(RoundTrip, TheCheckListsShowWhatWentUpAndWhyTheRestDidNot) {
    const QByteArray upload = exportAndUpload();
    const QStringList all = allRows();
    const QStringList taken = list(201), notTaken = list(202);

    // 201: exactly the matches of the file
    QStringList written;
    QString ageGroup;
    QXmlStreamReader r(upload);
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement) continue;
        if (r.name() == u"competition") {
            ageGroup = r.attributes().value("age-group").toString().left(17);
            if (ageGroup == u"Herren/Damen") ageGroup = QStringLiteral("Herren_Damen");  // as the reading stores it
        }
        if (r.name() == u"match")
            written << ageGroup + "|" + r.attributes().value("group").toString() + "|" +
                           r.attributes().value("nr").toString();
    }
    EXPECT_EQ(taken, written);
    // 201 and 202 together: every row once
    QStringList both = taken + notTaken;
    both.sort();
    QStringList sorted = all;
    sorted.sort();
    EXPECT_EQ(both, sorted);

    // the competition left out: its rows have no competition of the download
    const QStringList unassigned = list(205);
    QStringList seniors;
    for (const QString& row : all)
        if (row.startsWith("Seniorinnen/Senio|")) seniors << row;
    EXPECT_EQ(seniors.size(), 2);
    for (const QString& row : seniors) EXPECT_TRUE(unassigned.contains(row)) << row.toStdString();

    // the pair click-TT does not know
    EXPECT_EQ(list(206), QStringList{"Schmidt-Hohenzollern/Klein Max"});

    // after a cancelled save: nothing went up, nothing is assigned
    t.desk().shown.clear();
    exportAndUpload(true);
    EXPECT_EQ(list(205), allRows());
    const QStringList none = list(201);
    ASSERT_EQ(none.size(), 1);
    EXPECT_TRUE(none[0].startsWith(u8("box:Keine Spiele die übernommen werden konnten !")));
}

TEST_F(RoundTrip, AResultThatIsNoResultStaysOutAndTheRestGoesUp) {
    // another laptop's bracket file brought a result with a quote into the first match
    dbf::Table& zeit = t.tables().use("zeit").table();
    int node = 0;
    for (int r = 1; r <= zeit.recordCount() && node == 0; ++r)
        if (zeit.row(r).trimmed("ergebnis") == "5,-8,9,7") node = r;
    ASSERT_GT(node, 0);
    zeit.row(node).setStr("ergebnis", "7\",5,3");
    t.closeAll();

    const QByteArray upload = exportAndUpload();
    ASSERT_FALSE(upload.isEmpty()) << "written";
    EXPECT_TRUE(xmlProblem(upload).isEmpty()) << xmlProblem(upload).toStdString();
    EXPECT_FALSE(upload.contains("set-a-1=\"7&quot;\"")) << "no cell holds what the result brought";
    const QStringList taken = list(201), notTaken = list(202);
    // "Herren|Runde 1|1" is also the doubles' first match, which goes up
    EXPECT_EQ(taken.count("Herren|Runde 1|1"), 1) << taken.join(" ; ").toStdString();
    EXPECT_TRUE(notTaken.contains("Herren|Runde 1|1"));
    EXPECT_TRUE(taken.contains("Herren|Runde 1|2")) << "the rest goes up";
    const dbf::TablePtr e = dbf::Table::open(dir.file("ko_Export.dbf"), dbf::OpenMode::Shared);
    EXPECT_EQ(e->row(1).integer(u"SÄTZE"), 0);
    EXPECT_EQ(e->row(1).str("satz_1") + e->row(1).str("satz_2") + e->row(1).str("satz_3"), "11 711 511 3")
        << "the cells hold the digits only";
}

// The download as a peer program writes it in a single-byte encoding: its declaration
// changed, and (unless the UTF-8 bytes stay) each character in the encoding's byte, one the
// encoding lacks as a character reference.
struct Encoded {
    const char* what;
    const char* encoding;
    bool bytesStay;
};

class RoundTripEncoded : public RoundTrip, public testing::WithParamInterface<Encoded> {
protected:
    QByteArray download() const override {
        const Encoded& e = GetParam();
        QByteArray b =
            RoundTrip::download().replace("encoding=\"UTF-8\"", "encoding=\"" + QByteArray(e.encoding) + "\"");
        if (e.bytesStay) return b;
        QByteArray out;
        const bool latin1 = QByteArray(e.encoding) == "ISO-8859-1";
        for (char32_t u : QString::fromUtf8(b).toUcs4()) {
            if (latin1 ? u <= 0xFF : (u <= 0xFFFF && dbf::inCp1252(u)))
                out += dbf::toCp1252(QString(QChar(char16_t(u))));
            else
                out += "&#" + QByteArray::number(quint32(u)) + ";";
        }
        return out;
    }
};

TEST_P(RoundTripEncoded, TakesTheSamePersonsAndTheUploadKeepsTheDownloadsHeadAndEncoding) {
    // the same participants as from the UTF-8 file (the brackets were seeded by their names)
    QStringList people;
    {
        const dbf::TablePtr teiln = dbf::Table::open(dir.file("ko_teiln.dbf"), dbf::OpenMode::Shared);
        for (int r = 1; r <= teiln->recordCount(); ++r)
            people << teiln->row(r).trimmed("name") + " " + teiln->row(r).trimmed("vorname") + ", " +
                          teiln->row(r).trimmed("verein");
    }
    EXPECT_TRUE(people.contains(u8("Kowalski Michal, SV Polonia & F"))) << people.join(" / ").toStdString();
    EXPECT_TRUE(people.contains(u8("Müller Jürgen, TTC Grün-Weiß")));

    const QByteArray file = download();
    const QByteArray upload = exportAndUpload();
    ASSERT_FALSE(upload.isEmpty());
    EXPECT_TRUE(xmlProblem(upload).isEmpty()) << xmlProblem(upload).toStdString();
    QByteArray head = file.left(file.indexOf("<competition "));
    while (head.endsWith(' ')) head.chop(1);
    EXPECT_TRUE(upload.startsWith(head)) << "the head, with its declaration";
    const QList<QByteArray> tags = startTags(file);
    ASSERT_EQ(tags.size(), 4);
    EXPECT_EQ(startTags(upload), (QList<QByteArray>{tags[0], tags[2], tags[3]}));

    // read back by its declaration: every person's values those of the download, the surname cut
    // at its field's width in bytes of the file's encoding
    std::map<QString, Element> given;
    for (const Element& p : elements(file, "person")) given[p.values.at("internal-nr")] = p;
    const std::vector<Element> persons = elements(upload, "person");
    ASSERT_EQ(persons.size(), 6u + 4u + 4u);
    for (const Element& p : persons) {
        const Element& d = given.at(p.values.at("internal-nr"));
        for (const char* a : {"licence-nr", "club-name", "firstname", "club-nr", "sex", "birthyear"})
            EXPECT_EQ(p.values.at(a), d.values.at(a)) << a;
        EXPECT_FALSE(p.values.at("lastname").isEmpty());
        EXPECT_TRUE(d.values.at("lastname").startsWith(p.values.at("lastname")))
            << p.values.at("lastname").toStdString();
    }
    // the matches as from the UTF-8 file
    const QByteArray utf8Upload = readFile(golden("round_trip_upload.xml"));
    const std::vector<Element> matches = elements(upload, "match"), want = elements(utf8Upload, "match");
    ASSERT_EQ(matches.size(), want.size());
    for (size_t i = 0; i < matches.size(); ++i) EXPECT_EQ(matches[i].values, want[i].values) << i;
}

INSTANTIATE_TEST_SUITE_P(Files, RoundTripEncoded,
                         testing::Values(Encoded{"Latin-1 bytes", "ISO-8859-1", false},
                                         Encoded{"UTF-8 bytes declared ISO-8859-1", "ISO-8859-1", true},
                                         Encoded{"Windows-1252 bytes", "windows-1252", false}),
                         [](const testing::TestParamInfo<Encoded>& i) {
                             return testing_support::caseName(i.param.what);
                         });

}  // namespace
