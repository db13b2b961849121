// Structures kept as field-description tables: read back in record order, and a description
// that names a field twice or a bad width is refused when a table is made from it.
#include "dbf/table.h"

#include <gtest/gtest.h>

using namespace dbf;

TEST(Description, DescribesAndGivesBackTheStructureWithoutDeletedRecords) {
    const Structure s{C("Nachname", 30), N("nr", 5, 2), L("aktiv"), C("TTR", 4)};
    TablePtr d = describe(s);
    ASSERT_EQ(d->recordCount(), 4);
    d->setDeleted(3, true);
    const Structure back = structureFromDescription(*d);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0].name, "Nachname");
    EXPECT_EQ(back[0].width, 30);
    EXPECT_EQ(back[1].type, 'N');
    EXPECT_EQ(back[2].name, "TTR");
    EXPECT_EQ(Table::createTemp(back)->fieldCount(), 3);
}

TEST(Description, ReadsDecimalsWhenTheDescriptionHasThem) {
    TablePtr d = Table::createTemp({C("field_name", 10), C("field_type", 1), N("field_len", 3), N("field_dec", 3)});
    Row r = d->row(d->appendBlank());
    r.setStr("field_name", "punkte");
    r.setStr("field_type", "n");
    r.setNum("field_len", 6);
    r.setNum("field_dec", 2);
    const Structure s = structureFromDescription(*d);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].type, 'N');
    EXPECT_EQ(s[0].decimals, 2);
}

TEST(Description, ATableIsNotMadeFromABadDescription) {
    for (const Structure& bad : {Structure{C("TTR", 4), C("ttr", 4)}, Structure{C("Name", 0)}, Structure{}}) {
        const Structure s = structureFromDescription(*describe(bad));
        EXPECT_THROW(Table::createTemp(s), Error);
    }
    TablePtr d = describe({C("Name", 10)});
    d->setStr(1, 1, "X");  // no such type
    EXPECT_THROW(Table::createTemp(structureFromDescription(*d)), Error);
}
