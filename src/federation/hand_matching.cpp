/*
 * Lets an operator match participants with downloaded players by hand. The constructor opens both
 * tables and builds two sorted work lists, curAlle and curTTR, whose rows point back to their
 * source records through x_Recno. Choosing a row in one list proposes a row of agreeing name in
 * the other; transfer then writes the chosen player into the participant and takes both out of the
 * lists. Row numbers passed in and out are those of the work lists. If opening fails, the lists
 * stay empty and choosing or transferring does nothing.
 */
#include "federation/hand_matching.h"

#include "dbf/table.h"
#include "federation/download_entries.h"
#include "federation/participant_update.h"
#include "platform/desk.h"
#include "store/guard.h"
#include "store/tables.h"

namespace federation {

namespace {

const QString kOperation = QStringLiteral("Abgleich der Click-tt Teilnehmer");
const QString kTeiln = QStringLiteral("ko_Teiln");
const QString kTtr = QStringLiteral("TTR");
const QString kAlle = QStringLiteral("curAlle");
const QString kCurTtr = QStringLiteral("curTTR");

// x_Recno holds the record number in the source table and erl marks a row as dealt with. Both work
// lists need the two under these names, since lines and transfer use them for either.
const dbf::Structure& alleStructure() {
    static const dbf::Structure s{dbf::C("lfd_nr", 3),  dbf::C("Name", 20),    dbf::C("Verein", 14),
                                  dbf::C("Verband", 5), dbf::C("geb_Jahr", 4), dbf::N("x_Recno", 7),
                                  dbf::L("erl")};
    return s;
}
const dbf::Structure& ttrStructure() {
    static const dbf::Structure s{dbf::C("Name", 20),    dbf::C("Verein0", 14), dbf::C("Ak", 9),
                                  dbf::C("geb_Jahr", 4), dbf::N("x_Recno", 7),  dbf::L("erl")};
    return s;
}

// The rows of a work table in memory, ordered by name, written as the table's file.
void writeOrdered(store::Tables& tables, const QString& name, const dbf::Structure& fields, const dbf::Table& rows) {
    // Sorting gives the rows new record numbers, so from here on x_Recno is the only way back to
    // the source record.
    dbf::Query q;
    q.order = [](const dbf::Row& r) { return r.str("Name"); };
    q.collation = dbf::Collation::German;
    const dbf::TablePtr ordered = dbf::select(rows, q);
    tables.create(name, fields).table().appendFrom(*ordered);
}

// A Line keeps the work table's record number beside its texts, because its position in the
// returned list shifts as rows with erl set drop out.
std::vector<HandMatching::Line> lines(const dbf::Table& t, const std::vector<const char*>& columns) {
    std::vector<HandMatching::Line> out;
    const int erl = t.requireField(u"erl");
    std::vector<int> fields;
    for (const char* c : columns) fields.push_back(t.requireField(QString::fromLatin1(c)));
    for (int r = 1; r <= t.recordCount(); ++r) {
        if (t.isHidden(r) || t.logic(r, erl)) continue;
        HandMatching::Line l{r, {}};
        for (int f : fields) l.columns << t.str(r, f).trimmed();
        out.push_back(l);
    }
    return out;
}

}  // namespace

// The first name is filled or cut to 10 characters, then the whole is cut to 20: "Muster" and
// "Max" give "Muster Max" with 7 blanks behind it, 17 characters in all. namesAgree depends on
// those blanks.
QString HandMatching::listedName(const QString& name, const QString& vorname) {
    return (name.trimmed() + QLatin1Char(' ') + dbf::rtrim(vorname).leftJustified(10, QLatin1Char(' '), true)).left(20);
}

// The blanks in listed mark the end of a short first name: "Muster Max" agrees with it, "Muster
// Maximilian" does not. The download name is filled to 20 so that it has blanks to compare with. A
// first name cut at 10 characters agrees by its beginning, and a blank listed name agrees with
// nothing.
bool HandMatching::namesAgree(const QString& listed, const QString& downloadName) {
    return !listed.trimmed().isEmpty() && downloadName.leftJustified(20).startsWith(listed);
}

HandMatching::HandMatching(store::Tables& tables, platform::Desk& desk) : m_tables(tables), m_desk(desk) {
    m_tables.closeAll();
    try {
        // The second table is tried only once the first is open, and the lists are built only with
        // both. An error in opening or building is reported here and not passed on, so the caller
        // gets an object whose lists are empty.
        m_open = store::openGuarded(m_tables, m_desk, QStringLiteral("ko_teiln"), kTeiln, kOperation) &&
                 store::openGuarded(m_tables, m_desk, QStringLiteral("Spieler_ttr"), kTtr, kOperation);
        if (m_open) build();
    } catch (const dbf::Error& e) {
        m_open = false;
        store::error_use_extern(m_desk, e, store::ErrorPlace::here(kOperation));
    }
}

HandMatching::~HandMatching() { close(); }

// Closes everything open in m_tables, not just the tables opened here.
void HandMatching::close() {
    m_tables.closeAll();
    m_open = false;
}

// Takes participants with a blank j and "Einzel" records not yet done in utf8. transfer marks
// these same two fields, which keeps finished pairs out when the lists are built again.
void HandMatching::build() {
    dbf::Table& teiln = m_tables.cursor(kTeiln).table();
    const dbf::TablePtr alle = dbf::Table::createTemp(alleStructure());
    for (int r = 1; r <= teiln.recordCount(); ++r) {
        if (teiln.isHidden(r)) continue;
        const dbf::Row t = teiln.row(r);
        if (!t.trimmed("j").isEmpty()) continue;
        const dbf::Row a = alle->row(alle->appendBlank());
        const long long nr = t.integer("lfd_nr");
        // A number of 0 or less is shown as blank.
        a.setStr("lfd_nr", nr > 0 ? dbf::rightAligned(nr, 3) : QString());
        a.setStr("Name", listedName(t.str("name"), t.str("vorname")));
        a.setStr("Verein", t.str("verein"));
        a.setStr("Verband", t.str("verband"));
        a.setStr("geb_Jahr", t.str("geb_jahr"));
        a.setNum("x_Recno", r);
    }
    writeOrdered(m_tables, kAlle, alleStructure(), *alle);

    dbf::Table& sp = m_tables.cursor(kTtr).table();
    const dbf::TablePtr ttr = dbf::Table::createTemp(ttrStructure());
    for (int r = 1; r <= sp.recordCount(); ++r) {
        if (sp.isHidden(r)) continue;
        const dbf::Row s = sp.row(r);
        if (!s.trimmed("type0").startsWith(u"Einzel") || isDone(s.str("utf8"))) continue;
        const dbf::Row c = ttr->row(ttr->appendBlank());
        c.setStr("Name", s.str("name"));
        c.setStr("Verein0", s.str("verein").left(14));
        c.setStr("Ak", s.str("ak"));
        c.setStr("geb_Jahr", s.str("geb_jahr"));
        c.setNum("x_Recno", r);
    }
    writeOrdered(m_tables, kCurTtr, ttrStructure(), *ttr);
}

std::vector<HandMatching::Line> HandMatching::participants() const {
    if (!m_open) return {};
    return lines(m_tables.cursor(kAlle).table(), {"lfd_nr", "Name", "Verein", "Verband", "geb_Jahr"});
}

std::vector<HandMatching::Line> HandMatching::downloadRows() const {
    if (!m_open) return {};
    return lines(m_tables.cursor(kCurTtr).table(), {"Name", "Verein0", "Ak", "geb_Jahr"});
}

// Follows x_Recno to the participant's own record and forms the name from there, not from the
// list's Name column.
QString HandMatching::listed(int alleRow) const {
    dbf::Table& alle = m_tables.cursor(kAlle).table();
    dbf::Table& teiln = m_tables.cursor(kTeiln).table();
    const dbf::Row t = teiln.row(int(alle.row(alleRow).integer("x_Recno")));
    return listedName(t.str("name"), t.str("vorname"));
}

QString HandMatching::downloadName(int ttrRow) const {
    return m_tables.cursor(kCurTtr).table().row(ttrRow).str("Name");
}

// Returns the download row to highlight, or 0 when one is chosen already or none agrees. The text
// built here contains brackets even if the fields are blank, so a non-empty m_datenAlle means that
// a participant is chosen.
int HandMatching::chooseParticipant(int row) {
    if (!m_open || row <= 0) return 0;
    m_alle = row;
    const dbf::Row a = m_tables.cursor(kAlle).table().row(row);
    m_datenAlle = listed(row) + QLatin1Char(' ') + a.str("Verein") + QLatin1Char(' ') + a.str("Verband") +
                  QStringLiteral("   (") + a.str("geb_Jahr") + QLatin1Char(')');
    if (!m_datenTtr.isEmpty()) return 0;
    // The loop does not stop at a hit, so of several agreeing rows the last in list order is
    // returned.
    int highlight = 0;
    for (const Line& l : downloadRows())
        if (namesAgree(listed(row), downloadName(l.row))) highlight = l.row;
    return highlight;
}

// The mirror of chooseParticipant: the download name stays fixed and the participants still listed
// are compared with it.
int HandMatching::chooseDownloadRow(int row) {
    if (!m_open || row <= 0) return 0;
    m_ttr = row;
    const dbf::Row c = m_tables.cursor(kCurTtr).table().row(row);
    m_datenTtr = c.str("Name") + QLatin1Char(' ') + c.str("Verein0") + QLatin1Char(' ') + c.str("Ak") +
                 QStringLiteral("  (") + c.str("geb_Jahr") + QLatin1Char(')');
    if (!m_datenAlle.isEmpty()) return 0;
    int highlight = 0;
    for (const Line& l : participants())
        if (namesAgree(listed(l.row), c.str("Name"))) highlight = l.row;
    return highlight;
}

// A result other than Done leaves both records and the choice as they were, so the operator can
// correct one side and try again.
HandMatching::Transfer HandMatching::transfer() {
    if (!m_open || m_datenAlle.isEmpty() || m_datenTtr.isEmpty()) return Transfer::Nothing;
    if (!namesAgree(listed(m_alle), downloadName(m_ttr)) &&
        m_desk.question(
            QStringLiteral("Die beiden Namen sind nicht identisch !\n\nIst das wirklich der selbe Spieler ??"),
            QStringLiteral("ACHTUNG:  NAME NICHT IDENTISCH !")) != platform::Answer::Yes)
        return Transfer::Declined;

    dbf::Table& alle = m_tables.cursor(kAlle).table();
    dbf::Table& curTtr = m_tables.cursor(kCurTtr).table();
    // t and s are the source records, and the matched data goes there; the list rows just get
    // their erl flag.
    const dbf::Row t = m_tables.cursor(kTeiln).table().row(int(alle.row(m_alle).integer("x_Recno")));
    const dbf::Row s = m_tables.cursor(kTtr).table().row(int(curTtr.row(m_ttr).integer("x_Recno")));
    if (!store::openGuarded(m_tables, m_desk, QStringLiteral("ko_disz"), {}, kOperation)) return Transfer::Nothing;
    dbf::Table& disz = m_tables.cursor(QStringLiteral("ko_disz")).table();
    // The discipline is looked up before the first write, so a refusal leaves no half-filled
    // participant.
    const int k = singlesDiscipline(disz, s.str("age_group"));
    if (k == 0) {
        // without its discipline the registration would be lost: the operator registers him
        m_desk.warning(QStringLiteral("Keine Einzel-Disziplin für die Altersklasse '") + s.trimmed("age_group") +
                           QStringLiteral("' – Spieler bitte von Hand melden."),
                       QStringLiteral("ACHTUNG:"));
        return Transfer::Refused;
    }
    // A participant already marked in j keeps his person data and age groups; the singles entry is
    // applied in both cases.
    if (!isDone(t.str("j"))) {
        blankAgeGroups(t);
        writePerson(t, participantPerson(s));
    }
    applySingles(t, s, disz.row(k), k);
    // The marks in the source tables count for later runs, erl for the lists now shown.
    t.setStr("j", kDone);
    s.setStr("utf8", kDone);

    alle.row(m_alle).setLogic("erl", true);
    curTtr.row(m_ttr).setLogic("erl", true);
    m_alle = m_ttr = 0;
    // The methods test these texts, not the row numbers, so clearing them is what ends the choice.
    m_datenAlle.clear();
    m_datenTtr.clear();
    return Transfer::Done;
}

// Returns true when the operator may leave. The question comes when both sides are chosen but not
// handed over; a choice on one side alone is dropped without asking.
bool HandMatching::beenden() {
    if (m_datenAlle.isEmpty() || m_datenTtr.isEmpty()) return true;
    return m_desk.question(QStringLiteral("Wirklich beenden ?\n\nEs stehen noch Daten zur Übergabe in den Feldern !\n\n"
                                          "Nachträglich keine Zuordnung mehr möglich !"),
                           QStringLiteral("ACHTUNG:"), platform::Answer::Yes,
                           platform::Icon::Stop) == platform::Answer::Yes;
}

}  // namespace federation
