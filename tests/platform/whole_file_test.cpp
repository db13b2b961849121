// Whole files replace old ones only complete: a failure at any step of the new file's write
// leaves the old file and nothing else, a link planted under the target's name or in the folder
// is never written through, and the in-place write for a held target goes only into a real file
// with room on the disk.
#include "platform/whole_file.h"
#include "platform/files.h"

#include "support/failing_writes.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using platform::testing::WriteStep;
using testing_support::FailingWrites;
using testing_support::TempFolder;

namespace {

// More than one block, so that the last block is not the first.
QByteArray payload() {
    QByteArray b;
    for (int i = 0; b.size() < 200 * 1024; ++i) b += QByteArray::number(i) + ',';
    return b;
}

struct StepCase {
    const char* name;
    WriteStep step;
    bool oldFile;  // an older file stands under the target's name
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class FailedStep : public ::testing::TestWithParam<StepCase> {};

}  // namespace

TEST_P(FailedStep, LeavesTheOldFileAndNothingElse) {
    const StepCase& c = GetParam();
    TempFolder dir;
    if (c.oldFile) dir.write("_Ext_Zeit.dbf", "die alte Kopie");
    const auto before = dir.snapshot();
    platform::WriteOutcome o;
    {
        FailingWrites full(c.step, "_Ext_Zeit");
        o = platform::replaceWholeFile(dir.file("_Ext_Zeit.dbf"), payload());
    }
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(dir.snapshot(), before);
    EXPECT_EQ(platform::reasonOf(dir.file("_Ext_Zeit.dbf"), o), "Der Datenträger ist voll.");

    // the same write once the disk has room again
    ASSERT_TRUE(platform::replaceWholeFile(dir.file("_Ext_Zeit.dbf"), payload()));
    EXPECT_EQ(dir.read("_Ext_Zeit.dbf"), payload());
    EXPECT_EQ(dir.entries(), QStringList{"_Ext_Zeit.dbf"});
    // other machines read the shared folder's copies
    EXPECT_TRUE(QFile::permissions(dir.file("_Ext_Zeit.dbf")) & QFileDevice::ReadOther);
}

INSTANTIATE_TEST_SUITE_P(Steps, FailedStep,
                         ::testing::Values(StepCase{"CreateOverOld", WriteStep::Create, true},
                                           StepCase{"LastBlockOverOld", WriteStep::LastBlock, true},
                                           StepCase{"FlushOverOld", WriteStep::Flush, true},
                                           StepCase{"CloseOverOld", WriteStep::Close, true},
                                           StepCase{"LastBlockNew", WriteStep::LastBlock, false},
                                           StepCase{"CloseNew", WriteStep::Close, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WholeFile, OnlyTheNamedTargetsFail) {
    TempFolder dir;
    FailingWrites full(WriteStep::Flush, "_Ext_Zeit");
    EXPECT_FALSE(platform::replaceWholeFile(dir.file("_Ext_Zeit.dbf"), "neu"));
    EXPECT_TRUE(platform::replaceWholeFile(dir.file("_Ext_ko_Disz.dbf"), "neu"));
    EXPECT_EQ(dir.entries(), QStringList{"_Ext_ko_Disz.dbf"});
}

// A target that is a link is replaced as the link; links planted under the names older versions
// wrote their temporary files under point nowhere the write goes.
TEST(WholeFile, LinksAreReplacedNeverWrittenThrough) {
    TempFolder dir;
    TempFolder elsewhere;
    elsewhere.write("wichtig.txt", "nicht anfassen");
    ASSERT_TRUE(QFile::link(elsewhere.file("wichtig.txt"), dir.file("_Ext_Zeit.dbf")));
    for (const char* planted : {"~ko_Zeit.tmp", "_Ext_Zeit.dbf.~new", "~ko_XXXXXX.tmp"})
        ASSERT_TRUE(QFile::link(elsewhere.file("wichtig.txt"), dir.file(QString::fromLatin1(planted))));

    ASSERT_TRUE(platform::replaceWholeFile(dir.file("_Ext_Zeit.dbf"), "neue Kopie"));
    EXPECT_EQ(elsewhere.read("wichtig.txt"), "nicht anfassen");
    EXPECT_FALSE(QFileInfo(dir.file("_Ext_Zeit.dbf")).isSymLink());
    EXPECT_EQ(dir.read("_Ext_Zeit.dbf"), "neue Kopie");
    EXPECT_EQ(elsewhere.entries(), QStringList{"wichtig.txt"});
}

namespace {

struct InPlaceCase {
    const char* name;
    bool link;    // the target is a link to a file elsewhere
    qint64 room;  // free space on the disk
    bool written;
};

void PrintTo(const InPlaceCase& c, std::ostream* os) { *os << c.name; }

class HeldTarget : public ::testing::TestWithParam<InPlaceCase> {
protected:
    void TearDown() override {
        platform::testing::setReplaceHook({});
        platform::testing::setFreeSpaceHook({});
    }
};

}  // namespace

// The rename refused as Windows refuses it while a reader holds the old copy open.
TEST_P(HeldTarget, GoesInPlaceOnlyIntoARealFileWithRoomForIt) {
    const InPlaceCase& c = GetParam();
    TempFolder dir;
    TempFolder elsewhere;
    const QByteArray old(1000, 'a');
    if (c.link) {
        elsewhere.write("wichtig.dbf", old);
        ASSERT_TRUE(QFile::link(elsewhere.file("wichtig.dbf"), dir.file("_Ext_Zeit.dbf")));
    } else {
        dir.write("_Ext_Zeit.dbf", old);
    }
    platform::testing::setReplaceHook([](const QString&, const QString&) -> std::optional<platform::ReplaceResult> {
        return platform::ReplaceResult::TargetInUse;
    });
    platform::testing::setFreeSpaceHook([&](const QString&) { return c.room; });
    const QByteArray shorter(600, 'b');
    platform::WholeFileOptions how;
    how.sync = false;
    how.inPlaceWhenHeld = true;
    const platform::WriteOutcome o = platform::replaceWholeFile(dir.file("_Ext_Zeit.dbf"), shorter, how);
    EXPECT_EQ(o.ok, c.written);
    if (c.link) {
        EXPECT_EQ(elsewhere.read("wichtig.dbf"), old);
    } else {
        EXPECT_EQ(dir.read("_Ext_Zeit.dbf"), c.written ? shorter : old);
    }
    if (!c.written && c.room < shorter.size()) {
        EXPECT_EQ(platform::reasonOf(dir.file("_Ext_Zeit.dbf"), o), "Der Datenträger ist voll.");
    }
    EXPECT_EQ(dir.entries(), QStringList{"_Ext_Zeit.dbf"}) << "no temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(Targets, HeldTarget,
                         ::testing::Values(InPlaceCase{"RealFileWithRoom", false, 1 << 20, true},
                                           InPlaceCase{"RoomForExactlyTheNewLength", false, 600, true},
                                           InPlaceCase{"NoRoomForTheNewLength", false, 599, false},
                                           InPlaceCase{"ALink", true, 1 << 20, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WholeFile, AHeldTargetWithoutTheFallbackStaysAndSaysWhy) {
    TempFolder dir;
    dir.write("Liste.html", "alt");
    platform::testing::setReplaceHook([](const QString&, const QString&) -> std::optional<platform::ReplaceResult> {
        return platform::ReplaceResult::TargetInUse;
    });
    const platform::WriteOutcome o = platform::replaceWholeFile(dir.file("Liste.html"), "neu");
    platform::testing::setReplaceHook({});
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(dir.read("Liste.html"), "alt");
    EXPECT_EQ(platform::reasonOf(dir.file("Liste.html"), o),
              "Die Datei Liste.html wird von einem anderen Programm benutzt.");
    EXPECT_EQ(dir.entries(), QStringList{"Liste.html"});
}
