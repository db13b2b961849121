// The fixed tables of the automatic seeding, one for each field size from 16 to 256: entry k
// names the slot the k-th entrant in rating order is given, and how many entries from k on the
// club check may try when the slot's first-round opponent comes from the same club. The first
// half of every table spreads the stronger half over different first-round matches, and is the
// table of the half-size field moved by doubling, so that a doubled full field is continued by
// a second run.
#pragma once

#include <span>

namespace seeding {

struct SeedEntry {
    int slot = 0;        // 1..N
    int candidates = 0;  // entries k, k+1, .. the club check may try; 0 for the last entry
};

// The table of a field of n places, entry k at index k-1; empty for any other size.
std::span<const SeedEntry> seedingTable(int n);

// The first-round opponent's slot of slot s: matches are slots 2m-1 and 2m.
constexpr int opponentSlot(int s) { return s % 2 ? s + 1 : s - 1; }

}  // namespace seeding
