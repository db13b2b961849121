/*
 * Checks the arithmetic that turns a clicked bracket label into three record numbers (own side,
 * opponent, node) and the name of the state field. labelTag gives the opponent's label, and
 * BerechRecno combines both labels with the window set in view and run. Fixed examples come first,
 * then a sweep compares the results with the drawing formula and the tree rule, and the last test
 * covers a click before a window exists.
 */
#include "bracket/lookup.h"
#include "bracket/context.h"
#include "bracket/model.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/tables.h"
#include "support/scripted_desk.h"

#include <gtest/gtest.h>

using namespace bracket;

namespace {

struct Lookup : ::testing::Test {
    testing_support::ScriptedDesk desk;
    testing_support::FakeClock clock;
    // No database lies behind these paths; the lookup works from the numbers in view and run.
    store::Tables tables{"/nonexistent", "/nonexistent"};
    store::Settings settings;
    store::RunState run;
    store::FormsetState view;
    Context ctx{tables, settings, run, view, desk, clock};

    // tskip must stay 2 to the power of tversatz, since shown relies on the pair.
    void window(int tStart, int tversatz) {
        view.tStart = tStart;
        run.tversatz = tversatz;
        run.tskip = 1 << tversatz;
    }
    // the record a label shows, as the drawing fills it
    int shown(int j) const {
        // tStart is optional and stays empty until window has run, so call that first.
        const int tStart = *view.tStart;
        // Uncut, a slot label and the winner label after it share a record: labels 1 and 2 both
        // give tStart + 1. With tversatz 2, label 3 gives tStart + 3 * 4 / 2 = tStart + 6.
        if (run.tversatz == 0) return tStart + (j + 1) / 2;
        return tStart + j * run.tskip / 2;
    }
};

}  // namespace

TEST(LabelTags, OpponentNumbers) {
    // Opponents differ by twice the lowest set bit: 2 and 6 by 4, 8 and 24 by 16. The root, 32,
    // has no opponent and gives 0.
    const std::pair<int, int> cases[] = {{1, 3},   {3, 1},   {2, 6},   {6, 2},  {8, 24}, {24, 8}, {16, 48},
                                         {48, 16}, {63, 61}, {61, 63}, {4, 12}, {12, 4}, {32, 0}};
    for (auto [n, t] : cases) EXPECT_EQ(labelTag(n, 32), t) << n;
    EXPECT_EQ(labelTag(16, 16), 0);  // the root of the 16-place page
    EXPECT_EQ(labelTag(8, 16), 24);
    EXPECT_EQ(labelTag(24, 16), 8);
}

TEST_F(Lookup, TablesOfTheClickedLabels) {
    struct Case {
        int tversatz, n, s1, s2, s3;
        const char* farb;
    };
    // Uncut, label 12 meets label 4 at label 8, which gives records 6, 2 and 4. farb1 applies just
    // to odd labels of the uncut page, where slots are shown.
    const Case cases[] = {
        {0, 1, 1, 2, 1, "farb1"},     {0, 3, 2, 1, 1, "farb1"},     {0, 63, 32, 31, 31, "farb1"},
        {0, 2, 1, 3, 2, "farb2"},     {0, 12, 6, 2, 4, "farb2"},    {0, 16, 8, 24, 16, "farb2"},
        {1, 1, 1, 3, 2, "farb2"},     {1, 63, 63, 61, 62, "farb2"}, {1, 2, 2, 6, 4, "farb2"},
        {1, 16, 16, 48, 32, "farb2"}, {2, 1, 2, 6, 4, "farb2"},     {2, 3, 6, 2, 4, "farb2"},
    };
    for (const Case& c : cases) {
        window(100, c.tversatz);
        ASSERT_TRUE(BerechRecno(ctx, c.n, labelTag(c.n, 32)));
        EXPECT_EQ(run.s1, 100 + c.s1) << c.tversatz << " F" << c.n;
        EXPECT_EQ(run.s2, 100 + c.s2) << c.tversatz << " F" << c.n;
        EXPECT_EQ(run.s3, 100 + c.s3) << c.tversatz << " F" << c.n;
        EXPECT_EQ(run.farb, c.farb) << c.tversatz << " F" << c.n;
    }
}

TEST_F(Lookup, EveryLabelAtEveryCutAgreesWithDrawingAndTree) {
    // a 512 block after record 40; windows at the top and one page further down
    const int anf = 40;
    for (int tversatz = 0; tversatz <= 4; ++tversatz) {
        for (int page = 0; page < 2; ++page) {
            // A page covers 32 records times the skip, so at cut 2 the second window starts at 40
            // + 128 = 168.
            window(anf + page * 32 * (1 << tversatz), tversatz);
            for (int n = 1; n <= 63; ++n) {
                if (n == 32) continue;
                const int t = labelTag(n, 32);
                ASSERT_TRUE(BerechRecno(ctx, n, t));
                // the clicked side, the opponent and the node are what the labels show
                EXPECT_EQ(run.s1, shown(n));
                EXPECT_EQ(run.s2, shown(t));
                // The node's label lies midway between its two sides: 12 and 4 give 8.
                EXPECT_EQ(run.s3, shown((n + t) / 2));
                const int k = run.s3 - anf;
                if (run.farb == QLatin1String("farb1")) {
                    ASSERT_EQ(k % 2, 1);
                    EXPECT_EQ(std::min(run.s1, run.s2), anf + k);
                    EXPECT_EQ(std::max(run.s1, run.s2), anf + k + 1);
                } else {
                    // A later node k is fed from k - f_berech(k) and k + f_berech(k), for k = 4
                    // from 2 and 6. min and max are needed because either side may be the clicked
                    // one.
                    EXPECT_EQ(std::min(run.s1, run.s2), anf + k - f_berech(k)) << tversatz << " F" << n;
                    EXPECT_EQ(std::max(run.s1, run.s2), anf + k + f_berech(k)) << tversatz << " F" << n;
                }
            }
        }
    }
}

TEST_F(Lookup, RefusedBeforeAnyDisciplineIsChosen) {
    // A marker value: a refused lookup must leave the held match as it was.
    run.s1 = 7;
    EXPECT_FALSE(BerechRecno(ctx, 1, 3));
    EXPECT_EQ(run.s1, 7);
    ASSERT_EQ(desk.shown.size(), 1u);
    EXPECT_EQ(desk.shown[0].kind, "notice");
    EXPECT_EQ(desk.shown[0].text, "Zuerst Disziplin auswählen !");
}
