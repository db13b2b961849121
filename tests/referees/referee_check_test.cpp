// The referee check's rules on plain numbers: the still-in letters from ready sides, champions,
// the order of the codes, the pool's people and the third place; the busy flag and the two
// letters a row keeps.
#include "referees/referee_check.h"

#include <gtest/gtest.h>

using referees::checkedRow;
using referees::StillIn;

namespace {

std::vector<bool> poolOf(std::initializer_list<int> nrs) {
    std::vector<bool> in(1000, false);
    for (int nr : nrs) in[size_t(nr)] = true;
    return in;
}

TEST(StillIn, OneLetterPerOpenDisciplineInTheOrderOfTheCodes) {
    StillIn s;
    // met in zeit's order; the letters follow the codes' order, doubles before singles
    const int ea = s.addDiscipline("E_A", 1, 0), da = s.addDiscipline("D_A", 0, 0), mb = s.addDiscipline("M_B", 7, 8);
    EXPECT_EQ(s.indexOf("D_A"), da);
    EXPECT_EQ(s.indexOf("X_X"), -1);
    for (const int i : {ea, da, mb}) {
        s.ready(1, i);  // champion of E_A
        s.ready(2, i);
        s.ready(8, i);  // partner of M_B's champion
    }
    s.ready(3, ea);
    s.ready(3, ea);  // on two ready sides of one discipline: one letter
    s.ready(4, mb);
    s.ready(5, ea);  // not in the pool
    s.ready(0, ea);
    s.ready(1000, ea);
    const auto l = s.letters(poolOf({1, 2, 3, 4, 6, 8}));
    const std::map<int, QString> expected{{1, "DM"}, {2, "DE"}, {3, "E"}, {4, "M"}, {8, "DE"}};
    EXPECT_EQ(l, expected);
}

TEST(StillIn, TheThirdPlaceComesAfterTwoLettersAndCountsForAnyone) {
    StillIn s;
    const int da = s.addDiscipline("D_A", 0, 0), ma = s.addDiscipline("M_A", 0, 0), ea = s.addDiscipline("E_A", 0, 0);
    for (const int i : {da, ma, ea}) s.ready(13, i);
    s.ready(5, da);
    s.thirdPlace(5, "E_A");
    s.thirdPlace(13, "E_A");
    s.thirdPlace(1200, "E_A");  // the third place takes its numbers as they stand
    const auto l = s.letters(poolOf({5, 13}));
    EXPECT_EQ(l.at(5), "DE");
    EXPECT_EQ(l.at(13), "DEE");  // two open ones (D_A, E_A before M_A), then the third place; a row keeps "DE"
    EXPECT_EQ(l.at(1200), "E");
    EXPECT_EQ(checkedRow(13, {}, {}, {}, l).letters, "DE");
}

TEST(StillIn, DisciplinesBeyondTheSixtyFourthCountAndEmptyCodesGiveNoLetter) {
    StillIn s;
    for (int i = 0; i < 68; ++i) s.addDiscipline(QStringLiteral("Z%1").arg(i, 2, 10, QLatin1Char('0')), 0, 0);
    const int a = s.addDiscipline("A_1", 0, 0), blank = s.addDiscipline("", 0, 0);
    s.ready(7, a);
    s.ready(7, blank);
    s.ready(8, blank);
    const auto l = s.letters(poolOf({7, 8}));
    EXPECT_EQ(l.at(7), "A");
    EXPECT_EQ(l.at(8), "");
}

struct RowCase {
    const char* name;
    int nr;
    const char* ztx;
    const char* key;
    bool busy;
    const char* letters;
};

const RowCase kRows[] = {
    {"at_a_table", 5, "", "", true, "EA"},
    {"tied_to_the_call", 6, "14:35:00", "14:35:00", true, ""},
    {"tied_to_another_call", 6, "14:30:00", "14:35:00", false, ""},
    // a blank key ties nothing, blank rows included
    {"blank_key_ties_nothing", 6, "        ", "        ", false, ""},
    {"free_and_still_in", 7, "", "", false, "D"},
    {"released_row_gets_no_letters", 0, "", "", false, ""},
};

class CheckedRow : public testing::TestWithParam<RowCase> {};

TEST_P(CheckedRow, AsTheCaseSays) {
    const RowCase& c = GetParam();
    const std::map<int, QString> letters{{0, "X"}, {5, "EAS"}, {7, "D"}};
    const auto r = checkedRow(c.nr, c.ztx, {5}, c.key, letters);
    EXPECT_EQ(r.busy, c.busy);
    EXPECT_EQ(r.letters, c.letters);
}

INSTANTIATE_TEST_SUITE_P(RefereeCheck, CheckedRow, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<RowCase>& i) { return std::string(i.param.name); });

}  // namespace
