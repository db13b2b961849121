/*
 * Draws and builds the small shared controls of the pages, each sized and styled in code. The two
 * painting classes replace Qt's text drawing: one button breaks its caption onto further lines,
 * and one label turns its text by a quarter. The free functions return new widgets that belong to
 * the parent passed in, or fonts sized in pixels.
 */
#include "ui/controls/page_controls.h"

#include "ui/controls/plain_text.h"

#include <QLabel>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVBoxLayout>

#include <cstdlib>

namespace ui {

void WrapButton::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // With the caption cleared, the style draws the empty button; the text then goes on top with
    // word wrap, which the style's own caption drawing does not give.
    opt.text.clear();
    p.drawControl(QStyle::CE_PushButton, opt);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.drawText(rect().adjusted(8, 2, -8, -2), Qt::AlignCenter | Qt::TextWordWrap, text());
}

void fillPlace(QWidget* place, QWidget* page) {
    auto* lay = new QVBoxLayout(place);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(page);
}

bool dragsFrom(QPoint from, QPoint to) { return std::abs(to.x() - from.x()) > 4 || std::abs(to.y() - from.y()) > 4; }

QFont arialFont(int pixelSize) {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixelSize);
    return f;
}

VerticalCaption::VerticalCaption(const QString& text, QWidget* parent) : QLabel(text, parent) { showPlain(this); }

void VerticalCaption::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.setFont(font());
    // The origin moves to the lower left corner and x then runs upwards, so width and height
    // change places: a label of 20 by 100 pixels draws its text in a rectangle of 100 by 20.
    p.translate(0, height());
    p.rotate(-90);
    p.drawText(QRect(0, 0, height(), width()), Qt::AlignCenter, text());
}

QLabel* caption(QWidget* parent, const QString& text, QRect geo, int pt, bool bold) {
    auto* l = plainLabel(text, parent);
    l->setGeometry(geo);
    QFont f = l->font();
    f.setPointSize(pt);
    f.setBold(bold);
    l->setFont(f);
    return l;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& text, const QString& tip, QRect geo) {
    auto* b = new WrapButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    b->setGeometry(geo);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    return b;
}

QFont fixedPitchFont(int pixelSize) {
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPixelSize(pixelSize);
    return f;
}

}  // namespace ui
