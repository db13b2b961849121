/*
 * Plays the call of a match against tables in a temporary folder, with the user's picks queued on
 * a scripted desk before the call starts. One call runs from the clicked label through the table
 * popup, the referee dialog and the confirmation box to the writes in zeit, spiele and schiris,
 * and ends with one redraw. The tests compare those tables afterwards: all of the writes after an
 * Ok, none in zeit and spiele after a cancel, a refusal or a failed write. The time key that ties
 * the three tables together and the name menu that starts the call are tested on their own.
 */
#include "bracket/calling.h"
#include "bracket/context.h"
#include "bracket/name_menu.h"
#include "bracket/selection.h"
#include "store/formset_state.h"
#include "store/guard.h"
#include "store/run_state.h"
#include "support/failing_record_writes.h"
#include "support/test_support.h"
#include "support/tournament.h"

#include <gtest/gtest.h>

using namespace bracket;
using platform::Answer;
using Step = testing_support::ScriptedDesk::RefereeStep;

namespace {

// Holds no gtest base, so that the full-disk test can hand it to failEachWrite as a plain type
// while the TEST_F cases reach the same members through Calling.
struct CallingTables {
    // The member order matters: t needs the path of dir, and ctx is built from t, run and view.
    // C++ initialises in declaration order and destroys in reverse, so the folder also outlives
    // the tables in it.
    testing_support::TempFolder dir;
    testing_support::Tournament t{dir.path()};
    store::RunState run;
    store::FormsetState view;
    Context ctx{t.tables(), t.settings(), run, view, t.desk(), t.clock()};
    std::vector<int> drawn;
    int anfA = 0, anfB = 0;
    int row7 = 0, row12 = 0, row40used = 0;

    CallingTables() {
        // The hook captures this, so an object of this type must stay where it was built; a copy
        // would still record its redraws in the first one.
        ctx.hooks.feld_anzeigen = [this](int a) { drawn.push_back(a); };
        t.settings().mit = true;
        t.settings().iri = true;
        t.participants(60);
        t.discipline("E_A", "Herren", 16).discipline("E_B", "Senioren", 16);
        // Slots count from 1 after the block's start: 12 is at anfA + 1, 40 at anfA + 2, 7 at anfA
        // + 3. The numbers 7 and 40 stand in both disciplines on purpose, since the locks are
        // looked for in the other block.
        anfA = t.block("E_A", 16, {12, 40, 7, 8});
        anfB = t.block("E_B", 16, {7, 1, 40, 2});
        t.playingTables(4);
        const QDateTime now = t.clock().current;
        // One pool row for each part in the F1 match: 7 is free to umpire, 12 is a player with an
        // open duty, and 40 is a player whose duty is already used.
        row7 = t.poolRow(7, now.addSecs(-1800), 3, "Senioren");
        row12 = t.poolRow(12, now.addSecs(-600), 1, "Senioren");
        row40used = t.poolRow(40, now.addSecs(-3000), 2, "Senioren", true);
        EXPECT_TRUE(Disz_x_wahl(ctx, t.tables().cursor("ko_disz"), "E_A"));
        // Drops whatever selecting the discipline drew, so that drawn holds only the redraws of
        // the call under test.
        drawn.clear();
        view.p_page = 4;
    }
    // Takes the absolute record number; callers add anfA or anfB themselves.
    dbf::Row zeit(int r) { return t.zeit().row(r); }
    dbf::Table& spiele() { return t.tables().cursor("spiele").table(); }
    dbf::Table& pool() { return t.tables().cursor("schiris").table(); }
    // Joins the raw bytes of all records, so a change in a field no test names, or an added
    // record, shows up in the comparison too.
    QByteArray snapshot(dbf::Table& tab) {
        QByteArray all;
        for (int r = 1; r <= tab.recordCount(); ++r) all += tab.rawRecord(r);
        return all;
    }
    // F1 (tag 3): slot 12 against slot 40, node 1
    void callF1() { mnu1a_spi_aufruf(ctx, 4, 1, 3); }
};

struct Calling : ::testing::Test, CallingTables {};

}  // namespace

// A raise adds one to the seconds and writes them two wide with a blank instead of a zero: 07
// becomes " 8". The minute is never touched, so 59 becomes 60. Keys are therefore texts to
// compare, not times to parse.
TEST(ZtxVergeben, RaisesTheSecondsAtMostThreeTimesWithoutCarry) {
    struct Case {
        QString start;
        std::vector<QString> taken;
        QString key;
    };
    const Case cases[] = {
        {"10:15:07", {}, "10:15:07"},
        {"10:15:07", {"10:15:07"}, "10:15: 8"},
        {"10:15:07", {"10:15:07", "10:15: 8"}, "10:15: 9"},
        {"10:15:59", {"10:15:59"}, "10:15:60"},
        {"10:15:09", {"10:15:09"}, "10:15:10"},
        // all three raises taken: the key after the third is used anyway
        {"10:15:07", {"10:15:07", "10:15: 8", "10:15: 9", "10:15:10"}, "10:15:10"},
    };
    // Each case gets its own folder and tables, because keys left in zeit by one case would count
    // as taken in the next.
    for (const Case& c : cases) {
        testing_support::TempFolder dir;
        testing_support::Tournament t{dir.path()};
        t.discipline("E_A", "Herren", 16).discipline("D_B", "Doppel", 16, true);
        t.fullBlock("E_A", 16, 4);
        const int anf = t.fullBlock("D_B", 16, 4);
        int k = 1;
        // the keys stand in another discipline's (decided) records: all of zeit counts
        for (const QString& key : c.taken) t.zeit().row(anf + k++).setStr("ztx", key);
        EXPECT_EQ(ztx_vergeben(t.zeit(), c.start), c.key) << c.start.toStdString() << " with " << c.taken.size();
    }
}

// A referee whose name and club are longer than the table row's field: the box names him
// whole, the table row holds what its field takes.
TEST_F(Calling, TheConfirmationNamesALongRefereeWhole) {
    // The text has 35 characters. Its first 30 end right after "Weiß", so the cut leaves no blank
    // at the end and the trimmed field can be compared with left(30) directly.
    const QString whole = QStringLiteral("7-Name7 Vorname7,TTC Grün-Weiß Köln");
    t.tables().use("schiris").table().row(row7).setStr("nameverein", whole);
    // Choices are indexes into the popup, not table numbers: with all four tables free, 1 picks
    // the second entry, which is table 2 and record 2 of spiele.
    t.desk().menuChoices = {1};
    t.desk().refereeSteps = {{Step::Choose, 0}};
    t.desk().answers = {Answer::Ok};
    callF1();
    const auto msgs = t.desk().messages();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_TRUE(msgs[0].text.endsWith(QStringLiteral("\n\nSchiedsrichter: ") + whole)) << msgs[0].text.toStdString();
    EXPECT_EQ(t.tables().use("spiele").table().row(2).trimmed("schiri"), whole.left(30));
}

TEST_F(Calling, ScriptedCallWritesNodeTableRowPoolStatesLocksAndRedraws) {
    zeit(anfA + 1).setStr("r1", "#");          // a printed slip loses its mark
    zeit(anfB + 5).setStr("ztx", "14:35:00");  // the clock's key is taken elsewhere
    t.desk().menuChoices = {1};                // table " 2"
    t.desk().refereeSteps = {{Step::Choose, 0}};
    t.desk().answers = {Answer::Ok};
    callF1();

    // the table popup lists the free tables in order
    ASSERT_GE(t.desk().shown.size(), 1u);
    EXPECT_EQ(t.desk().shown[0].title, "Tisch:");
    EXPECT_EQ(t.desk().shown[0].items, (QStringList{" 1", " 2", " 3", " 4"}));
    // the players of the match never appear in the referee list
    ASSERT_EQ(t.desk().refereeLists.size(), 1u);
    // Of the three pool rows only 7 is left: 12 plays in this match, and the row of 40 is out
    // twice over, as a player's and as a used one.
    ASSERT_EQ(t.desk().refereeLists[0].size(), 1u);
    EXPECT_EQ(t.desk().refereeLists[0][0].recno, row7);
    EXPECT_EQ(t.desk().refereeLists[0][0].name, "   7 Name7 Vorname7,Verein2  ");

    // The clock stands at 14:35:00, and that key was put into the other discipline above, so one
    // raise gives second 1, written with a blank. The same text must then appear in the node, the
    // table row and the pool.
    const QString key = "14:35: 1";
    const QString n12 = zeit(anfA + 1).str("spi"), n40 = zeit(anfA + 2).str("spi");
    const auto msgs = t.desk().messages();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].title, "Schiedsrichterzettel:");
    EXPECT_EQ(msgs[0].buttons, platform::Buttons::OkCancel);
    EXPECT_EQ(msgs[0].icon, platform::Icon::Question);
    EXPECT_EQ(msgs[0].text,
              "Tisch: 2   Herren\n\n" + n12 + " - " + n40 + "\n\nSchiedsrichter: 7-Name7 Vorname7,Verein2");

    dbf::Row node = zeit(anfA + 1);
    EXPECT_EQ(node.str("r1"), " ");
    EXPECT_EQ(node.str("t_1"), " 2");
    EXPECT_EQ(node.integer("schi"), 7);
    // The start times come from the clock, not from the raised key: the node keeps the hour and
    // minute without a colon, the table row with one.
    EXPECT_EQ(node.str("z_1"), "1435");
    EXPECT_EQ(node.str("ztx"), key);

    dbf::Row tab = spiele().row(2);
    EXPECT_EQ(tab.str("tisch"), " 2");
    EXPECT_EQ(tab.str("zeit"), "14:35");
    EXPECT_EQ(tab.trimmed("schiri"), "7-Name7 Vorname7,Verein2");
    EXPECT_EQ(tab.trimmed("feld"), "Herren");
    EXPECT_EQ(tab.str("ztx"), key);
    EXPECT_EQ(tab.integer("nrs"), 7);
    EXPECT_EQ(tab.trimmed("na_1"), n12.trimmed());
    EXPECT_EQ(tab.trimmed("na_2"), n40.trimmed());
    EXPECT_EQ(tab.str("disz"), "E_A");
    EXPECT_EQ(tab.str("kw"), "A");
    EXPECT_EQ(tab.integer("nr1"), 12);
    EXPECT_EQ(tab.integer("nr2"), 40);
    // A blank ztx is what makes a table free, so the neighbouring table must not receive the key.
    EXPECT_TRUE(spiele().row(1).trimmed("ztx").isEmpty());

    // pool: the referee's row used and tied, the players' rows busy and tied
    EXPECT_TRUE(pool().row(row7).logic("erl"));
    // The referee's row carries both marks: erl because this duty is now used, spielt because he
    // is busy while the match runs. The player's row below gets only spielt and the key, so his
    // own duty is still open afterwards.
    EXPECT_TRUE(pool().row(row7).logic("spielt"));
    EXPECT_EQ(pool().row(row7).str("ztx"), key);
    EXPECT_TRUE(pool().row(row12).logic("spielt"));
    EXPECT_EQ(pool().row(row12).str("ztx"), key);
    EXPECT_FALSE(pool().row(row12).logic("erl"));

    EXPECT_TRUE(zeit(anfA + 1).str("farb1").startsWith("r+"));
    EXPECT_TRUE(zeit(anfA + 2).str("farb1").startsWith("r+"));
    // locks: the referee in his own discipline too, the players elsewhere
    EXPECT_EQ(zeit(anfA + 3).integer("ns1"), 7);
    EXPECT_EQ(zeit(anfB + 1).integer("ns1"), 7);
    EXPECT_EQ(zeit(anfB + 3).integer("ns1"), 40);
    EXPECT_FALSE(zeit(anfA + 1).logic("ss"));

    EXPECT_EQ(run.ct, 1);
    EXPECT_TRUE(run.changes.marked(store::Changed::Zeit));
    EXPECT_EQ(drawn, std::vector<int>{16});
}

// Covers two orders that must not be mixed up: the box names the match in record order, 12 before
// 40, while the table row puts the clicked side first. The page passed in, 3 instead of 4, decides
// the redraw: 32 instead of 16.
TEST_F(Calling, WithoutRefereesTheBoxEndsInABlankAndTheLowerRecordComesFirst) {
    t.settings().iri = false;
    t.desk().menuChoices = {0};
    t.desk().answers = {Answer::Ok};
    mnu1a_spi_aufruf(ctx, 3, 3, 1);  // F3: the clicked side is slot 2 (40)
    const QString n12 = zeit(anfA + 1).str("spi"), n40 = zeit(anfA + 2).str("spi");
    ASSERT_EQ(t.desk().messages().size(), 1u);
    EXPECT_EQ(t.desk().messages()[0].text, "Tisch: 1   Herren\n\n" + n12 + " - " + n40 + "\n ");
    EXPECT_EQ(t.desk().count("referee"), 0);
    EXPECT_EQ(spiele().row(1).integer("nr1"), 40);  // the clicked side is na_1
    EXPECT_EQ(zeit(anfA + 1).integer("schi"), 0);
    EXPECT_EQ(drawn, std::vector<int>{32});
}

// The cases share one set of tables, so each also proves that the cancel before it left nothing in
// the way. The pool is the exception to "as it was": its rows may keep the key of the cancelled
// call.
TEST_F(Calling, CancelAtEachQuestionLeavesBracketTablesAndLocksAndPoolAsItWas) {
    struct Case {
        const char* what;
        std::deque<int> table;
        std::deque<Step> referee;
        std::deque<Answer> confirm;
        bool poolTouched;
    };
    const Case cases[] = {
        {"table popup dismissed", {}, {}, {}, false},
        {"confirmation cancelled after a referee", {1}, {{Step::Choose, 0}}, {Answer::Cancel}, true},
        {"confirmation cancelled without a referee", {1}, {{Step::NoReferee, -1}}, {Answer::Cancel}, true},
    };
    for (const Case& c : cases) {
        const QByteArray z0 = snapshot(t.zeit()), s0 = snapshot(spiele());
        t.desk().menuChoices = c.table;
        t.desk().refereeSteps = c.referee;
        t.desk().answers = c.confirm;
        callF1();
        EXPECT_EQ(snapshot(t.zeit()), z0) << c.what;
        EXPECT_EQ(snapshot(spiele()), s0) << c.what;
        EXPECT_TRUE(drawn.empty()) << c.what;
        // the chosen referee's duty is offered again; the player's used row stays used
        EXPECT_FALSE(pool().row(row7).logic("erl")) << c.what;
        for (int r : {row7, row12, row40used}) EXPECT_FALSE(pool().row(r).logic("spielt")) << c.what << r;
        EXPECT_TRUE(pool().row(row40used).logic("erl")) << c.what;
        if (c.poolTouched) {
            // The key is again 14:35:00 in both later cases, although the pool already holds it
            // after the first of them. Only zeit is searched for taken keys, and a cancelled call
            // writes none there.
            EXPECT_EQ(pool().row(row12).str("ztx"), "14:35:00") << c.what;  // rows keep the key
        }
    }
}

TEST_F(Calling, CancelKeepsEarlierUsedEntriesOfTheRefereeUsed) {
    // A second row of the same referee, an hour old and already used. Cancelling has to give back
    // just the row this call used; undoing by number alone would offer the old duty again as well.
    const int old7 = t.poolRow(7, t.clock().current.addSecs(-3600), 4, "Herren", true);
    t.desk().menuChoices = {0};
    t.desk().refereeSteps = {{Step::Choose, 0}};
    t.desk().answers = {Answer::Cancel};
    callF1();
    EXPECT_FALSE(pool().row(row7).logic("erl"));
    EXPECT_TRUE(pool().row(old7).logic("erl"));
    EXPECT_FALSE(pool().row(old7).logic("spielt"));
}

TEST_F(Calling, RefusedMatchesChangeNothing) {
    // a locked side, a side without a name, a side already called
    struct Case {
        const char* what;
        std::function<void()> prepare;
    };
    const Case cases[] = {
        {"locked", [&] { zeit(anfA + 2).setLogic("ss", true); }},
        {"empty", [&] { zeit(anfA + 2).setStr("spi", ""); }},
        {"running",
         [&] {
             zeit(anfA + 1).setStr("farb1", "r+");
             zeit(anfA + 2).setStr("farb1", "r+");
         }},
    };
    for (const Case& c : cases) {
        c.prepare();
        // Taken after prepare, so the preparation itself does not count as a change.
        const QByteArray z0 = snapshot(t.zeit());
        t.desk().shown.clear();
        // A table choice is queued although none should be asked for: if the match were accepted
        // by mistake, the popup would be recorded in shown and the size check below would fail.
        t.desk().menuChoices = {0};
        callF1();
        EXPECT_EQ(snapshot(t.zeit()), z0) << c.what;
        ASSERT_EQ(t.desk().shown.size(), 1u) << c.what;
        EXPECT_EQ(t.desk().shown[0].text, "Eingabe nicht zulässig !") << c.what;
        // undo for the next case
        zeit(anfA + 2).setLogic("ss", false);
        // Builds a name for slot 2 again from the one in slot 3, with number and name exchanged.
        // It has to be there before the "running" case, which would otherwise be refused for the
        // empty name and prove nothing about the called state.
        zeit(anfA + 2).setStr("spi", zeit(anfA + 3).str("spi").replace("7-Name7 Vorname7", "40-Name40 Vorname40"));
        zeit(anfA + 1).setStr("farb1", "g+");
        zeit(anfA + 2).setStr("farb1", "g+");
        // A refused call never took the queued choice, so it is removed here.
        t.desk().menuChoices.clear();
    }
}

TEST_F(Calling, NoFreeTableGivesAnEmptyPopupAndNothingChanges) {
    // Any key in ztx makes a table busy, whether or not a match in zeit carries the same one.
    for (int r = 1; r <= 4; ++r) spiele().row(r).setStr("ztx", "09:00:00");
    const QByteArray z0 = snapshot(t.zeit());
    callF1();
    ASSERT_EQ(t.desk().count("menu"), 1);
    EXPECT_TRUE(t.desk().shown[0].items.isEmpty());
    EXPECT_EQ(snapshot(t.zeit()), z0);
}

TEST_F(Calling, NameMenuOffersCallAndMatchBackOnlyWithCalling) {
    for (bool mit : {true, false}) {
        t.settings().mit = mit;
        const auto items = nameMenuItems(t.settings());
        ASSERT_EQ(items.size(), 9u);
        const QStringList texts{"Spiel aufrufen !",
                                "Gewinner eintragen",
                                "-",
                                "Spiel geht zurück",
                                "Korrektur Gewinner",
                                "-",
                                "Freilos",
                                "-",
                                "Schieri-Zettel"};
        // One character for each menu position, with '-' at the separators, which have no hot key
        // to compare. Case matters: 'a' in "Spiel aufrufen !", 'G' in "Gewinner eintragen".
        const QString hot = "aG-zK-F-S";
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(items[size_t(i)].text, texts[i]);
            if (hot[i] != '-') {
                EXPECT_EQ(items[size_t(i)].hot, hot[i]);
            }
        }
        EXPECT_EQ(items[0].enabled, mit);
        EXPECT_EQ(items[3].enabled, mit);
        for (int i : {1, 4, 6, 8}) EXPECT_TRUE(items[size_t(i)].enabled);
        ASSERT_EQ(items[8].sub.size(), 4u);
        EXPECT_EQ(items[8].sub[0].text, "Direkt drucken");
        EXPECT_EQ(items[8].sub[1].text, "In Liste aufnehmen");
        EXPECT_EQ(items[8].sub[2].text, "-");
        EXPECT_EQ(items[8].sub[3].text, "Markierung entfernen");
    }
}

TEST_F(Calling, NameMenuDispatchesTheChosenItem) {
    std::vector<std::string> ran;
    NameMenuOps ops;
    auto rec = [&](const char* name) { return [&ran, name](int, int, int) { ran.push_back(name); }; };
    ops.aufruf = rec("aufruf");
    ops.gewinner = rec("gewinner");
    ops.zurueck = rec("zurueck");
    ops.korrektur = rec("korrektur");
    ops.freilos = rec("freilos");
    ops.direkt = rec("direkt");
    ops.liste = rec("liste");
    ops.markierung = rec("markierung");
    // Each pair is the item and its entry in the submenu, with -1 for none. Positions 2, 5 and 7
    // are separators and are left out. The last pair closes the menu without a choice, so nine
    // openings run eight operations.
    t.desk().treeChoices = {{0, -1}, {1, -1}, {3, -1}, {4, -1}, {6, -1}, {8, 0}, {8, 1}, {8, 3}, {-1, -1}};
    for (int i = 0; i < 9; ++i) menu_fld(ctx, ops, 3, 1, 3);
    EXPECT_EQ(ran, (std::vector<std::string>{"aufruf", "gewinner", "zurueck", "korrektur", "freilos", "direkt", "liste",
                                             "markierung"}));
    // without calling the disabled items cannot be chosen
    ran.clear();
    t.settings().mit = false;
    t.desk().treeChoices = {{0, -1}, {3, -1}};
    menu_fld(ctx, ops, 3, 1, 3);
    menu_fld(ctx, ops, 3, 1, 3);
    EXPECT_TRUE(ran.empty());
    // Checked after chosen, dismissed and disabled picks alike: the pause must not outlast the
    // menu.
    EXPECT_FALSE(view.bar_code_pause);
}

TEST(NameMenuLabels, WhichLabelsOpenTheMenu) {
    struct Case {
        int n, root;
        const char* caption;
        bool opens;
    };
    // The outcome depends on three tests. The root label itself is refused, so 16 opens under root
    // 32 but not under root 16. Labels past the last one are refused: with root 16, 31 opens and
    // 33 does not. An even label whose caption starts exactly with "< Tisch" is refused too.
    const Case cases[] = {
        {1, 32, "", true},           {3, 32, "< Tisch 4", true},  // odd labels have no table test
        {2, 32, "< Tisch 4", false}, {2, 32, "< tisch 4", true},  // case counts
        {2, 32, "<Tisch 4", true},   {2, 32, "  12-Name", true}, {32, 32, "Sieger", false},  // the root
        {16, 32, "", true},          {16, 16, "", false},        {31, 16, "", true},        {33, 16, "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(opensNameMenu(c.n, c.root, QString::fromUtf8(c.caption)), c.opens) << c.n << " " << c.caption;
}

// A full disk refuses one of the call's writes, whichever: the general box names the file, and
// the node, the table row, the pool, the side states and the locks are as before.
TEST(CallingOnAFullDisk, AnyWriteThatFailsLeavesEveryTableAsBeforeAndShowsTheBox) {
    // The first function would prepare the tables further and is empty here; the second makes the
    // call through store::guarded, which turns the failed write into the box and a return value.
    // The last one checks what lies outside the tables.
    testing_support::failEachWrite<CallingTables>([](CallingTables&) {},
                                                  [](CallingTables& f) {
                                                      f.t.desk().menuChoices = {1};
                                                      f.t.desk().refereeSteps = {{Step::Choose, 0}};
                                                      f.t.desk().answers = {Answer::Ok};
                                                      f.drawn.clear();
                                                      return store::guarded(f.t.desk(), "Spiel aufrufen",
                                                                            [&f] { f.callF1(); });
                                                  },
                                                  "Spiel aufrufen",
                                                  [](CallingTables& f) {
                                                      // The counter and the redraw must come after the
                                                      // last write that can fail, or a failed call would
                                                      // leave them changed while the tables are back as
                                                      // before.
                                                      EXPECT_EQ(f.run.ct, 0);
                                                      EXPECT_TRUE(f.drawn.empty());
                                                  });
}
