// "Speichern und Benden": the chosen players into ko_teiln with their registrations, new
// singles disciplines for the new classes, new federation numbers into Spieler_ttr and the
// remembered filters into koconfig.
#include "federation/age_class_picker.h"

#include "federation/age_class_tables.h"
#include "platform/desk.h"
#include "store/definitions.h"
#include "store/guard.h"
#include "store/run_state.h"
#include "store/tables.h"
#include "store/vyk_copy.h"

#include <algorithm>

namespace federation {

using namespace age_classes;

namespace {

const QString kSpielerTtr = QStringLiteral("Spieler_ttr");

// Skips a column the table lacks, where requireField would fail the save: a Spieler_ttr that
// already exists is opened with whatever fields it has.
void setIfPresent(dbf::Table& t, int recno, QStringView field, const QString& value) {
    const int f = t.fieldIndex(field);
    if (f >= 0) t.setStr(recno, f, value);
}

// The singles discipline that already carries this age group (1..15), 0 when none.
int disciplineOf(const dbf::Table& disz, const QString& ageGroup) {
    const int ag = disz.requireField(u"age_group");
    // The lowest matching record wins. Blank age groups are passed over first, because a blank
    // text would otherwise agree with a free record.
    for (int n = 1; n <= kSingles; ++n)
        if (singlesRecord(disz, n) && !rt(disz, n, ag).isEmpty() && agrees17(rt(disz, n, ag), ageGroup)) return n;
    return 0;
}

// The free singles records: no name and no age group, in record order.
std::vector<int> freeSingles(const dbf::Table& disz) {
    const int ag = disz.requireField(u"age_group"), bem = disz.requireField(u"bemerkung");
    std::vector<int> out;
    // Both fields must be blank, so a discipline that has a name but no age group is not taken
    // over.
    for (int n = 1; n <= kSingles; ++n)
        if (singlesRecord(disz, n) && rt(disz, n, ag).isEmpty() && rt(disz, n, bem).isEmpty()) out.push_back(n);
    return out;
}

// The participant the chosen player is: by federation number, else by surname, first name,
// club (14 characters) and birth year as stored. Participants marked deleted take no part.
int findParticipant(const dbf::Table& teiln, const dbf::Table& tmp, int recno) {
    const QString nr = rt(tmp, recno, tmp.requireField(u"InternalNr"));
    // A federation number decides alone: when no participant carries it, the result is 0 without a
    // second try by name.
    if (hasFederationNumber(nr)) {
        const int f = teiln.requireField(u"internalnr");
        for (int r = 1; r <= teiln.recordCount(); ++r)
            if (!teiln.isDeleted(r) && rt(teiln, r, f) == nr) return r;
        return 0;
    }
    // The club is trimmed again after the cut because the cut can end on a blank: "SV Blau-Weiss
    // Ost" gives "SV Blau-Weiss " at 14 characters, and the stored side is compared without
    // trailing blanks.
    const QString name = rt(tmp, recno, tmp.requireField(u"Name")),
                  vorname = rt(tmp, recno, tmp.requireField(u"Vorname")),
                  verein = dbf::rtrim(tmp.str(recno, tmp.requireField(u"Verein")).left(14)),
                  geb = rt(tmp, recno, tmp.requireField(u"Geb_Jahr"));
    const int n = teiln.requireField(u"name"), v = teiln.requireField(u"vorname"), c = teiln.requireField(u"verein"),
              g = teiln.requireField(u"geb_jahr");
    for (int r = 1; r <= teiln.recordCount(); ++r)
        if (!teiln.isDeleted(r) && rt(teiln, r, n) == name && rt(teiln, r, v) == vorname && rt(teiln, r, c) == verein &&
            rt(teiln, r, g) == geb)
            return r;
    return 0;
}

bool male(const dbf::Table& t, int recno) { return t.str(recno, t.requireField(u"Sex")) == u'M'; }

int appendParticipant(dbf::Table& teiln, const dbf::Table& tmp, int recno) {
    const int r = teiln.appendBlank();
    auto from = [&](const char16_t* f) { return tmp.str(recno, tmp.requireField(f)); };
    teiln.setStr(r, teiln.requireField(u"name"), from(u"Name"));
    teiln.setStr(r, teiln.requireField(u"vorname"), from(u"Vorname"));
    // Must be cut to the same 14 characters as in findParticipant, or a later save would not
    // recognise a player without a federation number and would append him again.
    teiln.setStr(r, teiln.requireField(u"verein"), from(u"Verein").left(14));
    teiln.setStr(r, teiln.requireField(u"geb_jahr"), from(u"Geb_Jahr"));
    teiln.setStr(r, teiln.requireField(u"ttr"), from(u"ttr"));
    const QString nr = from(u"InternalNr");
    teiln.setStr(r, teiln.requireField(u"internalnr"), hasFederationNumber(nr) ? nr : QString());
    // The sex code changes between tables: "M" in tmp_Tln becomes "J" here, in both sex and MÄ_L,
    // and any other value becomes empty.
    const QString mark = male(tmp, recno) ? QStringLiteral("J") : QString();
    teiln.setStr(r, teiln.requireField(u"sex"), mark);
    teiln.setStr(r, teiln.requireField(u"MÄ_L"), mark);
    return r;
}

}  // namespace

// A copy of what the save needs from one tmp_Tln row. writeChoice fills in aktiv here and in the
// row together, so the two stay equal.
struct AgeClassPicker::Chosen {
    int recno = 0;  // in tmp_Tln
    QString ageGroup;
    int aktiv = 0;  // the discipline's record; 0 while the class has none
};

std::vector<AgeClassPicker::Chosen> AgeClassPicker::chosenInOrder() const {
    // every class, in grid 2's order; players given back take no part
    const dbf::Table& t = tmpTln();
    const int ag = t.requireField(u"Age_group"), nr = t.requireField(u"AgeG_Nr");
    std::vector<Chosen> out;
    // A blank AgeG_Nr turns into 0 through toInt, which is the value that sends the class through
    // the search for a discipline.
    for (int r : ordered(t, m_sort2))
        if (!t.isDeleted(r)) out.push_back({r, rt(t, r, ag), t.str(r, nr).trimmed().toInt()});
    return out;
}

// Returns true when the save must stop. It runs before the first write and counts each new age
// group once, however many players it has. writeChoice takes at most one free record per distinct
// age group, so after a false result its list of free records cannot run out.
bool AgeClassPicker::refuseMissingRecords(const std::vector<Chosen>& players, const std::vector<int>& free) {
    const dbf::Table& disz = m_ctx.tables.use(QStringLiteral("ko_disz")).table();
    QStringList fresh;
    for (const Chosen& p : players)
        if (p.aktiv == 0 && !fresh.contains(p.ageGroup) && disciplineOf(disz, p.ageGroup) == 0) fresh << p.ageGroup;
    if (fresh.size() <= qsizetype(free.size())) return false;
    // The groups are in the order they were first met, and the first ones would get the free
    // records. With three new groups and one free record, the message names the second and third.
    const QStringList missing = fresh.mid(qsizetype(free.size()));
    m_ctx.desk.ok(QStringLiteral("Fehler: Zu viele Diszipline !\n\nKeine freie Einzel-Disziplin mehr für:\n") +
                      missing.join(u'\n'),
                  QStringLiteral("ERROR:"));
    return true;
}

// Each discipline has its own pair of columns in ko_teiln, so registering for one class leaves the
// others as they are. For aktiv 1 the pair is agegroup1 and e_a.
void AgeClassPicker::speichern2(int participant, int aktiv, const QString& ageGroup) {
    dbf::Table& teiln = m_ctx.tables.use(QStringLiteral("ko_teiln")).table();
    teiln.setStr(participant, teiln.requireField(ageGroupField(aktiv)), ageGroup);
    teiln.setStr(participant, teiln.requireField(markField(aktiv)), QStringLiteral("J"));
}

// Takes each player through three steps: find or append the participant, settle the discipline of
// the class, register. Both arguments change on the way: players receive their discipline numbers
// and used records leave free.
void AgeClassPicker::writeChoice(std::vector<Chosen>& players, std::vector<int>& free) {
    dbf::Table& teiln = m_ctx.tables.use(QStringLiteral("ko_teiln")).table();
    dbf::Table& disz = m_ctx.tables.use(QStringLiteral("ko_disz")).table();
    dbf::Table& tmp = tmpTln();
    const int tmpNr = tmp.requireField(u"AgeG_Nr"), tmpDisz = tmp.requireField(u"Disz");
    bool created = false;
    for (size_t i = 0; i < players.size(); ++i) {
        Chosen& p = players[i];
        // Searched anew for each player, so rows appended earlier in this loop are found too and a
        // person with a federation number chosen for two classes gets one participant row.
        int participant = findParticipant(teiln, tmp, p.recno);
        if (participant == 0) participant = appendParticipant(teiln, tmp, p.recno);
        if (p.aktiv == 0) {
            // a class of an age group that a discipline carries already registers there
            int n = disciplineOf(disz, p.ageGroup);
            if (n == 0) {
                n = free.front();  // the check before writing made sure there is one
                free.erase(free.begin());
                const QString name = p.ageGroup.left(17);
                // From here on disciplineOf finds this record, so a later group that agrees over
                // 17 characters joins it instead of using up another free one.
                disz.setStr(n, disz.requireField(u"age_group"), p.ageGroup);
                disz.setStr(n, disz.requireField(u"bemerkung"), name);
                disz.setStr(n, disz.requireField(u"auswahl"), rt(disz, n, disz.requireField(u"kurzbez")) + u' ' + name);
                created = true;
            }
            const QString code = rt(disz, n, disz.requireField(u"disz"));
            // Starting at i is enough, since every earlier player already has a number. The pass
            // includes player i itself, so p.aktiv is set when speichern2 reads it below.
            for (size_t j = i; j < players.size(); ++j) {
                if (players[j].aktiv != 0 || players[j].ageGroup != p.ageGroup) continue;
                players[j].aktiv = n;
                tmp.setStr(players[j].recno, tmpNr, QString::number(n));
                tmp.setStr(players[j].recno, tmpDisz, code);
            }
        }
        speichern2(participant, p.aktiv, p.ageGroup);
    }
    // Done once after the loop, and only when a record was filled; reusing existing disciplines
    // leaves ko_disz unchanged.
    if (created) store::writeKoDiszVyk(m_ctx.tables, m_ctx.desk, m_ctx.clock);
}

// Adds the chosen players that Spieler_ttr does not know yet; rows already there are not updated.
// Needs Spieler_ttr open and both work tables still present, which speichern arranges by its order
// of steps.
void AgeClassPicker::writeSpielerTtr(const std::vector<Chosen>& players) {
    dbf::Table& s = m_ctx.tables.cursor(kSpielerTtr).table();
    dbf::Table& tmp = tmpTln();
    const dbf::Table& ctt = cttWahl();
    const int sNr = s.requireField(u"internalnr"), tNr = tmp.requireField(u"InternalNr"),
              cNr = ctt.requireField(u"InternalNr");
    for (const Chosen& p : players) {
        const QString nr = rt(tmp, p.recno, tNr);
        if (!hasFederationNumber(nr)) continue;
        bool known = false;
        // The scan covers rows appended in this same loop, so a number chosen in two classes is
        // added once. A number found only in deleted rows counts as unknown.
        for (int r = 1; r <= s.recordCount() && !known; ++r) known = !s.isDeleted(r) && rt(s, r, sNr) == nr;
        if (known) continue;
        const int row = s.appendRow(tmp.row(p.recno));
        // The list is searched for the same number because its name fields are wider (20 and 15
        // characters) than those of tmp_Tln (14 and 10). Without a match the row stays as it was
        // appended.
        int c = 1;
        while (c <= ctt.recordCount() && rt(ctt, c, cNr) != nr) ++c;
        if (c > ctt.recordCount()) continue;
        const QString nach = ctt.str(c, ctt.requireField(u"Nachname")), vor = ctt.str(c, ctt.requireField(u"Vorname"));
        setIfPresent(s, row, u"vorname", vor);
        setIfPresent(s, row, u"nachname", nach);
        // The surname loses its padding before the join, or its 20 stored characters would push
        // out the first name. "Hohenstein" and "Maximilian" make 21 characters and are stored as
        // "Hohenstein Maximilia".
        setIfPresent(s, row, u"name", (dbf::rtrim(nach) + u' ' + vor).left(20));
        setIfPresent(s, row, u"verein", ctt.str(c, ctt.requireField(u"Verein")));
        setIfPresent(s, row, u"type", QStringLiteral("single"));
        setIfPresent(s, row, u"type0", QStringLiteral("Einzel"));
        setIfPresent(s, row, u"sex", male(ctt, c) ? QStringLiteral("1") : QString());
    }
}

// Checks first, opens next, writes last. The result is empty when the picker is not open, when
// free records are lacking or when a table error was reported; step holds the action that the
// error box names.
std::optional<participants::AgeClassChoice> AgeClassPicker::speichern() {
    if (!m_open) return std::nullopt;
    store::Tables& tables = m_ctx.tables;
    QString step = QStringLiteral("Schreiben von ko_teiln.dbf");
    const bool hadSpieler = tables.isOpen(kSpielerTtr);
    const bool hadCfg = tables.isOpen(QStringLiteral("koconfig"));
    // Closes only what this call opened; tables that were open before stay open for their users.
    // The isOpen tests matter when an error comes before the opening. The refusal below may return
    // without it, as neither table has been opened by then.
    auto release = [&] {
        if (!hadSpieler && tables.isOpen(kSpielerTtr)) tables.close(kSpielerTtr);
        if (!hadCfg && tables.isOpen(QStringLiteral("koconfig"))) tables.close(QStringLiteral("koconfig"));
    };
    try {
        std::vector<Chosen> players = chosenInOrder();
        std::vector<int> free = freeSingles(tables.use(QStringLiteral("ko_disz")).table());
        if (refuseMissingRecords(players, free)) return std::nullopt;
        // the tables the save writes are opened before anything is written
        step = QStringLiteral("Öffnen von Spieler_ttr.dbf");
        if (!hadSpieler) {
            if (tables.exists(kSpielerTtr))
                tables.open(kSpielerTtr);
            else
                tables.create(kSpielerTtr, store::def::spieler_ttr());
        }
        step = QStringLiteral("Öffnen von koconfig.dbf");
        dbf::Table& cfg = tables.use(QStringLiteral("koconfig")).table();
        tables.use(QStringLiteral("ko_teiln"));

        step = QStringLiteral("Schreiben von ko_teiln.dbf");
        writeChoice(players, free);
        step = QStringLiteral("Schreiben von Spieler_ttr.dbf");
        writeSpielerTtr(players);
        // Not earlier: writeChoice and writeSpielerTtr both read the work tables through the
        // record numbers in players.
        closeWorkTables();
        step = QStringLiteral("Schreiben von koconfig.dbf");
        // The filters sit in the first record, so an empty koconfig is left alone. If either
        // filter changed, both are written.
        if ((m_bezFilter != m_bezFilter0 || m_verFilter != m_verFilter0) && cfg.recordCount() > 0) {
            cfg.row(1).setStr(u"bezfilter", m_bezFilter);
            cfg.row(1).setStr(u"verfilter", m_verFilter);
        }
        release();
    } catch (const dbf::Error& e) {
        release();
        store::error_use_extern(m_ctx.desk, e,
                                store::ErrorPlace::here(step, QStringLiteral("Click-tt  Auswahl speichern")));
        return std::nullopt;
    }
    m_ctx.run.changes.mark(store::Changed::KoTeiln);

    participants::AgeClassChoice out;
    out.saved = true;
    const dbf::Table& disz = tables.use(QStringLiteral("ko_disz")).table();
    const int code = disz.requireField(u"disz"), bem = disz.requireField(u"bemerkung");
    // Names are handed back by position among the "E_" records, read after the save so that new
    // classes are included. A free record yields an empty name and keeps its place; records beyond
    // the size of singles are dropped.
    size_t k = 0;
    for (int r = 1; r <= disz.recordCount() && k < out.singles.size(); ++r)
        if (disz.str(r, code).startsWith(QLatin1String("E_"))) out.singles[k++] = rt(disz, r, bem);
    return out;
}

}  // namespace federation
