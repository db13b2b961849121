// The configuration page's content without widgets: the 27 discipline rows and the general
// settings, loaded from the tables and the settings of the run. The page's widgets bind to it;
// saving (config_save.h) reads it back.
#pragma once

#include "dbf/table.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace platform {
class Desk;
}  // namespace platform
namespace store {
class Tables;
struct FormsetState;
struct Settings;
}  // namespace store

namespace config {

inline constexpr int kSingles = 15;
inline constexpr int kRows = 27;  // 15 singles, then 12 doubles
inline constexpr int kNameWidth = 17;

// The six choices of the winning-sets lists, in their order (" " = three winning sets throughout).
const QStringList& saetzeWerte();

// One line of the doubles age-group lists (ar_Ak_Dopp): the list text, the short code, the age group.
struct AkLine {
    QString text;
    QString ak;
    QString age_group;
};

struct DiszZeile {
    QString disz;
    QString kurzbez;
    QString name;      // bemerkung as shown (a picked singles name may be longer than 17)
    bool akt = false;  // a bracket exists: the name is fixed
    QString saetze;    // SÄTZE_5_AB as shown; empty = nothing shown
    int pap_farbe = 16777215;
    // doubles only
    bool m = false;
    bool w = false;
    QString ageGroup;  // the chosen click-TT age group (the list's tag)
    QString ageShown;  // what the age-group list shows
};

struct ConfigModel {
    std::array<DiszZeile, kRows> rows;
    QString tName;
    QString tDatum;
    int tische = 12;
    bool normal = false;     // Check_Normal
    bool zaehlt = false;     // Check_zaehlt
    bool extTische = false;  // Check_Ext_Tische
    int tiReihen = 1;        // Option_Ti_Reihen
    bool platz3 = false;     // Check_3Platz
    bool barcode = false;    // Check_BarCode_EIN
    bool helpShown = false;  // Cont_Help1

    // tmp_AkCode's age groups, blank line first (the singles name lists), and ar_Ak_Dopp.
    QStringList akGroups;
    std::vector<AkLine> akDopp;

    static bool isDoubles(int row) { return row >= kSingles; }
    // "D_A" for row 15 (0-based) up to "D_L".
    QString code(int row) const { return rows[size_t(row)].disz; }

    // A pick in a singles name list (line of akGroups). The separator is refused with its
    // message and the name stays. Returns whether the name was taken.
    bool pickName(int row, int line, platform::Desk& desk);
    // A pick in a doubles age-group list (line of akDopp); the separator is refused the same way.
    bool pickAgeGroup(int row, int line, platform::Desk& desk);
    // A click on Check_Normal / Check_zaehlt / Image_BarCode.
    void setNormal(bool on) { normal = on; }
    void setZaehlt(bool on) {
        zaehlt = on;
        if (on) normal = true;  // losers umpire only with calling
    }
    void toggleBarcode() { barcode = !barcode; }
};

// The doubles name fields' mask "!XXXXXXXXXXXXXXXX": at most 17 characters, the first in upper case.
QString doppelMaske(const QString& text);

// The m and w boxes from the stored flags, and the flags (MÄ_L, diff) from the boxes.
struct DoppelFlags {
    bool maennl;
    bool diff;
};
void boxesFromFlags(bool diff, bool maennl, bool& m, bool& w);
DoppelFlags flagsFromBoxes(bool m, bool w);

// The age-group lists from ak_code: writes tmp_AkCode (a blank row, then every ak_code row) and
// fills akGroups and akDopp. ak_code is closed afterwards.
void buildAkLists(store::Tables& tables, ConfigModel& m);

// Fills the model from ko_disz, the settings and the main window's properties (the opening of
// the page without its work copies of the doubles registrations). Tables are closed afterwards.
ConfigModel loadConfig(store::Tables& tables, const store::Settings& s, const store::FormsetState& p);

// The texts of the page's messages.
QString keineAltersklasseText();

}  // namespace config
