// A referee slip as a label printer gets it, and what the zbar reader reads from a picture:
// the window tests' stand-in for printing a slip and scanning it back.
#pragma once

#include "calling/slips.h"
#include "shell/slip_layouts.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStringList>

namespace testing_support {

// One label at that resolution: white paper, the layout's painting; sets 3 or 4, barcode null
// for the plain layouts.
inline QImage renderSlipLabel(const referees::Slip& s, int sets, const QImage* barcode, int dpi) {
    const QSizeF mm = shell::slipSizeMm();
    QImage img(int(mm.width() / 25.4 * dpi) + 1, int(mm.height() / 25.4 * dpi) + 1, QImage::Format_RGB32);
    img.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
    img.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
    img.fill(Qt::white);
    QPainter p(&img);
    shell::drawSlip(p, QRectF(0, 0, img.width(), img.height()), s, sets, barcode);
    p.end();
    return img;
}

// What zbarimg reads from a picture: one "CODE-39:<text>" line per code found.
inline QStringList zbarCodes(const QString& png) {
    QProcess z;
    z.start(QStringLiteral("zbarimg"),
            {QStringLiteral("--quiet"), QStringLiteral("-Sdisable"), QStringLiteral("-Scode39.enable"), png});
    if (!z.waitForFinished(20000)) return {QStringLiteral("zbarimg hangs")};
    return QString::fromLatin1(z.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace testing_support
