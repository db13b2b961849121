// Window titles as the window manager draws them. A box that the operator is given without a
// title shows the program's display name, the main window's caption, rather than the name of
// the executable; and a window is at least as wide as its title bar needs, so that no title is
// cut to "ACHTUNG: NA… HT IDENTISCH !". Only widths change here; no window gets narrower.
#pragma once

#include <QString>

class QWidget;

namespace ui {

// "KO - Tuniersystem  16er - 512er Felder": the main window's caption, the program's display name.
QString programCaption();
// The title, or the program's display name when it is empty.
QString titleOrProgram(const QString& title);

// The width a title bar needs for the title (the program's display name when empty): the text in
// the bold title font, with room for the window's icon, its buttons and its frame; never wider
// than the screen.
int titleBarWidth(const QString& title);

// Widens the window to titleBarWidth(its title), before it is shown. A window of fixed size gets
// it as its fixed width, its content placed by hand moved to the middle; one sized by a grid or
// column layout gets an empty row of that width in it; any other gets it as its minimum width.
void fitTitle(QWidget& window);
// The same for any width the window needs (never wider than the screen).
void fitWidth(QWidget& window, int need);

}  // namespace ui
