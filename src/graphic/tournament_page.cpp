/*
 * Draws a sketched web page with QPainter and tells where certain places on it lie. Both public
 * functions build a Layout from the rectangle they are given and take their boxes from it, so a
 * spot fits the drawing only if both calls get the same rectangle. tournamentPage() paints from
 * the background to the details and puts the painter's state back at the end. Its texts go through
 * text(), which replaces the painter's font and pen, so a frame or line drawn after a text has to
 * set its pen again.
 */
#include "graphic/tournament_page.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>

#include <algorithm>

namespace graphic {

namespace {

// The page's parts as fractions of its rectangle, so the drawing and the spots agree.
struct Layout {
    QRectF r;
    double x(double f) const { return r.left() + r.width() * f; }
    double y(double f) const { return r.top() + r.height() * f; }
    // The first two numbers are a position, the last two a size. On a page of 1000 by 500 at the
    // origin, box(0.04, 0.24, 0.92, 0.07) starts at (40, 120) and measures 920 by 35.
    QRectF box(double l, double t, double w, double h) const {
        return QRectF(x(l), y(t), r.width() * w, r.height() * h);
    }
    QRectF browserBar() const { return box(0, 0, 1, 0.07); }
    QRectF banner() const { return box(0, 0.07, 1, 0.09); }
    QRectF tabs() const { return box(0, 0.16, 1, 0.06); }
    QRectF title() const { return box(0.04, 0.24, 0.92, 0.07); }
    QRectF facts() const { return box(0.04, 0.33, 0.92, 0.17); }
    // Rows are 0.05 apart and 0.045 high. Row 2 ends at 0.49, just inside the facts box, which
    // ends at 0.5; a fourth row needs a higher box.
    QRectF factKey(int i) const { return box(0.06, 0.345 + 0.05 * i, 0.22, 0.045); }
    QRectF factValue(int i) const { return box(0.3, 0.345 + 0.05 * i, 0.5, 0.045); }
    // The top is that of fact row 1, 0.345 + 0.05 = 0.395, so it has to move along when the rows
    // do.
    QRectF statusValue() const { return box(0.3, 0.395, 0.24, 0.045); }
    QRectF files() const { return box(0.04, 0.53, 0.38, 0.4); }
    QRectF uploadLink() const { return box(0.07, 0.64, 0.34, 0.09); }
    QRectF downloadLink() const { return box(0.07, 0.79, 0.34, 0.09); }
    QRectF competitions() const { return box(0.46, 0.53, 0.5, 0.4); }
    // The lower bound keeps a small drawing from asking for a font of size 0. sans() then cuts to
    // whole pixels: a height of 400 and a fraction of 0.032 give 12.8 and so a font of 12.
    double font(double f) const { return std::max(6.0, r.height() * f); }
};

QFont sans(double px, bool bold = false, bool underline = false) {
    QFont f(QStringLiteral("Sans"));
    f.setPixelSize(int(px));
    f.setBold(bold);
    f.setUnderline(underline);
    return f;
}

void text(QPainter& p, QRectF box, const QString& t, const QFont& f, QColor c,
          int flags = Qt::AlignLeft | Qt::AlignVCenter) {
    p.setFont(f);
    p.setPen(c);
    p.drawText(box, flags | Qt::TextWordWrap, t);
}

}  // namespace

void tournamentPage(QPainter& p, QRectF r) {
    const Layout L{r};
    p.save();
    p.fillRect(r, QColor(250, 250, 250));

    // the browser's own bar: three dots and the address
    const QRectF bar = L.browserBar();
    p.fillRect(bar, QColor(222, 224, 228));
    const double dot = bar.height() * 0.36;
    const QColor dots[] = {QColor(230, 90, 80), QColor(240, 190, 60), QColor(90, 190, 90)};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        p.setBrush(dots[i]);
        // The dots start at 0.8, 2.4 and 4 dot widths, so the third ends at 5. The address field
        // begins at 6 and, being 7 narrower than the bar, ends one dot width before the right
        // edge.
        p.drawEllipse(QRectF(bar.left() + dot * (0.8 + 1.6 * i), bar.center().y() - dot / 2, dot, dot));
    }
    const QRectF address(bar.left() + dot * 6, bar.top() + bar.height() * 0.18, bar.width() - dot * 7,
                         bar.height() * 0.64);
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor(180, 182, 188), 1));
    p.drawRoundedRect(address, 4, 4);
    text(p, address.adjusted(8, 0, -8, 0), QStringLiteral("https://turnierportal.example/turnier/ko-turnier"),
         sans(L.font(0.032)), QColor(80, 80, 90));

    // the portal's banner and its tabs
    QLinearGradient g(L.banner().topLeft(), L.banner().bottomLeft());
    g.setColorAt(0, QColor(25, 70, 140));
    g.setColorAt(1, QColor(15, 45, 100));
    p.fillRect(L.banner(), g);
    text(p, L.banner().adjusted(r.width() * 0.04, 0, 0, 0), QStringLiteral("Turnierportal  -  Tischtennis"),
         sans(L.font(0.045), true), Qt::white);
    p.fillRect(L.tabs(), QColor(230, 236, 246));
    const QStringList tabs{QStringLiteral("Übersicht"), QStringLiteral("Konkurrenzen"), QStringLiteral("Teilnehmer"),
                           QStringLiteral("Ergebnisse")};
    for (int i = 0; i < tabs.size(); ++i) {
        const QRectF tab(L.x(0.04 + 0.2 * i), L.tabs().top(), r.width() * 0.19, L.tabs().height());
        // With the page's own background colour the first tab looks like the open one.
        if (i == 0) p.fillRect(tab, QColor(250, 250, 250));
        text(p, tab, tabs[i], sans(L.font(0.032), i == 0), QColor(25, 60, 120), Qt::AlignCenter);
    }

    text(p, L.title(), QStringLiteral("Offene Kreismeisterschaften  (KO-System)"), sans(L.font(0.045), true),
         QColor(20, 20, 30));

    // the facts of the tournament, its status among them
    p.setPen(QPen(QColor(200, 204, 212), 1));
    p.setBrush(QColor(244, 246, 250));
    p.drawRect(L.facts());
    const QStringList keys{QStringLiteral("Termin:"), QStringLiteral("Status:"), QStringLiteral("Spielort:")};
    // The status has no value here because its coloured plate is painted over that row after the
    // loop, with a text of its own.
    const QStringList values{QStringLiteral("Samstag, 10:00 Uhr"), QString(), QStringLiteral("Sporthalle am Park")};
    for (int i = 0; i < 3; ++i) {
        text(p, L.factKey(i), keys[i], sans(L.font(0.033), true), QColor(60, 60, 70));
        text(p, L.factValue(i), values[i], sans(L.font(0.033)), QColor(30, 30, 40));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(210, 240, 210));
    p.drawRoundedRect(L.statusValue(), 3, 3);
    text(p, L.statusValue().adjusted(6, 0, 0, 0), QStringLiteral("veröffentlicht"), sans(L.font(0.033), true),
         QColor(20, 110, 30));

    // the competitions
    const QRectF comp = L.competitions();
    p.setPen(QPen(QColor(200, 204, 212), 1));
    p.setBrush(Qt::white);
    p.drawRect(comp);
    // One sixth for each of the six entries in names, the heading included. counts is read with
    // the same index, so both lists need the same length.
    const double line = comp.height() / 6;
    p.fillRect(QRectF(comp.left(), comp.top(), comp.width(), line), QColor(230, 236, 246));
    const QStringList names{QStringLiteral("Konkurrenz"), QStringLiteral("Herren A"),      QStringLiteral("Damen"),
                            QStringLiteral("Jungen 15"),  QStringLiteral("Herren-Doppel"), QStringLiteral("Mixed")};
    const QStringList counts{QStringLiteral("Meldungen"), QStringLiteral("32"), QStringLiteral("12"),
                             QStringLiteral("16"),        QStringLiteral("10"), QStringLiteral("8")};
    for (int i = 0; i < names.size(); ++i) {
        const QRectF row(comp.left() + comp.width() * 0.05, comp.top() + line * i, comp.width() * 0.9, line);
        text(p, row, names[i], sans(L.font(0.032), i == 0), QColor(30, 30, 40));
        text(p, row, counts[i], sans(L.font(0.032), i == 0), QColor(30, 30, 40), Qt::AlignRight | Qt::AlignVCenter);
        if (i > 0) {
            p.setPen(QPen(QColor(230, 232, 236), 1));
            p.drawLine(QPointF(comp.left(), row.top()), QPointF(comp.right(), row.top()));
        }
    }

    // the files: the participant download and the results upload
    const QRectF files = L.files();
    p.setPen(QPen(QColor(200, 204, 212), 1));
    p.setBrush(QColor(255, 252, 238));
    p.drawRect(files);
    text(p, QRectF(files.left() + 8, files.top(), files.width() - 16, files.height() * 0.25), QStringLiteral("Dateien"),
         sans(L.font(0.036), true), QColor(60, 60, 70));
    const QColor link(20, 70, 200);
    text(p, L.downloadLink(), QStringLiteral("Teilnehmer als XML-Datei"), sans(L.font(0.033), false, true), link);
    text(p, L.uploadLink(), QStringLiteral("Ergebnisse hochladen"), sans(L.font(0.033), false, true), link);

    p.setPen(QPen(QColor(150, 152, 160), 1));
    // Without this the brush of the files box would fill the page and hide everything drawn so
    // far. The frame is a pixel smaller than r so that its right and lower lines stay inside.
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.restore();
}

// Status leads to the label of fact row 1 and not to the coloured plate; whatever is neither
// Status nor Upload gets the download link. The texts are centred in height, so the box's middle
// is the height of the text. On a page of 1000 by 500 at the origin, Status gives (60, 208.75), as
// 0.395 + 0.045 / 2 = 0.4175 of the height.
QPointF tournamentPageSpot(PageSpot spot, QRectF r) {
    const Layout L{r};
    const QRectF box = spot == PageSpot::Status   ? L.factKey(1)
                       : spot == PageSpot::Upload ? L.uploadLink()
                                                  : L.downloadLink();
    return QPointF(box.left(), box.center().y());
}

}  // namespace graphic
