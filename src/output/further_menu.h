// The further-functions menu of the bracket pages ("Menü Sonstiges"): its popup with the
// sub-popups, the choice code of what the operator picked, and what the main window object does
// for each code, as plain data, so that the rule can be checked without a popup or a window.
// The menu owns no data: the targets it hands over to live elsewhere. Most paths end by
// resuming the scanner's focus timer, so that a slip scanned after the menu still reaches the
// winner entry. The frame of the click-TT export lives here too: it closes every table, so it
// reopens afterwards exactly the tables the bracket pages work with.
#pragma once

#include "platform/desk.h"

#include <QString>

#include <vector>

namespace store {
class Tables;
}  // namespace store

namespace output {

// The choice codes (nWahl) of the popup; 0 = dismissed.
namespace wahl {
inline constexpr int keine = 0;
inline constexpr int zoom = 10;
inline constexpr int schiri_liste = 21;
inline constexpr int schiri_freigabe = 23;
inline constexpr int druck_spieler = 31;
inline constexpr int druck_ergebnis = 32;
inline constexpr int druck_ergebnis_uhr = 33;
inline constexpr int druck_analyse = 34;
inline constexpr int sperren = 40;
inline constexpr int zeitplan = 45;
inline constexpr int spieler_info = 50;
inline constexpr int korrektur = 60;
inline constexpr int freilos = 65;
inline constexpr int html = 80;
inline constexpr int sieger_bericht = 91;
inline constexpr int sieger_excel = 92;
inline constexpr int excel = 100;
inline constexpr int ctt_xml = 200;
inline constexpr int ctt_uebernommen = 201;        // "übernommene Spiele"
inline constexpr int ctt_nicht_uebernommen = 202;  // "nicht übernommene Spiele"
inline constexpr int ctt_ohne_daten = 203;         // "Teiln. ohne Click-TT Daten"
inline constexpr int ctt_altersklassen = 204;      // "verschiedene Altersklassen"
inline constexpr int ctt_ak_fehlt = 205;           // "Altersklasse nicht im Click-tt"
inline constexpr int ctt_doppel_fehler = 206;      // "Doppel-Meldefehler Click-tt"
}  // namespace wahl

// The popup `sonstiges` with its sub-popups. shown: a discipline is shown on the bracket pages
// (the opposite of gSkip); iri: losers umpire.
std::vector<platform::MenuItem> sonstigesMenu(bool shown, bool iri);

// The choice code that the chosen bar or entry of that popup sets; 0 for nothing, a separator
// or a bar that only opens a sub-popup. A disabled bar cannot be chosen at the desk; the
// actions below guard themselves where they need a shown discipline.
int choiceCode(const platform::MenuChoice& c);

// What the main window object does for one choice code.
struct MenuAction {
    enum class Target {
        None,            // dismissed: only the scanner resumes
        NeedDiscipline,  // a choice that needs a shown discipline, without one: the info box
        Print,           // dru16er_feld(false, mit_ergebnis, mit_uhr, mit_analyse)
        SchiriFrei,      // schiri_frei(mode)
        Zeitplan,        // zeitplan(mode)
        SpiInfo,         // spi_info()
        Repair,          // korr_hpt_menu()
        Zoom,            // ko_zoom or, with zoom16, ko_zoom16, with the page's view state
        Sperren,         // ko_sperren()
        Freilos,         // freilos_autom()
        Html,            // html_auswahl_speichern()
        Excel,           // excel_1 on dDisz filtered to the shown discipline
        Sieger,          // turniersieger_langv(mode)
        CttExport,       // the export frame: ko_export_ctt, xml_ko_erstellen2, tables reopened
        CheckList,       // ctt_pruefliste(code)
    };
    Target target = Target::None;
    int code = 0;

    // Arguments.
    bool mit_ergebnis = false, mit_uhr = false, mit_analyse = false;
    QString mode;         // "LIST", "FREIGABE", "Haupt", "Bericht" or "Excel"
    bool zoom16 = false;  // the 16-place page is the page to return to

    // Afterwards, in this order.
    bool clearDiszFilter = false;  // dDisz without filter, on its first record
    bool resume = false;           // barcode_fortsetzen
    bool refresh = false;          // repaint the main window
};

// shown as for the popup; pPage: the page to return to (3 = the 32-place page).
MenuAction sonstigesAction(int nWahl, bool shown, int pPage);

// Whether ko_Export holds at least one row. A missing or unreadable table holds none. Leaves
// the table closed when it was not open before.
bool exportHasRows(store::Tables& tables);

// After the export has closed every table: ko_Disz, Schiris, spiele (first record), ko_teiln
// (no filter, participant-number order, first record) and zeit as dDisz (record order, no
// filter, first record), in that order.
void reopenBracketTables(store::Tables& tables);

}  // namespace output
