// The table windows' place and height from the screen's work area, the number of tables and
// the referees, and the rows of the two-column window's snapshots.
#include "calling/table_windows.h"
#include "dbf/table.h"
#include "store/definitions.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using calling::TableWindowGeometry;
using platform::ScreenMetrics;

TEST(TableWindows, PlaceAndHeightFollowTheWorkAreaTheTablesAndTheReferees) {
    // The last two numbers are the work area, 40 lower than the screen in these three. Place and
    // height are measured against it, not against the whole screen.
    const ScreenMetrics wide{1280, 1024, 1280, 984};
    const ScreenMetrics fullHd{1920, 1080, 1920, 1040};
    const ScreenMetrics low{1024, 600, 1024, 560};
    // The left edge is the work width less 220 for one column and less 421 for two: 1280 gives
    // 1060 and 859. The height is rows times row height plus 20, with 47 per row with referees and
    // 32 without, cut to the work height: 13 * 47 + 20 = 631 becomes 560 on the low screen.
    const struct {
        const char* name;
        bool twoColumns;
        ScreenMetrics screen;
        int tables;
        bool iri;
        TableWindowGeometry want;  // left, top, width, maxWidth, height, rowHeight, rows
    } cases[] = {
        {"one column, 12 tables with referees", false, wide, 12, true, {1060, 0, 215, 225, 12 * 47 + 20, 47, 12}},
        {"one column, 12 tables without", false, wide, 12, false, {1060, 0, 215, 225, 12 * 32 + 20, 32, 12}},
        {"one column on a wider screen", false, fullHd, 13, false, {1700, 0, 215, 225, 13 * 32 + 20, 32, 13}},
        {"one column lower than its rows", false, low, 13, true, {804, 0, 215, 225, 560, 47, 13}},
        {"two columns, 13 tables with referees", true, wide, 13, true, {859, 0, 406, 406, 349, 47, 7}},
        {"two columns, 12 tables without", true, wide, 12, false, {859, 0, 406, 406, 6 * 32 + 20, 32, 6}},
        {"two columns, one table", true, fullHd, 1, false, {1499, 0, 406, 406, 52, 32, 1}},
        {"two columns lower than its rows",
         true,
         ScreenMetrics{1024, 300, 1024, 260},
         13,
         true,
         {603, 0, 406, 406, 260, 47, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TableWindowGeometry g = c.twoColumns ? calling::twoColumnGeometry(c.screen, c.tables, c.iri)
                                                   : calling::oneColumnGeometry(c.screen, c.tables, c.iri);
        EXPECT_EQ(g.left, c.want.left);
        EXPECT_EQ(g.top, c.want.top);
        EXPECT_EQ(g.width, c.want.width);
        EXPECT_EQ(g.maxWidth, c.want.maxWidth);
        EXPECT_EQ(g.height, c.want.height);
        EXPECT_EQ(g.rowHeight, c.want.rowHeight);
        EXPECT_EQ(g.rows, c.want.rows);
        // the window stays inside the work area
        EXPECT_LE(g.left + g.width, c.screen.workWidth);
        EXPECT_LE(g.height, c.screen.workHeight);
    }
    // Half the tables, rounded up, so an odd table goes to the first column: 13 gives 7 and leaves
    // 6. No tables give 0.
    for (const auto& [tables, k] : {std::pair{0, 0}, {1, 1}, {12, 6}, {13, 7}, {99, 50}})
        EXPECT_EQ(calling::xytische_2(tables), k) << tables;
}

TEST(TableWindows, TheSnapshotsSplitTheTablesAtK) {
    testing_support::TempFolder dir;
    dbf::TablePtr spiele = dbf::Table::create(dir.file("spiele.dbf"), store::def::spiele());
    for (int n = 1; n <= 13; ++n) {
        dbf::Row r = spiele->row(spiele->appendBlank());
        r.setStr("tisch", dbf::rightAligned(n, 2));
        // With 13 tables k is 7, so table 8 is the first row of the second snapshot and its texts
        // must turn up in y.front().
        if (n == 8) {
            r.setStr("na_1", "Hoffmann/Krüger");
            r.setStr("na_2", "Lange/Peters");
            r.setStr("schiri", " 12-Meier Jan");
        }
    }
    const int k = calling::xytische_2(spiele->recordCount());
    // Both limits are record numbers counted from 1 and both are included: 1 to 7 and 8 to 13.
    // Starting the second range at k instead of k + 1 would show table 7 twice.
    const auto x = calling::tableWindowRows(*spiele, 1, k);
    const auto y = calling::tableWindowRows(*spiele, k + 1, spiele->recordCount());
    ASSERT_EQ(x.size(), 7u);
    ASSERT_EQ(y.size(), 6u);
    EXPECT_EQ(x.front().tisch, " 1");
    EXPECT_EQ(x.back().tisch, " 7");
    EXPECT_EQ(y.front().tisch, " 8");
    EXPECT_EQ(y.back().tisch, "13");
    // the four fields as stored
    EXPECT_EQ(y.front().na_1, QString("Hoffmann/Krüger").leftJustified(28));
    EXPECT_EQ(y.front().na_2.trimmed(), "Lange/Peters");
    // The texts keep the padding of their fields, 28 characters for na_1 and 30 for schiri, so a
    // comparison has to pad or trim.
    EXPECT_EQ(y.front().schiri, QString(" 12-Meier Jan").leftJustified(30));
    EXPECT_TRUE(x.front().na_1.trimmed().isEmpty());
    // a range past the table is cut off
    EXPECT_TRUE(calling::tableWindowRows(*spiele, 14, 20).empty());
    // There is no record 0, so the range 0 to 2 gives two rows, not three.
    EXPECT_EQ(calling::tableWindowRows(*spiele, 0, 2).size(), 2u);
}

TEST(TableWindows, TheWindowsAreKnownByTheirNamesInCapitals) {
    // Case does not matter, but the name must match as a whole: "Tischbelegung2" below fails on
    // its last character.
    for (const char* name : {"Tischbelegung", "TISCHBELEGUNG", "_2er_Tischbelegung", "_2ER_TISCHBELEGUNG"})
        EXPECT_TRUE(calling::isTableWindowName(name)) << name;
    for (const char* name : {"", "Tisch_Belegung", "Tisch_2er_Belegung", "Mini_E_A", "Tischbelegung2"})
        EXPECT_FALSE(calling::isTableWindowName(name)) << name;
}
