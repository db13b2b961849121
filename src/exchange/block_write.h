// The two rewrites of a whole field: the save, which writes the work copy into zeit as the
// discipline's block, and the doubling of the work copy. Each builds the new records apart and
// replaces the table's file in one step (the engine's temporary file and rename), so that an
// interruption leaves the table as it was: zeit never loses the discipline's block half way.
#pragma once

#include <QString>

namespace dbf {
class Table;
}  // namespace dbf

namespace exchange {

// Writes the work copy as the block of the code at the end of zeit: every other block as it
// stands, then the work copy's records in slot order, field by field by name (its clubs are
// not stored), with r1 "*" when the third place is played, else " ", r2 blank and satz_5 from
// the four-winning-sets setting. The discipline's old block goes, and so do records "_D_" of
// an interrupted save and deleted records, as a pack removes them. The cursors on zeit keep
// their filters and orders. Throws dbf::Error when zeit cannot be written; it is then unchanged.
void writeBlock(dbf::Table& zeit, const dbf::Table& work, const QString& code, bool platz3, const QString& saetze5ab);

// Doubles the work copy's field from N to 2N slots: winners and results go, the entrant of
// slot k moves to slot 2k (k even) or 2k-1 (k odd), so that old opponents meet in round 2;
// each match's planned table, time and referee move with it from node k to node 2k (the third
// place from N to 2N), the new first-round matches have none. Throws dbf::Error when the work
// copy cannot be written; it is then unchanged.
void doubleField(dbf::Table& work, const QString& code);

}  // namespace exchange
