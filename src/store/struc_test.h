// The structure check: makes the working folder hold every tournament table in its current
// structure before anything else touches the tables. Runs at every start and after a restore.
#pragma once

#include <QString>

namespace platform {
class Clock;
class Desk;
}  // namespace platform

namespace store {

class Tables;
struct Settings;

// Returns false when a stored table is damaged or held by another program: its box was shown,
// nothing was written, and the caller ends (the start does not go on). The tables that live for
// one run never stop it: one held by another program is left as it is, and a discipline copy
// for VYK that cannot be written gets a notice.
bool struc_test(Tables& tables, Settings& settings, platform::Desk& desk, platform::Clock& clock);

// Re-creates a table that lives for one run (the slip tables, gnd_Player, gnd_ko_exp) empty;
// one that another program holds is left as it is. Throws dbf::Error on other failures.
void recreatePerRun(Tables& tables, const QString& table);

// Brings a stored table to a new structure, keeping every record by field name; the new file
// is built completely and replaces the old one in one step.
void upgradeTable(Tables& tables, const QString& table);

}  // namespace store
