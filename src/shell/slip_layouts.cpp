/*
 * Prints match slips as labels of fixed size, as many to a page as fit whole. A registered layout
 * takes its slips from the feed or from the cursor's table, spreads them over a grid of cells and
 * has drawSlip paint each one, with a barcode image if the layout asks for it. Positions within a
 * label are millimetres from its top left corner; Mm turns them into device units, so a label can
 * be placed anywhere on a page.
 */
#include "shell/slip_layouts.h"

#include "dbf/table.h"
#include "shell/barcode.h"
#include "shell/report.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace shell {

namespace {

constexpr double kLabelW = 100.0, kLabelH = 70.0;  // mm
constexpr double kMargin = 4.0;
// A least height: a taller barcode image keeps its own.
constexpr double kBarcodeH = 8.0;
constexpr double kQuiet = 4.0;  // white on both sides of the barcode

// Millimetres on the painter's device.
struct Mm {
    double perMm;
    // The label's top left corner, already in device units.
    QPointF origin;
    // Converts a length, such as a pen width, and so leaves the origin out; rect and at convert
    // positions and add it.
    double operator()(double mm) const { return mm * perMm; }
    QRectF rect(double x, double y, double w, double h) const {
        return {origin.x() + x * perMm, origin.y() + y * perMm, w * perMm, h * perMm};
    }
    QPointF at(double x, double y) const { return {origin.x() + x * perMm, origin.y() + y * perMm}; }
};

QFont slipFont(double points, bool bold) {
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// The text whole in its box: the font shrinks until the text fits the width.
void fitted(QPainter& p, const QRectF& box, const QString& text, double points, bool bold,
            Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    QFont f = slipFont(points, bold);
    // Goes down in half points and stops at 5. That last size is not measured, so a very long text
    // is drawn at 5 points even if it is wider than the box.
    while (points > 5.0) {
        // Measured with the metrics of the painter's device; those of the screen would not match
        // the printed width.
        if (QFontMetricsF(f, p.device()).horizontalAdvance(text) <= box.width()) break;
        points -= 0.5;
        f.setPointSizeF(points);
    }
    p.setFont(f);
    p.drawText(box, int(align) | Qt::TextSingleLine, text);
}

// A number of zero or less leaves its field blank; 7 is padded to three characters. The name ends
// at 60 mm, just before the set boxes at 61.
void drawPlayer(QPainter& p, const Mm& mm, double y, int nr, const QString& name, const QString& verein) {
    const double x = kMargin;
    fitted(p, mm.rect(x, y, 9, 6), nr > 0 ? QString::number(nr).rightJustified(3, QLatin1Char(' ')) : QString(), 10,
           true);
    fitted(p, mm.rect(x + 9, y, 47, 6), name, 10, true);
    fitted(p, mm.rect(x + 9, y + 6, 47, 4.5), verein, 8, false);
}

}  // namespace

QSizeF slipSizeMm() { return {kLabelW, kLabelH}; }

void drawSlip(QPainter& p, const QRectF& label, const referees::Slip& s, int sets, const QImage* barcode) {
    // At 300 dpi this is about 11.8 units per millimetre, so a label is about 1181 units wide.
    const double perMm = p.device()->logicalDpiX() / 25.4;
    const Mm mm{perMm, label.topLeft()};
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);

    // the cutting frame
    QPen cut(QColor(150, 150, 150));
    cut.setStyle(Qt::DashLine);
    cut.setWidthF(mm(0.2));
    p.setPen(cut);
    p.setBrush(Qt::NoBrush);
    // One unit less on the right and at the bottom keeps the line inside the label.
    p.drawRect(label.adjusted(0, 0, -1, -1));

    // The dashes are for the cutting frame alone; lines and texts from here on use this solid pen.
    QPen ink(Qt::black);
    ink.setWidthF(mm(0.3));
    p.setPen(ink);
    const double inner = kLabelW - 2 * kMargin;

    // head: discipline and round, time, sets and table
    fitted(p, mm.rect(kMargin, 3, 58, 7), s.gruppe, 11, true);
    fitted(p, mm.rect(kMargin + 58, 3, inner - 58, 7), s.runde, 11, true, Qt::AlignRight | Qt::AlignVCenter);
    fitted(p, mm.rect(kMargin, 10, 34, 6), QStringLiteral("Zeit: ") + s.zeit, 9, false);
    fitted(p, mm.rect(kMargin + 34, 10, 26, 6), QStringLiteral("%1 Gewinnsätze").arg(sets), 8, false, Qt::AlignCenter);
    fitted(p, mm.rect(kMargin + 60, 10, inner - 60, 6), QStringLiteral("Tisch:") + s.tisch, 11, true,
           Qt::AlignRight | Qt::AlignVCenter);
    p.drawLine(mm.at(kMargin, 16.5), mm.at(kLabelW - kMargin, 16.5));

    // the two sides with a box per set for the umpire's points
    const int columns = sets == 4 ? 7 : 5;
    // inner is 92 mm, which leaves 35 for the boxes: seven of 5 mm or five of 7 mm, ending at the
    // right margin.
    const double boxesX = kMargin + 57, boxesW = inner - 57, boxW = boxesW / columns;
    for (int c = 0; c < columns; ++c) {
        fitted(p, mm.rect(boxesX + c * boxW, 17, boxW, 4), QString::number(c + 1), 7, false, Qt::AlignCenter);
        for (double y : {21.0, 33.0}) p.drawRect(mm.rect(boxesX + c * boxW, y, boxW, 11));
    }
    drawPlayer(p, mm, 21.5, s.nr_a, s.name_a, s.verein_a);
    drawPlayer(p, mm, 33.5, s.nr_b, s.name_b, s.verein_b);
    p.drawLine(mm.at(kMargin, 46.5), mm.at(kLabelW - kMargin, 46.5));

    // referee and winner
    QString schiri = s.schiri_na;
    // The comma comes only with a first part and a second one to join; an empty schiri_ve leaves
    // schiri_na as it is.
    if (!s.schiri_ve.isEmpty()) schiri += QStringLiteral(", ") + s.schiri_ve;
    fitted(p, mm.rect(kMargin, 48, 26, 6), QStringLiteral("Schiedsrichter:"), 9, false);
    fitted(p, mm.rect(kMargin + 26, 48, inner - 26, 6), schiri, 9, true);
    fitted(p, mm.rect(kMargin, 58, 14, 6), QStringLiteral("Sieger:"), 9, false);
    p.drawLine(mm.at(kMargin + 14, 63.5), mm.at(kMargin + 50, 63.5));

    // A null pointer and an image that holds nothing both give a slip without barcode.
    if (barcode && !barcode->isNull()) {
        // native width from the image's own resolution; only stretched upward
        const double imgDpi = barcode->dotsPerMeterX() > 0 ? barcode->dotsPerMeterX() * 0.0254 : 600.0;
        const double w = barcode->width() / imgDpi * 25.4;
        // Only the height may grow, because the code lies in the widths of the bars. 600 pixels at
        // 600 dpi stay 25.4 mm wide, while 5 mm of height become 8.
        const double h = std::max(kBarcodeH, barcode->height() / imgDpi * 25.4);
        // Set from the right edge, so a wider code grows towards the winner's line, which ends at
        // 54 mm: up to 42 mm fit beside it.
        const double x = kLabelW - kQuiet - w;
        p.drawImage(mm.rect(x, 56, w, h), *barcode);
    }
    p.restore();
}

namespace {

std::vector<referees::Slip> slipsOf(const ReportData& d) {
    // Slips handed over in the feed win over the cursor. The cast yields null for an empty feed or
    // one of another type, and then the table is read.
    if (const auto* sheet = std::any_cast<SlipSheet>(&d.feed)) return sheet->slips;
    if (d.cursor) return referees::readSlips(d.cursor->table());
    return {};
}

LayoutDraw drawLabels(int sets, bool withBarcode) {
    // Captured by value, since the function lives on in the registry after drawLabels has
    // returned.
    return [sets, withBarcode](QPainter& p, QPagedPaintDevice& dev, const ReportData& d) {
        const std::vector<referees::Slip> slips = slipsOf(d);
        const auto* sheet = std::any_cast<SlipSheet>(&d.feed);
        const Barcode39* coder = withBarcode && sheet ? sheet->barcode : nullptr;
        Barcode39 own;
        // Without a coder in the sheet the local one serves; it lasts for the whole drawing, as
        // the pointer requires.
        if (withBarcode && !coder) coder = &own;
        const double perMm = dev.logicalDpiX() / 25.4;
        const double areaW = dev.width() / perMm, areaH = dev.height() / perMm;
        // An area of 210 by 297 mm takes 2 columns and 4 rows in cells of 105 by 74.25 mm. The
        // lower limit of 1 keeps the divisions below valid on a smaller page.
        const int cols = std::max(1, int(std::floor(areaW / kLabelW)));
        const int rows = std::max(1, int(std::floor(areaH / kLabelH)));
        const double cellW = areaW / cols, cellH = areaH / rows;
        for (size_t i = 0; i < slips.size(); ++i) {
            const int onPage = int(i % size_t(cols * rows));
            // With 8 labels to a page, the slip at index 8 is the first to start a new one; index
            // 0 uses the page the device begins with.
            if (i > 0 && onPage == 0) dev.newPage();
            const int c = onPage % cols, r = onPage / cols;
            // Centred across its cell but flush with the cell's top: at index 5, column 1 and row
            // 2, the corner is at 107.5 and 148.5 mm.
            const QRectF label(((c * cellW) + (cellW - kLabelW) / 2) * perMm, (r * cellH) * perMm, kLabelW * perMm,
                               kLabelH * perMm);
            if (coder) {
                const QImage img = coder->render(slips[i].barcode);
                drawSlip(p, label, slips[i], sets, &img);
            } else {
                drawSlip(p, label, slips[i], sets, nullptr);
            }
        }
    };
}

}  // namespace

void registerSlipLayouts() {
    LayoutRegistry& r = LayoutRegistry::instance();
    // The digit in each name equals the number of winning sets passed on, which decides the count
    // of boxes on the slip.
    r.add({QStringLiteral("fox_schiri3"), QPageLayout::Portrait, drawLabels(3, false)});
    r.add({QStringLiteral("fox_schiri4"), QPageLayout::Portrait, drawLabels(4, false)});
    r.add({QStringLiteral("fox_schiri3_BarCode"), QPageLayout::Portrait, drawLabels(3, true)});
    r.add({QStringLiteral("fox_schiri4_BarCode"), QPageLayout::Portrait, drawLabels(4, true)});
}

}  // namespace shell
