/*
 * Assigns each listed row an action and, for a window to be opened, a position. The rows are taken
 * in list order, and running offsets remember how far each strip of the screen is filled, so an
 * earlier row takes the better place. A window that fits in none of the strips tried for its size
 * goes to the cascade.
 */
#include "views/mini_layout.h"

#include <cstddef>

namespace views {

namespace {

constexpr int kMainWidth = 793;  // the main window's right edge

}  // namespace

LayoutPlan layoutMinis(const platform::ScreenMetrics& screen, const std::vector<LayoutRow>& rows, MiniMode mode,
                       bool anyMiniOpen) {
    const int SH = screen.height, WW = screen.workWidth, WH = screen.workHeight;
    const bool cascadeMode = mode == MiniMode::Hinzu && anyMiniOpen;
    int K = 0;  // chosen rows larger than 32: while there are, the small windows keep off the right column
    for (const LayoutRow& r : rows)
        if (r.chosen && r.feld > 32) ++K;

    // Top of the bottom row; both branches meet at a work height of 729, where 729 - 129 = 600.
    int B = WH > 729 ? 600 : WH - 129;
    if (SH == 768) B += 7;
    // Next free places: L1 is the left edge in the bottom row, L2 in the second bottom row, R the
    // top in the right column.
    int L1 = 0, L2 = 0, R = 0;
    // Left edge in the top row; a 64 window finds room there from a work width of 963 (793 + 170).
    int T = WW > 940 ? kMainWidth : WW - 147;
    int C = 0;

    LayoutPlan plan;
    plan.rows.resize(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const LayoutRow& row = rows[i];
        Placement& p = plan.rows[i];
        if (!row.chosen) {
            if (row.open) p.action = Placement::Action::Close;
            continue;
        }
        // Set before the size is tested, so a chosen 512 row also moves the main window.
        plan.moveMainWindow = true;
        plan.placeMarkers = true;
        if (row.open && mode == MiniMode::Hinzu) {
            p.action = Placement::Action::Refresh;
            continue;
        }
        const bool isMini = row.feld == 16 || row.feld == 32 || row.feld == 64 || row.feld == 128 || row.feld == 256;
        if (!isMini) continue;  // 512: no window
        p.action = Placement::Action::Open;
        // True just for "Neu": an open row under "Hinzu" has already left the loop as a refresh.
        p.reopen = row.open;
        auto at = [&p](int top, int left) {
            p.top = top;
            p.left = left;
        };
        auto cascade = [&] {
            // The first window goes to (0, 25), the second to (20, 45); C runs on across the
            // sizes.
            at(20 * C, 20 * C + 25);
            p.cascade = true;
            ++C;
        };
        if (cascadeMode) {
            cascade();
        } else if (row.feld == 16) {
            // Five 16 windows fit when the row holds nothing else, at 0, 136, 272, 408 and 544;
            // the next would need 680 + 134 = 814.
            if (L1 + 134 <= kMainWidth) {
                at(B, L1);
                L1 += 136;
            } else if (SH < 1024) {
                if (K == 0 && R + 121 <= SH + 25) {
                    at(R, kMainWidth);
                    R += 142;
                } else {
                    cascade();
                }
            } else if (L2 + 136 <= 783) {
                at(WH - 121, L2);
                L2 += 136;
            } else if (K == 0 && R + 121 <= SH + 25) {
                at(R, kMainWidth);
                R += 121;
            } else {
                cascade();
            }
        } else if (row.feld == 32) {
            // A 32 window tries the right column first, a 16 window the bottom row; both move the
            // same R and L1, so they never overlap there.
            if (K == 0 && R + 224 <= SH + 80) {
                at(R, kMainWidth);
                R += 245;
            } else if (L1 + 159 <= kMainWidth) {
                at(B, L1);
                L1 += 159;
            } else {
                cascade();
            }
        } else if (row.feld == 64) {
            if (T + 170 <= WW) {
                at(0, T);
                T += 176;
            } else {
                cascade();
            }
        } else if (row.feld == 128) {
            if (T + 200 <= WW) {
                at(0, T);
                T += 216;
            } else {
                cascade();
            }
        } else {
            if (T + 220 <= WW) {
                at(0, T);
                T += 239;
            } else {
                cascade();
            }
        }
        if (row.feld == 64) {
            // the right column below the 64 window is free for later small windows of this run
            K = 0;
            // A 32 window that follows the first 64 row can thus stand at top 453 in the right
            // column.
            R += 453;
        }
    }
    return plan;
}

}  // namespace views
