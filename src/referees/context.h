// What the referee pool and the slip texts work with: the open tables, the configuration (is a
// third place played), the main window's view state (the call's key in ztx_time, scanning on,
// singles or doubles shown), the operator and the clock. The bracket engine hands its own
// context on as this one; the pool never sees the engine's hooks.
#pragma once

#include "store/env.h"

namespace referees {

using Context = store::Env;

}  // namespace referees
