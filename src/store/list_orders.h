// The seven sort orders of the participant lists on the seeding page and the doubles page (the
// option group SortGroup): each one an index tag of the participants' copy (which heading runs
// it and shows it stands with each list's columns). Changing the order keeps the current
// participant current, except that the last one of the new order gives way to the first row.
#pragma once

namespace dbf {
class Cursor;
}  // namespace dbf

namespace store {

struct ListOrder {
    const char* tag;  // empty: record order ("unsortiert")
};

// Options 1 LfdNr, 2 Name, 3 Verein, 4 Bez./Bem, 5 unsortiert, 6 TTR, 7 geb.Jahr.
const ListOrder& listOrder(int option);
// Sets the option's order on the list and keeps its current participant as said above; a list
// with no current row (or an empty one) goes to its first row.
void applyListOrder(dbf::Cursor& list, int option);

}  // namespace store
