// What the seeding page Page7 shows, as plain data: the 64 slot labels of the shown page with
// the numbers and states that placing reads from them, the winner marks, the draw numbers with
// the entrants' data as tooltips, the head texts and counters, and which controls are shown.
// The rules write it; the page copies it onto its widgets.
#pragma once

#include <QString>

#include <array>

namespace seeding {

// Colours as one number, red + green * 256 + blue * 65536.
inline constexpr int kReady = 65280;       // "g+": may still be changed
inline constexpr int kCalled = 8421631;    // "r+": called to a table
inline constexpr int kDecided = 12895428;  // "w" and anything else: decided or a bye
inline constexpr int kWhite = 16777215;
inline constexpr int kBirthYearColumn = 12189695;
inline constexpr int kRatingColumn = 16777181;
inline constexpr int kFilterOffColour = 16711680;  // "FILTER EIN" in blue
inline constexpr int kFilterOnColour = 255;        // "FILTER AUS" in red
inline constexpr int kYearFilterBackground = 16777206;
inline constexpr int kYearFilterRatingColumn = 16777170;
inline constexpr int kSortHeader = 16777088;   // the header the list is sorted by
inline constexpr int kOtherHeader = 12632256;  // the other sortable headers
inline constexpr int kChosenMode = 65535;      // the text of the chosen list mode, yellow

// The text colour of a slot label by its state.
int slotColour(const QString& farb1);
// The winner mark of a slot's first-round match: "+" for a decided match or a bye.
QString winnerMark(const QString& farb1);
// The Tag of a slot label: the numbers zero-padded to three digits, "007" or "007/012".
QString slotTag(int nr, int pnr, bool doubles);

// Slot label F<n> (n odd): caption = the slot's name text, Comment = its state, Tag = numbers.
struct SlotLabel {
    QString caption;
    int colour = kReady;
    QString comment;
    QString tag;
};

struct DrawNumber {
    QString caption;  // the slot number right-aligned in three
    QString tip;      // the entrant's data
};

struct PageModel {
    // Label numbers: slot labels F1, F3, .., F127 for positions 1..64 of the shown page (F1..F63
    // in Container1, F65..F127 in Container2); winner marks F2, F6, .., F126 (F(4k-2) between
    // positions 2k-1 and 2k).
    std::array<SlotLabel, 128> F{};
    std::array<QString, 128> mark{};
    std::array<DrawNumber, 65> snr{};  // SNr1..SNr64
    static int slotLabel(int position) { return 2 * position - 1; }
    static int markLabel(int match) { return 4 * match - 2; }

    // head: the discipline (Label2), the size (Label3), the paper colour (Shape_farb)
    QString label2;
    QString label3;
    int shape_farb = kWhite;

    // the field: its size choice, the creation, the divider, the paging buttons, the containers
    bool feldGroup1 = false;  // size choice " 16er-Feld" .. "512er-Feld"
    int feldOption = 1;       // 1..6, the option chosen last
    bool feldNeu = false;     // "Feld erstellen"
    bool linie16_512 = false;
    bool cmdGroup1 = false;  // FHoch, FTief
    bool container1 = true;  // with ShapeLinks
    bool container2 = true;  // with ShapeRechts
    bool left16 = false;     // Container1 shrunk to its first 16 positions, centred

    // the lists and their controls
    bool optionG_DoppM = false;              // pair-mode choice, doubles only
    int optionG_DoppM_value = 1;             // 1 players one by one (Option_getrennt), 2 pairs (Option_gemeinsam)
    int optionGetrenntColour = kChosenMode;  // the two buttons' text colours
    int optionGemeinsamColour = kWhite;
    bool cmdAutom = false;         // automatic seeding enabled
    bool shapeAbdeckSort = false;  // cover over the sort options
    QString lblCaption = QStringLiteral("Teiln.:");
    QString tlnAnz;               // still to place
    QString tlnGes;               // "/" + the total + " "
    QString suchName, suchLfdnr;  // the search boxes
    bool inGrid1Bound = false;    // pick list bound to sAuswahl
    bool inGrid1Visible = true;
    bool grid3Bound = false;  // pair list bound to Dopp_Mldg
    bool grid3Visible = false;
    int gridBackground = kWhite;
    int birthYearColour = kBirthYearColumn;
    int ratingColour = kRatingColumn;
    // the sort options SortGroup: 1 LfdNr .. 7 geb.Jahr; the header shown highlighted (a column
    // of the pick list, -1 none) and the other sortable headers grey
    int sortOption = 1;
    int sortHeader = 0;
    // the paging buttons and their tags (the full step, which the pair mode halves)
    QString vsCmdMinus = QStringLiteral("-13"), vsCmdMinusTag = QStringLiteral("-13");
    QString vsCmdPlus = QStringLiteral("+13"), vsCmdPlusTag = QStringLiteral("+13");

    // the filter menu and the birth-year filter
    bool checkFMenuVisible = true;  // "M" with its frame Shape_Ck_FMenu
    bool checkFMenu = false;        // "M"
    bool contFMenu = false;
    bool cmdTlnMldAus = false;  // "Tln Meldungen  löschen"
    QString cmdTlnMldAusTip;
    bool checkEFilter = false;  // "F"
    QString checkEFilterTip =
        QStringLiteral("alle Filter der Teiln.-Meldungen \"AUS\"   (es stehen alle Teiln. zur Verfügung)");
    bool contFilterEin = false;  // the notice while "F" is on
    QString lblAusgeschaltet;
    bool checkTlnVisible = false;  // "Nicht gemeldete Teilnehmer"
    bool checkTln = false;
    bool cmdGebJ = true;  // "FILTER Geb.Jahr"
    bool contJFilter = false;
    int optionsgroup1 = 1;  // 1 "Jugend", 2 "Senioren"
    int txtJahr = 0;        // the year box
    bool checkJFilter = false;
    QString checkJFilterCaption = QStringLiteral("FILTER EIN");
    int checkJFilterColour = kFilterOffColour;
    // The year filter's button in its off state, "FILTER EIN" in blue.
    void yearButtonOff() {
        checkJFilter = false;
        checkJFilterCaption = QStringLiteral("FILTER EIN");
        checkJFilterColour = kFilterOffColour;
    }
};

}  // namespace seeding
