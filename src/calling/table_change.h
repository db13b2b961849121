// Changing a running match: moving it to another table (or swapping the matches of two
// tables) and giving it another referee (or none). A running match stands in three places that
// must agree: its row of spiele, its node in zeit (found by the match key) and, for its
// referee, the pool and the cross-discipline locks. Both changes write all of them, redraw the
// shown bracket when it is concerned and copy the table list and the bracket table to the
// shared folder. Every record is written in place; a key missing in zeit leaves the node alone
// and the rest is changed all the same. A copy that fails twice is dropped without a message:
// the shared copy stays as it was until the next one.
#pragma once

#include "store/extern_copy.h"

#include <QString>

#include <array>

namespace bracket {
struct Context;
}  // namespace bracket

namespace calling {

// The match fields of a table row, in the order a table change moves them: every field of
// spiele but the table number tisch, which stays with its row.
inline constexpr std::array<const char*, 14> kMatchFields{"zeit", "na_1", "na_2", "feld", "schiri", "ztx",  "erl",
                                                          "nr1",  "nr1p", "nr2",  "nr2p", "nrs",    "disz", "kw"};

// wechsel_tisch: the match of table tisch (two characters; spiele stands on its row) moves to
// the table chosen in the popup "Neu ?", or is swapped with the match there.
void wechsel_tisch(bracket::Context& ctx, const QString& tisch,
                   const store::ExternWriter& writer = store::writeExternFile);
// wechsel_schiri: the match of table tisch gets the referee chosen in the referee dialog, or
// loses its referee.
void wechsel_schiri(bracket::Context& ctx, const QString& tisch,
                    const store::ExternWriter& writer = store::writeExternFile);

}  // namespace calling
