// The two naming rules every writer shares: the age group of a singles discipline and the safe
// file-name component.
#include "store/age_group.h"
#include "store/file_names.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* in;
    const char* out;
};

TEST(AgeGroupOf, WritesTheCutSeniorsNameOutInFull) {
    const Case cases[] = {
        {"Seniorinnen/Senio", "Seniorinnen/Senioren"},
        {"Seniorinnen/Senioren", "Seniorinnen/Senioren"},
        {"Seniorinnen 40", "Seniorinnen 40"},
        {"Herren A", "Herren A"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(store::ageGroupOf(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(SafeFileName, MendsOnlyWhatCannotStandInAFileName) {
    const Case cases[] = {
        {"Damen/Herren A", "Damen_Herren A"},
        {"E_A__HERREN A", "E_A__HERREN A"},
        {"Jugend Ü18", "Jugend Ü18"},
        {"a\\b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i"},
        {"..", "__"},
        {"name.", "name_"},
        {"name ", "name_"},
        {"", "_"},
        {"tab\there", "tab_here"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(store::safeFileName(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// Names Windows takes for devices get "_" after their stem, in any case and with any extension;
// names that only begin like one stay.
TEST(SafeFileName, DeviceNamesGetAnUnderscoreAfterTheirStem) {
    struct DeviceCase {
        const char* name;
        const char* extension;
        const char* out;
    };
    const DeviceCase cases[] = {
        {"CON", "", "CON_"},
        {"con", ".html", "con_.html"},
        {"NUL.DBF", "", "NUL_.DBF"},
        {"AUX", ".DBF", "AUX_.DBF"},
        {"Prn.x.y", "", "Prn_.x.y"},
        {"COM1", ".html", "COM1_.html"},
        {"com9", "", "com9_"},
        {"LPT1", "", "LPT1_"},
        {"lpt9.txt", "", "lpt9_.txt"},
        {"COM0", "", "COM0"},
        {"COM10", "", "COM10"},
        {"LPT", "", "LPT"},
        {"CONSOLE", ".html", "CONSOLE.html"},
        {"Nulldurchgang", "", "Nulldurchgang"},
        {"E_A__CON", ".DBF", "E_A__CON.DBF"},
        {"CON.", "", "CON_"},
    };
    for (const DeviceCase& c : cases)
        EXPECT_EQ(store::safeFileName(QString::fromUtf8(c.name), QString::fromUtf8(c.extension)),
                  QString::fromUtf8(c.out))
            << c.name;
}

TEST(SafeFileName, NoBuiltNameIsLongerThan200Characters) {
    const QString longName(300, QLatin1Char('a'));
    EXPECT_EQ(store::safeFileName(longName), QString(200, QLatin1Char('a')));
    EXPECT_EQ(store::safeFileName(longName, ".html"), QString(195, QLatin1Char('a')) + ".html");
    // a cut that ends in a dot or a blank is mended as any such end
    EXPECT_EQ(store::safeFileName(QString(199, QLatin1Char('a')) + " . xyz"), QString(199, QLatin1Char('a')) + "_");
    // a letter outside the basic plane is never cut in half
    const QString wide = QString(195, QLatin1Char('a')) + QString::fromUtf8("😀😀😀");
    const QString cut = store::safeFileName(wide, ".DBF");
    EXPECT_LE(cut.size(), 200);
    EXPECT_FALSE(cut.left(cut.size() - 4).back().isHighSurrogate());
    EXPECT_EQ(store::safeFileName("CON." + longName).size(), 200);
    EXPECT_TRUE(store::safeFileName("CON." + longName).startsWith("CON_."));
}

}  // namespace
