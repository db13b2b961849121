#include "store/view_steps.h"

#include "store/formset_state.h"
#include "store/run_state.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The window on a bracket of 512 places starting at record 1001, before and after one step.
struct Case {
    std::optional<int> bild;   // m_bild before
    std::optional<int> start;  // tStart - anf before; unset: no window start yet
    int tversatz;              // cuts before (tskip = 2^tversatz)
    std::optional<int> bildAfter;
    std::optional<int> startAfter;
    int tversatzAfter;
};

class ViewStep : public ::testing::TestWithParam<Case> {};

TEST_P(ViewStep, CutsOneRoundOntoTheWindowThatHoldsTheOldOne) {
    const Case& c = GetParam();
    const int anf = 1001;
    store::FormsetState view;
    store::RunState run;
    view.anf = anf;
    view.m_bild = c.bild;
    if (c.start) view.tStart = anf + *c.start;
    run.tversatz = c.tversatz;
    run.tskip = 1 << c.tversatz;

    store::v_rechts(view, run);

    EXPECT_EQ(view.m_bild, c.bildAfter);
    EXPECT_EQ(run.tversatz, c.tversatzAfter);
    EXPECT_EQ(run.tskip, 1 << c.tversatzAfter);
    if (c.startAfter)
        EXPECT_EQ(view.tStart, anf + *c.startAfter);
    else
        EXPECT_FALSE(view.tStart.has_value());
}

INSTANTIATE_TEST_SUITE_P(Steps, ViewStep,
                         ::testing::Values(
                             // a window start on the wider grid stays
                             Case{512, 0, 0, 256, 0, 1}, Case{512, 64, 0, 256, 64, 1},
                             // off the grid it moves back by half the wider window, which then holds the old one
                             Case{512, 32, 0, 256, 0, 1}, Case{256, 96, 1, 128, 32, 2},
                             // no window start yet: only the cut is counted
                             Case{512, std::nullopt, 0, 256, std::nullopt, 1},
                             // 32 places or fewer, or no discipline: nothing to cut
                             Case{32, 32, 4, 32, 32, 4}, Case{std::nullopt, 0, 0, std::nullopt, 0, 0}));

}  // namespace
