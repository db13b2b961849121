// One creator per tournament table: makes it empty with its current structure, replacing a file
// of that name without asking, and leaves it open under its name.
#pragma once

#include "dbf/table.h"

namespace store {

class Tables;

dbf::Cursor& Create_teiln(Tables& t);
dbf::Cursor& Create_Disz(Tables& t);  // empty; createDiszWithRows adds the 27 built-in rows
dbf::Cursor& Create_Spiele(Tables& t);
dbf::Cursor& Create_Schizetl(Tables& t);
dbf::Cursor& Create_Schiris(Tables& t);
dbf::Cursor& Create_Zeit(Tables& t);
dbf::Cursor& Create_Blocker(Tables& t);
dbf::Cursor& Create_Schiri_log(Tables& t);
// ak_code with its 123 built-in records; closes every open table afterwards.
void Create_Ak_Code(Tables& t);

// Creates a table of the registry by name (koconfig, schiz_einz, Tournament, ...).
dbf::Cursor& createByName(Tables& t, const QString& table);

// The record of a new koconfig: calling on, losers umpire, 12 tables, window shown.
void appendConfigDefaults(dbf::Cursor& koconfig);
// Fills the discipline fields of a built-in ko_disz row (record recno = 1..27).
void writeDiszRow(dbf::Cursor& ko_disz, int recno);
// Appends a ko_Blocker record per missing marker until there are 9.
void fillBlocker(dbf::Cursor& blocker);

}  // namespace store
