// Another laptop's participants or disciplines as they are taken over, worked out in memory
// from the table that was read: its records (the participants without those set aside, the
// disciplines every record in its place, marks and all) in the current structure, the
// disciplines' 27 codes in their places and no record beyond them. A table that is no table of
// its kind gives nothing; nothing is written either way.
#pragma once

#include "dbf/table.h"

#include <QString>

namespace participants {

// table: "ko_teiln" or "ko_disz". Null when the file is no table of that kind.
dbf::TablePtr takenTable(dbf::Table& file, const QString& table);

}  // namespace participants
