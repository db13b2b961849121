// The markers of the watched players (mini_blocker) as a rule over plain data: the open mini
// windows' geometry, the active rows of the watch list and their open positions give, for every
// window, where each of its nine markers stands (or that it is hidden) and whether the
// discipline label turns cyan (a marker stands in the window) or stays yellow.
//
// A marker stands on its player's cell, six pixels in; a lower-numbered marker already on that
// cell in this run moves it seven pixels further right, once. Winner cells of a discipline whose
// champion is known (its trophy shows) carry no marker. A window whose block could not be
// painted carries none at all.
#pragma once

#include "views/watch_list.h"
#include "views/watched_players.h"

#include <QPoint>
#include <QString>

#include <array>
#include <map>
#include <optional>
#include <vector>

namespace views {

// What the placement reads of a mini window.
struct MarkerGeometry {
    QString code;         // the window's discipline code
    bool painted = true;  // its last repaint found the block
    bool trophyVisible = false;
    std::map<int, QPoint> containers;  // Con<n>: top left in the drawing
    std::map<int, QPoint> groupCells;  // F<n>: top left inside Con1 (alike in every group)
    QPoint f32;                        // F32: top left inside its winner container
};

inline constexpr int kHiddenTop = -100;

struct Marker {
    bool shown = false;
    QPoint at{0, kHiddenTop};     // top left of the marker container
    std::optional<QPoint> place;  // the place the placement gave it, without the shift
    QString tooltip;              // number in three, a blank, the name
    bool operator==(const Marker&) const = default;
};
struct WindowMarkers {
    std::array<Marker, 9> markers;  // ConB1..ConB9
    bool cyan = false;              // Lbl_Disz cyan, else yellow
};

// mini_blocker over the windows; places holds the open positions of the active players.
std::vector<WindowMarkers> mini_blocker(const std::vector<MarkerGeometry>& windows, const std::vector<Watched>& active,
                                        const std::vector<OpenPlace>& places);

}  // namespace views
