// What the doubles page Page10 shows, as plain data: the nine discipline fields with their list
// and colours, the current discipline's name and registration count, the spinner, the search
// boxes, the sort option with its highlighted header, the colours of the participant list, the
// sex toggle's notice, the birth-year panel, the help notes, the page cover and the two panels
// over it (the birth-year definitions and the merge of two disciplines). The rules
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
inline constexpr int kChosenField = 65535;    // the current discipline's field, yellow
inline constexpr int kMarkedName = 16711935;  // a participant at the registration maximum, magenta
inline constexpr int kNormalName = 0;

inline constexpr int kFields = 9;
inline constexpr int kDoublesDisciplines = 12;  // D_A .. D_L, records 16 .. 27 of ko_disz
inline constexpr int kFirstDoublesRecord = 16;

struct PageModel {
    // the discipline fields Combo1..Combo9: the list (aDop_Array), the value each shows (empty
    // = none) and its colour
    QStringList aDop;
    std::array<QString, kFields> combo{};
    std::array<int, kFields> comboColour{kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite};
    bool contInfo3 = false;  // the hint bubble
    // the other help notes (Cont_Info1, 2, 4, 5), shown with Cont_Info3 by the Info button
    bool contInfo1 = false, contInfo2 = false, contInfo4 = false, contInfo5 = false;

    QString lblDisziplin;  // the current discipline's name
    int mldgAnz = 0;       // its registrations, "Anz="
    int spMaxMldg = 1;     // the spinner, 1..9

    // the participant list in_Grid1 and the pair list Grid3
    bool inGrid1Bound = false;
    bool grid3Bound = false;
    int gridBackground = kWhite;
    int birthYearColour = kBirthYearColumn;
    int sortOption = 1;                                                             // SortGroup: 1 LfdNr .. 7 geb.Jahr
    int sortHeader = 0;                                                             // the highlighted column, -1 none
    QString suchLfdnr, suchName;                                                    // the participant searches
    QString suDoNr, suDoName;                                                       // the pair searches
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

    // the page cover Shape_Vollabdeck: shown over the whole page while a panel is open, its tag
    // naming the panel ("FILTER", "DOPPEL_MLDG_LADEN", "ZUSAMMENLEGEN")
    bool cover = false;
    QString coverTag;

    // the definition panel Cont_GJ_Filter: per doubles discipline A..L its name (Lbl_Disz<n>),
    // the year box Text<n> and the mark Check<n>
    struct YearDefinition {
        QString name;
        QString year;
        bool akt = false;
    };
    bool contGJFilter = false;
    std::array<YearDefinition, kDoublesDisciplines> gjRows{};

    // the merge panel Cont_vereinen: per doubles discipline A..L its name (Label_<letter>) and the
    // count of its pairs in three places (Lbl_D_<letter>, empty without pairs)
    bool contVereinen = false;
    std::array<QString, kDoublesDisciplines> mergeNames{};
    std::array<QString, kDoublesDisciplines> mergeCounts{};
};

}  // namespace doubles
