/*
 * Right-clicks on the bracket page of a demo tournament and checks what the scripted desk
 * recorded: a menu, a notice, a message or nothing. The events are sent straight to the widget and
 * handled before sendEvent returns, so the choices for a menu must be queued first and the results
 * can be read at once. Desk starts the main program, which brings up page 3, and clears the record
 * so that the counts begin at zero.
 */
#include "bracket/lookup.h"
#include "demo/demo_tournament.h"
#include "shell/formset.h"
#include "shell/main_window.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/startup.h"
#include "store/tables.h"
#include "support/scripted_desk.h"
#include "support/started_desk.h"
#include "support/test_support.h"
#include "ui/bracket_page.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>

#include <gtest/gtest.h>

using testing_support::FakeClock;
using testing_support::ScriptedDesk;
using testing_support::TempFolder;

namespace {

struct Desk : testing_support::StartedDesk<> {
    Desk()
        : StartedDesk({true, [](StartedDesk& d) {
                           d.settings.mit = true;
                           d.settings.iri = false;
                       }}) {
        fs->start_hauptprogramm();
        desk.shown.clear();
    }
    QLabel* label(int n) { return fs->bracketPage(3)->nameLabel(n); }
    void rightClick(int n) {
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(3, 3), label(n)->mapToGlobal(QPoint(3, 3)));
        QApplication::sendEvent(label(n), &e);
    }
    // A label whose match is ready: both sides "g+", named and unlocked (no round cut off).
    int readyLabel() {
        dbf::Table& z = tables.cursor("dDisz").table();
        const int tStart = fs->p.tStart.value_or(0);
        for (int n = 1; n < 64; ++n) {
            const int t = bracket::labelTag(n, 32);
            // 32 is the root and has no partner. A pair is looked at once, from its lower label,
            // so a partner below n is skipped.
            if (n == 32 || t < n) continue;
            const bool odd = n % 2 == 1;
            const char* farb = odd ? "farb1" : "farb2";
            const char* name = odd ? "spi" : "gew";
            const char* lock = odd ? "ss" : "sg";
            // One zeit record serves two labels: 5 and 6 both lead to tStart + 3, where 5 takes
            // the fields spi, farb1 and ss and 6 takes gew, farb2 and sg. The partner is read with
            // the parity of n, so both labels must be odd or both even.
            dbf::Row a = z.row(tStart + (odd ? (n + 1) / 2 : n / 2)), b = z.row(tStart + (odd ? (t + 1) / 2 : t / 2));
            auto ok = [&](const dbf::Row& r) {
                return r.str(farb).startsWith("g+") && !r.trimmed(name).isEmpty() && !r.logic(lock);
            };
            if (ok(a) && ok(b)) return n;
        }
        return 0;
    }
};

}  // namespace

TEST(NameMenu, RightClickOpensTheMenuWithCallItemsDisabledWithoutCalling) {
    Desk d;
    ASSERT_EQ(d.fs->currentPage(), 3);
    // The setting is changed after the start, so the menu has to read it at each opening.
    for (bool mit : {false, true}) {
        d.settings.mit = mit;
        d.desk.shown.clear();
        d.rightClick(1);
        ASSERT_EQ(d.desk.count("menutree"), 1) << mit;
        const auto& s = d.desk.shown.back();
        EXPECT_EQ(s.items.front(), "Spiel aufrufen !");
        EXPECT_EQ(s.checked[0], mit);
        EXPECT_EQ(s.checked[3], mit);
        EXPECT_TRUE(s.checked[1]);
    }
    // the root opens nothing
    d.desk.shown.clear();
    d.rightClick(32);
    EXPECT_EQ(d.desk.count("menutree"), 0);
    // the name menu sets no pause of the focus timer
    EXPECT_FALSE(d.fs->p.bar_code_pause);
}

TEST(NameMenu, CallFromTheMenuShowsTheTableAndItsLabelOpensNoMenu) {
    Desk d;
    const int n = d.readyLabel();
    ASSERT_GT(n, 0);
    // The label for the winner lies midway between the two: 1 and 3 would give 2.
    const int w = (n + bracket::labelTag(n, 32)) / 2;
    d.desk.treeChoices = {{0, -1}};
    d.desk.menuChoices = {0};  // the first free table
    d.desk.answers = {platform::Answer::Ok};
    d.rightClick(n);
    EXPECT_EQ(d.desk.count("message"), 1);
    EXPECT_EQ(d.run.ct, 1);
    EXPECT_TRUE(d.label(w)->text().startsWith("< Tisch ")) << d.label(w)->text();
    d.desk.shown.clear();
    if (w % 2 == 0) {
        d.rightClick(w);
        EXPECT_EQ(d.desk.count("menutree"), 0);
    }
}

TEST(NameMenu, RightClickOnTheResultsContainerShowsItsHint) {
    Desk d;
    QWidget* c = d.fs->bracketPage(3)->findChild<QWidget*>("Cont_Ergebn");
    ASSERT_NE(c, nullptr);
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(400, 5), c->mapToGlobal(QPoint(400, 5)));
    QApplication::sendEvent(c, &e);
    ASSERT_EQ(d.desk.count("notice"), 1);
    EXPECT_EQ(d.desk.shown.back().text, " Menü: --> auf Spieler klicken !");
    // a result label does nothing
    d.desk.shown.clear();
    QContextMenuEvent e2(QContextMenuEvent::Mouse, QPoint(2, 2), QPoint(2, 2));
    QApplication::sendEvent(d.fs->bracketPage(3)->resultLabel(2), &e2);
    // Qt hands an ignored context menu event to the parent widget, so the empty record also shows
    // that nothing above the label answered.
    EXPECT_TRUE(d.desk.shown.empty());
}
