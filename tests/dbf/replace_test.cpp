// A replacement of a table's two files interrupted after every step: the next open finds a
// matching pair, either all old or all new.
#include "dbf/replace.h"
#include "dbf/names.h"
#include "dbf/table.h"
#include "support/failing_writes.h"
#include "support/file_faults.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace dbf;
using testing_support::TempFolder;

namespace {

struct StopAfter {
    explicit StopAfter(int step) { dbf::testing::stopReplacementAfterStep(step); }
    ~StopAfter() { dbf::testing::stopReplacementAfterStep(0); }
};

struct FailStep : testing_support::FileFaults {
    explicit FailStep(int step) { failReplacementStep(step); }
};

struct Operation {
    const char* name;
    std::function<void(Table&)> run;
    std::vector<QString> oldNames, newNames;
};

QByteArray blobOf(const QString& name) { return "Daten von " + name.toUtf8() + QByteArray(name.size() * 50, '#'); }

const Operation kOperations[] = {
    {"pack", [](Table& t) { t.pack(); }, {"eins", "zwei", "drei", "vier"}, {"eins", "drei", "vier"}},
    {"insertBlank",
     [](Table& t) { t.insertBlank(1); },
     {"eins", "zwei", "drei", "vier"},
     {"eins", "", "zwei", "drei", "vier"}},
    {"zap", [](Table& t) { t.zap(); }, {"eins", "zwei", "drei", "vier"}, {}},
    {"replaceRecords",
     [](Table& t) {
         TablePtr next = Table::createTemp(t.fields());
         for (const char* n : {"fuenf", "sechs"}) {
             const int r = next->appendBlank();
             next->row(r).setStr("name", n);
             next->row(r).setBlob("daten", blobOf(n));
         }
         t.replaceRecords(*next);
     },
     {"eins", "zwei", "drei", "vier"},
     {"fuenf", "sechs"}},
};

// Parameters: the operation and the step after which it stops.
class DbfInterrupted : public ::testing::TestWithParam<std::tuple<int, int>> {
protected:
    TempFolder dir;
    QString path;
    void SetUp() override {
        path = dir.file("zeit.dbf");
        TablePtr t = Table::create(path, {C("name", 6), W("daten")});
        for (const char* n : {"eins", "zwei", "drei", "vier"}) {
            const int r = t->appendBlank();
            t->row(r).setStr("name", n);
            t->row(r).setBlob("daten", blobOf(n));
        }
        t->setDeleted(2, true);
    }

    // The records of the table on disk, each blob checked against its record.
    std::vector<QString> contents() {
        TablePtr t = Table::open(path);
        std::vector<QString> names;
        for (int r = 1; r <= t->recordCount(); ++r) {
            const QString n = t->row(r).trimmed("name");
            names.push_back(n);
            EXPECT_EQ(t->row(r).blob("daten"), n.isEmpty() ? QByteArray() : blobOf(n)) << r;
        }
        return names;
    }
};

}  // namespace

TEST_P(DbfInterrupted, LeavesAMatchingPair) {
    const Operation& op = kOperations[std::get<0>(GetParam())];
    const int k = std::get<1>(GetParam());
    ASSERT_LE(k, dbf::testing::replacementSteps(2, 0));
    const int commit = 2 + 1;  // two files written, then the journal
    {
        TablePtr t = Table::open(path);
        StopAfter stop(k);
        EXPECT_THROW(op.run(*t), dbf::testing::StopForTest);
    }
    // rolled back before the commit, completed after it
    EXPECT_EQ(replacementPending(path), k >= commit && k < dbf::testing::replacementSteps(2, 0));
    EXPECT_EQ(contents(), k < commit ? op.oldNames : op.newNames);
    EXPECT_EQ(dir.entries(), (QStringList{"zeit.dbf", "zeit.fpt"})) << "no temporary files or journal left";
    // and the table goes on as usual
    TablePtr t = Table::open(path);
    t->row(t->appendBlank()).setBlob("daten", "danach");
    t.reset();
    t = Table::open(path);
    EXPECT_EQ(t->row(t->recordCount()).blob("daten"), "danach");
}

INSTANTIATE_TEST_SUITE_P(Steps, DbfInterrupted,
                         ::testing::Combine(::testing::Range(0, int(std::size(kOperations))), ::testing::Range(1, 7)),
                         [](const auto& info) {
                             return std::string(kOperations[std::get<0>(info.param)].name) + "_after_" +
                                    std::to_string(std::get<1>(info.param));
                         });

// A step that the disk refuses is handled by the replacement itself, with the table still open:
// before the commit (the second file cannot be written, the journal cannot be put in place)
// everything is rolled back at once, no temporary file or journal is left and memory and disk
// hold the old table; after it (a rename refused) the table completes the replacement.
class DbfReplaceFails : public DbfInterrupted {};

TEST_P(DbfReplaceFails, RollsBackBeforeTheCommitCompletesAfterIt) {
    const Operation& op = kOperations[std::get<0>(GetParam())];
    const int k = std::get<1>(GetParam());
    const int commit = 2 + 1;
    TablePtr t = Table::open(path);
    {
        FailStep fail(k);
        if (k <= commit)
            EXPECT_THROW(op.run(*t), Error);
        else
            EXPECT_NO_THROW(op.run(*t));
    }
    EXPECT_EQ(dir.entries(), (QStringList{"zeit.dbf", "zeit.fpt"})) << "no temporary files or journal left";
    EXPECT_FALSE(replacementPending(path));
    std::vector<QString> expected = k <= commit ? op.oldNames : op.newNames;
    std::vector<QString> inMemory;
    for (int r = 1; r <= t->recordCount(); ++r) inMemory.push_back(t->row(r).trimmed("name"));
    EXPECT_EQ(inMemory, expected);
    // the open table goes on writing into files that match it
    const int r = t->appendBlank();
    t->row(r).setStr("name", "fuenf");
    t->row(r).setBlob("daten", blobOf("fuenf"));
    t.reset();
    expected.push_back("fuenf");
    EXPECT_EQ(contents(), expected);
}

INSTANTIATE_TEST_SUITE_P(Steps, DbfReplaceFails, ::testing::Combine(::testing::Range(0, 3), ::testing::Range(1, 6)),
                         [](const auto& info) {
                             return std::string(kOperations[std::get<0>(info.param)].name) + "_step_" +
                                    std::to_string(std::get<1>(info.param));
                         });

// A shared reader also completes a committed replacement before it reads.
TEST(DbfInterruptedRead, ReaderSeesTheCompletedPair) {
    TempFolder dir;
    const QString path = dir.file("t.dbf");
    {
        TablePtr t = Table::create(path, {C("n", 2), W("b")});
        for (int i = 0; i < 3; ++i) t->setBlob(t->appendBlank(), 1, QByteArray(200 * (i + 1), char('a' + i)));
        t->setDeleted(1, true);
        StopAfter stop(4);  // the side file renamed, the table file not yet
        EXPECT_THROW(t->pack(), dbf::testing::StopForTest);
    }
    TablePtr t = Table::open(path, OpenMode::Shared);
    ASSERT_EQ(t->recordCount(), 2);
    EXPECT_EQ(t->row(1).blob("b"), QByteArray(400, 'b'));
    EXPECT_EQ(t->row(2).blob("b"), QByteArray(600, 'c'));
}

// Interrupted while creating a table that did not exist: the table comes into being or not at all.
TEST(DbfInterruptedCreate, NewTable) {
    for (int k = 1; k <= dbf::testing::replacementSteps(2, 0); ++k) {
        SCOPED_TRACE(k);
        TempFolder dir;
        {
            StopAfter stop(k);
            EXPECT_THROW(Table::create(dir.file("neu.dbf"), {C("n", 2), W("b")}), dbf::testing::StopForTest);
        }
        if (k < 3) {
            EXPECT_THROW(Table::open(dir.file("neu.dbf")), Error) << k;
            Table::create(dir.file("neu.dbf"), {C("n", 2)});  // cleans up what was left
            EXPECT_EQ(dir.entries(), QStringList{"neu.dbf"}) << k;
        } else {
            TablePtr t = Table::open(dir.file("neu.dbf"));
            EXPECT_EQ(t->fieldCount(), 2) << k;
            EXPECT_EQ(dir.entries(), (QStringList{"neu.dbf", "neu.fpt"})) << k;
        }
    }
}

// A failed write before the commit, at any step of the new file's write, leaves the old files as
// they were, no temporary file behind, and the table usable; the reason is the operator's.
TEST(DbfReplaceFailure, UnwritableTemporaryFileRollsBack) {
    using platform::testing::WriteStep;
    for (WriteStep step : {WriteStep::Create, WriteStep::LastBlock, WriteStep::Flush, WriteStep::Close}) {
        SCOPED_TRACE(int(step));
        TempFolder dir;
        const QString path = dir.file("t.dbf");
        TablePtr t = Table::create(path, {C("n", 2)});
        t->appendBlank();
        t->setDeleted(1, true);
        const QByteArray before = dir.read("t.dbf");
        {
            testing_support::FailingWrites full(step, "t.dbf");
            try {
                t->pack();
                ADD_FAILURE() << "the pack went through";
            } catch (const Error& e) {
                EXPECT_EQ(e.message(), "Die Datei t.dbf kann nicht geschrieben werden: Der Datenträger ist voll.");
            }
        }
        EXPECT_EQ(dir.entries(), QStringList{"t.dbf"});
        EXPECT_EQ(dir.read("t.dbf"), before);
        EXPECT_EQ(t->recordCount(), 1);
        EXPECT_TRUE(t->isDeleted(1));
        t->row(t->appendBlank()).setStr("n", "ok");
        t.reset();
        t = Table::open(path);
        ASSERT_EQ(t->recordCount(), 2);
        EXPECT_EQ(t->row(2).trimmed("n"), "ok");
    }
}

// Links planted under the names a replacement of an older version wrote its new files and its
// journal under: the replacement never writes through them, and the next open takes them away
// as links.
TEST(DbfReplace, LinksUnderTemporaryNamesAreNeverWrittenThrough) {
    TempFolder dir;
    TempFolder elsewhere;
    elsewhere.write("wichtig.dbf", "nicht anfassen");
    TablePtr t = Table::create(dir.file("t.dbf"), {C("n", 2)});
    t->appendBlank();
    t->setDeleted(1, true);
    for (const char* planted : {"t.dbf.~new", "t.dbf.~rpl.tmp"})
        ASSERT_TRUE(QFile::link(elsewhere.file("wichtig.dbf"), dir.file(QString::fromLatin1(planted))));
    t->pack();
    EXPECT_EQ(t->recordCount(), 0);
    EXPECT_EQ(elsewhere.read("wichtig.dbf"), "nicht anfassen");
    t.reset();
    t = Table::open(dir.file("t.dbf"));
    EXPECT_EQ(dir.entries(), QStringList{"t.dbf"});
    EXPECT_EQ(elsewhere.entries(), QStringList{"wichtig.dbf"});
}
