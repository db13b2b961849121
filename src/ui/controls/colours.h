// Colours on the pages' controls: a colour number as the tables store it (red + green * 256 +
// blue * 65536) as a QColor, and a widget's text and fill colour set through its palette.
#pragma once

#include <QColor>

class QWidget;

namespace ui {

QColor colourOf(int value);  // parts outside 0..255 of a damaged value are kept to that range
void setTextColour(QWidget* w, const QColor& c);
void setFill(QWidget* w, const QColor& c);

}  // namespace ui
