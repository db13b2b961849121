// The seeding page's work copy of the doubles registrations, Dopp_Mldg: the pairs by rating sum,
// highest first, with the unrated pairs (a sum that is no number, blank or 0) after every rated
// one, in their record order.
#include "store/work_copies.h"

#include "dbf/table.h"
#include "support/test_support.h"
#include "support/tournament.h"

#include <gtest/gtest.h>

namespace {

TEST(DoppMldg, OrdersPairsByRatingSumWithUnratedPairsLastInRecordOrder) {
    testing_support::TempFolder dir;
    testing_support::Tournament t(dir.path());
    // _ttrg of pairs 1..8 in record order
    const char* sums[] = {"ab", " 900", "", "   0", "1150", "-", "  50", " 12a"};
    dbf::Table& d = t.tables().use("Doppel_Mldg").table();
    for (int i = 0; i < 8; ++i) {
        const dbf::Row r = d.row(d.appendBlank());
        r.setStr("disz", "D_A");
        r.setNum("lfdnr1", i + 1);
        r.setStr("_ttrg", QString::fromLatin1(sums[i]));
    }
    t.closeAll();
    store::makeDoppMldg(t.tables());
    dbf::Cursor& m = t.tables().cursor("Dopp_Mldg");
    std::vector<int> order;
    for (bool ok = m.first(); ok; ok = m.next()) order.push_back(int(m.integer("lfdnr1")));
    EXPECT_EQ(order, (std::vector<int>{5, 2, 8, 7, 1, 3, 4, 6}));
}

}  // namespace
