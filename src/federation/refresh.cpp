/*
 * Runs a tournament refresh as a chain of steps over the same database tables, each step opening
 * the tables it needs and the next one reopening them. ctt_aktualisieren stages the download,
 * plans the disciplines on a copy, and only then replaces the download tables and writes the plan.
 * The matching steps talk to each other through marks in the tables: "j" on a participant that a
 * download row has reached, "utf8" on a download row that was claimed. recogniseByNumber sets
 * both, anyLeftOver reads the first to decide on the manual matching, and newPersons passes over
 * rows carrying the second. Numbering, age groups and pairs follow, because they need the new
 * participants in place.
 */
#include "federation/refresh.h"

#include "federation/download_entries.h"
#include "federation/download_reading.h"
#include "federation/participant_update.h"
#include "federation/refresh_disciplines.h"
#include "federation/refresh_pairs.h"
#include "participants/numbering.h"
#include "platform/clock.h"
#include "store/age_group.h"
#include "store/extern_copy.h"
#include "store/guard.h"
#include "store/run_state.h"
#include "store/tables.h"
#include "store/vyk_copy.h"

#include <map>
#include <set>
#include <unordered_map>

namespace federation {

namespace {

const QString kOperation = QStringLiteral("Aktualisieren mit Click-tt");

// Singles disciplines are records 1 to 15 of ko_disz. The record number k is also the suffix of
// the participant's fields, so discipline 3 goes with "player3" and "agegroup3".
constexpr int kSingles = 15;

platform::Message box(const QString& text, const QString& title) {
    return {text, title, platform::Buttons::Ok, platform::Icon::None, 0, std::nullopt};
}

bool singlesRow(const dbf::Row& s) { return s.trimmed("type0").startsWith(u"Einzel"); }
QString number(const dbf::Row& r) { return r.trimmed("internalnr"); }

// The tables one step works on, opened guarded; false after the box.
bool openTables(store::Tables& tables, platform::Desk& desk,
                std::initializer_list<std::pair<const char*, const char*>> all) {
    // Stops at the first table that cannot be opened and leaves those before it open, so every
    // caller answers false with closeAll.
    for (const auto& [table, alias] : all)
        if (!store::openGuarded(tables, desk, QString::fromLatin1(table), QString::fromLatin1(alias), kOperation))
            return false;
    return true;
}

// Steps 3 and 4: participants recognised by federation number. Singles rows bring their
// registrations; doubles and mixed rows only the person data (the pairs follow at the end).
void recogniseByNumber(dbf::Table& teiln, dbf::Table& sp, dbf::Table& disz, platform::Desk& desk) {
    // Marks of an earlier run have to go first, on hidden records too. A "j" left standing would
    // keep a participant out of the manual matching and stop its old age groups from being
    // cleared.
    for (int r = 1; r <= teiln.recordCount(); ++r) {
        const dbf::Row t = teiln.row(r);
        t.blank("j");
        for (int k = 1; k <= kSingles; ++k) t.blank(QStringLiteral("player%1").arg(k));
    }
    // the order Internal_ttr: the rows of each number in record order, held in memory; a blank
    // number is never looked up
    std::map<QString, std::vector<int>> singles, doubles;
    for (int r = 1; r <= sp.recordCount(); ++r) {
        if (sp.isHidden(r)) continue;
        const dbf::Row s = sp.row(r);
        if (number(s).isEmpty()) continue;
        (singlesRow(s) ? singles : doubles)[number(s)].push_back(r);
    }
    // Singles rows go first and doubles rows second, so where a number has both, the person data
    // written last comes from a doubles row. Participants sharing one number each receive all its
    // rows, since a lookup uses nothing up.
    for (const auto* rows : {&singles, &doubles})
        for (int r = 1; r <= teiln.recordCount(); ++r) {
            if (teiln.isHidden(r)) continue;
            const dbf::Row t = teiln.row(r);
            const auto it = rows->find(number(t));
            if (number(t).isEmpty() || it == rows->end()) continue;
            for (int row : it->second) {
                const dbf::Row s = sp.row(row);
                int k = 0;
                if (rows == &singles) {
                    k = singlesDiscipline(disz, s.str("age_group"));
                    if (k == 0) {
                        desk.message(
                            box(QStringLiteral("Fehler in der Disziplin Definition "), QStringLiteral("ACHTUNG:")));
                        // The row is left without its "utf8" mark, so newPersons does not count it
                        // as claimed.
                        continue;
                    }
                }
                // The age groups are cleared once, before the participant's first row. With
                // singles rows for disciplines 3 and 7, the first row clears and applies 3 and
                // sets "j"; the second finds "j" set and adds 7 without clearing again.
                if (!isDone(t.str("j"))) blankAgeGroups(t);
                if (k > 0) applySingles(t, s, disz.row(k), k);
                writePersonData(t, participantPerson(s));
                t.setStr("j", kDone);
                s.setStr("utf8", kDone);
            }
        }
}

// Participants without a number count as left over as well, because recogniseByNumber passes them
// by and their "j" stays blank.
bool anyLeftOver(const dbf::Table& teiln) {
    const int j = teiln.requireField(u"j");
    for (int r = 1; r <= teiln.recordCount(); ++r)
        if (!teiln.isHidden(r) && !isDone(teiln.str(r, j))) return true;
    return false;
}

// Step 6: the persons nobody claimed. Returns the participants appended, -1 when a singles row
// has no discipline (the refresh ends there).
int newPersons(dbf::Table& teiln, dbf::Table& sp, dbf::Table& disz, platform::Desk& desk) {
    std::unordered_map<QString, int> byNumber;  // the first participant of each number
    std::unordered_map<QString, int> byName;    // the first participant without number of each person
    // Walking backwards lets the lowest record win: if records 4 and 9 share a number, 9 is stored
    // first and then overwritten by 4.
    for (int r = teiln.recordCount(); r >= 1; --r) {
        if (teiln.isHidden(r)) continue;
        const dbf::Row t = teiln.row(r);
        (number(t).isEmpty() ? byName[participantKey(t)] : byNumber[number(t)]) = r;
    }
    // Records made in this run, which tells a new participant without number from one that was
    // there before. Only the former may receive further registrations.
    std::set<int> appended;
    // The new record enters the index at once, so a person with several download rows is appended
    // on the first and found again on the others.
    const auto append = [&](const ParticipantPerson& person) {
        const int r = teiln.appendBlank();
        writePerson(teiln.row(r), person);
        (person.internalnr.isEmpty() ? byName[personKey(person)] : byNumber[person.internalnr]) = r;
        appended.insert(r);
        return r;
    };
    for (int r = 1; r <= sp.recordCount(); ++r) {
        if (sp.isHidden(r)) continue;
        const dbf::Row s = sp.row(r);
        if (isDone(s.str("utf8"))) continue;
        if (namesNobody(sp, r)) continue;
        const ParticipantPerson person = participantPerson(s);
        const bool blank = person.internalnr.isEmpty();
        const auto& index = blank ? byName : byNumber;
        const auto it = index.find(blank ? personKey(person) : person.internalnr);
        // The record number is copied out here because append inserts into the same map, which may
        // rehash and invalidate the iterator.
        int participant = it == index.end() ? 0 : it->second;
        // A doubles or mixed row only makes sure that the person exists; refreshPairs deals with
        // the pair later.
        if (!s.trimmed("type").toUpper().startsWith(u"SINGLE")) {
            if (participant == 0) append(person);
            continue;
        }
        // Looked up before append, so a row without a discipline adds no participant of its own.
        const int k = singlesDiscipline(disz, s.str("age_group"));
        if (k == 0) {
            desk.message(box(QStringLiteral("Error , Abbruch der Aktualisierung !"),
                             QStringLiteral("ERROR Disziplin nicht deklariert !")));
            return -1;
        }
        // a participant without number that the operator entered is never changed
        if (blank && participant != 0 && !appended.count(participant)) continue;
        if (participant == 0) participant = append(person);
        applySingles(teiln.row(participant), s, disz.row(k), k);
    }
    if (!appended.empty())
        desk.message(box(dbf::rightAligned(qsizetype(appended.size()), 3) +
                             QStringLiteral(" Spieler aus Click-TT neu hinzugekommen."),
                         QStringLiteral("INFO:")));
    return int(appended.size());
}

// Step 8: every kept registration has an age group again, the discipline's name.
void registrationAgeGroups(dbf::Table& teiln, const dbf::Table& disz) {
    for (int k = 1; k <= std::min(kSingles, disz.recordCount()); ++k) {
        // The content of "disz" is itself the name of a participant field; text in that field
        // means the participant is registered for discipline k. With a blank name there is no
        // field to look at.
        const QString mark = disz.str(k, disz.requireField(u"disz")).trimmed();
        const QString group = store::ageGroupOf(disz.str(k, disz.requireField(u"bemerkung")).trimmed());
        if (mark.isEmpty() || group.isEmpty()) continue;
        const QString field = QStringLiteral("agegroup%1").arg(k);
        for (int r = 1; r <= teiln.recordCount(); ++r) {
            if (teiln.isHidden(r)) continue;
            const dbf::Row t = teiln.row(r);
            // Only gaps are filled, such as those left when recogniseByNumber cleared the age
            // groups of a registration the download no longer brings. An age group already present
            // stays.
            if (!t.trimmed(mark).isEmpty() && t.trimmed(field).isEmpty()) t.setStr(field, group);
        }
    }
}

}  // namespace

RefreshOutcome ctt_aktualisieren(maintenance::Env& env, const RefreshHooks& hooks) {
    RefreshOutcome out;
    store::Tables& tables = env.tables;
    platform::Desk& desk = env.desk;
    if (hooks.freeze) hooks.freeze(true);
    const std::optional<StagedDownload> staged = xml_ko_einlesen2(tables, desk, kNeuEinlesen);
    if (hooks.freeze) hooks.freeze(false);
    if (!staged) return out;

    // the disciplines first, on the staged download: a refusal leaves every table as it was
    RefreshDisciplines plan;
    if (!store::openGuarded(tables, desk, QStringLiteral("ko_disz"), {}, kOperation)) {
        tables.closeAll();
        return out;
    }
    plan = planRefreshDisciplines(*staged->tables.tournament, tables.cursor(QStringLiteral("ko_disz")).table());
    for (const platform::Message& m : plan.messages) desk.message(m);
    // The participant and doubles tables are tried before anything is replaced, so one that cannot
    // be opened ends the run with the old download still in place.
    if (plan.refused || !openTables(tables, desk, {{"ko_teiln", "ko_teiln"}, {"Doppel_Mldg", "Doppel_Mldg"}})) {
        tables.closeAll();
        return out;
    }
    if (!replaceDownloadTables(tables, desk, staged->tables, kOperation)) return out;
    // From here on an early return reports read without complete.
    out.read = true;

    try {
        writeRefreshDisciplines(tables.cursor(QStringLiteral("ko_disz")).table(), *plan.koDisz);
        store::writeKoDiszVyk(tables, desk, env.clock);
        tables.closeAll();

        if (!openTables(tables, desk, {{"ko_teiln", "ko_teiln"}, {"Spieler_ttr", "ttr"}, {"ko_disz", "ko_disz"}})) {
            tables.closeAll();
            return out;
        }
        // A pointer, because closeAll ends the use of this table and the next step has to fetch it
        // afresh from its cursor.
        dbf::Table* teiln = &tables.cursor(QStringLiteral("ko_teiln")).table();
        recogniseByNumber(*teiln, tables.cursor(QStringLiteral("ttr")).table(),
                          tables.cursor(QStringLiteral("ko_disz")).table(), desk);
        const bool leftOver = anyLeftOver(*teiln);
        tables.closeAll();

        if (leftOver) {
            desk.message(box(QStringLiteral("Handabgleich nötig !"), {}));
            if (hooks.handMatching) hooks.handMatching();
            tables.closeAll();
        }

        if (!openTables(tables, desk, {{"ko_teiln", "ko_teiln"}, {"Spieler_ttr", "ttr"}, {"ko_disz", "ko_disz"}})) {
            tables.closeAll();
            return out;
        }
        teiln = &tables.cursor(QStringLiteral("ko_teiln")).table();
        dbf::Table& disz = tables.cursor(QStringLiteral("ko_disz")).table();
        out.added = newPersons(*teiln, tables.cursor(QStringLiteral("ttr")).table(), disz, desk);
        if (out.added < 0) {
            tables.closeAll();
            return out;
        }
        // Has to come after newPersons, so that the participants just appended are there to be
        // numbered.
        participants::numberUnnumbered(*teiln, desk);
        registrationAgeGroups(*teiln, disz);
        tables.closeAll();

        if (!openTables(tables, desk,
                        {{"ko_teiln", "ko_teiln"},
                         {"Spieler_ttr", "ttr"},
                         {"ko_disz", "ko_disz"},
                         {"Doppel_Mldg", "Doppel_Mldg"}})) {
            tables.closeAll();
            return out;
        }
        // Runs last of the table steps, since both players of a pair may have become participants
        // only in newPersons.
        out.pairs =
            refreshPairs(tables.cursor(QStringLiteral("ko_teiln")).table(),
                         tables.cursor(QStringLiteral("ttr")).table(), tables.cursor(QStringLiteral("ko_disz")).table(),
                         tables.cursor(QStringLiteral("Doppel_Mldg")).table(), desk);
        tables.closeAll();
    } catch (const dbf::Error& e) {
        // What the finished steps wrote is not taken back here; the outcome keeps read set and
        // complete false.
        tables.closeAll();
        store::error_use_extern(desk, e, store::ErrorPlace::here(kOperation));
        return out;
    }

    // Reached only when every step went through, so a broken-off refresh is not copied from here.
    store::ExternCopier(tables, desk, env.clock).copySite(store::ExternSite::FederationRefresh);
    tables.closeAll();
    out.complete = true;
    desk.message(box(QStringLiteral("Aktualisierung abgeschlossen !"), QStringLiteral("INFO:")));
    return out;
}

}  // namespace federation
