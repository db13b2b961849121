// The result split of the export: a result text turned into side A's view when side B won, its
// set cells, the sets and points of both sides, and when a result is no result for click-TT.
#include "federation/result_split.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace federation;

namespace {

// Runs result texts through the split and compares what comes back: a table of cases drives
// satz_berechn, and two plain tests pin the sign flip of tauschen and the counting of aufteilen. A
// number in a result text is the losing side's points in one set, and a leading minus gives that
// set to side B, so 5 reads 11:5 and -8 reads 8:11. When side B won the match the text is turned
// first, so the expected cells, sets and points of a case belong to the turned text, not to the
// one passed in.
struct SplitCase {
    const char* name;
    const char* ergebnis;
    // True asks for the turn, but a text of too few sets is not turned: "9,9" stays "9,9" and
    // gives no cells.
    bool bWon;
    const char* turned;              // ergebnis afterwards
    // A cell is four characters, two per side and right-aligned: 5 gives "11 5" and -5 gives "
    // 511". From 10 points on the winner has two more than the loser, so -12 gives "1214".
    std::vector<const char*> cells;  // satz_1 .. (the rest empty)
    // saetze packs the sets as tens for A and ones for B: 3:1 is 31, 0:3 is 3. It is 0 for a
    // result that is not taken, even where satz_a and satz_b still hold 2:2.
    int satz_a, satz_b, saetze, punkt_a, punkt_b;
};

class ResultSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(ResultSplit, GivesTheRowsSetsAndPoints) {
    const SplitCase& c = GetParam();
    const RowResult r = satz_berechn(QString::fromUtf8(c.ergebnis), c.bWon);
    EXPECT_EQ(r.ergebnis, QString::fromUtf8(c.turned));
    // Runs over all seven cells, so a cell filled beyond the expected ones fails as well.
    for (size_t n = 0; n < 7; ++n)
        EXPECT_EQ(r.cells[n], n < c.cells.size() ? QString::fromUtf8(c.cells[n]) : QString()) << "set " << n + 1;
    EXPECT_EQ(r.satz_a, c.satz_a);
    EXPECT_EQ(r.satz_b, c.satz_b);
    EXPECT_EQ(r.saetze, c.saetze);
    EXPECT_EQ(r.punkt_a, c.punkt_a);
    EXPECT_EQ(r.punkt_b, c.punkt_b);
    // Derived here instead of listed in the cases; it comes to 0 for a result that is not taken
    // and for 2:2.
    EXPECT_EQ(r.satz_diff, c.satz_a - c.satz_b);
}

// The name of a case becomes part of the test's name, so it must be unique and hold letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(
    Results, ResultSplit,
    testing::Values(
        SplitCase{
            "PartExampleWonByB", "5,-8,9,7", true, "-5,8,-9,-7", {" 511", "11 8", " 911", " 711"}, 1, 3, 13, 0, 1},
        SplitCase{
            "PartExampleWonByA", "3,-0,11,4", false, "3,-0,11,4", {"11 3", " 011", "1311", "11 4"}, 3, 1, 31, 1, 0},
        SplitCase{"TwoSetsAreNoResult", "9,9", true, "9,9", {}, 0, 0, 0, 0, 0},
        SplitCase{"EightSetsKeepSevenCellsAndNoSets",
                  "1,2,-3,-4,5,-6,-7,8",
                  false,
                  "1,2,-3,-4,5,-6,-7,8",
                  {"11 1", "11 2", " 311", " 411", "11 5", " 611", " 711"},
                  0,
                  0,
                  0,
                  0,
                  0},
        SplitCase{
            "TrailingCommaKeepsTheCellsAndNoSets", "5,7,9,", false, "5,7,9,", {"11 5", "11 7", "11 9"}, 0, 0, 0, 0, 0},
        SplitCase{"BlanksAnywhereInASetAreSkipped",
                  "5, 7,- 9, 4",
                  false,
                  "5, 7,- 9, 4",
                  {"11 5", "11 7", " 911", "11 4"},
                  3,
                  1,
                  31,
                  1,
                  0},
        SplitCase{"BlankBeforeASetKeepsItsSignWhenTurned",
                  "5, 7,- 9, 4",
                  true,
                  "-5,-7,9,-4",
                  {" 511", " 711", "11 9", " 411"},
                  1,
                  3,
                  13,
                  0,
                  1},
        SplitCase{"EqualSetsWonByTheNodesWinnerAGoUp",
                  "5,-7,-9,4",
                  false,
                  "5,-7,-9,4",
                  {"11 5", " 711", " 911", "11 4"},
                  2,
                  2,
                  22,
                  1,
                  0},
        // the sets name A as the winner, the node B: no result click-TT may take
        SplitCase{"EqualSetsWonByTheNodesWinnerBAreNoResult",
                  "5,-7,-9,4",
                  true,
                  "-5,7,9,-4",
                  {" 511", "11 7", "11 9", " 411"},
                  2,
                  2,
                  0,
                  0,
                  0},
        SplitCase{"ElevenNineSeenFromA", "9,9,9", false, "9,9,9", {"11 9", "11 9", "11 9"}, 3, 0, 30, 1, 0},
        SplitCase{"ElevenNineSeenFromB", "9,9,9", true, "-9,-9,-9", {" 911", " 911", " 911"}, 0, 3, 3, 0, 1},
        // a result with anything but digits, "-", "," and blanks is split by its digits and not taken
        SplitCase{"AQuoteLeavesTheResultOut", "7\",5,3", false, "7\",5,3", {"11 7", "11 5", "11 3"}, 0, 0, 0, 0, 0},
        SplitCase{
            "AQuoteTurnedLeavesTheResultOut", "7\",5,3", true, "-7\",-5,-3", {" 711", " 511", " 311"}, 0, 0, 0, 0, 0},
        SplitCase{"ALetterAtASetsStartLeavesTheResultOutAlsoWhenTurned",
                  "x5,7,9",
                  true,
                  "5,-7,-9",
                  {"11 5", " 711", " 911"},
                  0,
                  0,
                  0,
                  0,
                  0},
        SplitCase{
            "LongSetsWinByTwo", "-12,10,14,9", false, "-12,10,14,9", {"1214", "1210", "1614", "11 9"}, 3, 1, 31, 1, 0}),
    [](const testing::TestParamInfo<SplitCase>& i) { return std::string(i.param.name); });

TEST(Tauschen, FlipsEverySetsSignAndDropsWhatStandsAtASetsStart) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Blanks are dropped and a minus is toggled. Any other leading character is dropped in place
    // of a sign, so "x5" becomes "5" without a minus, while the 7 after it becomes "-7".
    const Case cases[] = {
        {"5,-8,9,7", "-5,8,-9,-7"}, {" 5 , 8", "-5,-8"}, {"-0,11", "0,-11"}, {"x5,7", "5,-7"}, {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(tauschen(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(Aufteilen, CountsTheSetsAndTheirWinners) {
    const SetSplit s = aufteilen(QStringLiteral("5,-8,9"));
    EXPECT_EQ(s.sets, 3);
    EXPECT_EQ(s.wonA, 2);
    EXPECT_EQ(s.wonB, 1);
    EXPECT_TRUE(s.counted());
    // counted() turns false for more than seven sets, for a trailing comma and for a foreign
    // character.
    EXPECT_FALSE(aufteilen(QStringLiteral("1,2,3,4,5,6,7,8")).counted());
    EXPECT_FALSE(aufteilen(QStringLiteral("1,2,3,")).counted());
    EXPECT_FALSE(aufteilen(QStringLiteral("1,2,3a")).counted());
    // The digits of "1a2" join to 12, and a loser with 12 points means a winner with 14.
    EXPECT_EQ(aufteilen(QStringLiteral("1,2,1a2")).cells[2], "1412") << "only the digits make the number";
}

}  // namespace
