// The disk refusing a call through the file interface: the table engine reports it in German and
// leaves the table as it was, on disk and in memory.
#include "dbf/table.h"
#include "support/file_faults.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <functional>

using namespace dbf;
using testing_support::FileFaults;
using testing_support::TempFolder;

namespace {

// Checks that a change refused by the disk ends in an Io error with the right German text and
// leaves files and records untouched. Each case brings one function that sets up the fault and one
// that makes the change meant to run into it. The test builds a table of three records, sets up
// the fault, notes the state, makes the change and compares. After that it writes once more
// without the fault and reopens the table to see that it still works.
struct Refusal {
    const char* what;
    std::function<void(FileFaults&, Table&)> arrange;
    std::function<void(Table&)> change;
    const char* message;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.what; }

const Refusal kRefusals[] = {
    {"a full disk on a record write",
     [](FileFaults& faults, Table& t) {
         // This write must come before the fault is set, so that it goes through. "anna" is then
         // part of the state noted afterwards, which the refused change must keep.
         t.row(1).setStr("name", "anna");  // the header's date is written by now
         faults.failInPlaceWrite(1);
     },
     [](Table& t) { t.row(2).setStr("name", "dora"); },
     "Satz 2 der Tabelle zeit.dbf kann nicht geschrieben werden: Der Datenträger ist voll."},
    {"a failed flush of the new file", [](FileFaults& faults, Table&) { faults.failFlush(QStringLiteral(".~new")); },
     [](Table& t) { t.pack(); }, "Die Datei zeit.dbf kann nicht geschrieben werden: Der Datenträger ist voll."},
    {"a failed rename of the journal", [](FileFaults& faults, Table&) { faults.failRename(QStringLiteral(".~rpl")); },
     [](Table& t) { t.pack(); }, "Die Datei zeit.dbf kann nicht ersetzt werden."},
};

class DiskRefusal : public ::testing::TestWithParam<Refusal> {};

// Records count from 1, so the last number is included; the one marked deleted is compared as
// well.
std::vector<QByteArray> records(const Table& t) {
    std::vector<QByteArray> out;
    for (int r = 1; r <= t.recordCount(); ++r) out.push_back(t.rawRecord(r));
    return out;
}

}  // namespace

TEST_P(DiskRefusal, TellsWhyAndLeavesTheTableAsItWas) {
    const Refusal& c = GetParam();
    TempFolder dir;
    const QString path = dir.file("zeit.dbf");
    TablePtr t = Table::create(path, {C("name", 6), W("daten")});
    for (const char* n : {"eins", "zwei", "drei"}) {
        const int r = t->appendBlank();
        t->row(r).setStr("name", n);
        t->row(r).setBlob("daten", QByteArray("Daten von ") + n);
    }
    // Gives pack() a record to drop; the count of 3 at the end shows that the refused pack dropped
    // none.
    t->setDeleted(3, true);
    {
        FileFaults faults;
        c.arrange(faults, *t);
        // Taken after arrange, which may itself write to the table, and before the change. Files
        // and records in memory are noted separately, since either could change without the other.
        const auto before = dir.snapshot();
        const std::vector<QByteArray> held = records(*t);
        try {
            c.change(*t);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), ErrorKind::Io);
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
        EXPECT_EQ(dir.snapshot(), before) << "no file changed, no new file left";
        EXPECT_EQ(records(*t), held);
    }
    // the table goes on as usual
    t->row(2).setStr("name", "emil");
    // Lets go of the table first, so that the values below come from a fresh opening of the files.
    t.reset();
    t = Table::open(path);
    ASSERT_EQ(t->recordCount(), 3);
    EXPECT_EQ(t->row(2).trimmed("name"), "emil");
    EXPECT_EQ(t->row(2).blob("daten"), "Daten von zwei");
}

// The case names contain blanks, which GoogleTest does not accept in test names, so caseName makes
// the names from them.
INSTANTIATE_TEST_SUITE_P(Faults, DiskRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return testing_support::caseName(info.param.what); });
