// A started tournament for the window tests: temporary folders, the scripted desk and clock,
// the tables after the start, and the main window object (its window shown on the Start page).
#pragma once

#include "demo/demo_tournament.h"
#include "shell/formset.h"
#include "shell/main_window.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/startup.h"
#include "store/tables.h"
#include "support/scripted_desk.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace testing_support {

template <class Window = shell::Formset1>
struct StartedDesk {
    TempFolder dir;
    ScriptedDesk desk;
    FakeClock clock;
    store::Tables tables{dir.path(), dir.file("shared")};
    store::Settings settings;
    store::RunState run;
    std::unique_ptr<Window> fs;

    struct Options {
        bool demo = false;  // the demo tournament instead of an empty one
        std::function<void(StartedDesk&)> beforeWindow;  // on the started tables
    };

    StartedDesk() : StartedDesk(Options{}) {}
    explicit StartedDesk(const Options& o) {
        if (o.demo) {
            EXPECT_TRUE(demo::writeDemoTournament(dir.path()));
        }
        EXPECT_TRUE(store::startTables(tables, settings, run, desk, clock));
        if (o.beforeWindow) o.beforeWindow(*this);
        fs = std::make_unique<Window>(tables, settings, run, desk, clock);
        fs->showPage(1);
        fs->Form1()->show();
    }
};

}  // namespace testing_support
