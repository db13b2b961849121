/*
 * Exercises the two changes made to a running match, to another table (wechsel_tisch) and to
 * another referee (wechsel_schiri), on a small tournament with three matches in play.
 * RunningTables builds that tournament by really calling the matches, so table rows, bracket
 * nodes, referee pool and locks agree before a test starts. A test puts the spiele cursor on a
 * row, scripts the desk's menu choice, referee step and answer, makes the change, and then
 * compares the records, the dialogs shown, the redraws and the copies written. Scripts have to be
 * set before the change runs, because the dialogs are answered from them. The last part repeats
 * four changes with failing writes and expects the old state back.
 */
#include "calling/table_change.h"

#include "bracket/calling.h"
#include "bracket/context.h"
#include "bracket/locks.h"
#include "bracket/selection.h"
#include "dbf/table.h"
#include "store/formset_state.h"
#include "store/guard.h"
#include "store/run_state.h"
#include "support/failing_record_writes.h"
#include "support/test_support.h"
#include "support/tournament.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>

using calling::wechsel_schiri;
using calling::wechsel_tisch;
using platform::Answer;
using Step = testing_support::ScriptedDesk::RefereeStep;

namespace {

// Herren (E_A, participants 1-16) is shown; Damen (E_B) holds 9 and 10 in its first slots, so
// that a referee's locks reach both disciplines. Running: table 3 Herren 1-2 with referee 9
// (key 14:35:00), table 12 Damen 17-18 with referee 11 (14:36:00), table 8 Damen 19-20
// without referee (14:37:00). Referee 10 is free.
struct RunningTables {
    // The order of these members matters: t needs dir's path while it is built, ctx is made from
    // t, run and view, and destruction runs backwards, so the folder goes only after the
    // tournament that uses it.
    testing_support::TempFolder dir;
    testing_support::Tournament t{dir.path()};
    store::RunState run;
    store::FormsetState view;
    bracket::Context ctx{t.tables(), t.settings(), run, view, t.desk(), t.clock()};
    std::vector<int> drawn;
    QStringList written;  // the shared copies, in order
    bool failing = false;
    // Stands in for the plain file writer and notes the name before it looks at failing, so
    // written lists attempts, not successes. With failing set, the real writer isn't reached and
    // the old copy on disk stays untouched. The lambda holds this, so a RunningTables must not be
    // copied or moved.
    store::ExternWriter writer = [this](const dbf::Table& source, const QString& target) {
        written << QFileInfo(target).fileName();
        return !failing && store::writeExternFile(source, target);
    };
    // Offsets into zeit for the two disciplines: the node of slot k is row anf + k. Participant 10
    // sits in slot 10 of Herren and slot 2 of Damen, so his nodes are anfA + 10 and anfB + 2.
    int anfA = 0, anfB = 0;
    int row9 = 0, row10 = 0, row11 = 0;

    RunningTables() {
        // Records redraws instead of painting; a test tells from drawn whether the shown bracket
        // was refreshed, and with which argument.
        ctx.hooks.feld_anzeigen = [this](int a) { drawn.push_back(a); };
        t.settings().mit = true;
        t.settings().iri = true;
        t.participants(40);
        t.discipline("E_A", "Herren", 16).discipline("E_B", "Damen", 16);
        anfA = t.fullBlock("E_A", 16, 16);
        anfB = t.block("E_B", 16, {9, 10, 17, 18, 19, 20});
        t.playingTables(12);
        QDir().mkpath(t.tables().sharedFolder());
        // The clock's start is the base for the pool times. Ages of 600, 900 and 1800 seconds give
        // the referees a fixed order, and the indexes in the calls below rely on it.
        const QDateTime now = t.clock().current;
        row9 = t.poolRow(9, now.addSecs(-1800));
        row10 = t.poolRow(10, now.addSecs(-600));
        row11 = t.poolRow(11, now.addSecs(-900));
        // free lines newest first: 10, 11, 9
        call("E_A", 1, 2, Step{Step::Choose, 2});
        // Referee 9 has left the free list after the first call, which leaves 10 and 11, so index
        // 1 is now 11. Changing the order of these calls changes who umpires where.
        call("E_B", 5, 10, Step{Step::Choose, 1});
        call("E_B", 9, 6, Step{Step::NoReferee});
        // Leaves Herren shown and, through show, empties drawn and shown, so the tests see only
        // what their own change causes.
        show("E_A");
    }
    // Calls label n (tag by the 16-place page) of the discipline to the free table at index i.
    void call(const QString& code, int n, int i, Step referee) {
        // The discipline has to be shown first, since the call works on the current view. Labels
        // count two per slot: slot k has label 2k - 1, so label 5 is slot 3 and its opponent in
        // slot 4 has label 7, which is the n + 2 below.
        show(code);
        // The index counts from 0 through the free tables only. With all 12 free, 2 is table 3;
        // once 3 is taken, 10 is table 12; with both gone, 6 is table 8.
        t.desk().menuChoices = {i};
        t.desk().refereeSteps = {referee};
        t.desk().answers = {Answer::Ok};
        // Each call is followed by a step of one minute, so the three matches get different ztx
        // keys. The key ties a table row to its node, and two equal ones would make that tie
        // ambiguous.
        bracket::mnu1a_spi_aufruf(ctx, 4, n, n + 2);
        t.clock().current = t.clock().current.addSecs(60);
    }
    void show(const QString& code) {
        // ASSERT_TRUE returns from the function it stands in, which is why show returns void; on a
        // failure it leaves show but not the caller.
        ASSERT_TRUE(bracket::Disz_x_wahl(ctx, t.tables().cursor("ko_disz"), code));
        view.p_page = 4;
        drawn.clear();
        t.desk().shown.clear();
    }
    dbf::Table& spiele() { return t.tables().cursor("spiele").table(); }
    dbf::Table& pool() { return t.tables().cursor("schiris").table(); }
    // Row n of spiele is table n, so a record number can be used as a table number and the other
    // way round.
    dbf::Row tisch(int n) { return spiele().row(n); }
    dbf::Row zeit(int r) { return t.zeit().row(r); }
    // spiele on the table's row, as the menu or the grid leave it
    QString at(int n) {
        // The changes get the table twice, as the cursor's position and as two-character text such
        // as " 3", and both have to name the same row.
        t.tables().cursor("spiele").go(n);
        return dbf::rightAligned(n, 2);
    }
    QByteArray snapshot(dbf::Table& tab) {
        QByteArray all;
        // Takes the raw bytes of each record, so a comparison also catches a change in a field no
        // test names.
        for (int r = 1; r <= tab.recordCount(); ++r) all += tab.rawRecord(r);
        return all;
    }
    QByteArray everything() { return snapshot(spiele()) + snapshot(t.zeit()) + snapshot(pool()); }
    std::vector<QString> matchFields(int n) {
        std::vector<QString> v;
        // Reads the same field list the change itself uses. The tisch field can't be in it: after
        // a move the match fields of two rows are equal while each row keeps its own table number.
        for (const char* f : calling::kMatchFields) v.push_back(tisch(n).str(f));
        return v;
    }
    bool locked(int rec) { return zeit(rec).logic("ss"); }
};

// gtest builds a new Running for each test, so every test starts from the same three matches;
// cases looped over inside one test share their state.
struct Running : ::testing::Test, RunningTables {};

}  // namespace

TEST_F(Running, AMoveToAFreeTableTakesEveryMatchFieldAlong) {
    const std::vector<QString> before = matchFields(3);
    const QString key = tisch(3).str("ztx");
    ASSERT_EQ(key, "14:35:00");
    const QByteArray poolBefore = snapshot(pool());
    // This popup lists the taken tables too, so here an index is simply the table number less one:
    // 6 is table 7, 11 is table 12.
    t.desk().menuChoices = {6};  // " 7"
    wechsel_tisch(ctx, at(3), writer);

    // the popup lists every table where the Desk places it
    ASSERT_GE(t.desk().shown.size(), 2u);
    const auto& popup = t.desk().shown[0];
    EXPECT_EQ(popup.kind, "menu");
    EXPECT_EQ(popup.title, "Neu ?");
    EXPECT_EQ(popup.place, platform::Place::mainWindow(4, 36));
    EXPECT_EQ(popup.items.size(), 12);
    EXPECT_EQ(popup.items[2], " 3");
    EXPECT_EQ(popup.items[11], "12");
    const auto& q = t.desk().shown[1];
    EXPECT_EQ(q.title, "Tisch wechseln:");
    EXPECT_EQ(q.text, "Tisch  '3'  nach  '7'  wechseln ?");
    EXPECT_EQ(q.buttons, platform::Buttons::YesNo);
    EXPECT_EQ(q.icon, platform::Icon::Question);

    // The target row must equal what the source row held before the change, hence the copy taken
    // at the start; by now row 3 is empty.
    EXPECT_EQ(matchFields(7), before);
    EXPECT_EQ(tisch(7).str("tisch"), " 7");
    EXPECT_TRUE(tisch(3).trimmed("ztx").isEmpty());
    EXPECT_TRUE(tisch(3).trimmed("na_1").isEmpty());
    EXPECT_EQ(tisch(3).integer("nrs"), 0);
    EXPECT_EQ(tisch(3).str("tisch"), " 3");
    // the node follows, its key and time stay; nothing else moves
    EXPECT_EQ(zeit(anfA + 1).str("t_1"), " 7");
    EXPECT_EQ(zeit(anfA + 1).str("ztx"), key);
    EXPECT_EQ(zeit(anfA + 1).str("z_1"), "1435");
    EXPECT_EQ(snapshot(pool()), poolBefore);
    EXPECT_TRUE(locked(anfB + 1));  // referee 9 in Damen
    // one row on, the shown bracket redrawn, both copies written
    EXPECT_EQ(t.tables().cursor("spiele").recno(), 4);
    EXPECT_EQ(drawn, std::vector<int>{16});
    EXPECT_EQ(written, (QStringList{"_Ext_ko_Tisch.dbf", "_Ext_Zeit.dbf"}));
    // Reads the copy back from disk, which shows that it was written after the rows changed and
    // not before.
    auto copy = dbf::Table::open(QDir(t.tables().sharedFolder()).filePath("_Ext_ko_Tisch.dbf"), dbf::OpenMode::Shared);
    EXPECT_EQ(copy->row(7).str("ztx"), key);
    EXPECT_TRUE(copy->row(3).trimmed("ztx").isEmpty());
}

TEST_F(Running, ASwapExchangesBothMatchesAndTheirNodes) {
    const std::vector<QString> three = matchFields(3), twelve = matchFields(12);
    t.desk().menuChoices = {11};
    wechsel_tisch(ctx, at(3), writer);
    const auto& q = t.desk().shown[1];
    EXPECT_EQ(q.title, "Tisch belegt:");
    EXPECT_EQ(q.text, "Tisch  '12'  belegt !\n\n'3'  und  12'   Tauschen ?");
    EXPECT_EQ(matchFields(12), three);
    EXPECT_EQ(matchFields(3), twelve);
    // Each node is found by its own key and gets the other table: Herren 1-2 now points to 12, and
    // Damen 17-18, in slot 3, to 3.
    EXPECT_EQ(zeit(anfA + 1).str("t_1"), "12");
    EXPECT_EQ(zeit(anfB + 3).str("t_1"), " 3");
    // the last row wraps round to the first
    wechsel_tisch(ctx, at(12), writer);  // no choice left: nothing
    t.desk().menuChoices = {2};
    wechsel_tisch(ctx, at(12), writer);
    // Choosing table 3 from table 12 swaps the same two matches again, so row 12 is back to what
    // it held at the start.
    EXPECT_EQ(matchFields(12), twelve);
    EXPECT_EQ(t.tables().cursor("spiele").recno(), 1);
}

TEST_F(Running, TheTableItselfOrAnyRefusalChangesNothing) {
    // No case may change a record, so they can run one after another on the same tables. popup is
    // false where the table is refused before the menu opens; choice and answer are then not
    // reached.
    const struct {
        const char* what;
        int table;
        std::optional<int> choice;  // none: the popup closed
        Answer answer;
        bool popup;
    } cases[] = {
        {"the table itself", 3, 2, Answer::Yes, true}, {"No to the move", 3, 6, Answer::No, true},
        {"No to the swap", 3, 11, Answer::No, true},   {"popup closed", 3, std::nullopt, Answer::Yes, true},
        {"free table", 4, 6, Answer::Yes, false},      {"table 0", 0, 6, Answer::Yes, false},
    };
    for (const auto& c : cases) {
        const QByteArray before = everything();
        t.desk().shown.clear();
        // A refused case leaves its choice unused; without the clearing it would still be there
        // for a case that expects the popup to be closed.
        t.desk().menuChoices.clear();
        if (c.choice) t.desk().menuChoices = {*c.choice};
        t.desk().answers = {c.answer};
        // For table 0 the cursor stands on the running table 3, so the refusal has to come from
        // the text " 0" and not from an empty row.
        t.tables().cursor("spiele").go(c.table == 0 ? 3 : c.table);
        wechsel_tisch(ctx, dbf::rightAligned(c.table, 2), writer);
        EXPECT_EQ(everything(), before) << c.what;
        if (!c.popup) {
            ASSERT_EQ(t.desk().shown.size(), 1u) << c.what;
            EXPECT_EQ(t.desk().shown[0].kind, "notice");
            EXPECT_EQ(t.desk().shown[0].text, "Eingabe nicht erlaubt.");
            EXPECT_EQ(t.desk().shown[0].timeoutMs, 1000);
            EXPECT_EQ(t.desk().shown[0].place, platform::Place::mouse());
        }
    }
    // the table itself: the swap question was asked
    t.desk().shown.clear();
    t.desk().menuChoices = {2};
    // Even with Yes to the swap question nothing may change, so the outcome doesn't hang on the
    // answer.
    t.desk().answers = {Answer::Yes};
    wechsel_tisch(ctx, at(3), writer);
    EXPECT_EQ(t.desk().shown[1].title, "Tisch belegt:");
}

TEST_F(Running, OnlyAChangeThatConcernsTheShownDisciplineRedraws) {
    // The cases build on each other, so their order counts. Herren goes 3 to 7, Damen 17-18 goes
    // 12 to 5, then these two swap, which leaves Herren at 5 and 17-18 at 7; next 17-18 swaps with
    // 19-20 at 8, and last Herren returns to 3.
    const struct {
        const char* what;
        QString shown;
        int from;
        int to;
        bool redraw;
    } cases[] = {
        {"Herren to a free table", "E_A", 3, 7, true},    {"Damen to a free table", "E_A", 12, 5, false},
        {"Herren swapped with Damen", "E_A", 7, 5, true}, {"Damen swapped with Damen", "E_A", 8, 7, false},
        {"no discipline shown", "", 5, 3, false},
    };
    for (const auto& c : cases) {
        // Sets the shown discipline directly, without selecting it, so that the empty case can be
        // tried as well.
        view.m_disz = c.shown;
        drawn.clear();
        t.desk().menuChoices = {c.to - 1};
        wechsel_tisch(ctx, at(c.from), writer);
        EXPECT_EQ(!drawn.empty(), c.redraw) << c.what;
    }
}

TEST_F(Running, AKeyMissingInZeitMovesTheRowsAlone) {
    // Cuts the tie between the row and its node: the row still has 14:35:00, but no node carries
    // that key any more.
    zeit(anfA + 1).blank("ztx");
    const QByteArray zeitBefore = snapshot(t.zeit());
    t.desk().menuChoices = {6};
    wechsel_tisch(ctx, at(3), writer);
    EXPECT_EQ(tisch(7).str("ztx"), "14:35:00");
    EXPECT_EQ(snapshot(t.zeit()), zeitBefore);
    EXPECT_EQ(t.desk().messages().size(), 1u);  // the question only
}

TEST_F(Running, CopiesThatFailTwiceAreDroppedWithoutAMessage) {
    // a first change reaches the shared folder; the next one cannot write there
    t.desk().menuChoices = {4};
    // Moves the match to table 5, which is where the second change has to pick it up.
    wechsel_tisch(ctx, at(3), writer);
    const QString shared = QDir(t.tables().sharedFolder()).filePath("_Ext_ko_Tisch.dbf");
    QFile f(shared);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray copied = f.readAll();
    // The file must be closed before it is written again and before f can be reopened below; open
    // fails on a QFile that is already open.
    f.close();
    failing = true;
    written.clear();
    t.clock().waits.clear();
    t.desk().shown.clear();
    t.desk().menuChoices = {6};
    wechsel_tisch(ctx, at(5), writer);
    // Two attempts for each copy, and a failed first file doesn't keep the second from being
    // tried.
    EXPECT_EQ(written, (QStringList{"_Ext_ko_Tisch.dbf", "_Ext_ko_Tisch.dbf", "_Ext_Zeit.dbf", "_Ext_Zeit.dbf"}));
    EXPECT_EQ(t.clock().waits, (std::vector<int>{200, 50}));
    EXPECT_EQ(t.desk().messages().size(), 1u);  // the question only
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), copied);
    EXPECT_EQ(tisch(7).str("ztx"), "14:35:00");  // the change itself stands

    written.clear();
    t.clock().waits.clear();
    t.desk().shown.clear();
    t.desk().refereeSteps = {{Step::Choose, 0}};
    wechsel_schiri(ctx, at(7), writer);
    EXPECT_EQ(written.size(), 4);
    EXPECT_EQ(t.clock().waits, (std::vector<int>{200, 50}));
    EXPECT_EQ(t.desk().messages().size(), 1u);
}

// --- the referee change ------------------------------------------------------------------------

TEST_F(Running, ANewRefereeTakesTheTableTheNodeThePoolAndTheLocks) {
    ASSERT_TRUE(locked(anfB + 1));
    ASSERT_FALSE(locked(anfB + 2));
    // Set to false first, so that a true at the end can only come from this change.
    view.wechsel_schiri_ok = false;
    t.desk().refereeSteps = {{Step::Choose, 0}};
    wechsel_schiri(ctx, at(3), writer);

    // the dialog offers only who is free: 10 (9 and 11 umpire, 1 and 2 play)
    ASSERT_EQ(t.desk().refereeLists.back().size(), 1u);
    EXPECT_EQ(t.desk().refereeLists.back()[0].recno, row10);
    const auto msgs = t.desk().messages();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].title, "Schiedrichterwechsel:");
    EXPECT_EQ(msgs[0].text, "neuer Schiedsrichter:\n\n 10 Name10 Vorname10,Verein");
    EXPECT_EQ(msgs[0].buttons, platform::Buttons::OkCancel);
    EXPECT_EQ(msgs[0].icon, platform::Icon::Question);

    EXPECT_EQ(tisch(3).integer("nrs"), 10);
    EXPECT_EQ(tisch(3).trimmed("schiri"), "10-Name10 Vorname10,Verein0");
    EXPECT_EQ(zeit(anfA + 1).integer("schi"), 10);
    // the pool: the new duty used and tied to the key, the old one stays used with its key
    const QString key = "14:35:00";
    // The two flags differ: erl stays set once a duty is used, while spielt holds only as long as
    // the referee is at a table. Referee 9 therefore ends with erl true and spielt false.
    EXPECT_TRUE(pool().row(row10).logic("erl"));
    EXPECT_EQ(pool().row(row10).str("ztx"), key);
    EXPECT_TRUE(pool().row(row10).logic("spielt"));
    EXPECT_TRUE(pool().row(row9).logic("erl"));
    EXPECT_EQ(pool().row(row9).str("ztx"), key);
    EXPECT_FALSE(pool().row(row9).logic("spielt"));
    EXPECT_TRUE(pool().row(row11).logic("spielt"));  // still at table 12
    EXPECT_EQ(t.tables().cursor("schiris").order(), "name");
    // locks in every discipline, the shown one included
    EXPECT_FALSE(locked(anfB + 1));
    EXPECT_TRUE(locked(anfB + 2));
    // Herren has 9 and 10 in slots of the same number, so the lock passes from anfA + 9 to anfA +
    // 10, just as it passes from anfB + 1 to anfB + 2 in Damen.
    EXPECT_FALSE(locked(anfA + 9));
    EXPECT_TRUE(locked(anfA + 10));
    EXPECT_TRUE(run.sp_ein);
    EXPECT_TRUE(view.wechsel_schiri_ok.value_or(false));
    EXPECT_EQ(drawn, std::vector<int>{16});
    EXPECT_EQ(written, (QStringList{"_Ext_ko_Tisch.dbf", "_Ext_Zeit.dbf"}));
}

TEST_F(Running, RemovingTheRefereeFreesHimUnlessHeIsNamedAtAnotherTable) {
    for (bool elsewhere : {false, true}) {
        SCOPED_TRACE(elsewhere ? "also at table 8" : "only here");
        // Each pass needs its own tournament, as the first one takes the referee off for good; the
        // fixture's own tables aren't touched here.
        RunningTables f;
        if (elsewhere) {
            // 9 is named at table 8 too, with the lock that brings
            f.tisch(8).setNum("nrs", 9);
            f.run.sp_ein = true;
            bracket::sperre2(f.ctx, 9, true);
        }
        f.t.desk().refereeSteps = {{Step::NoReferee}};
        f.t.desk().answers = {Answer::Yes};
        wechsel_schiri(f.ctx, f.at(3), f.writer);
        const auto q = f.t.desk().messages().back();
        EXPECT_EQ(q.title, "Schiedrichterwechsel:");
        // The names can be read after the change because taking the referee off empties only the
        // referee's fields, not the players'.
        EXPECT_EQ(q.text, f.tisch(3).str("na_1") + "  -  " + f.tisch(3).str("na_2") + "\n\nohne Schiedsrichter ?");
        EXPECT_EQ(q.buttons, platform::Buttons::YesNo);
        EXPECT_EQ(q.defaultButton, 1);
        EXPECT_EQ(f.tisch(3).integer("nrs"), 0);
        EXPECT_TRUE(f.tisch(3).trimmed("schiri").isEmpty());
        EXPECT_EQ(f.zeit(f.anfA + 1).integer("schi"), 0);
        // A referee's lock and his spielt flag may go only when no other row names him; with 9
        // also at table 8, both have to stay.
        EXPECT_EQ(f.locked(f.anfB + 1), elsewhere);
        EXPECT_EQ(f.pool().row(f.row9).logic("spielt"), elsewhere);
        EXPECT_TRUE(f.pool().row(f.row9).logic("erl"));
    }
}

TEST_F(Running, NoRefereeChosenCancelOrNoChangeNothingAndReturnToTheFirstRow) {
    // questions counts the boxes expected: a match that has no referee has nothing to remove and
    // ends without asking, the other two ask once and are turned down.
    const struct {
        const char* what;
        int table;
        Step step;
        Answer answer;
        int questions;
    } cases[] = {
        {"no referee for a match without one", 8, {Step::NoReferee}, Answer::Yes, 0},
        {"Cancel to the new referee", 3, {Step::Choose, 0}, Answer::Cancel, 1},
        {"No to the removal", 3, {Step::NoReferee}, Answer::No, 1},
    };
    for (const auto& c : cases) {
        const QByteArray rows = snapshot(spiele()), nodes = snapshot(t.zeit());
        view.wechsel_schiri_ok = false;
        t.desk().shown.clear();
        t.desk().refereeSteps = {c.step};
        t.desk().answers = {c.answer};
        wechsel_schiri(ctx, at(c.table), writer);
        EXPECT_EQ(snapshot(spiele()), rows) << c.what;
        EXPECT_EQ(snapshot(t.zeit()), nodes) << c.what;
        EXPECT_FALSE(pool().row(row10).logic("erl")) << c.what;
        EXPECT_EQ(int(t.desk().messages().size()), c.questions) << c.what;
        // at left the cursor on row 8 or 3, so row 1 shows that an abandoned referee change moves
        // it to the top.
        EXPECT_EQ(t.tables().cursor("spiele").recno(), 1) << c.what;
        EXPECT_FALSE(view.wechsel_schiri_ok.value_or(false)) << c.what;
        EXPECT_TRUE(written.isEmpty()) << c.what;
    }
    // a free table is refused before the dialog
    t.desk().shown.clear();
    wechsel_schiri(ctx, at(4), writer);
    ASSERT_EQ(t.desk().shown.size(), 1u);
    EXPECT_EQ(t.desk().shown[0].text, "Eingabe nicht erlaubt.");
}

TEST_F(Running, AKeyMissingInZeitChangesRowPoolAndLocksButNoNodeAndDrawsNothing) {
    zeit(anfA + 1).blank("ztx");
    t.desk().refereeSteps = {{Step::Choose, 0}};
    wechsel_schiri(ctx, at(3), writer);
    EXPECT_EQ(tisch(3).integer("nrs"), 10);
    EXPECT_EQ(zeit(anfA + 1).integer("schi"), 9);
    EXPECT_TRUE(pool().row(row10).logic("erl"));
    EXPECT_TRUE(locked(anfB + 2));
    // Herren is shown and the match is a Herren match, yet nothing is drawn: the redraw depends on
    // finding the node, while wechsel_schiri_ok doesn't.
    EXPECT_TRUE(drawn.empty());
    EXPECT_EQ(t.desk().messages().size(), 1u);  // the question only
    EXPECT_TRUE(view.wechsel_schiri_ok.value_or(false));
}

TEST_F(Running, ARefereeChangeOfAnotherDisciplineDrawsNothingButIsNoted) {
    view.wechsel_schiri_ok = false;
    t.desk().refereeSteps = {{Step::Choose, 0}};
    wechsel_schiri(ctx, at(12), writer);
    EXPECT_EQ(tisch(12).integer("nrs"), 10);
    // Damen 17-18 starts in slot 3, so its node is anfB + 3; the view still shows Herren.
    EXPECT_EQ(zeit(anfB + 3).integer("schi"), 10);
    EXPECT_TRUE(drawn.empty());
    EXPECT_TRUE(view.wechsel_schiri_ok.value_or(false));
}

// --- on a full disk ------------------------------------------------------------------------------

namespace {

// A table change moves the match at table 3 to the table of the popup's line (-1: a referee
// change instead, with that step in the referee dialog); answer confirms it.
struct ChangeCase {
    const char* what;
    int line;
    Step referee;
    Answer answer;
};

// gtest finds this by the argument's namespace, so it has to stay beside ChangeCase; a failing
// case is then printed by its text and not as bytes.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.what; }

// Holds no tables of its own, because failEachWrite hands a RunningTables to the lambdas.
class ChangeOnAFullDisk : public ::testing::TestWithParam<ChangeCase> {};

}  // namespace

// Whichever write of a change fails: its box shows, both rows, the nodes, the pool and the
// locks are as before, and no copy goes to the shared folder.
TEST_P(ChangeOnAFullDisk, AnyWriteThatFailsLeavesEveryTableAsBeforeAndShowsTheBox) {
    const ChangeCase& c = GetParam();
    // The same title goes to guarded and to failEachWrite, so the box that is expected and the one
    // that is shown can't drift apart.
    const QString program = c.line >= 0 ? QStringLiteral("Tisch wechseln") : QStringLiteral("Schiedsrichter wechseln");
    testing_support::failEachWrite<RunningTables>(
        [](RunningTables&) {},
        [&](RunningTables& f) {
            // The script is laid out inside the action, right before the change, because a run
            // uses up its choices and steps.
            f.written.clear();
            f.t.desk().answers = {c.answer};
            if (c.line >= 0) {
                f.t.desk().menuChoices = {c.line};
                return store::guarded(f.t.desk(), program, [&] { wechsel_tisch(f.ctx, f.at(3), f.writer); });
            }
            f.t.desk().refereeSteps = {c.referee};
            return store::guarded(f.t.desk(), program, [&] { wechsel_schiri(f.ctx, f.at(3), f.writer); });
        },
        program, [](RunningTables& f) { EXPECT_EQ(f.written, QStringList{}); });
}

INSTANTIATE_TEST_SUITE_P(Changes, ChangeOnAFullDisk,
                         ::testing::Values(ChangeCase{"a move to a free table", 6, {}, Answer::Yes},
                                           ChangeCase{"a swap of two running tables", 11, {}, Answer::Yes},
                                           ChangeCase{"a new referee", -1, {Step::Choose, 0}, Answer::Ok},
                                           ChangeCase{"the referee taken off", -1, {Step::NoReferee}, Answer::Yes}),
                         [](const auto& info) { return testing_support::caseName(info.param.what); });
