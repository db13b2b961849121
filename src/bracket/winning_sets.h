// Matches played to four winning sets: from the round the discipline names in SÄTZE_5_AB.
#pragma once

#include <QString>

namespace dbf {
class Table;
}  // namespace dbf
namespace store {
class Tables;
}  // namespace store

namespace bracket {

// Rewrites satz_5 of every record of the discipline's block from the setting (stored value,
// blank-padded): blank = never, "Finale", "1/2 Finale", "1/4 Finale", "1/8 Finale", "von Beginn".
void gew_saetze_4ab(store::Tables& tables, const QString& saetze5ab, const QString& code, int feld);
// The same on a table of zeit's fields, touching no cursor (the seeding save keeps its filter).
void gew_saetze_4ab(dbf::Table& zeit, const QString& saetze5ab, const QString& code, int feld);

// Whether a record of round mal (as stored) in an n-field plays to four winning sets.
bool fourWinningSets(const QString& saetze5ab, int mal, int n);

}  // namespace bracket
