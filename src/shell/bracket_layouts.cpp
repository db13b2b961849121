#include "shell/bracket_layouts.h"

#include "shell/report.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPagedPaintDevice>
#include <QPainter>

#include <cmath>

namespace shell {

QString narrowFamily() {
    static const QString family = QFontDatabase::hasFamily(QStringLiteral("Arial Narrow"))
                                      ? QStringLiteral("Arial Narrow")
                                      : QStringLiteral("Liberation Sans Narrow");
    return family;
}

int narrowTextWidth(const QString& text) {
    // the advances of the characters added up, without kerning, as the desk's text measuring
    // does; each character is measured once per run
    static const QFontMetricsF metrics = [] {
        QFont f(narrowFamily());
        f.setPixelSize(12);  // 9 point at 96 dots per inch, so every machine cuts alike
        f.setKerning(false);
        return QFontMetricsF(f);
    }();
    static QHash<char16_t, double> advances;
    double width = 0;
    for (const QChar c : text) {
        auto it = advances.constFind(c.unicode());
        if (it == advances.constEnd()) it = advances.insert(c.unicode(), metrics.horizontalAdvance(c));
        width += *it;
    }
    return int(std::ceil(width - 1e-9));
}

namespace {

// Trailing zero bits of m: the round of node m is one more.
int trailingZeros(int m) {
    int z = 0;
    while (m > 0 && (m & 1) == 0) {
        m >>= 1;
        ++z;
    }
    return z;
}

// The round the players of a column play next, by how many players it holds.
QString roundCaption(int players) {
    switch (players) {
    case 2: return QStringLiteral("Finale");
    case 4: return QStringLiteral("1/2 Finale");
    case 8: return QStringLiteral("1/4 Finale");
    case 16: return QStringLiteral("1/8 Finale");
    case 32: return QStringLiteral("1/16 Finale");
    default: return players > 32 ? QStringLiteral("Letzte %1").arg(players) : QString();
    }
}

QString printKind(const output::PrintPage& p) {
    if (p.mit_analyse) return QStringLiteral("alle Daten für Analyse");
    if (p.mit_ergebnis && p.mit_uhr) return QStringLiteral("mit Ergebnis, Tisch und Uhrzeit");
    if (p.mit_ergebnis) return QStringLiteral("mit Ergebnis");
    if (p.mit_uhr) return QStringLiteral("mit Tisch und Uhrzeit");
    return {};
}

class PageDrawer {
public:
    PageDrawer(QPainter& p, QPagedPaintDevice& dev, const output::PrintPage& page, int rows)
        : m_p(p), m_dev(dev), m_page(page), m_rows(rows), m_columns(rows == 16 ? 4 : 5) {
        const QRectF paint = dev.pageLayout().paintRect(QPageLayout::Millimeter);
        m_unit = dev.width() / paint.width();
        const QMarginsF margins = dev.pageLayout().margins(QPageLayout::Millimeter);
        // at least 8 mm of white around the page
        m_left = std::max(0.0, 8 - margins.left());
        m_topMm = std::max(0.0, 8 - margins.top());
        m_width = paint.width() - m_left - std::max(0.0, 8 - margins.right());
        const double height = paint.height() - m_topMm - std::max(0.0, 8 - margins.bottom());
        m_nrW = rows == 16 ? 10 : 9;
        m_firstW = rows == 16 ? 82 : 68;
        m_colW = (m_width - m_nrW - m_firstW) / m_columns;
        m_treeTop = m_topMm + 22;
        m_rowH = (height - 22 - 26) / rows;
        m_namePt = rows == 16 ? 11 : 9;
        m_smallPt = rows == 16 ? 8.5 : 7;
    }

    void draw() {
        heading();
        captions();
        const int first = 32 * (m_page.nseite - 1);
        for (int r = 1; r <= m_rows && first + r <= m_page.nbild; ++r) slot(r);
        for (int r = 1; r <= m_rows && first + r <= m_page.nbild; ++r) {
            const int m = first + r;
            if (m == m_page.nbild) continue;  // the third-place match: in its block
            const int round = 1 + trailingZeros(m);
            if (round <= m_columns)
                node(r, round);
            else
                beyondPage(r, m);
        }
        if (first + m_rows >= m_page.nbild && m_page.nbild > 0) thirdPlace(m_page.nbild - first);
    }

private:
    double px(double mm) const { return mm * m_unit; }
    // Left edge of a column: 0 the first column, 1.. the winner columns.
    double colX(int c) const { return m_left + m_nrW + (c == 0 ? 0 : m_firstW + (c - 1) * m_colW); }
    double colW(int c) const { return c == 0 ? m_firstW : m_colW; }
    double slotLine(int r) const { return m_treeTop + (r - 0.5) * m_rowH; }
    double nodeLine(int r) const { return m_treeTop + r * m_rowH; }

    QFont font(double pt, bool bold = false, bool italic = false) const {
        QFont f(narrowFamily());
        f.setPointSizeF(pt);
        f.setBold(bold);
        f.setItalic(italic);
        return f;
    }

    // A text in a box of mm, set smaller until it fits its width: names are never cut.
    void text(double x, double y, double w, double h, const QString& s, QFont f, int align) {
        if (s.trimmed().isEmpty()) return;
        const double room = px(w);
        for (double pt = f.pointSizeF(); pt > 4.5; pt -= 0.25) {
            f.setPointSizeF(pt);
            if (QFontMetricsF(f, &m_dev).horizontalAdvance(s) <= room) break;
        }
        m_p.setFont(f);
        m_p.drawText(QRectF(px(x), px(y), room, px(h)), align | Qt::TextDontClip | Qt::TextSingleLine, s);
    }
    // A text standing on a line at y (mm), inside a column from x of width w.
    void above(double x, double y, double w, const QString& s, const QFont& f) {
        text(x + 0.8, y - 6, w - 1.6, 5.8, s, f, Qt::AlignLeft | Qt::AlignBottom);
    }
    void below(double x, double y, double w, const QString& s, const QFont& f) {
        text(x + 0.8, y + 0.3, w - 1.6, 4, s, f, Qt::AlignHCenter | Qt::AlignTop);
    }
    void hline(double x1, double x2, double y) { m_p.drawLine(QPointF(px(x1), px(y)), QPointF(px(x2), px(y))); }
    void vline(double x, double y1, double y2) { m_p.drawLine(QPointF(px(x), px(y1)), QPointF(px(x), px(y2))); }

    void setPen(double widthMm, Qt::PenStyle style = Qt::SolidLine, QColor colour = Qt::black) {
        QPen pen(colour);
        pen.setWidthF(px(widthMm));
        pen.setStyle(style);
        m_p.setPen(pen);
    }

    void heading() {
        setPen(0.2);
        text(m_left, m_topMm, m_width, 7, m_page.ueschr0.trimmed(), font(14, true),
             Qt::AlignHCenter | Qt::AlignVCenter);
        text(m_left, m_topMm + 7, m_width * 0.6, 6, m_page.ueschr1.trimmed(), font(12, true),
             Qt::AlignLeft | Qt::AlignVCenter);
        const int pages = std::max(output::pagesFor(m_page.nbild), 1);
        QString right = QStringLiteral("Seite %1 von %2").arg(m_page.nseite).arg(pages);
        const QString kind = printKind(m_page);
        if (!kind.isEmpty()) right = kind + QStringLiteral("   ") + right;
        text(m_left + m_width * 0.6, m_topMm + 7, m_width * 0.4, 6, right, font(9), Qt::AlignRight | Qt::AlignVCenter);
    }

    void captions() {
        const double y = m_topMm + 14;
        const QFont f = font(8.5, true);
        text(m_left, y, m_nrW, 5, QStringLiteral("Nr."), f, Qt::AlignRight | Qt::AlignVCenter);
        for (int c = 0; c <= m_columns; ++c) {
            const QString cap = c == m_columns ? m_page.final_tln : roundCaption(m_page.nbild >> c);
            text(colX(c), y, colW(c), 5, cap, f, Qt::AlignHCenter | Qt::AlignVCenter);
        }
        setPen(0.3);
        hline(m_left, m_left + m_width, y + 5.5);
    }

    // Row r's first-column side and its number.
    void slot(int r) {
        const output::PrintRow& row = m_page.a[size_t(r - 1)];
        const double y = slotLine(r);
        setPen(0.2);
        if (row.nr > 0) above(m_left, y, m_nrW, QString::number(row.nr), font(m_smallPt + 1));
        above(colX(0), y, colW(0), row.name, font(m_namePt));
        if (tableTimeOfFirstColumn(row)) {
            m_p.setPen(QColor(90, 90, 90));
            above(colX(0), y, colW(0), tableTime(row), font(m_smallPt, false, true));
            setPen(0.2);
        }
        hline(colX(0), colX(1), y);
        if (r % 2 == 1 && r < m_rows) vline(colX(1), y, slotLine(r + 1));
    }

    static QString tableTime(const output::PrintRow& row) {
        QStringList parts;
        if (!row.tisch.isEmpty()) parts << row.tisch;
        if (!row.uhr.isEmpty()) parts << row.uhr;
        return parts.join(QStringLiteral("  "));
    }
    // With rounds cut off a row's table and time may come from the open match of its first
    // column: so it is when that place is open while the row's node is decided, outside the
    // analysis (which alone gives decided matches their table and time).
    bool tableTimeOfFirstColumn(const output::PrintRow& row) const {
        return row.name.trimmed().isEmpty() && !row.winner.trimmed().isEmpty() && !m_page.mit_analyse &&
               !tableTime(row).isEmpty();
    }

    // What stands below a node's line: the result, then table and time once a winner is there.
    QString belowText(const output::PrintRow& row) const {
        QStringList parts;
        if (!row.result.trimmed().isEmpty()) parts << row.result.trimmed();
        if (!row.winner.trimmed().isEmpty() && !tableTimeOfFirstColumn(row) && !tableTime(row).isEmpty())
            parts << tableTime(row);
        return parts.join(QStringLiteral("  "));
    }

    // An open match: its table and time where its winner will stand.
    void openMatchData(double x, double y, double w, const output::PrintRow& row) {
        if (!row.winner.trimmed().isEmpty() || tableTime(row).isEmpty()) return;
        m_p.setPen(QColor(90, 90, 90));
        above(x, y, w, tableTime(row), font(m_smallPt, false, true));
    }

    // The winner of row r's node in the column of its round, joined to its two feeders.
    void node(int r, int round) {
        const output::PrintRow& row = m_page.a[size_t(r - 1)];
        const double y = nodeLine(r), x = colX(round), w = colW(round);
        setPen(0.2);
        hline(x, x + w, y);
        if (round >= 2) {
            const int d = 1 << (round - 2);
            vline(x, nodeLine(r - d), nodeLine(r + d));
        }
        // the final's winner of the printed tree: a heavier line
        if (m_page.nbild > 0 && r + 32 * (m_page.nseite - 1) == m_page.nbild / 2) {
            setPen(0.5);
            hline(x, x + w, y);
            setPen(0.2);
        }
        above(x, y, w, row.winner, font(m_namePt, round == m_columns));
        below(x, y, w, belowText(row), font(m_smallPt));
        openMatchData(x, y, w, row);
    }

    // Row 32 of a page before the last: a node that joins this page to another one (in a 64
    // field the champion), shown below the page's last column.
    void beyondPage(int r, int m) {
        const output::PrintRow& row = m_page.a[size_t(r - 1)];
        const int round = 1 + trailingZeros(m);
        const double x = colX(m_columns), w = colW(m_columns), y = nodeLine(r);
        setPen(0.2, Qt::DashLine);
        vline(x + w, nodeLine(r / 2), y);
        setPen(m == m_page.nbild / 2 ? 0.5 : 0.2);
        hline(x, x + w, y);
        const int players = m_page.nbild >> round;
        const QString cap = players <= 1 ? QStringLiteral("GEWINNER") : roundCaption(players);
        m_p.setPen(QColor(90, 90, 90));
        text(x + 0.8, y - 10, w - 1.6, 4, cap, font(m_smallPt, true), Qt::AlignRight | Qt::AlignBottom);
        m_p.setPen(Qt::black);
        above(x, y, w, row.winner, font(m_namePt, true));
        below(x, y, w, belowText(row), font(m_smallPt));
        openMatchData(x, y, w, row);
    }

    // The block of the match for third place: the two semifinal losers joined to its winner,
    // the result below; table and time of the match from the tree's last row.
    void thirdPlace(int r) {
        const output::PrintRow& row = m_page.a[size_t(std::clamp(r, 1, 32) - 1)];
        const output::Platz3Texts& pl3 = m_page.pl3;
        const bool any = !pl3.oben.trimmed().isEmpty() || !pl3.sieger.trimmed().isEmpty() ||
                         !pl3.unten.trimmed().isEmpty() || !pl3.ergebnis.isEmpty() || !row.tisch.isEmpty() ||
                         !row.uhr.isEmpty();
        if (!any) return;
        const double top = m_treeTop + m_rows * m_rowH + 4;
        const double xl = colX(m_columns - 1), xw = colX(m_columns), w = colW(m_columns);
        const double y1 = top + 9, y2 = top + 19, yw = (y1 + y2) / 2;
        m_p.setPen(Qt::black);
        text(xl, top, w * 2, 4.5, QStringLiteral("Spiel um Platz 3"), font(9, true), Qt::AlignLeft | Qt::AlignVCenter);
        setPen(0.2);
        hline(xl, xw, y1);
        hline(xl, xw, y2);
        vline(xw, y1, y2);
        hline(xw, xw + w, yw);
        // the stored texts, without the blanks that align their numbers on the bracket pages
        above(xl, y1, w, pl3.oben.trimmed(), font(m_namePt));
        above(xl, y2, w, pl3.unten.trimmed(), font(m_namePt));
        above(xw, yw, w, pl3.sieger.trimmed(), font(m_namePt, true));
        QStringList parts;
        if (!pl3.ergebnis.isEmpty()) parts << pl3.ergebnis;
        if (!row.tisch.isEmpty()) parts << row.tisch;
        if (!row.uhr.isEmpty()) parts << row.uhr;
        below(xw, yw, w, parts.join(QStringLiteral("  ")), font(m_smallPt));
    }

    QPainter& m_p;
    QPagedPaintDevice& m_dev;
    const output::PrintPage& m_page;
    int m_rows, m_columns;
    double m_unit = 1, m_left = 0, m_topMm = 0, m_width = 0;
    double m_nrW = 0, m_firstW = 0, m_colW = 0, m_treeTop = 0, m_rowH = 0;
    double m_namePt = 9, m_smallPt = 7;
};

LayoutDraw drawPages(int rows) {
    return [rows](QPainter& p, QPagedPaintDevice& dev, const ReportData& data) {
        // one page's feed, or several (a whole bracket written to one file)
        if (const auto* page = std::any_cast<output::PrintPage>(&data.feed)) {
            PageDrawer(p, dev, *page, rows).draw();
        } else if (const auto* pages = std::any_cast<std::vector<output::PrintPage>>(&data.feed)) {
            for (size_t i = 0; i < pages->size(); ++i) {
                if (i > 0) dev.newPage();
                PageDrawer(p, dev, (*pages)[i], rows).draw();
            }
        }
    };
}

}  // namespace

void registerBracketLayouts() {
    LayoutRegistry::instance().add({QStringLiteral("16er0"), QPageLayout::Landscape, drawPages(16)});
    LayoutRegistry::instance().add({QStringLiteral("32_256er"), QPageLayout::Landscape, drawPages(32)});
}

}  // namespace shell
