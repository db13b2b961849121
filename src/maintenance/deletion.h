// Deleting brackets from the running tournament and the two steps of a new tournament. The
// deletion page only ticks and unticks its boxes; everything else happens here.
#pragma once

#include "maintenance/env.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace maintenance {

// The question every deletion asks first; true only for Yes.
bool frage_loeschen(platform::Desk& desk);

// Deletes the blocks of the given discipline codes from zeit and blanks their ko_disz fields;
// zeit is packed in any case. Returns the codes that were deleted (those that name a
// discipline). Leaves ko_disz and zeit (as dDisz) open.
QStringList felder_loeschen(store::Tables& t, const QStringList& codes);

// Cmd_Feld_loeschen: question, deletion, result message, fresh shared copies. nullopt when the
// operator said No; otherwise the deleted codes. Sets xDeleteFeld when any was deleted.
std::optional<QStringList> cmd_feld_loeschen(Env& env, const QStringList& tickedCodes,
                                             std::optional<bool>& xDeleteFeld);

// Step 1 of a new tournament, without a question: every bracket, the table list, the referee
// pool, the slips, the doubles, the referee log and the watched players go; disciplines and
// the tournament name and date are blanked; the participants stay.
void alles_loeschen(store::Tables& t, store::Settings& s);

// Cmd_listen_loeschen: question, alles_loeschen, message, fresh shared copies. True when done.
bool cmd_listen_loeschen(Env& env);

// Step 2 of a new tournament: all participants, refused while a bracket exists. True when
// the participants were deleted.
bool cmd_teiln_loeschen(Env& env);

// After brackets went: the results display and VYK get fresh copies of the brackets, the
// disciplines and the table list; while one of them failed zeit stays marked in the change
// log, and the next drawing copies again.
void frische_kopien(Env& env);

// The table list: every record blanked and renumbered " 1", " 2", ...; its row count stays.
void spiele_leeren(store::Tables& t);

// Every file "?_*.dbf" (letter case aside) directly inside the folder; nothing else, no
// subfolders. Missing folders are passed over.
void vyk_felder_loeschen(const QString& folder);

}  // namespace maintenance
