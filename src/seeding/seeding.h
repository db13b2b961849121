// The seeding page's operations without its widgets: choosing a discipline and opening or
// creating its field in the work copy SetzDisz, locking the entrants already placed in the pick
// list, drawing the slots 64 at a time and paging them, the paper colour, doubling the field,
// saving it into zeit as the discipline's block and leaving the page. Every change is made in
// the work copy; only the save writes zeit, in one whole-file replacement, so that a crash
// loses at most the unsaved drawing. The page renders the model and calls these; placing, the
// pick lists, the pair list and the automatic seeding build on them.
#pragma once

#include "seeding/context.h"
#include "seeding/page_model.h"
#include "store/extern_copy.h"

#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace dbf {
class Cursor;
class Row;
}  // namespace dbf

namespace seeding {

struct Hooks {
    std::function<void()> render;             // copy the model onto the page
    std::function<void()> refreshPickList;    // redraw the pick list in_Grid1 from pickRows()
    std::function<void()> korr_hpt;           // the repair run of the main window
    std::function<void()> toStartPage;        // Page1 in front, the main window back to 793 x 580
    std::function<int(int colour)> farbe_mixen;  // the colour dialog for Shape_farb with "Setzen"
};

// One row of the pick list: the record of sAuswahl and its eight columns.
struct PickRow {
    int recno = 0;
    std::array<QString, 8> cells;  // lfd_nr, name, vorname, verein, verband, geb_jahr, MÄ_L, ttr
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

    // Doubling (Command4), saving (SStore) and leaving (SBeenden).
    void command4_click();
    void sStore_click();
    void sBeenden_click();
    // The question before unsaved work would be lost; true when the operator chose to save.
    bool askToSave();

    // The pick lists. These are the places where the filter menu, the player mode and the
    // sorting of the pick lists take over; today each does what the opening needs of it.
    void check_fmenu_aus();  // the filter menu "M" switched off
    void option_getrennt();  // players one by one (the first option of OptionG_DoppM)
    void option1_lfdnr();    // sorting by number
    // The rows the pick list shows (its filter and order as they stand).
    std::vector<PickRow> pickRows();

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
    void fieldShownFromStart();
    void lockEntrant(const dbf::Row& slot);
    bool lockInPickList(int nr);
    void reRegister(const dbf::Row& slot, int nr);
    QString slotTip(const dbf::Row& record);
    void refuseSize(bool adopted);
    bool saveField();

    Context m_ctx;
    Hooks m_hooks;
    store::ExternWriter m_writer;
    PageModel m_model;
    int m_remaining = 0;
};

// Four-digit right-aligned counters as TlnAnz and Tln_ges show them.
QString tlnAnzText(int n, bool doubles);
QString tlnGesText(int n);

}  // namespace seeding
