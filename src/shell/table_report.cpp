/*
 * Lays out a list of records as a printed table in two passes. The Drawer's constructor reads the
 * records into memory as lines, putting a heading line before each group, and then fits fonts and
 * column widths to the texts found; reading comes first because the widths and the page total
 * depend on the whole list. draw() then derives the row height and the table's top, splits the
 * lines into pages and paints them one after the other. Positions are in device dots, converted
 * from millimetres by mm().
 */
#include "shell/table_report.h"

#include "dbf/table.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace shell {

namespace {

// A line of the table: a record's cells, or the heading of a group.
struct Line {
    // One cell per report column, in the same order, so that both can share an index; empty for a
    // heading.
    std::vector<ReportCell> cells;
    QString heading;  // a group's heading line when not empty
    // Grows while the records are read and stays 0 on a record's line.
    int groupSize = 0;
    bool isHeading() const { return !heading.isEmpty(); }
};

// Serves for one drawing: it keeps references to the painter, the device and the report, which
// have to outlive it.
class Drawer {
public:
    Drawer(QPainter& p, QPagedPaintDevice& dev, const TableReport& report, dbf::Cursor* rows)
        : m_p(p), m_dev(dev), m_report(report) {
        const QRectF paint = dev.pageLayout().paintRect(QPageLayout::Millimeter);
        // Dots per millimetre: 4488 dots across a printable width of 190 mm give about 23.6. The
        // same factor is used for heights.
        m_unit = dev.width() / paint.width();
        // The device's own margin counts towards the 12 mm: with a margin of 5 mm another 7 mm are
        // left free, with 15 mm none.
        const QMarginsF margins = dev.pageLayout().margins(QPageLayout::Millimeter);
        // at least 12 mm of white around the page
        m_left = mm(std::max(0.0, 12 - margins.left()));
        m_top = mm(std::max(0.0, 12 - margins.top()));
        m_width = mm(paint.width()) - m_left - mm(std::max(0.0, 12 - margins.right()));
        m_bottom = mm(paint.height()) - mm(std::max(0.0, 12 - margins.bottom()));
        if (rows) {
            QString group;
            // An index and not a pointer, because m_lines may move in memory as it grows.
            size_t headingAt = 0;
            rows->forEach([&](const dbf::Row& r) {
                if (m_report.group) {
                    QString g = m_report.group(r);
                    // The test for an empty list is needed because group starts empty: a first
                    // record without a group name would otherwise get no heading. Records named
                    // Herren, HERREN and Damen give two headings, of sizes 2 and 1; a name that
                    // returns after another group opens a new heading.
                    if (m_lines.empty() || g.compare(group, Qt::CaseInsensitive) != 0) {
                        group = g;
                        headingAt = m_lines.size();
                        // A blank stands in for an empty name, since a line with an empty heading
                        // counts as a record; group keeps the real name for the comparison.
                        m_lines.push_back({{}, g.isEmpty() ? QStringLiteral(" ") : g, 0});
                    }
                    ++m_lines[headingAt].groupSize;
                }
                std::vector<ReportCell> cells;
                for (const ReportColumn& c : m_report.columns) cells.push_back(c.cell(r));
                m_lines.push_back({std::move(cells), {}, 0});
                ++m_records;
            });
        }
        // Has to come after the reading, as it measures the texts of the collected lines.
        fitColumns();
    }

    // Sets m_rowH and m_tableTop before anything is painted, because the drawing methods below
    // read them.
    void draw() {
        const double lines = m_twoLines ? lineHeight(m_text) + lineHeight(m_small) : lineHeight(m_text);
        m_rowH = lines + mm(1.2);
        const double captionH =
            (m_twoLines ? lineHeight(m_caption) + lineHeight(m_small) : lineHeight(m_caption)) + mm(1.5);
        const double headH = mm(16);
        // This strip stays free of rows for the page number on the right and, after a full last
        // page, the record count on the left.
        const double footH = mm(8);
        m_tableTop = m_top + headH + captionH;
        // Fractions of a row are dropped: 244 mm of room with rows of 5 mm gives 48. At least 2
        // are kept so that a heading and one record fit on a page.
        const int perPage = std::max(2, int((m_bottom - footH - m_tableTop) / m_rowH));
        const std::vector<std::pair<int, int>> pages = paginate(perPage);
        for (size_t page = 0; page < pages.size(); ++page) {
            // The painter already stands on the first page, so a new one is begun only before the
            // later ones.
            if (page > 0) m_dev.newPage();
            drawHead(int(page) + 1, int(pages.size()));
            drawCaptions(m_top + headH);
            const auto [from, to] = pages[page];
            // Shading starts anew on each page and after each heading, so the first record there
            // is white and the second grey.
            int stripe = 0;
            for (int i = from; i < to; ++i) {
                const double y = m_tableTop + (i - from) * m_rowH;
                if (m_lines[size_t(i)].isHeading()) {
                    drawHeading(m_lines[size_t(i)], y);
                    stripe = 0;
                } else {
                    drawRow(m_lines[size_t(i)], y, stripe++ % 2 == 1);
                }
            }
            if (m_lines.empty()) {
                m_p.setFont(m_text);
                m_p.drawText(QPointF(m_left, m_tableTop + lineHeight(m_text)), QStringLiteral("Keine Einträge."));
            }
            if (page == pages.size() - 1 && m_report.counts) drawCount(m_tableTop + (to - from) * m_rowH);
        }
    }

private:
    double mm(double v) const { return v * m_unit; }
    // Measured for the output device, so that the widths agree with what is later painted there.
    double width(const QFont& f, const QString& s) const { return QFontMetricsF(f, &m_dev).horizontalAdvance(s); }
    double lineHeight(const QFont& f) const { return QFontMetricsF(f, &m_dev).height(); }

    static QFont font(double pt, bool bold = false) {
        QFont f(QStringLiteral("Arial"));
        f.setStyleHint(QFont::SansSerif);
        f.setPointSizeF(pt);
        f.setBold(bold);
        return f;
    }

    // The lines of each page, [from, to); a group heading never ends a page.
    std::vector<std::pair<int, int>> paginate(int perPage) const {
        std::vector<std::pair<int, int>> pages;
        const int count = int(m_lines.size());
        int from = 0;
        while (from < count) {
            int to = std::min(count, from + perPage);
            // With 10 lines to a page and a heading as the tenth of 15, the pages are [0, 9) and
            // [9, 15). A page of a single line is left as it is, since shortening it would make it
            // empty and the loop would never advance.
            if (to < count && to - from > 1 && m_lines[size_t(to - 1)].isHeading()) --to;
            pages.push_back({from, to});
            from = to;
        }
        // An empty list still gets one page, with its head, captions and the note that there are
        // no entries.
        if (pages.empty()) pages.push_back({0, 0});
        return pages;
    }

    // Each column as wide as its widest text; a table wider than the page is set smaller until
    // it fits, so that no text is cut.
    void fitColumns() {
        m_twoLines = false;
        // One second caption in any column makes the rows of the whole table two lines high. Cells
        // with a bottom text therefore need a caption2 in at least one column.
        for (const ReportColumn& c : m_report.columns) m_twoLines = m_twoLines || !c.caption2.isEmpty();
        double scale = 1.0;
        // Text widths do not shrink exactly with the font size, so each round measures again; the
        // number of rounds is bounded.
        for (int round = 0; round < 8; ++round) {
            m_text = font(9 * scale);
            m_small = font(7.5 * scale);
            m_caption = font(8.5 * scale, true);
            m_gap = mm(3 * scale);
            m_colW.assign(m_report.columns.size(), 0.0);
            double headings = 0;
            for (size_t k = 0; k < m_report.columns.size(); ++k) {
                const ReportColumn& c = m_report.columns[k];
                double w = std::max(width(m_caption, c.caption), width(m_small, c.caption2));
                for (const Line& line : m_lines)
                    if (!line.isHeading())
                        w = std::max({w, width(m_text, line.cells[k].top), width(m_small, line.cells[k].bottom)});
                // Rounding up plus one spare dot keeps the text inside its rectangle when it is
                // painted.
                m_colW[k] = std::ceil(w) + 1;
            }
            for (const Line& line : m_lines)
                if (line.isHeading()) headings = std::max(headings, width(m_caption, headingText(line)));
            // Five columns have four gaps. The maximum keeps the unsigned subtraction from
            // wrapping round when there are no columns.
            double total = m_gap * double(std::max<size_t>(1, m_colW.size()) - 1);
            for (double w : m_colW) total += w;
            // A heading runs across the columns, so it is compared with the whole table and not
            // with one column.
            total = std::max(total, headings);
            // With five columns and 10 mm to spare, each of the four gaps grows by 2.5 mm, from 3
            // to 5.5.
            if (total <= m_width) {
                // the room left widens the gaps a little, up to 8 mm each
                if (m_colW.size() > 1) m_gap = std::min(mm(8), m_gap + (m_width - total) / double(m_colW.size() - 1));
                return;
            }
            // A table 1.25 times too wide is scaled by 0.8 * 0.98 = 0.784, which takes the 9 point
            // text to about 7; the 0.98 leaves a little reserve for the next measurement.
            scale *= m_width / total * 0.98;
        }
    }

    // Used for measuring and for painting alike, so that the count in brackets is part of the
    // fitted width.
    QString headingText(const Line& line) const {
        return m_report.counts ? QStringLiteral("%1  (%2)").arg(line.heading).arg(line.groupSize) : line.heading;
    }

    void drawHead(int page, int pages) {
        // The last row of the page before may have left the grey pen of a second line set.
        m_p.setPen(Qt::black);
        QFont title = font(14, true);
        m_p.setFont(title);
        const double titleH = lineHeight(title);
        m_p.drawText(QRectF(m_left, m_top, m_width, titleH), Qt::AlignLeft | Qt::AlignVCenter, m_report.title);
        QFont sub = font(10);
        m_p.setFont(sub);
        m_p.drawText(QRectF(m_left, m_top + titleH, m_width, lineHeight(sub)), Qt::AlignLeft | Qt::AlignVCenter,
                     m_report.subtitle);
        QFont small = font(8);
        m_p.setFont(small);
        m_p.drawText(QRectF(m_left, m_top, m_width, lineHeight(small)), Qt::AlignRight | Qt::AlignTop, m_report.corner);
        m_p.drawText(QRectF(m_left, m_bottom - lineHeight(small), m_width, lineHeight(small)),
                     Qt::AlignRight | Qt::AlignBottom, QStringLiteral("Seite %1 von %2").arg(page).arg(pages));
    }

    // Steps across by column width plus gap exactly as drawRow() does; the two have to change
    // together to keep captions above their cells.
    void drawCaptions(double y) {
        double x = m_left;
        for (size_t k = 0; k < m_report.columns.size(); ++k) {
            const ReportColumn& c = m_report.columns[k];
            const int align = (c.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
            m_p.setFont(m_caption);
            m_p.drawText(QRectF(x, y, m_colW[k], lineHeight(m_caption)), align, c.caption);
            if (!c.caption2.isEmpty()) {
                m_p.setFont(m_small);
                m_p.drawText(QRectF(x, y + lineHeight(m_caption), m_colW[k], lineHeight(m_small)), align, c.caption2);
            }
            x += m_colW[k] + m_gap;
        }
        m_p.setPen(QPen(Qt::black, mm(0.3)));
        m_p.drawLine(QPointF(m_left, m_tableTop - mm(0.5)), QPointF(m_left + m_width, m_tableTop - mm(0.5)));
    }

    void drawHeading(const Line& line, double y) {
        m_p.setPen(Qt::black);
        m_p.setFont(m_caption);
        m_p.drawText(QRectF(m_left, y + mm(0.6), m_width, lineHeight(m_caption)), Qt::AlignLeft | Qt::AlignVCenter,
                     headingText(line));
        m_p.setPen(QPen(Qt::black, mm(0.15)));
        m_p.drawLine(QPointF(m_left, y + m_rowH - mm(0.3)), QPointF(m_left + m_width, y + m_rowH - mm(0.3)));
    }

    // The shading is painted first, as it would otherwise cover the text.
    void drawRow(const Line& line, double y, bool shaded) {
        if (shaded) m_p.fillRect(QRectF(m_left, y, m_width, m_rowH), QColor(236, 236, 236));
        double x = m_left;
        // Half of the 1.2 mm that draw() adds to the row height, so the text has equal room above
        // and below.
        const double pad = mm(0.6);
        for (size_t k = 0; k < m_report.columns.size(); ++k) {
            const ReportCell& cell = line.cells[k];
            const int align = (m_report.columns[k].right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
            m_p.setPen(Qt::black);
            m_p.setFont(m_text);
            m_p.drawText(QRectF(x, y + pad, m_colW[k], lineHeight(m_text)), align, cell.top);
            if (!cell.bottom.isEmpty()) {
                m_p.setPen(QColor(70, 70, 70));
                m_p.setFont(m_small);
                m_p.drawText(QRectF(x, y + pad + lineHeight(m_text), m_colW[k], lineHeight(m_small)), align,
                             cell.bottom);
            }
            x += m_colW[k] + m_gap;
        }
    }

    // Counts records and not lines, so group headings are left out of the number.
    void drawCount(double y) {
        m_p.setPen(QPen(Qt::black, mm(0.2)));
        m_p.drawLine(QPointF(m_left, y), QPointF(m_left + m_width, y));
        m_p.setFont(m_caption);
        m_p.drawText(QRectF(m_left, y + mm(1), m_width, lineHeight(m_caption)), Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("%1 %2").arg(m_records).arg(m_report.rowsWord));
    }

    QPainter& m_p;
    QPagedPaintDevice& m_dev;
    const TableReport& m_report;
    std::vector<Line> m_lines;
    int m_records = 0;
    double m_unit = 1, m_left = 0, m_top = 0, m_width = 0, m_bottom = 0;
    double m_gap = 0, m_rowH = 0, m_tableTop = 0;
    bool m_twoLines = false;
    std::vector<double> m_colW;
    QFont m_text, m_small, m_caption;
};

}  // namespace

// rows may be null, which is drawn as an empty list.
void drawTableReport(QPainter& painter, QPagedPaintDevice& device, const TableReport& report, dbf::Cursor* rows) {
    Drawer(painter, device, report, rows).draw();
}

}  // namespace shell
