// Locks against other programs: a second process holds or tries a table while this one works.
#include "dbf/table.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace dbf;
using testing_support::TempFolder;

namespace {

// Result of an open in the other process.
enum class Outcome : char { Opened = 'K', InUse = 'U', OtherError = 'E' };

// Another process that opens a table, reports how that went and keeps it open until release().
class OtherProcess {
public:
    OtherProcess(const QString& path, OpenMode mode) {
        int ready[2], release[2];
        if (pipe(ready) != 0 || pipe(release) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            char status = char(Outcome::Opened);
            TablePtr t;
            try {
                t = Table::open(path, mode);
            } catch (const Error& e) {
                status = char(e.kind() == ErrorKind::InUse ? Outcome::InUse : Outcome::OtherError);
            } catch (...) {
                status = char(Outcome::OtherError);
            }
            (void)!write(ready[1], &status, 1);
            char c;
            (void)!read(release[0], &c, 1);  // until the parent lets go
            _exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        m_release = release[1];
        char c = 0;
        if (read(ready[0], &c, 1) == 1) m_outcome = Outcome(c);
        ::close(ready[0]);
    }
    ~OtherProcess() { release(); }
    Outcome outcome() const { return m_outcome; }
    void release() {
        if (m_pid <= 0) return;
        ::close(m_release);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    int m_release = -1;
    Outcome m_outcome = Outcome::OtherError;
};

Outcome tryOpen(const QString& path, OpenMode mode) { return OtherProcess(path, mode).outcome(); }

void expectInUse(const std::function<void()>& f, const char* what) {
    try {
        f();
        ADD_FAILURE() << what << ": no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::InUse) << what;
        EXPECT_EQ(e.number(), 1705) << what;
        EXPECT_TRUE(e.message().contains("teiln.dbf")) << what << ": " << e.message().toStdString();
    }
}

class DbfLocks : public ::testing::Test {
protected:
    TempFolder dir;
    QString path;
    void SetUp() override {
        path = dir.file("teiln.dbf");
        TablePtr t = Table::create(path, {C("name", 4), W("b")});
        t->row(t->appendBlank()).setStr("name", "a");
        t->row(1).setBlob("b", "x");
    }
};

}  // namespace

TEST_F(DbfLocks, ExclusiveHolderRefusesEveryOpen) {
    OtherProcess holder(path, OpenMode::Exclusive);
    ASSERT_EQ(holder.outcome(), Outcome::Opened);
    expectInUse([&] { Table::open(path, OpenMode::Exclusive); }, "exclusive");
    expectInUse([&] { Table::open(path, OpenMode::Shared); }, "shared");
    expectInUse([&] { Table::create(path, {C("x", 1)}); }, "create over it");
    holder.release();
    TablePtr t = Table::open(path);
    EXPECT_EQ(t->row(1).trimmed("name"), "a") << "the refused create changed nothing";
}

// Temporary files beside a table that another program holds may be its replacement in the
// making: an open that is refused leaves them alone.
TEST_F(DbfLocks, RefusedOpenLeavesTheHoldersTemporaryFiles) {
    OtherProcess holder(path, OpenMode::Exclusive);
    ASSERT_EQ(holder.outcome(), Outcome::Opened);
    dir.write("teiln.dbf.~new", "halb geschrieben");
    dir.write("teiln.fpt.~new", "halb geschrieben");
    expectInUse([&] { Table::open(path); }, "exclusive");
    expectInUse([&] { Table::open(path, OpenMode::Shared); }, "shared");
    EXPECT_TRUE(dir.exists("teiln.dbf.~new"));
    EXPECT_TRUE(dir.exists("teiln.fpt.~new"));
    holder.release();
    Table::open(path);  // now they are leftovers of an interrupted replacement
    EXPECT_FALSE(dir.exists("teiln.dbf.~new"));
    EXPECT_FALSE(dir.exists("teiln.fpt.~new"));
}

TEST_F(DbfLocks, ReadersShareButKeepWritersOut) {
    OtherProcess reader(path, OpenMode::Shared);
    ASSERT_EQ(reader.outcome(), Outcome::Opened);
    EXPECT_NO_THROW(Table::open(path, OpenMode::Shared));
    expectInUse([&] { Table::open(path, OpenMode::Exclusive); }, "exclusive");
    // a copy is not written over a file that a reader holds
    TablePtr other = Table::createTemp({C("name", 4)});
    expectInUse([&] { other->saveAs(path); }, "saveAs over it");
    reader.release();
    EXPECT_NO_THROW(other->saveAs(path));
}

TEST_F(DbfLocks, HeldAcrossEveryReplacement) {
    TablePtr t = Table::open(path);
    EXPECT_EQ(tryOpen(path, OpenMode::Shared), Outcome::InUse);
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"pack", [&] { t->pack(); }},
        {"insertBlank", [&] { t->insertBlank(0); }},
        {"zap", [&] { t->zap(); }},
    };
    for (const auto& [what, step] : steps) {
        step();
        EXPECT_EQ(tryOpen(path, OpenMode::Exclusive), Outcome::InUse) << what;
        EXPECT_EQ(tryOpen(path, OpenMode::Shared), Outcome::InUse) << what;
        t->row(t->appendBlank()).setBlob("b", "still writable");
    }
    t.reset();
    EXPECT_EQ(tryOpen(path, OpenMode::Exclusive), Outcome::Opened);
}

TEST_F(DbfLocks, CreatedTableIsHeld) {
    TablePtr t = Table::create(dir.file("neu.dbf"), {C("x", 1)});
    EXPECT_EQ(tryOpen(dir.file("neu.dbf"), OpenMode::Shared), Outcome::InUse);
    TablePtr again = Table::create(path, {C("name", 4)});  // over an old file this process let go
    EXPECT_EQ(tryOpen(path, OpenMode::Shared), Outcome::InUse);
}

// The lock belongs to the open file: within one program a table is opened once and shared
// through its aliases.
TEST_F(DbfLocks, SecondExclusiveOpenInTheSameProgram) {
    TablePtr t = Table::open(path);
    expectInUse([&] { Table::open(path); }, "second open");
}
