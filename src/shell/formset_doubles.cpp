// The main window object's share of the doubles page Page10: its widgets, the operations behind
// its controls. The way in is the seeding page's doubles button (formset_seeding.cpp), whose
// last step opens this page.
#include "shell/formset.h"

#include "dbf/table.h"
#include "doubles/doubles.h"
#include "doubles/exchange.h"
#include "platform/command_shell.h"
#include "platform/network.h"
#include "shell/doubles_layouts.h"
#include "shell/guarded.h"
#include "shell/main_window.h"
#include "shell/report.h"
#include "store/tables.h"
#include "ui/doubles/doubles_page.h"
#include "ui/doubles/load_panel.h"

#include <QPushButton>

namespace shell {

// Connects the doubles page with the Doubles object that holds its model and operations. Signals
// of the page go through a guarded slot into Doubles, and Doubles answers through the hooks, which
// draw the page, fill its two lists, open the preview or change the page. setupExchange() adds the
// load panel in the same manner, with Exchange as the object behind it. The two objects reach each
// other through hooks, so the order of creation matters: page, Doubles, then panel and Exchange.
void Formset1::setupDoublesPage() {
    m_page10 = new ui::DoublesPage(m_window->page(10));
    doubles::Hooks h;
    h.render = [this] { m_page10->render(m_doubles->model()); };
    h.refreshParticipants = [this] {
        const std::vector<doubles::ParticipantRow> rows = m_doubles->participantRows();
        const dbf::Cursor* ds = m_tables.find(QStringLiteral("dsAuswahl"));
        // The second argument is the record number of the current participant. If the table is not
        // open, or its cursor stands past the last record, -1 is passed instead of a record
        // number.
        m_page10->setParticipantRows(rows, ds && !ds->eof() ? ds->recno() : -1);
    };
    h.refreshPairs = [this] {
        const std::vector<seeding::PairRow> rows = m_doubles->pairRows();
        const dbf::Cursor* p = m_tables.find(QStringLiteral("Dopp_Mldg"));
        // Same rule as for the participants: -1 when Dopp_Mldg is not open or is at its end, as it
        // is when the table is empty.
        m_page10->setPairRows(rows, p && !p->eof() ? p->recno() : -1);
    };
    h.focus = [this](doubles::Focus f) { m_page10->focusOn(f); };
    h.toPage = [this] { showPage(10); };
    h.preview = [this](dbf::Cursor& pairs) {
        // The preview below asks for its layout by the name Doppel_Mldg, so the layouts are
        // registered first.
        registerDoublesLayouts();
        // An unset s_bem becomes an empty text, and outer blanks go: "Herren  " gives the heading
        // "Doppel-Meldungen Herren".
        const QString disziplin = p.s_bem.value_or(QString()).trimmed();
        ReportData data{
            &pairs, {{QStringLiteral("turnier"), p.turnier_name}, {QStringLiteral("disziplin"), disziplin}}, {}};
        data.heading = QStringLiteral("Doppel-Meldungen ") + disziplin;
        showPreview(PreviewKind::PreviewForm, QStringLiteral("Doppel_Mldg"), data, m_window);
    };
    h.toStartPage = [this] {
        // the page left is noted for the return
        p.p_page = currentPage();
        m_window->showPage(1);
        // The limit comes before the resize because Qt keeps a widget's size within its maximum.
        // Afterwards the window cannot grow wider than 793, but its height may go from 580 up to
        // 872.
        m_window->setMaximumSize(793, 872);
        m_window->resize(793, 580);
    };
    // m_exchange is still null here; setupExchange() fills it at the end of the setup. The lambda
    // reads the member when it is called, so Doubles must not use this hook earlier.
    h.closeLoadPanel = [this](bool allDone) { m_exchange->cmd_abbrechen(allDone); };
    // The hooks are moved into Doubles and h is not used again. Drawing and filling the lists go
    // through m_doubles, which is set only after the constructor has returned, so the constructor
    // must not call those hooks.
    m_doubles = std::make_unique<doubles::Doubles>(env(), std::move(h));

    // The slots below keep this bare pointer while m_doubles owns the object. Putting another
    // object into m_doubles later would leave the slots pointing at the old one; they would have
    // to be connected anew.
    doubles::Doubles* d = m_doubles.get();
    using P = ui::DoublesPage;
    // every action of the page under the guard
    const auto g = [this](auto f) { return guardedSlot(m_desk, QStringLiteral("Doppel"), f); };
    const P::Commands& c = m_page10->commands();
    connect(c.SStore, &QPushButton::clicked, this, g([d] { d->sStore_click(); }));
    connect(c.SBeenden, &QPushButton::clicked, this, g([d] { d->sBeenden_click(); }));
    connect(m_page10, &P::fieldChosen, this, g([d](int k, int index) { d->comboChosen(k, index); }));
    connect(m_page10, &P::fieldPressed, this, g([d] { d->comboPressed(); }));
    connect(m_page10, &P::faceClicked, this, g([d](int k) { d->shapeCbo_click(k); }));
    connect(m_page10, &P::spinnerChanged, this, g([d](int v) { d->sp_max_mldg_changed(v); }));
    connect(m_page10, &P::participantChosen, this, g([d](int recno) { d->participantChosen(recno); }));
    connect(m_page10, &P::participantDoubleClicked, this,
            g([d](int recno, int column) { d->in_grid1_dblclick(recno, column); }));
    connect(m_page10, &P::headerClicked, this, g([d](int column) { d->headerClick(column); }));
    connect(m_page10, &P::participantListResized, this, g([d](int rows) { d->in_grid1_resize(rows); }));
    connect(m_page10, &P::pairChosen, this, g([d](int recno) { d->pairChosen(recno); }));
    connect(m_page10, &P::pairDroppedOnParticipants, this, g([d] { d->in_grid1_dragdrop(); }));
    connect(m_page10, &P::sortChosen, this, g([d](int option) { d->sortieren(option); }));
    // The page names the search box by text. SuchLfdnr and SuchName have handlers of their own;
    // whatever else comes in shares suDo_gotFocus().
    connect(m_page10, &P::searchFocused, this, g([d](const QString& box) {
                if (box == QLatin1String("SuchLfdnr"))
                    d->suchLfdnr_gotFocus();
                else if (box == QLatin1String("SuchName"))
                    d->suchName_gotFocus();
                else
                    d->suDo_gotFocus();
            }));
    // Here the third box is told apart as well: SuDoNr has its own handler, and a name not listed
    // ends in suDoName_enter(). A new box therefore needs its own branch in front of the last
    // else.
    connect(m_page10, &P::searchEntered, this, g([d](const QString& box, const QString& text) {
                if (box == QLatin1String("SuchLfdnr"))
                    d->suchLfdnr_enter(text);
                else if (box == QLatin1String("SuchName"))
                    d->suchName_enter(text);
                else if (box == QLatin1String("SuDoNr"))
                    d->suDoNr_enter(text);
                else
                    d->suDoName_enter(text);
            }));
    connect(m_page10, &P::yearOptionChosen, this, g([d](int option) { d->optionsgroup1_change(option); }));
    connect(m_page10, &P::yearChanged, this, g([d](int year) { d->txt_jahr_change(year); }));
    connect(m_page10, &P::yearFilterClicked, this, g([d](bool on) { d->check_j_filter_click(on); }));
    connect(m_page10, &P::yearKeyed, this, g([d] { d->txt_jahr_keystroke(); }));
    // The handler takes no argument, so the button's state has to be in the model before it is
    // called.
    connect(m_page10, &P::sexToggled, this, g([d](bool pressed) {
                d->model().checkFMenu = pressed;
                d->check_fmenu_interactiveChange();
            }));
    connect(c.Cmd_Geb_J, &QPushButton::clicked, this, g([d] { d->cmd_geb_j_click(); }));

    // the side buttons, the navigation row and the cover
    connect(m_page10, &P::infoClicked, this, g([d] { d->cmd_info_maus_click(); }));
    connect(m_page10, &P::infoLostFocus, this, g([d] { d->cmd_info_maus_lostFocus(); }));
    connect(m_page10, &P::coverClicked, this, g([d] { d->shape_vollabdeck_click(); }));
    // The signal carries a plain int that is cast without a check, so the page's numbers must
    // agree with the values of doubles::Move.
    connect(m_page10, &P::navigated, this, g([d](int move) { d->navigate(doubles::Move(move)); }));
    connect(c.Cmd_Drucken, &QPushButton::clicked, this, g([d] { d->cmd_drucken_click(); }));
    connect(c.Cmd_Loeschen, &QPushButton::clicked, this, g([d] { d->cmd_loeschen_click(); }));
    connect(c.Cmd_Disz_vereinen, &QPushButton::clicked, this, g([d] { d->cmd_disz_vereinen_click(); }));
    connect(c.Cmd_Filter_def, &QPushButton::clicked, this, g([d] { d->cmd_filter_def_click(); }));

    // the definition panel and the merge panel
    const ui::YearDefinitionPanel& def = m_page10->yearDefinition();
    connect(m_page10, &P::yearDefinitionLeft, this, g([d](int n, const QString& text) { d->text_valid(n, text); }));
    connect(m_page10, &P::yearDefinitionChecked, this, g([d](int n, bool akt) { d->gj_check_changed(n, akt); }));
    connect(def.store, &QPushButton::clicked, this, g([d] { d->cmd_store_click(); }));
    connect(def.cancel, &QPushButton::clicked, this, g([d] { d->cont_gj_filter_abbrechen(); }));
    connect(def.info, &QPushButton::clicked, this, g([d] { d->cmd_info_maus_gj_click(); }));
    const ui::MergePanel& merge = m_page10->mergePanel();
    connect(m_page10, &P::mergeDropped, this, g([d](int source, int target) { d->dopp_vereinen(source, target); }));
    connect(merge.save, &QPushButton::clicked, this, g([d] { d->command1_click(); }));
    connect(merge.close, &QPushButton::clicked, this, g([d] { d->cont_vereinen_abbrechen(); }));
    // Comes last because it uses both m_page10 and m_doubles.
    setupExchange();
}

void Formset1::setupExchange() {
    m_loadPanel = new ui::LoadPanel(m_page10, m_tables.sharedFolder());
    m_page10->addPanelOverCover(m_loadPanel);
    doubles::Doubles* d = m_doubles.get();
    doubles::ExchangeHooks h;
    // Like the hooks of Doubles, this one reads m_exchange at the time of the call, so it can be
    // used only once the Exchange object has been stored.
    h.render = [this] { m_loadPanel->render(m_exchange->panel()); };
    h.redrawPage = [d] { d->redraw(); };
    h.closePanels = [d] { return d->closePanels(); };
    // Doubles changes the model first and the page is drawn from it afterwards; in the other order
    // the page would show the state before the cover. hideCover keeps the same order.
    h.showCover = [this, d](const QString& tag) {
        d->showCover(tag);
        m_page10->render(d->model());
    };
    h.hideCover = [this, d] {
        d->hideCover();
        m_page10->render(d->model());
    };
    h.takeOver = [this](const QString& fileName) { tln_disz_extern_laden(fileName); };
    // This local env hides the method of the same name, which is why the next statement has to
    // write this->env(). Exchange gets both: the program's environment and this one, with the
    // network name, the file writer and the command launcher.
    doubles::ExchangeEnv env{platform::ownNetworkName(), {}, store::writeExternFile, platform::commandShellLauncher()};
    m_exchange = std::make_unique<doubles::Exchange>(this->env(), *d, std::move(h), std::move(env));

    doubles::Exchange* x = m_exchange.get();
    using L = ui::LoadPanel;
    // Differs from the page's own wrapper in the title given to the guard, so errors of the load
    // panel are reported under their own heading.
    const auto gx = [this](auto f) { return guardedSlot(m_desk, QStringLiteral("Doppel-Meldungen laden"), f); };
    connect(m_loadPanel, &L::saveClicked, this, gx([x] { x->cmd_ext_speichern(); }));
    connect(m_loadPanel, &L::loadClicked, this, gx([x] { x->cmd_dmldg_laden(); }));
    // The press is handled apart from the click because it brings the right button and the held
    // Ctrl, Alt and Shift keys, which loadClicked does not carry.
    connect(m_loadPanel, &L::loadPressed, this, gx([x](bool right, bool ctrl, bool alt, bool shift) {
                x->cmd_dmldg_laden_mouseDown(right, ctrl, alt, shift);
            }));
    connect(m_loadPanel, &L::rowChecked, this, gx([x](int row, bool on) { x->checkRow(row, on); }));
    connect(m_loadPanel, &L::alleChecked, this, gx([x](bool on) { x->checkAlle(on); }));
    connect(m_loadPanel, &L::takeClicked, this, gx([x] { x->cmd_load_click(); }));
    connect(m_loadPanel, &L::optionChosen, this, gx([x](int row) { x->optionChosen(row); }));
    connect(m_loadPanel, &L::assignClicked, this, gx([x] { x->cmd_zuordnen_click(); }));
    connect(m_loadPanel, &L::newClicked, this, gx([x] { x->cmd_neuaufnahme_click(); }));
    // The close button passes false; when Doubles closes the panel through closeLoadPanel, it
    // hands over its own allDone value to the same method.
    connect(m_loadPanel, &L::closeClicked, this, gx([x] { x->cmd_abbrechen(false); }));
}

}  // namespace shell
