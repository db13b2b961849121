/*
 * Tests how a discipline is brought into view, how disciplines are locked from a popup, and how
 * matches are marked for four winning sets. Selecting looks up the discipline, locates and checks
 * its run of records in zeit, fills the view state and then calls the drawing hook; a refusal must
 * leave view and drawing as they were. The fixture records the hook's arguments, so a test can
 * tell whether and with what section size a bracket was drawn. The winning-set tests need no
 * context and work on the tables directly.
 */
#include "bracket/selection.h"
#include "bracket/context.h"
#include "bracket/winning_sets.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "support/test_support.h"
#include "support/tournament.h"

#include <gtest/gtest.h>

using namespace bracket;

namespace {

// ctx works on run and view, so the tests read the outcome from these members. They must be
// declared before ctx, and dir before t, which puts its tables there.
struct Selection : ::testing::Test {
    testing_support::TempFolder dir;
    testing_support::Tournament t{dir.path()};
    store::RunState run;
    store::FormsetState view;
    Context ctx{t.tables(), t.settings(), run, view, t.desk(), t.clock()};
    std::vector<int> drawn;

    Selection() {
        // Stands in for the page drawing. Without a page the test sees just the section size that
        // would be drawn.
        ctx.hooks.feld_anzeigen = [this](int a) { drawn.push_back(a); };
        t.participants(40);
    }
    dbf::Cursor& disz() { return t.tables().cursor("ko_disz"); }
};

}  // namespace

TEST_F(Selection, SixteenAndLargerFields) {
    t.discipline("E_A", "Herren", 64).discipline("E_B", "Damen", 16);
    // The returned value is the record before the block, so slot k lies at record anf + k. Here
    // anfA is 0 and anfB is 64.
    const int anfA = t.fullBlock("E_A", 64, 40);
    const int anfB = t.fullBlock("E_B", 16, 10);
    run.tversatz = 2;  // rounds cut off before: reset
    run.tskip = 4;
    ASSERT_TRUE(Disz_x_wahl(ctx, disz(), "E_B"));
    EXPECT_EQ(view.m_Ausschn, 16);
    EXPECT_EQ(view.anf, anfB);
    EXPECT_EQ(view.tStart, anfB);
    EXPECT_EQ(view.ende, anfB + 16);
    EXPECT_EQ(run.tversatz, 0);
    EXPECT_EQ(run.tskip, 1);
    ASSERT_TRUE(Disz_x_wahl(ctx, disz(), "E_A"));
    // A field of 64 is shown in a section of 32, so the section size and the field size in m_feld
    // differ here, unlike for the field of 16.
    EXPECT_EQ(view.m_Ausschn, 32);
    EXPECT_EQ(view.m_disz, "E_A");
    EXPECT_EQ(view.m_feld, 64);
    EXPECT_EQ(view.m_bild, 64);
    EXPECT_EQ(view.m_bem->trimmed(), "Herren");
    EXPECT_EQ(view.m_kw, "A");
    EXPECT_EQ(view.dopp, false);
    EXPECT_EQ(view.m_papfarbe, 16777215);
    EXPECT_EQ(view.anf, anfA);
    EXPECT_EQ(drawn, (std::vector<int>{16, 32}));
    // an unknown code: nothing happens
    EXPECT_FALSE(Disz_x_wahl(ctx, disz(), "E_X"));
    EXPECT_EQ(view.m_disz, "E_A");
    EXPECT_EQ(drawn.size(), 2u);
}

TEST_F(Selection, BlockMovedToTheEndIsFoundAgain) {
    t.discipline("E_A", "Herren", 16).discipline("E_B", "Damen", 16);
    t.fullBlock("E_A", 16, 16);
    t.fullBlock("E_B", 16, 16);
    ASSERT_TRUE(Disz_x_wahl(ctx, disz(), "E_B"));
    EXPECT_EQ(view.anf, 16);
    // re-seeding E_A removes its block and appends the new one: E_B moves to the front
    dbf::Table& z = t.zeit();
    // Deleting alone only marks the records; pack then closes the gap, and E_B moves from records
    // 17 to 32 up to 1 to 16. A start remembered from the first selection would now point at E_A's
    // new block, so the start has to be searched again.
    for (int r = 1; r <= 16; ++r) z.setDeleted(r, true);
    z.pack();
    t.fullBlock("E_A", 16, 12);
    ASSERT_TRUE(Disz_x_wahl(ctx, disz(), "E_B"));
    EXPECT_EQ(view.anf, 0);
    ASSERT_TRUE(Disz_x_wahl(ctx, disz(), "E_A"));
    EXPECT_EQ(view.anf, 16);
}

TEST_F(Selection, DamagedBlockIsRefusedAndChangesNothing) {
    t.discipline("E_A", "Herren", 32).discipline("E_B", "Damen", 32);
    t.fullBlock("E_A", 32, 20);
    const int anfB = t.fullBlock("E_B", 32, 20);
    // Gives the table records behind E_B, so that there is one to relabel.
    t.fullBlock("E_C", 16, 0);
    // one record too many for E_B
    dbf::Table& z = t.zeit();
    // Record 65 is the first of E_C. With E_B's code on it the run of E_B is 33 records long,
    // which is no valid field size.
    z.row(anfB + 33).setStr("disz", "E_B");
    ASSERT_TRUE(Disz_x_wahl(ctx, disz(), "E_A"));
    const store::FormsetState before = view;
    EXPECT_FALSE(Disz_x_wahl(ctx, disz(), "E_B"));
    auto boxes = t.desk().messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Disziplin-Daten-Fehler:");
    EXPECT_EQ(boxes[0].text,
              "Fehler bei der Feldgröße.\n\nBitte Korrekturprogramm starten.\nevent. kann Fehler korrigiert werden.");
    EXPECT_EQ(boxes[0].icon, platform::Icon::Stop);
    EXPECT_EQ(view.m_disz, before.m_disz);
    EXPECT_EQ(view.m_feld, before.m_feld);
    EXPECT_EQ(view.m_bem, before.m_bem);
    EXPECT_EQ(view.anf, before.anf);
    // The one drawing is E_A's; the refused selection must not reach the hook.
    EXPECT_EQ(drawn.size(), 1u);
}

TEST_F(Selection, LockPopupSwitchesOneAfterTheOther) {
    t.discipline("E_A", "Herren", 16).discipline("E_B", "Damen", 16).discipline("E_C", "Jugend", 16);
    disz().table().row(2).setLogic("sperre", true);
    disz().table().row(3).setLogic("akt", false);  // a name without bracket is not offered
    t.discipline("D_A", "Doppel", 16, true);
    // Choices are positions in the popup, counted from 0: Damen off, Damen on again, Herren on.
    // With no choice left the fourth popup closes.
    t.desk().menuChoices = {1, 1, 0};
    ko_sperren(ctx);
    auto menus = t.desk().shown;
    ASSERT_EQ(menus.size(), 4u);  // shown again after each choice, closed by the fourth
    EXPECT_EQ(menus[0].title, "Sperre  'EIN / AUS'");
    // Jugend is skipped, so a popup position is not the record number: Doppel is the third item
    // but the fourth record of ko_disz.
    EXPECT_EQ(menus[0].items, QStringList({"Herren", "Damen", "Doppel"}));
    EXPECT_EQ(menus[0].checked, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(menus[1].checked, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(menus[2].checked, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(menus[3].checked, (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(disz().table().row(1).logic("sperre"));
    EXPECT_TRUE(disz().table().row(2).logic("sperre"));
}

TEST_F(Selection, LockPopupWithoutBracketsShowsNothing) {
    ko_sperren(ctx);
    EXPECT_TRUE(t.desk().shown.empty());
}

TEST(WinningSets, FourSetsFromTheNamedRound) {
    // field, setting, the positions that play to four winning sets
    struct Case {
        int n;
        const char* value;
        std::vector<int> four;  // empty with all=true means every record
        bool all;
    };
    // In a field of 16 the final is node 8, the semifinals are 4 and 12, and node 16 is the third
    // place. A named round marks itself and the later ones, so 1/2 Finale gives 4, 8 and 12. A
    // text that names no round marks nothing.
    const Case cases[] = {
        {16, "          ", {}, false}, {16, "Finale    ", {8}, false},    {16, "1/2 Finale", {4, 8, 12}, false},
        {16, "1/8 Finale", {}, true},  // every match but the third place
        {16, "von Beginn", {}, true},  {512, "Finale    ", {256}, false}, {32, "Unsinn    ", {}, false},
    };
    for (const Case& c : cases) {
        testing_support::TempFolder dir;
        testing_support::Tournament t(dir.path());
        const int anf = t.fullBlock("E_A", c.n, 0);
        t.fullBlock("E_B", 16, 0);
        gew_saetze_4ab(t.tables(), c.value, "E_A", c.n);
        dbf::Table& z = t.zeit();
        for (int k = 1; k <= c.n; ++k) {
            // With all set, von Beginn includes the third place at k = n, while 1/8 Finale stops
            // at n - 1.
            bool want = c.all ? (QString(c.value).startsWith("von") || k < c.n)
                              : std::find(c.four.begin(), c.four.end(), k) != c.four.end();
            EXPECT_EQ(z.row(anf + k).logic("satz_5"), want) << c.n << " " << c.value << " k=" << k;
        }
        // The records after the block belong to E_B and must stay unmarked, which shows that the
        // marking keeps to the code it was given.
        for (int r = c.n + 1; r <= z.recordCount(); ++r) EXPECT_FALSE(z.row(r).logic("satz_5"));
    }
}

TEST(WinningSets, ClearedWhenTheSettingGoesBlank) {
    testing_support::TempFolder dir;
    testing_support::Tournament t(dir.path());
    const int anf = t.fullBlock("E_A", 64, 0);
    // With 64 slots the quarterfinals are nodes 8, 24, 40 and 56 and the final is 32. Node 4
    // belongs to the round before and keeps three winning sets.
    gew_saetze_4ab(t.tables(), "1/4 Finale", "E_A", 64);
    EXPECT_TRUE(t.zeit().row(anf + 32).logic("satz_5"));
    EXPECT_TRUE(t.zeit().row(anf + 8).logic("satz_5"));
    EXPECT_FALSE(t.zeit().row(anf + 4).logic("satz_5"));
    gew_saetze_4ab(t.tables(), "          ", "E_A", 64);
    for (int k = 1; k <= 64; ++k) EXPECT_FALSE(t.zeit().row(anf + k).logic("satz_5"));
}
