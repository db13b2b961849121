// Backup of the tournament tables into a folder and their restore from there.
#pragma once

#include "maintenance/env.h"

#include <QString>

#include <functional>

namespace maintenance {

// The backup folder under the working folder.
inline constexpr const char* kCopyFolder = "KO__COPY";

// The folder a backup writes into and a restore reads from: "KO__COPY" under the working
// folder when the shown folder is the working folder, else the shown folder.
QString backupFolder(const QString& workFolder, const QString& shownFolder);

// One folder name from what the operator typed: blanks become "_"; empty when it cannot be
// one safe folder name (separators, "..", drive letters, characters Windows refuses).
QString safeFolderName(const QString& typed);

// Copies one file; replaced in the tests by a copier that fails on purpose.
using FileCopier = std::function<bool(const QString& from, const QString& to)>;
bool copyFileReplacing(const QString& from, const QString& to);

// The backup into the folder. True when every file was written and put in place: only then
// "Speichern beendet !" is shown. A failure leaves the folder's previous backup as it was.
bool backup(Env& env, const QString& target, const FileCopier& copy = copyFileReplacing);

enum class RestoreResult {
    Stopped,     // no backup there, No to the question, a bad or missing main table: nothing changed
    Incomplete,  // restored, but koconfig or Doppel_Mldg was missing (the shared folder untouched)
    Done,        // restored and copied to the shared folder
    Failed,      // the check after the restore could not run (its box was shown)
};

// The restore from the folder. The window's own copies of the tournament name, date and
// scanning switch follow the restored configuration (p may be null).
RestoreResult restore(Env& env, const QString& source, store::FormsetState* p = nullptr,
                      const FileCopier& copy = copyFileReplacing);

// The start's steps that keep the table list and ko_disz in line with the blocks: the table
// list numbered by record (12 rows when empty), the table count following it, the occupied
// tables counted into ct, field sizes and flags from the blocks, the champions.
bool tabellen_abgleich(Env& env);

// The referee pool's still-in-tournament letters of every champion and partner.
void sieger_schiri_buchstaben(store::Tables& t);

}  // namespace maintenance
