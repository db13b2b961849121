/*
 * Clicks on groups of the small bracket are replayed against a context whose two hooks merely
 * record: one adds the page size to drawn, the other the milliseconds to timer. SetUp writes four
 * blocks, keeps the start of each in anf and leaves the state on another discipline. A test then
 * calls grossbild and reads the outcome from its return value, from run and view, and from those
 * two vectors.
 */
#include "views/mini_navigation.h"

#include "bracket/context.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "support/test_support.h"
#include "support/tournament.h"
#include "views/mini_cells.h"

#include <gtest/gtest.h>

using namespace views;

namespace {

struct Navigation : ::testing::Test {
    testing_support::TempFolder dir;
    testing_support::Tournament t{dir.path()};
    store::RunState run;
    store::FormsetState view;
    bracket::Context ctx{t.tables(), t.settings(), run, view, t.desk(), t.clock()};
    std::vector<int> drawn;  // the pages' drawings: 16 or 32
    std::vector<int> timer;
    std::map<QString, int> anf;

    void SetUp() override {
        ctx.hooks.feld_anzeigen = [this](int a) { drawn.push_back(a); };
        ctx.hooks.armTimer = [this](int ms) { timer.push_back(ms); };
        t.participants(60);
        for (const auto& [code, n] : {std::pair{"E_A", 16}, {"E_B", 32}, {"E_C", 64}, {"E_D", 256}}) {
            t.discipline(code, code, n);
            // There are 60 participants, so the fields of 64 and 256 both get 60 players, while 16
            // and 32 are filled completely.
            anf[code] = t.fullBlock(code, n, std::min(n, 60));
        }
        // page 3 shows another discipline, with rounds cut off
        run.tversatz = 2;
        run.tskip = 4;
        view.m_disz = QString("E_B");
    }
};

}  // namespace

TEST_F(Navigation, TheClickedGroupsSectionIsDrawnOnTheRightPage) {
    const struct {
        const char* code;
        int n, con;
        // The rows fit (con - 1) * 8 rounded down to a multiple of 32: con 31 gives 240 and so
        // 224, con 7 gives 48 and so 32.
        int offset;  // tStart - anf after the click
        int page;    // the drawing asked for: 16 or 32
    } cases[] = {
        {"E_C", 64, 5, 32, 32},    {"E_C", 64, 7, 32, 32}, {"E_C", 64, 1, 0, 32}, {"E_D", 256, 31, 224, 32},
        {"E_D", 256, 17, 128, 32}, {"E_B", 32, 3, 0, 32},  {"E_A", 16, 1, 0, 16},
    };
    for (const auto& c : cases) {
        drawn.clear();
        ASSERT_TRUE(grossbild(ctx, 3, c.code, c.n, n32Mini(c.con))) << c.code << c.con;
        EXPECT_EQ(*view.tStart - anf[c.code], c.offset) << c.code << " Con" << c.con;
        EXPECT_EQ(drawn, std::vector<int>{c.page}) << c.code;
        EXPECT_EQ(*view.m_disz, QString(c.code));
        EXPECT_EQ(run.tversatz, 0);  // from the first round on
    }
}

TEST_F(Navigation, NothingHappensOffTheBracketPagesOrForAMissingOrRefusedDiscipline) {
    for (int page : {1, 2, 5, 7, 9}) EXPECT_FALSE(grossbild(ctx, page, "E_A", 16, 0)) << page;
    EXPECT_FALSE(grossbild(ctx, 4, "E_X", 16, 0));
    EXPECT_TRUE(t.desk().shown.empty());
    // a block of another size than recorded: Disz_0_Wahl's box, nothing drawn
    t.tables().cursor("ko_disz").table().row(3).setNum("feld", 128);
    // Row 3 is E_C, the third discipline SetUp writes; the click brings 64 while the row now says
    // 128.
    EXPECT_FALSE(grossbild(ctx, 4, "E_C", 64, 32));
    EXPECT_EQ(t.desk().count("message"), 1);
    EXPECT_TRUE(drawn.empty());
    EXPECT_EQ(*view.m_disz, QString("E_B"));
}

TEST_F(Navigation, ScanningResumesItsFocusTimer) {
    view.bar_code_aktiv = false;
    view.bar_code_pause = true;
    ASSERT_TRUE(grossbild(ctx, 3, "E_B", 32, 0));
    EXPECT_TRUE(timer.empty());
    view.bar_code_aktiv = true;
    ASSERT_TRUE(grossbild(ctx, 4, "E_A", 16, 0));
    EXPECT_FALSE(view.bar_code_pause);
    // timer was still empty after the first click, so the single 150 comes from the click made
    // with scanning on.
    EXPECT_EQ(timer, std::vector<int>{150});
}
