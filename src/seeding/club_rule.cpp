/*
 * Places one entrant per place() call: it finds the lowest free table entry, scans that entry's
 * candidates for a slot accepted() allows, and records the slot and clubs, which later calls
 * compare against. m_next carries the starting entry from call to call.
 */
#include "seeding/club_rule.h"

#include <utility>

namespace seeding {

bool clubMates(const EntrantClubs& opponent, const EntrantClubs& entrant, bool pairs) {
    const QString& a = opponent.first;
    if (!pairs) return a == entrant.first;
    const QString& b = opponent.second;
    return a == entrant.first || a == entrant.second || b == entrant.first || b == entrant.second;
}

ClubRun::ClubRun(std::span<const SeedEntry> table, std::vector<bool> taken, std::vector<EntrantClubs> clubs, bool pairs)
    : m_table(table), m_taken(std::move(taken)), m_clubs(std::move(clubs)), m_pairs(pairs) {}

bool ClubRun::accepted(int s, const EntrantClubs& entrant) const {
    const int o = opponentSlot(s);
    return !taken(o) || !clubMates(m_clubs[size_t(o - 1)], entrant, m_pairs);
}

int ClubRun::place(const EntrantClubs& entrant) {
    const int n = int(m_table.size());
    if (m_next < 1 || m_next > n || m_placed >= n) return 0;
    // the lowest free entry
    int f = m_next;
    while (f <= n && taken(slotOfEntry(f))) ++f;
    if (f > n) return 0;
    int chosen = f;
    // The window counts taken entries too: with f = 5 and candidates = 4 it covers entries 5 to 8.
    // If 7 is chosen, m_next stays 5; if none is accepted, 5 itself is used.
    for (int x = f; x < f + m_table[size_t(f - 1)].candidates && x <= n; ++x) {
        if (taken(slotOfEntry(x))) continue;
        if (accepted(slotOfEntry(x), entrant)) {
            chosen = x;
            break;
        }
    }
    const int s = slotOfEntry(chosen);
    m_taken[size_t(s - 1)] = true;
    m_clubs[size_t(s - 1)] = entrant;
    ++m_placed;
    // a slot passed over by the club check is offered to the next entrant first
    m_next = chosen == f ? f + 1 : f;
    return s;
}

}  // namespace seeding
