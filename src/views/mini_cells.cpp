/*
 * Maps bracket positions to the cells of a mini window and holds the fixed figures of the five
 * window sizes. The cell functions are plain arithmetic on groups of 16 and check no range, so
 * callers pass positions from 1 to n.
 */
#include "views/mini_cells.h"

namespace views {

bool isMiniSize(int n) { return n == 16 || n == 32 || n == 64 || n == 128 || n == 256; }

// Position 20 is place 4 of group 2, which gives Con3.F7.
Cell slotCell(int k) {
    const int g = (k - 1) / 16 + 1;
    const int j = k - 16 * (g - 1);
    return {2 * g - 1, 2 * j - 1};
}

Cell winnerCell(int k, int n) {
    // This test must come first: n is itself a multiple of 16, and for n = 64 the next line would
    // give Con8.F32 instead of the third-place cell.
    if (k == n) return {0, 2};
    if (k % 16 == 0) return {2 * (k / 16), 32};
    const int g = (k - 1) / 16 + 1;
    return {2 * g - 1, 2 * (k - 16 * (g - 1))};
}

// For 64 places this is node 32, so Con4.F32; for 16 it is node 8, so Con1.F16.
Cell championCell(int n) { return winnerCell(n / 2, n); }

// Two neighbouring groups share a section: Con1 and Con3 give 0, Con5 and Con7 give 32.
int n32Mini(int groupCon) {
    const int g = (groupCon + 1) / 2;
    return 32 * ((g - 1) / 2);
}

// With a work height of 800 the 128 window becomes 790 high, with 1080 it keeps 846; maxHeight
// stays 846 either way.
MiniSize miniSize(int n, int workHeight) {
    // the tall windows fill a lower work area less ten pixels
    auto tall = [workHeight](int h) { return workHeight >= h ? h : workHeight - 10; };
    switch (n) {
    case 16:
        return {16,
                QStringLiteral("16er Feld"),
                128,
                121,
                0,
                0,
                false,
                false,
                false,
                Palette::Small,
                QStringLiteral("Dbl-Click auf den schwarzem Hintergrund zur Anzeige im Haupt-Feld.")};
    case 32:
        return {32,
                QStringLiteral("32er feld"),
                153,
                224,
                0,
                0,
                false,
                false,
                true,
                Palette::Small,
                QStringLiteral("Dbl-Click auf den schwarzen Hntergrund zur Anzeige im Haupt-Feld")};
    case 64:
        return {64,
                QStringLiteral("64er Feld"),
                170,
                432,
                170,
                432,
                false,
                true,
                true,
                Palette::Large,
                QStringLiteral("Dbl-Click auf den scharzen Hintergrund zur Anzeige im Haupt-Feld.")};
    case 128:
        return {128,
                QStringLiteral("128er Feld"),
                216,
                tall(846),
                216,
                846,
                true,
                true,
                true,
                Palette::Large,
                QStringLiteral("Dbl-Click auf den schwrzen Hintergrund zur Anzeige im Haupt-Feld.")};
    case 256:
        return {256,
                QStringLiteral("256er Feld"),
                240,
                tall(1670),
                240,
                1670,
                true,
                true,
                true,
                Palette::Large,
                QStringLiteral("Dbl-Click auf den schwrzen Hintergrund zur Anzeige im Haupt-Feld.")};
    // Other sizes, 512 among them, get an empty record with n = 0.
    default: return {};
    }
}

}  // namespace views
