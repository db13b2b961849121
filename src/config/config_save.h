// Saving the configuration page: the 27 discipline definitions, koconfig and the settings of the
// running program, the third-place marks and four-winning-sets flags in zeit, the table count,
// the copy for VYK, the repair run, the moving of singles registrations, the doubles
// registrations' work copy and the shared copies. Only a table held by another program refuses
// the save as a whole, before anything is written.
#pragma once

#include "config/config_model.h"
#include "store/env.h"

#include <functional>

namespace config {

struct SaveContext : store::Env {
    std::function<void()> korr_hpt;  // the repair run
};

// What a save did, for the caller and the tests.
struct SaveResult {
    int tischanz = 0;
    int heldTable = 0;           // the table in play at which shrinking stopped (0 = none)
    bool doppelWarnung = false;  // a same-sex doubles name that does not show it is doubles
    bool teilnBewegt = false;    // singles names changed: registrations were moved
    bool refused = false;        // a table of the save is held by another program: nothing written
};

// Cmd_ok: writes everything the model holds, in the order of the save; leaves every table closed.
// Every table it writes is opened first; when one is held, one box names it and nothing is
// written (refused).
SaveResult cmd_ok(const ConfigModel& m, SaveContext& c);

// The texts of the save's messages.
QString tischBelegtText(int tisch);
QString doppelWarnText();

}  // namespace config
