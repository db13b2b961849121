// The index tags of the tables that have them (ko_teiln, zeit, spiele, schiris, the seeding
// page's work copies sAuswahl and SetzDisz, and the possible-matches page's ko_paare), their
// keys, and the rebuilds that the start, the structure check, a restore and the repair run call.
#pragma once

#include "dbf/table.h"

namespace platform {
class Desk;
}  // namespace platform

namespace store {

class Tables;

// Gives a freshly opened table the tags its name calls for (none for other tables).
void attachTags(dbf::Table& table);

// Seek keys, built the same way as the tags build them.
QString teilnNrKey(long long lfdNr);  // ko_teiln tags lfd_nr and desc_lfdnr
QString nr3Key(long long nr);         // zeit n1, n2, g1, g2 and schiris nrs: right-aligned in 3
QString slfdnrKey(long long lfdNr);   // ko_teiln slfdnr: 007

// The rebuilds: a stale index file of an older program beside the table is deleted, then the
// table is opened exclusively under a second alias, its tags are built, and it is closed.
// Precondition: the table is not open. False when the table could not be opened; the box of
// the guarded opening was shown then.
bool i_teiln(Tables& tables, platform::Desk& desk);
bool i_zeit(Tables& tables, platform::Desk& desk);
bool i_spiele(Tables& tables, platform::Desk& desk);
bool i_schiris(Tables& tables, platform::Desk& desk);

}  // namespace store
