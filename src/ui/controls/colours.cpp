/*
 * Turns stored colour numbers into QColor and recolours widgets through an altered copy of their
 * palette.
 */
#include "ui/controls/colours.h"

#include "output/paper_colour.h"

#include <QWidget>

namespace ui {

QColor colourOf(int value) {
    const output::Parts p = output::splitColour(value);
    return QColor(p.red, p.green, p.blue);
}

void setTextColour(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}

void setFill(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    // Without auto-fill a plain child widget would not paint its Window colour.
    w->setAutoFillBackground(true);
}

}  // namespace ui
