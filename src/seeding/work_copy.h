// The seeding page's work copy SetzDisz ("SetzDisz.dbf" in the working folder): one discipline's
// field kept apart from zeit while it is drawn, one record per slot (record number = slot
// number = setz_nr), the first 22 fields of zeit followed by the clubs verein1 and verein2 that
// the automatic seeding uses. Only the save writes it back into zeit; a crash while it is open
// loses the unsaved drawing and nothing else. The file stays after the page is left and is
// replaced the next time a field is opened.
#pragma once

#include "dbf/field.h"

#include <QString>

#include <vector>

namespace dbf {
class Cursor;
class Table;
}  // namespace dbf
namespace store {
class Tables;
}  // namespace store

namespace seeding {

inline const QString kSetzDisz = QStringLiteral("SetzDisz");

const dbf::Structure& setzDiszStructure();

// A new work copy of n empty slots for the code: states "g+", mal by position. Opened under
// its name, in the order of its tag Setz_nr, on its first record.
dbf::Cursor& newWorkCopy(store::Tables& tables, const QString& code, int n);
// A work copy of the given records of zeit (the block, in slot order), clubs blank.
dbf::Cursor& workCopyFromBlock(store::Tables& tables, const dbf::Table& zeit, const std::vector<int>& records);

bool workCopyOpen(store::Tables& tables);
dbf::Cursor* workCopy(store::Tables& tables);  // nullptr when not open
void closeWorkCopy(store::Tables& tables);

// The work copy's slots counted by their side states: whether any side is "r+" (a match
// running at a table).
bool hasRunningMatch(const dbf::Table& work);

}  // namespace seeding
