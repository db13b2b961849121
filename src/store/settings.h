// The configuration read from koconfig, and the program-wide run values. Both are owned by
// the program and passed by reference.
#pragma once

#include <QString>

namespace store {

class Tables;

struct Settings {
    bool mit = false;            // matches are called to tables
    bool iri = false;            // losers umpire (only with calling)
    int tischanz = 0;            // number of playing tables
    QString mtisch_form;         // "JA", "NEIN", or "" until read / after a configuration save
    int m_1er_2er = 1;           // rows of the table-occupancy window
    bool platz_3_spiel = false;  // third place is played
    bool mbarcode_ein = false;   // barcode scanning on
    QString turnier_name;
    QString turnier_datum;
};

// Reads the settings from the first record of the open koconfig (alias "koconfig"); a table
// without a record reads as false, 0 and blanks.
void readSettings(Tables& tables, Settings& s);

}  // namespace store
