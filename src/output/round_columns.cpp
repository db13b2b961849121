/*
 * Works out from slot number, column and field size what stands where in a bracket, without any
 * stored state; roundCaption takes both its table row and its highest column from imax.
 */
#include "output/round_columns.h"

#include <array>

namespace output {

int imax(int n) {
    // Finds the exponent of the largest power of two not above n: 16 gives 4 and so returns 3, as
    // does 20.
    int log2 = 0;
    while ((2 << log2) <= n) ++log2;
    return log2 - 1;
}

int nteiler(int n) {
    if (n <= 16) return 8;
    if (n <= 64) return 16;
    if (n <= 128) return 32;
    return 64;
}

bool emphasised(int k, int n) {
    // For a field of 32 the groups are 16 wide, so slots 1, 16, 17 and 32 stand out.
    const int rest = k % nteiler(n);
    return rest == 1 || rest == 0;
}

bool resultRow(int k, int i) {
    if (i < 1) return false;
    const int m = 1 << i;
    // Column 2 has m = 4 and takes rows 3, 7, 11. The second % m serves column 1, where m / 2 + 1
    // equals m and must become 0 to match rows 2, 4, 6.
    return k % m == (m / 2 + 1) % m;
}

bool upperFeeder(int k, int i) {
    if (i < 1) return false;
    // For i = 2 this picks nodes 2, 10, 18, whose lower partners are 6, 14, 22.
    return k % (2 << i) == (1 << (i - 1));
}

namespace {

// The round each column's players play next, by field size (16 .. 512), in the spreadsheet's
// wording without its blanks.
enum Round { R2, R3, R4, R16, R8, R4F, R2F, F };
// Unfilled places in the shorter rows hold R2, the enumerator with value 0; the check against imax
// in roundCaption keeps them from being read.
constexpr std::array<std::array<Round, 8>, 6> kRounds{{
    {{R4F, R2F, F}},
    {{R2, R4F, R2F, F}},
    {{R2, R8, R4F, R2F, F}},
    {{R2, R3, R8, R4F, R2F, F}},
    {{R2, R3, R16, R8, R4F, R2F, F}},
    {{R2, R3, R4, R16, R8, R4F, R2F, F}},
}};

QString caption(Round r, Wording w) {
    const bool html = w == Wording::Html;
    switch (r) {
    case R2: return html ? QStringLiteral("2.Runde") : QStringLiteral("  2.Runde  ");
    case R3: return html ? QStringLiteral("3.Runde") : QStringLiteral("  3.Runde  ");
    case R4: return html ? QStringLiteral("4.Runde") : QStringLiteral("  4.Runde  ");
    case R16: return QStringLiteral("1/16 Finale");
    case R8: return QStringLiteral("1/8 Finale");
    case R4F: return QStringLiteral("1/4 Finale");
    case R2F: return QStringLiteral("1/2 Finale");
    case F: return html ? QStringLiteral("&nbsp;&nbsp;&nbsp;Finale&nbsp;&nbsp;&nbsp;") : QStringLiteral("  Finale   ");
    }
    return {};
}

}  // namespace

QString firstRoundCaption(Wording w) {
    return w == Wording::Html ? QStringLiteral("&nbsp;1.Runde&nbsp;") : QStringLiteral("       1.Runde       ");
}

QString lastColumnCaption(Wording w) {
    return w == Wording::Html ? QStringLiteral("Gewinner") : QStringLiteral(" Gewinner ");
}

QString roundCaption(int n, int i, Wording w) {
    const int row = imax(n) - 3;
    // row can be negative for a small field, so it is used only after this check; 16 leads to row
    // 0 and 512 to row 5.
    if (n < 16 || n > 512 || (n & (n - 1)) != 0 || i < 1 || i > imax(n)) return {};
    return caption(kRounds[size_t(row)][size_t(i - 1)], w);
}

}  // namespace output
