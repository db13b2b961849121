/*
 * Both functions walk the table in record order and touch only records whose number is 0, so
 * unnumberedToNone must come last: after it numberUnnumbered finds nothing left to number.
 */
#include "participants/numbering.h"

#include "dbf/table.h"
#include "participants/free_numbers.h"
#include "platform/desk.h"

namespace participants {

int numberUnnumbered(dbf::Table& teiln, platform::Desk& desk) {
    const int f = teiln.requireField(u"lfd_nr");
    int last = highestNumber(teiln);
    for (int r = 1; r <= teiln.recordCount(); ++r) {
        if (teiln.integer(r, f) != 0) continue;
        // From 998 one more record gets 999; the next one bearing 0 ends the run.
        if (last + 1 > kMaxNumber) {
            desk.ok(QStringLiteral("LfdNr 999 = Max  ist erreicht !"));
            return kMaxNumber;
        }
        teiln.setNum(r, f, ++last);
    }
    return last;
}

int unnumberedToNone(dbf::Table& teiln) {
    const int f = teiln.requireField(u"lfd_nr");
    int n = 0;
    for (int r = 1; r <= teiln.recordCount(); ++r) {
        if (teiln.integer(r, f) != 0) continue;
        teiln.setNum(r, f, -1);
        ++n;
    }
    return n;
}

}  // namespace participants
