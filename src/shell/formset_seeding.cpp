// The main window object's share of the seeding page Page7: its widgets, the operations behind
// its controls, the emptied page at the entry from the Start page and the removal of
// registrations.
#include "shell/formset.h"

#include "dbf/table.h"
#include "doubles/doubles.h"
#include "platform/network.h"
#include "seeding/registration_removal.h"
#include "seeding/seeding.h"
#include "shell/guarded.h"
#include "shell/main_window.h"
#include "shell/report.h"
#include "shell/seeding_layouts.h"
#include "store/tables.h"
#include "ui/seeding/registration_removal.h"
#include "ui/seeding/seeding_page.h"

#include <QPushButton>

namespace shell {

// Joins the page widget and the seeding logic in both directions: signals of the page call the
// Seeding object under the guard, and that object reaches the page, the window and the printing
// through its hooks. The order matters: first the page, then the hooks, then the Seeding object,
// and the connections last, because their handlers hold its bare pointer. The hooks look up
// m_seeding when they are called, so they can be filled in before it exists. The removal of
// registrations, the doubles entry and the reset work on the same Seeding object and therefore
// need this setup to have run.
void Formset1::setupSeedingPage() {
    m_page7 = new ui::SeedingPage(m_window->page(7), m_tables.sharedFolder());
    seeding::Hooks h;
    h.render = [this] { m_page7->render(m_seeding->model()); };
    h.refreshPickList = [this] {
        const std::vector<seeding::PickRow> rows = m_seeding->pickRows();
        // The page gets the current record number beside the rows. Record numbers start at 1, so
        // -1 stands for no current row: it is passed when the cursor is missing or stands at the
        // end of the file.
        const dbf::Cursor* s = m_tables.find(QStringLiteral("sAuswahl"));
        m_page7->setPickRows(rows, s && !s->eof() ? s->recno() : -1);
    };
    h.refreshPairList = [this] {
        const std::vector<seeding::PairRow> rows = m_seeding->pairRows();
        const dbf::Cursor* d = m_tables.find(QStringLiteral("Dopp_Mldg"));
        m_page7->setPairRows(rows, d && !d->eof() ? d->recno() : -1);
    };
    h.focus = [this](seeding::Focus f) { m_page7->focusOn(f); };
    h.e_mld_loe = [this] { e_mld_loe(); };
    h.korr_hpt = [this] { korr_hpt(); };
    h.toStartPage = [this] {
        m_window->showPage(1);
        // The maximum is set before the resize because Qt cuts a resize down to the maximum size.
        // After the windowWidth hook had set a narrower maximum, a resize to 793 alone would stop
        // at that width.
        m_window->setMaximumSize(793, 872);
        m_window->resize(793, 580);
    };
    h.farbe_mixen = [this](int c) { return Farbe_mixen(c, QStringLiteral("Shape_farb"), QStringLiteral("Setzen")); };
    h.dru16er_feld = [this](bool setzen, bool ergebnis, bool uhr, bool analyse) {
        dru16er_feld(setzen, ergebnis, uhr, analyse);
    };
    // The last argument of html_1 is fixed to false here; a caller of the hook cannot choose it.
    h.html_1 = [this](dbf::Cursor& alias, const QString& path, const QString& title, int n, bool dopp) {
        return html_1(alias, path, title, n, dopp, false);
    };
    h.zeitplan = [this](const QString& aufgerufen) { zeitplan(aufgerufen); };
    h.anmelde_dopp = [this](dbf::Cursor& anmelde) {
        registerSeedingLayouts();
        // The report data holds only a pointer to the caller's cursor, so the cursor has to stay
        // valid until showPreview is done with it.
        ReportData data{&anmelde, {{QStringLiteral("turnier"), p.turnier_name}}, {}};
        data.heading = QStringLiteral("Doppel-Anmeldung");
        showPreview(PreviewKind::PreviewForm, QStringLiteral("anmelde_dopp"), data, m_window);
    };
    h.windowWidth = [this](int width) {
        // the page frame follows the window
        m_window->setMaximumWidth(width);
        // Only the width changes. The maximum has been moved first, so growing from 793 to 900,
        // say, is not cut off at the old limit.
        m_window->resize(width, m_window->height());
    };
    // the doubles page's own part of the way there: its list's colours, its fields, Page10 in
    // front with field 1's discipline
    h.toDoublesPage = [this] { m_doubles->open(); };
    // The hooks are moved into the Seeding object, so h must not be used below this line. They
    // capture this, which ties them to the life of the main window object.
    m_seeding = std::make_unique<seeding::Seeding>(env(), std::move(h));

    // The handlers below copy this pointer. Replacing m_seeding later without making the
    // connections anew would leave them pointing at a destroyed object.
    seeding::Seeding* s = m_seeding.get();
    // every action of the page under the guard
    const auto g = [this](auto f) { return guardedSlot(m_desk, QStringLiteral("Setzen"), f); };
    auto onClick = [this, g](QPushButton* button, auto f) { connect(button, &QPushButton::clicked, this, g(f)); };
    const ui::SeedingPage::Commands& c = m_page7->commands();
    onClick(c.SAuswahl, [s] { s->sAuswahl_click(); });
    // The option is read from the page again at the click, so feld_neu_click works with the choice
    // shown now and does not depend on feldOptionChosen having been emitted before.
    onClick(c.Feld_neu, [this, s] {
        s->model().feldOption = m_page7->feldOption();
        s->feld_neu_click();
    });
    onClick(c.FHoch, [s] { s->fHoch(); });
    onClick(c.FTief, [s] { s->fTief(); });
    onClick(c.Command4, [s] { s->command4_click(); });
    onClick(c.SStore, [s] { s->sStore_click(); });
    onClick(c.SBeenden, [s] { s->sBeenden_click(); });
    // The network name is asked for at each click, not once at setup.
    onClick(c.Cmd_Ext_Speichern, [s] { s->cmd_ext_speichern(platform::ownNetworkName()); });
    onClick(c.Cmd_Autom, [s] { s->cmd_autom_click(); });
    connect(m_page7, &ui::SeedingPage::feldOptionChosen, this, g([s](int o) { s->model().feldOption = o; }));
    connect(m_page7, &ui::SeedingPage::paperColourRequested, this, g([s] { s->shape_farb_dblclick(); }));

    // the lists: placing, sorting, searching, paging and the filters
    using Nav = seeding::Seeding::Nav;
    // The handler takes its own copy of nav, since the loop variable is gone by the time a button
    // is clicked.
    for (const auto& [button, nav] : {std::pair{c.cmdTop, Nav::Top}, std::pair{c.cmdPrior, Nav::Prior},
                                      std::pair{c.cmdNext, Nav::Next}, std::pair{c.cmdBottom, Nav::Bottom},
                                      std::pair{c.vs_CmdMinus, Nav::Minus}, std::pair{c.vs_CmdPlus, Nav::Plus}})
        onClick(button, [s, nav = nav] { s->navigate(nav); });
    onClick(c.Cmd_Geb_J, [s] { s->cmd_geb_j_click(); });
    onClick(c.Cmd_Tln_Mld_aus, [s] { s->cmd_tln_mld_aus_click(); });
    // the side functions
    onClick(c.Command5, [s] { s->command5_click(); });
    onClick(c.Command2, [s] { s->command2_click(); });
    onClick(c.Command3, [s] { s->command3_click(); });
    onClick(c.Image1, [s] { s->image1_click(); });
    // This button takes the way through the main window object, which hands the call on to the
    // same Seeding object.
    onClick(c.Cmd_Dop_Aufn, [this] { cmd_dop_aufn(); });
    using P = ui::SeedingPage;
    connect(m_page7, &P::dropRequested, this,
            g([s](const seeding::DropEnd& a, const seeding::DropEnd& b) { s->setz_drop1(a, b); }));
    connect(m_page7, &P::pickRowChosen, this, g([s](int recno) { s->pickRowChosen(recno); }));
    connect(m_page7, &P::pairRowChosen, this, g([s](int recno) { s->pairRowChosen(recno); }));
    connect(m_page7, &P::headerClicked, this, g([s](int column) { s->headerClick(column); }));
    connect(m_page7, &P::pickListResized, this, g([s](int rows) { s->in_grid1_resize(rows); }));
    connect(m_page7, &P::sortChosen, this, g([s](int option) { s->sortieren(option); }));
    // Option 2 alone selects the common list; every other value, 0 included, falls to the separate
    // lists.
    connect(m_page7, &P::listModeChosen, this, g([s](int option) {
                if (option == 2)
                    s->option_gemeinsam();
                else
                    s->option_getrennt();
            }));
    connect(m_page7, &P::yearOptionChosen, this, g([s](int option) { s->optionsgroup1_click(option); }));
    connect(m_page7, &P::searchFocused, this, g([s](bool byName) {
                if (byName)
                    s->suchName_gotFocus();
                else
                    s->suchLfdnr_gotFocus();
            }));
    connect(m_page7, &P::searchEntered, this, g([s](bool byName, const QString& text) {
                if (byName)
                    s->suchName_enter(text);
                else
                    s->suchLfdnr_enter(text);
            }));
    connect(m_page7, &P::fMenuClicked, this, g([s](bool on) { s->check_fmenu_click(on); }));
    connect(m_page7, &P::eFilterClicked, this, g([s](bool on) { s->check_efilter_click(on); }));
    connect(m_page7, &P::tlnClicked, this, g([s](bool on) { s->check_tln_click(on); }));
    connect(m_page7, &P::yearFilterClicked, this, g([s] { s->check_j_filter_click(); }));
    connect(m_page7, &P::yearChanged, this, g([s](int year) { s->txt_jahr_changed(year); }));
}

void Formset1::e_mld_loe() {
    // Missing values of s_disz and s_bem become empty strings. The dialog works on this local
    // object, which outlives it because exec returns only once the dialog has closed.
    seeding::RegistrationRemoval removal(m_tables, m_desk, p.s_disz.value_or(QString()).trimmed(),
                                         p.s_bem.value_or(QString()).trimmed());
    ui::RegistrationRemovalDialog w(removal, m_window);
    w.exec();
    // the pick list shows what sAuswahl offers now; its counters stay as they were
    const std::vector<seeding::PickRow> rows = m_seeding->pickRows();
    // Runs however the dialog was closed, with the same -1 rule as the refreshPickList hook.
    const dbf::Cursor* s = m_tables.find(QStringLiteral("sAuswahl"));
    m_page7->setPickRows(rows, s && !s->eof() ? s->recno() : -1);
}

// Has no guard of its own: the button's handler brings one, while an error in a direct call
// travels on to the caller.
void Formset1::cmd_dop_aufn() { m_seeding->cmd_dop_aufn_click(); }

// The result says nothing about success: every normal return gives true, and an error could leave
// only as an exception.
bool Formset1::setz_reset() {
    m_seeding->setz_reset();
    return true;
}

}  // namespace shell
