// Leaving the participants form, whichever way it is closed (its back button, Esc or the
// close box): no filter and no order on ko_teiln, participants still numbered 0 get -1, number
// order on the first record, and when ko_teiln is marked in the change log (participants saved
// since the last copy), ko_teiln goes to the shared folder as _Ext_ko_Teiln.dbf (one retry,
// then the "INFO:" notice). The mark is cleared whether the copy succeeded or not, so the next
// copy waits for the next save.
#pragma once

#include "store/extern_copy.h"

namespace platform {
class Clock;
class Desk;
}  // namespace platform
namespace store {
class Tables;
struct RunState;
}  // namespace store

namespace participants {

// ko_teiln must be open. Returns whether a copy was written.
bool leaveForm(store::Tables& tables, store::RunState& run, platform::Desk& desk, platform::Clock& clock,
               const store::ExternWriter& writer = store::writeExternFile);

}  // namespace participants
