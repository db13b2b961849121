// The main window object's part for the table windows beside the bracket pages: opening the
// configured one, finding and releasing the open one, the two-column window's refresh after
// every drawing and after a change from its own menu, and "Tische extern" of the table list
// page. The windows' menus run through the table list page's one dispatch (formset_tables.cpp).
#include "shell/formset.h"

#include "calling/table_list.h"
#include "calling/table_windows.h"
#include "dbf/table.h"
#include "platform/desk.h"
#include "shell/guarded.h"
#include "shell/main_window.h"
#include "store/settings.h"
#include "store/tables.h"
#include "ui/calling/table_list_page.h"
#include "ui/calling/table_windows.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>

namespace shell {

namespace {

const QString kOperation = QStringLiteral("Tischbelegung");

}  // namespace

QWidget* Formset1::tableWindow() {
    // a closed window may wait for its deletion: only a shown one counts
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->isHidden() && calling::isTableWindowName(w->objectName())) return w;
    return nullptr;
}

bool Formset1::closeTableWindow() {
    QWidget* w = tableWindow();
    if (!w) return false;
    w->close();
    return true;
}

void Formset1::tisch_belegung() {
    if (QWidget* open = tableWindow()) {
        // at most one table window
        open->raise();
        return;
    }
    guarded(m_desk, kOperation, [&] {
        dbf::Cursor& spiele = m_tables.use(QStringLiteral("spiele"));
        const int tables = spiele.table().recordCount();
        const platform::ScreenMetrics screen = m_desk.screen();
        const bool iri = m_settings.iri;
        QWidget* w;
        if (m_settings.m_1er_2er == 1) {
            auto* one = new ui::TischBelegung(m_tables, calling::oneColumnGeometry(screen, tables, iri), iri, m_window);
            connect(one, &ui::TischBelegung::tableMenuRequested, this, [this](const QString& t) { tisch_menue(t); });
            w = one;
        } else {
            auto snapshots = [this](int k) {
                std::pair<std::vector<calling::TableWindowRow>, std::vector<calling::TableWindowRow>> s;
                guarded(m_desk, kOperation, [&] {
                    dbf::Table& t = m_tables.use(QStringLiteral("spiele")).table();
                    s = {calling::tableWindowRows(t, 1, k), calling::tableWindowRows(t, k + 1, t.recordCount())};
                });
                return s;
            };
            auto* two =
                new ui::Tisch2erBelegung(snapshots, calling::twoColumnGeometry(screen, tables, iri), iri, m_window);
            connect(two, &ui::Tisch2erBelegung::tableMenuRequested, this,
                    [this](const QString& t) { tisch_menue_2er(t); });
            w = two;
        }
        w->show();
    });
}

void Formset1::xy_spiele_refresh() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isHidden() || w->objectName().toUpper() != QLatin1String(calling::kTisch2erBelegungName)) continue;
        if (auto* two = qobject_cast<ui::Tisch2erBelegung*>(w)) two->xy_spiele_refresh();
        return;  // the first one only
    }
}

void Formset1::tisch_menue_2er(const QString& tisch) {
    QPointer<QWidget> window = tableWindow();
    std::optional<calling::TischAktion> op;
    guarded(m_desk, kOperation, [&] { op = calling::tischMenueWahl(*m_ctx, tisch); });
    if (!op) {
        syncTableList();  // the menu has put the table list on the table's row
        return;
    }
    // the changes run once the menu has closed, and the window then shows them
    tisch_aktion(*op, tisch);
    const bool change = *op == calling::TischAktion::TischWechseln || *op == calling::TischAktion::SchiriWechseln;
    if (auto* two = qobject_cast<ui::Tisch2erBelegung*>(window.data()); change && two) two->xy_spiele_refresh();
}

void Formset1::tische_extern() {
    if (tableWindow()) {
        m_desk.ok(QStringLiteral("Tischbelegung ist schon geöffnet !"), QStringLiteral("INFO:"), platform::Icon::Stop,
                  1500);
        return;
    }
    if (m_settings.mtisch_form == QLatin1String("JA")) tisch_belegung();
    m_page2->commands().Cmd_Zurueck->click();
}

}  // namespace shell
