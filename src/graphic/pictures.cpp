/*
 * Paints small pictures with QPainter, chosen by name and made at the pixel size asked for.
 * picture() is the way in: it makes a transparent pixmap, picks one drawing function by the name
 * and hands it the painter and a rectangle that starts at the origin. The functions place nearly
 * all their shapes as fractions of that rectangle and paint from back to front, so the order of
 * the calls decides what covers what. Those defined here change pen, brush, font and hints without
 * setting them back, which works because a painter serves one picture only. programIcon() gathers
 * one picture in several sizes.
 */
#include "graphic/pictures.h"

#include "graphic/tournament_page.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace graphic {

namespace {

// The handle is a path of a single line, so its shape comes from the wide round pen alone: in a
// picture 100 pixels wide the stroke is 12 pixels wide. The small ball takes both its sides from
// the width and stays round in a rectangle that is not square, while the head follows both sides
// and becomes an ellipse there.
void paddle(QPainter& p, QRectF r) {
    const QRectF head(r.left() + r.width() * 0.08, r.top() + r.height() * 0.05, r.width() * 0.62, r.height() * 0.62);
    p.setPen(QPen(QColor(60, 30, 20), 2));
    p.setBrush(QColor(200, 30, 40));
    p.drawEllipse(head);
    QPainterPath handle;
    const QPointF c = head.center();
    handle.moveTo(c.x() + head.width() * 0.25, c.y() + head.height() * 0.3);
    handle.lineTo(r.right() - r.width() * 0.12, r.bottom() - r.height() * 0.05);
    p.setPen(QPen(QColor(150, 95, 45), r.width() * 0.12, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(handle);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 250, 250));
    p.drawEllipse(QRectF(r.right() - r.width() * 0.3, r.top() + r.height() * 0.08, r.width() * 0.18, r.width() * 0.18));
}

void ball(QPainter& p, QRectF r) {
    p.setPen(QPen(QColor(20, 90, 40), 3));
    p.setBrush(QColor(30, 120, 60));
    p.drawRect(QRectF(r.left() + 4, r.center().y(), r.width() - 8, r.height() * 0.35));
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(QPointF(r.center().x(), r.center().y()), QPointF(r.center().x(), r.center().y() + r.height() * 0.35));
    // The gradient's centre lies beside the ball's centre, so the light seems to come from one
    // side. In a 100 by 100 picture the ball's centre is (50, 20) and the gradient's is (45, 25),
    // with a radius of 20.
    QRadialGradient g(r.center() - QPointF(r.width() * 0.05, r.height() * 0.25), r.width() * 0.2);
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, QColor(255, 150, 40));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(
        QRectF(r.center().x() - r.width() * 0.12, r.top() + r.height() * 0.08, r.width() * 0.24, r.width() * 0.24));
}

void trophy(QPainter& p, QRectF r) {
    // Gradient points are painter coordinates, not fractions of the shape, so they are taken from
    // r. This matters when listMark() has the cup drawn in only a part of its picture.
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, QColor(190, 140, 20));
    g.setColorAt(0.5, QColor(255, 220, 90));
    g.setColorAt(1, QColor(170, 120, 10));
    p.setPen(QPen(QColor(120, 80, 0), 2));
    p.setBrush(g);
    QPainterPath cup;
    const double w = r.width(), h = r.height();
    // The outline runs down the right side to the foot and back up on the left. Each x on the left
    // is 1 minus its partner on the right, such as 0.4 for 0.6, so a change on one side needs its
    // mirror image on the other.
    cup.moveTo(r.left() + w * 0.25, r.top() + h * 0.08);
    cup.lineTo(r.left() + w * 0.75, r.top() + h * 0.08);
    cup.cubicTo(r.left() + w * 0.75, r.top() + h * 0.5, r.left() + w * 0.6, r.top() + h * 0.58, r.left() + w * 0.55,
                r.top() + h * 0.62);
    cup.lineTo(r.left() + w * 0.55, r.top() + h * 0.78);
    cup.lineTo(r.left() + w * 0.68, r.top() + h * 0.9);
    cup.lineTo(r.left() + w * 0.32, r.top() + h * 0.9);
    cup.lineTo(r.left() + w * 0.45, r.top() + h * 0.78);
    cup.lineTo(r.left() + w * 0.45, r.top() + h * 0.62);
    cup.cubicTo(r.left() + w * 0.4, r.top() + h * 0.58, r.left() + w * 0.25, r.top() + h * 0.5, r.left() + w * 0.25,
                r.top() + h * 0.08);
    p.drawPath(cup);
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. A sweep of
    // 180 degrees from 90 is the left half of the ellipse and one from 270 the right half, so both
    // handles bulge away from the cup.
    p.drawArc(QRectF(r.left() + w * 0.12, r.top() + h * 0.12, w * 0.2, h * 0.25), 90 * 16, 180 * 16);
    p.drawArc(QRectF(r.left() + w * 0.68, r.top() + h * 0.12, w * 0.2, h * 0.25), 270 * 16, 180 * 16);
}

// A light bulb in blue: the lamp of a filter in force.
void lamp(QPainter& p, QRectF r) {
    const qreal w = r.width(), h = r.height();
    // The glow's centre (0.42, 0.3) lies up and to the left of the glass's centre (0.5, 0.35),
    // which gives the bulb its highlight.
    QRadialGradient glow(r.left() + w * 0.42, r.top() + h * 0.3, w * 0.5);
    glow.setColorAt(0, QColor(200, 225, 255));
    glow.setColorAt(1, QColor(40, 90, 210));
    p.setPen(QPen(QColor(20, 40, 110), 1));
    p.setBrush(glow);
    p.drawEllipse(QRectF(r.left() + w * 0.1, r.top() + h * 0.04, w * 0.8, h * 0.62));
    p.setBrush(QColor(150, 150, 160));
    p.drawRect(QRectF(r.left() + w * 0.32, r.top() + h * 0.66, w * 0.36, h * 0.24));
    p.drawLine(QPointF(r.left() + w * 0.32, r.top() + h * 0.74), QPointF(r.left() + w * 0.68, r.top() + h * 0.74));
    p.drawLine(QPointF(r.left() + w * 0.32, r.top() + h * 0.82), QPointF(r.left() + w * 0.68, r.top() + h * 0.82));
}

// The gradient runs from corner to corner, so a wide and a high area both show the whole range
// between the two colours.
void background(QPainter& p, QRectF r, QColor top, QColor bottom) {
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(r, g);
}

// The program's icon: a knockout bracket of four places with a ball at its winner.
void koStart(QPainter& p, QRectF r) {
    const double w = r.width(), h = r.height();
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, QColor(40, 90, 170));
    g.setColorAt(1, QColor(15, 45, 110));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(r.adjusted(w * 0.03, h * 0.03, -w * 0.03, -h * 0.03), w * 0.18, h * 0.18);
    // Square caps lengthen a line by half the pen's width, so separate lines that end on one
    // another close their corner without a notch. The lower bound of one pixel takes effect below
    // about 14 pixels of width.
    p.setPen(QPen(Qt::white, std::max(1.0, w * 0.07), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    const double x0 = r.left() + w * 0.14, x1 = r.left() + w * 0.36, x2 = r.left() + w * 0.58;
    // The four places as heights, in pairs. The winner's line of a pair starts at its mean, (0.18
    // + 0.38) / 2 = 0.28 and (0.62 + 0.82) / 2 = 0.72. The vertical line of the final has these
    // two results written out, so it must follow a change here.
    const double ys[] = {0.18, 0.38, 0.62, 0.82};
    auto y = [&](double f) { return r.top() + h * f; };
    // two first-round matches joined into the final
    for (int m = 0; m < 2; ++m) {
        QPainterPath path;
        path.moveTo(x0, y(ys[2 * m]));
        path.lineTo(x1, y(ys[2 * m]));
        path.lineTo(x1, y(ys[2 * m + 1]));
        path.lineTo(x0, y(ys[2 * m + 1]));
        p.drawPath(path);
        p.drawLine(QPointF(x1, y((ys[2 * m] + ys[2 * m + 1]) / 2)), QPointF(x2, y((ys[2 * m] + ys[2 * m + 1]) / 2)));
    }
    p.drawLine(QPointF(x2, y(0.28)), QPointF(x2, y(0.72)));
    // This line ends at 0.68 while the ball's left edge lies at 0.67, so the ball painted later
    // covers its end.
    p.drawLine(QPointF(x2, y(0.5)), QPointF(r.left() + w * 0.68, y(0.5)));
    QRadialGradient ball(QPointF(r.left() + w * 0.76, y(0.44)), w * 0.16);
    ball.setColorAt(0, Qt::white);
    ball.setColorAt(1, QColor(255, 140, 30));
    p.setPen(Qt::NoPen);
    p.setBrush(ball);
    p.drawEllipse(QPointF(r.left() + w * 0.8, y(0.5)), w * 0.13, h * 0.13);
}

// picture() also comes here with a name it does not know, and the last branch takes whatever is
// neither "close" nor "waste": a misspelt name shows the dark disk instead of failing. Some insets
// are whole pixels and not fractions. The cross keeps 6 pixels from each side, so it needs a
// picture clearly larger than 12 pixels.
void icon(QPainter& p, QRectF r, const QString& name) {
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    if (name == QLatin1String("close")) {
        p.setBrush(QColor(220, 60, 50));
        p.drawEllipse(r.adjusted(2, 2, -2, -2));
        p.setPen(QPen(Qt::white, 2.5));
        p.drawLine(r.topLeft() + QPointF(6, 6), r.bottomRight() - QPointF(6, 6));
        p.drawLine(r.topRight() + QPointF(-6, 6), r.bottomLeft() + QPointF(6, -6));
    } else if (name == QLatin1String("waste")) {
        p.setBrush(QColor(150, 150, 160));
        p.drawRect(QRectF(r.left() + r.width() * 0.25, r.top() + r.height() * 0.3, r.width() * 0.5, r.height() * 0.6));
        p.drawRect(
            QRectF(r.left() + r.width() * 0.18, r.top() + r.height() * 0.18, r.width() * 0.64, r.height() * 0.1));
    } else {
        // a disk: save, save_c
        p.setBrush(name == QLatin1String("save_c") ? QColor(60, 120, 200) : QColor(70, 70, 90));
        p.drawRect(r.adjusted(3, 3, -3, -3));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(r.left() + r.width() * 0.3, r.top() + 3, r.width() * 0.4, r.height() * 0.32));
    }
}

// The image list of the possible-matches tree: a round, a locked discipline, a discipline and
// a printed slip.
void treeImage(QPainter& p, QRectF r, const QString& name) {
    const double w = r.width(), h = r.height();
    if (name == QLatin1String("opt")) {
        // a round: a ball on a blue disc
        p.setPen(QPen(QColor(30, 60, 130), 1.2));
        p.setBrush(QColor(70, 120, 210));
        p.drawEllipse(r.adjusted(1, 1, -1, -1));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 190, 60));
        p.drawEllipse(QRectF(r.left() + w * 0.3, r.top() + h * 0.3, w * 0.4, h * 0.4));
    } else if (name == QLatin1String("sper")) {
        // a padlock
        p.setPen(QPen(QColor(90, 20, 20), w * 0.12, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // The shackle is the upper half of an ellipse reaching from 0.08 to 0.58 of the height, so
        // it ends at 0.33. The two lines carry it down to the body at 0.45, which is drawn after
        // them and covers their round ends.
        p.drawArc(QRectF(r.left() + w * 0.28, r.top() + h * 0.08, w * 0.44, h * 0.5), 0, 180 * 16);
        p.drawLine(QPointF(r.left() + w * 0.28, r.top() + h * 0.33), QPointF(r.left() + w * 0.28, r.top() + h * 0.45));
        p.drawLine(QPointF(r.left() + w * 0.72, r.top() + h * 0.33), QPointF(r.left() + w * 0.72, r.top() + h * 0.45));
        p.setPen(QPen(QColor(90, 20, 20), 1));
        p.setBrush(QColor(210, 40, 40));
        p.drawRoundedRect(QRectF(r.left() + w * 0.16, r.top() + h * 0.45, w * 0.68, h * 0.48), 2, 2);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(r.left() + w * 0.43, r.top() + h * 0.6, w * 0.14, h * 0.14));
    } else if (name == QLatin1String("tbr")) {
        // a small bracket: two pairs meeting in one line
        p.setPen(QPen(QColor(20, 90, 40), w * 0.1, Qt::SolidLine, Qt::SquareCap));
        const double x1 = r.left() + w * 0.12, x2 = r.left() + w * 0.5, x3 = r.right() - w * 0.1;
        const double y[] = {r.top() + h * 0.15, r.top() + h * 0.4, r.top() + h * 0.6, r.top() + h * 0.85};
        for (double yy : y) p.drawLine(QPointF(x1, yy), QPointF(x2, yy));
        p.drawLine(QPointF(x2, y[0]), QPointF(x2, y[1]));
        p.drawLine(QPointF(x2, y[2]), QPointF(x2, y[3]));
        // The pairs have their middles at (0.15 + 0.4) / 2 = 0.275 and (0.6 + 0.85) / 2 = 0.725 of
        // the height. The lines to x3 start there, and the last vertical line joins them.
        p.drawLine(QPointF(x2, (y[0] + y[1]) / 2), QPointF(x3, (y[0] + y[1]) / 2));
        p.drawLine(QPointF(x2, (y[2] + y[3]) / 2), QPointF(x3, (y[2] + y[3]) / 2));
        p.drawLine(QPointF(x3, (y[0] + y[1]) / 2), QPointF(x3, (y[2] + y[3]) / 2));
    } else {
        // "cker": a green tick
        QPainterPath tick;
        tick.moveTo(r.left() + w * 0.12, r.top() + h * 0.55);
        tick.lineTo(r.left() + w * 0.4, r.top() + h * 0.82);
        tick.lineTo(r.right() - w * 0.1, r.top() + h * 0.18);
        p.setPen(QPen(QColor(20, 150, 40), w * 0.16, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    }
}

// The help picture: a question mark in a yellow circle.
void helpIcon(QPainter& p, QRectF r) {
    p.setPen(QPen(QColor(150, 110, 0), 1.5));
    p.setBrush(QColor(255, 220, 80));
    p.drawEllipse(r.adjusted(1, 1, -1, -1));
    // Only weight and size differ from the painter's own font. The size is set in pixels so that
    // the sign follows the picture's height and not the screen's resolution.
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(int(r.height() * 0.7));
    p.setFont(f);
    p.setPen(QColor(60, 40, 0));
    p.drawText(r, Qt::AlignCenter, QStringLiteral("?"));
}

// The marks of the mini chooser's lists: a box, ticked when chosen ("_Ein"), with a small cup
// in front for a discipline whose champion is known ("X_P_"); X3_Ein / X_Aus: a watched
// player's markers shown or not.
void listMark(QPainter& p, QRectF r, const QString& name) {
    // The two ends of the name are read separately: "X_P_Aus" is an empty box with a cup,
    // "X_Leer_Ein" a ticked box without one, and "X3_Ein" simply ticked.
    const bool on = name.endsWith(QLatin1String("_Ein"));
    const bool cup = name.startsWith(QLatin1String("X_P_"));
    // the discipline list's marks are twice as wide as high: the cup's place stays free without one
    QRectF box = r;
    // In a 32 by 16 picture the cup's place is the left 16 pixels and the box gets the right 16;
    // setLeft() keeps the right edge, so the width shrinks. A picture narrower than twice its
    // height has no place for the cup and omits it even for an "X_P_" name.
    if (r.width() >= 2 * r.height()) {
        if (cup) trophy(p, QRectF(r.left(), r.top(), r.height(), r.height()));
        box.setLeft(r.left() + r.height());
    }
    // Taking off two pixels leaves a margin of one around the square: 16 by 16 pixels give a side
    // of 14. If the area is not square, the box stays at the left and is centred in height.
    const double side = std::min(box.width(), box.height()) - 2;
    const QRectF b(box.left() + 1, box.top() + (box.height() - side) / 2, side, side);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(on ? QColor(200, 245, 200) : QColor(245, 245, 245));
    p.drawRect(b);
    if (on) {
        p.setPen(QPen(QColor(0, 130, 0), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath tick;
        tick.moveTo(b.left() + side * 0.2, b.top() + side * 0.55);
        tick.lineTo(b.left() + side * 0.42, b.top() + side * 0.78);
        tick.lineTo(b.left() + side * 0.82, b.top() + side * 0.22);
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    }
}

// The side buttons of the seeding and doubles pages: a printer, a form sheet, a watch, a doubles
// pair, a filter, a merge and the automatic seeding.
void sideButton(QPainter& p, QRectF r, const QString& name) {
    const double w = r.width(), h = r.height();
    // Turns two fractions into a point of the picture. Two such points make a QRectF from its top
    // left and bottom right corners, so the second pair of numbers is a position and not a size.
    auto at = [&](double fx, double fy) { return QPointF(r.left() + w * fx, r.top() + h * fy); };
    p.setPen(QPen(QColor(40, 40, 50), std::max(1.0, w * 0.05)));
    if (name == QLatin1String("drucker")) {
        // The upper sheet comes before the body, which hides its end from 0.36 to 0.42. The lower
        // sheet comes after the body and lies over it from 0.62 to 0.74.
        p.setBrush(Qt::white);
        p.drawRect(QRectF(at(0.28, 0.06), at(0.72, 0.42)));
        p.setBrush(QColor(110, 120, 140));
        p.drawRoundedRect(QRectF(at(0.08, 0.36), at(0.92, 0.74)), w * 0.06, h * 0.06);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(at(0.26, 0.62), at(0.74, 0.94)));
        p.setPen(QPen(QColor(60, 60, 70), 1));
        for (double y : {0.72, 0.8, 0.88}) p.drawLine(at(0.32, y), at(0.68, y));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 200, 80));
        p.drawEllipse(QRectF(at(0.78, 0.44), at(0.86, 0.52)));
    } else if (name == QLatin1String("formblatt")) {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(at(0.18, 0.04), at(0.82, 0.96)));
        p.setPen(QPen(QColor(70, 90, 160), 1));
        for (int i = 0; i < 6; ++i) {
            const double y = 0.22 + i * 0.12;
            p.drawLine(at(0.26, y), at(0.74, y));
        }
        p.drawLine(at(0.36, 0.16), at(0.36, 0.88));
    } else if (name == QLatin1String("uhr")) {
        p.setBrush(QColor(250, 250, 235));
        p.drawEllipse(QRectF(at(0.1, 0.1), at(0.9, 0.9)));
        p.setPen(QPen(QColor(40, 40, 50), std::max(1.0, w * 0.07), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(at(0.5, 0.5), at(0.5, 0.24));
        p.drawLine(at(0.5, 0.5), at(0.7, 0.6));
        p.setPen(QPen(QColor(200, 40, 40), 1));
        for (int k = 0; k < 12; ++k) {
            // Each mark is 30 degrees on from the last, starting at three o'clock and going
            // clockwise, since y grows downwards. The marks reach from radius 0.33 to 0.38 and so
            // stay inside the face, whose radius is 0.4.
            const double a = k * 3.14159265 / 6;
            p.drawLine(at(0.5 + 0.33 * std::cos(a), 0.5 + 0.33 * std::sin(a)),
                       at(0.5 + 0.38 * std::cos(a), 0.5 + 0.38 * std::sin(a)));
        }
    } else if (name == QLatin1String("filter")) {
        // a funnel
        p.setBrush(QColor(90, 150, 230));
        p.drawPolygon(
            QPolygonF({at(0.08, 0.12), at(0.92, 0.12), at(0.58, 0.52), at(0.58, 0.9), at(0.42, 0.8), at(0.42, 0.52)}));
    } else if (name == QLatin1String("vereinen")) {
        // two lists flowing into one
        p.setBrush(QColor(50, 110, 210));
        p.drawRect(QRectF(at(0.06, 0.1), at(0.36, 0.36)));
        p.setBrush(QColor(230, 120, 40));
        p.drawRect(QRectF(at(0.06, 0.64), at(0.36, 0.9)));
        p.setBrush(QColor(120, 170, 90));
        p.drawRect(QRectF(at(0.66, 0.3), at(0.94, 0.7)));
        p.setPen(QPen(QColor(40, 40, 50), std::max(1.5, w * 0.06), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(at(0.38, 0.24), at(0.62, 0.46));
        p.drawLine(at(0.38, 0.76), at(0.62, 0.54));
    } else if (name == QLatin1String("auto_setzen")) {
        // a bracket of four filled by itself: the lines, the names and an arrow into them
        p.setPen(QPen(QColor(40, 40, 50), std::max(1.0, w * 0.04)));
        p.setBrush(Qt::NoBrush);
        for (double y : {0.14, 0.36, 0.64, 0.86}) p.drawLine(at(0.42, y), at(0.66, y));
        // 0.25 and 0.75 are the middles of the pairs 0.14 with 0.36 and 0.64 with 0.86, and 0.11
        // is half the distance within a pair. A change of the four heights has to be carried into
        // all of these.
        for (double y : {0.25, 0.75}) p.drawLine(at(0.66, y - 0.11), at(0.66, y + 0.11));
        for (double y : {0.25, 0.75}) p.drawLine(at(0.66, y), at(0.84, y));
        p.drawLine(at(0.84, 0.25), at(0.84, 0.75));
        p.drawLine(at(0.84, 0.5), at(0.96, 0.5));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 150, 60));
        // Each bar stops 0.02 above its line, so that the line stays visible below it.
        for (double y : {0.14, 0.36, 0.64, 0.86}) p.drawRect(QRectF(at(0.44, y - 0.07), at(0.62, y - 0.02)));
        QPainterPath arrow;
        arrow.moveTo(at(0.04, 0.4));
        arrow.lineTo(at(0.2, 0.4));
        arrow.lineTo(at(0.2, 0.28));
        arrow.lineTo(at(0.36, 0.5));
        arrow.lineTo(at(0.2, 0.72));
        arrow.lineTo(at(0.2, 0.6));
        arrow.lineTo(at(0.04, 0.6));
        arrow.closeSubpath();
        p.setBrush(QColor(220, 120, 20));
        p.drawPath(arrow);
    } else {
        // "doppel": two players side by side
        for (int k = 0; k < 2; ++k) {
            // The shift of 0.38 is more than a body's width of 0.28, which leaves a gap of 0.1
            // between the two figures.
            const double dx = k * 0.38;
            p.setBrush(k ? QColor(230, 120, 40) : QColor(50, 110, 210));
            p.drawEllipse(QRectF(at(0.14 + dx, 0.1), at(0.34 + dx, 0.32)));
            p.drawRoundedRect(QRectF(at(0.1 + dx, 0.36), at(0.38 + dx, 0.9)), w * 0.06, h * 0.06);
        }
    }
}

// "barcode1": black bars of varying width on white, as on a referee slip; whole pixels, so that
// the bars stay sharp in a small button.
void barcode(QPainter& p, const QRectF& r) {
    // Smoothing would blur the bars' edges into grey. The hint need not be set back, because
    // picture() draws nothing more after this call.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(r, Qt::white);
    const int widths[] = {1, 2, 1, 3, 1, 1, 2, 1, 3, 2, 1, 1, 2, 3, 1, 2};
    // The pattern is laid out for 44 units, with two of them as a margin on either side. At 44
    // pixels a unit is one pixel, and the last bar covers pixel 40, before the limit of 42; at 88
    // pixels a unit is two. A picture of 30 pixels keeps the unit of one, and the loop stops at 28
    // with fewer bars.
    const int unit = std::max(1, int(r.width() / 44.0 + 0.5));
    // The top is counted from 0 and not from r, which fits the rectangle at the origin that
    // picture() passes.
    const int top = int(r.height() / 10.0 + 0.5), height = int(r.height()) - 2 * top;
    const int right = int(r.right()) - 2 * unit;
    int x = int(r.left()) + 2 * unit;
    for (int i = 0; i < 16 && x < right; ++i) {
        // Entries with an even index are bars and the odd ones stay white, and one more white unit
        // follows each entry. The first three, 1, 2 and 1, thus give a bar of 1, a gap of 1 + 2 +
        // 1 = 4 and a bar of 1. std::min() cuts off a bar that would run into the right margin.
        if (i % 2 == 0) p.fillRect(x, top, std::min(widths[i] * unit, right - x), height, Qt::black);
        x += (widths[i] + 1) * unit;
    }
}

}  // namespace

// Names are compared exactly, upper and lower case included. "X3_Ein" needs its own test because
// it does not begin with "X_". A new picture needs a branch here, or it ends in icon().
QPixmap picture(const QString& name, QSize size) {
    QPixmap pm(size);
    // A new pixmap has undefined content, so it is cleared before the first shape; what no shape
    // covers stays transparent.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0, 0, size.width(), size.height());
    if (name == QLatin1String("paddle"))
        paddle(p, r);
    else if (name == QLatin1String("ball"))
        ball(p, r);
    else if (name == QLatin1String("tt_final") || name == QLatin1String("pokal_klein"))
        trophy(p, r);
    else if (name.startsWith(QLatin1String("X_")) || name == QLatin1String("X3_Ein"))
        listMark(p, r, name);
    else if (name == QLatin1String("idea_blau_r"))
        lamp(p, r);
    else if (name == QLatin1String("bg_h07"))
        background(p, r, QColor(236, 242, 250), QColor(196, 214, 236));
    else if (name == QLatin1String("blau"))
        background(p, r, QColor(200, 215, 245), QColor(150, 175, 225));
    else if (name == QLatin1String("backblau"))
        background(p, r, QColor(120, 150, 210), QColor(70, 100, 170));
    else if (name == QLatin1String("ko_start"))
        koStart(p, r);
    else if (name == QLatin1String("opt") || name == QLatin1String("sper") || name == QLatin1String("tbr") ||
             name == QLatin1String("cker"))
        treeImage(p, r, name);
    else if (name == QLatin1String("help0"))
        helpIcon(p, r);
    else if (name == QLatin1String("barcode1"))
        barcode(p, r);
    else if (name == QLatin1String("click_tt1"))
        tournamentPage(p, r);
    else if (name == QLatin1String("drucker") || name == QLatin1String("formblatt") || name == QLatin1String("uhr") ||
             name == QLatin1String("doppel") || name == QLatin1String("filter") || name == QLatin1String("vereinen") ||
             name == QLatin1String("auto_setzen"))
        sideButton(p, r, name);
    else
        icon(p, r, name);
    return pm;
}

QIcon programIcon() {
    QIcon icon;
    // Each size is painted anew rather than scaled from another, so even at 16 pixels the
    // bracket's lines are a full pixel wide (16 * 0.07 = 1.12).
    for (int side : {16, 24, 32, 48, 64, 256}) icon.addPixmap(picture(QStringLiteral("ko_start"), QSize(side, side)));
    return icon;
}

}  // namespace graphic
