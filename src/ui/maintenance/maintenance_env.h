// What the deletion page and the backup window need of the main window object: the program's
// tables, settings and run values, the window's properties, the operator, the clock, and the two
// operations of the main window they call. The main window object fills it.
#pragma once

#include "store/env.h"

#include <functional>

namespace ui {

struct MaintenanceEnv : store::Env {
    std::function<void(int)> showPage;  // brings a page (1..10) of the main window to the front
    std::function<void()> korr_hpt;     // the repair run
};

}  // namespace ui
