// The four label layouts of the referee slips: fox_schiri3 and fox_schiri4 (three and four
// winning sets: five or seven set columns for the umpire), and their "_BarCode" variants,
// which add the slip's barcode for the hand scanner. One label per slip, 100 x 70 mm, as many
// to a page as fit (eight on A4, one on a label printer's page).
//
// The barcode keeps its native width (the bars of the 600 dpi image, never scaled across), is
// stretched upward to 8 mm, and stands in white of at least 4 mm on both sides, well over the
// ten bar widths a scanner needs; no text or line comes nearer.
#pragma once

#include "calling/slips.h"

#include <QRectF>
#include <QSizeF>

#include <vector>

class QImage;
class QPainter;

namespace shell {

class Barcode39;

// What the slip layouts are drawn from (ReportData::feed); without it they read the cursor.
struct SlipSheet {
    std::vector<referees::Slip> slips;
    const Barcode39* barcode = nullptr;  // the barcode variants draw each slip's code with it
};

// The size of one label in millimetres.
QSizeF slipSizeMm();

// Draws one slip into the label's rectangle (device pixels; the device's resolution gives the
// millimetres): sets 3 or 4; barcode null for the plain layouts.
void drawSlip(QPainter& p, const QRectF& label, const referees::Slip& slip, int sets, const QImage* barcode);

// Registers the four layouts (again without harm).
void registerSlipLayouts();

}  // namespace shell
