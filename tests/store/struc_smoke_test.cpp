/*
 * Runs struc_test on tables in a fresh temporary folder and checks that it succeeds, sets mit,
 * gives tischanz the value 12 and puts nothing on the desk.
 */
#include "store/struc_test.h"
#include "store/settings.h"
#include "store/tables.h"
#include "support/scripted_desk.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

TEST(StrucSmoke, EmptyFolder) {
    testing_support::TempFolder dir;
    testing_support::ScriptedDesk desk;
    testing_support::FakeClock clock;
    store::Tables tables(dir.path(), dir.file("shared"));
    store::Settings s;
    ASSERT_TRUE(store::struc_test(tables, s, desk, clock));
    EXPECT_TRUE(s.mit);
    EXPECT_EQ(s.tischanz, 12);
    EXPECT_EQ(desk.shown.size(), 0u);
    qDebug() << dir.entries();
}
