/*
 * Checks where a bracket position lies in a mini window for the sizes 16 to 256, and how large
 * that window is. slotCell() and winnerCell() turn a position into a container and a cell number,
 * miniDrawing() supplies the rectangles for them, and miniSize() the frame around the drawing. Odd
 * containers hold the groups of sixteen; even ones hold the single cell F32. The tables fix chosen
 * positions, and the loops then compare the functions with one another over whole sizes.
 */
#include "views/mini_cells.h"
#include "views/mini_geometry.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <set>

using namespace views;

TEST(MiniCells, PositionsGiveTheirContainerAndCellInEverySize) {
    const struct {
        int n, k;
        Cell slot, winner;
    } cases[] = {
        {16, 1, {1, 1}, {1, 2}},        {16, 2, {1, 3}, {1, 4}},        {16, 8, {1, 15}, {1, 16}},
        {16, 15, {1, 29}, {1, 30}},     {16, 16, {1, 31}, {0, 2}},  // the third-place winner
        {32, 16, {1, 31}, {2, 32}},     {32, 17, {3, 1}, {3, 2}},       {32, 24, {3, 15}, {3, 16}},
        {32, 32, {3, 31}, {0, 2}},      {64, 16, {1, 31}, {2, 32}},     {64, 32, {3, 31}, {4, 32}},
        {64, 48, {5, 31}, {6, 32}},     {64, 49, {7, 1}, {7, 2}},       {128, 64, {7, 31}, {8, 32}},
        {128, 100, {13, 7}, {13, 8}},   {256, 128, {15, 31}, {16, 32}}, {256, 240, {29, 31}, {30, 32}},
        {256, 255, {31, 29}, {31, 30}}, {256, 256, {31, 31}, {0, 2}},
    };
    // slotCell() needs no size: position 100 is the 4th of the 7th group, so container 2 * 7 - 1 =
    // 13 and F7, and its winner goes one cell on to F8. The winner of a group's 16th position goes
    // to F32 of the next container, as 64 of 128 does with {8, 32}. The last position of the
    // bracket is the exception and goes to container 0.
    for (const auto& c : cases) {
        EXPECT_EQ(slotCell(c.k), c.slot) << c.n << " " << c.k;
        EXPECT_EQ(winnerCell(c.k, c.n), c.winner) << c.n << " " << c.k;
    }
    const struct {
        int n;
        Cell champion;
    } champions[] = {{16, {1, 16}}, {32, {2, 32}}, {64, {4, 32}}, {128, {8, 32}}, {256, {16, 32}}};
    // The champion's cell is the winner cell of position n / 2: for 64 that is position 32 and {4,
    // 32}.
    for (const auto& c : champions) EXPECT_EQ(championCell(c.n), c.champion) << c.n;
}

TEST(MiniCells, EverySideHasACellOfItsOwnInAContainerTheWindowHas) {
    for (int n : {16, 32, 64, 128, 256}) {
        const MiniDrawing d = miniDrawing(n);
        std::set<std::pair<int, int>> seen;
        auto take = [&](const Cell& c, int k) {
            EXPECT_TRUE(seen.insert({c.con, c.f}).second)
                << n << ": two sides in Con" << c.con << ".F" << c.f << " at " << k;
            if (c.con == 0) return;
            ASSERT_TRUE(d.containers.count(c.con)) << n << " Con" << c.con;
            EXPECT_EQ(c.f == 32, c.con % 2 == 0) << n << " Con" << c.con << ".F" << c.f;
        };
        for (int k = 1; k <= n; ++k) take(slotCell(k), k);
        // Stops before n, because the winner of the last position goes to container 0, which is
        // not part of the drawing.
        for (int k = 1; k < n; ++k) take(winnerCell(k, n), k);
        // n slot cells, n - 1 winner cells: every cell of every container is used, none twice
        EXPECT_EQ(int(seen.size()), 2 * n - 1) << n;
        // One container for each group of sixteen and one fewer for the winners: for 64 that is 4
        // + 3 = 7.
        EXPECT_EQ(int(d.containers.size()), n / 16 + n / 16 - 1) << n;
    }
}

TEST(MiniCells, DoubleClickOffsetsByGroup) {
    const std::pair<int, int> cases[] = {{1, 0},   {3, 0},    {5, 32},   {7, 32},   {9, 64},   {11, 64}, {13, 96},
                                         {15, 96}, {17, 128}, {21, 160}, {27, 192}, {29, 224}, {31, 224}};
    // Each run of four container numbers belongs to one section of 32, so the offset is 32 * ((con
    // - 1) / 4) in whole numbers: container 21 gives 32 * 5 = 160.
    for (const auto& [con, n32] : cases) EXPECT_EQ(n32Mini(con), n32) << "Con" << con;
}

TEST(MiniCells, WhatDiffersBySize) {
    const struct {
        int n, workHeight;
        const char* caption;
        int width, height, maxW, maxH;
        bool scroll, firstClock, platz3;
        Palette palette;
        const char* tooltip;
    } cases[] = {
        {16, 964, "16er Feld", 128, 121, 0, 0, false, false, false, Palette::Small,
         "Dbl-Click auf den schwarzem Hintergrund zur Anzeige im Haupt-Feld."},
        {32, 964, "32er feld", 153, 224, 0, 0, false, false, true, Palette::Small,
         "Dbl-Click auf den schwarzen Hntergrund zur Anzeige im Haupt-Feld"},
        {64, 964, "64er Feld", 170, 432, 170, 432, false, true, true, Palette::Large,
         "Dbl-Click auf den scharzen Hintergrund zur Anzeige im Haupt-Feld."},
        {128, 964, "128er Feld", 216, 846, 216, 846, true, true, true, Palette::Large,
         "Dbl-Click auf den schwrzen Hintergrund zur Anzeige im Haupt-Feld."},
        {128, 730, "128er Feld", 216, 720, 216, 846, true, true, true, Palette::Large,
         "Dbl-Click auf den schwrzen Hintergrund zur Anzeige im Haupt-Feld."},
        {256, 964, "256er Feld", 240, 954, 240, 1670, true, true, true, Palette::Large,
         "Dbl-Click auf den schwrzen Hintergrund zur Anzeige im Haupt-Feld."},
        {256, 1670, "256er Feld", 240, 1670, 240, 1670, true, true, true, Palette::Large,
         "Dbl-Click auf den schwrzen Hintergrund zur Anzeige im Haupt-Feld."},
    };
    for (const auto& c : cases) {
        const MiniSize s = miniSize(c.n, c.workHeight);
        EXPECT_EQ(s.caption, QString::fromUtf8(c.caption)) << c.n;
        EXPECT_EQ(s.width, c.width) << c.n;
        // The full height is used when the work area can hold it, even exactly, as with 1670.
        // Otherwise the window stays 10 below the work height: 730 gives 720 and 964 gives 954.
        EXPECT_EQ(s.height, c.height) << c.n << " " << c.workHeight;
        EXPECT_EQ(s.maxWidth, c.maxW) << c.n;
        EXPECT_EQ(s.maxHeight, c.maxH) << c.n;
        EXPECT_EQ(s.scrollBar, c.scroll) << c.n;
        EXPECT_EQ(s.firstClock, c.firstClock) << c.n;
        EXPECT_EQ(s.platz3Caption, c.platz3) << c.n;
        EXPECT_EQ(s.palette, c.palette) << c.n;
        EXPECT_EQ(s.tooltip, QString::fromUtf8(c.tooltip)) << c.n;
    }
    EXPECT_FALSE(isMiniSize(512));
    EXPECT_EQ(miniSize(512, 964).n, 0);
}

TEST(MiniGeometry, GroupsAtTheLeftEdgeAlikeAndEverythingInsideTheWindow) {
    for (int n : {16, 32, 64, 128, 256}) {
        const MiniDrawing d = miniDrawing(n);
        const MiniSize s = miniSize(n, 2000);
        int lastTop = -1;
        for (const auto& [con, r] : d.containers) {
            if (con % 2) {
                EXPECT_EQ(r.left(), 0) << n << " Con" << con;
                EXPECT_GT(r.top(), lastTop) << n << " Con" << con;
                lastTop = r.top();
                EXPECT_EQ(r.size(), d.containers.at(1).size()) << n << " Con" << con;
            } else {
                EXPECT_GE(r.left(), d.containers.at(1).right()) << n << " Con" << con;
                // f32 is relative to its container and is moved there first. It has to overlap the
                // container but need not lie wholly inside.
                EXPECT_TRUE(d.f32.translated(r.topLeft()).intersects(r)) << n;
            }
        }
        for (int f = 1; f <= 31; ++f)
            EXPECT_TRUE(QRect(QPoint(0, 0), d.containers.at(1).size()).contains(d.groupCells[size_t(f)])) << f;
        // the windows without a scroll bar show the whole drawing
        if (!s.scrollBar) {
            EXPECT_LE(d.size.width(), s.width) << n;
            EXPECT_LE(d.size.height(), s.height) << n;
        } else {
            // A width of 15 stays free for the scroll bar, and the height is held against the
            // maximum, since what the window cuts off can be scrolled to.
            EXPECT_LE(d.size.width(), s.width - 15) << n;
            EXPECT_LE(d.size.height(), s.maxHeight) << n;
        }
    }
}
