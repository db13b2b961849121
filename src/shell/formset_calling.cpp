// The main window object's part for the possible-matches page: opening it from the bracket
// pages' command bar, and the handlers of its controls. The rules are in src/calling/.
#include "shell/formset.h"

#include "bracket/context.h"
#include "calling/possible_matches.h"
#include "dbf/table.h"
#include "platform/desk.h"
#include "shell/guarded.h"
#include "shell/main_window.h"
#include "store/guard.h"
#include "store/tables.h"
#include "ui/calling/possible_matches_page.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

namespace shell {

// Ties the possible-matches page to one model, m_paare: a handler passes the model to a function
// in calling/, then renderPaare() draws the page from it again. setupPossibleMatches() has to run
// first, because the other methods use m_paare and m_page6 without a check. moegliche_spiele()
// builds the tree before it notes the page being left in p.p_page and brings page 6 to the front.
// paare_beenden() reads that number to go back. The scanner pause set before opening ends either
// there or when the tree could not be built.
void Formset1::setupPossibleMatches() {
    m_paare = std::make_unique<calling::PossibleMatches>();
    m_page6 = new ui::PossibleMatchesPage(m_window->page(6));
    ui::PossibleMatchesPage* pg = m_page6;
    const ui::PossibleMatchesPage::Commands& c = pg->commands();
    connect(c.Cmd_Beenden, &QPushButton::clicked, this, [this] { paare_beenden(); });
    connect(c.Cmd_auf, &QPushButton::clicked, this, [this] { paare_auf(); });
    connect(c.Cmd_zu, &QPushButton::clicked, this, [this] { paare_zu(); });
    connect(c.Cmd_Next, &QPushButton::clicked, this, [this] { paare_next(); });
    connect(c.Cmd_Disz, &QPushButton::clicked, this, [this] { paare_disz(); });
    connect(c.Cmd_Aufruf, &QPushButton::clicked, this, [this] { paare_aufruf(); });
    connect(c.Cmd_help, &QPushButton::clicked, this, [this] { paare_hilfe(false); });
    connect(pg->helpIcon(), &QToolButton::clicked, this, [this] { paare_hilfe(true); });
    connect(pg, &ui::PossibleMatchesPage::nodeClicked, this, [this](int i) { paare_node_click(i); });
    connect(pg, &ui::PossibleMatchesPage::nodeExpanded, this, [this](int i, bool open) {
        // The page counts nodes from 1 and the vector from 0, so node 1 is nodes[0]; numbers
        // outside 1 to size() are ignored. Only the model is updated, with no redraw.
        if (i >= 1 && i <= int(m_paare->nodes.size())) m_paare->nodes[size_t(i - 1)].expanded = open;
    });
    // the tree keeps its rule when the window's height changes
    connect(pg, &ui::PossibleMatchesPage::resized, this,
            [this] { m_page6->setTreeHeight(calling::treeHeight(m_paare->helpVisible, m_window->height())); });
}

void Formset1::renderPaare() {
    m_page6->render(*m_paare);
    m_page6->setTreeHeight(calling::treeHeight(m_paare->helpVisible, m_window->height()));
    // A request to focus the tree holds for one redraw; clearing it before render() would lose it.
    m_paare->focusTree = false;
}

bool Formset1::miniWindowOpen() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName().toUpper().startsWith(QLatin1String("MINI_"))) return true;
    return false;
}

bool Formset1::paare_oletree() {
    try {
        calling::paare_oletree(*m_ctx, *m_paare);
    } catch (const dbf::Error& e) {
        // the work table could not be written: the page is not opened, the brackets are as they were
        store::error_use_extern(m_desk, e, store::ErrorPlace::here(QStringLiteral("Liste der möglichen Spiele")));
        return false;
    }
    renderPaare();
    return true;
}

void Formset1::moegliche_spiele() {
    // the button has set the scanner pause; it lasts while the page is in front
    const bool mini = miniWindowOpen();
    if (!paare_oletree()) {
        // Page 6 stays closed here, so paare_beenden() will not come to end the pause.
        p.bar_code_pause = false;
        return;
    }
    m_paare->helpVisible = false;
    p.p_page = currentPage();
    if (!mini) {
        // Without a primary screen the limit is 1024 - 60 = 964; otherwise it is the height the
        // desktop leaves free.
        int maxH = 1024 - 60;
        if (QScreen* s = QGuiApplication::primaryScreen()) maxH = s->availableGeometry().height();
        m_window->resize(m_window->width(), seedingHeight(maxH));
    }
    // paare_oletree() has already drawn once, but since then the help was switched off and the
    // window may have a new height, and the tree's height depends on both.
    renderPaare();
    m_window->showPage(6);
}

void Formset1::paare_beenden() {
    m_paare->diszEnabled = false;
    // Only a stored 4 leads back to page 4; 3, an empty value or any other number gives page 3.
    const int page = p.p_page.value_or(3) == 4 ? 4 : 3;
    if (p.m_disz && !p.m_disz->isEmpty()) feld_anzeigen(page);
    m_window->resize(m_window->width(), 580);
    p.p_page = page;
    m_window->showPage(page);
    barcode_fortsetzen();
    renderPaare();
}

void Formset1::paare_auf() {
    calling::cmdAuf(*m_paare);
    renderPaare();
}

void Formset1::paare_zu() {
    calling::cmdZu(*m_paare);
    renderPaare();
}

void Formset1::paare_next() {
    calling::cmdNext(*m_paare);
    renderPaare();
}

void Formset1::paare_node_click(int index) {
    guarded(m_desk, QStringLiteral("Liste der möglichen Spiele"),
            [&] { calling::nodeClick(m_tables, *m_paare, index); });
    // The redraw stands outside the guarded call, so once the guard has dealt with an error the
    // page still shows the model as it then is.
    renderPaare();
}

void Formset1::paare_disz() {
    guarded(m_desk, QStringLiteral("Wechsel zum KO-Feld"), [&] { calling::cmdDisz(*m_ctx, *m_paare); });
    renderPaare();
}

void Formset1::paare_aufruf() {
    guarded(m_desk, QStringLiteral("Spiel aufrufen"), [&] { calling::cmdAufruf(*m_ctx, *m_paare); });
    renderPaare();
}

void Formset1::paare_hilfe(bool show) {
    m_paare->helpVisible = show;
    renderPaare();
}

}  // namespace shell
