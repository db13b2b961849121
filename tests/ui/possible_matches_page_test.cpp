// The possible-matches page in the window: opened by the command bar, its tree and controls,
// clicks and typed keys, the way back, the help and the window's height.
#include "calling/possible_matches.h"
#include "shell/formset.h"
#include "shell/main_window.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/tables.h"
#include "support/started_desk.h"
#include "ui/bracket_page.h"
#include "ui/possible_matches_page.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using Desk = testing_support::StartedDesk<>;

Desk::Options demo() {
    Desk::Options o;
    o.demo = true;
    o.beforeWindow = [](Desk& d) {
        d.settings.mit = true;
        d.settings.iri = true;
    };
    return o;
}

// The demo tournament in the main program, its first discipline shown.
struct Page6 {
    Desk d{demo()};
    Page6() {
        d.fs->start_hauptprogramm();
        d.fs->Form1()->activateWindow();
        QApplication::setActiveWindow(d.fs->Form1());
    }
    ui::PossibleMatchesPage* page() const { return d.fs->possibleMatchesPage(); }
    calling::PossibleMatches& model() const { return d.fs->paare(); }
    void open(int from = 3) {
        d.fs->bracketPage(from)->button(QStringLiteral("Cmd_mSpiele"))->click();
    }
    // the index of the first node whose text begins with the text
    int nodeStarting(const QString& text) const {
        for (size_t i = 0; i < model().nodes.size(); ++i)
            if (model().nodes[i].text.startsWith(text)) return int(i + 1);
        return 0;
    }
    int firstMatchNode() const {
        for (size_t i = 0; i < model().nodes.size(); ++i)
            if (model().nodes[i].parent > 0 && model().node(model().nodes[i].parent)->parent > 0) return int(i + 1);
        return 0;
    }
    void click(int index) {
        QTreeWidgetItem* it = page()->item(index);
        ASSERT_NE(it, nullptr);
        page()->tree()->scrollToItem(it);
        const QRect r = page()->tree()->visualItemRect(it);
        QTest::mouseClick(page()->tree()->viewport(), Qt::LeftButton, {}, r.center());
    }
};

}  // namespace

TEST(PossibleMatchesPage, ScreenshotWithRoundsDisciplinesALockAndAPrintedSlip) {
    Page6 p;
    // a locked discipline, a printed slip with a planned table and time
    dbf::Table& disz = p.d.tables.cursor("ko_disz").table();
    disz.row(2).setLogic("sperre", true);
    dbf::Table& zeit = p.d.tables.cursor("dDisz").table();
    for (int r = 1; r < zeit.recordCount(); r += 2) {
        dbf::Row a = zeit.row(r), b = zeit.row(r + 1);
        if (a.str("disz") == "E_D" && a.str("farb1").startsWith("g+") && b.str("farb1").startsWith("g+") &&
            !a.trimmed("spi").isEmpty() && !b.trimmed("spi").isEmpty()) {
            a.setStr("r1", "#");
            a.setStr("t_1", " 7");
            a.setStr("z_1", "1430");
            break;
        }
    }
    p.open();
    ASSERT_EQ(p.d.fs->currentPage(), 6);
    p.page()->button("Cmd_auf")->click();
    p.click(p.firstMatchNode());
    p.d.fs->Form1()->grab().save("/tmp/page6.png");
    p.d.fs->paare_hilfe(true);
    p.d.fs->Form1()->grab().save("/tmp/page6_help.png");
    EXPECT_FALSE(p.model().selectCaption.isEmpty());
}
