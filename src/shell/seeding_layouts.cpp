/*
 * Draws a ruled form with one numbered line per record and blank cells for two players. The draw
 * function first collects the numbers, because their count decides line height and page count,
 * then paints each page from top to bottom: heading, caption, lines, frame, foot. Lengths are
 * given in millimetres and converted to device units, so the sheet comes out the same size at any
 * resolution. It gets its data through ReportData and is reached through the registry once
 * registerSeedingLayouts has run.
 */
#include "shell/seeding_layouts.h"

#include "dbf/table.h"
#include "shell/report.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace shell {

namespace {

struct Column {
    const char* caption;
    double width;  // mm
};
// number, then name and club of each player
constexpr Column kColumns[] = {
    {"Nr.", 10}, {"Name, Vorname", 52}, {"Verein", 34}, {"Name, Vorname", 52}, {"Verein", 34}};

// The style hint lets Qt pick another sans serif face where Arial is not installed.
QFont arial(double pt, bool bold = false) {
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(pt);
    f.setBold(bold);
    return f;
}

void drawFormSheet(QPainter& p, QPagedPaintDevice& dev, const ReportData& data) {
    const QRectF paint = dev.pageLayout().paintRect(QPageLayout::Millimeter);
    // Device units per millimetre, taken from the printable width and used for heights as well.
    const double unit = dev.width() / paint.width();
    auto mm = [unit](double v) { return v * unit; };
    const QMarginsF margins = dev.pageLayout().margins(QPageLayout::Millimeter);
    // at least 12 mm of white around the page
    const double left = mm(std::max(0.0, 12 - margins.left())), top = mm(std::max(0.0, 12 - margins.top()));
    // Only what the device margin lacks is added: with margins of 10 mm on A4 the printable height
    // is 277 mm, top lies at 2 and bottom at 275.
    const double bottom = mm(paint.height()) - mm(std::max(0.0, 12 - margins.bottom()));
    double tableW = 0;
    // The widths add up to 182 mm, so with 12 mm on the left 16 mm of an A4 page stay free on the
    // right.
    for (const Column& c : kColumns) tableW += mm(c.width);

    std::vector<int> numbers;
    // Lines are printed in the order the cursor delivers them. Without a cursor the list stays
    // empty and one sheet with heading and caption, but no lines, is drawn.
    if (data.cursor) data.cursor->forEach([&numbers](const dbf::Row& r) { numbers.push_back(int(r.integer("nr"))); });
    const QString turnier = data.values.value(QStringLiteral("turnier")).toString().trimmed();

    const double headH = mm(30), captionH = mm(11), footH = mm(8);
    // the lines as high as the page allows for them, between 5 and 7 mm: a longer table goes on
    // further pages
    const double room = bottom - top - headH - captionH - footH;
    // With 224 mm of room, 20 records would get 11.2 mm each and are held to 7, 38 get about 5.9,
    // and 50 would get 4.48 and are raised to 5. The inner max keeps an empty table from dividing
    // by zero.
    const double rowH = std::clamp(room / std::max<double>(1, double(numbers.size())), mm(5), mm(7));
    const int perPage = std::max(1, int((bottom - top - headH - captionH - footH) / rowH));
    // Rounds up: 50 records at 44 per page give (50 + 43) / 44 = 2 pages.
    const int pages = std::max(1, int((numbers.size() + size_t(perPage) - 1) / size_t(perPage)));
    const QPen thin(Qt::black, mm(0.2)), thick(Qt::black, mm(0.5));

    for (int page = 0; page < pages; ++page) {
        // The device already starts with a page, so a new one is asked for only between pages.
        if (page > 0) dev.newPage();
        double y = top;
        p.setPen(Qt::black);
        if (!turnier.isEmpty()) {
            p.setFont(arial(11));
            p.drawText(QRectF(left, y, tableW, mm(6)), Qt::AlignHCenter | Qt::AlignVCenter, turnier);
        }
        // Moves down even when the tournament line was left out, so the title stands at the same
        // height on every sheet.
        y += mm(7);
        p.setFont(arial(17, true));
        p.drawText(QRectF(left, y, tableW, mm(9)), Qt::AlignHCenter | Qt::AlignVCenter,
                   QStringLiteral("Doppel-Anmeldung"));
        y += mm(12);
        p.setFont(arial(11));
        p.drawText(QRectF(left, y, mm(24), mm(7)), Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("Disziplin:"));
        p.setPen(thin);
        p.drawLine(QPointF(left + mm(24), y + mm(6.5)), QPointF(left + mm(110), y + mm(6.5)));
        p.setPen(Qt::black);
        p.drawText(QRectF(left + mm(118), y, mm(18), mm(7)), Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("Datum:"));
        p.setPen(thin);
        p.drawLine(QPointF(left + mm(136), y + mm(6.5)), QPointF(left + tableW, y + mm(6.5)));
        // Set from the top again, not added up: the heading uses 26 of its 30 mm, and the table
        // start must match the headH reckoned into room.
        y = top + headH;

        // the caption: "1. Spieler" and "2. Spieler" over their two columns
        const double half = captionH / 2;
        double x = left;
        p.setFont(arial(10, true));
        p.setPen(Qt::black);
        const double playerW = mm(kColumns[1].width + kColumns[2].width);
        const double x1 = left + mm(kColumns[0].width);
        p.drawText(QRectF(x1, y, playerW, half), Qt::AlignCenter, QStringLiteral("1. Spieler"));
        p.drawText(QRectF(x1 + playerW, y, playerW, half), Qt::AlignCenter, QStringLiteral("2. Spieler"));
        p.setFont(arial(9, true));
        for (const Column& c : kColumns) {
            // The first column has no player above it, so its caption takes the full height; the
            // others take the lower half.
            const bool nr = &c == &kColumns[0];
            p.drawText(QRectF(x, nr ? y : y + half, mm(c.width), nr ? captionH : half), Qt::AlignCenter,
                       QString::fromUtf8(c.caption));
            x += mm(c.width);
        }
        p.setPen(thin);
        p.drawLine(QPointF(x1, y + half), QPointF(left + tableW, y + half));

        const int first = page * perPage;
        // The last page takes the rest, for 50 records 50 - 44 = 6 lines, and its frame ends below
        // them.
        const int count = std::min(perPage, int(numbers.size()) - first);
        const double tableTop = y, tableBottom = y + captionH + count * rowH;
        p.setFont(arial(10));
        for (int i = 0; i < count; ++i) {
            const double ry = y + captionH + i * rowH;
            p.setPen(Qt::black);
            p.drawText(QRectF(left, ry, mm(kColumns[0].width) - mm(1.5), rowH), Qt::AlignRight | Qt::AlignVCenter,
                       QString::number(numbers[size_t(first + i)]));
            p.setPen(thin);
            p.drawLine(QPointF(left, ry), QPointF(left + tableW, ry));
        }
        // the frame, the columns and the line between the two players heavier
        x = left;
        // Five columns have six edges. Edges 2 and 4 part name from club and start at half height,
        // so that they do not cut through "1. Spieler" and "2. Spieler".
        for (int c = 0; c <= int(std::size(kColumns)); ++c) {
            p.setPen(c == 0 || c == 1 || c == 3 || c == int(std::size(kColumns)) ? thick : thin);
            const double cy = c == 2 || c == 4 ? tableTop + half : tableTop;
            p.drawLine(QPointF(x, cy), QPointF(x, tableBottom));
            // The last edge has no column to its right; reading a width there would run past the
            // array.
            if (c < int(std::size(kColumns))) x += mm(kColumns[c].width);
        }
        // Drawn after the thin lines, so the heavy top, caption and bottom lines cover them where
        // they meet.
        p.setPen(thick);
        p.drawLine(QPointF(left, tableTop), QPointF(left + tableW, tableTop));
        p.drawLine(QPointF(left, tableTop + captionH), QPointF(left + tableW, tableTop + captionH));
        p.drawLine(QPointF(left, tableBottom), QPointF(left + tableW, tableBottom));

        p.setPen(Qt::black);
        p.setFont(arial(8));
        const QString foot =
            pages > 1
                ? QStringLiteral("Bitte in Druckbuchstaben ausfüllen.      Seite %1 von %2").arg(page + 1).arg(pages)
                : QStringLiteral("Bitte in Druckbuchstaben ausfüllen.");
        p.drawText(QRectF(left, tableBottom + mm(2), tableW, footH), Qt::AlignLeft | Qt::AlignTop, foot);
    }
}

}  // namespace

// Has to run before the form is previewed or written, since both look it up by this name.
void registerSeedingLayouts() {
    LayoutRegistry::instance().add({QStringLiteral("anmelde_dopp"), QPageLayout::Portrait, drawFormSheet});
}

}  // namespace shell
