// Stored and typed texts (names, clubs, disciplines, tournament names) are shown exactly as they
// stand. Qt reads a label's or a tip's text as rich text as soon as it looks like markup, so a
// participant "<b>Ulf</b>" came out bold and "<script>alert(" vanished; buttons, check boxes
// and menu items take "&" as the mark of their hot key, so a club "A&B" came out "AB". Every
// window builds its labels through plainLabel and passes such texts through these helpers;
// only a box whose own fixed text is formatted (the configuration page's help) reads markup,
// with stored texts escaped before they go into it.
#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace ui {

// A label that shows its text as plain text, whatever it looks like.
QLabel* plainLabel(const QString& text, QWidget* parent);
QLabel* plainLabel(QWidget* parent);
// A label made elsewhere (a subclass, a dialog's own) turned plain.
void showPlain(QLabel* label);

// The caption of a button, check box or menu item that shows the text as it stands: "&" is
// doubled so that it is not taken as a hot key.
QString literalCaption(const QString& text);

// A tooltip that shows the text as it stands: a text that Qt would read as markup is escaped
// into a paragraph that keeps its blanks and line breaks; any other text comes back unchanged.
QString plainTip(const QString& text);

}  // namespace ui
