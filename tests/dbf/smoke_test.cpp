/*
 * Stores one value of each of six field kinds in a new table, releases the handle at the end of
 * the inner scope, and reads the values back through a second open.
 */
#include "dbf/table.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace dbf;

TEST(DbfSmoke, CreateAppendReopen) {
    testing_support::TempFolder dir;
    Structure s{C("name", 10), N("nr", 3), L("ok"), D("datum"), T("zeit"), W("daten")};
    {
        TablePtr t = Table::create(dir.file("test.dbf"), s);
        EXPECT_EQ(t->headerLength(), headerLengthFor(6));
        int r = t->appendBlank();
        Row row = t->row(r);
        row.setStr("name", "Müller");
        EXPECT_TRUE(row.setNum("nr", 12));
        row.setLogic("ok", true);
        row.setDate("datum", QDate(2026, 12, 27));
        row.setDateTime("zeit", QDateTime(QDate(2026, 12, 27), QTime(14, 35, 0)));
        row.setBlob("daten", "hallo welt");
    }
    // The name differs in case from the one created, so the open has to find "test.dbf" regardless
    // of case.
    TablePtr t = Table::open(dir.file("TEST.DBF"));
    ASSERT_EQ(t->recordCount(), 1);
    Row row = t->row(1);
    // str() keeps the field's full width: six letters and four blanks.
    EXPECT_EQ(row.str("name"), "Müller    ");
    EXPECT_EQ(row.integer("nr"), 12);
    EXPECT_TRUE(row.logic("ok"));
    EXPECT_EQ(row.date("datum"), QDate(2026, 12, 27));
    EXPECT_EQ(row.dateTime("zeit"), QDateTime(QDate(2026, 12, 27), QTime(14, 35, 0)));
    EXPECT_EQ(row.blob("daten"), "hallo welt");
}
