// Controls the main window's own pages share: the page filling its place on the page stack, the
// pages' face, a caption label and one written upwards, a bold push button whose long caption
// wraps onto further lines, and the fixed-pitch font of lists whose columns are blanks.
#pragma once

#include <QFont>
#include <QLabel>
#include <QPoint>
#include <QPushButton>
#include <QRect>
#include <QString>

class QWidget;

namespace ui {

// A push button whose long caption wraps; text() stays the caption.
class WrapButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override;
};

// Lays page out over the whole of place (a page of the main window's page stack), no margins.
void fillPlace(QWidget* place, QWidget* page);
// A press of the mouse at from becomes a drag once it stands at to: more than 4 pixels away in
// either axis. Less stays a click.
bool dragsFrom(QPoint from, QPoint to);
// "Arial" of that pixel size: the face of the main window's pages and of its windows.
QFont arialFont(int pixelSize);

// A caption written from bottom to top.
class VerticalCaption : public QLabel {
public:
    VerticalCaption(const QString& text, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* e) override;
};

QLabel* caption(QWidget* parent, const QString& text, QRect geo, int pt, bool bold);
// A bold WrapButton with its object name and tip.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& text, const QString& tip, QRect geo);
// "Courier New" of that pixel size, any fixed-pitch face where it is missing.
QFont fixedPitchFont(int pixelSize);

}  // namespace ui
