// The write seam and the rollback of an operation over several tables: whatever write fails,
// every table's records and record count are as before, in memory and in the files.
#include "dbf/table.h"
#include "support/file_faults.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <functional>

using namespace dbf;
using testing_support::TempFolder;

namespace {

// Two tables: "spiele" with three records, a blob each and a key tag on the name; "log" with
// one record.
struct TwoTables {
    TempFolder dir;
    TablePtr a, b;
    TwoTables() {
        a = Table::create(dir.file("spiele.dbf"), {C("name", 5), N("nr", 2), W("daten")});
        for (const char* n : {"anna", "bert", "cleo"}) {
            const int r = a->appendBlank();
            a->row(r).setStr("name", n);
            a->row(r).setNum("nr", r);
            a->row(r).setBlob("daten", QByteArray("alt-") + n);
        }
        a->addTag({QStringLiteral("name"), [](const Row& r) { return r.str("name"); }});
        b = Table::create(dir.file("log.dbf"), {C("text", 8)});
        b->row(b->appendBlank()).setStr("text", "erste");
    }
    // The files as a peer reads them, without the header's date of the last change.
    QByteArray image(const QString& name) const {
        QByteArray bytes = dir.read(name);
        bytes.replace(1, 3, "   ");
        return bytes;
    }
    struct State {
        QByteArray aFile, bFile;
        std::vector<QByteArray> aRecords, bRecords;
        std::vector<QByteArray> blobs;
        bool operator==(const State&) const = default;
    };
    State state() const {
        State s{image("spiele.dbf"), image("log.dbf"), {}, {}, {}};
        for (int r = 1; r <= a->recordCount(); ++r) {
            s.aRecords.push_back(a->rawRecord(r));
            s.blobs.push_back(a->row(r).blob("daten"));
        }
        for (int r = 1; r <= b->recordCount(); ++r) s.bRecords.push_back(b->rawRecord(r));
        return s;
    }
};

// How many in-place writes f makes on a fresh pair of tables.
int writesOf(const std::function<void(TwoTables&)>& f) {
    TwoTables t;
    testing_support::FileFaults faults;
    f(t);
    return faults.inPlaceWrites();
}

struct OneChange {
    const char* what;
    std::function<void(TwoTables&)> change;
};

void PrintTo(const OneChange& c, std::ostream* os) { *os << c.what; }

class FailedWrite : public ::testing::TestWithParam<OneChange> {};

}  // namespace

// One change on its own, without a rollback: a write that fails leaves the table as the file
// has it, so that the next write cannot carry the failed change into the file after all.
TEST_P(FailedWrite, LeavesTheTableAsTheFileHasIt) {
    const OneChange& c = GetParam();
    const int writes = writesOf(c.change);
    ASSERT_GT(writes, 0);
    for (int n = 1; n <= writes; ++n) {
        SCOPED_TRACE(n);
        TwoTables t;
        const TwoTables::State before = t.state();
        testing_support::FileFaults faults;
        faults.failInPlaceWrite(n);
        try {
            c.change(t);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), ErrorKind::Io);
            // the operator reads why, in German
            EXPECT_TRUE(
                e.message().endsWith(QStringLiteral(" kann nicht geschrieben werden: Der Datenträger ist voll.")))
                << e.message().toStdString();
        }
        EXPECT_EQ(t.state(), before);
        EXPECT_EQ(t.a->tag(u"name")->find("dora ", Match::Exact), -1);
        // the next change is written whole
        t.a->row(1).setStr("name", "emil");
        t.a.reset();
        t.a = Table::open(t.dir.file("spiele.dbf"));
        EXPECT_EQ(t.a->recordCount(), 3);
        EXPECT_EQ(t.a->row(1).trimmed("name"), "emil");
        EXPECT_EQ(t.a->rawRecord(2), before.aRecords[1]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FailedWrite,
    ::testing::Values(OneChange{"a field", [](TwoTables& t) { t.a->row(2).setStr("name", "dora"); }},
                      OneChange{"a deletion mark", [](TwoTables& t) { t.a->setDeleted(2, true); }},
                      OneChange{"a blob", [](TwoTables& t) { t.a->row(2).setBlob("daten", "neu"); }},
                      OneChange{"an appended record", [](TwoTables& t) { t.a->appendBlank(); }},
                      OneChange{"appended rows", [](TwoTables& t) { t.a->appendFrom(*t.a); }}),
    [](const auto& info) { return testing_support::caseName(info.param.what); });

namespace {

// An operation over both tables: fields of one record twice, a deletion, a blob, two records
// appended and filled, the other table changed and appended to.
void operation(TwoTables& t) {
    t.a->row(1).setStr("name", "dora");
    t.a->row(1).setNum("nr", 9);
    t.b->row(1).setStr("text", "zweite");
    t.a->setDeleted(3, true);
    t.a->row(2).setBlob("daten", "neu");
    t.a->row(t.a->appendBlank()).setStr("name", "emil");
    t.b->row(t.b->appendBlank()).setStr("text", "dritte");
    t.a->row(t.a->appendBlank()).setStr("name", "fritz");
    t.a->row(1).setStr("name", "gerd");
}

}  // namespace

TEST(Rollback, AFailureAtAnyWriteLeavesEveryTableAsBefore) {
    const int writes = writesOf(operation);
    ASSERT_GT(writes, 10);
    for (int n = 1; n <= writes; ++n) {
        SCOPED_TRACE(n);
        TwoTables t;
        const TwoTables::State before = t.state();
        int heard = 0;
        t.a->addChangeListener([&heard](int) { ++heard; });
        {
            testing_support::FileFaults faults;
            faults.failInPlaceWrite(n);
            EXPECT_THROW(allOrNothing([&] { operation(t); }), Error);
        }
        EXPECT_EQ(t.state(), before);
        EXPECT_GT(heard, 0);  // a view beside the table shows it as it is again
        // the tag knows the old keys only
        EXPECT_EQ(t.a->tag(u"name")->find("gerd ", Match::Exact), -1);
        EXPECT_EQ(t.a->tag(u"name")->find("emil ", Match::Exact), -1);
        const Tag* tag = t.a->tag(u"name");
        EXPECT_EQ(tag->recnoAt(tag->find("anna ", Match::Exact)), 1);
        // and the files open as they were
        t.a.reset();
        t.b.reset();
        EXPECT_EQ(Table::open(t.dir.file("spiele.dbf"))->recordCount(), 3);
        EXPECT_EQ(Table::open(t.dir.file("log.dbf"))->recordCount(), 1);
    }

    // without a failure everything stays written
    TwoTables t;
    allOrNothing([&] { operation(t); });
    EXPECT_EQ(t.a->recordCount(), 5);
    EXPECT_EQ(t.a->row(1).trimmed("name"), "gerd");
    EXPECT_EQ(t.b->row(2).trimmed("text"), "dritte");
}

TEST(Rollback, NestedScopesPutBackWhatWasWrittenWhileTheyLived) {
    TwoTables t;
    const TwoTables::State before = t.state();
    Rollback outer;
    t.a->row(1).setStr("name", "dora");
    {
        Rollback inner;
        t.a->row(1).setStr("name", "emil");
        t.b->row(t.b->appendBlank()).setStr("text", "innen");
        inner.rollBack();
    }
    EXPECT_EQ(t.a->row(1).trimmed("name"), "dora");
    EXPECT_EQ(t.b->recordCount(), 1);
    t.a->row(2).setStr("name", "fritz");
    outer.rollBack();
    EXPECT_EQ(t.state(), before);
}

TEST(Rollback, AWholeFileRewriteIsTheNewStartingPointAndAClosedTableIsLeftAlone) {
    TwoTables t;
    Rollback r;
    t.a->row(1).setStr("name", "dora");
    t.a->setDeleted(2, true);
    t.a->pack();  // records renumbered: what was kept before cannot go back
    const std::vector<QByteArray> packed{t.a->rawRecord(1), t.a->rawRecord(2)};
    t.a->row(2).setStr("name", "emil");
    t.a->appendBlank();
    t.b->row(1).setStr("text", "zweite");
    t.b->close();
    r.rollBack();
    ASSERT_EQ(t.a->recordCount(), 2);
    EXPECT_EQ(t.a->rawRecord(1), packed[0]);
    EXPECT_EQ(t.a->rawRecord(2), packed[1]);
    EXPECT_EQ(Table::open(t.dir.file("log.dbf"))->row(1).trimmed("text"), "zweite");
}
