// From a clicked bracket label to the match in hand (klick_paarung): the record of the clicked
// side s1, of the opponent's side s2, of the match node s3, and the state field farb.
#pragma once

namespace bracket {

struct Context;

// The opponent number a name label carries in its Tag: with p the lowest set bit of n and
// q = n / p, n + 2p when q mod 4 = 1 (the upper label of its pair), else n - 2p. The root
// (32 on the 32-place page, 16 on the 16-place page) has none: 0.
int labelTag(int n, int root);

// BerechRecno for label n with tag t. False, after the notice "Zuerst Disziplin auswählen !",
// when no discipline has been selected yet; the match in hand is left as it was then.
bool BerechRecno(Context& ctx, int n, int t);

}  // namespace bracket
