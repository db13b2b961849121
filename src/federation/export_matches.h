// Collecting the played matches for click-TT, ko_export_ctt: every decided match of every named
// singles and doubles discipline becomes one row of ko_Export, with click-TT's group label of its
// round, both sides, the winner, the result in side A's view split into set cells, and the
// click-TT ids of both sides. The upload file (federation/upload_file.h) and the six check lists
// (federation/check_lists.h) read the table it leaves.
//
// The rows are collected in memory and ko_Export is replaced whole at the end, so a failure on
// the way leaves the last export as it was. Nothing of the brackets changes; the only other
// table that may change is Spieler_ttr, whose structure an old tournament may lack type0 in
// (federation/export_ids.h). Every table is closed at the start and at the end.
#pragma once

#include <QString>

#include <vector>

namespace platform {
class Desk;
}  // namespace platform
namespace store {
class Tables;
}  // namespace store

namespace federation {

// click-TT's group label of round m (1..R) of a field of n places ("Runde 1" .. "Finale"); empty
// for a round the field does not have.
QString roundLabel(int n, int m);
inline const QString kPlatz3 = QStringLiteral("Platz 3");

// The match nodes of round m of a field of n, in ascending order: (2j - 1) * 2^(m-1).
std::vector<int> roundNodes(int n, int m);

// Runs the collection: ko_Export.dbf made anew with zero or more rows. Throws dbf::Error when a
// table cannot be opened or written (ko_Export is then the one of the last run).
void ko_export_ctt(store::Tables& tables, platform::Desk& desk);

}  // namespace federation
