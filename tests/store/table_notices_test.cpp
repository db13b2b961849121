// Change notices of a table: the engine's listeners (a record changed, the records as a whole)
// and the set of open tables' watchers, which also hear a file opened anew and closed.
#include "dbf/replace.h"
#include "dbf/table.h"
#include "store/definitions.h"
#include "store/tables.h"
#include "support/file_faults.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <functional>

using dbf::Table;
using dbf::TablePtr;
using store::TableNotice;
using testing_support::TempFolder;
using Kind = TableNotice::Kind;

namespace {

// Reported in place of a record number when the records as a whole change, as on an append,
// insert, pack or zap.
constexpr int kAll = Table::kAllRecords;

// Records 1 to 3 are named a, b and c, with nr left unset. They are appended before a test adds
// its listener, so the setup is not heard.
TablePtr threeRows(const TempFolder& dir, const char* name = "t.dbf") {
    TablePtr t = Table::create(dir.file(name), {dbf::C("name", 5), dbf::N("nr", 2)});
    for (int i = 0; i < 3; ++i) t->row(t->appendBlank()).setStr("name", QString(QChar('a' + i)));
    return t;
}

// What one listener heard.
struct Heard {
    std::vector<int> recnos;
    // Runs after the number is noted, so a listener that removes itself here has still recorded
    // that notice.
    std::function<void(int)> also;
    // The closure keeps a pointer to this Heard, which must therefore stay in place for as long as
    // the table may call it.
    Table::ChangeListener listener() {
        return [this](int r) {
            recnos.push_back(r);
            if (also) also(r);
        };
    }
};

}  // namespace

TEST(TableNotices, EveryChangeIsHeardOnceAfterItIsMade) {
    TempFolder dir;
    const struct {
        const char* name;
        std::function<void(Table&)> change;
        std::vector<int> heard;
        // The count expected after the change and also from within the last notice. Appending the
        // three-record table to itself, for instance, gives 3 + 3 = 6.
        int countAfter;
    } cases[] = {
        {"a field", [](Table& t) { t.row(2).setStr("name", "x"); }, {2}, 3},
        {"the same value again", [](Table& t) { t.row(2).setStr("name", "b"); }, {}, 3},
        {"a number and a blank",
         [](Table& t) {
             t.row(1).setNum("nr", 7);
             t.row(3).blank("name");
         },
         {1, 3},
         3},
        {"the deletion mark", [](Table& t) { t.setDeleted(3, true); }, {3}, 3},
        {"an appended record", [](Table& t) { t.appendBlank(); }, {kAll}, 4},
        {"a record inserted", [](Table& t) { t.insertBlank(1); }, {kAll}, 4},
        {"records appended from another table", [](Table& t) { t.appendFrom(t); }, {kAll}, 6},
        {"pack",
         [](Table& t) {
             // Marking record 1 is heard on its own first. The pack then drops that record,
             // leaving 3 - 1 = 2, and is heard as kAll.
             t.setDeleted(1, true);
             t.pack();
         },
         {1, kAll},
         2},
        {"zap", [](Table& t) { t.zap(); }, {kAll}, 0},
        {"every record replaced",
         [](Table& t) {
             TablePtr other = Table::createTemp(t.fields());
             other->row(other->appendBlank()).setStr("name", "neu");
             t.replaceRecords(*other);
         },
         {kAll},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TablePtr t = threeRows(dir);
        Heard h;
        // the listener reads the table: the change is made when it hears of it
        int countHeard = -1;
        // Each notice overwrites the count, so the last one is compared: in the pack case it reads
        // 3 at the mark and 2 after the pack.
        h.also = [&](int) { countHeard = t->recordCount(); };
        t->addChangeListener(h.listener());
        c.change(*t);
        EXPECT_EQ(h.recnos, c.heard);
        EXPECT_EQ(t->recordCount(), c.countAfter);
        // Without a notice countHeard is still -1, so there is nothing to compare.
        if (!c.heard.empty()) {
            EXPECT_EQ(countHeard, c.countAfter);
        }
    }
}

TEST(TableNotices, AReplacementThatFailsTellsNothingAndAListenerMayLeaveWhileHearing) {
    TempFolder dir;
    TablePtr t = threeRows(dir);
    Heard first, second;
    int firstId = 0;
    // The id is captured by reference because it is known only once addChangeListener has
    // returned, which is after this closure is made.
    first.also = [&](int) { t->removeChangeListener(firstId); };
    firstId = t->addChangeListener(first.listener());
    t->addChangeListener(second.listener());

    {
        testing_support::FileFaults faults;
        faults.failReplacementStep(1);
        // The zap throws at the replacement step, so the three records stay and neither listener
        // is called; both are still registered for the writes below.
        EXPECT_THROW(t->zap(), dbf::Error);
    }
    EXPECT_EQ(t->recordCount(), 3);
    EXPECT_TRUE(first.recnos.empty());
    EXPECT_TRUE(second.recnos.empty());

    t->row(1).setStr("name", "x");
    t->row(2).setStr("name", "y");
    EXPECT_EQ(first.recnos, std::vector<int>{1});  // it left while hearing the first
    EXPECT_EQ(second.recnos, (std::vector<int>{1, 2}));
}

namespace {

// A working folder with spiele and zeit, and what a watcher of spiele heard.
struct Watched {
    // Declared before tables, whose initializer takes its paths from it.
    TempFolder dir;
    store::Tables tables{dir.path(), dir.file("shared")};
    std::vector<TableNotice> heard;
    int id = 0;
    // Everything is closed again at the end, and no watcher is added here, so a test starts with
    // closed tables and an empty heard list.
    Watched() {
        tables.create("spiele", store::def::spiele());
        for (int i = 0; i < 12; ++i) tables.cursor("spiele").appendBlank();
        tables.create("zeit", store::def::zeit());
        tables.cursor("zeit").appendBlank();
        tables.closeAll();
    }
    // Kept out of the constructor so that a test can choose to open the table before or after
    // watching it.
    void watch() {
        // The upper-case name still matches the table opened as "spiele", so case does not matter.
        id = tables.watch("SPIELE", [this](const TableNotice& n) { heard.push_back(n); });
    }
    std::vector<Kind> kinds() const {
        std::vector<Kind> k;
        for (const TableNotice& n : heard) k.push_back(n.kind);
        return k;
    }
};

}  // namespace

TEST(TableNotices, AWatcherHearsItsTableUnderEveryAliasAndEachOpeningAndClosing) {
    Watched w;
    w.watch();
    dbf::Cursor& spiele = w.tables.open("spiele");
    ASSERT_EQ(w.kinds(), std::vector<Kind>{Kind::Opened});
    EXPECT_EQ(w.heard[0].table, spiele.tablePtr());
    EXPECT_EQ(w.tables.tableOf("spiele"), spiele.tablePtr());

    // a second alias shares the file: no new opening; writes through either are heard
    dbf::Cursor& second = w.tables.open("spiele", "spiele2");
    w.tables.open("zeit", "dDisz").row().setStr("disz", "E_A");  // another table: not heard
    // Moves this alias to record 4, the number the Record notice must carry.
    second.go(4);
    second.setStr("na_1", "Meier");
    spiele.appendBlank();
    ASSERT_EQ(w.kinds(), (std::vector<Kind>{Kind::Opened, Kind::Record, Kind::Records}));
    EXPECT_EQ(w.heard[1].recno, 4);

    // closed only when its last alias goes
    w.tables.close("spiele2");
    EXPECT_EQ(w.heard.size(), 3u);
    w.tables.close("spiele");
    EXPECT_EQ(w.heard.back().kind, Kind::Closed);
    // With the last alias gone, the set no longer gives a table for this name.
    EXPECT_FALSE(w.tables.tableOf("spiele"));

    // opened again: a new table, whose changes are heard; closeAll and create close it
    w.heard.clear();
    TablePtr again = w.tables.open("spiele").tablePtr();
    again->row(1).setStr("na_2", "Schulz");
    w.tables.closeAll();
    w.tables.open("spiele");
    // Creating over the open table yields two notices: Closed for the old one, then Opened for the
    // new one.
    w.tables.create("spiele", store::def::spiele());
    EXPECT_EQ(w.kinds(),
              (std::vector<Kind>{Kind::Opened, Kind::Record, Kind::Closed, Kind::Opened, Kind::Closed, Kind::Opened}));
    EXPECT_EQ(w.heard[0].table, again);
    EXPECT_EQ(w.heard.back().table, w.tables.tableOf("spiele"));
}

TEST(TableNotices, AWatcherAddedWhileTheTableIsOpenHearsItsChangesAndUnwatchEndsThem) {
    Watched w;
    dbf::Cursor& spiele = w.tables.open("spiele");
    w.watch();
    // Watching a table that is already open gives no Opened notice for it; only what happens from
    // now on is heard.
    EXPECT_TRUE(w.heard.empty());
    spiele.go(2);
    spiele.setStr("na_1", "Meier");
    ASSERT_EQ(w.heard.size(), 1u);
    EXPECT_EQ(w.heard[0].recno, 2);

    w.tables.unwatch(w.id);
    spiele.setStr("na_1", "Schulz");
    w.tables.close("spiele");
    // Neither the write nor the closing after unwatch was added.
    EXPECT_EQ(w.heard.size(), 1u);

    // a watcher that leaves while it hears does not stop the others
    std::vector<Kind> other;
    int first = 0;
    // Leaves at its first notice, the Opened one. The second watcher must still get that notice
    // and the Record that follows.
    first = w.tables.watch("spiele", [&](const TableNotice&) { w.tables.unwatch(first); });
    w.tables.watch("spiele", [&](const TableNotice& n) { other.push_back(n.kind); });
    w.tables.open("spiele").row().setStr("na_1", "Lange");
    EXPECT_EQ(other, (std::vector<Kind>{Kind::Opened, Kind::Record}));
}

TEST(TableNotices, ATableHeldByAViewOutlivesItsSetOfTablesAndIsHeardNoMore) {
    TempFolder dir;
    TablePtr held;
    // The count is shared with the watcher's closure, so it stays valid however long either side
    // lives.
    auto heard = std::make_shared<int>(0);
    {
        store::Tables tables{dir.path(), dir.file("shared")};
        tables.create("spiele", store::def::spiele()).appendBlank();
        // Added after the table was created and its record appended, so the count starts at the
        // first write below.
        tables.watch("spiele", [heard](const TableNotice&) { ++*heard; });
        held = tables.tableOf("spiele");
        held->row(1).setStr("na_1", "Lange");
        EXPECT_EQ(*heard, 1);
    }
    // The set of tables is gone, but the held pointer keeps the table usable: the write takes
    // effect and the count stays at 1.
    held->row(1).setStr("na_1", "Meier");
    EXPECT_EQ(held->row(1).trimmed("na_1"), "Meier");
    EXPECT_EQ(*heard, 1);
}
