/*
 * Sends right clicks to labels and the results container of bracket page 3 and checks what the
 * program shows and changes in answer. Desk starts the program and empties the record of dialogs.
 * A test then queues the choices a user would make, sends the event and reads the recorded
 * dialogs, run.ct and the tables. The event is handled before the send returns, so choices must be
 * queued first and results can be read at once.
 */
#include "bracket/lookup.h"
#include "demo/demo_tournament.h"
#include "shell/formset.h"
#include "shell/main_window.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/startup.h"
#include "store/tables.h"
#include "support/failing_record_writes.h"
#include "support/scripted_desk.h"
#include "support/started_desk.h"
#include "support/test_support.h"
#include "ui/bracket_pages/bracket_page.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>

#include <gtest/gtest.h>

using testing_support::FakeClock;
using testing_support::ScriptedDesk;
using testing_support::TempFolder;

namespace {

// The record is emptied after the start, so the counts in a test cover only dialogs that the test
// itself caused.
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
};

}  // namespace

TEST(NameMenu, RightClickOpensTheMenuWithCallItemsDisabledWithoutCalling) {
    Desk d;
    ASSERT_EQ(d.fs->currentPage(), 3);
    // The menu must open for both values of mit: entries 0 and 3 of checked follow the setting,
    // entry 1 stays true.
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
    const int n = d.readyUpperLabel();
    ASSERT_GT(n, 0);
    const int w = (n + bracket::labelTag(n, 32)) / 2;
    // One scripted choice for each dialog of the call: the menu item, the table and the slip
    // question.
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
    EXPECT_TRUE(d.desk.shown.empty());
}

// A full disk under an item of the name menu: the call ends with the general box naming the
// item instead of ending the program, every table is as before, and the next call goes through.
TEST(NameMenu, AWriteThatFailsEndsTheItemWithTheGeneralBoxAndTheDeskGoesOn) {
    Desk d;
    const int n = d.readyUpperLabel();
    ASSERT_GT(n, 0);
    // Taken before the failing call, as the reference for the table comparison below.
    const testing_support::TablesImage before = testing_support::tablesImage(d.tables);
    // Refills all three queues on each use, so the failing call and the later good one follow the
    // same script.
    const auto call = [&d, n] {
        d.desk.shown.clear();
        d.desk.treeChoices = {{0, -1}};
        d.desk.menuChoices = {0};
        d.desk.answers = {platform::Answer::Ok};
        d.rightClick(n);
    };
    {
        // The fault object lives only in this block, so it is gone before the second call.
        testing_support::FileFaults faults;
        faults.failInPlaceWrite(3);
        call();
    }
    const auto msgs = d.desk.messages();
    ASSERT_EQ(msgs.size(), 2u);  // the slip question, then the box
    EXPECT_TRUE(msgs[1].text.startsWith("Fehlernummer: 1104\n")) << msgs[1].text;
    EXPECT_TRUE(msgs[1].text.endsWith("Programm mit Fehler: Spiel aufrufen")) << msgs[1].text;
    // An empty list means that writes done before the failing one left no trace; run.ct also stays
    // at 0 until the second call makes it 1.
    EXPECT_EQ(testing_support::changedTables(before, testing_support::tablesImage(d.tables)), QStringList{});
    EXPECT_EQ(d.run.ct, 0);
    call();
    EXPECT_EQ(d.run.ct, 1);
}
