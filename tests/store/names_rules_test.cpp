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

}  // namespace
