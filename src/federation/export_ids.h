// The click-TT ids of the collected matches: Player_hinzu for the singles rows (from the
// participants' player and age-group columns), Player_hinzu_Dop for the doubles and mixed rows
// (from the pairs' persons in Spieler_ttr). Both count the match numbers of their rows and mark
// a row ok (3) when both sides carry an id.
//
// Spieler_ttr of an old tournament lacks type0 as its 23rd field; the doubles pass then rebuilds
// the file with it (in one whole-file write) before it reads the persons.
#pragma once

#include "federation/export_row.h"

#include <QString>

#include <vector>

namespace platform {
class Desk;
}  // namespace platform
namespace store {
class Tables;
}  // namespace store

namespace federation {

// The singles rows. teiln is ko_teiln.
void player_hinzu(std::vector<ExportRow>& rows, const dbf::Table& teiln);

// The rows of one pass, "DOPPEL" or "MIXED". Without Spieler_ttr.dbf the pass shows its message
// and ends. Throws dbf::Error when Spieler_ttr cannot be read or rebuilt.
void player_hinzu_dop(std::vector<ExportRow>& rows, const dbf::Table& teiln, store::Tables& tables,
                      platform::Desk& desk, const QString& pass);

// The age group an id is looked for under: the row's discipline text, the one cut name
// "Seniorinnen/Senio" read in full.
QString singlesGroup(const QString& bemerkung);

// Spieler_ttr with type0 as its 23rd field: the other fields in their order, type0 inserted,
// every row's type0 "Einzel" for a single entry; a double entry takes the type of the one
// doubles or mixed competition of its age group in tournament (may be null), blank when there
// are two or none. Returns nullptr when the table has type0 in its place already.
dbf::TablePtr spielerTtrWithType0(const dbf::Table& spielerTtr, const dbf::Table* tournament);

}  // namespace federation
