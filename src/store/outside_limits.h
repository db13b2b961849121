// What a table that comes from outside the working folder may hold, by its kind: a bracket file
// from a stick or from VYK, another laptop's participants or disciplines, a doubles registration
// list from a stick or the shared folder, VYK's table of paths. Each is opened through the
// engine's capped reader with these limits, so that a hostile table (a sparse file of millions of
// records costs nothing to make) is refused by its header before anything is read or copied.
// The limits are far above what the tournament itself can hold and never refuse a real table.
#pragma once

#include "dbf/table.h"

namespace store {

// None of these tables has memo fields of its own; an older or foreign one may bring a side
// file, which is read only up to this size.
inline constexpr qint64 kOutsideMemoBytes = qint64(1) << 20;

// One discipline's bracket: a field of at most 512 places.
inline constexpr dbf::ReadLimits kBracketFileLimits{512, kOutsideMemoBytes};
// Participants numbered 1 to 999, and as many again not numbered yet or set aside.
inline constexpr dbf::ReadLimits kParticipantTableLimits{2 * 999, kOutsideMemoBytes};
// The 27 disciplines; the start's check drops what an older table holds beyond them.
inline constexpr dbf::ReadLimits kDisciplineTableLimits{64, kOutsideMemoBytes};
// A pair per participant in each of the 12 doubles disciplines; such a list is about 2 MB.
inline constexpr dbf::ReadLimits kDoublesListLimits{12 * 999, kOutsideMemoBytes};
inline constexpr qint64 kDoublesListBytes = qint64(8) << 20;
// VYK's table of paths: a few rows.
inline constexpr dbf::ReadLimits kVykPathTableLimits{1000, kOutsideMemoBytes};

// A backup's tables, which take the place of the tournament's own: far above what a tournament
// of 27 brackets of 512 places and 999 participants writes, marked records included.
dbf::ReadLimits ownTableLimits(QStringView table);

}  // namespace store
