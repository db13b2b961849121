// Network paths: which computer they name, whether that is this one, and the local path that a
// path into the own share stands for (on this system: under the shared folder).
#include "platform/network.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {

const QString kShared = QStringLiteral("/home/desk/EXTERNE_v_ERGEBNISANZEIGE");

struct PathCase {
    const char* path;
    const char* own;
    bool network;
    bool ours;
    const char* local;         // what localPathOf gives
    const char* windowsLocal;  // and what it gives on Windows
};

}  // namespace

TEST(NetworkPaths, NameTheWholeComputerPartWithoutRegardToCase) {
    const PathCase cases[] = {
        // the own share, as typed and as Qt's dialogs return it
        {R"(\\KOLAP\EXTERNE_v_ERGEBNISANZEIGE\vom__VYK__erzeugte__KO-Endrunden\E_A__HERREN.DBF)", "KOLAP", true, true,
         "/home/desk/EXTERNE_v_ERGEBNISANZEIGE/vom__VYK__erzeugte__KO-Endrunden/E_A__HERREN.DBF",
         R"(C:\EXTERNE_v_ERGEBNISANZEIGE\vom__VYK__erzeugte__KO-Endrunden\E_A__HERREN.DBF)"},
        {"//kolap/EXTERNE_v_ERGEBNISANZEIGE/E_A.DBF", "KOLAP", true, true,
         "/home/desk/EXTERNE_v_ERGEBNISANZEIGE/E_A.DBF", "C:/EXTERNE_v_ERGEBNISANZEIGE/E_A.DBF"},
        {R"(\\KoLap\EXTERNE_v_ERGEBNISANZEIGE)", "kolap", true, true, "/home/desk/EXTERNE_v_ERGEBNISANZEIGE",
         R"(C:\EXTERNE_v_ERGEBNISANZEIGE)"},
        // another computer, also one whose name begins with the own one or is part of it
        {R"(\\KOLAP2\EXTERNE_v_ERGEBNISANZEIGE\E_A.DBF)", "KOLAP", true, false,
         R"(\\KOLAP2\EXTERNE_v_ERGEBNISANZEIGE\E_A.DBF)", R"(\\KOLAP2\EXTERNE_v_ERGEBNISANZEIGE\E_A.DBF)"},
        {R"(\\KO\EXTERNE_v_ERGEBNISANZEIGE\E_A.DBF)", "KOLAP", true, false, R"(\\KO\EXTERNE_v_ERGEBNISANZEIGE\E_A.DBF)",
         R"(\\KO\EXTERNE_v_ERGEBNISANZEIGE\E_A.DBF)"},
        // no network name of its own: no network path is this computer's
        {R"(\\KOLAP\EXTERNE_v_ERGEBNISANZEIGE\E_A.DBF)", "", true, false,
         R"(\\KOLAP\EXTERNE_v_ERGEBNISANZEIGE\E_A.DBF)", R"(\\KOLAP\EXTERNE_v_ERGEBNISANZEIGE\E_A.DBF)"},
        // out of the share by ".." stays a network path (on Windows the folders are taken as they stand)
        {R"(\\KOLAP\EXTERNE_v_ERGEBNISANZEIGE\..\..\etc\E_A.DBF)", "KOLAP", true, true,
         R"(\\KOLAP\EXTERNE_v_ERGEBNISANZEIGE\..\..\etc\E_A.DBF)", R"(C:\EXTERNE_v_ERGEBNISANZEIGE\..\..\etc\E_A.DBF)"},
        // local paths are no network paths
        {"/media/stick/E_A__HERREN.DBF", "KOLAP", false, false, "/media/stick/E_A__HERREN.DBF",
         "/media/stick/E_A__HERREN.DBF"},
        {R"(\KOLAP\E_A.DBF)", "KOLAP", false, false, R"(\KOLAP\E_A.DBF)", R"(\KOLAP\E_A.DBF)"},
    };
    for (const PathCase& c : cases) {
        const QString path = QString::fromUtf8(c.path), own = QString::fromUtf8(c.own);
        EXPECT_EQ(platform::isNetworkPath(path), c.network) << c.path;
        EXPECT_EQ(platform::pointsToThisComputer(path, own), c.ours) << c.path << " / " << c.own;
        EXPECT_EQ(platform::localPathOf(path, own, kShared, platform::System::Other), QString::fromUtf8(c.local))
            << c.path;
        EXPECT_EQ(platform::localPathOf(path, own, kShared, platform::System::Windows),
                  QString::fromUtf8(c.windowsLocal))
            << c.path;
    }
    EXPECT_EQ(platform::networkComputer(R"(\\KOLAP2\share\x)"), "KOLAP2");
    EXPECT_EQ(platform::networkComputer("//KOLAP"), "KOLAP");
    EXPECT_EQ(platform::networkComputer("/media/x"), "");
}
