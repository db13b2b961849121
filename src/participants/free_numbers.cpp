/*
 * Keeps the unused participant numbers as an ascending list and moves a proposal through it.
 * build() fills the list from the table, propose() or choose() sets the number and its position,
 * and saved() relies on both to drop the entry and set the next starting point. The two free
 * functions leave the list alone.
 */
#include "participants/free_numbers.h"

#include "dbf/table.h"

#include <algorithm>

namespace participants {

int highestNumber(const dbf::Table& teiln) {
    const int f = teiln.requireField(u"lfd_nr");
    long long high = 0;
    for (int r = 1; r <= teiln.recordCount(); ++r) high = std::max(high, teiln.integer(r, f));
    return int(high);
}

int nextImportNumber(int highest, const std::function<bool(int)>& inUse) {
    // A highest of 998 still gives 999; with 999 in use, the search below begins at 998.
    if (highest < kMaxNumber) return std::max(highest, 0) + 1;
    for (int n = kMaxNumber - 1; n >= 1; --n)
        if (!inUse(n)) return n;
    return -1;
}

void FreeNumbers::build(const dbf::Table& teiln) {
    std::vector<bool> taken(kMaxNumber + 1, false);
    const int f = teiln.requireField(u"lfd_nr");
    for (int r = 1; r <= teiln.recordCount(); ++r) {
        const long long nr = teiln.integer(r, f);
        // The vector is indexed by the number itself, so 0, -1 and anything above 999 must be kept
        // out.
        if (nr >= 1 && nr <= kMaxNumber) taken[size_t(nr)] = true;
    }
    m_free.clear();
    for (int nr = 1; nr <= kMaxNumber; ++nr)
        if (!taken[size_t(nr)]) m_free.push_back(nr);
}

int FreeNumbers::positionOf(int nr) const {
    const auto it = std::lower_bound(m_free.begin(), m_free.end(), nr);
    return it != m_free.end() && *it == nr ? int(it - m_free.begin()) + 1 : 0;
}

QStringList FreeNumbers::items() const {
    QStringList l;
    l.reserve(size());
    for (int nr : m_free) l << dbf::rightAligned(nr, 3);
    return l;
}

int FreeNumbers::propose(const dbf::Table& teiln) {
    if (teiln.recordCount() == 0) {
        in_lfdnr_neu = in_lfdnr_alt = in_combo_item = 1;
        return 1;
    }
    if (in_lfdnr_alt == 0) in_lfdnr_alt = highestNumber(teiln);
    if (m_free.empty()) {
        in_lfdnr_neu = -1;
        in_combo_item = 0;
        return -1;
    }
    int candidate = in_lfdnr_alt + 1;
    // Once saved() has removed an entry, its position holds the next free number: with 5, 8 and 12
    // free and 8 saved, position 2 holds 12, the first at or above candidate 9.
    int start = in_combo_item == 0 ? 1 : in_combo_item;
    if (candidate > m_free.back()) {
        // past the last free number: the gaps below come next
        candidate = 1;
        start = 1;
    }
    int pos = 1;
    for (int p = start; p <= size(); ++p) {
        if (at(p) >= candidate) {
            pos = p;
            break;
        }
    }
    in_combo_item = pos;
    in_lfdnr_neu = at(pos);
    return in_lfdnr_neu;
}

int FreeNumbers::choose(int position) {
    // The position must lie between 1 and size(), because at() indexes without a check.
    const int nr = at(position);
    in_lfdnr_neu = nr == 0 ? -1 : nr;
    in_combo_item = position;
    return in_lfdnr_neu;
}

void FreeNumbers::saved() {
    in_lfdnr_alt = in_lfdnr_neu;
    if (in_combo_item > 0 && in_combo_item <= size()) m_free.erase(m_free.begin() + (in_combo_item - 1));
}

}  // namespace participants
