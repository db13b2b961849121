/*
 * Both functions walk ko_disz by record number and look up its discipline codes in zeit with a
 * linear scan from record 1. ko_disz_test writes the length of the run it finds to feld, and
 * Turnier_Sieger computes the record of the final from feld, so feld has to match the present zeit
 * records before champions are taken. Field values are written to ko_disz alone; zeit is read.
 */
#include "store/consistency.h"

#include "store/tables.h"

namespace store {

void ko_disz_test(Tables& t) {
    dbf::Cursor& zeit = t.use(QStringLiteral("zeit"), QStringLiteral("dDisz"));
    dbf::Cursor& disz = t.use(QStringLiteral("ko_disz"), QStringLiteral("ko_disz"));
    zeit.setOrder({});
    zeit.clearFilter();
    disz.clearFilter();
    dbf::Table& z = zeit.table();
    const int zDisz = z.requireField(u"disz");
    dbf::Table& d = disz.table();
    for (int r = 1; r <= d.recordCount(); ++r) {
        dbf::Row row = d.row(r);
        const QString code = row.str("disz");
        if (code.trimmed().isEmpty()) continue;
        // the block: the first run of records whose code is exactly this one
        int first = 0, len = 0;
        for (int k = 1; k <= z.recordCount(); ++k) {
            if (z.str(k, zDisz) == code) {
                first = k;
                break;
            }
        }
        // first + len is the next record to test, and the bound is checked before that record is
        // read. Records 33 to 64 with one code give first 33 and len 32; a second run of the same
        // code further down is not counted.
        if (first > 0)
            while (first + len <= z.recordCount() && z.str(first + len, zDisz) == code) ++len;
        if (first == 0) {
            row.setLogic("akt", false);
            row.setLogic("sperre", false);
            row.setNum("feld", 0);
        } else if (row.trimmed("bemerkung").isEmpty()) {
            // Without a name here Turnier_Sieger would pass over the row. A name that is already
            // there is kept by the branch below.
            row.setStr("bemerkung", code);
            row.setNum("feld", len);
            row.setLogic("akt", true);
            row.setLogic("sperre", false);
            if (code.startsWith(QLatin1Char('D'))) {
                row.setLogic(u"MÄ_L", true);
                row.setLogic("diff", false);
            }
        } else {
            row.setLogic("akt", true);
            row.setNum("feld", len);
        }
    }
    zeit.first();
    disz.first();
}

void Turnier_Sieger(Tables& t) {
    dbf::Cursor& zeit = t.use(QStringLiteral("zeit"), QStringLiteral("zeit2"));
    dbf::Cursor& disz = t.use(QStringLiteral("ko_disz"), QStringLiteral("ko_disz2"));
    dbf::Table& z = zeit.table();
    dbf::Table& d = disz.table();
    const int recs = z.recordCount();
    const int zDisz = z.requireField(u"disz");
    // Emptying the rows first keeps a discipline without a decided final from showing an earlier
    // champion.
    for (int r = 1; r <= d.recordCount(); ++r) {
        dbf::Row row = d.row(r);
        row.setNum("g1_nr", 0);
        row.setNum("g1_pnr", 0);
        row.blank("gew1_name");
    }
    for (int r = 1; r <= d.recordCount(); ++r) {
        dbf::Row row = d.row(r);
        if (row.trimmed("bemerkung").isEmpty()) continue;
        const QString code = row.str("disz");
        const int feld = int(row.integer("feld"));
        int first = 0;
        for (int k = 1; k <= recs; ++k) {
            if (z.str(k, zDisz) == code) {
                first = k;
                break;
            }
        }
        if (first == 0) continue;
        // With first 33 and feld 32 this is record 48, the sixteenth of the block.
        const int final = first - 1 + feld / 2;
        // a final on the last record or beyond it belongs to a block cut short: no champion
        if (final < 1 || final >= recs) continue;
        dbf::Row fin = z.row(final);
        if (fin.trimmed("gew").isEmpty()) continue;
        row.setNum("g1_nr", double(fin.integer("g_nr1")));
        row.setNum("g1_pnr", double(fin.integer("g_nr2")));
        // gew is 22 characters wide and gew1_name 17, hence the cut.
        row.setStr("gew1_name", fin.str("gew").left(17));
    }
    t.close(QStringLiteral("zeit2"));
    t.close(QStringLiteral("ko_disz2"));
}

}  // namespace store
