// The seven sort orders of the participant lists on the seeding page and the doubles page (the
// option group SortGroup): each one an index tag of the participants' copy, highlighted under
// its column header. Changing the order keeps the current participant current, except that the
// last one of the new order gives way to the first row.
#pragma once

namespace dbf { class Cursor; }

namespace store {

struct ListOrder {
    const char* tag;  // empty: record order ("unsortiert")
    int header;       // the column of the lists shown highlighted, -1 none
};

// Options 1 LfdNr, 2 Name, 3 Verein, 4 Bez./Bem, 5 unsortiert, 6 TTR, 7 geb.Jahr; the columns
// are those both lists begin with: Lfdnr, Name, Vorname, Verein, Bez./Bem, geb.J, M, TTR.
const ListOrder& listOrder(int option);
// The option a click on the header of that column runs, 0 for the headers that do not sort.
int listOrderOfColumn(int column);
// Sets the option's order on the list and keeps its current participant as said above; a list
// with no current row (or an empty one) goes to its first row.
void applyListOrder(dbf::Cursor& list, int option);

}  // namespace store
