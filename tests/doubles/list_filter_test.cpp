/*
 * Checks which participants a doubles list admits and how the automatic birth-year condition is
 * chosen and worded. Five fills a small temporary table, listPredicate turns a ListFilter into a
 * test for single rows, and the numbers that pass are compared with the ones a FilterCase expects.
 * The year-condition test needs no table: it passes the current year in as a number, so its
 * results do not depend on the clock.
 */
#include "doubles/list_filter.h"

#include "dbf/table.h"
#include "store/definitions.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using doubles::ListFilter;
using doubles::YearCondition;
using doubles::YearRule;

namespace {

// A participant list of five: a man and a woman born 2005, a man and a woman born 1980, and a
// man without a birth year; the woman of 1980 is locked.
struct Five {
    dbf::TablePtr t =
        dbf::Table::createTemp({dbf::N("lfd_nr", 3), dbf::C("geb_jahr", 4), dbf::C("MÄ_L", 1), dbf::L("sperre")});
    Five() {
        struct P {
            int nr;
            const char* year;
            const char* sex;
            bool locked;
        };
        for (const P& p : {P{1, "2005", "J", false}, P{2, "2005", "", false}, P{3, "1980", "J", false},
                           P{4, "1980", "", true}, P{5, "", "J", false}}) {
            // appendBlank returns the new record's number. The table starts empty, so record 1
            // holds participant 1 and so on up to 5.
            const dbf::Row r = t->row(t->appendBlank());
            r.setNum("lfd_nr", p.nr);
            r.setStr("geb_jahr", QString::fromLatin1(p.year));
            r.setStr(u"MÄ_L", QString::fromLatin1(p.sex));
            r.setLogic("sperre", p.locked);
        }
    }
    std::vector<int> passing(const ListFilter& f) {
        // One predicate serves the whole pass; records are numbered from 1, hence the inclusive
        // upper bound below.
        const dbf::Predicate take = doubles::listPredicate(*t, f);
        std::vector<int> out;
        for (int r = 1; r <= t->recordCount(); ++r)
            if (take(t->row(r))) out.push_back(int(t->row(r).integer("lfd_nr")));
        return out;
    }
};

// The expected numbers stand in record order, because vectors compare element by element. The
// description becomes the test's name, so it has to differ from case to case.
struct FilterCase {
    const char* what;
    ListFilter filter;
    std::vector<int> listed;
};

// Jugend takes years from 2000 on: 2005 passes, 1980 does not. Senioren below takes years up to
// 1990, so there it is the other way round.
const YearCondition kJugend2000{YearRule::Jugend, "2000"};
const YearCondition kSenioren1990{YearRule::Senioren, "1990"};

class ListFilterTable : public testing::TestWithParam<FilterCase> {};

TEST_P(ListFilterTable, ListsExactlyTheParticipantsTheRuleTakes) {
    Five five;
    EXPECT_EQ(five.passing(GetParam().filter), GetParam().listed);
}

// The filter's values are the toggle, whether sex counts, the wanted sex (true for men) and the
// year condition. Where sex does not count the third has no effect: mixed Jugend passes true and
// still lists 2. Women Senioren is empty because 2 was born after 1990 and 4, though old enough,
// is locked.
INSTANTIATE_TEST_SUITE_P(
    SexToggleAndYearCondition, ListFilterTable,
    testing::Values(FilterCase{"men without year", {false, true, true, {}}, {1, 3, 5}},
                    FilterCase{"women without year, the locked one left out", {false, true, false, {}}, {2}},
                    FilterCase{"mixed without year", {false, false, false, {}}, {1, 2, 3, 5}},
                    FilterCase{"men Jugend: a blank year never passes", {false, true, true, kJugend2000}, {1}},
                    FilterCase{"men Senioren: a blank year always passes", {false, true, true, kSenioren1990}, {3, 5}},
                    FilterCase{"mixed Jugend lists both sexes", {false, false, true, kJugend2000}, {1, 2}},
                    FilterCase{"women Senioren", {false, true, false, kSenioren1990}, {}},
                    FilterCase{"toggle pressed: only the lock, the year condition too is off",
                               {true, true, true, kJugend2000},
                               {1, 2, 3, 5}}),
    [](const testing::TestParamInfo<FilterCase>& i) { return testing_support::caseName(i.param.what); });

TEST(AutomaticYearCondition, YouthUpToTwentyOneYearsBackSeniorsFromTwentyTwo) {
    struct Case {
        bool akt;
        const char* jahr;
        int thisYear;
        YearCondition want;
    };
    const Case cases[] = {
        {true, "2005", 2026, {YearRule::Jugend, "2005"}},    // T - 21
        {true, "2004", 2026, {YearRule::Senioren, "2004"}},  // T - 22
        {true, "2005", 2027, {YearRule::Senioren, "2005"}},  // the same year a year later
        {true, "2015", 2026, {YearRule::Jugend, "2015"}},
        {true, "1960", 2026, {YearRule::Senioren, "1960"}},
        {false, "2005", 2026, {}},  // stored but not active
        {true, "    ", 2026, {}},   // active without a year: nothing that lets only blank years through
    };
    for (const Case& c : cases) {
        const YearCondition got = doubles::automaticYearCondition(c.akt, QString::fromLatin1(c.jahr), c.thisYear);
        EXPECT_EQ(got, c.want) << c.jahr << " in " << c.thisYear;
    }
    // Both texts include the boundary year itself; an empty condition gives an empty text.
    EXPECT_EQ(doubles::conditionText({YearRule::Jugend, "2005"}), ">=2005");
    EXPECT_EQ(doubles::conditionText({YearRule::Senioren, "1986"}), "<=1986");
    EXPECT_EQ(doubles::conditionText({}), "");
}

}  // namespace
