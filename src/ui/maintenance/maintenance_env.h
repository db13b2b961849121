// What the deletion page and the backup window need of the main window object: the program's
// tables, settings and run values, the window's properties, the operator, the clock, and the two
// operations of the main window they call. The main window object fills it.
#pragma once

#include "maintenance/env.h"

#include <functional>

namespace ui {

struct MaintenanceEnv {
    store::Tables& tables;
    store::Settings& settings;
    store::RunState& run;
    store::FormsetState& p;
    platform::Desk& desk;
    platform::Clock& clock;
    std::function<void(int)> showPage;  // brings a page (1..10) of the main window to the front
    std::function<void()> korr_hpt;     // the repair run

    // What the maintenance rules are given.
    maintenance::Env rules() const { return {tables, settings, run, desk, clock}; }
};

}  // namespace ui
