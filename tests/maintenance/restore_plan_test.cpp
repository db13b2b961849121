// The restore's decisions on the names a backup folder holds: when it stops, what the missing
// box lists (in the order of a floppy or a folder), when the doubles question is asked, and
// which tables come back with which side files.
#include "maintenance/restore_plan.h"

#include <gtest/gtest.h>

using maintenance::planRestore;
using maintenance::RestoreItem;

namespace {

const QStringList kMainTables{"zeit", "ko_teiln", "ko_disz", "spiele", "schiris"};

QString itemsText(const std::vector<RestoreItem>& items) {
    QStringList out;
    for (const RestoreItem& it : items) out << it.table + (it.side ? "+" : "");
    return out.join(' ');
}

struct PlanCase {
    const char* name;
    QStringList present;
    bool floppy;
    bool stop;
    const char* missing;
    bool askDoubles;
    const char* takenWithYes;  // the tables, "+" with side files
    const char* takenWithNo;
};

const PlanCase kPlans[] = {
    {"whole_backup", kMainTables + QStringList{"koconfig", "Doppel_Mldg"}, false, false, "", true,
     "zeit+ ko_teiln+ ko_disz+ spiele+ schiris+ Doppel_Mldg+ koconfig",
     "zeit+ ko_teiln+ ko_disz+ spiele+ schiris+ koconfig"},
    // a floppy's doubles come without asking and without their side file
    {"whole_floppy", kMainTables + QStringList{"koconfig", "Doppel_Mldg"}, true, false, "", false,
     "zeit+ ko_teiln+ ko_disz+ spiele+ schiris+ Doppel_Mldg koconfig",
     "zeit+ ko_teiln+ ko_disz+ spiele+ schiris+ Doppel_Mldg koconfig"},
    {"without_config_and_doubles", kMainTables, false, false, "Doppel_Mldg.dbf,  koconfig.dbf", false,
     "zeit+ ko_teiln+ ko_disz+ spiele+ schiris+", "zeit+ ko_teiln+ ko_disz+ spiele+ schiris+"},
    {"floppy_without_config_and_doubles", kMainTables, true, false, "koconfig.dbfDoppel_Mldg.dbf", false,
     "zeit+ ko_teiln+ ko_disz+ spiele+ schiris+", "zeit+ ko_teiln+ ko_disz+ spiele+ schiris+"},
    {"federation_tables_come_along", kMainTables + QStringList{"koconfig", "Doppel_Mldg", "Tournament", "Spieler_ttr"},
     false, false, "", true, "zeit+ ko_teiln+ ko_disz+ spiele+ schiris+ Doppel_Mldg+ koconfig Spieler_ttr+ Tournament+",
     "zeit+ ko_teiln+ ko_disz+ spiele+ schiris+ koconfig Spieler_ttr+ Tournament+"},
    // a main table missing stops everything, and the others are listed after it
    {"a_main_table_missing",
     {"zeit", "ko_disz", "spiele", "schiris", "Doppel_Mldg"},
     false,
     true,
     "ko_teiln.dbf,  koconfig.dbf",
     false,
     "",
     ""},
    {"empty_folder",
     {},
     false,
     true,
     "zeit.dbf,  ko_teiln.dbf,  ko_disz.dbf,  spiele.dbf,  schiris.dbf,  Doppel_Mldg.dbf,  koconfig.dbf",
     false,
     "",
     ""},
};

class RestorePlan : public testing::TestWithParam<PlanCase> {};

TEST_P(RestorePlan, AsTheCaseSays) {
    const PlanCase& c = GetParam();
    const auto p = planRestore(c.present, c.floppy);
    EXPECT_EQ(p.stop, c.stop);
    EXPECT_EQ(p.missing, c.missing);
    EXPECT_EQ(p.askDoubles, c.askDoubles);
    EXPECT_EQ(itemsText(p.items(true)), c.takenWithYes);
    EXPECT_EQ(itemsText(p.items(false)), c.takenWithNo);
}

INSTANTIATE_TEST_SUITE_P(Restore, RestorePlan, testing::ValuesIn(kPlans),
                         [](const testing::TestParamInfo<PlanCase>& i) { return std::string(i.param.name); });

}  // namespace
