// Paths as Windows programs write them, read as text on every system: drive letters, the
// shared folder's Windows name, the parts of a path and the server part shown to the operator;
// the floppy's place on each system.
#include "platform/drive_paths.h"
#include "platform/network.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

// Runs tables of sample paths through the path helpers and compares what each returns with the
// expected text or flag. The paths are judged by their characters alone, so the Windows forms can
// be checked on any system. Where the answer depends on the system, as for the floppy, it is
// passed in as an argument. The checks in the loops do not stop the test, so one run reports each
// failing row, with its path as the label.
TEST(DrivePaths, DriveLettersAndTheSharedFolderAreReadAsText) {
    struct Case {
        const char* path;
        bool driveC;
        bool anyDrive;
        bool shared;
    };
    // The drive and the folder name must both fit for the shared folder: the D: row has the right
    // name on the wrong drive, and C:\EXTERNE_v_ERGEBNIS breaks off after 21 characters.
    const Case cases[] = {
        {R"(C:\EXTERNE_v_ERGEBNISANZEIGE)", true, true, true},
        {R"(c:/Externe_v_Ergebnisanzeige/vom__VYK__erzeugte__KO-Endrunden)", true, true, true},
        {R"(C:\EXTERNE_v_ERGEBNISANZEIGE2\)", true, true, true},  // the first 28 characters count
        {R"(C:\EXTERNE_v_ERGEBNIS)", true, true, false},
        {R"(C:\KO\vyk__n__ko)", true, true, false},
        {R"(D:\EXTERNE_v_ERGEBNISANZEIGE)", false, true, false},
        {R"(\\PC1\EXTERNE_v_ERGEBNISANZEIGE)", false, false, false},
        {"/home/desk/EXTERNE_v_ERGEBNISANZEIGE", false, false, false},
        {"C", false, false, false},
        {"", false, false, false},
    };
    for (const Case& c : cases) {
        const QString p = QString::fromUtf8(c.path);
        EXPECT_EQ(platform::onDrive(p, QLatin1Char('C')), c.driveC) << c.path;
        // The letter asked for may be in either case, just like the one in the path.
        EXPECT_EQ(platform::onDrive(p, QLatin1Char('c')), c.driveC) << c.path;
        EXPECT_EQ(platform::hasDriveLetter(p), c.anyDrive) << c.path;
        EXPECT_EQ(platform::namesSharedFolder(p), c.shared) << c.path;
    }
}

TEST(DrivePaths, TheFloppyIsDriveAOnlyOnWindows) {
    using platform::System;
    EXPECT_EQ(platform::floppyFolder(System::Windows), "A:/");
    EXPECT_TRUE(platform::floppyFolder(System::Other).isEmpty());  // no drive A:

    struct Case {
        const char* path;
        bool alsoB;
        bool windows;  // onFloppy on Windows; never elsewhere
    };
    // Drive B counts only when alsoB is set, which is why "B:\" stands here twice with different
    // results. A leading blank is skipped, but the letter needs its colon and must open the path:
    // "A" and "/media/A:" are no floppy.
    const Case cases[] = {
        {"A:\\", false, true},
        {"a:/KO__COPY", false, true},
        {" A:\\sicher", false, true},
        {"B:\\", false, false},
        {"B:\\", true, true},
        {"b:", true, true},
        {"C:\\KO\\KO__COPY", true, false},
        {"\\\\A\\share", true, false},
        {"/media/A:", true, false},
        {"A", true, false},
        {"", true, false},
    };
    for (const Case& c : cases) {
        const QString p = QString::fromUtf8(c.path);
        EXPECT_EQ(platform::onFloppy(p, c.alsoB, System::Windows), c.windows) << c.path << " " << c.alsoB;
        // Elsewhere even "A:\" is no floppy, whatever alsoB says.
        EXPECT_FALSE(platform::onFloppy(p, c.alsoB, System::Other)) << c.path;
    }
}

TEST(DrivePaths, PartsOfAPathWithEitherSeparator) {
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
        const char* server;
    };
    // Folder and name part at the last separator, so \\PC10 splits into "\" and "PC10". The server
    // part runs up to and including the third separator and is shown with backslashes:
    // //PC10/EXTERNE_v_ERGEBNISANZEIGE2/x.dbf gives \\PC10\.
    const Case cases[] = {
        {R"(\\PC10\EXTERNE_v_ERGEBNISANZEIGE\_Ext_ko_Teiln.dbf)", R"(\\PC10\EXTERNE_v_ERGEBNISANZEIGE)",
         "_Ext_ko_Teiln.dbf", R"(\\PC10\)"},
        {"//PC10/EXTERNE_v_ERGEBNISANZEIGE2/x.dbf", "//PC10/EXTERNE_v_ERGEBNISANZEIGE2", "x.dbf", R"(\\PC10\)"},
        {R"(C:\Turnier\x.dbf)", R"(C:\Turnier)", "x.dbf", R"(C:\Turnier\x.dbf)"},  // fewer than three: whole
        {R"(\\PC10)", R"(\)", "PC10", R"(\\PC10)"},
        {"x.dbf", "", "x.dbf", "x.dbf"},
    };
    for (const Case& c : cases) {
        const QString p = QString::fromUtf8(c.path);
        EXPECT_EQ(platform::folderOf(p), QString::fromUtf8(c.folder)) << c.path;
        EXPECT_EQ(platform::fileNameOf(p), QString::fromUtf8(c.name)) << c.path;
        EXPECT_EQ(platform::serverPart(p), QString::fromUtf8(c.server)) << c.path;
    }
}

TEST(DrivePaths, FolderTextsAreComparedWithoutCaseSeparatorsAndClosingSeparators) {
    EXPECT_TRUE(platform::sameFolderText(R"(C:\KO\)", "c:/ko"));
    // Blanks around the text are dropped before the closing separator is.
    EXPECT_TRUE(platform::sameFolderText(" /tmp/ko/ ", "/tmp/ko"));
    EXPECT_FALSE(platform::sameFolderText(R"(C:\KO\vyk__n__ko)", R"(C:\KO)"));
    EXPECT_FALSE(platform::sameFolderText("", R"(C:\KO)"));
}
