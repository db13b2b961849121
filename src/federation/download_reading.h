// Reading click-TT's participant download into the exchange tables, xml_ko_einlesen2, in two
// calls. The first asks for the file, reads and checks it, compares its tournament with the one
// stored and asks, and returns the staged tables (federation/download_tables.h); it writes
// nothing. The caller then runs its own checks (the new tournament its disciplines and persons,
// the refresh its disciplines) and, when they pass, makes the second call, which replaces
// Tournament, gnd_Player and Spieler_ttr, each through a temporary file and a rename.
//
// So a cancelled dialog, a refused file, a No to the question or a failed check of the caller
// leaves every table as it was. Both calls close every table before they return.
#pragma once

#include "federation/download_tables.h"

#include <optional>

namespace platform {
class Desk;
}  // namespace platform
namespace store {
class Tables;
}  // namespace store

namespace federation {

// The first call. zneueinlesen is the mode: kNeuEinlesen for a refresh, anything else a new
// tournament. nullopt stands for the result "Abbruch": the dialog cancelled, the file refused,
// or a question answered No; the operator has been told why.
std::optional<StagedDownload> xml_ko_einlesen2(store::Tables& tables, platform::Desk& desk,
                                               const QString& zneueinlesen);

// The second call: the three tables replaced by the staged ones. Throws dbf::Error, before any
// file is replaced, when another program holds one of them.
void replaceDownloadTables(store::Tables& tables, const DownloadTables& staged);
// The same with the error box naming the operation: false, with every table closed, when
// another program holds one of them.
bool replaceDownloadTables(store::Tables& tables, platform::Desk& desk, const DownloadTables& staged,
                           const QString& operation);

// Whether the file's tournament (its repaired name) is the stored one (the trimmed turn_name of
// Tournament's first row): the new tournament and the refresh alike take a name that begins with
// the stored one as the same, so a later download of it ("... 2024 (neu)") is no other
// tournament, and an empty stored name matches every name.
bool sameTournament(const QString& stored, const QString& repaired);

// The titles of the reading's refusals.
QString downloadRefusalTitle();  // "ACHTUNG:  Benötigt wird ein DownLoad-File von Click-tt"

}  // namespace federation
