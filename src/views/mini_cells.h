// The cells of a mini bracket window and what differs between its five sizes. A window of N
// places (16 to 256) shows every side of the discipline's block as one coloured cell: groups of
// 16 positions are the containers Con1, Con3, ... with the cells F1..F31 (slot sides odd, the
// winner sides of the group's fifteen nodes even); the winner of every node 16g below N stands
// in the cell F32 of the container Con(2g) between two groups; the third-place cells F1, F2 and
// F3 stand on the window itself. A field of 512 places has no window.
#pragma once

#include <QString>

#include <optional>

namespace views {

// A cell: the container's number (Con<con>) and the cell's (F<f>). Container 0 is the window
// itself, which holds the third-place cells F1 (upper semifinal's loser), F2 (third-place
// winner) and F3 (lower semifinal's loser).
struct Cell {
    int con = 0;
    int f = 0;
    bool operator==(const Cell&) const = default;
};

bool isMiniSize(int n);  // 16, 32, 64, 128 or 256

// The slot side of position k: Con(2g-1).F(2j-1) with g its group and j its place in it.
Cell slotCell(int k);
// The winner side of node k of an n-field: F(2j) of its group for k not a multiple of 16,
// Con(2g).F32 for k = 16g below n, the third-place winner F2 for k = n.
Cell winnerCell(int k, int n);
// The winner side of the final, node n/2: Con1.F16 for 16 places, else the middle F32.
Cell championCell(int n);
// The offset of the section a double-click on group container con shows: 32 * floor((g-1)/2).
int n32Mini(int groupCon);

enum class Palette { Small, Large };  // 16 and 32 places; 64 to 256 places

// What differs by size.
struct MiniSize {
    int n = 0;
    QString caption;  // the title bar
    int width = 0;    // the inner area
    int height = 0;
    int maxWidth = 0;  // the largest size the user can give it; 0 = not limited
    int maxHeight = 0;
    bool scrollBar = false;      // a vertical scroll bar
    bool firstClock = false;     // Lbl_Uhr_Beginn shown
    bool platz3Caption = false;  // "Platz 3" beside the third-place cells
    Palette palette = Palette::Small;
    QString tooltip;  // of Lbl_Disz
    int groups() const { return n / 16; }
};
// The size's figures; the two tall windows take their height from the work area's height.
MiniSize miniSize(int n, int workHeight);

}  // namespace views
