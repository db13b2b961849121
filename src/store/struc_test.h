// The structure check: makes the working folder hold every tournament table in its current
// structure before anything else touches the tables. Runs at every start and after a restore.
#pragma once

#include "dbf/table.h"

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

// The check's test of one stored table, from its header: true when the check brings the table
// to the current structure (upgradeTable) before anything uses it. A table the check only
// creates, re-creates or leaves as it is never needs it.
bool needsUpgrade(const QString& table, const dbf::HeaderInfo& header);

// Brings a stored table to a new structure, keeping every record by field name; the new file
// is built completely and replaces the old one in one step.
void upgradeTable(Tables& tables, const QString& table);
// The same rule on a table anywhere: its records in the current structure of the named table,
// as a table in memory (a copy from elsewhere is upgraded before it replaces anything).
dbf::TablePtr upgradedCopy(const dbf::Table& old, const QString& table);
// A table taken in from elsewhere, in memory, brought to the named table's current structure
// when the check would upgrade it or when it lacks a field of that structure; else itself.
dbf::TablePtr inCurrentStructure(dbf::TablePtr staged, const QString& table);

}  // namespace store
