// The operator's reason for a failed write: what a look at the disk, the folder and the file
// found, never the system's English text; "held by another program" only when a lock test
// shows it.
#include "platform/file_errors.h"

#include "dbf/table.h"
#include "support/held_table.h"
#include "support/test_support.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cerrno>

using testing_support::TempFolder;

TEST(FileErrors, TheReasonFollowsWhatTheLookFound) {
    struct Case {
        const char* what;
        platform::FileFacts facts;
        const char* reason;
    };
    // facts a root account cannot bring about on a real disk
    const Case cases[] = {
        {"disk full", {ENOSPC, false, true, true, false}, "Der Datenträger ist voll."},
        {"quota exceeded", {EDQUOT, false, true, true, false}, "Der Datenträger ist voll."},
        {"disk full wins over a held file", {ENOSPC, true, true, true, false}, "Der Datenträger ist voll."},
        {"no folder", {ENOENT, false, false, false, false}, "Den Ordner /turnier/daten gibt es nicht."},
        {"read-only folder", {EACCES, false, true, false, false}, "Keine Schreibrechte für den Ordner /turnier/daten."},
        {"read-only medium", {EROFS, false, true, false, false}, "Keine Schreibrechte für den Ordner /turnier/daten."},
        {"held", {EACCES, true, true, true, false}, "Die Datei zeit.dbf wird von einem anderen Programm benutzt."},
        {"read-only file", {EACCES, false, true, true, true}, "Die Datei zeit.dbf ist schreibgeschützt."},
        {"access refused, nothing found",
         {EACCES, false, true, true, false},
         "Die Datei zeit.dbf konnte nicht geschrieben werden (Fehler 13)."},
        {"input/output error",
         {EIO, false, true, true, false},
         "Die Datei zeit.dbf konnte nicht geschrieben werden (Fehler 5)."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::reasonText("/turnier/daten/zeit.dbf", c.facts), QString::fromUtf8(c.reason)) << c.what;
}

TEST(FileErrors, HeldOnlyWhileAnotherProcessHoldsTheFile) {
    TempFolder dir;
    const QString path = dir.file("ko_teiln.dbf");
    dbf::Table::create(path, {dbf::FieldDef{"n", 'C', 2, 0}});
    EXPECT_FALSE(platform::heldByAnother(path));
    EXPECT_FALSE(platform::heldByAnother(dir.file("fehlt.dbf")));
    for (dbf::OpenMode mode : {dbf::OpenMode::Shared, dbf::OpenMode::Exclusive}) {
        testing_support::HeldElsewhere held(path, mode);
        ASSERT_TRUE(held.holding());
        EXPECT_TRUE(platform::heldByAnother(path)) << int(mode);
        EXPECT_EQ(platform::writeFailureReason(path, EACCES),
                  "Die Datei ko_teiln.dbf wird von einem anderen Programm benutzt.");
        // the same error number without a lock test to show it is no "held"
        EXPECT_NE(platform::writeFailureReason(dir.file("anders.dbf"), EACCES),
                  "Die Datei anders.dbf wird von einem anderen Programm benutzt.");
    }
    EXPECT_FALSE(platform::heldByAnother(path)) << "the lock went with the other process";
    // the look changes nothing in the folder
    EXPECT_EQ(dir.entries(), QStringList{"ko_teiln.dbf"});
}

TEST(FileErrors, AMissingFolderIsNamed) {
    TempFolder dir;
    const QString path = QDir(dir.path()).filePath("weg/zeit.dbf");
    EXPECT_EQ(platform::writeFailureReason(path, ENOENT),
              QStringLiteral("Den Ordner %1 gibt es nicht.").arg(QDir::toNativeSeparators(dir.file("weg"))));
}
