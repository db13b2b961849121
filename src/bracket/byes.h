// Byes ("Freilos"): a player whose opponent stays empty goes into the next round without a
// match, by the name menu, by a drag onto the winner label, or for a whole first round. A bye
// marks zeit in the change log; the shared copies follow the redraw (store/change_log.h).
#pragma once

namespace bracket {

struct Context;

// The name menu's "Freilos" on label n with tag t of page 3 or 4.
void mnu5a_freilos(Context& ctx, int page, int n, int t);
// Enters the bye for the match in hand (s1 = the player); refusals in the info box.
void mnu5c_freilos(Context& ctx);
// The bye test for the match in hand, from the records: no slot side and no winner side in the
// opponent's part of the bracket may hold a name.
bool mnu5b_freilos_erlaubt(Context& ctx);
// freilos_autom: every first-round pair of the shown discipline with exactly one name and no
// winner yet gets its bye.
void freilos_autom(Context& ctx);

}  // namespace bracket
