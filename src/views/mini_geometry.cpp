/*
 * Computes the rectangles and lines of a bracket drawing from its field size alone. miniDrawing
 * lays out one 16-place group in its own coordinates, stacks the group containers, sets the winner
 * containers between them and joins them with lines. The champion's cell then fixes the place of
 * the trophy, the third-place cells and the clocks. Later steps read rectangles set by earlier
 * ones, so their order matters.
 */
#include "views/mini_geometry.h"

#include "bracket/model.h"
#include "views/mini_cells.h"

namespace views {

namespace {

constexpr int kTop = 14;  // below Lbl_Disz
constexpr int kGroupW = 90, kGroupH = 98, kGroupPitch = 101;
constexpr int kCellW = 11, kCellH = 4;
constexpr int kColumn = 15;  // inside a group, per round
constexpr int kWinnerX = 92, kWinnerColumn = 16, kWinnerW = 15, kWinnerH = 10;

int groupTop(int g) { return kTop + (g - 1) * kGroupPitch; }
// The middle of the line between groups g and g + 1, where node 16g stands.
int between(int g) { return groupTop(g) + kGroupH; }

// QRect::right() is left + width - 1; the added 1 starts the line just outside the cell.
QPoint rightMiddle(const QRect& r) { return {r.right() + 1, r.top() + r.height() / 2}; }
QPoint leftMiddle(const QRect& r) { return {r.left(), r.top() + r.height() / 2}; }

// A node's two lines in: from each child's right edge to a vertical at x, and on to the parent.
void join(std::vector<QLine>& out, const QRect& a, const QRect& b, const QRect& parent) {
    const int x = parent.left() - 2;
    const QPoint pa = rightMiddle(a), pb = rightMiddle(b), pp = leftMiddle(parent);
    out.emplace_back(pa, QPoint(x, pa.y()));
    out.emplace_back(pb, QPoint(x, pb.y()));
    out.emplace_back(QPoint(x, pa.y()), QPoint(x, pb.y()));
    out.emplace_back(QPoint(x, pp.y()), pp);
}

}  // namespace

MiniDrawing miniDrawing(int n) {
    MiniDrawing d;
    d.n = n;
    if (!isMiniSize(n)) return d;
    const int groups = n / 16;

    // one group's inside
    for (int j = 1; j <= 16; ++j) d.groupCells[size_t(2 * j - 1)] = QRect(16, 1 + 6 * (j - 1), kCellW, kCellH);
    // Even indices hold nodes, odd ones slots. A node lies halfway between its feeders: slots 1
    // and 2 start at y 1 and 7, node 1 at 6 * 1 - 2 = 4.
    for (int j = 1; j <= 15; ++j)
        d.groupCells[size_t(2 * j)] = QRect(16 + kColumn * bracket::roundOf(j), 6 * j - 2, kCellW, kCellH);
    for (int j = 1; j <= 15; ++j) {
        const int f = bracket::f_berech(j);
        // An odd node joins two neighbouring slots, node 3 for instance F5 and F7; an even node
        // joins the nodes j - f and j + f.
        const QRect a = j % 2 ? d.groupCells[size_t(2 * j - 1)] : d.groupCells[size_t(2 * (j - f))];
        const QRect b = j % 2 ? d.groupCells[size_t(2 * j + 1)] : d.groupCells[size_t(2 * (j + f))];
        join(d.groupLines, a, b, d.groupCells[size_t(2 * j)]);
    }
    d.label17 = QRect(0, 0, 15, 9);
    d.label18 = QRect(0, kGroupH - 9, 15, 9);
    d.f32 = QRect(2, 3, kCellW, kCellH);

    for (int g = 1; g <= groups; ++g) d.containers[2 * g - 1] = QRect(0, groupTop(g), kGroupW, kGroupH);
    auto cellOf = [&](int con, int f) {
        const QRect c = d.containers.at(con);
        const QRect cell = f == 32 ? d.f32 : d.groupCells[size_t(f)];
        return cell.translated(c.topLeft());
    };
    for (int g = 1; g < groups; ++g) {
        const int m = bracket::roundOf(16 * g);  // 5 and up
        d.containers[2 * g] = QRect(kWinnerX + (m - 5) * kWinnerColumn, between(g) - kWinnerH / 2, kWinnerW, kWinnerH);
    }
    // A loop of its own, because a node may join a container further down: g = 2 needs Con6, set
    // at g = 3, and at() throws on a missing one.
    for (int g = 1; g < groups; ++g) {
        const int m = bracket::roundOf(16 * g);
        // From round 6 the children are winner containers s groups away: for g = 4, m is 7 and s
        // is 2, which joins Con4 and Con12.
        const int s = m == 5 ? 0 : 1 << (m - 6);  // the children's distance in groups
        const QRect a = m == 5 ? cellOf(2 * g - 1, 16) : cellOf(2 * (g - s), 32);
        const QRect b = m == 5 ? cellOf(2 * g + 1, 16) : cellOf(2 * (g + s), 32);
        join(d.lines, a, b, cellOf(2 * g, 32));
    }

    // right of the champion: trophy, third place, clocks
    const Cell champ = championCell(n);
    const QRect c = cellOf(champ.con, champ.f);
    // A 16 field has no winner container, so this column starts right of its single group.
    const int x0 = n == 16 ? kGroupW + 2 : d.containers.at(champ.con).right() + 3;
    const int cy = c.center().y();
    d.trophy = QRect(x0, cy - 10, 20, 20);
    d.platz3Caption = QRect(x0, cy + 13, 40, 10);
    d.third[0] = QRect(x0, cy + 26, kCellW, kCellH);
    d.third[2] = QRect(x0, cy + 38, kCellW, kCellH);
    d.third[1] = QRect(x0 + 18, cy + 32, kCellW, kCellH);
    join(d.platz3Lines, d.third[0], d.third[2], d.third[1]);
    d.disz = QRect(0, 0, kGroupW, 13);
    d.uhr = QRect(x0, 0, 34, 12);
    d.uhrBeginn = QRect(x0, 12, 34, 12);
    d.marker = QSize(8, 7);

    const int height = n == 16 ? 121 : groupTop(groups) + kGroupH + 2;
    d.size = QSize(x0 + 36, std::max(height, d.third[2].bottom() + 4));
    return d;
}

}  // namespace views
