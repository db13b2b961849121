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

// The table list after a start or a restore: 12 tables when it is empty, the configured count
// following the row count (koconfig too), every row numbered by its record, the occupied
// tables counted into run.ct. Throws dbf::Error.
void tischliste_abgleichen(Tables& tables, Settings& settings, RunState& run);

// The shared folder and its subfolder "DOPPEL_MELDUNGEN", created when missing.
void makeSharedFolder(const QString& sharedFolder);

}  // namespace store
