// Where the chooser puts the mini bracket windows on the screen, as one rule: around the main
// window (793 x 580 at the top left), a bottom row below it (a second one on screens of 1024
// and more), a column at its right edge for the small windows and a top row right of it for
// the large ones; what finds no room goes to a cascade at the top left. With "Hinzu" while a
// mini window is open, every new window goes to the cascade and open ones keep their place;
// with "Neu" every chosen window is placed afresh. The chooser only applies the plan.
#pragma once

#include "platform/screen.h"

#include <vector>

namespace views {

enum class MiniMode { Hinzu, Neu };

// A listed discipline: its field size, whether it is chosen and whether its window is open.
struct LayoutRow {
    int feld = 0;
    bool chosen = false;
    bool open = false;
};

struct Placement {
    enum class Action {
        Nothing,  // not chosen and not open, or a chosen field of 512
        Close,    // not chosen any more
        Refresh,  // kept where it is ("Hinzu") and repainted
        Open,     // opened at (top, left); reopen: the open window is closed first ("Neu")
    };
    Action action = Action::Nothing;
    bool reopen = false;
    int top = 0;
    int left = 0;
    bool cascade = false;
    bool operator==(const Placement&) const = default;
};

struct LayoutPlan {
    std::vector<Placement> rows;  // one per listed row
    bool moveMainWindow = false;  // to (0, 0): a row was chosen
    bool placeMarkers = false;    // mini_blocker afterwards
};

// anyMiniOpen: a window named "Mini_..." is open (also one of a discipline not listed).
LayoutPlan layoutMinis(const platform::ScreenMetrics& screen, const std::vector<LayoutRow>& rows, MiniMode mode,
                       bool anyMiniOpen);

}  // namespace views
