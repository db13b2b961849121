#include "views/markers.h"

#include "support/test_support.h"
#include "support/tournament.h"

#include <gtest/gtest.h>

using namespace views;

namespace {

// A 32 window of plain figures: groups at (0, 10) and (0, 110), the winner container at
// (100, 60); cells F(2j-1) at (20, 6(j-1)), F(2j) at (40, 6j-3), F32 at (2, 3).
MarkerGeometry window32(const QString& code, bool trophy = false) {
    MarkerGeometry g;
    g.code = code;
    g.trophyVisible = trophy;
    g.containers = {{1, {0, 10}}, {2, {100, 60}}, {3, {0, 110}}};
    for (int j = 1; j <= 16; ++j) g.groupCells[2 * j - 1] = {20, 6 * (j - 1)};
    for (int j = 1; j <= 15; ++j) g.groupCells[2 * j] = {40, 6 * j - 3};
    g.f32 = {2, 3};
    return g;
}

QPoint slotAt(int k) {  // where a marker on the slot side of k stands, unshifted
    const int j = (k - 1) % 16 + 1;
    return {26, (k <= 16 ? 10 : 110) + 6 * (j - 1)};
}

}  // namespace

TEST(Markers, NobodyActiveHidesEveryMarkerAndLeavesTheLabelsYellow) {
    const std::vector<WindowMarkers> out = mini_blocker({window32("E_A"), window32("D_A")}, {}, {{5, "E_A", 3, false}});
    ASSERT_EQ(out.size(), 2u);
    for (const WindowMarkers& w : out) {
        EXPECT_FALSE(w.cyan);
        for (const Marker& m : w.markers) {
            EXPECT_FALSE(m.shown);
            EXPECT_EQ(m.at.y(), kHiddenTop);
            EXPECT_FALSE(m.place);
        }
    }
}

TEST(Markers, APlayerStandsOnHisCellAndLowerMarkersPushHigherOnesRight) {
    // a doubles pair watched as markers 2 and 5 on slot 3; players at slots 3 and 19 of the singles
    const std::vector<Watched> active{
        {2, 21, "Paar Eins"}, {4, 7, "Drei Hans"}, {5, 22, "Paar Zwei"}, {6, 8, "Neunzehn Eva"}};
    const std::vector<OpenPlace> places{
        {21, "D_A", 3, false}, {22, "D_A", 3, false}, {7, "E_A", 3, false}, {8, "E_A", 19, false}};
    const std::vector<WindowMarkers> out = mini_blocker({window32("E_A"), window32("d_a")}, active, places);
    const WindowMarkers& singles = out[0];
    const WindowMarkers& doubles = out[1];
    EXPECT_TRUE(singles.cyan);
    EXPECT_TRUE(doubles.cyan);
    EXPECT_EQ(doubles.markers[1].at, slotAt(3));
    EXPECT_EQ(doubles.markers[4].at, slotAt(3) + QPoint(7, 0));
    EXPECT_EQ(doubles.markers[4].place, slotAt(3));  // remembered without the shift
    EXPECT_EQ(singles.markers[3].at, slotAt(3));     // the same cell in another window: no shift
    EXPECT_EQ(singles.markers[5].at, slotAt(19));    // the same place in another group: no shift
    EXPECT_EQ(singles.markers[3].tooltip, "  7 Drei Hans");
    EXPECT_EQ(doubles.markers[4].tooltip, " 22 Paar Zwei");
    EXPECT_FALSE(singles.markers[1].shown);  // the pair is not in the singles
    // three markers on one cell: the third is shifted once, like the second
    const std::vector<WindowMarkers> three =
        mini_blocker({window32("E_A")}, {{1, 7, "a"}, {2, 8, "b"}, {3, 9, "c"}},
                     {{7, "E_A", 5, false}, {8, "E_A", 5, false}, {9, "E_A", 5, false}});
    EXPECT_EQ(three[0].markers[2].at, slotAt(5) + QPoint(7, 0));
}

TEST(Markers, WinnerSidesUseTheirGroupOrWinnerContainer) {
    const std::vector<WindowMarkers> out =
        mini_blocker({window32("E_A")}, {{1, 7, "a"}, {2, 8, "b"}, {3, 9, "c"}},
                     {{7, "E_A", 6, true}, {8, "E_A", 16, true}, {9, "E_A", 20, true}});
    EXPECT_EQ(out[0].markers[0].at, QPoint(0 + 40 + 6, 10 + 6 * 6 - 3));   // Con1.F12
    EXPECT_EQ(out[0].markers[1].at, QPoint(100 + 2 + 6, 60 + 3));          // Con2.F32
    EXPECT_EQ(out[0].markers[2].at, QPoint(0 + 40 + 6, 110 + 6 * 4 - 3));  // Con3.F8
}

TEST(Markers, AKnownChampionHidesTheWinnerCellMarkersOnly) {
    const std::vector<WindowMarkers> out = mini_blocker({window32("E_A", true)}, {{1, 7, "Sieger"}, {2, 8, "Offen"}},
                                                        {{7, "E_A", 16, true}, {8, "E_A", 30, false}});
    EXPECT_FALSE(out[0].markers[0].shown);
    EXPECT_EQ(out[0].markers[0].at.y(), kHiddenTop);
    EXPECT_TRUE(out[0].markers[1].shown);
    EXPECT_TRUE(out[0].cyan);  // from the slot marker
    const std::vector<WindowMarkers> onlyChampion =
        mini_blocker({window32("E_A", true)}, {{1, 7, "Sieger"}}, {{7, "E_A", 16, true}});
    EXPECT_FALSE(onlyChampion[0].cyan);
}

TEST(Markers, TheLastPlaceOfAMarkerWinsAndUnpaintedOrMissingWindowsGetNone) {
    MarkerGeometry unpainted = window32("E_B");
    unpainted.painted = false;
    const std::vector<WindowMarkers> out =
        mini_blocker({window32("E_A"), unpainted}, {{3, 7, "x"}},
                     {{7, "E_A", 3, false}, {7, "E_A", 4, true}, {7, "E_B", 1, false}, {7, "E_C", 1, false}});
    EXPECT_EQ(out[0].markers[2].at, QPoint(46, 10 + 6 * 4 - 3));  // the winner side of 4, after the slot
    EXPECT_FALSE(out[1].markers[2].shown);
    EXPECT_FALSE(out[1].cyan);
    // a place beyond the window's containers is skipped
    const std::vector<WindowMarkers> beyond = mini_blocker({window32("E_A")}, {{1, 7, "x"}}, {{7, "E_A", 64, false}});
    EXPECT_FALSE(beyond[0].markers[0].shown);
}

TEST(Markers, OnABlockThePairsPartnersShareTheirCell) {
    testing_support::TempFolder dir;
    testing_support::Tournament t{dir.path()};
    t.participants(40);
    t.discipline("D_A", "Doppel", 32, true);
    const int anf = t.fullBlock("D_A", 32, 32);
    t.zeit().row(anf + 3).setNum("p_nr", 33);
    t.decide(anf, 3);  // the pair 3/33 wins its first match: the winner side of node 3
    const std::vector<OpenPlace> places = openPlaces(t.zeit(), {3, 33});
    const std::vector<WindowMarkers> out =
        mini_blocker({window32("D_A")}, {{1, 33, "Partner"}, {2, 3, "Erster"}}, places);
    const QPoint f6(0 + 40 + 6, 10 + 6 * 3 - 3);
    EXPECT_EQ(out[0].markers[0].at, f6);
    EXPECT_EQ(out[0].markers[1].at, f6 + QPoint(7, 0));
    // out of every discipline: no marker
    t.decide(anf, 1).decide(anf, 2, true);
    EXPECT_FALSE(mini_blocker({window32("D_A")}, {{1, 33, "Partner"}}, openPlaces(t.zeit(), {33}))[0].markers[0].shown);
}
