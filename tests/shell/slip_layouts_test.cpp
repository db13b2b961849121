/*
 * Draws referee slips as images and checks the barcode on them as a scanner or a ruler would. The
 * text from schiri_barcode is turned into an image by Barcode39, and renderSlipLabel places that
 * image on a slip for three or four sets. One test saves the labels and has zbarimg read them
 * back; the other compares a label with and without the code, pixel by pixel. Both fill their
 * slips through slipWith, so a change there reaches both.
 */
#include "shell/slip_layouts.h"
#include "referees/barcode_text.h"
#include "shell/barcode.h"
#include "shell/report.h"
#include "support/slip_reader.h"
#include "support/test_support.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using referees::Slip;

namespace {

// Fills the fields with long or wide values, such as the number 999, so that the barcode is tested
// on a crowded label.
Slip slipWith(const QString& barcode, bool satz4 = false) {
    Slip s;
    s.runde = QStringLiteral("1/8 Finale");
    s.zeit = QStringLiteral("14:35 Uhr");
    s.tisch = QStringLiteral(" 12");
    s.name_a = QStringLiteral("Mustermann-Lüdensch");  // 19 characters, the field's width
    s.verein_a = QStringLiteral("TTC Grünweiß B");
    s.name_b = QStringLiteral("Schneiders/Meier");
    s.verein_b = QStringLiteral(" / 045");
    s.nr_a = 999;
    s.nr_b = 5;
    s.gruppe = QStringLiteral("Herren A-Klasse 1");
    s.satz_4 = satz4;
    s.srecno = 10240;
    s.schiri_na = QStringLiteral("Oberschiedsrichter");
    s.schiri_ve = QStringLiteral("Verein Nummer 1");
    s.barcode = barcode;
    return s;
}

}  // namespace

// The hand scanner must read every slip back: rendered at the 600 dpi of the image and at the
// 300 dpi of a desk label printer, both barcode layouts, the code decodes to the slip's text.
TEST(SlipLayouts, BarcodesDecodeAtSixHundredAndThreeHundredDpi) {
    // Asked once at the start, because a missing reader would otherwise show up as 32 failed
    // readings (8 cases, 2 set counts, 2 resolutions) that look like bad barcodes.
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        << "zbarimg missing: scripts/install-deps.sh installs zbar-tools";
    testing_support::TempFolder dir;
    const struct {
        const char* what;
        QString disz;
        int nr1, nr2;
        QChar round;
    } cases[] = {
        {"singles, 1/8 final", "E_C", 5, 123, QLatin1Char('I')},
        {"singles E_O, 999", "E_O", 999, 1, QLatin1Char('B')},
        {"doubles D_A", "D_A", 12, 7, QLatin1Char('F')},
        {"doubles D_K", "D_K", 100, 200, QLatin1Char('G')},
        {"doubles D_L as -", "D_L", 44, 3, QLatin1Char('H')},
        {"third place", "E_A", 3, 44, QLatin1Char('A')},
        {"round print, first rounds", "E_B", 250, 251, QLatin1Char('Z')},
        {"1/16 final", "D_E", 8, 9, QLatin1Char('J')},
    };
    // One coder serves all the cases; its lastError is read right after a failed render, before
    // the next call.
    shell::Barcode39 coder;
    for (const auto& c : cases) {
        const QString text = referees::schiri_barcode(c.disz, c.nr1, c.nr2, c.round);
        // The length is fixed whatever the numbers are: 5 and 999 must take the same room in the
        // text.
        ASSERT_EQ(text.size(), 9) << c.what;
        const QImage code = coder.render(text);
        ASSERT_FALSE(code.isNull()) << c.what << coder.lastError().toStdString();
        for (int sets : {3, 4}) {
            for (int dpi : {600, 300}) {
                // Text, sets and resolution are all in the name, so no label overwrites another.
                const QString png = dir.file(QStringLiteral("slip_%1_%2_%3.png").arg(text).arg(sets).arg(dpi));
                // The same code image goes in at both resolutions. A narrow bar of 3 dots at 600
                // dpi has room for just 1.5 at 300, which makes the lower one the harder reading.
                const QImage label = testing_support::renderSlipLabel(slipWith(text, sets == 4), sets, &code, dpi);
                ASSERT_TRUE(label.convertToFormat(QImage::Format_Grayscale8).save(png, "PNG", 100));
                if (dpi == 300 && c.round == QLatin1Char('I'))
                    label.save(QStringLiteral("/tmp/slip_%1_sets.png").arg(sets));
                // The whole list is compared, so a label with no readable code fails as does one
                // with a second code; the prefix also pins the barcode type.
                EXPECT_EQ(testing_support::zbarCodes(png), QStringList{QStringLiteral("CODE-39:") + text})
                    << c.what << " " << sets << " sets at " << dpi << " dpi";
            }
        }
    }
}

// The barcode stands in white: ten bar widths (ten narrow bars of 3 dots at 600 dpi) on both
// sides of its image hold no ink, and it is at least 6 mm high; the plain layouts draw none.
TEST(SlipLayouts, BarcodeKeepsItsQuietZoneAndHeight) {
    shell::Barcode39 coder;
    const QImage code = coder.render(QStringLiteral("CAAFBCD-I"));
    ASSERT_FALSE(code.isNull());
    const int dpi = 600;
    const QImage with = testing_support::renderSlipLabel(slipWith("CAAFBCD-I"), 3, &code, dpi);
    // Same slip, same text, but no image passed: whatever differs between the two pictures comes
    // from the barcode.
    const QImage without = testing_support::renderSlipLabel(slipWith("CAAFBCD-I"), 3, nullptr, dpi);
    // the barcode's columns: where the two pictures differ
    int left = with.width(), right = -1, top = with.height(), bottom = -1;
    // The box starts inside out (left at the width, right at -1), so if no pixel differs right
    // stays below left and the check after the loop catches it.
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y)) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, left) << "no barcode drawn";
    // One image column to one dot at 600 dpi. This also needs a dark bar in the image's first and
    // last column, since white margins would not show up as a difference.
    EXPECT_EQ(right - left + 1, code.width()) << "drawn at its native width";
    // 6 / 25.4 * 600 is 141.7, cut to 141 rows.
    EXPECT_GE(bottom - top + 1, int(6 / 25.4 * dpi)) << "at least 6 mm high";
    const int quiet = 10 * 3;
    // Looks at the barcode's own rows, with both ends of the range cut to the picture. A grey
    // value of 250 or more passes as white.
    auto inkFree = [&](int x0, int x1) {
        for (int y = top; y <= bottom; ++y)
            for (int x = std::max(0, x0); x <= std::min(with.width() - 1, x1); ++x)
                if (qGray(with.pixel(x, y)) < 250) return false;
        return true;
    };
    EXPECT_TRUE(inkFree(left - quiet, left - 1)) << "quiet zone on the left";
    EXPECT_TRUE(inkFree(right + 1, right + quiet)) << "quiet zone on the right";
}
