/*
 * Reads a participant download into competitions, entries and persons, and holds the helpers that
 * bring its values into table form. readDownload lets the bytes pass a chain of checks (size, XML,
 * root element, competitions, upload mark) and ends at the first that fails with a refusal text or
 * an outcome; only then does Reader collect the competitions from the element tree. Values stay
 * raw bytes of the file, with references such as &amp; still written out, so that they can be put
 * back unchanged. utf8_korrektur turns such bytes into table text, while splitStartTag and
 * cutWhole fit them to a width without decoding them.
 */
#include "federation/download_file.h"

#include "dbf/codepage.h"
#include "federation/outside_file.h"
#include "federation/xml_document.h"

#include <QDir>

namespace federation {

namespace {

QString shown(const QString& path) {
    return QStringLiteral("'") + QDir::toNativeSeparators(path) + QStringLiteral("'");
}

// Called only for a document that could not be read; for XmlProblem::None the reason would be
// empty and just the closing sentence would remain.
QString refusalText(const XmlDocument& d, const QString& path) {
    const QString f = shown(path);
    const QString at = QStringLiteral("Zeile %1, Spalte %2").arg(d.line).arg(d.column);
    QString why;
    switch (d.problem) {
    case XmlProblem::Utf16:
        why = QStringLiteral("Die Datei %1 ist nicht in UTF-8 geschrieben, sondern in UTF-16.").arg(f);
        break;
    case XmlProblem::DeclaredEncoding:
        // Passing both values to one arg call fills both marks in a single pass, so a "%2" inside
        // the file name is not taken for a mark.
        why = QStringLiteral(
                  "Die Datei %1 ist in einer Kodierung geschrieben, die nicht gelesen wird (angegeben ist "
                  "%2; gelesen werden UTF-8, ISO-8859-1 und windows-1252).")
                  .arg(f, d.detail);
        break;
    case XmlProblem::ConflictingEncoding:
        why = QStringLiteral(
                  "Die Datei %1 widerspricht sich: sie beginnt mit der Kennung von UTF-8, angegeben ist "
                  "aber %2.")
                  .arg(f, d.detail);
        break;
    case XmlProblem::InvalidUtf8:
        why = QStringLiteral("Die Datei %1 enthält Bytes, die kein UTF-8 sind (%2).").arg(f, at);
        break;
    case XmlProblem::ForbiddenChar:
        why = QStringLiteral("Die Datei %1 enthält ein Zeichen, das in XML nicht erlaubt ist (%2).").arg(f, at);
        break;
    case XmlProblem::TooDeep:
        why = QStringLiteral(
                  "Die Datei %1 ist keine Teilnehmer-Datei von click-TT: ihre Elemente stecken tiefer als "
                  "%2 Ebenen ineinander (%3).")
                  .arg(f, d.detail, at);
        break;
    case XmlProblem::TooManyElements:
        why = QStringLiteral(
                  "Die Datei %1 ist keine Teilnehmer-Datei von click-TT: sie enthält mehr als %2 "
                  "Elemente (%3).")
                  .arg(f, d.detail, at);
        break;
    case XmlProblem::TooManyAttributesInAll:
        why = QStringLiteral(
                  "Die Datei %1 ist keine Teilnehmer-Datei von click-TT: sie enthält mehr als %2 "
                  "Attribute (%3).")
                  .arg(f, d.detail, at);
        break;
    case XmlProblem::TooManyAttributes:
        why = QStringLiteral(
                  "Die Datei %1 ist keine Teilnehmer-Datei von click-TT: ein Element hat mehr als %2 "
                  "Attribute (%3).")
                  .arg(f, d.detail, at);
        break;
    case XmlProblem::NotWellFormed:
        why = QStringLiteral("Die Datei %1 ist keine fehlerfreie XML-Datei (Fehler in %2).").arg(f, at);
        break;
    case XmlProblem::Truncated:
        why = QStringLiteral("Die Datei %1 ist unvollständig: sie endet mitten im Turnier (%2).").arg(f, at);
        break;
    case XmlProblem::UndeclaredEntity:
        why = QStringLiteral("Die Datei %1 ist keine fehlerfreie XML-Datei: '&%2;' ist nirgends erklärt (%3).")
                  .arg(f, d.detail, at);
        break;
    case XmlProblem::InternalSubset:
        why = QStringLiteral(
                  "Die Datei %1 bringt eigene Erklärungen in ihrer DOCTYPE-Angabe mit (Zeile %2); "
                  "solche Dateien werden nicht gelesen.")
                  .arg(f)
                  .arg(d.line);
        break;
    case XmlProblem::Ambiguous:
        why = QStringLiteral("Die Datei %1 lässt sich nicht eindeutig lesen (%2).").arg(f, at);
        break;
    case XmlProblem::None: break;
    }
    return why + QStringLiteral("\n\n") + nothingChanged();
}

bool isNamed(const XmlElement& e, const char* name) { return e.name == QByteArrayView(name); }

// An attribute's bytes as they can be written back between double quotes.
QByteArray raw(const QByteArray& bytes, const XmlElement& e, const char* name) {
    // A missing attribute gives the same empty result as an empty one. Where the difference
    // matters, as for the age group in faulty(), findAttribute has to be asked directly.
    const XmlAttribute* a = findAttribute(e, name);
    if (!a) return {};
    QByteArray v = bytes.mid(a->valueBegin, a->valueEnd - a->valueBegin);
    // Between single quotes a bare double quote is allowed, but it would end the value once
    // written between double quotes: 'TTC "Blau"' becomes TTC &quot;Blau&quot;.
    if (a->quote == '\'') v.replace('"', "&quot;");
    return v;
}

// Only the beginning counts, in any letter case, so an addition after the word does no harm.
bool readType(const QByteArray& type) {
    const QByteArray t = type.toUpper();
    return t.startsWith("EINZEL") || t.startsWith("DOPPEL") || t.startsWith("MIXED");
}

// The text between the element's first "<player" and the "</players>" after it is longer than
// 20 bytes: the players element holds more than an empty list.
bool holdsPlayers(const QByteArray& bytes, const XmlElement& c) {
    // Searches the raw text rather than the element tree. "<player" also matches the start of
    // "<players": for <players></players> the distance is 2, just the "s>", so up to 18 bytes of
    // white space between the two tags still count as an empty list. A list without a closing tag,
    // such as <players/>, holds nobody.
    const QByteArrayView content(bytes.constData() + c.tagEnd, c.contentEnd - c.tagEnd);
    const qsizetype first = content.indexOf("<player");
    if (first < 0) return false;
    const qsizetype close = content.indexOf("</players>", first + 7);
    return close >= 0 && close - (first + 7) > 20;
}

// The values are assigned by position, so their order must be that of the fields of
// DownloadPerson.
DownloadPerson personOf(const QByteArray& b, const XmlElement& p) {
    return {
        raw(b, p, "licence-nr"),  raw(b, p, "lastname"), raw(b, p, "firstname"), raw(b, p, "club-name"),
        raw(b, p, "club-nr"),     raw(b, p, "sex"),      raw(b, p, "ttr"),       raw(b, p, "club-federation-nickname"),
        raw(b, p, "internal-nr"), raw(b, p, "birthyear")};
}

// Answers questions about one competition, given by its index in the element list. It keeps
// references only, so the bytes and the document must outlive it.
class Reader {
public:
    Reader(const QByteArray& bytes, const XmlDocument& doc) : m_b(bytes), m_e(doc.elements) {}

    // Every player element anywhere inside the competition; false when one stands outside a
    // players element.
    bool playersInPlace(int competition, bool* any) const {
        // any is only ever set to true here; the caller has to start it with false. The walk goes
        // on after a misplaced player, so any is right in either case.
        bool inPlace = true;
        walk(competition, [&](int i) {
            if (!isNamed(m_e[size_t(i)], "player")) return;
            *any = true;
            if (!isNamed(m_e[size_t(m_e[size_t(i)].parent)], "players")) inPlace = false;
        });
        return inPlace;
    }

    // Takes only players lists directly below the competition, and only player elements directly
    // below those, in file order.
    std::vector<DownloadEntry> entries(int competition) const {
        std::vector<DownloadEntry> out;
        for (int pl : m_e[size_t(competition)].children) {
            if (!isNamed(m_e[size_t(pl)], "players")) continue;
            for (int p : m_e[size_t(pl)].children) {
                const XmlElement& player = m_e[size_t(p)];
                if (!isNamed(player, "player")) continue;
                DownloadEntry entry{raw(m_b, player, "type"), raw(m_b, player, "id"), {}};
                // Surplus persons are ignored: a double takes the first two, any other type the
                // first.
                const size_t most = entry.type == "double" ? 2 : 1;
                for (int q : player.children)
                    if (isNamed(m_e[size_t(q)], "person") && entry.persons.size() < most)
                        entry.persons.push_back(personOf(m_b, m_e[size_t(q)]));
                // Fills up a double with empty persons, so that code reading the second one finds
                // it even when the partner is missing.
                if (entry.type == "double") entry.persons.resize(2);
                out.push_back(std::move(entry));
            }
        }
        return out;
    }

    // The start tag and the attributes are filled in every case; entries stays empty unless read
    // is set.
    DownloadCompetition competition(int index, bool examined) const {
        const XmlElement& c = m_e[size_t(index)];
        DownloadCompetition dc;
        dc.startTag = m_b.mid(c.begin, c.tagEnd - c.begin);
        dc.type = raw(m_b, c, "type");
        dc.ageGroup = raw(m_b, c, "age-group");
        dc.remark = raw(m_b, c, "ttr-remarks");
        // The cheap tests come first; the text search runs only for a competition that is examined
        // and of a type that is read.
        dc.read = examined && readType(dc.type) && holdsPlayers(m_b, c);
        if (dc.read) dc.entries = entries(index);
        return dc;
    }

    // A competition whose players would be read lacks its age group or has players elsewhere.
    bool faulty(int index) const {
        // A type that is not read is never faulty, whatever it contains, and neither is a
        // competition without a single player. An age-group attribute that is present but empty
        // passes.
        const XmlElement& c = m_e[size_t(index)];
        if (!readType(raw(m_b, c, "type"))) return false;
        bool any = false;
        const bool inPlace = playersInPlace(index, &any);
        return any && (!inPlace || !findAttribute(c, "age-group"));
    }

private:
    // Visits every descendant, parents before children, but not the element itself. It recurses as
    // deep as the elements are nested.
    template <class F>
    void walk(int i, const F& f) const {
        for (int c : m_e[size_t(i)].children) {
            f(c);
            walk(c, f);
        }
    }

    const QByteArray& m_b;
    const std::vector<XmlElement>& m_e;
};

}  // namespace

QString nothingChanged() { return QStringLiteral("Es wurde nichts geändert; das bisherige Turnier bleibt erhalten."); }

// The order of the checks matters: the size is tested before parsing, so an oversized file costs
// no parsing, and the root is looked at only once the document is known to be readable. A file
// exactly at the limit is accepted.
DownloadFile readDownload(const QByteArray& bytes, const QString& path) {
    DownloadFile f;
    if (bytes.size() > kDownloadFileLimit) {
        f.refusal = tooLargeText(path, kDownloadFileLimit) + QStringLiteral("\n\n") + nothingChanged();
        return f;
    }
    const XmlDocument doc = readXmlDocument(bytes, kDownloadLimits);
    if (!doc) {
        f.refusal = refusalText(doc, path);
        return f;
    }
    const XmlElement& root = doc.elements.front();
    if (!isNamed(root, "tournament")) {
        f.refusal = QStringLiteral("Die Datei %1 enthält kein Turnier (ihr äußerstes Element ist nicht 'tournament').")
                        .arg(shown(path)) +
                    QStringLiteral("\n\n") + nothingChanged();
        return f;
    }
    std::vector<int> competitions;
    // Only direct children of the root count as competitions.
    for (int c : root.children)
        if (isNamed(doc.elements[size_t(c)], "competition")) competitions.push_back(c);
    if (competitions.empty()) {
        f.outcome = DownloadFile::Outcome::NoCompetition;
        return f;
    }
    // Looks for the text in any letter case and anywhere in the file. Since it comes after the
    // competition check, a file without competitions is reported as such even if it contains this
    // text.
    if (bytes.toLower().contains("matches>")) {
        f.outcome = DownloadFile::Outcome::UploadFile;
        return f;
    }

    const Reader reader(bytes, doc);
    f.encoding = doc.encoding;
    // Everything before the first competition's start tag, byte for byte, including the XML
    // declaration and the tournament's own start tag.
    f.head = bytes.left(doc.elements[size_t(competitions.front())].begin);
    f.name = raw(bytes, root, "name");
    f.id = raw(bytes, root, "tournament-id");
    for (size_t pass = 0; pass < competitions.size() && pass < size_t(kMaxCompetitionPasses); ++pass) {
        const XmlElement& c = doc.elements[size_t(competitions[pass])];
        // Measured from the start tag to the end of the content. A shorter competition is not
        // searched for players, and it ends the loop below.
        const bool examined = c.contentEnd - c.begin >= kShortestCompetition;
        if (examined && reader.faulty(competitions[pass])) {
            f.outcome = DownloadFile::Outcome::Faulty;
            // One faulty competition discards those already collected, so the caller gets no
            // partial list. Encoding, head, name and id remain set.
            f.competitions.clear();
            return f;
        }
        // With three competitions of which the second is too short, the result has one row: the
        // second is not read and so gets none, and the third is not reached. If the first is too
        // short, it still gets its row, with read false.
        DownloadCompetition dc = reader.competition(competitions[pass], examined);
        // the first always has its row; a later one only when it is read
        if (pass == 0 || dc.read) f.competitions.push_back(std::move(dc));
        if (!examined) break;
    }
    // Also reached when no competition was read; the caller sees that from the read flags.
    f.outcome = DownloadFile::Outcome::Read;
    return f;
}

// Repairs text that may mix UTF-8 with single-byte letters. Each position is first tried as a
// UTF-8 sequence and only then as a lone byte, so the bytes C3 A4 and a single E4 both stand for
// ä. References are resolved in the same pass, which keeps a resolved "&" from being read as the
// start of another one.
Repaired utf8_korrektur(QByteArrayView raw) {
    QString out;
    out.reserve(raw.size());
    Repaired r;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const auto c = static_cast<unsigned char>(raw[i]);
        // Set for every 195 met at this point, also when it begins a valid sequence.
        if (c == 195) r.met195 = true;
        if (c >= 0x80) {
            char32_t u = 0;
            if (const int n = utf8Sequence(raw, i, &u); n > 1) {
                out += dbf::toTableLetters(QString::fromUcs4(&u, 1));
                // One less than the length, because the loop adds the last step itself.
                i += n - 1;
            } else if (c == 195) {
                // A 195 that begins no valid sequence becomes "_" and takes the following byte
                // with it, whatever that is; at the end of the text there is none to skip.
                out += u'_';
                if (i + 1 < raw.size()) ++i;
            } else {
                out += dbf::fromCp1252(raw.data() + i, 1);
            }
        } else if (c == '&') {
            // The text up to the next ";" is tried as one reference. If there is none, or it
            // cannot be resolved, only the "&" is written and reading goes on right behind it, so
            // "Blau & Weiss" stays as it is.
            const qsizetype semi = raw.indexOf(';', i + 1);
            const auto ch = semi < 0 ? std::nullopt : attributeText(raw.sliced(i, semi - i + 1));
            if (!ch) {
                out += u'&';
                continue;
            }
            out += dbf::toTableLetters(*ch);
            i = semi;
        } else {
            out += QChar(c);
        }
    }
    r.text = std::move(out);
    return r;
}

// Without bttv only the last replacement applies.
QString bayern_test(const QString& ageGroup, const QString& remark, bool bttv) {
    QString ag = ageGroup;
    if (bttv) {
        // Captures ag by reference, so each test sees what an earlier line has made of it.
        const auto begins = [&ag](const QString& p) { return ag.toUpper().startsWith(p); };
        if (begins(QStringLiteral("HERREN")) || begins(QStringLiteral("DAMEN"))) {
            ag += QLatin1Char(' ') + remark;
        } else {
            // Here the whole age group is replaced, so anything that followed the 40 is lost,
            // whereas Herren and Damen above keep their text and get the remark added.
            if (begins(QStringLiteral("SENIOREN 40"))) ag = QStringLiteral("Senioren 40 ") + remark;
            if (begins(QStringLiteral("SENIORINNEN 40"))) ag = QStringLiteral("Seniorinnen 40 ") + remark;
            // The remark must be exactly A or B, without blanks. "Jungen" with A becomes "Jungen
            // 18 A"; with C it stays "Jungen".
            const bool youth = remark == u"A" || remark == u"B";
            if (begins(QStringLiteral("JUNGEN")) && youth) ag = QStringLiteral("Jungen 18 ") + remark;
            if (begins(QStringLiteral("MÄDCHEN")) && youth) ag = QStringLiteral("Mädchen 18 ") + remark;
        }
    }
    if (ag == u"Herren/Damen") ag = QStringLiteral("Herren_Damen");
    return ag;
}

// The rule is empty when the age group already ends in a blank and a letter from A to D, or when
// the remark is not a single byte. "Herren B" gives an empty rule whatever the remark; "Herren"
// with C gives C and true, with E it gives E and false. The remark is returned untrimmed.
RemarkRule remarkRule(const QByteArray& remark, const QString& repairedAgeGroup) {
    const QString ag = repairedAgeGroup.trimmed();
    if (ag.size() >= 2 && ag.at(ag.size() - 2) == u' ' && QStringView(u"ABCD").contains(ag.back())) return {};
    const QByteArray t = remark.trimmed();
    if (t.size() != 1) return {};
    return {remark, QByteArrayView("ABCD").contains(t.front())};
}

// Splits a start tag into two pieces of at most 254 bytes. Trailing blanks of the first are taken
// off and counted, so that first, blanks and second together give the tag again: of 300 bytes with
// a single blank in place 254, first keeps 253, blanks is 1 and second has 46.
StartTagPieces splitStartTag(const QByteArray& tag) {
    constexpr int kPiece = 254;
    StartTagPieces p;
    if (tag.size() <= kPiece) {
        p.first = tag;
        return p;
    }
    p.first = tag.left(kPiece);
    while (p.first.endsWith(' ')) p.first.chop(1);
    p.blanks = kPiece - int(p.first.size());
    p.second = tag.mid(kPiece);
    // Has to be tested before the truncation, which would hide it. It is true from 509 bytes on,
    // and then the end of the tag is missing from second.
    p.tooLong = p.second.size() > kPiece;
    p.second.truncate(kPiece);
    return p;
}

// The width counts bytes, not letters. In UTF-8 "abcä" has 5 bytes; at width 4 the cut would fall
// inside the ä, so "abc" is returned. The result can therefore be shorter than the width.
QByteArray cutWhole(const QByteArray& value, int width, XmlEncoding encoding) {
    if (value.size() <= width) return value;
    qsizetype cut = width;
    // back to the first byte of the character the cut would split
    if (encoding == XmlEncoding::Utf8)
        while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;
    // and before a reference whose ";" would be lost
    const qsizetype amp = QByteArrayView(value.constData(), cut).lastIndexOf('&');
    // "Blau &amp; Weiss" at width 8 would end in "&am", so the cut moves back to the "&" and
    // leaves "Blau ". Only the last "&" needs the test, because an earlier reference has ended
    // before it.
    if (amp >= 0 && QByteArrayView(value.constData() + amp, cut - amp).indexOf(';') < 0) cut = amp;
    return value.left(cut);
}

}  // namespace federation
