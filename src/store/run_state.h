// The program-wide run values, each held once and passed by reference.
#pragma once

#include "store/change_log.h"

#include <QString>

namespace store {

struct RunState {
    int tversatz = 0;            // rounds cut off at the left of the bracket page
    int tskip = 1;               // 2 to the power tversatz
    int s1 = 0, s2 = 0, s3 = 0;  // the clicked match: clicked side, opposite side, node (0 = none)
    QString farb;                // "farb1" or "farb2": which side of those records is meant
    bool sp_ein = false;
    QString fxdisz;  // discipline chosen on the bracket pages
    int fxfldg = 0;  // its field size
    int ct = 0;      // occupied tables
    QString last_disz_aufruf;
    bool ergebnis_eingabe_aktiv = false;
    ChangeLog changes;  // the tables changed since their shared copies were written
    // The club of the participants list's club filter (in capitals, 14 characters, or "-OHNE"
    // for the participants without a club); the federation choice's district filter shares it.
    QString mFilter1;
    // The year bound of the birth-year filters (the seeding page's and the doubles page's).
    QString jahr_Filter;
};

}  // namespace store
