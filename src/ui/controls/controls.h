// Small builders of the controls that many pages lay out by hand: a named label, a named push
// button with its tip, and a display field that shows a text and takes no input or focus.
#pragma once

#include <QRect>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace ui {

QLabel* namedLabel(QWidget* parent, const QString& name, const QString& text, const QRect& g);
QPushButton* namedButton(QWidget* parent, const char* name, const QString& text, const QString& tip, const QRect& g);
QLineEdit* displayField(QWidget* parent, const char* name, const QString& text, const QRect& g);

}  // namespace ui
