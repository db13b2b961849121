// Corrections of what has been entered on a bracket: the winner correction of the name menu
// (and of a drag onto the winner label) and the result correction of a double-clicked result.
// A correction marks zeit in the change log; the shared copies follow its redraw.
#pragma once

#include <QString>

namespace bracket {

struct Context;

// The name menu's "Korrektur Gewinner" on label n with tag t of page 3 or 4: the decided match
// gets the winner picked from the popup "Gewinner:", the pool on request, the result again.
void mnu4a_korr_gewinner(Context& ctx, int page, int n, int t);

// Whether the winner of the decided match in hand may still change: not while the winner's
// next match is called or decided; the final always may. Refusal: "Eingabe nicht zulässig !".
bool korrekturErlaubt(Context& ctx);

// The correction proper for the match in hand: winnerRec (s1 or s2) becomes the node's winner,
// written into label F<winnerLabel> (0 = none); the cross-discipline locks stay as they are
// (they were released when the match was first decided). With losers umpiring and a changed
// winner, the pool question; then the result form, the champion, the zeit mark and the redraw.
void korrigiereGewinner(Context& ctx, int winnerRec, int winnerLabel);

// ergebn_korr: the double-clicked result label E<j> (even 2..62 of the page, or 66 for the
// third place) with its caption: the result form "Ergebnis korrigieren !" and, unless "ESC",
// the text into the record's result. Nothing happens while no discipline is shown.
void ergebn_korr(Context& ctx, int page, int j, const QString& caption);

}  // namespace bracket
