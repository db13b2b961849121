#include "store/list_orders.h"

#include "dbf/table.h"

#include <algorithm>

namespace store {

namespace {

constexpr ListOrder kOrders[] = {{"lfd_nr", 0}, {"name", 1}, {"verein", 3}, {"verband", 4},
                                 {"", -1},      {"ttr", 7},  {"geb_jahr", 5}};

}  // namespace

const ListOrder& listOrder(int option) { return kOrders[std::clamp(option, 1, 7) - 1]; }

int listOrderOfColumn(int column) {
    // the headers "Vorname", "M" (and "Mg" of the doubles page) do not sort
    for (int o = 1; o <= 7; ++o)
        if (column >= 0 && kOrders[o - 1].header == column) return o;
    return 0;
}

void applyListOrder(dbf::Cursor& list, int option) {
    list.setOrder(QString::fromLatin1(listOrder(option).tag));
    if (list.eof() || !list.visible(list.recno()))
        list.first();
    else if (!list.next())
        list.first();
    else
        list.prev();
}

}  // namespace store
