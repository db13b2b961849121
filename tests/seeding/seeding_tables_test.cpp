// The automatic seeding's fixed tables: what every table must give for the draw to be fair and
// for a doubled field to be continued by a second run.
#include "seeding/seeding_tables.h"

#include <algorithm>
#include <set>
#include <vector>

#include <gtest/gtest.h>

using seeding::opponentSlot;
using seeding::seedingTable;

// Checks for each table size that column 1 is a permutation, that entries 1..n/2 meet nobody from
// their own half in round one, and that those entries sit where doubling moves the half-size
// table's slots.
TEST(SeedingTables, EveryTableSpreadsTheStrongerHalfAndContinuesTheHalfSizeTable) {
    for (const int n : {16, 32, 64, 128, 256}) {
        SCOPED_TRACE(n);
        const auto t = seedingTable(n);
        ASSERT_EQ(int(t.size()), n);
        std::vector<int> slots;
        std::vector<int> entryOf(size_t(n) + 1);
        for (int k = 1; k <= n; ++k) {
            const int s = t[size_t(k - 1)].slot;
            slots.push_back(s);
            // The guard keeps a bad slot from writing outside entryOf; the permutation check below
            // then reports it and ends the test before entryOf is read.
            if (s >= 1 && s <= n) entryOf[size_t(s)] = k;
        }
        std::vector<int> sorted = slots;
        std::sort(sorted.begin(), sorted.end());
        for (int k = 1; k <= n; ++k) ASSERT_EQ(sorted[size_t(k - 1)], k) << "column 1 is a permutation of 1.." << n;

        std::set<int> matches;
        for (int k = 1; k <= n / 2; ++k) {
            const int s = slots[size_t(k - 1)];
            // Slots 2m-1 and 2m share match m, so 15 and 16 both give 8.
            matches.insert((s + 1) / 2);
            EXPECT_GT(entryOf[size_t(opponentSlot(s))], n / 2) << "entry " << k << " faces an entry of the lower half";
        }
        EXPECT_EQ(int(matches.size()), n / 2) << "the upper half in different first-round matches";

        if (n > 16) {
            std::set<int> doubled;
            // Odd slots go to 2s-1 and even ones to 2s: 3 becomes 5, 4 becomes 8.
            for (const seeding::SeedEntry& e : seedingTable(n / 2))
                doubled.insert(e.slot % 2 ? 2 * e.slot - 1 : 2 * e.slot);
            EXPECT_EQ(std::set<int>(slots.begin(), slots.begin() + n / 2), doubled)
                << "the upper half is the half-size table moved by doubling";
        }

        for (int k = 1; k <= n; ++k) {
            // The run counts entry k itself, so entry 15 of 16 may have at most 2.
            const int c = t[size_t(k - 1)].candidates;
            EXPECT_LE(k + c - 1, n) << "the candidates of entry " << k << " stay within the field";
            EXPECT_EQ(c == 0, k == n) << "only the last entry has no candidates (entry " << k << ")";
        }
    }
    // 512 is a valid field size but has no table.
    for (const int n : {0, 8, 48, 96, 512}) EXPECT_TRUE(seedingTable(n).empty()) << n;
}

TEST(SeedingTables, TheFieldOf16GivesItsByesInTheKnownOrder) {
    // as the entrants fall from 15 to 8 without a club move, the next bye goes to this entry
    const auto t = seedingTable(16);
    std::vector<int> byeOrder;
    std::set<int> had;
    // With m entrants the slots of entries m+1..16 stay empty; at 15 only entry 16 is missing,
    // which gives entry 1 the first bye.
    for (int m = 15; m >= 8; --m) {
        std::set<int> free;
        for (int k = m + 1; k <= 16; ++k) free.insert(t[size_t(k - 1)].slot);
        // Earlier byes persist as m falls, so had lets through just the new one.
        for (int k = 1; k <= m; ++k)
            if (free.count(opponentSlot(t[size_t(k - 1)].slot)) && had.insert(k).second) byeOrder.push_back(k);
    }
    EXPECT_EQ(byeOrder, (std::vector<int>{1, 2, 3, 4, 7, 8, 5, 6}));
}
