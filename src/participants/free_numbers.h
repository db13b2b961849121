// The participant numbers 1 to 999 that are still free, and the proposal of the number for the
// next new participant. A number is free when no record of ko_teiln bears it, marked records
// included; 0 and -1 (not numbered yet, no number) are borne by nobody. The proposals run upward
// from the highest number that existed at the first new entry, each after the last number saved,
// and start again from the gaps below once 999 is passed. Positions in the list are counted from
// 1, as the entry panel's number choice counts its items, and 0 means no position.
#pragma once

#include <QStringList>

#include <functional>
#include <vector>

namespace dbf {
class Table;
}  // namespace dbf

namespace participants {

inline constexpr int kMaxNumber = 999;

// The highest participant number of all records (marked ones included); 0 when there is none.
int highestNumber(const dbf::Table& teiln);

// The number a participant added by an import gets: the highest in use + 1 while that is below
// 999, else the highest number below 999 that nobody bears (walking down from 998); -1 when
// every number from 998 down to 1 is borne.
int nextImportNumber(int highest, const std::function<bool(int)>& inUse);

class FreeNumbers {
public:
    // The list, built anew from the numbers the participants bear.
    void build(const dbf::Table& teiln);
    int size() const { return int(m_free.size()); }
    bool empty() const { return m_free.empty(); }
    int at(int position) const { return m_free[size_t(position - 1)]; }
    int positionOf(int nr) const;  // 0 when the number is not free
    // The items of the number choice: each number right-aligned in 3 characters.
    QStringList items() const;

    // The proposal for a new participant: the number shown, -1 when none is free. Sets
    // in_lfdnr_neu and in_combo_item (0 when none is free).
    int propose(const dbf::Table& teiln);
    // The operator chose the entry at this position by hand: its number (0 is taken as -1).
    int choose(int position);
    // A new participant was saved with in_lfdnr_neu: the next proposal starts after it, and its
    // entry leaves the list.
    void saved();
    // Starts the proposals again after the highest number (a purge, a federation numbering).
    void restart() { in_combo_item = 0; }

    int in_lfdnr_alt = 0;   // the number after which the next proposal starts; 0 = none yet
    int in_lfdnr_neu = 0;   // the number proposed or chosen for the participant being entered
    int in_combo_item = 0;  // the position of in_lfdnr_neu's entry; 0 = no entry

private:
    std::vector<int> m_free;  // ascending
};

}  // namespace participants
