// Mouse events sent to a page's widgets as the offscreen platform delivers them: a press, moves
// with the left button held and a release, at global positions, for the drags inside a page.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace testing_support {

inline void sendMouse(QWidget* w, QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(w->mapFromGlobal(global)), QPointF(global), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Press at `from` on widget w, move by (dx, dy) with the left button held, release over `onto`.
inline void dragMouse(QWidget* w, QPoint from, int dx, int dy, QPoint onto) {
    sendMouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    sendMouse(w, QEvent::MouseMove, from + QPoint(dx, dy), Qt::NoButton, Qt::LeftButton);
    sendMouse(w, QEvent::MouseMove, onto, Qt::NoButton, Qt::LeftButton);
    sendMouse(w, QEvent::MouseButtonRelease, onto, Qt::LeftButton, Qt::NoButton);
}

inline QPoint centreOf(QWidget* w) { return w->mapToGlobal(w->rect().center()); }

}  // namespace testing_support
