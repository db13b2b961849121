// The seeding page's operations without its widgets: choosing a discipline and opening or
// creating its field in the work copy SetzDisz, locking the entrants already placed in the pick
// list, drawing the slots 64 at a time and paging them, the paper colour, doubling the field,
// saving it into zeit as the discipline's block and leaving the page; the pick list with its
// filters, sort orders, searches and counters, and placing entrants by drag and drop. Every
// change is made in the work copy; only the save writes zeit, in one whole-file replacement, so
// that a crash loses at most the unsaved drawing. The page renders the model and calls these;
// the automatic seeding builds on them. Beside the field the page offers the pair list of a
// doubles discipline, the prints and the HTML page of the field being drawn, the doubles form
// sheet, the time plan, a help box and the way to the doubles page.
#pragma once

#include "platform/desk.h"
#include "seeding/context.h"
#include "seeding/drop.h"
#include "seeding/page_model.h"
#include "seeding/pair_rows.h"
#include "seeding/pick_columns.h"
#include "store/extern_copy.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

namespace dbf {
class Cursor;
class Row;
}  // namespace dbf

namespace seeding {

// Where the page puts the keyboard focus after an operation of its lists.
enum class Focus {
    PickList,    // the pick list, its first column
    PickNumber,  // the number cell of the pick list's current row
    PickName,    // the name cell of the pick list's current row
    Dummy,       // the off-screen focus sink, so that no list row keeps the focus
    // the pair list: the current pair's number or surname box of its first or second player
    PairNumber1,
    PairNumber2,
    PairName1,
    PairName2,
};

struct Hooks {
    std::function<void()> render;                // copy the model onto the page
    std::function<void()> refreshPickList;       // redraw the pick list in_Grid1 from pickRows()
    std::function<void()> refreshPairList;       // redraw the pair list Grid3 (optional)
    std::function<void(Focus)> focus;            // (optional)
    std::function<void()> e_mld_loe;             // the removal of registrations, Cmd_Tln_Mld_aus (optional)
    std::function<void()> korr_hpt;              // the repair run of the main window
    std::function<void()> toStartPage;           // Page1 in front, the main window back to 793 x 580
    std::function<int(int colour)> farbe_mixen;  // the colour dialog for Shape_farb with "Setzen"

    // The side functions' neighbours: the bracket print of the work copy (setzen true), the
    // HTML page of an alias (false: not written, the operator was told), the time plan form,
    // the preview of the form sheet "anmelde_dopp" over the table anmelde.
    std::function<void(bool setzen, bool mit_ergebnis, bool mit_uhr, bool mit_analyse)> dru16er_feld;
    std::function<bool(dbf::Cursor& alias, const QString& path, const QString& title, int ncount, bool cdoppel)> html_1;
    std::function<void(const QString& aufgerufen)> zeitplan;
    std::function<void(dbf::Cursor& anmelde)> anmelde_dopp;
    // The way to the doubles page: the main window and its page frame made that wide (also
    // their greatest width); then the doubles page itself (its list colours, its discipline
    // choices, the page brought to the front with its first choice opened).
    std::function<void(int width)> windowWidth;
    std::function<void()> toDoublesPage;
};

// One row of the pick list: the record of sAuswahl and its cells, one per column of kPickColumns.
struct PickRow {
    int recno = 0;
    std::array<QString, kPickColumns.size()> cells;
};

// The running counters of drawing one page of slots: position, slot label and winner mark.
struct DrawCounters {
    int p = 1;
    int label = 1;
    int mark = -2;
};

class Seeding {
public:
    Seeding(Context ctx, Hooks hooks, store::ExternWriter writer = store::writeExternFile);

    PageModel& model() { return m_model; }
    const Context& context() const { return m_ctx; }

    // The page emptied for the entry from the Start page.
    void setz_reset();

    // Choosing a discipline (SAuswahl) and creating its new field (Feld_neu, the size from
    // model().feldOption).
    void sAuswahl_click();
    void feld_neu_click();
    // Opens (neu false) or creates (neu true, of the size) the work copy of s_disz.
    enum class Opened { None, New, Existing };
    Opened setz_feldanzeige1(bool neu, int size);
    // Locks the work copy's entrants in the pick list and draws its first page.
    void setz_feldanzeige2();

    // Draws the work copy's current record at the next position (setz_feldanzeige3).
    void setz_feldanzeige3(const dbf::Row& record, DrawCounters& c);
    // Lays the containers out for s_feld.
    void setz_feldgroesse();
    // Draws the page from record tstart: 64 slots, or the rest of the field.
    void drawPage();
    // Paging by 64 slots.
    void fHoch();
    void fTief();
    // The paper-colour shape double clicked.
    void shape_farb_dblclick();

    // Doubling (Command4), saving (SStore) and leaving (SBeenden). A save marks zeit in the
    // change log; leaving flushes it: ko_disz and zeit go to the shared folder when zeit is marked.
    void command4_click();
    void sStore_click();
    void sBeenden_click();
    // The question before unsaved work would be lost; true when the operator chose to save.
    bool askToSave();

    // Cmd_Ext_Speichern: the field as the work copy holds it into a bracket exchange file, on a
    // drive chosen in the save dialog or into the shared folder's subfolder for the other
    // laptops. A network path that names this computer (ownNetworkName, empty = none) is
    // written locally; one to another computer is refused. Neither zeit nor the work copy
    // changes.
    void cmd_ext_speichern(const QString& ownNetworkName);

    // The pick list: the rows it shows (its filter and order as they stand), the row the
    // operator made current, and the page step worked out from its height.
    std::vector<PickRow> pickRows();
    void pickRowChosen(int recno);
    void in_grid1_resize(int wholeRows);

    // Sorting: the options of SortGroup (1 LfdNr, 2 Name, 3 Verein, 4 Bez./Bem, 5 unsortiert,
    // 6 TTR, 7 geb.Jahr) and the headers that run them. Option 1 is also run by the opening.
    void sortieren(int option);
    void option1_lfdnr() { sortieren(1); }
    void headerClick(int column);

    // The search boxes SuchLfdnr and SuchName: getting the focus and Enter.
    void suchLfdnr_gotFocus() { searchGotFocus(1); }
    void suchLfdnr_enter(const QString& text);
    void suchName_gotFocus() { searchGotFocus(2); }
    void suchName_enter(const QString& text);
    // Enter in pair mode: the first pair of the pair list whose first player has the number
    // (the surname beginning with the text, whatever its case), else whose second player has it.
    void suchPaar_lfdnr(int nr);
    void suchPaar_name(const QString& text);

    // The navigation and paging buttons, on the list of the current mode.
    enum class Nav { Top, Prior, Next, Bottom, Minus, Plus };
    void navigate(Nav nav);

    // The filter menu: "M" (Check_FMenu), "F" (Check_EFilter), "Nicht gemeldete Teilnehmer"
    // (Check_Tln) and its button Cmd_Tln_Mld_aus. on = the state the operator clicked it to.
    void check_fmenu_click(bool on);
    void check_fmenu_aus();  // "M" off, also run by the opening and the leaving
    void check_efilter_click(bool on);
    void check_tln_click(bool on);
    void cmd_tln_mld_aus_click();

    // The birth-year filter of doubles disciplines: its button Cmd_Geb_J, the switch
    // Check_J_Filter, the year box Txt_Jahr (changed by the operator) and Optionsgroup1.
    void cmd_geb_j_click();
    void check_j_filter_click();
    void txt_jahr_changed(int year);
    void optionsgroup1_click(int option);

    // The list modes of a doubles discipline: players one by one (Option_getrennt) and pairs
    // from the pair list (Option_gemeinsam), whose placed marks are rebuilt from the work copy.
    void option_getrennt();
    void option_gemeinsam();
    // Marks every player of the work copy placed in the pick list, every other one not.
    void sperren_doppel();

    // Placing by drag and drop: the dispatcher, and the operations it calls for slot label
    // F<label> of the shown page (the dragged entrant is the current record of its list).
    void setz_drop1(const DropEnd& source, const DropEnd& target);
    void setz_drop_g_l(int label);  // a participant from the pick list onto the slot
    void setz_drop_l_g(int label);  // the slot's entrant back onto the pick list
    // The same for pairs and the pair list: a whole pair onto an empty slot, and a pair slot's
    // pair back into the pair list.
    void setz_drop_g_l_2(int label);
    void setz_drop_l_g_2(int label);
    // Late singles registration of the pick list's current participant, placed while the
    // registration filter is off and "Nicht gemeldete Teilnehmer" is ticked.
    void setz_filter_1(int xLfdnr, const QString& xSpi);

    // The pair list Grid3 over Dopp_Mldg: the rows it shows (the filter as it stands, in table
    // order), the row the operator made current, and the list bound and shown in place of the
    // pick list with the chosen discipline's pairs not placed, on its first pair.
    std::vector<PairRow> pairRows();
    void pairRowChosen(int recno);
    void bindPairList();

    // Automatic seeding (Cmd_Autom) of an open field of 16 to 256 places from what the list of
    // the current mode offers: singles from the pick list in rating order, pairs from the pair
    // list in its order, each onto the slot the seeding table gives, moved on to a later entry
    // of the table when the first-round opponent there is of the same club. Only free slots are
    // filled, so a further run continues a draw. The click answers without an open field, runs
    // the seeding and shows what is left to place; autom_setzen is the run, false when it
    // placed nothing because the field's size has no table (512 is seeded in steps).
    void cmd_autom_click();
    bool autom_setzen();
    // The random ratings of unrated entrants come from a generator seeded from the clock;
    // tests seed it themselves.
    void seedRandom(std::uint32_t seed) { m_random.seed(seed); }

    // The side functions: the print popup (Command5) with the HTML page, the doubles form sheet
    // (Command2), the time plan (Command3), the help box (Image1) and the way to the doubles
    // page (Cmd_Dop_Aufn). The popup and the time plan need an open field.
    void command5_click();
    void command2_click();
    void command3_click();
    void image1_click();
    void cmd_dop_aufn_click();

    // Whether a discipline is being seeded (its name shown).
    bool disciplineShown() const { return !m_model.label2.isEmpty(); }
    // The count still to place, as TlnAnz shows it.
    int remaining() const { return m_remaining; }

    // The work copy's paging: its first record (1), its last record and the first record shown.
    int anf = 1;
    int ende = 0;
    int tstart = 1;

private:
    dbf::Cursor& disz();
    dbf::Cursor& zeit();
    dbf::Cursor& pickList();
    int diszRecord(const QString& code);  // record of ko_disz by code, 0 when none
    void clearSlots();
    void takeOver(int diszRecno);
    void rebuildPickList();
    void showCounters();

    // the pick list's filters and counters
    enum class PickFilter { Nobody, Normal, AllRegistrations, Years };
    std::function<bool(const dbf::Row&)> pickScope(PickFilter f);
    void setPickFilter(PickFilter f);
    int countPick(PickFilter f, bool notPlacedOnly);
    void setTlnAnz(int n);
    void addToTlnAnz(int delta);
    void setTlnGes(int n);
    void check_efilter_aus();
    void yearFilterOff();
    void firstRowShown();
    void searchGotFocus(int option);
    void setFocus(Focus f);
    bool isDoubles() const;
    bool disciplineChosen() const;
    bool pairMode() const;  // the pair list is the list in use

    // placing
    int slotOf(int label) const;
    bool markPlaced(int nr);
    void moveOrSwap(int source, int target, bool swap);
    void placeInDoubles(int label, const dbf::Row& player);
    void fieldShownFromStart();
    void lockEntrant(const dbf::Row& slot);
    bool lockInPickList(int nr);
    void reRegister(const dbf::Row& slot, int nr);
    QString slotTip(const dbf::Row& record);
    void refuseSize(bool adopted);
    void setPairFilter(bool placedToo);
    int randomRating();
    std::vector<int> temporaryRatings(dbf::Cursor& list, bool pairs);
    void completeClubs(dbf::Table& work);
    bool saveField();
    void htmlPage();

    Context m_ctx;
    Hooks m_hooks;
    store::ExternWriter m_writer;
    PageModel m_model;
    int m_remaining = 0;
    PickFilter m_pickFilter = PickFilter::Nobody;
    bool m_markPlaced = true;  // the dispatcher's flag: the dropped player is marked placed
    std::mt19937 m_random;
};

// The tables "Setzen" opens before the page: ko_teiln under the guard with its tags rebuilt and
// deleted records hidden, the work copies of the doubles registrations and of the pick list.
// False when one of them fails (the box shown, every table closed but for a failed guard's).
bool openForSeeding(store::Tables& tables, platform::Desk& desk);

// Four-digit right-aligned counters as TlnAnz and Tln_ges show them.
QString tlnAnzText(int n, bool doubles);
QString tlnGesText(int n);
// The number a counter's text reads as: leading blanks, a sign and digits; 0 for " - ".
int counterValue(const QString& text);

// The print popup's entries (Dru_KO_Menu, in Courier New) and the file name the HTML page of a
// discipline is offered under: its name trimmed, inner blanks as "_", made one safe file name,
// with ".html".
std::vector<platform::MenuItem> druKoMenu();
QString htmlFileName(const QString& s_bem);
// The lines of the help box.
QString setzenHilfe();

}  // namespace seeding
