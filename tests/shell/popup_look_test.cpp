// The real desk's popup of the discipline choice and of the lock menu: a mark only before the
// items that carry one (the champion's discipline, a locked bracket), nothing before the others.
// The screenshot goes to /tmp.
#include "shell/qt_desk.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

TEST(PopupLook, OnlyMarkedItemsShowAMark) {
    QWidget main;
    main.setGeometry(40, 40, 793, 580);
    main.show();
    QCursor::setPos(main.mapToGlobal(QPoint(200, 80)));
    shell::QtDesk desk(&main);
    const QStringList items{"Herren", "Damen", "Jugend", "-", " gesperrt =  1"};
    const std::vector<bool> champion{false, true, false, false, false};
    bool looked = false;
    QTimer::singleShot(50, &main, [&] {
        auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!m) {
            ADD_FAILURE() << "no popup open";
            return;
        }
        looked = true;
        QStringList marked, unmarkable;
        for (const QAction* a : m->actions()) {
            if (a->isSeparator()) continue;
            if (a->isChecked()) marked << a->text();
            if (!a->isCheckable()) unmarkable << a->text();
        }
        EXPECT_EQ(marked, QStringList{"Damen"});
        EXPECT_EQ(unmarkable, (QStringList{"Herren", "Jugend", " gesperrt =  1"}));
        m->grab().save(QStringLiteral("/tmp/ko_discipline_popup.png"));
        m->close();
    });
    EXPECT_EQ(desk.popupMenu(items, {}, champion, platform::Place::mouse()), -1);
    EXPECT_TRUE(looked);
}
