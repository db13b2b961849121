/*
 * Turns the records a pair cursor shows into rows of trimmed box texts, walking it from first to
 * last and then handing it back through keepPosition, which the pick list uses too.
 */
#include "seeding/pair_rows.h"

#include "dbf/table.h"

namespace seeding {

std::vector<PairRow> pairRowsOf(dbf::Cursor& p) {
    // The names stand in the order of PairBox, since one index picks both the field and its box.
    static const char16_t* const kFields[kPairBoxes] = {
        u"lfdnr1", u"_name1",    u"_vorname1", u"_verein1",   u"_geb_jahr1", u"_MÄNL1", u"_ttr1", u"lfdnr2",
        u"_name2", u"_vorname2", u"_verein2",  u"_geb_jahr2", u"_MÄNL2",     u"_ttr2",  u"_ttrg"};
    std::vector<PairRow> rows;
    dbf::Table& t = p.table();
    int fields[kPairBoxes];
    for (int i = 0; i < kPairBoxes; ++i) fields[i] = t.requireField(QStringView(kFields[i]));
    const bool atEnd = p.eof();
    const int current = p.recno();
    for (bool ok = p.first(); ok; ok = p.next()) {
        PairRow row;
        row.recno = p.recno();
        for (int i = 0; i < kPairBoxes; ++i) row.boxes[size_t(i)] = t.str(row.recno, fields[i]).trimmed();
        if (row.boxes[Tx_LNr2] == QLatin1String("0")) row.boxes[Tx_LNr2].clear();
        rows.push_back(std::move(row));
    }
    keepPosition(p, atEnd, current);
    return rows;
}

void keepPosition(dbf::Cursor& c, bool atEnd, int current) {
    if (atEnd)
        c.goEof();
    else if (current > 0 && current <= c.table().recordCount() && c.visible(current))
        c.go(current);
    else
        c.first();
}

}  // namespace seeding
