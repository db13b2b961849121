// The disciplines of a refresh from a newer click-TT download, worked out on the staged
// Tournament rows and a copy of ko_disz before anything is written. A singles competition whose
// age group names no singles discipline takes the first free one of records 1 to 15; a doubles
// or mixed competition finds its doubles discipline (16 to 27) by age group or by the name the
// disciplines' prefix gives, and has its sex setting written again; no doubles discipline is
// ever made or renamed.
//
// When a singles competition finds no free record the refresh must not start: then no table is
// changed at all, and no singles row of the download can later lack its discipline.
#pragma once

#include "dbf/table.h"
#include "platform/desk.h"

#include <vector>

namespace federation {

struct RefreshDisciplines {
    // The boxes of the walk in their order: a doubles competition that could not be assigned
    // (the refresh goes on), and last, when refused, the one for too many disciplines.
    std::vector<platform::Message> messages;
    bool refused = false;
    dbf::TablePtr koDisz;  // ko_disz as the refresh leaves it (in memory)
};

RefreshDisciplines planRefreshDisciplines(const dbf::Table& tournament, const dbf::Table& koDisz);

// Writes the planned names, age groups, selection texts and sex settings into ko_disz, in place
// and only where they differ.
void writeRefreshDisciplines(dbf::Table& koDisz, const dbf::Table& planned);

}  // namespace federation
