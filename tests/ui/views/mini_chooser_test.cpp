/*
 * Drives the dialog that picks which mini bracket windows are shown and which players are watched,
 * then checks the windows, the tables and the main window once it has closed. The dialog is modal,
 * so the checks are queued before the opening button is clicked and run inside the dialog's own
 * event loop. Choices are read back from minif in ko_disz, aktiv in ko_Blocker and the lists of
 * open windows. The later tests build WatchChoice directly from beobCandidates() and check its
 * layout, colours and returned line.
 */
#include "ui/views/mini_desk.h"

#include "shell/main_window.h"
#include "ui/bracket_pages/bracket_page.h"
#include "ui/views/mini_chooser.h"
#include "ui/views/mini_disziplin_window.h"
#include "ui/views/watch_choice.h"
#include "views/watched_players.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using testing_support::MiniDesk;

namespace {

// Runs f on the chooser once it is open (modal), after the button that opens it is clicked.
void whileOpen(MiniDesk& d, int page, std::function<void(ui::MiniChooserDialog&)> f) {
    // Captured by reference, which holds because the click below does not return until the dialog
    // has closed. It stays false when no chooser came up, and the last check reports that.
    bool ran = false;
    // Has to be queued before the click: the click blocks in the modal loop, so a call placed
    // after it would find the dialog already gone.
    QTimer::singleShot(0, [&] {
        auto* c = qobject_cast<ui::MiniChooserDialog*>(QApplication::activeModalWidget());
        // A failed ASSERT leaves this lambda only, not the test, so the test body carries on after
        // it.
        ASSERT_TRUE(c);
        ran = true;
        f(*c);
        // Closes the dialog if f left it up, for instance when an ASSERT in f returned early;
        // otherwise the click would never return.
        if (c->isVisible()) c->close();
    });
    d.fs->bracketPage(page)->button("Cmd_Miniauswahl")->click();
    EXPECT_TRUE(ran);
}

// Compares the whole first column, so "Herren" does not match "Herren-Doppel". Lines count from 0,
// and -1 means there is no such line.
int rowOf(ui::MiniChooserDialog& c, const QString& name) {
    for (int i = 0; i < c.list1()->topLevelItemCount(); ++i)
        if (c.list1()->topLevelItem(i)->text(0) == name) return i;
    return -1;
}

}  // namespace

TEST(MiniChooserWindow, ShowsTheChosenWindowsAroundTheMainWindowAndStoresTheChoice) {
    MiniDesk d;
    d.fs->p.bar_code_aktiv = true;
    d.playOut("E_C", 16);
    d.tables.cursor("ko_disz").table().row(3).setStr("gew1_name", "Sieger");
    // the winner of node 2 of Damen stands on its winner side
    const int damenWinner = int(d.zeit().row(d.anfOf("E_B") + 2).integer("g_nr1"));
    ASSERT_GT(damenWinner, 0);
    // The order gives the marker numbers: participant 1 has marker 1 and the Damen winner marker
    // 2, which is looked for in the Damen window below.
    d.watch({1, damenWinner});
    // An offset start, so that the later check for (0, 0) proves the main window was moved.
    d.fs->Form1()->move(120, 80);
    whileOpen(d, 3, [&](ui::MiniChooserDialog& c) {
        EXPECT_EQ(c.windowTitle(), "Miniatur Felder");
        EXPECT_EQ(c.objectName(), "vko_wahl");
        EXPECT_LE(c.width(), 230);
        EXPECT_GE(c.height(), 200);
        EXPECT_NEAR(c.geometry().center().x(), 640, 3);  // the middle of the screen
        EXPECT_TRUE(d.fs->p.bar_code_pause);
        QStringList names;
        for (int i = 0; i < c.list1()->topLevelItemCount(); ++i)
            names << c.list1()->topLevelItem(i)->text(0) + " " + c.list1()->topLevelItem(i)->text(1);
        EXPECT_EQ(names, (QStringList{"Herren 128", "Damen 32", "Jugend 16", "Senioren 40 64", "Offene Klasse 256",
                                      "Herren-Doppel 32"}));
        ASSERT_EQ(c.list2()->topLevelItemCount(), 2);
        EXPECT_EQ(c.list2()->topLevelItem(1)->text(2), " 2");
        // Clicked in another order than the list shows. Damen still ends up at x 0 and Jugend
        // beside it at 159, so the places do not follow the clicks.
        for (const char* name : {"Jugend", "Damen", "Senioren 40"}) c.clickDiscipline(rowOf(c, name));
        c.grab().save("/tmp/i48_chooser.png");
        c.neu()->setChecked(true);
        c.findChild<QPushButton*>("Cmd_Anzeigen")->click();
    });
    // with the 64 chosen the 32 and the 16 keep off the right column; the 64 goes to the top row
    ASSERT_EQ(ui::MiniWindow::openWindows().size(), 3u);
    EXPECT_EQ(ui::MiniWindow::find("E_B")->pos(), QPoint(0, 600));
    EXPECT_EQ(ui::MiniWindow::find("E_C")->pos(), QPoint(159, 600));
    EXPECT_EQ(ui::MiniWindow::find("E_D")->pos(), QPoint(793, 0));
    EXPECT_EQ(d.fs->Form1()->pos(), QPoint(0, 0));
    dbf::Table& disz = d.tables.cursor("ko_disz").table();
    // Rows 2 to 4 belong to the three chosen disciplines; rows 1, 5 and 16 must stay unset.
    for (int r : {1, 2, 3, 4, 5, 16}) EXPECT_EQ(disz.row(r).logic("minif"), r >= 2 && r <= 4) << r;
    EXPECT_FALSE(d.fs->p.bar_code_pause);
    EXPECT_EQ(d.fs->timerBarCode()->interval(), 150);
    EXPECT_TRUE(ui::MiniWindow::find("E_B")->marker(2)->isVisibleTo(ui::MiniWindow::find("E_B")));
    EXPECT_FALSE(d.tables.isOpen("ko_Blocker"));

    // "Hinzu" with windows open: Damen stays, the 128 goes to the cascade; the chooser remembers
    const QPoint damen = ui::MiniWindow::find("E_B")->pos();
    whileOpen(d, 4, [&](ui::MiniChooserDialog& c) {
        // The icon marks a discipline that is already chosen, here from the first round.
        EXPECT_EQ(c.list1()->topLevelItem(rowOf(c, "Jugend"))->icon(0).isNull(), false);
        c.clickDiscipline(rowOf(c, "Herren"));
        // A click toggles: Jugend was still chosen, so this takes it out and its window is gone
        // afterwards, while the click on Herren adds one.
        c.clickDiscipline(rowOf(c, "Jugend"));
        c.findChild<QPushButton*>("Cmd_Anzeigen")->click();
    });
    EXPECT_EQ(ui::MiniWindow::find("E_B")->pos(), damen);
    EXPECT_EQ(ui::MiniWindow::find("E_A")->pos(), QPoint(25, 0));
    EXPECT_EQ(ui::MiniWindow::find("E_C"), nullptr);
}

// Two ways of leaving without showing windows. The cancel button puts aktiv back and closes the
// disciplines window; the close box keeps the changed aktiv and leaves that window open.
TEST(MiniChooserWindow, AbbrAndTheCloseBoxDropTheChoicesAndAbbrRestoresAktiv) {
    MiniDesk d;
    d.watch({1, 2});
    whileOpen(d, 3, [&](ui::MiniChooserDialog& c) {
        c.clickDiscipline(0);
        c.clickWatch(0);  // marker 1 off
        // the right click opens the player's disciplines beside the chooser
        c.rightClickWatch(1);
        ASSERT_TRUE(c.infoWindow());
        EXPECT_EQ(c.infoWindow()->pos().x(), c.x() + c.width());
        EXPECT_EQ(static_cast<ui::MiniDisziplinWindow*>(c.infoWindow())->nlfd_nr(), 2);
        c.findChild<QPushButton*>("Cmd_Abrruch")->click();
    });
    EXPECT_TRUE(ui::MiniDisziplinWindow::openWindows().empty());
    EXPECT_TRUE(ui::MiniWindow::openWindows().empty());
    EXPECT_FALSE(d.tables.cursor("ko_disz").table().row(1).logic("minif"));
    dbf::Table& b = d.tables.use("ko_Blocker").table();
    EXPECT_TRUE(b.row(1).logic("aktiv"));
    d.tables.close("ko_Blocker");
    // the close box: the click on the watch list stays, the disciplines window stays open
    whileOpen(d, 3, [&](ui::MiniChooserDialog& c) {
        c.clickWatch(0);
        c.rightClickWatch(0);
        c.close();
    });
    EXPECT_EQ(ui::MiniDisziplinWindow::openWindows().size(), 1u);
    EXPECT_FALSE(d.tables.use("ko_Blocker").table().row(1).logic("aktiv"));
}

TEST(MiniChooserWindow, BlockiererAuswahlTakesTheChosenPlayer) {
    MiniDesk d;
    // The scripted answer to the candidate list, set before the click that asks for it: index 0
    // takes the first candidate.
    d.desk.watchChoices = {0};
    whileOpen(d, 3, [&](ui::MiniChooserDialog& c) {
        c.findChild<QPushButton*>("Cmd_Neuaufnahme")->click();
        ASSERT_EQ(c.list2()->topLevelItemCount(), 1);
        // The list most recently offered; its first entry is the one the scripted answer picked.
        const platform::WatchCandidate first = d.desk.watchLists.back().front();
        EXPECT_EQ(c.list2()->topLevelItem(0)->text(0).trimmed(), QString::number(first.lfd_nr));
        // The delete button works on the current line, so one has to be made current first.
        c.list2()->setCurrentItem(c.list2()->topLevelItem(0));
        c.findChild<QPushButton*>("Cmd_Löschen")->click();
        EXPECT_EQ(c.list2()->topLevelItemCount(), 0);
    });
}

// Its long title is drawn whole: the window is wide enough for it, the list in the middle and
// the hidden focus field still out of sight.
TEST(WatchChoiceWindow, IsAsWideAsItsTitleWithItsContentInTheMiddle) {
    MiniDesk d;
    ui::WatchChoice w(views::beobCandidates(d.tables));
    QFont bold = QApplication::font();
    bold.setBold(true);
    EXPECT_GE(w.width(), QFontMetrics(bold).horizontalAdvance(w.windowTitle()) + 100);
    const QRect grid = w.grid()->geometry();
    EXPECT_TRUE(w.rect().contains(grid));
    // QRect::right() is left + width - 1, hence the extra 1. In a window 400 wide, a grid 300 wide
    // at 50 has its right at 349, which leaves 400 - 349 - 1 = 50 on that side too.
    EXPECT_NEAR(grid.left(), w.width() - grid.right() - 1, 2) << "in the middle";
    // A right edge below 0 puts the whole field to the left of the window.
    EXPECT_LT(w.findChild<QPushButton*>("Fokus")->geometry().right(), 0);
}

// Every column heading has room for its whole text ("Lfd_Nr" showed as "_fd_N").
TEST(WatchChoiceWindow, EveryHeadingShowsWhole) {
    MiniDesk d;
    ui::WatchChoice w(views::beobCandidates(d.tables));
    const QHeaderView* head = w.grid()->horizontalHeader();
    for (int c = 0; c < w.grid()->columnCount(); ++c) {
        const QString text = w.grid()->horizontalHeaderItem(c)->text();
        EXPECT_GE(head->sectionSize(c), head->fontMetrics().horizontalAdvance(text) + 8) << text.toStdString();
    }
}

TEST(WatchChoiceWindow, ListsRedRowsFirstAndReturnsTheCurrentLine) {
    MiniDesk d;
    const std::vector<platform::WatchCandidate> c = views::beobCandidates(d.tables);
    ASSERT_GT(c.size(), 3u);
    ASSERT_GT(c[0].anz_disz, 1);
    ui::WatchChoice w(c);
    EXPECT_EQ(w.windowTitle(), "Spieler die in meheren Dieziplinen noch Aktiv sind.");
    EXPECT_EQ(w.lblAnz()->text(), QStringLiteral("Anzahl = %1").arg(c.size()));
    EXPECT_EQ(w.grid()->horizontalHeaderItem(4)->text(), "Anz");
    EXPECT_TRUE(w.grid()->selectedItems().isEmpty());  // nothing highlighted
    // Index of the first candidate with a single discipline; its row is white, while row 0, with
    // more than one, is red.
    const size_t single = size_t(std::find_if(c.begin(), c.end(), [](auto& x) { return x.anz_disz == 1; }) - c.begin());
    EXPECT_EQ(w.grid()->item(0, 1)->background().color(), QColor(255, 0, 0));
    EXPECT_EQ(w.grid()->item(0, 1)->foreground().color(), QColor(Qt::white));
    EXPECT_EQ(w.grid()->item(int(single), 1)->background().color(), QColor(Qt::white));
    w.show();
    w.grab().save("/tmp/i48_beob_wahl.png");
    w.findChild<QPushButton*>("Cmd_Übernahme")->click();
    // Nothing was selected, yet the first line comes back: the current line counts, not the
    // highlight.
    EXPECT_EQ(w.result(), c[0].line);
    // ABBRUCH and Escape give ""
    ui::WatchChoice a(c);
    a.show();
    a.findChild<QPushButton*>("Cmd_Abbr")->click();
    EXPECT_EQ(a.result(), "");
    ui::WatchChoice e(c);
    e.show();
    QTest::keyClick(&e, Qt::Key_Escape);
    EXPECT_FALSE(e.isVisible());
    EXPECT_EQ(e.result(), "");
    // nobody in play: "0", a line whose number is 0
    ui::WatchChoice none({});
    none.findChild<QPushButton*>("Cmd_Übernahme")->click();
    EXPECT_EQ(none.result().toInt(), 0);
}
