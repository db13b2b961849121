// The start of the program up to the main window: tables made sound, the table list and the
// referee pool prepared, ko_disz brought in line with zeit, the shared folder filled.
#pragma once

#include "store/extern_copy.h"

namespace platform {
class Clock;
class Desk;
}  // namespace platform

namespace store {

class Tables;
struct RunState;
struct Settings;

// Steps 1 to 14 of the start. False when the start must end without a window (a table that
// is damaged or held by another program; its box was shown).
bool startTables(Tables& tables, Settings& settings, RunState& run, platform::Desk& desk, platform::Clock& clock,
                 ExternWriter writer = writeExternFile);

// The shared folder and its subfolder "DOPPEL_MELDUNGEN", created when missing.
void makeSharedFolder(const QString& sharedFolder);

}  // namespace store
