// Where the program's folders lie on each system, and how the texts for the operator name them.
#include "platform/folders.h"

#include <gtest/gtest.h>

using platform::System;

// Checks where the shared folder lies and how a folder is named to the operator, with system and
// home folder passed in so that both variants run on any machine. On Windows the home folder plays
// no part; elsewhere the shared folder is joined to it with a single slash, whether or not it ends
// in one.
TEST(Folders, TheSharedFolderLiesOnDriveCOnWindowsAndInTheHomeFolderElsewhere) {
    EXPECT_EQ(platform::sharedFolderOf(System::Windows, "C:/Users/desk"), "C:/EXTERNE_v_ERGEBNISANZEIGE");
    EXPECT_EQ(platform::sharedFolderOf(System::Other, "/home/desk"), "/home/desk/EXTERNE_v_ERGEBNISANZEIGE");
    EXPECT_EQ(platform::sharedFolderOf(System::Other, "/home/desk/"), "/home/desk/EXTERNE_v_ERGEBNISANZEIGE");
}

TEST(Folders, TextsNameTheWindowsFolderOnWindowsAndTheRealOneElsewhere) {
    const QString home = QStringLiteral("/home/desk");
    const struct {
        const char* windowsText;
        const char* folder;
        const char* elsewhere;
    } cases[] = {
        {R"(C:\EXTERNE_v_ERGEBNISANZEIGE\DOPPEL_MELDUNGEN\)", "/home/desk/EXTERNE_v_ERGEBNISANZEIGE/DOPPEL_MELDUNGEN",
         "~/EXTERNE_v_ERGEBNISANZEIGE/DOPPEL_MELDUNGEN/"},
        {R"(C:\EXTERNE_v_ERGEBNISANZEIGE\DOPPEL_MELDUNGEN\)", "/home/desk/EXTERNE_v_ERGEBNISANZEIGE/DOPPEL_MELDUNGEN/",
         "~/EXTERNE_v_ERGEBNISANZEIGE/DOPPEL_MELDUNGEN/"},
        {"C:EXTERNE_v_ERGEBNIS...", "/home/desk/EXTERNE_v_ERGEBNISANZEIGE", "~/EXTERNE_v_ERGEBNISANZEIGE"},
        {R"( ..\ko__copy \ )", "/home/desk/turnier/./KO__COPY", "~/turnier/KO__COPY/"},
        {R"( ..\ko__copy \ )", "/srv/turnier/KO__COPY", "/srv/turnier/KO__COPY/"},
        {R"(..\Neu)", "/home/desk2/Neu", "/home/desk2/Neu"},  // another user's home
        {R"(C:\)", "/home/desk", "~/"},
        {R"(C:\)", "/", "/"},
    };
    for (const auto& c : cases) {
        const QString windowsText = QString::fromUtf8(c.windowsText), folder = QString::fromUtf8(c.folder);
        // On Windows the text comes back unchanged, odd blanks and dots included; the real folder
        // is not used.
        EXPECT_EQ(platform::shownFolder(windowsText, folder, System::Windows, home), windowsText) << c.windowsText;
        // Elsewhere the real folder is tidied and the home part becomes "~". The closing slash
        // follows the Windows text, not the folder: "C:\" with /home/desk gives "~/", while
        // "..\Neu" gets none. The root stays "/" and is not doubled.
        EXPECT_EQ(platform::shownFolder(windowsText, folder, System::Other, home), QString::fromUtf8(c.elsewhere))
            << c.windowsText;
    }
}
