// What the maintenance rules work with: the open tables, the settings, the run values, the
// operator's desk and the clock.
#pragma once

#include "store/env.h"

namespace maintenance {

using Env = store::Env;

}  // namespace maintenance
