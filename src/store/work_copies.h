// The work tables of the seeding page: sAuswahl (the participants that can be placed) and
// Dopp_Mldg (the doubles registrations by pair rating), which the Start page makes; dsAuswahl
// (the doubles page's participants), made on the way to the doubles page; anmelde (the rows of
// the doubles form sheet). Each replaces its file whole; a failure leaves the older file.
#pragma once

namespace dbf {
class Cursor;
}  // namespace dbf

namespace store {

class Tables;

// Packs Doppel_Mldg (exclusively), writes "Dopp_Mldg.dbf" from it ordered by _ttrg descending
// (text order; a _ttrg that does not begin with a number counts as "   0", so unrated pairs
// follow every rated one, equal sums in record order) and leaves it open under the alias
// "Dopp_Mldg"; Doppel_Mldg is closed.
void makeDoppMldg(Tables& tables);

// Writes "sAuswahl.dbf" from the open ko_teiln: every participant numbered above 0 and not
// deleted, sperre cleared, with the extra flag _Null; opens it with the participants' tags,
// ordered by lfd_nr and filtered to lfd_nr = 999999 so that the list is empty until a
// discipline is chosen.
void makeSAuswahl(Tables& tables);

// Writes "dsAuswahl.dbf" from ko_teiln (opened when needed, its filter removed, in number
// order): lfd_nr, name, vorname, verein, verband, geb_jahr, MÄ_L, ttr, gemeldet, sperre and
// internalnr, which every tag of ko_teiln reads, of every participant numbered above 0 (not
// deleted while deleted records are hidden). Opens it with the participants' tags, in number
// order. Throws dbf::Error; an older dsAuswahl then stays as it was, closed.
dbf::Cursor& makeDsAuswahl(Tables& tables);

// The doubles form sheet's rows: "anmelde.dbf" made anew with its one field nr (N2) holding
// 1..38, opened on its first record. Throws dbf::Error.
inline constexpr int kAnmeldeRows = 38;
dbf::Cursor& makeAnmelde(Tables& tables);

}  // namespace store
