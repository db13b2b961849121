// The check of the placed doubles pairs against click-TT's registrations (dopp_fehler): one row
// per pair placed in a named doubles discipline's bracket, with both players as click-TT knows
// them (name, club, birth year and pair id from Spieler_ttr) or, when it does not, as the
// tournament knows them; a row is marked when the two players carry no common pair id. The upload
// run writes it as Dopp_Fehler.dbf; the check list "Doppel-Meldefehler Click-tt" prints it.
#pragma once

#include "dbf/table.h"

namespace federation {

// The rows in memory: disciplines in ko_disz order, pairs in slot order. spielerTtr may be null
// (no player is found there then).
dbf::TablePtr doppFehlerRows(const dbf::Table& disz, const dbf::Table& zeit, const dbf::Table& teiln,
                             const dbf::Table* spielerTtr);

}  // namespace federation
