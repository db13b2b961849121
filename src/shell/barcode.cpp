/*
 * Encodes a text with Zint and copies the symbol's bitmap into a QImage; when encoding fails,
 * Zint's message is kept for lastError().
 */
#include "shell/barcode.h"

#include <zint.h>

#include <memory>

namespace shell {

QImage Barcode39::render(const QString& text) const {
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> sym(ZBarcode_Create(), ZBarcode_Delete);
    if (!sym) return {};
    sym->symbology = BARCODE_EXCODE39;
    sym->scale = 1.5f;    // 3 pixels per narrow bar
    sym->height = 20.0f;  // 20 modules of 3 pixels: 60 pixels
    sym->show_hrt = 0;
    sym->option_2 = 0;  // no check digit
    sym->whitespace_width = 0;
    const QByteArray data = text.toLatin1();
    const int rc = ZBarcode_Encode_and_Buffer(sym.get(), reinterpret_cast<const unsigned char*>(data.constData()),
                                              int(data.size()), 0);
    // Codes below ZINT_ERROR are warnings, and the symbol is still drawn.
    if (rc >= ZINT_ERROR || !sym->bitmap) {
        m_error = QString::fromLatin1(sym->errtxt);
        return {};
    }
    QImage img(sym->bitmap_width, sym->bitmap_height, QImage::Format_RGB32);
    // Zint packs three bytes per pixel with no gap between rows, so p runs straight on while each
    // image row is fetched by scanLine.
    const unsigned char* p = sym->bitmap;
    for (int y = 0; y < sym->bitmap_height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < sym->bitmap_width; ++x, p += 3) line[x] = qRgb(p[0], p[1], p[2]);
    }
    // Qt wants dots per metre: 600 / 0.0254 gives 23622.
    const int dpm = int(600 / 0.0254);
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    return img;
}

}  // namespace shell
