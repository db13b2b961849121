/*
 * Tests the table list page inside a running main window, on a hall with matches at tables 2, 5
 * and 9. A test opens the page from a bracket page, puts the focus on a cell and then uses a
 * button, the menu or the dispatch behind them, with the desk's answers laid out beforehand. What
 * follows is read from the labels, the grid's model, the stored rows of spiele and the page and
 * scanner state of the main window object. Opening binds the model to the table and leaving lets
 * it go, so the binding is checked on both sides.
 */
#include "ui/calling/table_list_page.h"
#include "bracket/calling.h"
#include "bracket/context.h"
#include "bracket/lookup.h"
#include "bracket/selection.h"
#include "calling/table_list.h"
#include "demo/demo_tournament.h"
#include "referees/referee_pool.h"
#include "shell/formset.h"
#include "shell/main_window.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/startup.h"
#include "store/tables.h"
#include "support/scripted_desk.h"
#include "support/started_desk.h"
#include "support/test_support.h"
#include "ui/bracket_pages/bracket_page.h"
#include "ui/calling/table_hall.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <gtest/gtest.h>

#include <functional>

using calling::TischAktion;
using platform::Answer;
using testing_support::FakeClock;
using testing_support::ScriptedDesk;
using testing_support::TempFolder;
using Step = ScriptedDesk::RefereeStep;
using table_hall::BoundDesk;
using table_hall::Hall;

TEST(TableListPage, OpensOnTableOneWithEveryTableOfTheHall) {
    Hall h;
    // the hall: singles with a referee at 2, doubles with a referee at 5, singles without at 9
    for (int n : {2, 5, 9}) ASSERT_FALSE(h.spiele().row(n).trimmed("ztx").isEmpty()) << n;
    EXPECT_GT(h.spiele().row(2).integer("nrs"), 0);
    EXPECT_GT(h.spiele().row(5).integer("nr1p"), 0);
    EXPECT_GT(h.spiele().row(5).integer("nrs"), 0);
    EXPECT_EQ(h.spiele().row(9).integer("nrs"), 0);
    // Set to true first, so that the false found after opening proves a reset. The value_or(true)
    // in that check makes a flag without a value fail too.
    h.fs->p.wechsel_schiri_ok = true;
    h.open();
    EXPECT_EQ(h.fs->currentPage(), 2);
    // The page remembers the bracket page it was opened from, which is where the back button
    // leads.
    EXPECT_EQ(h.fs->p.p_page, 3);
    EXPECT_TRUE(h.fs->p.bar_code_pause);
    EXPECT_FALSE(h.fs->p.wechsel_schiri_ok.value_or(true));
    EXPECT_TRUE(h.page()->model()->bound());
    ASSERT_EQ(h.page()->model()->rowCount(), 12);
    QStringList headers;
    // The model counts columns from 0 to 6, while focusCell and rightClick count from 1 to 7.
    for (int c = 0; c < 7; ++c) headers << h.page()->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(headers, calling::tableListHeaders());
    EXPECT_TRUE(h.grid()->verticalHeader()->isHidden());
    // the seven fields of each row, as stored
    const QModelIndex two = h.page()->model()->index(1, 0);
    // Model row 1 is table 2, and the number is stored padded to two places.
    EXPECT_EQ(two.data().toString(), " 2");
    EXPECT_EQ(two.siblingAtColumn(6).data().toString(), h.spiele().row(2).str("ztx"));
    EXPECT_EQ(two.siblingAtColumn(5).data().toString(), h.spiele().row(2).trimmed("schiri"));
    // Free table 1 has a white background and occupied table 2 a slightly tinted one, so the
    // colour tells them apart.
    EXPECT_EQ(h.page()->model()->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 255));
    EXPECT_EQ(two.data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 240));
    // the focus on table 1, which is free
    EXPECT_EQ(h.grid()->currentIndex(), h.page()->model()->index(0, 0));
    EXPECT_EQ(h.label("Label_Tisch"), "Tisch:  1");
    // The group of action buttons is off because the focus starts on a free table.
    EXPECT_FALSE(h.page()->cmdgroup2()->isEnabled());
    EXPECT_EQ(h.label("Label2"), "^  Menü mit   \"rechter Mouse-Taste\"");
    // isHidden() asks for the label's own state, whatever its parents show.
    EXPECT_TRUE(h.page()->label("Label_Info1")->isHidden());
    EXPECT_EQ(h.button("Command4")->toolTip(), "Nur wenn Verlierer zählen müssen aktiv.");
    EXPECT_EQ(h.button("Cmd_Zurück")->toolTip(), "Zurück zum KO-Feld.");

    // without calling the note shows, from the 16-place page too
    h.button("Cmd_Zurück")->click();
    h.settings.mit = false;
    // open() presses the button of the page in front, so the list is now opened from page 4 and
    // remembers that one.
    h.fs->showPage(4);
    h.open();
    EXPECT_EQ(h.fs->p.p_page, 4);
    EXPECT_FALSE(h.page()->label("Label_Info1")->isHidden());
}

TEST(TableListPage, TheFocusFillsTheLabelsAndSettlesOnTheTableNumber) {
    Hall h;
    h.open();
    const dbf::Row five = h.spiele().row(5);
    // Table 5, column 4 is model index (4, 3).
    h.focusCell(5, 4);
    EXPECT_EQ(h.label("Label_Tisch"), "Tisch:  5");
    // The stored field is stripped of its padding and gets three blanks after it; the two name
    // labels get one blank in front instead.
    EXPECT_EQ(h.label("Label_disz"), dbf::rtrim(five.str("feld")) + "   ");
    EXPECT_EQ(h.label("Label_paar1"), " " + dbf::rtrim(five.str("na_1")));
    EXPECT_EQ(h.label("Label_Paar2"), " " + dbf::rtrim(five.str("na_2")));
    EXPECT_TRUE(h.page()->cmdgroup2()->isEnabled());
    // The cursor of spiele follows the focus, and its record number equals the table number. The
    // actions rely on that position.
    EXPECT_EQ(h.tables.cursor("spiele").recno(), 5);
    // leaving a cell of columns 2 to 7: the table number of the row takes the focus
    h.focusCell(7, 3);
    // Column 3 was asked for, but leaving column 4 of table 5 sends the focus to column 1 of the
    // new row, index (6, 0). Table 7 is free, so the buttons go off again.
    EXPECT_EQ(h.grid()->currentIndex(), h.page()->model()->index(6, 0));
    EXPECT_FALSE(h.page()->cmdgroup2()->isEnabled());
    h.focusCell(9, 6);  // from the table number: the cell keeps the focus
    EXPECT_EQ(h.grid()->currentIndex(), h.page()->model()->index(8, 5));
    EXPECT_EQ(h.label("Label_Tisch"), "Tisch:  9");
    h.button("Command1")->setFocus();
    // Going to a button counts as leaving the cell too: the focus falls back to the table number,
    // and the row stays on table 9 for the button to act on.
    EXPECT_EQ(h.grid()->currentIndex(), h.page()->model()->index(8, 0));
    EXPECT_EQ(h.label("Label_Tisch"), "Tisch:  9");

    // a click and the arrow keys move the focus; typed letters (a scan) move nothing
    const QRect two = h.grid()->visualRect(h.page()->model()->index(1, 0));
    QTest::mouseClick(h.grid()->viewport(), Qt::LeftButton, {}, two.center());
    EXPECT_EQ(h.label("Label_Tisch"), "Tisch:  2");
    // From table 2 one step down is table 3; the focus was on the table number, so it stays in
    // that column.
    QTest::keyClick(h.grid(), Qt::Key_Down);
    EXPECT_EQ(h.label("Label_Tisch"), "Tisch:  3");
    h.focusCell(2, 5);
    QTest::keyClicks(h.grid(), "HERREN-D");  // would find table 5's discipline
    // The view's usual search by typed letters must not run here: a scan would move the row, and
    // the next action would then hit another table.
    EXPECT_EQ(h.grid()->currentIndex(), h.page()->model()->index(1, 4));
    EXPECT_EQ(h.label("Label_Tisch"), "Tisch:  2");
    // Esc is the back button
    QTest::keyClick(h.fs->Form1(), Qt::Key_Escape);
    EXPECT_EQ(h.fs->currentPage(), 3);
    EXPECT_FALSE(h.fs->p.bar_code_pause);
}

TEST(TableListPage, TheTableMenuOpensOnlyOnTheTableNumber) {
    for (bool iri : {true, false}) {
        SCOPED_TRACE(iri ? "referees" : "no referees");
        Hall h(iri);
        h.open();
        // Table 5 is occupied, so the missing menu is due to the column and not to an empty table.
        for (int column = 2; column <= 7; ++column) h.rightClick(5, column);
        EXPECT_EQ(h.desk.count("menutree"), 0);
        const struct {
            int table;
            QString title;
            // These are the expected states of bars 0, 2, 5 and 6. The referee bar needs an
            // occupied table and referees switched on, the other three just the occupied table.
            std::vector<bool> bars;  // Gewinner, Zurück, Tisch, Schiri
        } cases[] = {{5, "Tisch: 5", {true, true, true, iri}}, {7, "Tisch: 7", {false, false, false, false}}};
        for (const auto& c : cases) {
            // Emptied for each case, so that the count of 1 below belongs to this right click
            // alone.
            h.desk.shown.clear();
            h.rightClick(c.table, 1);
            ASSERT_EQ(h.desk.count("menutree"), 1) << c.table;
            const auto& m = h.desk.shown.back();
            EXPECT_EQ(m.title, c.title);
            EXPECT_EQ(m.place, platform::Place::mouse());
            EXPECT_EQ((std::vector<bool>{m.checked[0], m.checked[2], m.checked[5], m.checked[6]}), c.bars) << c.table;
            // closed without a choice: the grid stands on the table's row
            EXPECT_EQ(h.grid()->currentIndex().row(), c.table - 1);
            // The label pads the number to two places, giving "Tisch:  5", whereas the menu's
            // title has "Tisch: 5".
            EXPECT_EQ(h.label("Label_Tisch"), "Tisch: " + dbf::rightAligned(c.table, 2));
        }
        // "Schieri - wechsel" does nothing without referees
        h.focusCell(5, 1);
        h.desk.shown.clear();
        h.button("Command4")->click();
        // The same occupied table is used in both passes, so the setting alone decides whether the
        // referee dialog comes up.
        EXPECT_EQ(h.desk.count("referee"), iri ? 1 : 0);
    }
}

TEST(TableListPage, TheGridLetsGoWhileTheWinnerFormIsOpenAndIsBoundAgainOnReturn) {
    Hall h;
    h.open();
    h.focusCell(2, 1);
    // The scripted reply must be in place before the click, since the winner form opens and closes
    // within it.
    h.desk.winnerChoices = {-1};
    h.button("Command1")->click();
    // The desk notes the binding at the moment the form opens. One entry of false means that the
    // form came up once and the grid had already let go.
    ASSERT_EQ(h.desk.boundAtWinner, std::vector<bool>{false});
    EXPECT_EQ(h.fs->currentPage(), 3);
    EXPECT_FALSE(h.page()->model()->bound());
    // the repair run closes every table meanwhile: the page opens on the fresh ones
    h.tables.closeAll();
    // Only zeit is opened again here, under its alias dDisz. The table behind the grid is left to
    // the opening of the page.
    h.tables.open("zeit", "dDisz");
    h.open();
    EXPECT_EQ(h.fs->currentPage(), 2);
    EXPECT_TRUE(h.page()->model()->bound());
    EXPECT_EQ(h.page()->model()->rowCount(), 12);
    // Compares the grid with the row as read now, which would fail if the model still held on to
    // the closed table.
    EXPECT_EQ(h.page()->model()->index(1, 6).data().toString(), h.spiele().row(2).str("ztx"));
    EXPECT_EQ(h.label("Label_Tisch"), "Tisch:  1");
}

// Every way off the page: where it ends, and the scanner's pause and focus timer there.
TEST(TableListPage, PauseAndTimerAfterEveryWayOffThePage) {
    enum class Via { Buttons, Menu, Dispatch };
    // Tables 2 and 9 hold matches of the discipline shown on the bracket page, table 5 one of
    // another. A table or referee change for table 5 therefore stays on the list with the scanner
    // paused, while taking its match back leaves the page all the same.
    const struct {
        const char* what;
        Via via;
        std::optional<TischAktion> op;  // none: the back button
        int table;
        int page;
        bool pause;
        int interval;  // 0 = not armed
    } cases[] = {
        {"back button", Via::Buttons, std::nullopt, 0, 3, false, 150},
        {"winner entry", Via::Buttons, TischAktion::Gewinner, 2, 3, false, 200},
        {"match back", Via::Buttons, TischAktion::Zurueck, 9, 3, false, 150},
        {"table change of the shown bracket", Via::Buttons, TischAktion::TischWechseln, 2, 3, false, 150},
        {"table change of another discipline", Via::Buttons, TischAktion::TischWechseln, 5, 2, true, 0},
        {"referee change of the shown bracket", Via::Buttons, TischAktion::SchiriWechseln, 2, 3, false, 150},
        {"referee change of another discipline", Via::Buttons, TischAktion::SchiriWechseln, 5, 2, true, 0},
        {"winner entry from the menu", Via::Menu, TischAktion::Gewinner, 9, 3, false, 200},
        {"match back from the menu", Via::Menu, TischAktion::Zurueck, 5, 3, false, 150},
        {"table change from the menu", Via::Menu, TischAktion::TischWechseln, 9, 3, false, 150},
        {"match back from a table window", Via::Dispatch, TischAktion::Zurueck, 2, 3, false, 150},
        {"table change from a table window", Via::Dispatch, TischAktion::TischWechseln, 9, 3, false, 150},
        {"other table change from a table window", Via::Dispatch, TischAktion::TischWechseln, 5, 2, true, 0},
        {"referee change from a table window", Via::Dispatch, TischAktion::SchiriWechseln, 2, 3, false, 150},
    };
    // Each case starts from a hall of its own, because the actions change the stored matches.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Hall h;
        h.open();
        ASSERT_TRUE(h.fs->p.bar_code_pause);
        // The timer is at rest while the page is open, so a running one at the end was started by
        // the way off.
        ASSERT_FALSE(h.timer()->isActive());
        h.desk.shown.clear();
        // All answers are laid out for every case; an action takes those it asks for and the
        // others stay unused.
        h.desk.winnerChoices = {-1};
        // The choice counts from 0, so 6 is table 7.
        h.desk.menuChoices = {6};  // table 7, free
        h.desk.refereeSteps = {{Step::Choose, 0}};
        if (!c.op) {
            h.button("Cmd_Zurück")->click();
        } else if (c.via == Via::Buttons) {
            h.focusCell(c.table, 1);
            // The action's numeric value picks the button, so this order must match the
            // enumerators: the winner entry is 0 and presses Command1.
            const char* buttons[] = {"Command1", "Command2", "Command3", "Command4"};
            h.button(buttons[int(*c.op)])->click();
        } else if (c.via == Via::Menu) {
            // The same value picks the bar in the menu. A referee change has the value 3 and so
            // takes bar 6.
            const int bars[] = {0, 2, 5, 6};
            h.desk.treeChoices = {{bars[int(*c.op)], -1}};
            h.rightClick(c.table, 1);
        } else {
            // a table window: its menu positions spiele, then the one dispatch
            const QString tisch = dbf::rightAligned(c.table, 2);
            calling::tischMenue(h.tables.cursor("spiele"), tisch, true);
            h.fs->tisch_aktion(*c.op, tisch);
        }
        // The test for an empty list comes first, because back() must not be called on one.
        EXPECT_TRUE(h.desk.messages().empty() || h.desk.messages().back().title != "Fehler:");
        EXPECT_EQ(h.fs->currentPage(), c.page);
        EXPECT_EQ(h.fs->p.bar_code_pause, c.pause);
        EXPECT_EQ(h.timer()->isActive(), c.interval > 0);
        if (c.interval > 0) {
            // Compared only when the timer should run: a stopped QTimer keeps its last interval,
            // which would say nothing here.
            EXPECT_EQ(h.timer()->interval(), c.interval);
        }
        if (c.page == 2) {
            // still on the page, bound, showing the changed rows
            EXPECT_TRUE(h.page()->model()->bound());
            if (c.op == TischAktion::TischWechseln) {
                // Row 6 is table 7, where the match was moved to, so the grid must already show
                // what the table now holds.
                EXPECT_EQ(h.page()->model()->index(6, 6).data().toString(), h.spiele().row(7).str("ztx"));
            }
        } else {
            // After leaving, the model must not hold the table any longer, as other work may close
            // it.
            EXPECT_FALSE(h.page()->model()->bound());
        }
    }
}

TEST(TableListPage, TheBackButtonRedrawsAfterARefereeChangeOnlyWithADisciplineShown) {
    // The redraw needs both a referee change and a shown discipline; the second and third case
    // each take one of them away.
    const struct {
        const char* what;
        bool change;
        bool shown;
        bool redraw;
    } cases[] = {
        {"referee change of another discipline", true, true, true},
        {"no referee change", false, true, false},
        {"no discipline shown", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Hall h;
        h.open();
        if (c.change) {
            h.focusCell(5, 1);  // Herren-Doppel
            h.desk.refereeSteps = {{Step::Choose, 0}};
            h.button("Command4")->click();
            ASSERT_EQ(h.fs->currentPage(), 2);
            // A referee change that stays on the page leaves this flag set; it is what the back
            // button has to go by.
            ASSERT_TRUE(h.fs->p.wechsel_schiri_ok.value_or(false));
        }
        // An empty discipline stands for a bracket page with nothing shown. It is set after the
        // change, so the flag stays true.
        if (!c.shown) h.fs->p.m_disz = QString();
        // a name the page shows changes behind its back: only a redraw brings it
        const int tStart = h.fs->p.tStart.value_or(0);
        // tStart is the record before the bracket's first one: with 0, label 1 shows record 1.
        // Writing to the table alone leaves the label's text as it was.
        h.tables.cursor("dDisz").table().row(tStart + 1).setStr("spi", "Neu gezeichnet");
        h.button("Cmd_Zurück")->click();
        EXPECT_EQ(h.fs->currentPage(), 3);
        // The new name appears on label 1 only if the page was drawn again, which makes the redraw
        // visible from outside.
        EXPECT_EQ(h.fs->bracketPage(3)->nameLabel(1)->text().contains("Neu gezeichnet"), c.redraw);
        EXPECT_EQ(h.fs->Form1()->height(), 580);
    }
}

TEST(TableListPage, ScreenshotWithFreeAndOccupiedTablesAndATip) {
    Hall h;
    // Sets the window's size, so that the picture does not depend on how the hall left it.
    h.fs->Form1()->resize(793, 580);
    h.open();
    h.focusCell(5, 3);
    QApplication::processEvents();
    // Index (4, 2) is the cell that has just been focused, table 5 in column 3.
    const QRect cell = h.grid()->visualRect(h.page()->model()->index(4, 2));
    const QString tip = h.page()->model()->index(4, 2).data(Qt::ToolTipRole).toString();
    EXPECT_TRUE(tip.contains(" / ")) << tip.toStdString();
    // grab() paints the main window and its children. The tip is a window of its own, so it is
    // missing here and is painted in afterwards.
    QImage shot = h.fs->Form1()->grab().toImage();
    // the tip as the desk shows it over the cell
    const QPoint at = h.grid()->viewport()->mapToGlobal(cell.center());
    QToolTip::showText(at, tip, h.grid()->viewport());
    QApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // The class of Qt's tip window is private, so it is recognised by its class name.
        if (!w->isVisible() || !w->inherits("QTipLabel")) continue;
        QPainter p(&shot);
        // The tip was placed in screen coordinates, so the point is turned back into window
        // coordinates before it is shifted a little to the right and down.
        p.drawPixmap(h.fs->Form1()->mapFromGlobal(at) + QPoint(8, 14), w->grab());
    }
    // Takes the tip off the screen again before the second picture is made.
    QToolTip::hideText();
    EXPECT_TRUE(shot.save("/tmp/page2_tables.png"));
    // the focus on a table number, as after the page opened or a cell was left
    h.focusCell(2, 1);
    // Lets pending events run first, so that the picture shows the focus on its new cell.
    QApplication::processEvents();
    EXPECT_TRUE(h.fs->Form1()->grab().save("/tmp/page2_focus.png"));
}
