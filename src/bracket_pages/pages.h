// The bracket pages' operations without their widgets: drawing a page (with the refresh of
// the open views, then the shared copies the change log holds), clearing it, the window arrows, the discipline
// buttons, leaving to the Start page and the pause of the scanner focus timer. The windows
// reach it through hooks and render its page models.
#pragma once

#include "bracket_pages/page_model.h"
#include "store/extern_copy.h"

#include <functional>

namespace dbf {
class Cursor;
}  // namespace dbf
namespace bracket {
struct Context;
struct Platz3Box;
}  // namespace bracket
namespace platform {
class Desk;
}  // namespace platform
namespace store {
class Tables;
}  // namespace store

namespace bracket_pages {

struct PageHooks {
    std::function<void(int page)> showPage;  // bring Page3/Page4 (or Page1) to the front
    std::function<void()> setHeight580;      // main window and page frame back to 580
    std::function<void(int page)> render;    // copy the page's model onto its widgets
    std::function<void()> mini_refresh;      // the open mini brackets and table windows
    std::function<void(int ms)> armTimer;    // Timer_BarCode's interval, 0 = stopped
    std::function<int()> currentPage;        // the page in front
    std::function<bool()> closeTableWindow;  // closes an open table window; true when one was
    std::function<void()> leaveScanner;      // empties the scanner field and releases the barcode object
};

// A selectable discipline: a name, a bracket and no lock.
struct Selectable {
    int recno;
    QString code;
    QString name;
    bool champion;
};
// Filters ko_disz to the selectable disciplines and lists them in table order.
std::vector<Selectable> filterSelectable(dbf::Cursor& ko_disz);

// Which entry previous and next step to, from the shown code (empty = none shown).
int previousIndex(const std::vector<Selectable>& list, const QString& shown);
int nextIndex(const std::vector<Selectable>& list, const QString& shown);

// The tables the bracket pages work on, as "KO-Felder" opens them: ko_teiln (under the guard),
// ko_disz on the disciplines with a name that are active, spiele, schiris and zeit as dDisz.
// False, with the guard's message shown, when ko_teiln cannot be opened.
bool openForPages(store::Tables& tables, platform::Desk& desk);

class BracketPages {
public:
    BracketPages(bracket::Context& ctx, PageHooks hooks, store::ExternWriter writer = store::writeExternFile);

    PageModel& page3() { return m_page3; }
    PageModel& page4() { return m_page4; }
    PageModel& model(int page) { return page == 4 ? m_page4 : m_page3; }

    // feld_anzeigen(oX): draws page 3 or 4 (its model, its widgets, the open mini brackets and
    // table windows), then flushes the change log after a drawing: when zeit is marked, zeit and
    // spiele are copied to the shared folder (ExternSite::Drawing; store/change_log.h). The
    // drawing itself writes no file. Every operation's redraw comes here, so the copies of its
    // changes follow its redraw, and a change whose operation draws nothing follows the next
    // page drawn.
    void feld_anzeigen(int page);
    // Redraws the page remembered in p_page (3, else 4), as feld_anzeigen.
    void redraw();
    // feldanzeige_leeren(Page3).
    void feldanzeige_leeren();

    // A discipline counts as shown when tStart holds a number and m_disz is not empty.
    bool shown() const;

    // The window arrows of Page3; each redraws Page3 when it acts.
    void v_hoch();
    void v_tief();
    void v_rechts();  // cuts one more round off; no redraw
    void cmd_v_rechts();
    void v_links();

    // The discipline buttons.
    void cmd_dWahl();
    void cmd_rueckw();
    void cmd_vorwaerts();
    // "Beenden" (and Esc): back to the Start page, tables closed.
    void cmd_end();

    void barcode_anhalten();
    void barcode_fortsetzen();

    // The scanning switch Cmd_Barcode as it is kept: barcod_ein in koconfig (a closed koconfig
    // is closed again), the setting and the page flag. Switching on also ends a pause that a
    // print run without scanning left behind, which would stop the timer after the first scan.
    void setScanning(bool on);

    // Shape_farb: the shown discipline's paper colour, chosen by pick from the current one,
    // drawn on the page and kept in the discipline's pap_farbe. Nothing without a shown
    // discipline.
    void papierfarbe(int page, const std::function<int(int colour)>& pick);

    // korr_hpt: the repair run; the third-place box of Page3 names no pair until the next
    // drawing.
    void korr_hpt();

    // The pair of the third-place box as the page shows it.
    bracket::Platz3Box platz3Box(int page);

private:
    dbf::Cursor& disz();
    void step(bool forward);
    void drawPage(int page);  // the drawing alone
    void copiesFollow();      // the change log's flush after a drawing

    bracket::Context& m_ctx;
    PageHooks m_hooks;
    store::ExternWriter m_writer;
    PageModel m_page3{32};
    PageModel m_page4{16};
};

}  // namespace bracket_pages
