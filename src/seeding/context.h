// What the seeding page's rules work with: the open tables, the configuration (calling of
// matches, third place), the run values (the change log), the main window's properties (the
// seeding state s_disz .. ko_feld_bigger), the operator and the clock.
#pragma once

#include "store/env.h"

namespace seeding {

using Context = store::Env;

}  // namespace seeding
