// Where the real desk opens a popup: the places in text rows and character columns.
#include "shell/qt_desk.h"

#include <QFontMetrics>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using platform::Place;

// The expected points are computed from the widget's own font metrics, so the test holds for
// whatever font the machine supplies.
TEST(DeskPlace, CountsRowsAndColumnsInTheWindowsFont) {
    QWidget w;
    w.setGeometry(100, 50, 793, 580);
    const QFontMetrics fm(w.font());
    const int rh = fm.height();
    const int cw = fm.averageCharWidth();
    const QPoint mouse(400, 300);

    EXPECT_EQ(shell::QtDesk::placeOnScreen(Place{}, &w, mouse), mouse);
    EXPECT_EQ(shell::QtDesk::placeOnScreen(Place::mouse(2), &w, mouse), mouse + QPoint(0, 2 * rh));
    EXPECT_EQ(shell::QtDesk::placeOnScreen(Place::mainWindow(3, 3), &w, mouse),
              w.geometry().topLeft() + QPoint(3 * cw, 3 * rh));

    // The column counts from the pointer's column and is capped at 135. With characters 8 wide,
    // (400 - 100) / 8 gives 37, plus 7 is 44, so x is 100 + 352; the row stays 4 rows below the
    // window's top.
    Place p{Place::Origin::MainWindow, 4, 7, true, 135};
    const int mouseColumn = (mouse.x() - w.geometry().left()) / cw;
    EXPECT_EQ(shell::QtDesk::placeOnScreen(p, &w, mouse),
              w.geometry().topLeft() + QPoint(std::min(mouseColumn + 7, 135) * cw, 4 * rh));
    // A cap of 2 lies left of the pointer's column, so the cap decides.
    p.maxColumn = 2;
    EXPECT_EQ(shell::QtDesk::placeOnScreen(p, &w, mouse).x(), w.geometry().left() + 2 * cw);
}

}  // namespace
