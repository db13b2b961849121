// The first-round club rule of the automatic seeding. Entrants come in rating order; the k-th
// goes to the slot of the seeding table's entry k, unless his first-round opponent there is of
// his club: then the next entries, as many as the entry allows, are tried, and the first whose
// slot is free and whose opponent is free or of another club is taken; when none is, the entry
// itself is. A slot passed over is offered to the next entrant first. Only the first round is
// looked at, and only clubs decide: the run here holds no names and writes no table.
#pragma once

#include "seeding/seeding_tables.h"

#include <QString>

#include <span>
#include <vector>

namespace seeding {

// The clubs an entrant brings into a slot: a player's club, or the two partners' clubs of a
// pair. Clubs are compared as stored (right-trimmed), so two empty clubs are the same club.
struct EntrantClubs {
    QString first, second;
};

// Whether the entrant and the one standing in the opponent's slot count as one club: players
// by their clubs, pairs when any partner of one shares a club with any partner of the other.
bool clubMates(const EntrantClubs& opponent, const EntrantClubs& entrant, bool pairs);

// One run over a field of n places, filled before by hand or by an earlier run.
class ClubRun {
public:
    // Who stands where: the clubs of slots 1..n at index 0..n-1 (taken or not).
    ClubRun(std::span<const SeedEntry> table, std::vector<bool> taken, std::vector<EntrantClubs> clubs, bool pairs);

    // The slot the next entrant goes to, marked taken with his clubs; 0 when the field can take
    // no one more (every entry is filled), and nothing changes.
    int place(const EntrantClubs& entrant);

    // Whether slot s (1..n) is taken.
    bool taken(int s) const { return m_taken[size_t(s - 1)]; }

private:
    int slotOfEntry(int k) const { return m_table[size_t(k - 1)].slot; }
    // slot s may take the entrant: its first-round opponent is free or of another club
    bool accepted(int s, const EntrantClubs& entrant) const;

    std::span<const SeedEntry> m_table;
    std::vector<bool> m_taken;
    std::vector<EntrantClubs> m_clubs;
    bool m_pairs;
    int m_next = 1;    // the entry offered first; every entry below it is filled
    int m_placed = 0;  // entrants placed by this run
};

}  // namespace seeding
