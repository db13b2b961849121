// Aliases on one table, the deleted switch, navigation, locate and queries.
#include "dbf/table.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace dbf;
using testing_support::TempFolder;

namespace {

// Checks cursors and queries against one small table of players, built afresh for each fixture
// test with a German name tag and a descending rating tag. Cursors on that table keep their own
// position, order and filter but share its records, so an edit through one shows in the walk of
// another. Whether deleted records are seen is a program-wide switch; the guard here sets it for a
// scope and puts the earlier value back even when an ASSERT leaves the test early. The expected
// lists hold record numbers, which follow the order of appending. The select() tests check the
// result tables.
struct HideDeleted {
    explicit HideDeleted(bool on) : before(hideDeleted()) { setHideDeleted(on); }
    ~HideDeleted() { setHideDeleted(before); }
    bool before;
};

// Moves the cursor itself and leaves it past the last record, so a test that needs a position must
// set it again afterwards.
std::vector<int> walk(Cursor& c) {
    std::vector<int> out;
    for (bool ok = c.first(); ok; ok = c.next()) out.push_back(c.recno());
    return out;
}

std::vector<int> walkBack(Cursor& c) {
    std::vector<int> out;
    for (bool ok = c.last(); ok; ok = c.prev()) out.push_back(c.recno());
    return out;
}

// Players: name, club, rating.
class DbfCursors : public ::testing::Test {
protected:
    TempFolder dir;
    TablePtr t;
    void SetUp() override {
        t = Table::create(dir.file("teiln.dbf"), {C("name", 10), C("verein", 6), N("ttr", 4)});
        // The position in this list is the record number the tests expect: Weber is 1, Zeller is
        // 5.
        const struct {
            const char *name, *verein;
            int ttr;
        } rows[] = {{"Weber", "TSV", 1500},
                    {"Albers", "SC", 1720},
                    {"Öztürk", "TSV", 1610},
                    {"Becker", "SC", 1500},
                    {"Zeller", "TTC", 1380}};
        for (const auto& v : rows) {
            Row r = t->row(t->appendBlank());
            r.setStr("name", v.name);
            r.setStr("verein", v.verein);
            r.setNum("ttr", v.ttr);
        }
        t->addTag({"name", [](const Row& r) { return r.str("name"); }, false, Collation::German});
        // Keys compare as text, so the number is aligned to four places: unaligned, "900" would
        // sort above "1500".
        t->addTag({"ttr", [](const Row& r) { return rightAligned(r.integer("ttr"), 4); }, true});
    }
};

}  // namespace

TEST_F(DbfCursors, AliasesHaveTheirOwnPointerOrderAndFilter) {
    HideDeleted all(false);
    Cursor a(t, "teiln");
    Cursor b(t, "teiln2");
    a.setOrder("name");
    b.setOrder("ttr");
    b.setFilter([](const Row& r) { return r.trimmed("verein") == "TSV"; });
    EXPECT_EQ(walk(a), (std::vector<int>{2, 4, 3, 1, 5}));
    EXPECT_EQ(walk(b), (std::vector<int>{3, 1}));
    EXPECT_EQ(walkBack(a), (std::vector<int>{5, 1, 3, 4, 2}));

    // The walks ran both cursors off the table. By name the first record is 2 (Albers); by rating
    // among TSV players the last is 1 (1500 after 1610).
    a.first();
    b.last();
    EXPECT_EQ(a.recno(), 2);
    EXPECT_EQ(b.recno(), 1);
    // a change through one alias is seen through the other at once
    b.setStr("name", "Aaron");
    EXPECT_EQ(walk(a), (std::vector<int>{1, 2, 4, 3, 5}));
    a.go(5);
    a.setNum("ttr", 1900);
    b.clearFilter();
    // Record 5 now leads with 1900. Records 1 and 4 tie at 1500 and stay in record order although
    // the tag is descending.
    EXPECT_EQ(walk(b), (std::vector<int>{5, 2, 3, 1, 4}));
    EXPECT_EQ(a.recno(), 5);
}

TEST_F(DbfCursors, EndAndBeginning) {
    Cursor c(t, "c");
    EXPECT_EQ(c.recno(), 1);
    c.last();
    EXPECT_FALSE(c.next());
    EXPECT_TRUE(c.eof());
    // Past the end the record number is one more than the five records, and there is no row to
    // hand out.
    EXPECT_EQ(c.recno(), 6);
    EXPECT_THROW(c.row(), Error);
    EXPECT_TRUE(c.prev());
    EXPECT_EQ(c.recno(), 5);
    c.first();
    // Stepping back from the first record sets bof but stays on record 1, so skip(3) then lands on
    // 4.
    EXPECT_FALSE(c.prev());
    EXPECT_TRUE(c.bof());
    EXPECT_EQ(c.recno(), 1);
    EXPECT_TRUE(c.skip(3));
    EXPECT_EQ(c.recno(), 4);
    EXPECT_TRUE(c.skip(-2));
    EXPECT_EQ(c.recno(), 2);
    EXPECT_FALSE(c.go(9));
    EXPECT_TRUE(c.eof());

    Cursor none(t, "none");
    none.setFilter([](const Row&) { return false; });
    EXPECT_FALSE(none.first());
    EXPECT_TRUE(none.eof());
    EXPECT_FALSE(none.last());
    EXPECT_EQ(none.count(), 0);
}

TEST_F(DbfCursors, DeletedSwitchIsProgramWide) {
    Cursor a(t, "a");
    Cursor b(t, "b");
    b.setOrder("name");
    a.go(2);
    a.deleteRecord();
    EXPECT_TRUE(t->isDeleted(2));
    {
        HideDeleted hide(true);
        EXPECT_EQ(walk(a), (std::vector<int>{1, 3, 4, 5}));
        EXPECT_EQ(walk(b), (std::vector<int>{4, 3, 1, 5}));
        EXPECT_EQ(a.count(), 4);
        b.setOrder("name");
        EXPECT_FALSE(b.seek("Albers", Match::BeginsWith));
        EXPECT_TRUE(a.go(2)) << "by record number it is still there";
        EXPECT_TRUE(a.deleted());
        EXPECT_FALSE(a.locate([](const Row& r) { return r.trimmed("name") == "Albers"; }));
    }
    // The inner guard has restored the value from before it, so the switch is set here explicitly.
    HideDeleted show(false);
    EXPECT_EQ(a.count(), 5);
    EXPECT_TRUE(b.seek("Albers", Match::BeginsWith));
    a.go(2);
    a.recall();
    EXPECT_FALSE(t->isDeleted(2));
}

TEST_F(DbfCursors, LocateAndCount) {
    HideDeleted all(false);
    Cursor c(t, "c");
    // By rating the order is 2, 3, 1, 4, 5, so the SC players turn up as 2 and then 4.
    c.setOrder("ttr");
    auto sc = [](const Row& r) { return r.trimmed("verein") == "SC"; };
    ASSERT_TRUE(c.locate(sc));
    EXPECT_EQ(c.recno(), 2);
    ASSERT_TRUE(c.locateNext(sc));
    EXPECT_EQ(c.recno(), 4);
    EXPECT_FALSE(c.locateNext(sc));
    EXPECT_TRUE(c.eof());
    EXPECT_EQ(c.count(sc), 2);
    // The filter leaves 1, 4 and 5. Counting and locating with a condition apply it on top of the
    // filter, so only record 4 is left for SC.
    c.setFilter([](const Row& r) { return r.integer("ttr") < 1600; });
    EXPECT_EQ(c.count(), 3);
    EXPECT_EQ(c.count(sc), 1);
    ASSERT_TRUE(c.locate(sc));
    EXPECT_EQ(c.recno(), 4);
    std::vector<int> seen;
    c.forEach([&](const Row& r) { seen.push_back(r.recno()); });
    EXPECT_EQ(seen, (std::vector<int>{1, 4, 5}));
}

TEST_F(DbfCursors, AppendThroughACursorMovesOntoTheRecord) {
    Cursor c(t, "c");
    c.setOrder("name");
    const int r = c.appendBlank();
    EXPECT_EQ(r, 6);
    EXPECT_EQ(c.recno(), 6);
    c.setStr("name", "Ahrens");
    EXPECT_TRUE(c.next());
    EXPECT_EQ(c.recno(), 2) << "next in the order after Ahrens comes Albers";
}

TEST_F(DbfCursors, SelectFieldsWhereOrderDistinct) {
    HideDeleted hide(true);
    t->setDeleted(5, true);
    Query q;
    q.fields = {"verein", "ttr"};
    q.where = [](const Row& r) { return r.integer("ttr") >= 1500; };
    q.order = [](const Row& r) { return r.str("verein"); };
    TablePtr res = select(*t, q);
    EXPECT_TRUE(res->isTemporary());
    ASSERT_EQ(res->fieldCount(), 2);
    ASSERT_EQ(res->recordCount(), 4);
    std::vector<QString> got;
    for (int r = 1; r <= res->recordCount(); ++r)
        got.push_back(res->row(r).trimmed("verein") + res->row(r).trimmed("ttr"));
    EXPECT_EQ(got, (std::vector<QString>{"SC1720", "SC1500", "TSV1500", "TSV1610"})) << "equal keys in record order";

    Query d;
    d.fields = {"verein"};
    d.distinct = true;
    d.order = [](const Row& r) { return r.str("verein"); };
    d.descending = true;
    TablePtr clubs = select(*t, d);
    ASSERT_EQ(clubs->recordCount(), 2) << "TTC's only player is deleted";
    EXPECT_EQ(clubs->row(1).trimmed("verein"), "TSV");
    EXPECT_EQ(clubs->row(2).trimmed("verein"), "SC");
    EXPECT_THROW(select(*t, Query{{"fehlt"}, {}, {}, {}, false, false}), Error);
}

TEST(DbfSelect, DistinctComparesBlobContents) {
    TablePtr t = Table::createTemp({C("k", 1), W("b")});
    // Records 1 and 3 both hold "x" and fold into one; the empty blob counts as a value of its
    // own, which makes three.
    for (const char* v : {"x", "y", "x", ""}) t->setBlob(t->appendBlank(), 1, v);
    Query q;
    q.fields = {"b"};
    q.distinct = true;
    TablePtr res = select(*t, q);
    ASSERT_EQ(res->recordCount(), 3);
    EXPECT_EQ(res->row(1).blob("b"), "x");
    EXPECT_EQ(res->row(2).blob("b"), "y");
    EXPECT_TRUE(res->row(3).blob("b").isEmpty());
}

TEST(DbfSelect, ResultCanBeSavedAndReopened) {
    TempFolder dir;
    TablePtr t = Table::createTemp({C("name", 4), W("b")});
    // Record numbers count from 1 but field indexes from 0: here record 1, field 0, and below
    // record 1, field 1.
    t->setStr(t->appendBlank(), 0, "a");
    t->setBlob(1, 1, "blob");
    TablePtr res = select(*t, {});
    res->saveAs(dir.file("res.dbf"));
    TablePtr back = Table::open(dir.file("res.dbf"));
    EXPECT_EQ(back->row(1).trimmed("name"), "a");
    EXPECT_EQ(back->row(1).blob("b"), "blob");
}
