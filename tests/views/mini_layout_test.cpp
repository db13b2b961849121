#include "views/mini_layout.h"

#include <gtest/gtest.h>

#include <utility>

using namespace views;
using Action = Placement::Action;

namespace {

const platform::ScreenMetrics k1280{1280, 1024, 1280, 964};

std::vector<LayoutRow> chosen(const std::vector<int>& sizes) {
    std::vector<LayoutRow> rows;
    for (int n : sizes) rows.push_back({n, true, false});
    return rows;
}

// (top, left) of every row, in order
std::vector<std::pair<int, int>> places(const LayoutPlan& p) {
    std::vector<std::pair<int, int>> out;
    for (const Placement& r : p.rows) out.push_back({r.top, r.left});
    return out;
}

}  // namespace

TEST(MiniLayout, SixteensFillTwoBottomRowsThenTheRightColumnThenTheCascade) {
    const LayoutPlan p = layoutMinis(k1280, chosen(std::vector<int>(20, 16)), MiniMode::Neu, false);
    const std::vector<std::pair<int, int>> want{
        {600, 0},   {600, 136}, {600, 272}, {600, 408}, {600, 544},  // below the main window
        {843, 0},   {843, 136}, {843, 272}, {843, 408}, {843, 544},  // the second bottom row: 964 - 121
        {0, 793},   {121, 793}, {242, 793}, {363, 793}, {484, 793},
        {605, 793}, {726, 793}, {847, 793}, {0, 25},    {20, 45},  // R + 121 <= 1049 no more
    };
    EXPECT_EQ(places(p), want);
    for (size_t i = 0; i < p.rows.size(); ++i) {
        EXPECT_EQ(p.rows[i].action, Action::Open);
        EXPECT_EQ(p.rows[i].cascade, i >= 18) << i;
    }
    EXPECT_TRUE(p.moveMainWindow);
    EXPECT_TRUE(p.placeMarkers);
}

TEST(MiniLayout, BottomRowByWorkAreaAndScreenHeight) {
    const struct {
        platform::ScreenMetrics screen;
        int top;
    } cases[] = {
        {{1024, 768, 1024, 730}, 607},                                 // a 768 screen: 600 and 7 more
        {{1024, 768, 1024, 700}, 578},                                 // 700 - 129 + 7
        {{1280, 800, 1280, 760}, 600}, {{1280, 800, 1280, 729}, 600},  // 729 - 129
        {{1280, 800, 1280, 700}, 571},
    };
    for (const auto& c : cases)
        EXPECT_EQ(layoutMinis(c.screen, chosen({16}), MiniMode::Neu, false).rows[0].top, c.top)
            << c.screen.height << " " << c.screen.workHeight;
}

TEST(MiniLayout, ASixtyFourBeforeThirtyTwosFreesTheRightColumnBelowIt) {
    // the 64 first: top row, then the 32s in the right column from 453 on
    const LayoutPlan first = layoutMinis(k1280, chosen({64, 32, 32}), MiniMode::Neu, false);
    EXPECT_EQ(places(first), (std::vector<std::pair<int, int>>{{0, 793}, {453, 793}, {698, 793}}));
    // a 32 before the 64: K is 1 while it is placed, so the bottom row
    const LayoutPlan after = layoutMinis(k1280, chosen({32, 64, 32}), MiniMode::Neu, false);
    EXPECT_EQ(places(after), (std::vector<std::pair<int, int>>{{600, 0}, {0, 793}, {453, 793}}));
    // a 128 and a 256 keep K: the 32 goes to the bottom row, the larger ones to the top row
    const LayoutPlan large = layoutMinis(k1280, chosen({128, 256, 32, 64, 16}), MiniMode::Neu, false);
    EXPECT_EQ(places(large), (std::vector<std::pair<int, int>>{{0, 793}, {0, 1009}, {600, 0}, {0, 25}, {600, 159}}));
}

TEST(MiniLayout, OnALowScreenASixteenWithoutRoomGoesToTheCascade) {
    const platform::ScreenMetrics s{1024, 768, 1024, 738};
    // six 16s fill the bottom row (5), then K = 1 (the 64) keeps them off the right column
    const LayoutPlan p = layoutMinis(s, chosen({16, 16, 16, 16, 16, 16, 64}), MiniMode::Neu, false);
    EXPECT_TRUE(p.rows[5].cascade);
    EXPECT_EQ(places(p)[5], (std::pair<int, int>{0, 25}));
    // no K: the right column with its step of 142 below 1024
    const LayoutPlan q = layoutMinis(s, chosen(std::vector<int>(10, 16)), MiniMode::Neu, false);
    EXPECT_EQ(places(q)[5], (std::pair<int, int>{0, 793}));
    EXPECT_EQ(places(q)[6], (std::pair<int, int>{142, 793}));
    EXPECT_EQ(places(q)[9], (std::pair<int, int>{568, 793}));
    // on a work area up to 940 wide the top row starts at WW - 147, where no large window fits
    const LayoutPlan n = layoutMinis({940, 768, 940, 738}, chosen({64, 128}), MiniMode::Neu, false);
    EXPECT_TRUE(n.rows[0].cascade);
    EXPECT_TRUE(n.rows[1].cascade);
    const LayoutPlan w = layoutMinis({1024, 768, 1024, 738}, chosen({64, 128}), MiniMode::Neu, false);
    EXPECT_EQ(places(w), (std::vector<std::pair<int, int>>{{0, 793}, {0, 25}}));
}

TEST(MiniLayout, HinzuKeepsOpenWindowsAndCascadesTheNewOnes) {
    std::vector<LayoutRow> rows{
        {32, true, true}, {16, true, false}, {64, true, false}, {16, false, true}, {128, true, false}};
    const LayoutPlan p = layoutMinis(k1280, rows, MiniMode::Hinzu, true);
    EXPECT_EQ(p.rows[0].action, Action::Refresh);
    EXPECT_EQ(p.rows[3].action, Action::Close);
    EXPECT_EQ(places(p)[1], (std::pair<int, int>{0, 25}));
    EXPECT_EQ(places(p)[2], (std::pair<int, int>{20, 45}));
    EXPECT_EQ(places(p)[4], (std::pair<int, int>{40, 65}));
    // "Hinzu" with no mini window open: placed by the rules
    const LayoutPlan fresh = layoutMinis(k1280, chosen({16}), MiniMode::Hinzu, false);
    EXPECT_EQ(places(fresh)[0], (std::pair<int, int>{600, 0}));
}

TEST(MiniLayout, NeuPlacesEveryChosenWindowAfreshAndClosesTheOthers) {
    std::vector<LayoutRow> rows{{32, true, true}, {16, false, true}, {16, true, false}};
    const LayoutPlan p = layoutMinis(k1280, rows, MiniMode::Neu, true);
    EXPECT_EQ(p.rows[0], (Placement{Action::Open, true, 0, 793, false}));
    EXPECT_EQ(p.rows[1].action, Action::Close);
    EXPECT_EQ(p.rows[2], (Placement{Action::Open, false, 600, 0, false}));
}

TEST(MiniLayout, NothingChosenClosesAllAndAFiveTwelveOpensNothing) {
    const LayoutPlan none = layoutMinis(k1280, {{16, false, true}, {64, false, false}}, MiniMode::Hinzu, true);
    EXPECT_EQ(none.rows[0].action, Action::Close);
    EXPECT_EQ(none.rows[1].action, Action::Nothing);
    EXPECT_FALSE(none.moveMainWindow);
    EXPECT_FALSE(none.placeMarkers);
    // a 512 alone still moves the main window; it counts for K but opens no window
    const LayoutPlan big = layoutMinis(k1280, chosen({512, 32}), MiniMode::Neu, false);
    EXPECT_EQ(big.rows[0].action, Action::Nothing);
    EXPECT_TRUE(big.moveMainWindow);
    EXPECT_EQ(places(big)[1], (std::pair<int, int>{600, 0}));
}
