// Calling a match to a table: the match key, the free-table choice, the referee from the pool,
// the confirmation, and the writes into the node, the table row, the pool, the states and the
// locks.
#pragma once

#include <QString>

namespace dbf { class Table; }

namespace bracket {

struct Context;

// The key with its seconds raised by one: the last two characters become the number right-
// aligned in two ("10:15: 8"); the minutes never change (59 becomes 60).
QString ztxRaised(const QString& key);
// ztx_vergeben: the key of the clock time, raised while it stands in zeit (every discipline), at
// most three times; the key after the third raise is used even when it is taken.
QString ztx_vergeben(Context& ctx, const QString& key);
QString ztx_vergeben(const dbf::Table& zeit, const QString& key);

// The name menu's "Spiel aufrufen !": the page in front (3 or 4) is remembered for the redraw,
// the match is found from label n with tag t and must be ready, named and unlocked.
void mnu1a_spi_aufruf(Context& ctx, int page, int n, int t);
// spiel_aufruf: the call of the match in hand (s1, s2, s3, farb).
void spiel_aufruf(Context& ctx);

// The number of occupied tables (rows of spiele with a key).
int occupiedTables(Context& ctx);

// What a call writes: the node's table, time, referee, key and slip mark, and the table row
// with the time, referee, discipline and both sides (name, number, partner).
struct CallSide {
    QString name;
    int nr = 0;
    int pnr = 0;
};
struct CallData {
    int tisch = 0;
    QString key;
    int schiNr = 0;
    QString schiText;
    QString bem;
    CallSide first, second;
};
void writeCallRecords(Context& ctx, int nodeRec, int tischRec, const CallData& call);

}  // namespace bracket
