/*
 * Sends mouse events straight to the labels of a started bracket page and checks the result in
 * three places: the forms the scripted desk recorded, the match record in the table and the label
 * text. Desk starts the demo tournament and offers the helpers for pressing, moving and releasing.
 * A drag's move and release events go to the label where it began, even when the pointer is over
 * another one, just as Qt delivers them while a button is held. Answers for the result form must
 * be put into desk.results before the action that opens it.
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
#include "ui/bracket_pages/bracket_page.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

#include <gtest/gtest.h>

using testing_support::FakeClock;
using testing_support::ScriptedDesk;
using testing_support::TempFolder;

namespace {

// The demo tournament on the 32-place page, without calling, so that a drag enters a winner.
struct Desk : testing_support::StartedDesk<> {
    Desk()
        : StartedDesk({true, [](StartedDesk& d) {
                           d.settings.mit = false;
                           d.settings.iri = false;
                       }}) {
        fs->start_hauptprogramm();
        // Messages from the start are removed, so that the tests can check for an empty list.
        desk.shown.clear();
    }
    ui::BracketPage* page() { return fs->bracketPage(3); }
    QLabel* label(int n) { return page()->nameLabel(n); }
    dbf::Table& zeit() { return tables.cursor("dDisz").table(); }
    // The point is given on the screen and converted for the widget. button is the one that
    // changed, buttons those held down, so a move passes NoButton for the first.
    void send(QWidget* w, QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(w->mapFromGlobal(global)), QPointF(global), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    // Press on label `from`, move by (dx, dy) with the buttons held, release over label `onto`.
    void drag(int from, int onto, int dx, int dy, Qt::MouseButton button = Qt::LeftButton,
              Qt::MouseButtons held = Qt::LeftButton) {
        QLabel* s = label(from);
        const QPoint start = s->mapToGlobal(QPoint(5, 5));
        send(s, QEvent::MouseButtonPress, start, button, held);
        // This move carries the distance under test; the next one goes on to the target label.
        send(s, QEvent::MouseMove, start + QPoint(dx, dy), Qt::NoButton, held);
        const QPoint end = label(onto)->mapToGlobal(label(onto)->rect().center());
        send(s, QEvent::MouseMove, end, Qt::NoButton, held);
        send(s, QEvent::MouseButtonRelease, end, button, Qt::NoButton);
    }
};

}  // namespace

TEST(BracketDrag, ThresholdAndButtonsDecideWhetherADragStarts) {
    Desk d;
    const int n = d.readyUpperLabel();
    ASSERT_GT(n, 0);
    // The tag of a label is the number of its opponent's label, and the winner's label lies
    // midway: 1 with tag 3 gives 2, 6 with tag 2 gives 4.
    const int w = (n + bracket::labelTag(n, 32)) / 2;
    // Winner labels are even and their matches count by one, so label 4 belongs to the second
    // record after tStart.
    const int node = d.fs->p.tStart.value_or(0) + w / 2;
    const QString name = d.label(n)->text();

    // 4 pixels in both axes: a click, not a drag (the pointer then jumps over the target)
    QLabel* s = d.label(n);
    const QPoint start = s->mapToGlobal(QPoint(5, 5));
    d.send(s, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(d.fs->p.mouse_x, start.x());
    EXPECT_EQ(d.fs->p.mouse_y, start.y());
    // The steps are written out here because drag() would add a second move to the target, far
    // more than 4 pixels away.
    d.send(s, QEvent::MouseMove, start + QPoint(4, 4), Qt::NoButton, Qt::LeftButton);
    const QPoint over = d.label(w)->mapToGlobal(d.label(w)->rect().center());
    d.send(s, QEvent::MouseButtonRelease, over, Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(d.desk.shown.empty());
    EXPECT_TRUE(d.zeit().row(node).trimmed("gew").isEmpty());

    // the right button, or left and right together, never drag
    d.drag(n, w, 10, 0, Qt::RightButton, Qt::RightButton);
    d.drag(n, w, 10, 0, Qt::LeftButton, Qt::LeftButton | Qt::RightButton);
    EXPECT_TRUE(d.desk.shown.empty());
    EXPECT_TRUE(d.zeit().row(node).trimmed("gew").isEmpty());

    // a third-place label dragged onto the tree changes nothing
    d.label(65)->setText("Platz");
    // The label has a text by now, so being empty cannot be what keeps the drag from working.
    d.drag(65, w, 10, 0);
    EXPECT_TRUE(d.desk.shown.empty());

    // 5 pixels in one axis: the drag enters the winner, the result form comes last
    d.desk.results = {"3,4,5"};
    d.drag(n, w, 0, 5);
    EXPECT_EQ(d.desk.count("ergebnis"), 1);
    // The drag itself names the winner, so the form that asks for one must not appear.
    EXPECT_EQ(d.desk.count("gewinner"), 0);
    EXPECT_EQ(d.zeit().row(node).trimmed("gew"), name.trimmed());
    EXPECT_EQ(d.zeit().row(node).trimmed("ergebnis"), "3,4,5");
    EXPECT_EQ(d.label(w)->text().trimmed(), name.trimmed());
}

TEST(BracketDrag, DoubleClickOnAResultCorrectsItsRecord) {
    Desk d;
    const int tStart = d.fs->p.tStart.value_or(0);
    d.desk.results = {"11,-9,7"};
    QLabel* e = d.page()->resultLabel(6);
    const QPoint g = e->mapToGlobal(QPoint(2, 2));
    d.send(e, QEvent::MouseButtonPress, g, Qt::LeftButton, Qt::LeftButton);
    d.send(e, QEvent::MouseButtonRelease, g, Qt::LeftButton, Qt::NoButton);
    // Qt reports a double click as press, release and then the double click in place of the second
    // press.
    d.send(e, QEvent::MouseButtonDblClick, g, Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(d.desk.count("ergebnis"), 1);
    EXPECT_EQ(d.desk.shown[0].title, "Ergebnis korrigieren !");
    // Result label 6 belongs to record 6 / 2 = 3 after tStart.
    EXPECT_EQ(d.zeit().row(tStart + 3).trimmed("ergebnis"), "11,-9,7");
    EXPECT_EQ(e->text(), "11,-9,7");
}

TEST(BracketDrag, RightClickOnTheFreePageShowsItsHint) {
    Desk d;
    // The event goes to the page itself and not to a label, with the same point in page and screen
    // coordinates.
    QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(700, 500), d.page()->mapToGlobal(QPoint(700, 500)));
    QApplication::sendEvent(d.page(), &ev);
    ASSERT_EQ(d.desk.count("notice"), 1);
    EXPECT_EQ(d.desk.shown.back().text, " für Menü: auf Spieler klicken !");
    EXPECT_EQ(d.desk.shown.back().timeoutMs, 1500);
}
