// The main window object's part for the table list page Page2: opening it from the bracket
// pages' command bar, its activation, the focus rule of its grid, the table menu, the one
// dispatch of the table operations and the back button. The rules are in src/calling/.
#include "shell/formset.h"

#include "bracket/context.h"
#include "calling/table_list.h"
#include "dbf/table.h"
#include "shell/guarded.h"
#include "shell/main_window.h"
#include "store/settings.h"
#include "store/tables.h"
#include "ui/calling/table_list_page.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

namespace shell {

namespace {

const QString kOperation = QStringLiteral("Spiele-Liste");

}  // namespace

void Formset1::setupTableList() {
    m_page2 = new ui::TableListPage(m_window->page(2));
    ui::TableListPage* pg = m_page2;
    pg->model()->setTooltip([this](const dbf::Row& row, int column) {
        QString tip;
        guarded(m_desk, kOperation, [&] { tip = calling::tischTooltip(*m_ctx, row, column); });
        return tip;
    });
    connect(pg, &ui::TableListPage::cellFocused, this, [this](int row, int column) { spiele_fokus(row, column); });
    connect(pg, &ui::TableListPage::tableMenuRequested, this, [this](int row) {
        const QModelIndex i = m_page2->model()->index(row, 0);
        tisch_menue(m_page2->model()->data(i, Qt::DisplayRole).toString());
    });
    using calling::TischAktion;
    const ui::TableListPage::Commands& c = pg->commands();
    const std::pair<QPushButton*, TischAktion> buttons[] = {{c.Command1, TischAktion::Gewinner},
                                                            {c.Command2, TischAktion::Zurueck},
                                                            {c.Command3, TischAktion::TischWechseln},
                                                            {c.Command4, TischAktion::SchiriWechseln}};
    for (const auto& [button, op] : buttons)
        connect(button, &QPushButton::clicked, this, [this, op = op] { cmdgroup2(op); });
    connect(c.Cmd_Zurueck, &QPushButton::clicked, this, [this] { spiele_zurueck(); });
    connect(c.Cmd_Tische_extern, &QPushButton::clicked, this, [this] { tische_extern(); });
    // bound while the page is in front, so that no closed table stays behind the grid
    connect(m_window->pageFrame(), &QStackedWidget::currentChanged, this, [this](int index) {
        if (index == 1)
            spiele_aktivieren();
        else
            m_page2->model()->unbind();
    });
    m_ctx->hooks.detachTableList = [this] { m_page2->model()->unbind(); };
}

void Formset1::spiele_liste() {
    // Cmd_SListe has set the pause and p_page; the pause lasts until the page's back button
    try {
        calling::openTableList(m_tables);
    } catch (const dbf::Error& e) {
        store::error_use_extern(m_desk, e, store::ErrorPlace::here(kOperation));
        barcode_fortsetzen();
        return;
    }
    m_page2->clearLabels();
    p.wechsel_schiri_ok = false;
    m_page2->infoLabel()->setVisible(!m_settings.mit);
    if (currentPage() == 2)
        spiele_aktivieren();
    else
        m_window->showPage(2);  // p_page stays the bracket page
}

void Formset1::spiele_aktivieren() {
    guarded(m_desk, kOperation, [&] {
        dbf::Cursor& spiele = m_tables.use(QStringLiteral("spiele"));
        m_page2->model()->bind(spiele.tablePtr());
        spiele.first();
        m_page2->focusRow(0);
    });
}

void Formset1::spiele_fokus(int row, int /*column*/) {
    if (!m_page2->model()->bound()) return;
    guarded(m_desk, kOperation, [&] {
        dbf::Cursor& spiele = m_tables.use(QStringLiteral("spiele"));
        if (row < 0 || row >= spiele.table().recordCount()) return;
        spiele.go(row + 1);
        const dbf::Row r = spiele.table().row(row + 1);
        m_page2->setLabels(calling::tischLabels(r));
        m_page2->cmdgroup2()->setEnabled(calling::hasMatch(r));
    });
}

void Formset1::syncTableList() {
    if (currentPage() != 2) return;
    guarded(m_desk, kOperation, [&] {
        dbf::Cursor& spiele = m_tables.use(QStringLiteral("spiele"));
        if (!m_page2->model()->bound())
            m_page2->model()->bind(spiele.tablePtr());
        else
            m_page2->model()->refresh();
        const int rec = spiele.recno();
        m_page2->focusRow(rec >= 1 && rec <= spiele.table().recordCount() ? rec - 1 : 0);
    });
}

void Formset1::tisch_menue(const QString& tisch) {
    std::optional<calling::TischAktion> op;
    guarded(m_desk, kOperation, [&] { op = calling::tischMenueWahl(*m_ctx, tisch); });
    if (op)
        tisch_aktion(*op, tisch);
    else
        syncTableList();  // the menu has put the table list on the table's row
}

void Formset1::tisch_aktion(calling::TischAktion op, const QString& tisch) {
    const bool fromList = currentPage() == 2;
    guarded(m_desk, kOperation, [&] { calling::tischAktion(*m_ctx, op, tisch); });
    // A match back, or a change that redrew the shown bracket, leaves the page for a bracket
    // page: the scanner must not stay paused there without a sign. The winner form has ended
    // the pause itself when it closed.
    const int now = currentPage();
    if (fromList && (now == 3 || now == 4) && p.bar_code_pause) barcode_fortsetzen();
    syncTableList();
}

void Formset1::cmdgroup2(calling::TischAktion op) {
    // "Schieri - wechsel" acts only when losers umpire
    if (op == calling::TischAktion::SchiriWechseln && !m_settings.iri) return;
    tisch_aktion(op, calling::cmdgroup2Tisch(m_page2->tischLabel()->text()));
}

void Formset1::spiele_zurueck() {
    const int page = p.p_page.value_or(3) == 3 ? 3 : 4;
    // a referee change locks and releases sides in every discipline, the shown one included
    if (p.wechsel_schiri_ok.value_or(false) && p.m_disz && !p.m_disz->isEmpty()) feld_anzeigen(page);
    m_page2->model()->unbind();
    m_window->resize(m_window->width(), 580);
    m_window->showPage(page);
    barcode_fortsetzen();
}

}  // namespace shell
