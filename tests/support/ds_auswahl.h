// The doubles page's participant list dsAuswahl as the seeding page's doubles button writes it:
// every participant numbered above 0 (deleted ones left out while they are hidden), in number
// order, with the participants' tags, opened in number order.
#pragma once

#include "dbf/table.h"
#include "store/index_tags.h"
#include "store/tables.h"

namespace testing_support {

inline dbf::Cursor& makeDsAuswahl(store::Tables& tables) {
    dbf::Cursor& teiln = tables.use(QStringLiteral("ko_teiln"));
    teiln.clearFilter();
    const int lfd = teiln.table().requireField(u"lfd_nr");
    tables.close(QStringLiteral("dsAuswahl"));
    teiln.table().copyTo(tables.pathOf(QStringLiteral("dsAuswahl")),
                         {"lfd_nr", "name", "vorname", "verein", "verband", "geb_jahr", QStringLiteral("MÄ_L"), "ttr",
                          "gemeldet", "sperre", "internalnr"},
                         [lfd](const dbf::Row& r) { return r.table().integer(r.recno(), lfd) > 0; },
                         [lfd](const dbf::Row& r) { return store::teilnNrKey(r.table().integer(r.recno(), lfd)); });
    dbf::Cursor& ds = tables.open(QStringLiteral("dsAuswahl"));
    ds.setOrder(QStringLiteral("lfd_nr"));
    ds.first();
    return ds;
}

}  // namespace testing_support
