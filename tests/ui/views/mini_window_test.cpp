/*
 * Tests the mini bracket windows: their design for each size, the colours, clocks and markers they
 * paint from the zeit table, and the mouse actions on them. A test first writes match results or
 * calls into zeit, which by itself changes no open window; the refresh button or feld_anzeigen()
 * then repaints. Markers for watched players need watch() to fill ko_Blocker and are placed by
 * mini_blocker() or a drawing. Windows are looked up by discipline code through find(). The last
 * test checks the callers that must close the mini windows.
 */
#include "ui/views/mini_desk.h"

#include "bracket/block.h"
#include "shell/formset.h"
#include "ui/bracket_pages/bracket_page.h"
#include "ui/views/mini_disziplin_window.h"
#include "views/mini_cells.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using testing_support::MiniDesk;

namespace {

// One window to open: n is the number of places in the bracket, code the discipline's key in zeit,
// and name the text shown in the window's heading.
struct Demo {
    int n;
    const char* code;
    const char* name;
};
// One discipline for each size that has a design, so a loop over this table covers all five.
const Demo kDemo[] = {{16, "E_C", "Jugend"},
                      {32, "E_B", "Damen"},
                      {64, "E_D", "Senioren 40"},
                      {128, "E_A", "Herren"},
                      {256, "E_E", "Offene Klasse"}};

}  // namespace

// Mostly a smoke test that saves pictures to look at; the only visible details checked are the
// trophy of the finished 16 and the fourth marker in the Damen window.
TEST(MiniWindow, EachSizeOnTheDemoLooksRight) {
    MiniDesk d;
    d.settings.platz_3_spiel = true;
    d.playOut("E_C", 16);  // the 16 has its champion
    // Node 33 is odd, so it is a first-round match and call() marks slots 33 and 34; node 37 marks
    // slots 37 and 38.
    d.call("E_A", 33, "09:02:10");
    d.call("E_A", 37, "10:15:00");
    d.zeit().row(d.anfOf("E_D") + 12).setLogic("ss", true);
    d.zeit().row(d.anfOf("E_B") + 6).setLogic("sg", true);
    // the first round's winners of the 256 stand in round two; 1 and 2 are in several fields;
    // the winner of node 2 of Damen stands on its winner side
    d.watch({1, 2, 5, int(d.zeit().row(d.anfOf("E_B") + 2).integer("g_nr1"))});
    for (const Demo& c : kDemo) {
        ui::MiniWindow* w = d.open(c.n, c.code, c.name);
        ASSERT_TRUE(w);
    }
    // Runs once after all five windows are open and before the pictures are taken, so that the
    // markers are in them.
    d.fs->mini_blocker();
    for (const Demo& c : kDemo) {
        ui::MiniWindow* w = ui::MiniWindow::find(c.code);
        ASSERT_TRUE(w) << c.code;
        const QPixmap shot = w->grab();
        shot.save(QStringLiteral("/tmp/i48_mini_%1.png").arg(c.n));
        // three times as large, to look at the cells
        shot.scaled(shot.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation)
            .save(QStringLiteral("/tmp/i48_mini_%1_x3.png").arg(c.n));
    }
    EXPECT_TRUE(ui::MiniWindow::find("E_C")->pokal()->isVisibleTo(ui::MiniWindow::find("E_C")));
    EXPECT_TRUE(ui::MiniWindow::find("E_B")->marker(4)->isVisibleTo(ui::MiniWindow::find("E_B")));
}

// Opens every size and compares it with what miniSize() gives for it, then repeats the third-place
// check with that match turned off.
TEST(MiniWindow, EveryDesignHasItsNameCaptionSizeAndControls) {
    MiniDesk d;
    d.settings.platz_3_spiel = true;
    for (const Demo& c : kDemo) {
        ui::MiniWindow* w = d.open(c.n, c.code, c.name, 40, 900);
        // The layout depends on the height of the work area too, so the same screen value is
        // passed that the test desk reports.
        const views::MiniSize s = views::miniSize(c.n, d.desk.screenMetrics.workHeight);
        EXPECT_EQ(w->objectName(), QString("Mini_") + c.code);
        EXPECT_EQ(w->windowTitle(), s.caption);
        EXPECT_TRUE(w->isWindow());
        EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_EQ(w->size(), QSize(s.width, s.height)) << c.n;
        // A maxWidth of 0 means no limit; QWIDGETSIZE_MAX is what Qt reports for a widget without
        // a maximum size.
        EXPECT_EQ(w->maximumSize(),
                  s.maxWidth ? QSize(s.maxWidth, s.maxHeight) : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        // open() takes top before left, so 40 and 900 become x 900, y 40.
        EXPECT_EQ(w->pos(), QPoint(900, 40));
        EXPECT_EQ(w->findChild<QScrollArea*>() != nullptr, s.scrollBar) << c.n;
        EXPECT_EQ(w->lblDisz()->text(), QString(c.name));
        EXPECT_EQ(w->lblDisz()->toolTip(), s.tooltip);
        EXPECT_EQ(w->lblUhrBeginn()->isVisibleTo(w), s.firstClock) << c.n;
        EXPECT_TRUE(w->lblUhr()->isVisibleTo(w));
        EXPECT_EQ(w->lblUhr()->toolTip(), "Uhrzeit: Aufruf letztes Spiel in dieser Disziplin.");
        EXPECT_EQ(w->lblUhrBeginn()->toolTip(), "Uhrzeit: Aufruf  1. Spiel in dieser Disziplin.");
        EXPECT_FALSE(w->cmdRefresh()->isVisibleTo(w));
        // The containers run from 1 to n / 8 - 1: one for the 16, 31 for the 256.
        for (int con = 1; con < c.n / 8; ++con) {
            QWidget* box = w->findChild<QWidget*>(QStringLiteral("Con%1").arg(con));
            ASSERT_TRUE(box) << c.n << " Con" << con;
            EXPECT_EQ(box, w->container(con));
            if (con % 2) {
                // Odd containers hold sixteen first-round positions and label the first and the
                // last. Con1 shows 1 and 16, Con3 17 and 32, Con5 33 and 48.
                EXPECT_EQ(box->findChild<QLabel*>("Label17")->text(), QString::number(8 * (con - 1) + 1));
                EXPECT_EQ(box->findChild<QLabel*>("Label18")->text(), QString::number(8 * (con + 1)));
            }
        }
        // The first number past the end, Con2 for the 16, must not exist.
        EXPECT_FALSE(w->findChild<QWidget*>(QStringLiteral("Con%1").arg(c.n / 8)));
        for (const char* third : {"F1", "F2", "F3", "Line_Platz3"})
            EXPECT_TRUE(w->findChild<QWidget*>(third)->isVisibleTo(w)) << c.n << third;
        EXPECT_EQ(w->findChild<QLabel*>("Lbl_Platz3") != nullptr, s.platz3Caption) << c.n;
        // All nine markers exist from the start, numbered but hidden and with an empty Tag, since
        // no player is watched here.
        for (int n = 1; n <= 9; ++n) {
            QWidget* m = w->findChild<QWidget*>(QStringLiteral("ConB%1").arg(n));
            ASSERT_TRUE(m);
            EXPECT_EQ(m->findChild<QLabel*>("Blocker1")->text(), QString::number(n));
            EXPECT_FALSE(m->isVisibleTo(w));
            EXPECT_EQ(m->property("Tag").toString(), QString());
        }
    }
    // without the third place its cells, line and caption are not there to see
    d.settings.platz_3_spiel = false;
    ui::MiniWindow* w = d.open(32, "D_A", "Herren-Doppel");
    for (const char* third : {"F1", "F2", "F3", "Line_Platz3", "Lbl_Platz3"})
        EXPECT_FALSE(w->findChild<QWidget*>(third)->isVisibleTo(w)) << third;
    // There is no design for 512 places, so no window comes back and the count below stays at five
    // from the loop plus the Herren-Doppel.
    EXPECT_EQ(d.fs->mini_oeffnen(512, "E_F", "Groß", 0, 0), nullptr);
    EXPECT_EQ(ui::MiniWindow::openWindows().size(), 6u);
}

TEST(MiniWindow, TheRefreshButtonRepaintsFromZeit) {
    MiniDesk d;
    ui::MiniWindow* w = d.open(16, "E_C", "Jugend");
    const views::Cell champion = views::championCell(16);
    EXPECT_EQ(w->cellColour(champion), QColor(Qt::white));
    EXPECT_FALSE(w->pokal()->isVisibleTo(w));
    d.playOut("E_C", 16);
    // The later node gets the earlier time, so the clocks below show that the latest and the
    // earliest call are sought by time and not by position in the block: 10:15 and 09:02.
    d.call("E_A", 33, "10:15:00");
    d.call("E_A", 35, "09:02:10");
    EXPECT_EQ(w->cellColour(champion), QColor(Qt::white));  // no refresh, no change
    w->cmdRefresh()->click();
    EXPECT_EQ(w->cellColour(champion), QColor(255, 255, 100));
    EXPECT_TRUE(w->pokal()->isVisibleTo(w));
    EXPECT_EQ(w->cellColour(views::slotCell(1)), QColor(170, 170, 170));
    // the clocks of the 128 on the fake clock
    ui::MiniWindow* h = d.open(128, "E_A", "Herren");
    EXPECT_EQ(h->lblUhr()->text(), "10:15");
    EXPECT_EQ(h->lblUhrBeginn()->text(), "09:02");
    // Slot 33 has been called but not played, which gives it this colour instead of the grey of a
    // decided match.
    EXPECT_EQ(h->cellColour(views::slotCell(33)), QColor(255, 128, 128));
    // Only the clock changes, from 14:35 to 04:59:59. The call times stay in zeit, yet after the
    // refresh both labels show dashes.
    d.clock.current.setTime(QTime(4, 59, 59));
    h->cmdRefresh()->click();
    EXPECT_EQ(h->lblUhr()->text(), "-- --");
    EXPECT_EQ(h->lblUhrBeginn()->text(), "-- --");
    // a block whose size no longer matches the window: all white, no trophy, no markers
    d.zeit().row(d.zeit().appendBlank()).setStr("disz", "E_C");
    w->cmdRefresh()->click();
    EXPECT_EQ(w->cellColour(champion), QColor(Qt::white));
    EXPECT_FALSE(w->pokal()->isVisibleTo(w));
}

// A double click beside the cells loads that part of the bracket into a bracket page, provided
// such a page is in front. The steps build on each other: the last one expects the discipline left
// by the one before.
TEST(MiniWindow, DoubleClickOnTheBlackBackgroundShowsTheGroupsSection) {
    MiniDesk d;
    d.fs->p.bar_code_aktiv = true;
    ui::MiniWindow* w64 = d.open(64, "E_D", "Senioren 40");
    ui::MiniWindow* w16 = d.open(16, "E_C", "Jugend");
    ASSERT_EQ(d.fs->currentPage(), 3);
    const QString shownBefore = *d.fs->p.m_disz;
    ASSERT_NE(shownBefore, "E_D");
    // a cell does nothing
    QWidget* con5 = w64->container(5);
    // Cell rectangles are relative to their container, so the centre can be clicked on con5
    // directly.
    const QRect cell = w64->drawing().groupCells[3];
    QTest::mouseDClick(con5, Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(*d.fs->p.m_disz, shownBefore);
    // the black background of Con5: positions 33 to 64 on page 3
    d.fs->p.bar_code_pause = true;
    QTest::mouseDClick(con5, Qt::LeftButton, {}, QPoint(5, 40));
    EXPECT_EQ(*d.fs->p.m_disz, "E_D");
    // tStart is the record before the first one shown: position 33 is record anf + 33, so the
    // start is anf + 32.
    EXPECT_EQ(*d.fs->p.tStart, d.anfOf("E_D") + 32);
    EXPECT_EQ(d.fs->currentPage(), 3);
    EXPECT_EQ(d.fs->bracketPage(3)->findChild<QLabel*>("SNr1")->text().trimmed(), "33");
    EXPECT_FALSE(d.fs->p.bar_code_pause);
    EXPECT_EQ(d.fs->timerBarCode()->interval(), 150);
    // the 16 brings page 4 to the front
    QTest::mouseDClick(w16->container(1), Qt::LeftButton, {}, QPoint(5, 40));
    EXPECT_EQ(d.fs->currentPage(), 4);
    EXPECT_EQ(*d.fs->p.m_disz, "E_C");
    // another page in front: nothing
    d.fs->showPage(1);
    QTest::mouseDClick(w64->container(7), Qt::LeftButton, {}, QPoint(5, 40));
    // Still the discipline of the 16, although the window of the 64 was clicked: with page 1 in
    // front the double click is ignored.
    EXPECT_EQ(*d.fs->p.m_disz, "E_C");
    EXPECT_EQ(d.fs->currentPage(), 1);
}

TEST(MiniWindow, RightClickOnAMarkerOpensThePlayersDisciplinesThere) {
    MiniDesk d;
    d.watch({1, 2});
    ui::MiniWindow* w = d.open(256, "E_E", "Offene Klasse", 30, 900);
    d.fs->mini_blocker();
    QWidget* m1 = w->marker(1);
    ASSERT_TRUE(m1->isVisibleTo(w));
    const QString tip = m1->findChild<QLabel*>("Blocker1")->toolTip();
    // The tooltip begins with the number right-aligned in three places and a blank, four
    // characters in all; the text from the fifth on is the title of the disciplines window.
    EXPECT_EQ(tip.left(4), "  1 ");
    QTest::mouseClick(m1->findChild<QLabel*>("Blocker1"), Qt::RightButton);
    std::vector<ui::MiniDisziplinWindow*> open = ui::MiniDisziplinWindow::openWindows();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]->nlfd_nr(), 1);
    EXPECT_EQ(open[0]->windowTitle(), tip.mid(4));
    // The marker's place is mapped to the mini window and added to that window's position, so the
    // new window opens right on the marker.
    EXPECT_EQ(open[0]->pos(), w->pos() + m1->mapTo(w, QPoint(0, 0)));
    EXPECT_TRUE(open[0]->edit1()->toPlainText().contains("Offene Klasse"));
    // a second marker closes the first window
    QTest::mouseClick(w->marker(2)->findChild<QLabel*>("Blocker1"), Qt::RightButton);
    open = ui::MiniDisziplinWindow::openWindows();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]->nlfd_nr(), 2);
    // a marker never placed only closes it
    w->list_diszipline(9);
    EXPECT_TRUE(ui::MiniDisziplinWindow::openWindows().empty());
}

// Drawing a bracket page also brings the mini windows, the disciplines list and the markers up to
// date. The result is checked before and after a drawing, to show that the drawing does it and not
// the write to zeit.
TEST(MiniWindow, EveryDrawingRefreshesTheWindowsTheListAndTheMarkers) {
    MiniDesk d;
    d.watch({1});
    const int anf = d.anfOf("E_E");
    ui::MiniWindow* w = d.open(256, "E_E", "Offene Klasse");
    d.fs->info_mini_disz_spi(1, "Spieler 1", 10, 10);
    d.fs->feld_anzeigen(3);
    // participant 1 stands on the winner side of node 1 (his bye)
    EXPECT_EQ(w->marker(1)->pos(), w->cellRect(views::winnerCell(1, 256)).topLeft() + QPoint(6, 0));
    EXPECT_EQ(w->lblDisz()->palette().color(QPalette::Window), QColor(0, 255, 255));
    // 1 loses his second-round match against 2's bye winner: out of the 256
    bracket::writeDecision(d.zeit(), anf, 2, false, "5,5,5");
    const bool inOpenClass =
        ui::MiniDisziplinWindow::openWindows()[0]->edit1()->toPlainText().contains("Offene Klasse");
    EXPECT_TRUE(inOpenClass);
    d.fs->feld_anzeigen(3);
    EXPECT_EQ(w->cellColour(views::winnerCell(1, 256)), QColor(196, 196, 196));
    EXPECT_FALSE(w->marker(1)->isVisibleTo(w));
    // A marker without a place is moved to kHiddenTop as well as hidden, so its old position is
    // not kept.
    EXPECT_EQ(w->marker(1)->y(), views::kHiddenTop);
    // The heading changes from cyan to yellow along with the marker's disappearance.
    EXPECT_EQ(w->lblDisz()->palette().color(QPalette::Window), QColor(255, 255, 0));
    EXPECT_FALSE(ui::MiniDisziplinWindow::openWindows()[0]->edit1()->toPlainText().contains("Offene Klasse"));
}

TEST(MiniWindow, AClosingWindowIsNoLongerFoundByItsName) {
    MiniDesk d;
    ui::MiniWindow* w = d.open(32, "E_B", "Damen");
    // Asked in lower case on purpose: the lookup ignores case.
    ASSERT_EQ(ui::MiniWindow::find("e_b"), w);
    w->close();
    // The window must be out of the lookup as soon as close() returns, before any queued deletion
    // has been carried out.
    EXPECT_EQ(ui::MiniWindow::find("E_B"), nullptr);
    EXPECT_TRUE(ui::MiniWindow::openWindows().empty());
    // Delivers pending deletions now, while the desk still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

namespace {

// The Start page's targets answer at once, so that only their mini_entfernen shows.
struct QuietFormset : shell::Formset1 {
    using Formset1::Formset1;
    bool setz_reset() override { return true; }
    bool extern_laden_zeigen() override { return true; }
    bool config_zeigen() override { return false; }
    bool loeschen_zeigen() override { return true; }
    bool backup_zeigen() override { return true; }
};

}  // namespace

// Every caller in the table must close all mini windows and the disciplines window but leave other
// windows alone. It uses StartedDesk directly because the form set is replaced, so the main
// program has to be entered by hand.
TEST(MiniWindow, MiniEntfernenClosesThemForEveryCaller) {
    testing_support::StartedDesk<QuietFormset> d({true, {}});
    d.fs->start_hauptprogramm();
    QWidget other;
    // A top-level window with another name, which must survive each call.
    other.setObjectName("TISCHBELEGUNG");
    other.show();
    const std::pair<const char*, std::function<void()>> callers[] = {
        {"Cmd_Mini_Clear 3", [&] { d.fs->bracketPage(3)->button("Cmd_Mini_Clear")->click(); }},
        {"Cmd_Mini_Clear 4", [&] { d.fs->bracketPage(4)->button("Cmd_Mini_Clear")->click(); }},
        {"Korrektur-Progr.", [&] { d.fs->korr_hpt_menu(); }},
        {"Setzen", [&] { d.fs->start_setzen(); }},
        {"Extern", [&] { d.fs->start_extern(); }},
        {"Einstellungen", [&] { d.fs->start_config(); }},
        {"Neues Turnier", [&] { d.fs->start_neu(); }},
        {"Sicherung", [&] { d.fs->start_backup(); }},
    };
    // The text names the caller in the failure messages, since all of them share the same checks.
    for (const auto& [what, call] : callers) {
        // Opened anew for each caller, because the one before has closed them.
        d.fs->mini_oeffnen(16, "E_C", "Jugend", 0, 900);
        d.fs->mini_oeffnen(64, "E_D", "Senioren 40", 0, 1100);
        d.fs->info_mini_disz_spi(3, "Spieler 3", 10, 10);
        ASSERT_EQ(ui::MiniWindow::openWindows().size(), 2u) << what;
        call();
        EXPECT_TRUE(ui::MiniWindow::openWindows().empty()) << what;
        EXPECT_TRUE(ui::MiniDisziplinWindow::openWindows().empty()) << what;
        EXPECT_TRUE(other.isVisible()) << what;
        // Clears queued deletions before the next round opens windows with the same codes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
