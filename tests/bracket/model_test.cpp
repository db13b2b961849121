#include "bracket/model.h"
#include "bracket/block.h"
#include "bracket/context.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "support/test_support.h"
#include "support/tournament.h"

#include <gtest/gtest.h>

using namespace bracket;

TEST(SlotModel, RoundsFeedersAndStoredRounds) {
    struct Case {
        int k, round, mal, f;
    };
    const Case cases[] = {
        {1, 1, 1, 0},     {3, 1, 1, 0},      {5, 1, 1, 0},       {2, 2, 2, 1},        {6, 2, 2, 1},
        {10, 2, 2, 1},    {4, 3, 3, 2},      {12, 3, 3, 2},      {8, 4, 4, 4},        {16, 5, 5, 8},
        {256, 9, 9, 128}, {512, 10, 0, 256}, {1024, 11, 0, 512}, {2048, 12, 0, 1024},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(roundOf(c.k), c.round) << c.k;
        EXPECT_EQ(malOf(c.k), c.mal) << c.k;
        EXPECT_EQ(f_berech(c.k), c.f) << c.k;
    }
}

TEST(SlotModel, TreeOfA16Field) {
    // final 8, semifinals 4 and 12 fed by 2, 6 and 10, 14
    EXPECT_EQ(parentOf(4, 16), 8);
    EXPECT_EQ(parentOf(12, 16), 8);
    EXPECT_EQ(parentOf(8, 16), 0);
    EXPECT_EQ(parentOf(2, 16), 4);
    EXPECT_EQ(parentOf(6, 16), 4);
    EXPECT_EQ(parentOf(10, 16), 12);
    EXPECT_EQ(parentOf(14, 16), 12);
    EXPECT_EQ(parentOf(1, 16), 2);
    EXPECT_EQ(parentOf(3, 16), 2);
    EXPECT_EQ(parentOf(15, 16), 14);
    EXPECT_EQ(finalRound(16), 4);
    EXPECT_EQ(finalRound(512), 9);
    // every node but the final has a parent one round up whose feeders include it
    for (int n : {16, 32, 64, 128, 256, 512}) {
        for (int k = 1; k < n; ++k) {
            if (k == n / 2) continue;
            const int p = parentOf(k, n);
            ASSERT_EQ(roundOf(p), roundOf(k) + 1) << n << " " << k;
            EXPECT_TRUE(p - f_berech(p) == k || p + f_berech(p) == k) << n << " " << k;
        }
    }
}

TEST(SlotModel, NewBlockHasItsInvariants) {
    testing_support::TempFolder dir;
    testing_support::Tournament t(dir.path());
    t.participants(20);
    const int anf16 = t.fullBlock("E_A", 16, 12);
    const int anf512 = t.fullBlock("E_B", 512, 20);
    const int anf256 = t.fullBlock("E_C", 256, 3);
    dbf::Table& z = t.zeit();
    EXPECT_EQ(anf16, 0);
    EXPECT_EQ(anf512, 16);
    EXPECT_EQ(z.recordCount(), 16 + 512 + 256);
    EXPECT_EQ(z.row(anf512 + 512).integer("mal"), 0);
    EXPECT_EQ(z.row(anf256 + 256).integer("mal"), 9);
    EXPECT_EQ(z.row(anf16 + 16).integer("mal"), 5);
    for (int k = 1; k <= 16; ++k) {
        dbf::Row r = z.row(anf16 + k);
        EXPECT_EQ(r.integer("setz_nr"), k);
        EXPECT_EQ(r.trimmed("farb1"), "g+");
        EXPECT_EQ(r.trimmed("farb2"), "g+");
        EXPECT_EQ(r.str("disz"), "E_A");
    }
    EXPECT_EQ(z.row(1).trimmed("spi"), "1-Name1 Vorname1");
    EXPECT_TRUE(z.row(13).trimmed("spi").isEmpty());
}

TEST(SlotModel, SlotTexts) {
    EXPECT_EQ(singlesText(7, "Müller  ", "Anna "), "  7-Müller Anna");
    EXPECT_EQ(singlesText(123, "Schneiderhahnemann", "Maximilian"), "123-Schneiderhahnemann");  // cut to 22
    EXPECT_EQ(pairText("Weber", "Koch"), "Weber / Koch");
    EXPECT_EQ(pairText("Zimmermannsdorf", "Koch"), "Zimmermann/ Koch");
}

namespace {

struct Match : ::testing::Test {
    testing_support::TempFolder dir;
    testing_support::Tournament t{dir.path()};
    store::RunState run;
    store::FormsetState view;
    Context ctx{t.tables(), t.settings(), run, view, t.desk(), t.clock()};

    void hold(int s1, int s2, int s3, const char* farb) {
        run.s1 = s1;
        run.s2 = s2;
        run.s3 = s3;
        run.farb = farb;
    }
};

}  // namespace

TEST_F(Match, StateTestsAndBothSidesTogether) {
    t.participants(16);
    const int anf = t.block("E_A", 16, {1, 2, 3, 0, 5, 6});
    dbf::Table& z = t.zeit();
    hold(anf + 1, anf + 2, anf + 1, "farb1");
    EXPECT_TRUE(all_gr_rt(ctx, "g+"));
    EXPECT_FALSE(all_gr_rt_ws(ctx, "r+"));
    // a side with the lock fails the full test, passes the one without lock, silently
    z.row(anf + 2).setLogic("ss", true);
    EXPECT_FALSE(all_gr_rt(ctx, "g+"));
    EXPECT_EQ(t.desk().count("notice"), 1);
    EXPECT_EQ(t.desk().shown.back().text, "Eingabe nicht zulässig !");
    EXPECT_TRUE(all_gr_rt_ws(ctx, "g+"));
    EXPECT_EQ(t.desk().count("notice"), 1);
    // an empty slot never passes: only a bye gets it through
    hold(anf + 3, anf + 4, anf + 3, "farb1");
    EXPECT_FALSE(all_gr_rt_ws(ctx, "g+"));
    // the state change touches both player sides and nothing else
    hold(anf + 5, anf + 6, anf + 5, "farb1");
    farbko1(ctx, "r+");
    EXPECT_EQ(z.row(anf + 5).trimmed("farb1"), "r+");
    EXPECT_EQ(z.row(anf + 6).trimmed("farb1"), "r+");
    EXPECT_EQ(z.row(anf + 5).trimmed("farb2"), "g+");
    EXPECT_TRUE(all_gr_rt(ctx, "r+"));
    // "w" matches the stored "w" with its blanks
    farbko1(ctx, "w");
    EXPECT_EQ(z.row(anf + 5).str("farb1"), "w  ");
    EXPECT_TRUE(all_gr_rt_ws(ctx, "w"));
}

TEST_F(Match, WinnerWrittenAndThirdPlacePair) {
    t.participants(16);
    const int anf = t.fullBlock("E_A", 16, 16);
    dbf::Table& z = t.zeit();
    t.playRound(anf, 16, 1);
    // the node's winner side takes the winner and stays open; the player sides are decided
    EXPECT_EQ(z.row(anf + 1).trimmed("gew"), "1-Name1 Vorname1");
    EXPECT_EQ(z.row(anf + 1).trimmed("farb2"), "g+");
    EXPECT_EQ(z.row(anf + 1).trimmed("farb1"), "w");
    t.playRound(anf, 16, 2);
    EXPECT_EQ(z.row(anf + 1).trimmed("farb2"), "w");
    EXPECT_EQ(z.row(anf + 2).trimmed("farb1"), "w");
    EXPECT_EQ(z.row(anf + 2).integer("g_nr1"), 1);
    EXPECT_EQ(z.row(anf + 2).integer("s_nr"), 1);
    // semifinal 4 not decided: the first player of the third place is not known yet
    ThirdPlacePair p = thirdPlacePair(z, anf, 16);
    EXPECT_FALSE(p.first);
    EXPECT_FALSE(p.second);
    t.decide(anf, 4, false);  // the winner of node 6 (player 5) beats player 1
    t.decide(anf, 12, true);  // the winner of node 10 (player 9) beats player 13
    p = thirdPlacePair(z, anf, 16);
    ASSERT_TRUE(p.first && p.second);
    EXPECT_EQ(p.first->nr, 1);
    EXPECT_EQ(p.second->nr, 13);
    EXPECT_EQ(p.first->name.trimmed(), "1-Name1 Vorname1");
    // the champion's side stays open for good
    t.decide(anf, 8, true);
    EXPECT_EQ(z.row(anf + 8).integer("g_nr1"), 5);
    EXPECT_EQ(z.row(anf + 8).trimmed("farb2"), "g+");
}

TEST_F(Match, ByeGoesThroughWithoutResult) {
    t.participants(16);
    const int anf = t.block("E_A", 16, {1, 0});
    dbf::Table& z = t.zeit();
    ASSERT_TRUE(writeDecision(z, anf, 1, false, "9,9,9"));
    EXPECT_EQ(z.row(anf + 1).integer("g_nr1"), 1);
    EXPECT_TRUE(z.row(anf + 1).trimmed("ergebnis").isEmpty());
    EXPECT_FALSE(writeDecision(z, anf, 3, true));  // both slots empty
}
