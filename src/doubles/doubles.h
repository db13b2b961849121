// The doubles page's operations without its widgets: opening the page from the seeding page,
// the nine discipline fields, making a doubles discipline current (its participant list with
// the counts of every participant's registrations, the filter by lock, sex and birth year, the
// pairs of that discipline with their players locked), forming a pair by two double clicks and
// dissolving one by dragging it back, the sort orders and searches of both lists, saving the
// registrations into Doppel_Mldg.dbf and leaving the page; its side functions (the help notes,
// emptying the list, moving through it, the print), the filters by sex and birth year with the
// definitions of the disciplines' own year filters, and merging two doubles disciplines, whose
// panels lie over the page cover. Every change goes to the work copy
// Dopp_Mldg; only the save replaces Doppel_Mldg.dbf, in one whole-file write, so that a crash or
// a file held elsewhere leaves the stored registrations as they were.
#pragma once

#include "doubles/context.h"
#include "doubles/list_filter.h"
#include "doubles/page_model.h"
#include "doubles/participant_columns.h"
#include "seeding/pair_rows.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace dbf {
class Cursor;
}  // namespace dbf
namespace platform {
class Desk;
}  // namespace platform

namespace doubles {

// Where the page puts the keyboard focus after an operation of its lists.
enum class Focus {
    ParticipantList,    // the participant list, its first column
    ParticipantNumber,  // the number cell of its current row
    ParticipantName,    // the name cell of its current row
    PairNumber,         // the first number box of the pair list's current row
    PairName1,          // the surname box of the current pair's first player
    PairName2,          // the same of the partner
};

struct Hooks {
    std::function<void()> render;               // copy the model onto the page
    std::function<void()> refreshParticipants;  // redraw in_Grid1 from participantRows()
    std::function<void()> refreshPairs;         // redraw Grid3 from pairRows()
    std::function<void(Focus)> focus;           // (optional)
    std::function<void()> toPage;               // Page10 in front
    std::function<void()> toStartPage;          // Page1 in front, 793 x 580, at most 793 wide
    // The preview of the report "Doppel_Mldg" over the cursor given (the current discipline's
    // pairs of the work copy); returns when the operator closes it.
    std::function<void(dbf::Cursor& pairs)> preview;
    // The close of the load panel of a second laptop's registrations (its rules are the
    // exchange's, doubles/exchange.h); empty: the close only hides the cover.
    std::function<void(bool allDone)> closeLoadPanel;
};

// The moves of the participant list's navigation buttons.
enum class Move { Top, Prior, Next, Bottom, PageBack, PageOn };

// One row of the participant list: the record of dsAuswahl, its nine columns (lfd_nr, name,
// vorname, verein, verband, geb_jahr, MÄ_L, ttr, gemeldet) and whether its names are drawn
// magenta (registered at least as often as the spinner says).
struct ParticipantRow {
    int recno = 0;
    std::array<QString, kParticipantColumns.size()> cells;  // one per column of kParticipantColumns
    bool marked = false;
};

// The pair list's rows are the seeding page's: one row type and one reading for both Grid3.
using seeding::PairRow;

class Doubles {
public:
    Doubles(Context ctx, Hooks hooks);

    PageModel& model() { return m_model; }
    const Context& context() const { return m_ctx; }

    // The seeding page's doubles button, once it has made dsAuswahl and widened the window:
    // the list's colours, the fields filled, no discipline current, deleted records hidden from
    // now on, the page in front and field 1's discipline made current when it holds one.
    void open();

    // The nine discipline fields (k = 1..9): filling them, an entry chosen from field k's list
    // (index into aDop), a mouse press on a field, a click on its face ShapeCbo<k>.
    void dopp_mldg_combos();
    void comboChosen(int k, int index);
    void comboPressed();
    void shapeCbo_click(int k);
    // Makes the doubles discipline of that code current; dopp_aufnahme1 counts its pairs and
    // locks their players.
    void dopp_aufnahme0(const QString& code);
    void dopp_aufnahme1();
    // The spinner Sp_max_Mldg changed (1..9): the magenta marking follows.
    void sp_max_mldg_changed(int value);
    // The participant list's height in whole rows: the paging step.
    void in_grid1_resize(int wholeRows);

    // The lists: the rows they show (filter and order as they stand) and the row made current.
    std::vector<ParticipantRow> participantRows();
    std::vector<PairRow> pairRows();
    void participantChosen(int recno);
    void pairChosen(int recno);

    // Forming and dissolving: a double click on cell column (0..8) of the participant's row,
    // and a drag of the pair list's current pair dropped on the participant list.
    void in_grid1_dblclick(int recno, int column);
    void in_grid1_dragdrop();

    // Sorting: the options of SortGroup (1 LfdNr, 2 Name, 3 Verein, 4 Bez./Bem, 5 unsortiert,
    // 6 TTR, 7 geb.Jahr) and the headers that run them.
    void sortieren(int option);
    void option1_lfdnr() { sortieren(1); }
    void headerClick(int column);

    // The searches: SuchLfdnr and SuchName over the participants, SuDoNr and SuDoName over the
    // pairs; entering a box, and Enter.
    void suchLfdnr_gotFocus();
    void suchLfdnr_enter(const QString& text);
    void suchName_gotFocus();
    void suchName_enter(const QString& text);
    void suDo_gotFocus();
    void suDoNr_enter(const QString& text);
    void suDoName_enter(const QString& text);

    // SStore: the open panels closed, the work copy into Doppel_Mldg.dbf (true when written).
    // SBeenden: leaving.
    bool sStore_click();
    void sBeenden_click();
    // The save itself: the records waiting for a partner removed, every discipline's pairs of
    // the work copy written, "gespeichert !" (unless told not to) and the unsaved mark cleared
    // (true when written).
    bool storeWorkCopy(bool withMessage = true);
    // The work copy built again from the stored list and field 1's discipline chosen again (both
    // lists stay empty when field 1 holds none).
    void rebuildWorkCopy();

    // The page cover: shown over the whole page with the tag of the panel that lies above it,
    // hidden by that panel's close; a click on it runs that close.
    void showCover(const QString& tag);
    void hideCover();
    void shape_vollabdeck_click();
    // Closes the birth-year definition panel and the merge panel when open; run first by the
    // page's save, the print, emptying the list, the merge button and the definition panel's
    // button (and by the save and load for a second laptop). False when the merge panel stays
    // open because its own save failed: the caller then stops.
    bool closePanels();
    // The load panel Cont_Laden of the second laptop's registrations (cover tag
    // "DOPPEL_MLDG_LADEN"): its close "BEENDEN", run by the cover too (Hooks::closeLoadPanel).
    void cont_laden_beenden(bool allDone);
    // The page's model and both lists drawn again.
    void redraw();

    // The Info button Cmd_Info_Maus: the five help notes shown, or hidden when note 1 shows;
    // hidden again when the button loses the focus.
    void cmd_info_maus_click();
    void cmd_info_maus_lostFocus();

    // Cmd_Löschen: every doubles registration of every discipline removed at once, after a
    // question.
    void cmd_loeschen_click();

    // The navigation buttons cmdTop, cmdPrior, cmdNext, cmdBottom, vs_CmdMinus, vs_CmdPlus
    // (the page step mskip_setz) under the list's filter and order.
    void navigate(Move move);

    // Cmd_Drucken: the current discipline's pairs of the work copy as they stand, previewed.
    void cmd_drucken_click();

    // The birth-year definitions: Cmd_Filter_def opens the panel; a year box left (row n =
    // 1..12) is checked, a refused year emptied (true when kept); "Eingabe speichern !",
    // "Abbrechen" and the age-class aid of the panel's own Info button.
    void cmd_filter_def_click();
    bool text_valid(int n, const QString& text);
    void gj_check_changed(int n, bool akt);
    void cmd_store_click();
    void cont_gj_filter_abbrechen();
    void cmd_info_maus_gj_click();

    // Merging two doubles disciplines: Cmd_Disz_vereinen opens the panel; a name label (row
    // 1..12 = D_A..D_L) dropped on another's (dopp_vereinen); "Speichern" (Command1); the close
    // "Beenden", also run by the cover.
    void cmd_disz_vereinen_click();
    void dopp_vereinen(int source, int target);
    void command1_click();
    bool cont_vereinen_abbrechen();

    // Removes the records whose second player is missing from the work copy, in every
    // discipline; ends the waiting state when the waiting pair was among them. Returns how many.
    // Run by the discipline choice and the save, and by the copy for a second laptop.
    int removeSinglePlayerRecords();

    // The filters of the page (the sex toggle "M", the birth-year panel), which the filters'
    // own controls build on. The discipline choice releases "M" through its change handler and
    // sets the panel's state; leaving resets both.
    void check_fmenu_interactiveChange();  // "M" pressed or released (model().checkFMenu)
    void filterReset();
    void cmd_geb_j_click();                 // "FILTER Geb.Jahr": the panel shown or hidden
    void check_j_filter_click(bool on);     // the year toggle by hand, its new value
    void optionsgroup1_change(int option);  // "Jugend" / "Senioren"
    void txt_jahr_change(int year);         // the year box's new value (arrows, Enter, leaving it)
    void txt_jahr_keystroke();              // a key typed into the year box

    // Whether a doubles discipline is current.
    bool disciplineCurrent() const;
    // The filter the participant list has now.
    const ListFilter& listFilter() const { return m_filter; }
    // The value of the spinner the marking uses (xxSpinnerMax).
    int spinnerMax() const { return m_spinnerMax; }

private:
    dbf::Cursor* participants();
    dbf::Cursor* pairs();
    int diszRecord(const QString& code);  // doubles record of ko_disz by code, 0 when none
    int participantRecno(int nr);         // the record of dsAuswahl with that number, 0 when none
    void setListFilter(const ListFilter& f);
    void yearPanelFromDiscipline(int diszRecno);
    bool lookUp(dbf::Cursor& pair, int player, bool yearFilterOn);
    void notFound(const dbf::Row& pair, int player, bool yearFilterOn);
    void startPair(int recno);
    void completePair(int recno);
    void setFocus(Focus f);
    void searchGotFocus(int option);
    bool writeStored();
    bool sexToggle();
    void yearToggle(bool on);
    void listFirstShown();
    void fillMergeCounts(dbf::Table& pairs);

    Context m_ctx;
    Hooks m_hooks;
    PageModel m_model;
    int m_spinnerMax = 1;       // xxSpinnerMax
    ListFilter m_filter;        // the participant list's filter
    YearCondition m_automatic;  // the current discipline's own year condition
};

// One entry of the fields' list: the name (17 characters), five blanks, "|" and the code, so
// that characters 1 to 17 are the name and 24 to 26 the code.
QString aDopEntry(const QString& bemerkung, const QString& disz);
QString codeOfEntry(const QString& entry);
QString nameOfEntry(const QString& entry);
// Why a year typed into a year box of the definition panel is refused in this calendar year
// (the reason line and how long its box stays), nothing when it is taken: 0 (no year), the
// youth band Y - 21 .. Y - 5 and the seniors' 1900 .. Y - 38.
struct YearRefusal {
    QString reason;
    int ms = 0;
};
std::optional<YearRefusal> yearRefusal(int year, int thisYear);
// The panel's age-class aid for this calendar year: the youth and seniors' classes with the
// birth year each begins with.
QString ageClassAid(int thisYear);

// The pair's rating sum as written into _ttrg: the two ratings added (a blank one counts 0),
// right-aligned in four characters.
QString ratingSum(const QString& ttr1, const QString& ttr2);

// The page's question before unsaved pairs could be lost ("'Doppel_Mldg.dbf'  wurde nicht
// gespeichert !!", No the default): true when the operator wants them saved first.
bool askSaveFirst(platform::Desk& desk);

}  // namespace doubles
