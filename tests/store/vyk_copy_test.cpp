// The one writer of the disciplines' copy for VYK: the open table as it stands, and a file held
// by VYK retried once, then one notice, nothing stopped.
#include "dbf/table.h"
#include "store/tables.h"
#include "store/vyk_copy.h"
#include "support/held_table.h"
#include "support/test_support.h"
#include "support/tournament.h"

#include <gtest/gtest.h>

using testing_support::TempFolder;
using testing_support::Tournament;

TEST(VykCopy, WritesTheOpenDisciplines) {
    TempFolder dir;
    Tournament t(dir.path());
    t.discipline("E_C", "Jugend", 32);
    ASSERT_TRUE(store::writeKoDiszVyk(t.tables(), t.desk(), t.clock()));
    dbf::TablePtr vyk = dbf::Table::open(dir.file("ko_disz_vyk.dbf"), dbf::OpenMode::Shared);
    ASSERT_EQ(vyk->recordCount(), 27);
    EXPECT_EQ(vyk->row(3).trimmed("bemerkung"), "Jugend");
    EXPECT_EQ(vyk->row(3).integer("feld"), 32);
    EXPECT_TRUE(t.desk().shown.empty());
    EXPECT_TRUE(t.clock().waits.empty());
}

TEST(VykCopy, AHeldFileIsRetriedAndReportedOnce) {
    TempFolder dir;
    Tournament t(dir.path());
    const QByteArray before = dir.read("ko_disz_vyk.dbf");
    testing_support::HeldElsewhere held(dir.file("ko_disz_vyk.dbf"), dbf::OpenMode::Exclusive);
    ASSERT_TRUE(held.holding());
    t.discipline("E_A", "Herren", 16);
    EXPECT_FALSE(store::writeKoDiszVyk(t.tables(), t.desk(), t.clock()));
    EXPECT_EQ(t.clock().waits.size(), 1u) << "one pause before the second try";
    ASSERT_EQ(t.desk().shown.size(), 1u);
    EXPECT_EQ(t.desk().shown[0].title, "INFO:");
    EXPECT_TRUE(t.desk().shown[0].text.contains("nächsten Änderung"));
    EXPECT_EQ(dir.read("ko_disz_vyk.dbf"), before) << "the old copy stays whole";
    EXPECT_TRUE(t.tables().isOpen("ko_disz")) << "the caller's table stays open";
}
