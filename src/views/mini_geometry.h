// Where the parts of a mini bracket window stand, in the coordinates of its drawing (the area
// that scrolls in the windows of 128 and 256 places). The group containers lie at the left edge
// one below the other, all with the same inner layout, so that a cell's offset read from Con1
// holds for every group; the winner containers stand further right, one column per round, each
// halfway between the two groups it joins. The champion's trophy, the third-place cells and the
// clocks stand right of the champion's cell.
#pragma once

#include <QLine>
#include <QRect>
#include <QSize>

#include <array>
#include <map>
#include <vector>

namespace views {

struct MiniDrawing {
    int n = 0;
    QSize size;                        // the whole drawing
    std::map<int, QRect> containers;   // Con<n>: groups odd, winner containers even
    std::array<QRect, 32> groupCells;  // F1..F31 inside a group container ([0] unused)
    QRect label17, label18;            // the first and last position's captions inside a group
    std::vector<QLine> groupLines;     // the bracket lines inside a group
    QRect f32;                         // the cell inside a winner container
    std::vector<QLine> lines;          // the lines joining groups and winner containers
    std::array<QRect, 3> third;        // F1, F2, F3
    QRect platz3Caption;               // "Platz 3"
    std::vector<QLine> platz3Lines;    // join F1 and F3 with F2
    QRect trophy;
    QRect disz;            // Lbl_Disz
    QRect uhr, uhrBeginn;  // Lbl_Uhr, Lbl_Uhr_Beginn
    QSize marker;          // a marker container ConB<n>
};

// The drawing of an n-field window (16 to 256).
MiniDrawing miniDrawing(int n);

}  // namespace views
