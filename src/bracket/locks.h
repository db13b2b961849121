// Player locks across disciplines (spieler_sperre): while a participant plays or umpires a
// running match, every other place where he stands in the brackets carries a lock on its side.
// The sum counts the busy members' numbers once per reason; the flag is set while it is not 0.
#pragma once

namespace bracket {

struct Context;

// One pass over the records of zeit that carry participant p in the number field, in the order
// of the tag. Records of the shown discipline are left alone unless iri_nr (a referee counts in
// his own discipline too). Direction from run.sp_ein: true = lock, false = release.
void sperre1(Context& ctx, const char* tag, const char* nrField, const char* sumField, const char* flagField, int p,
             bool iri_nr);
// Locks or releases person p on all four kinds of side; 0 does nothing.
void sperre2(Context& ctx, int p, bool iri_nr);
// Locks or releases the match in hand: its referee (when losers umpire), the first member of
// both sides and, in a doubles discipline, the partners.
void sperre0(Context& ctx);

}  // namespace bracket
