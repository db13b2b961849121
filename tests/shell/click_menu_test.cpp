// The real desk's popup that only a click chooses from (the call by scan's table popup): the
// keys of a scanned slip, Return and Enter among them, choose nothing; the plain popup takes
// Return as Qt's menus do.
#include "shell/qt_desk.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The slip's keys into the open popup, then a click on item `click` (-1: the popup is closed).
bool typeThenClick(int click) {
    auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!m) {
        ADD_FAILURE() << "no popup open";
        return false;
    }
    QTest::keyClicks(m, "AAABAAC-B");
    for (Qt::Key k : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Return}) QTest::keyClick(m, k);
    const bool open = m->isVisible();
    if (!open) return false;
    // the title comes first
    if (click >= 0)
        QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(m->actions().value(click + 1)).center());
    else
        m->close();
    return open;
}

}  // namespace

TEST(ClickMenu, ReturnAndEnterChooseNothingOnlyAClickDoes) {
    QWidget main;
    main.setGeometry(40, 40, 793, 580);
    main.show();
    shell::QtDesk desk(&main);
    const QStringList tables{" 1", " 2", " 3"};
    for (const int click : {-1, 1}) {
        bool stillOpen = false;
        QTimer::singleShot(50, &main, [&] { stillOpen = typeThenClick(click); });
        EXPECT_EQ(desk.clickMenu(tables, "Tisch:", platform::Place::screen(3, 100)), click);
        EXPECT_TRUE(stillOpen) << click;
    }
    bool stillOpen = true;
    QTimer::singleShot(50, &main, [&] { stillOpen = typeThenClick(-1); });
    EXPECT_EQ(desk.popupMenu(tables, "Tisch:", {}, platform::Place::screen(3, 100)), 0);
    EXPECT_FALSE(stillOpen);
}
