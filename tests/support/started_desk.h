// A started tournament for the window tests: temporary folders, the scripted desk and clock,
// the tables after the start, and the main window object (its window shown on the Start page).
#pragma once

#include "bracket/lookup.h"
#include "demo/demo_tournament.h"
#include "shell/formset.h"
#include "shell/main_window.h"
#include "store/formset_state.h"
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

// An upper label of the main window's 32-place page whose match is ready: both sides "g+",
// named and unlocked (no round cut off); 0 when there is none.
inline int readyUpperLabel(store::Tables& tables, const shell::Formset1& fs) {
    dbf::Table& z = tables.cursor("dDisz").table();
    const int tStart = fs.p.tStart.value_or(0);
    for (int n = 1; n < 64; ++n) {
        const int t = bracket::labelTag(n, 32);
        if (n == 32 || t < n) continue;
        const bool odd = n % 2 == 1;
        const char* farb = odd ? "farb1" : "farb2";
        const char* name = odd ? "spi" : "gew";
        const char* lock = odd ? "ss" : "sg";
        const dbf::Row a = z.row(tStart + (odd ? (n + 1) / 2 : n / 2));
        const dbf::Row b = z.row(tStart + (odd ? (t + 1) / 2 : t / 2));
        auto ok = [&](const dbf::Row& r) {
            return r.str(farb).startsWith("g+") && !r.trimmed(name).isEmpty() && !r.logic(lock);
        };
        if (ok(a) && ok(b)) return n;
    }
    return 0;
}

template <class Window = shell::Formset1>
struct StartedDesk {
    TempFolder dir;
    ScriptedDesk desk;
    FakeClock clock;
    store::Tables tables{dir.path(), dir.file("shared")};
    store::Settings settings;
    store::RunState run;
    store::FormsetState view;  // the view state of what a test builds beside the main window
    std::unique_ptr<Window> fs;

    struct Options {
        bool demo = false;                               // the demo tournament instead of an empty one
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

    // An upper label of the 32-place page whose match is ready: both sides "g+", named and
    // unlocked (no round cut off); 0 when there is none.
    int readyUpperLabel() { return testing_support::readyUpperLabel(tables, *fs); }
};

}  // namespace testing_support
