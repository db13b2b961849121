// The doubles and mixed entries of a newer click-TT download against the doubles
// registrations (Doppel_Mldg), the last participant step of the refresh. An entry is its rows
// of one type and entry id; exactly two rows make a pair, any other count is passed over and
// named. A pair goes to the doubles discipline of its kind whose age group begins with the
// first partner's; a pair registered already with the same two partners keeps its
// registration (only its age group follows the download), one registered with another partner
// is left as it is and shown, and a new pair is appended.
#pragma once

#include "dbf/table.h"

namespace platform {
class Desk;
}  // namespace platform

namespace federation {

// Returns the pairs appended. The partners are participants found by federation number, or
// without number by surname, first name, club and birth year.
int refreshPairs(dbf::Table& teiln, dbf::Table& spielerTtr, dbf::Table& koDisz, dbf::Table& doppel,
                 platform::Desk& desk);

}  // namespace federation
