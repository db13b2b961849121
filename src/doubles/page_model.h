// What the doubles page Page10 shows, as plain data: the nine discipline fields with their list
// and colours, the current discipline's name and registration count, the spinner, the search
// boxes, the sort option with its highlighted header, the colours of the participant list, the
// sex toggle's notice and the birth-year panel as the discipline choice leaves them. The rules
// write it; the page copies it onto its widgets.
#pragma once

#include "seeding/page_model.h"

#include <QString>
#include <QStringList>

#include <array>

namespace doubles {

// The page shares the seeding page's colours (red + green * 256 + blue * 65536).
using seeding::kBirthYearColumn;
using seeding::kFilterOffColour;
using seeding::kFilterOnColour;
using seeding::kOtherHeader;
using seeding::kSortHeader;
using seeding::kWhite;
using seeding::kYearFilterBackground;
inline constexpr int kChosenField = 65535;   // the current discipline's field, yellow
inline constexpr int kMarkedName = 16711935;  // a participant at the registration maximum, magenta
inline constexpr int kNormalName = 0;

inline constexpr int kFields = 9;

struct PageModel {
    // the discipline fields Combo1..Combo9: the list (aDop_Array), the value each shows (empty
    // = none) and its colour
    QStringList aDop;
    std::array<QString, kFields> combo{};
    std::array<int, kFields> comboColour{kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite};
    bool contInfo3 = false;  // the hint bubble

    QString lblDisziplin;  // the current discipline's name
    int mldgAnz = 0;       // its registrations, "Anz="
    int spMaxMldg = 1;     // the spinner, 1..9

    // the participant list in_Grid1 and the pair list Grid3
    bool inGrid1Bound = false;
    bool grid3Bound = false;
    int gridBackground = kWhite;
    int birthYearColour = kBirthYearColumn;
    int sortOption = 1;  // SortGroup: 1 LfdNr .. 7 geb.Jahr
    int sortHeader = 0;  // the highlighted column, -1 none
    QString suchLfdnr, suchName;  // the participant searches
    QString suDoNr, suDoName;     // the pair searches
    QString vsCmdMinus = QStringLiteral("-13"), vsCmdPlus = QStringLiteral("+13");  // the paging step

    // the sex toggle "M" (Check_FMenu) and its notice Cont_FilterEin
    bool checkFMenu = false;
    QString checkFMenuTip = QStringLiteral("FILTER:  \"män / weibl.\"  AUS/EIN schalten");
    bool contFilterEin = false;

    // the birth-year panel Cont_J_Filter: option 1 "Jugend", 2 "Senioren", the year box, the
    // toggle Check_J_Filter with its caption and colour
    bool contJFilter = false;
    int optionsgroup1 = 1;
    int txtJahr = 0;
    bool checkJFilter = false;
    QString checkJFilterCaption = QStringLiteral("FILTER EIN");
    int checkJFilterColour = kFilterOffColour;
    void yearToggleOff() {
        checkJFilter = false;
        checkJFilterCaption = QStringLiteral("FILTER EIN");
        checkJFilterColour = kFilterOffColour;
    }
};

}  // namespace doubles
