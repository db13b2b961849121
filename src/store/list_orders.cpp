/*
 * Maps a sort option to its index tag and switches a list to that order.
 */
#include "store/list_orders.h"

#include "dbf/table.h"

#include <algorithm>

namespace store {

namespace {

constexpr ListOrder kOrders[] = {{"lfd_nr"}, {"name"}, {"verein"}, {"verband"}, {""}, {"ttr"}, {"geb_jahr"}};

}  // namespace

// Out-of-range options are clamped: 0 acts as 1, 9 as 7.
const ListOrder& listOrder(int option) { return kOrders[std::clamp(option, 1, 7) - 1]; }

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
