// Deletion marks and the purge: who is removed and who keeps a place (a bracket slot as first
// player or partner, a stored doubles registration), the question and the messages, the table
// compacted, the panel and list on the first participant again, and the shared copy after
// leaving the form.
#include "participants/purge.h"
#include "list_fixture.h"
#include "participants/leaving.h"

#include "dbf/table.h"
#include "store/definitions.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using platform::Answer;
using testing_support::ListFixture;

// Six participants with a singles and a doubles discipline, and helpers that let a test mark a
// participant or give one a place in a bracket or registration. At first record and number are the
// same, but a purge numbers the records anew, so participants are looked up by number.
struct PurgeFixture : ListFixture {
    // Participants 1..6 in the table; the purge's question answered Yes unless told.
    PurgeFixture() {
        add({1, 2, 3, 4, 5, 6});
        t.discipline("E_A", "Herren", 16);
        t.discipline("D_A", "Herren-Doppel", 16, true);
    }
    void mark(int nr) { teiln().setDeleted(recordOf(nr), true); }
    // Returns 0 if no record has the number, which is not a valid record because they count from
    // 1.
    int recordOf(int nr) {
        for (int r = 1; r <= teiln().recordCount(); ++r)
            if (teiln().row(r).integer("lfd_nr") == nr) return r;
        return 0;
    }
    // Reads the table record by record, past any order or filter of the list, so it shows what is
    // really stored, marked records included.
    std::vector<int> numbersInTable() {
        std::vector<int> out;
        for (int r = 1; r <= teiln().recordCount(); ++r) out.push_back(int(teiln().row(r).integer("lfd_nr")));
        return out;
    }
    // A doubles bracket slot with first player and partner.
    void pairInBracket(int first, int partner) {
        // The partner's number goes into the record right after the one that block() returns. The
        // two players of a pair thus stand in two records, and both have to be found when the
        // purge looks for a participant.
        const int anf = t.block("D_A", 16, {first});
        t.zeit().row(anf + 1).setNum("p_nr", partner);
    }
    // A record of the stored doubles registrations (a work copy Dopp_Mldg is no registration).
    void registration(const QString& table, int first, int partner, bool deleted = false) {
        // The table is created on first use. Both registration tables get the same structure and
        // contents, so the cases using them differ by the table's name alone.
        if (!t.tables().exists(table)) t.tables().create(table, store::def::Doppel_Mldg());
        dbf::Cursor& d = t.tables().use(table);
        const int r = d.table().appendBlank();
        d.table().row(r).setStr("disz", "D_A");
        d.table().row(r).setNum("lfdnr1", first);
        d.table().row(r).setNum("lfdnr2", partner);
        // The record is marked and not removed, so it can still be read, and the purge has to look
        // at its mark to pass over it.
        if (deleted) d.table().setDeleted(r, true);
    }
    participants::PurgeOutcome purge(Answer answer = Answer::Yes) {
        // The answer is queued before the call because the question is asked in the middle of the
        // purge.
        t.desk().answers.push_back(answer);
        return participants::loeschen_pack(t.tables(), run, t.desk(), *panel, *list);
    }
    std::vector<testing_support::Shown> messages() { return t.desk().messages(); }
};

TEST(Purge, KeepsWhomABracketOrAStoredDoublesRegistrationHoldsAndRemovesTheRest) {
    // A place in a bracket or an undeleted record in Doppel_Mldg holds a participant, as first
    // player or as partner, even while the partner's number is still 0. The registration mark for
    // a singles discipline does not hold anyone, nor does a deleted registration or one that
    // stands only in Dopp_Mldg.
    const struct {
        const char* why;
        std::function<void(PurgeFixture&)> hold;  // what holds participant 3
        bool kept;
    } cases[] = {
        {"a slot of a singles bracket",
         [](PurgeFixture& f) {
             f.t.block("E_A", 16, {5, 3});
         },
         true},
        {"the partner of a doubles bracket slot", [](PurgeFixture& f) { f.pairInBracket(5, 3); }, true},
        {"the first player of a stored doubles registration",
         [](PurgeFixture& f) { f.registration("Doppel_Mldg", 3, 5); }, true},
        {"the partner of a stored doubles registration", [](PurgeFixture& f) { f.registration("Doppel_Mldg", 5, 3); },
         true},
        {"a pair still missing its partner", [](PurgeFixture& f) { f.registration("Doppel_Mldg", 3, 0); }, true},
        {"only registered for a discipline", [](PurgeFixture& f) { f.teiln().row(f.recordOf(3)).setStr("e_a", "J"); },
         false},
        {"a deleted doubles registration", [](PurgeFixture& f) { f.registration("Doppel_Mldg", 3, 5, true); }, false},
        {"only the seeding page's work copy of the registrations",
         [](PurgeFixture& f) { f.registration("Dopp_Mldg", 3, 5); }, false},
        {"nothing at all", [](PurgeFixture&) {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        PurgeFixture f;
        c.hold(f);
        f.mark(3);
        // Participant 6 is marked in every case, so something is removed even when 3 is kept. The
        // result is then 1 to 5, or 1, 2, 4, 5 when 3 goes as well.
        f.mark(6);  // held by nothing
        f.openList();
        const participants::PurgeOutcome out = f.purge();
        EXPECT_EQ(out.marked, 2);
        EXPECT_EQ(out.kept, c.kept ? 1 : 0);
        EXPECT_EQ(f.numbersInTable(), c.kept ? std::vector<int>({1, 2, 3, 4, 5}) : std::vector<int>({1, 2, 4, 5}));
        // After the purge no mark may be left. A kept participant loses it, otherwise the next
        // purge would ask about the same one again.
        for (int r = 1; r <= f.teiln().recordCount(); ++r) EXPECT_FALSE(f.teiln().isDeleted(r)) << r;
        ASSERT_EQ(f.messages().size(), 2u);
        // The first message is the question, the second the result. One kept participant is enough
        // for the stop icon and the text about kept ones, even though number 6 was removed in the
        // same run.
        EXPECT_EQ(f.messages()[1].text, c.kept ? "Teilnehmer welche noch einer KO-Disziplin zugeordnet sind,\n"
                                                 "können momentan nicht gelöscht werden !\n\n"
                                                 "Markierung wurde zur Sicherheit entfernt."
                                               : "markierte Teilnehmer gelöscht !");
        EXPECT_EQ(f.messages()[1].icon, c.kept ? platform::Icon::Stop : platform::Icon::Information);

        // the shared folder's copy follows when the form is left: the kept participant is in it
        QDir().mkpath(f.t.tables().sharedFolder());
        EXPECT_TRUE(f.run.changes.marked(store::Changed::KoTeiln));
        // The purge itself just marks the table as changed, and the copy is written when the form
        // is left. It is read back from its file and must list the same numbers in the same order
        // as the compacted table.
        ASSERT_TRUE(participants::leaveForm(f.t.tables(), f.run, f.t.desk(), f.t.clock()));
        const dbf::TablePtr copy =
            dbf::Table::open(QDir(f.t.tables().sharedFolder()).filePath("_Ext_ko_Teiln.dbf"), dbf::OpenMode::Shared);
        std::vector<int> shared;
        for (int r = 1; r <= copy->recordCount(); ++r) shared.push_back(int(copy->row(r).integer("lfd_nr")));
        EXPECT_EQ(shared, f.numbersInTable());
    }
}

TEST(Purge, ThreeMarkedOneAPartnerInADoublesBracket) {
    PurgeFixture f;
    // Of the three marked, 4 is held as the partner of 1, so 2 and 6 go and four participants
    // remain.
    f.pairInBracket(1, 4);
    f.mark(2);
    f.mark(4);
    f.mark(6);
    f.openList();
    // The list stands on participant 5 in record 5. Once record 2 is gone, 5 moves up to record 4,
    // so the record number held before the purge no longer fits.
    f.goTo(5);
    const participants::PurgeOutcome out = f.purge();
    EXPECT_EQ(out.removed, 2);
    ASSERT_EQ(f.messages().size(), 2u);
    const testing_support::Shown& q = f.messages()[0];
    EXPECT_EQ(q.text, "    3  Teilnehmer mit Löschmarkierung !\n\nDaten wirklich löschen ?");
    EXPECT_EQ(q.title, "LÖSCHEN:");
    EXPECT_EQ(q.buttons, platform::Buttons::YesNo);
    EXPECT_EQ(q.icon, platform::Icon::Question);
    // The buttons are counted from 0, so 1 is the second of Yes and No. Pressing Enter without
    // reading therefore deletes nothing.
    EXPECT_EQ(q.defaultButton, 1) << "No is the default";
    EXPECT_EQ(f.messages()[1].title, "LÖSCHEN:");
    EXPECT_EQ(f.numbersInTable(), std::vector<int>({1, 3, 4, 5}));
    EXPECT_FALSE(f.teiln().isDeleted(f.recordOf(4)));

    // the records are numbered anew: the list and the panel stand on the first participant, loaded again
    EXPECT_EQ(f.cursor().recno(), 1);
    EXPECT_EQ(f.current(), 1);
    EXPECT_EQ(f.panel->loadedRecno(), 1);
    EXPECT_EQ(f.panel->fields.name, "Name1");
    EXPECT_EQ(f.panel->in_anzahl, "   4");
    EXPECT_EQ(f.panel->recno_akt, "   1");
    EXPECT_EQ(f.list->focus.kind, participants::FocusRequest::Kind::List);
    // a save now writes onto the loaded participant, not onto the record number it had before
    f.panel->fields.vorname = "Anna";
    // The save goes by the record number that the panel has loaded. Had it kept the one from
    // before the purge, the first name would land on another participant or beyond the four
    // records left.
    EXPECT_EQ(f.panel->cmd_ok(), participants::SaveOutcome::Changed);
    EXPECT_EQ(f.teiln().row(1).trimmed("vorname"), "Anna");
    EXPECT_EQ(f.teiln().row(1).integer("lfd_nr"), 1);
    // the freed numbers are offered again, after the highest number first
    EXPECT_EQ(f.panel->numbers.positionOf(2), 1);
    EXPECT_EQ(f.panel->numbers.in_lfdnr_alt, 0);
    EXPECT_EQ(f.panel->numbers.in_combo_item, 0);
}

TEST(Purge, TheMessagesWhenEveryMarkedParticipantIsKept) {
    for (const int count : {1, 2}) {
        SCOPED_TRACE(count);
        PurgeFixture f;
        // Both participants that can be marked here stand in the bracket, so with one mark or with
        // two nothing can be removed.
        f.t.block("E_A", 16, {1, 2});
        for (int nr = 1; nr <= count; ++nr) f.mark(nr);
        f.openList();
        f.purge();
        ASSERT_EQ(f.messages().size(), 2u);
        // The wording depends on the number of marks when all of them are kept: one gives the
        // singular text, two the text for all. Both differ from the text used when some were
        // removed and others kept.
        EXPECT_EQ(f.messages()[1].text, count == 1 ? "Der markierte Teilnehmer ist einer KO-Disziplin zugeordnet,\n"
                                                     "und kann deshalb momentan nicht gelöscht werden !\n\n"
                                                     "Markierung wurde zur Sicherheit entfernt."
                                                   : "Alle markierten Teilnhmer sind einer KO-Disziplin zugeordnet,\n"
                                                     "und können deshalb momentan nicht gelöscht werden !\n\n"
                                                     "Markierung wurde zur Sicherheit entfernt.");
        EXPECT_EQ(f.messages()[1].icon, platform::Icon::Stop);
        EXPECT_EQ(f.teiln().recordCount(), 6);
        EXPECT_FALSE(f.run.changes.marked(store::Changed::KoTeiln)) << "nothing removed, nothing for the shared copy";
    }
}

TEST(Purge, WithoutMarksOrWithNoNothingChanges) {
    for (const bool marks : {false, true}) {
        SCOPED_TRACE(marks ? "answered No" : "no marks");
        PurgeFixture f;
        if (marks) f.mark(2);
        f.openList();
        f.list->chooseClub(f.clubRow("Verein1"));  // a club filter in force
        // The club comes from the number, and 1 % 5 and 6 % 5 are both 1. This filter is what the
        // purge must have lifted at the end, although it deletes nothing.
        ASSERT_EQ(f.numbers(), std::vector<int>({1, 6}));
        // The bytes are taken after the mark has been set, so the comparison at the end covers the
        // record in the state the purge found it in.
        const QByteArray before = f.t.tables().cursor("ko_teiln").table().rawRecord(2);
        const participants::PurgeOutcome out = f.purge(Answer::No);
        EXPECT_FALSE(out.confirmed);
        ASSERT_FALSE(f.messages().empty());
        // Without a mark there is nothing to ask, so the notice is the single message. With a
        // mark, the answer No ends the purge after the question, and no further message follows.
        if (!marks) {
            ASSERT_EQ(f.messages().size(), 1u);
            EXPECT_EQ(f.messages()[0].text, "Keine Markierung vorhanden !");
            EXPECT_EQ(f.messages()[0].title, "LÖSCHEN:");
        } else {
            EXPECT_EQ(f.messages().size(), 1u) << "only the question";
            EXPECT_TRUE(f.teiln().isDeleted(2));
        }
        EXPECT_EQ(f.teiln().recordCount(), 6);
        EXPECT_EQ(f.teiln().rawRecord(2), before);
        // in every case the filter is off and the list on its first participant
        EXPECT_EQ(f.numbers(), std::vector<int>({1, 2, 3, 4, 5, 6}));
        EXPECT_EQ(f.list->filterState(), participants::FilterState::None);
        EXPECT_EQ(f.current(), 1);
        EXPECT_FALSE(f.run.changes.marked(store::Changed::KoTeiln));
    }
}

TEST(Purge, ANumberZeroGoesWithoutATestAndPurgingEveryoneStartsANewEntry) {
    PurgeFixture f;
    f.t.block("E_A", 16, {1});  // fifteen empty slots hold the number 0
    // The number 0 also stands in the empty slots of the bracket. If it were looked up like any
    // other number, this participant would appear to have a place and could never be removed.
    f.teiln().row(f.recordOf(2)).setNum("lfd_nr", 0);
    // All but number 1 are marked, which makes five records, the one with number 0 among them.
    // Number 1 is left out because it stands in the bracket.
    for (int r = 1; r <= f.teiln().recordCount(); ++r)
        if (f.teiln().row(r).integer("lfd_nr") != 1) f.teiln().setDeleted(r, true);
    f.openList();
    EXPECT_EQ(f.purge().removed, 5);
    EXPECT_EQ(f.numbersInTable(), std::vector<int>({1}));

    // now the last one, once the bracket is gone
    f.t.tables().cursor("dDisz").table().zap();
    // The remaining participant moved up to record 1 in the first purge. With the bracket emptied
    // nothing holds it any longer.
    f.teiln().setDeleted(1, true);
    f.t.desk().shown.clear();
    EXPECT_EQ(f.purge().removed, 1);
    EXPECT_EQ(f.teiln().recordCount(), 0);
    // An empty table has no first participant to load, so the panel begins a new entry with number
    // 1, just as when the form is opened on an empty table.
    EXPECT_TRUE(f.panel->isNew());
    EXPECT_EQ(f.panel->fields.lfdnr, "1");
    EXPECT_EQ(f.panel->in_anzahl, "   0");
}

TEST(DeletionMark, TogglesTheCurrentParticipantAndEndsANewEntryWithoutMarking) {
    PurgeFixture f;
    f.openList();
    f.goTo(3);
    // The same call sets the mark and takes it away again. The record stays where it is until the
    // purge, so the list keeps all six rows.
    participants::cmd_markieren(*f.panel);
    EXPECT_TRUE(f.teiln().isDeleted(3));
    EXPECT_EQ(f.numbers().size(), 6u) << "a marked participant stays in the list";
    participants::cmd_markieren(*f.panel);
    EXPECT_FALSE(f.teiln().isDeleted(3));

    f.panel->checkNeu(true);
    ASSERT_TRUE(f.panel->isNew());
    // During a new entry there is no stored participant to mark. The call just ends the entry, and
    // the participant shown afterwards must not receive the mark by accident.
    participants::cmd_markieren(*f.panel);
    EXPECT_FALSE(f.panel->isNew());
    for (int r = 1; r <= 6; ++r) EXPECT_FALSE(f.teiln().isDeleted(r)) << r;

    // The panel still shows a participant after the failed search, but the list has no current
    // row. The command then marks nobody, where a save would still write to the participant shown.
    f.list->searchEnter(participants::Search::LfdNr, "99");  // found nothing: no current participant
    participants::cmd_markieren(*f.panel);
    for (int r = 1; r <= 6; ++r) EXPECT_FALSE(f.teiln().isDeleted(r)) << r;
    // Setting and clearing marks is not a change for the shared copy, unlike a purge that removes
    // records.
    EXPECT_FALSE(f.run.changes.marked(store::Changed::KoTeiln));
}

}  // namespace
