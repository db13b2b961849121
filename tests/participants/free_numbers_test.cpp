// The numbers proposed to new participants, one after another, from the list of free numbers:
// an empty table, gaps, the wrap after 999, a number chosen by hand and no number left.
#include "participants/free_numbers.h"
#include "panel_fixture.h"

#include <gtest/gtest.h>

namespace {

using participants::SaveOutcome;
using testing_support::PanelFixture;

struct Step {
    int chosen = 0;  // a number chosen by hand before the save; 0 = the proposal is taken
    int shown;       // the number the field shows when the entry is saved
};

struct SequenceCase {
    const char* name;
    std::vector<int> existing;  // numbers of the participants when the form opens
    std::vector<Step> steps;
};

class Proposals : public testing::TestWithParam<SequenceCase> {};

TEST_P(Proposals, RunUpwardAfterEachSavedNumberAndWrapToTheGaps) {
    const SequenceCase& c = GetParam();
    PanelFixture f;
    // The participants go in before the form opens, so that its list of free numbers leaves theirs
    // out.
    f.add(c.existing);
    participants::EntryPanel& p = f.open();
    p.checkNeu(true);
    int i = 0;
    for (const Step& s : c.steps) {
        SCOPED_TRACE(testing::Message() << "entry " << i);
        // positionOf gives 0 for a number that is not free, so a number chosen by hand must still
        // be free at its step.
        if (s.chosen) p.chooseNumber(p.numbers.positionOf(s.chosen));
        EXPECT_EQ(p.fields.lfdnr, QString::number(s.shown));
        p.fields.name = QStringLiteral("Neu%1").arg(i++);
        // The read below takes the last record as the one just saved, which holds only after an
        // append; a failed save therefore ends the case.
        ASSERT_EQ(p.cmd_ok(), SaveOutcome::Appended);
        const int saved = int(f.teiln().row(f.teiln().recordCount()).integer("lfd_nr"));
        EXPECT_EQ(saved, s.shown);
        // -1 is stored when no number is left, and it has no place in the list.
        if (saved > 0) {
            EXPECT_EQ(p.numbers.positionOf(saved), 0) << "a saved number is no longer free";
        }
    }
}

std::vector<int> range(int from, int to) {
    std::vector<int> v;
    for (int n = from; n <= to; ++n) v.push_back(n);
    return v;
}

std::vector<int> join(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The search goes on above the number saved last. In HandChosenMovesTheStart 4 is saved by hand, 5
// is taken, so 6 follows, then 8 past the taken 7; after 3 by hand, 4 to 8 are all taken and 9
// comes next. In WrapAfter999 the search starts again at the bottom after 999 and fills 3, 4, 6
// and 8.
INSTANTIATE_TEST_SUITE_P(
    Sequences, Proposals,
    testing::Values(SequenceCase{"EmptyTable", {}, {{0, 1}, {0, 2}, {0, 3}}},
                    SequenceCase{"AfterTheHighestPastTheGaps", {1, 2, 5, 7}, {{0, 8}, {0, 9}, {0, 10}}},
                    SequenceCase{
                        "WrapAfter999", {1, 2, 5, 7, 997}, {{0, 998}, {0, 999}, {0, 3}, {0, 4}, {0, 6}, {0, 8}}},
                    SequenceCase{"HandChosenMovesTheStart", {1, 2, 5, 7}, {{4, 4}, {0, 6}, {0, 8}, {3, 3}, {0, 9}}},
                    SequenceCase{"NumbersZeroAndMinusOneTakeNone", {0, -1, 3}, {{0, 4}, {1, 1}, {0, 2}, {0, 5}}},
                    SequenceCase{"AllTaken", range(1, 999), {{0, -1}, {0, -1}}},
                    SequenceCase{"LastFreeThenNone", join(range(1, 499), range(501, 999)), {{0, 500}, {0, -1}}}),
    [](const testing::TestParamInfo<SequenceCase>& i) { return std::string(i.param.name); });

TEST(FreeNumbers, HoldEveryNumberNoRecordBearsMarkedOnesIncluded) {
    PanelFixture f;
    f.add({0, -1, 2, 999});
    // A record marked as deleted still bears its number, so 5 stays taken.
    f.teiln().setDeleted(f.add(5), true);
    participants::FreeNumbers n;
    n.build(f.teiln());
    // 2, 5 and 999 are taken; 0 and -1 lie outside 1 to 999 and take nothing.
    EXPECT_EQ(n.size(), 999 - 3);
    EXPECT_EQ(n.at(1), 1);
    EXPECT_EQ(n.at(2), 3);
    EXPECT_EQ(n.positionOf(5), 0);
    EXPECT_EQ(n.items().first(), "  1");
    EXPECT_EQ(n.items().last(), "998");
}

TEST(FreeNumbers, NoNumberLeftShowsTheNoteBelowThePointerForTwoSeconds) {
    PanelFixture f;
    f.add(range(1, 999));
    participants::EntryPanel& p = f.open();
    p.checkNeu(true);
    EXPECT_EQ(p.fields.lfdnr, "-1");
    // Positions count from 1, so 0 means that no entry is chosen.
    EXPECT_EQ(p.numbers.in_combo_item, 0);
    ASSERT_EQ(f.t.desk().count("notice"), 1);
    const auto& note = f.t.desk().shown.back();
    EXPECT_EQ(note.text, "Keine Lfd-Nr mehr frei !!!");
    EXPECT_EQ(note.timeoutMs, 2000);
    EXPECT_EQ(note.place, platform::Place::mouse(1));
}

}  // namespace
