/*
 * Checks the text form of a match result from typing to reading back. Keypad presses are folded
 * one at a time into a comma-separated string, a live check watches that string while it grows,
 * Enter normalises or refuses it, and the stored text is finally turned into points per set. The
 * functions share no state: each takes the text and returns a new value, so a case is just an
 * input and its expected output.
 */
#include "bracket/result_text.h"

#include <gtest/gtest.h>

#include <vector>

using namespace bracket;

namespace {

struct Press {
    int digit;
    bool right;
};

// Feeds the result of one press into the next, so a case tests the whole sequence and not a single
// step.
QString keypad(const std::vector<Press>& presses, QString start = {}) {
    for (const Press& p : presses) start = ergebnisZiffer(start, p.digit, p.right);
    return start;
}

}  // namespace

// A lone 1 is ambiguous, so the next digit may join it: 1 then 5 gives 15, while 1, 1, 5 gives
// 11,5 because 11 is already full. A right-hand 2 after a lone 1 leaves 1-2 without a comma, which
// Enter later turns into 1,-2.
TEST(ResultText, KeypadBuildsTheText) {
    const bool L = false, R = true;
    struct Case {
        std::vector<Press> presses;
        QString text;
    };
    const Case cases[] = {
        {{{8, L}, {6, R}, {9, R}, {1, L}, {0, L}, {7, L}}, "8,-6,-9,10,7"},
        {{{1, L}, {1, L}}, "11"},
        {{{1, L}, {1, L}, {5, L}}, "11,5"},
        {{{1, L}, {5, L}}, "15"},
        {{{1, L}, {1, R}}, "1,-1"},
        {{{1, L}, {0, R}}, "1,-0"},
        {{{1, L}, {2, R}}, "1-2"},
        {{{0, L}, {0, L}, {3, R}}, "0,0,-3"},
        {{{1, R}, {2, L}}, "-12"},
    };
    for (const Case& c : cases) EXPECT_EQ(keypad(c.presses), c.text) << c.text.toStdString();
    // after the "-" and "," buttons the next digit begins the set: no double sign, no empty set
    EXPECT_EQ(ergebnisMinus("8"), "8,-");
    EXPECT_EQ(ergebnisZiffer(ergebnisMinus("8"), 6, R), "8,-6");
    EXPECT_EQ(ergebnisZiffer(ergebnisMinus("8"), 1, R), "8,-1");
    EXPECT_EQ(ergebnisZiffer(ergebnisKomma("11"), 1, R), "11,-1");
    EXPECT_EQ(ergebnisZiffer(ergebnisKomma("11"), 5, L), "11,5");
}

TEST(ResultText, LiveCheckWarnsOfALastSetLostAndTellsTheSetsReached) {
    struct Case {
        QString text;
        int w;
        Pruefung p;
    };
    // Positive and negative sets are counted apart against w. In 5,5,-3,-4,-6 the third negative
    // set reaches 3, but with w at 4 the same text is still open.
    const Case cases[] = {
        {"8,-6,-9,10,7", 3, Pruefung::Erreicht},
        {"8,-6,-9,1", 3, Pruefung::Nichts},
        {"-1,-2,-3", 3, Pruefung::LetzterSatzNegativ},
        {"5,5,-3,-4,-6", 3, Pruefung::LetzterSatzNegativ},
        {"5,5,-3,-4,-6", 4, Pruefung::Nichts},
        {"5,5,5", 4, Pruefung::Nichts},
        {"5,5,5,5", 4, Pruefung::Erreicht},
    };
    for (const Case& c : cases) EXPECT_EQ(eingabe_pruefen(c.text, c.w), c.p) << c.text.toStdString() << " W=" << c.w;
}

TEST(ResultText, EnterNormalisesOrRefusesTooManySets) {
    struct Case {
        QString text;
        int w;
        bool ok;
        QString result;
    };
    // The limit is on sets won, not on sets played: 8,-6,-9,10,7 passes at 3 with five sets,
    // whereas 8,6,7,9 has four won sets and is refused.
    const Case cases[] = {
        {"8.6.7", 3, true, "8,6,7"},
        {",8,6,7,", 3, true, "8,6,7"},
        {"8-6-9-7", 3, true, "8,-6,-9,-7"},
        {"1-2", 3, true, "1,-2"},
        {"8,6", 3, true, "8,6"},  // too few sets are not refused
        {"", 3, true, ""},
        {",", 3, true, ","},  // one character keeps its comma
        {" 8,-6,-9,10,7 ", 3, true, "8,-6,-9,10,7"},
        {"ESC", 3, true, "ESC"},
        {"8,6,7,9", 3, false, {}},
        {"8,6,7,9", 4, true, "8,6,7,9"},
        {"8,6,7,9,1", 4, false, {}},
    };
    for (const Case& c : cases) {
        const EnterErgebnis e = ergebnisEnter(c.text, c.w);
        EXPECT_EQ(e.angenommen, c.ok) << c.text.toStdString();
        EXPECT_EQ(e.text, c.result) << c.text.toStdString();
        if (!c.ok) {
            EXPECT_EQ(e.meldung, QString::number(c.w) + "-Satz Gewinneinstellung überschritten !!");
        }
    }
}

TEST(ResultText, StoredResultReadsBackAsPoints) {
    const std::vector<Satz> s = saetzeAus("8,-6,-9,10,7");
    ASSERT_EQ(s.size(), 5u);
    // The number is the set loser's points and the minus marks a lost set. The other side has 11,
    // or two more than the loser from 10 on: 10 reads as 12:10.
    const int expected[5][2] = {{11, 8}, {6, 11}, {9, 11}, {12, 10}, {11, 7}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(s[size_t(i)].gewinner, expected[i][0]) << i;
        EXPECT_EQ(s[size_t(i)].gegner, expected[i][1]) << i;
    }
    EXPECT_EQ(saetzeAus("-12,3,4,5").front().gegner, 14);
    EXPECT_TRUE(saetzeAus("").empty());
    // One unreadable or empty part discards the whole result, including the valid 8 before it.
    EXPECT_TRUE(saetzeAus("8,x").empty());
    EXPECT_TRUE(saetzeAus("8,,6").empty());
}
