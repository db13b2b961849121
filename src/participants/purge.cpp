/*
 * Toggles the deletion mark of the current participant and purges the marked ones. The purge works
 * in a fixed order: it lifts filters, counts the marks, asks, collects the numbers still in use,
 * unmarks their holders and only then packs, because pack removes whatever is still marked.
 * Whatever the answer, it ends by reloading list and panel, as record numbers may have changed.
 */
#include "participants/purge.h"

#include "dbf/table.h"
#include "participants/entry_panel.h"
#include "participants/participant_list.h"
#include "platform/desk.h"
#include "store/run_state.h"
#include "store/tables.h"

#include <unordered_set>

namespace participants {

namespace {

const QString kTitle = QStringLiteral("LÖSCHEN:");

// False also for an empty table, so callers do not touch a record that is not there.
bool onParticipant(const dbf::Cursor& t) { return !t.eof() && !t.bof() && t.recno() >= 1; }

void note(platform::Desk& desk, const QString& text, platform::Icon icon) { desk.ok(text, kTitle, icon); }

// The participant numbers the brackets and the stored doubles registrations hold.
std::unordered_set<long long> heldNumbers(store::Tables& tables) {
    // Needs dDisz to be open, which loeschen_pack sees to. The number 0 is not taken in, since it
    // stands for an empty place.
    std::unordered_set<long long> held;
    // Field positions are looked up once per table, then the records are read by number, so a
    // cursor's filter or order hides nothing.
    auto take = [&](const dbf::Table& t, std::initializer_list<const char*> fields, bool skipDeleted) {
        std::vector<int> f;
        for (const char* name : fields) f.push_back(t.requireField(QString::fromLatin1(name)));
        for (int r = 1; r <= t.recordCount(); ++r) {
            if (skipDeleted && t.isDeleted(r)) continue;
            for (int i : f)
                if (const long long nr = t.integer(r, i); nr != 0) held.insert(nr);
        }
    };
    // every slot of every bracket, whatever the deleted switch says
    take(tables.cursor(QStringLiteral("dDisz")).table(), {"lfd_nr", "p_nr"}, false);
    // the stored registrations, not a work copy; a deleted registration holds nobody
    if (dbf::Cursor* d = tables.find(QStringLiteral("Doppel_Mldg"))) {
        // A table that is already open is read where it is and stays open.
        take(d->table(), {"lfdnr1", "lfdnr2"}, true);
    } else if (tables.exists(QStringLiteral("Doppel_Mldg"))) {
        // Opened under an alias of its own and closed again after reading. When the table does not
        // exist, no doubles registration holds anyone.
        const QString alias = QStringLiteral("__purge_Doppel_Mldg");
        dbf::Cursor& dopp = tables.open(QStringLiteral("Doppel_Mldg"), alias, dbf::OpenMode::Shared);
        take(dopp.table(), {"lfdnr1", "lfdnr2"}, true);
        tables.close(alias);
    }
    return held;
}

// Three cases: none kept, all kept, some kept. With 1 marked and 1 kept the text is in the
// singular; with 5 marked and 2 kept the last text is used.
QString keptMessage(int marked, int kept) {
    if (kept == 0) return QStringLiteral("markierte Teilnehmer gelöscht !");
    if (kept == marked) {
        const bool one = marked == 1;
        return (one ? QStringLiteral("Der markierte Teilnehmer ist")
                    : QStringLiteral("Alle markierten Teilnhmer sind")) +
               QStringLiteral(" einer KO-Disziplin zugeordnet,\nund ") +
               (one ? QStringLiteral("kann") : QStringLiteral("können")) +
               QStringLiteral(" deshalb momentan nicht gelöscht werden !\n\nMarkierung wurde zur Sicherheit entfernt.");
    }
    return QStringLiteral(
        "Teilnehmer welche noch einer KO-Disziplin zugeordnet sind,\nkönnen momentan nicht gelöscht "
        "werden !\n\nMarkierung wurde zur Sicherheit entfernt.");
}

}  // namespace

void cmd_markieren(EntryPanel& panel) {
    if (panel.isNew()) {
        panel.griddat_in_input();
        return;
    }
    dbf::Cursor& t = panel.teiln();
    if (!onParticipant(t)) return;
    dbf::Table& table = t.table();
    // Writes the opposite of the current mark, so a second press takes it back.
    table.setDeleted(t.recno(), !table.isDeleted(t.recno()));
}

// With no marks or without a Yes, confirmed stays false and only the filters and the reload take
// effect.
PurgeOutcome loeschen_pack(store::Tables& tables, store::RunState& run, platform::Desk& desk, EntryPanel& panel,
                           ParticipantList& list) {
    PurgeOutcome out;
    if (panel.isNew()) panel.griddat_in_input();
    dbf::Cursor& zeit = tables.use(QStringLiteral("zeit"), QStringLiteral("dDisz"));
    zeit.clearFilter();
    list.filterOff();
    dbf::Cursor& t = panel.teiln();
    t.clearFilter();
    dbf::Table& table = t.table();
    for (int r = 1; r <= table.recordCount(); ++r)
        if (table.isDeleted(r)) ++out.marked;

    if (out.marked == 0) {
        note(desk, QStringLiteral("Keine Markierung vorhanden !"), platform::Icon::Information);
    } else {
        // "Nein" is the preset button, and any answer other than Yes leaves the records and their
        // marks alone.
        const platform::Answer a =
            desk.question(dbf::rightAligned(out.marked, 5) +
                              QStringLiteral("  Teilnehmer mit Löschmarkierung !\n\nDaten wirklich löschen ?"),
                          kTitle, platform::Answer::No);
        out.confirmed = a == platform::Answer::Yes;
    }
    if (out.confirmed) {
        // Collected once before the loop, so each marked participant costs only one lookup in the
        // set.
        const std::unordered_set<long long> held = heldNumbers(tables);
        const int lfd = table.requireField(u"lfd_nr");
        for (int r = 1; r <= table.recordCount(); ++r) {
            if (!table.isDeleted(r)) continue;
            const long long nr = table.integer(r, lfd);
            if (nr != 0 && held.count(nr)) {
                // Lifting the mark is what saves the participant from the pack below.
                table.setDeleted(r, false);
                ++out.kept;
            }
        }
        // With 5 marked and 2 kept, 3 go.
        out.removed = out.marked - out.kept;
        note(desk, keptMessage(out.marked, out.kept),
             out.kept > 0 ? platform::Icon::Stop : platform::Icon::Information);
        // When every marked participant was kept there is nothing to remove, so the file is not
        // rewritten and no change is noted.
        if (out.removed > 0) {
            table.pack();
            run.changes.mark(store::Changed::KoTeiln);
        }
        // Built after the pack, from the records that remain.
        panel.numbers.build(table);
        panel.numbers.in_lfdnr_alt = 0;
        panel.numbers.in_combo_item = 0;
        // With no participant left there is no record to change, so the panel goes over to a new
        // entry.
        if (table.recordCount() == 0) panel.neu_oder_aendern = QStringLiteral("NEU");
    }

    // in every case: no filter, the count, the first participant loaded again
    t.clearFilter();
    // Counts all records, including those still marked after a No.
    panel.in_anzahl = dbf::rightAligned(table.recordCount(), 4);
    zeit.setOrder({});
    t.first();
    list.buildClubRows();
    if (panel.isNew()) {
        panel.neu_clear_inp();
    } else {
        panel.griddat_in_input();
        list.focus = {FocusRequest::Kind::List, ColLfdNr, Search::LfdNr};
    }
    // Read after the move to the first record, so it shows the number valid after the pack.
    panel.recno_akt = dbf::rightAligned(t.recno(), 4);
    return out;
}

}  // namespace participants
