/*
 * Writes four working tables and leaves each open under its own name: three are sorted or filtered
 * copies of stored tables, the fourth is a fresh list of numbers. The alias of a copy is closed
 * before its file is written anew and opened again afterwards, so cursors from an earlier call are
 * no longer valid.
 */
#include "store/work_copies.h"

#include "store/definitions.h"
#include "store/index_tags.h"
#include "store/tables.h"

namespace store {

namespace {

// The sort key of a pair's rating sum: its text, as the field holds it right-aligned; a text
// that does not begin with a number ("ab", blank) sorts as the rating 0, after every rated pair.
QString ratingSumKey(const QString& ttrg) {
    int i = 0;
    while (i < ttrg.size() && ttrg.at(i) == QLatin1Char(' ')) ++i;
    // The leading blanks stay because keys compare as text: " 950" sorts below "1534", while "950"
    // would sort above it.
    if (i < ttrg.size() && ttrg.at(i).isDigit()) return ttrg;
    return QStringLiteral("   0");
}

}  // namespace

void makeDoppMldg(Tables& t) {
    t.close(QStringLiteral("Dopp_Mldg"));
    dbf::Cursor& d = t.open(QStringLiteral("Doppel_Mldg"));
    d.table().pack();
    dbf::Query q;
    const int ttrg = d.table().requireField(u"_ttrg");
    q.order = [ttrg](const dbf::Row& r) { return ratingSumKey(r.table().str(r.recno(), ttrg)); };
    q.descending = true;
    // every record, whatever the deleted switch says: the pack has just removed the marked ones
    dbf::select(d.table(), q)->saveAs(t.pathOf(QStringLiteral("Dopp_Mldg")));
    // Closed even if the caller had it open before; only the sorted copy stays open.
    t.close(QStringLiteral("Doppel_Mldg"));
    t.open(QStringLiteral("Dopp_Mldg"));
}

void makeSAuswahl(Tables& t) {
    t.close(QStringLiteral("sAuswahl"));
    // Throws when ko_teiln is not open; makeDsAuswahl() opens it itself.
    dbf::Cursor& teiln = t.cursor(QStringLiteral("ko_teiln"));
    dbf::Structure fields = def::ko_teiln();
    fields.push_back(dbf::L(QStringLiteral("_Null")));
    dbf::TablePtr copy = dbf::Table::createTemp(fields);
    const int lfd = teiln.table().requireField(u"lfd_nr");
    copy->appendFrom(teiln.table(),
                     [lfd](const dbf::Row& r) { return !r.deleted() && r.table().integer(r.recno(), lfd) > 0; });
    const int sperre = copy->requireField(u"sperre");
    // Cleared in the copy only; ko_teiln keeps its own marks.
    for (int r = 1; r <= copy->recordCount(); ++r) copy->setLogic(r, sperre, false);
    copy->saveAs(t.pathOf(QStringLiteral("sAuswahl")));
    dbf::Cursor& s = t.open(QStringLiteral("sAuswahl"));
    s.setOrder(QStringLiteral("lfd_nr"));
    const int slfd = s.table().requireField(u"lfd_nr");
    // Lets through only records numbered 999999, so the other players stay hidden until the filter
    // is changed.
    s.setFilter([slfd](const dbf::Row& r) { return r.table().integer(r.recno(), slfd) == 999999; });
    s.first();
}

dbf::Cursor& makeDsAuswahl(Tables& t) {
    static const QStringList kFields = {
        "lfd_nr", "name",     "vorname", "verein",    "verband", "geb_jahr", QStringLiteral("MÄ_L"),
        "ttr",    "gemeldet", "sperre",  "internalnr"};
    dbf::Cursor& teiln = t.use(QStringLiteral("ko_teiln"));
    // This changes the shared ko_teiln alias itself: a filter set by other code is gone afterwards
    // and the order stays lfd_nr.
    teiln.clearFilter();
    teiln.setOrder(QStringLiteral("lfd_nr"));
    const int lfd = teiln.table().requireField(u"lfd_nr");
    t.close(QStringLiteral("dsAuswahl"));
    // Takes the listed fields of records numbered above 0, written in the order of teilnNrKey.
    teiln.table().copyTo(
        t.pathOf(QStringLiteral("dsAuswahl")), kFields,
        [lfd](const dbf::Row& r) { return r.table().integer(r.recno(), lfd) > 0; },
        [lfd](const dbf::Row& r) { return teilnNrKey(r.table().integer(r.recno(), lfd)); });
    dbf::Cursor& ds = t.open(QStringLiteral("dsAuswahl"));
    ds.setOrder(QStringLiteral("lfd_nr"));
    ds.first();
    return ds;
}

dbf::Cursor& makeAnmelde(Tables& t) {
    dbf::Cursor& a = t.create(QStringLiteral("anmelde"), {dbf::N(QStringLiteral("nr"), 2)});
    // The field nr is two digits wide, so kAnmeldeRows must not exceed 99.
    for (int nr = 1; nr <= kAnmeldeRows; ++nr) a.table().row(a.table().appendBlank()).setNum("nr", nr);
    a.first();
    return a;
}

}  // namespace store
