// The work copies the Start page makes for the seeding page: sAuswahl (the participants that
// can be placed) and Dopp_Mldg (the doubles registrations by pair rating).
#pragma once

namespace store {

class Tables;

// Packs Doppel_Mldg (exclusively), writes "Dopp_Mldg.dbf" from it ordered by _ttrg descending
// (text order) and leaves it open under the alias "Dopp_Mldg"; Doppel_Mldg is closed.
void makeDoppMldg(Tables& tables);

// Writes "sAuswahl.dbf" from the open ko_teiln: every participant numbered above 0 and not
// deleted, sperre cleared, with the extra flag _Null; opens it with the participants' tags,
// ordered by lfd_nr and filtered to lfd_nr = 999999 so that the list is empty until a
// discipline is chosen.
void makeSAuswahl(Tables& tables);

}  // namespace store
