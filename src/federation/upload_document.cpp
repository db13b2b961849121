// The upload file's text, built from the stored tables in memory (planUpload).
#include "federation/download_tables.h"
#include "federation/upload_file.h"
#include "platform/desk.h"
#include "store/definitions.h"

#include <QXmlStreamReader>

#include <set>
#include <unordered_map>

namespace federation {

namespace {

// Cuts only blanks at the end; leading blanks, tabs and line breaks stay. Player ids pass through
// here both when they are indexed and when they are looked up, so padding at the end cannot keep
// them apart.
QByteArray rtrimmed(QByteArrayView b) {
    while (!b.isEmpty() && b.back() == ' ') b.chop(1);
    return b.toByteArray();
}
// Narrows the view from the front and leaves the end to rtrimmed; a field of blanks alone gives an
// empty array.
QByteArray trimmedBlanks(QByteArrayView b) {
    while (!b.isEmpty() && b.front() == ' ') b = b.sliced(1);
    return rtrimmed(b);
}

// Bytes from 0x80 up count as letters, so a name with non-ASCII characters passes without being
// decoded. The cast is needed because a plain char may be signed and would then never reach 0x80.
bool nameStart(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || u >= 0x80;
}
bool nameChar(char c) { return nameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// Whether the text at i (an '&') starts a complete reference: "&name;", "&#123;" or "&#x1F;".
bool completeReference(QByteArrayView s, qsizetype i) {
    qsizetype j = i + 1;
    if (j < s.size() && s[j] == '#') {
        ++j;
        const bool hex = j < s.size() && s[j] == 'x';
        if (hex) ++j;
        // Remembers where the digits begin, so that "&#;" and "&#x;", which have none, are refused
        // below.
        const qsizetype digits = j;
        while (j < s.size() &&
               (hex ? std::isxdigit(static_cast<unsigned char>(s[j])) : std::isdigit(static_cast<unsigned char>(s[j]))))
            ++j;
        return j > digits && j < s.size() && s[j] == ';';
    }
    if (j >= s.size() || !nameStart(s[j])) return false;
    while (j < s.size() && nameChar(s[j])) ++j;
    // The text may end before the semicolon, so the bound is tested before the character is read.
    return j < s.size() && s[j] == ';';
}

// Puts the value in as it comes; stored text has to go through attributeBytes first.
QByteArray attr(const char* name, const QByteArray& value) { return QByteArray(name) + "=\"" + value + "\""; }

// The fields of ko_Export the file reads, found once.
struct ExportFields {
    explicit ExportFields(const dbf::Table& e) {
        auto f = [&e](const char* n) { return e.requireField(QAnyStringView(n)); };
        bemerkung = f("bemerkung"), gruppe = f("gruppe"), spiel = f("spiel"), name_a = f("name_a");
        name_b = f("name_b"), saetze = e.requireField(u"SÄTZE"), satz_a = f("satz_a"), satz_b = f("satz_b");
        punkt_a = f("punkt_a"), punkt_b = f("punkt_b"), player_a = f("player_a"), player_b = f("player_b");
        ok = f("ok"), type0 = f("type0");
        // The array counts from 0 and the fields from 1: sets[0] is satz_1 and sets[6] is satz_7.
        for (int n = 0; n < 7; ++n) sets[n] = e.requireField(QStringLiteral("satz_%1").arg(n + 1));
    }
    int bemerkung, gruppe, spiel, name_a, name_b, saetze, satz_a, satz_b, punkt_a, punkt_b, player_a, player_b, ok,
        type0;
    int sets[7];
};

// A set's half as the file gives it: the two characters without blanks, "0" when blank.
QByteArray setHalf(QByteArrayView cell, bool sideA) {
    // Side A has the first two characters, side B the next two. The cell "11 5" gives 11 and 5, "
    // 511" gives 5 and 11, and an empty cell gives 0 for both sides; a cell shorter than four
    // characters has no half for B.
    QByteArray half = (sideA              ? cell.first(std::min<qsizetype>(2, cell.size()))
                       : cell.size() >= 4 ? cell.sliced(2, 2)
                                          : QByteArrayView())
                          .toByteArray();
    half.replace(' ', QByteArray());
    return half.isEmpty() ? QByteArrayLiteral("0") : half;
}

// Gathers the text and everything that goes with it in one UploadPlan. The order of calls matters:
// head assigns the bytes and so must come first, competition appends to them, and finish closes
// the root element and moves the plan out, after which the builder is spent. Tables and desk are
// held by reference and must outlive it.
class Builder {
public:
    Builder(const dbf::Table& exp, const dbf::Table& sp, platform::Desk& desk)
        : m_e(exp), m_f(exp), m_sp(sp), m_desk(desk) {
        m_plan.players = dbf::Table::createTemp(store::def::Players());
        const int player = sp.requireField(u"player");
        // the persons of an id in the order of an index on player: by record number
        for (int r = 1; r <= sp.recordCount(); ++r)
            if (!sp.isHidden(r)) m_byId[rtrimmed(sp.bytes(r, player))].push_back(r);
        m_licence = sp.requireField(u"licence_nr"), m_lastname = sp.requireField(u"lastname");
        m_clubName = sp.requireField(u"club_name"), m_firstname = sp.requireField(u"firstname");
        m_clubNr = sp.requireField(u"club_nr"), m_internal = sp.requireField(u"internalnr");
        m_sex = sp.requireField(u"sex"), m_geb = sp.requireField(u"geb_jahr"), m_name = sp.requireField(u"name");
        m_ag = sp.requireField(u"age_group");
        m_spPlayer = sp.requireField(u"player");
        // what the competitions choose their rows by, read once
        m_rows.resize(size_t(exp.recordCount()) + 1);
        // m_rows has one slot more than the table has records, so the record number is the index
        // and slot 0 stays unused. Hidden rows and rows whose ok is not 3 keep ok = false and are
        // passed over by the competitions.
        for (int e = 1; e <= exp.recordCount(); ++e) {
            if (exp.isHidden(e) || exp.integer(e, m_f.ok) != 3) continue;
            ChosenRow& r = m_rows[size_t(e)];
            r.ok = true;
            r.bemerkung = dbf::rtrim(exp.str(e, m_f.bemerkung));
            r.type0 = exp.str(e, m_f.type0).trimmed();
            r.result = exp.integer(e, m_f.saetze) != 0;
        }
    }

    void head(const QByteArray& kopf) {
        m_plan.bytes = trimmedBlanks(kopf);
        // The 700 bytes for each export row are only an estimate that saves reallocations; the
        // text may grow past it.
        m_plan.bytes.reserve(kopf.size() + qsizetype(m_e.recordCount()) * 700);
    }

    void competition(const dbf::Table& tour, int r) {
        // The start tag is stored in two parts with the number of blanks between them, since
        // trimming the first part loses the blanks at its end. "ab", 2 and "cd" give "ab", two
        // blanks and "cd"; a negative number counts as 0.
        const QByteArray tag =
            trimmedBlanks(tour.bytes(r, tour.requireField(u"competitio"))) +
            QByteArray(int(std::max<long long>(0, tour.integer(r, tour.requireField(u"c_leer_c")))), ' ') +
            rtrimmed(tour.bytes(r, tour.requireField(u"competit_1")));
        const QString ageGroup = tour.str(r, tour.requireField(u"age_group"));
        const QString type = tour.str(r, tour.requireField(u"type")).trimmed();
        if (!rtrimmed(tag).endsWith('>')) {
            // a start tag the reading had to cut: never written cut; its rows stay unassigned
            const QByteArray raw = rtrimmed(tour.bytes(r, tour.requireField(u"age_group0")));
            m_desk.message(startTagTooLong(raw));
            m_plan.leftOut << type + QStringLiteral(" - ") + dbf::rtrim(ageGroup);
            return;
        }
        // At most 17 characters of the age group are compared, without blanks at the end: one of
        // 20 characters is matched by its first 17.
        const QString bem = dbf::rtrim(ageGroup.left(17));
        std::vector<int> written;
        for (int e = 1; e < int(m_rows.size()); ++e) {
            const ChosenRow& row = m_rows[size_t(e)];
            // The bemerkung must be equal, whereas type0 need only begin with the competition's
            // type, in the same upper and lower case.
            if (!row.ok || row.bemerkung != bem || !row.type0.startsWith(type)) continue;
            // Rows without a result are listed for marking too, but only those with a result
            // become matches and supply players.
            m_plan.akTourRows.push_back(e);
            if (row.result) written.push_back(e);
        }
        QByteArray& out = m_plan.bytes;
        out += tag;
        out += "<players>";
        if (!written.empty()) {
            // The first written row decides for the whole competition whether its players are
            // singles or pairs.
            const bool singles = m_e.str(written.front(), m_f.type0).trimmed().toUpper().startsWith(u"EINZEL");
            std::set<QByteArray> listed;
            // All A sides come before the B sides, each in record order, and an id is listed once.
            // The matches 1 against 2 and 3 against 1 give the order 1, 3, 2.
            for (int side : {m_f.player_a, m_f.player_b})
                for (int e : written) {
                    const QByteArray id = rtrimmed(m_e.bytes(e, side));
                    // The id is entered before its element is built, so an id without usable
                    // persons reports its data error once in a competition and not for each of its
                    // matches.
                    if (id.isEmpty() || !listed.insert(id).second) continue;
                    out += singles ? singlesPlayer(id, e) : pairPlayer(id, e);
                }
        }
        out += "</players><matches>";
        for (int e : written) match(e, out);
        out += "</matches></competition>";
    }

    UploadPlan finish() {
        m_plan.bytes += "</tournament>";
        return std::move(m_plan);
    }

private:
    // Besides building the element this appends the person to the plan's Players rows, so a person
    // listed in two competitions has two rows there. The positions 0 to 3 depend on the field
    // order of store::def::Players().
    QByteArray person(int r) {
        auto v = [&](int field) { return attributeBytes(rtrimmed(m_sp.bytes(r, field))); };
        const int p = m_plan.players->appendBlank();
        dbf::Table& pl = *m_plan.players;
        pl.setStr(p, 0, m_sp.str(r, m_name));
        pl.setBytes(p, 1, rtrimmed(m_sp.bytes(r, m_spPlayer)));
        pl.setStr(p, 2, m_sp.str(r, m_ag));
        pl.setStr(p, 3, m_sp.str(r, m_internal));
        return "<person " + attr("licence-nr", v(m_licence)) + " " + attr("lastname", v(m_lastname)) + " " +
               attr("ttr", "0") + " " + attr("club-name", v(m_clubName)) + " " + attr("firstname", v(m_firstname)) +
               " " + attr("club-nr", v(m_clubNr)) + " " + attr("internal-nr", v(m_internal)) + " " +
               attr("sex", v(m_sex)) + " " + attr("birthyear", v(m_geb)) + "/>";
    }

    QByteArray playerTag(const char* type, const QByteArray& id) {
        return "<player " + attr("type", type) + " " + attr("id", attributeBytes(id)) + " >";
    }

    QByteArray singlesPlayer(const QByteArray& id, int row) {
        const auto it = m_byId.find(id);
        // An unknown id gives no player element; the error names the row through which the id was
        // first met.
        if (it == m_byId.end()) {
            dataError(QStringLiteral("Datenfehler in der Einzel-Disziplin: "), row);
            return {};
        }
        return playerTag("single", id) + person(it->second.front()) + "</player>";
    }

    // A pair's two persons: the first record of the id and the first later one that is not the
    // same person again. Without two, no element.
    QByteArray pairPlayer(const QByteArray& id, int row) {
        const auto it = m_byId.find(id);
        // 0 stands for a person not found. With records 4, 9 and 15 under one id, where 4 and 9
        // are the same person, the pair is 4 and 15.
        int first = 0, second = 0;
        if (it != m_byId.end()) {
            first = it->second.front();
            for (int r : it->second)
                if (r != first && !samePerson(first, r)) {
                    second = r;
                    break;
                }
        }
        if (second == 0) {
            dataError(QStringLiteral("Datenfehler im Doppel oder Mixed: "), row);
            return {};
        }
        return playerTag("double", id) + person(first) + person(second) + "</player>";
    }

    // Both numbers must agree; records that differ in one of them count as two persons.
    bool samePerson(int a, int b) const {
        return m_sp.bytes(a, m_internal) == m_sp.bytes(b, m_internal) &&
               m_sp.bytes(a, m_licence) == m_sp.bytes(b, m_licence);
    }

    // Counts the error and shows it at once, then planning goes on; the total appears in the
    // closing message of the run. The row is one of ko_Export, not of the persons' table.
    void dataError(const QString& lead, int row) {
        ++m_plan.dataErrors;
        m_desk.ok(lead + m_e.str(row, m_f.bemerkung).trimmed() + QStringLiteral("\n\n") +
                      m_e.str(row, m_f.gruppe).leftJustified(11, QLatin1Char(' '), true) +
                      m_e.str(row, m_f.name_a).trimmed() + QStringLiteral(" - ") + m_e.str(row, m_f.name_b).trimmed() +
                      QStringLiteral("\n\nBitte mit Click-tt XML-Teilnehmerfile aktualisieren !"),
                  QStringLiteral("INFO:"));
    }

    void match(int e, QByteArray& m) {
        QByteArray a[7], b[7];
        int gamesA = 0, gamesB = 0;
        for (int n = 0; n < 7; ++n) {
            const QByteArrayView cell = m_e.bytes(e, m_f.sets[n]);
            a[n] = setHalf(cell, true);
            b[n] = setHalf(cell, false);
            // Unplayed sets add 0, so all seven can be summed. The cells "11 5", " 811" and "11 9"
            // give 30 points for A and 25 for B.
            gamesA += a[n].toInt();
            gamesB += b[n].toInt();
        }
        // Each attribute leaves a blank behind it, so the next can follow directly; nr is written
        // last and closes the element itself.
        auto put = [&m](const char* name, const QByteArray& value) {
            m += name;
            m += "=\"";
            m += value;
            m += "\" ";
        };
        auto num = [&](int field) { return QByteArray::number(m_e.integer(e, field)); };
        m += "<match ";
        put("games-b", QByteArray::number(gamesB));
        put("matches-b", num(m_f.punkt_b));
        put("sets-b", num(m_f.satz_b));
        put("games-a", QByteArray::number(gamesA));
        put("matches-a", num(m_f.punkt_a));
        put("sets-a", num(m_f.satz_a));
        static const char* const setB[7] = {"set-b-1", "set-b-2", "set-b-3", "set-b-4",
                                            "set-b-5", "set-b-6", "set-b-7"};
        static const char* const setA[7] = {"set-a-1", "set-a-2", "set-a-3", "set-a-4",
                                            "set-a-5", "set-a-6", "set-a-7"};
        // the cells and the group are the export's, but pass the escaping like every stored value
        for (int n = 6; n >= 0; --n) put(setB[n], attributeBytes(b[n]));
        for (int n = 6; n >= 0; --n) put(setA[n], attributeBytes(a[n]));
        put("player-b", attributeBytes(rtrimmed(m_e.bytes(e, m_f.player_b))));
        put("player-a", attributeBytes(rtrimmed(m_e.bytes(e, m_f.player_a))));
        // The attribute is always written, with an empty value.
        put("scheduled", {});
        put("group", attributeBytes(trimmedBlanks(m_e.bytes(e, m_f.gruppe))));
        m += "nr=\"" + num(m_f.spiel) + "\"/>";
    }

    // What a competition chooses a row of ko_Export by (rows with ok 3 only).
    struct ChosenRow {
        bool ok = false;
        QString bemerkung, type0;
        bool result = false;  // SÄTZE not 0
    };

    const dbf::Table& m_e;
    const ExportFields m_f;
    const dbf::Table& m_sp;
    platform::Desk& m_desk;
    UploadPlan m_plan;
    // An id enters the map only together with a record, so a list that is found is never empty and
    // front() may be called on it.
    std::unordered_map<QByteArray, std::vector<int>> m_byId;
    std::vector<ChosenRow> m_rows;  // by record number
    int m_licence, m_lastname, m_clubName, m_firstname, m_clubNr, m_internal, m_sex, m_geb, m_name, m_ag, m_spPlayer;
};

}  // namespace

// Prepares a value for double quotes, which is why the apostrophe can stay as it is. A complete
// reference is kept so that text already escaped is not escaped again: "A & B" gets its "&"
// replaced, "A &amp; B" stays unchanged.
QByteArray attributeBytes(QByteArrayView s) {
    QByteArray out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"')
            out += "&quot;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '&' && !completeReference(s, i))
            out += "&amp;";
        else
            out += c;
    }
    return out;
}

// An empty return means the text is well-formed; whether its elements and attributes are the
// expected ones is not tested. Empty input is a problem too, as a document needs a root element.
QString xmlProblem(const QByteArray& bytes) {
    // atEnd also becomes true on an error, so the loop stops at the first one and the reader's
    // position is the one reported.
    QXmlStreamReader r(bytes);
    while (!r.atEnd()) r.readNext();
    if (!r.hasError()) return {};
    // Qt's own text is English
    const QString what = r.error() == QXmlStreamReader::PrematureEndOfDocumentError
                             ? QStringLiteral("Der Text endet mitten in einem Element")
                             : QStringLiteral("Der Text ist nicht wohlgeformt");
    return QStringLiteral("%1 (Zeile %2, Spalte %3)").arg(what).arg(r.lineNumber()).arg(r.columnNumber());
}

// Changes none of the three tables and writes no file, but may already show boxes while it plans.
UploadPlan planUpload(const dbf::Table& tournament, const dbf::Table& koExport, const dbf::Table& spielerTtr,
                      platform::Desk& desk) {
    Builder b(koExport, spielerTtr, desk);
    // The head is taken from record 1 alone, even if that record is hidden; the competitions
    // follow in record order.
    b.head(tournament.recordCount() > 0 ? tournament.blob(1, tournament.requireField(u"file_kopf")) : QByteArray());
    for (int r = 1; r <= tournament.recordCount(); ++r)
        if (!tournament.isHidden(r)) b.competition(tournament, r);
    return b.finish();
}

}  // namespace federation
