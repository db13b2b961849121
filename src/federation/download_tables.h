// The exchange tables made from a participant download that was read (federation/download_file.h):
// Tournament (one row per competition, the file's head and each start tag byte for byte),
// gnd_Player (one row per person and entry) and Spieler_ttr (gnd_Player joined with the ranking
// table ttr_Tabelle when there is one). They are built in memory, as the "staged" tables, and
// replace the files only in a second step, after the caller's own checks
// (federation/download_reading.h).
//
// The values that go back to click-TT keep the file's bytes, cut only at a whole character of
// the file's encoding; the names, clubs and age groups that the desk shows and compares are
// repaired into the code page.
#pragma once

#include "dbf/table.h"
#include "federation/download_file.h"

#include <QString>

#include "platform/desk.h"

namespace federation {

// The modes of the reading.
inline const QString kNeuesTurnier = QStringLiteral("Neues_Turnier");
inline const QString kNeuEinlesen = QStringLiteral("Neu_Einlesen");

struct DownloadTables {
    dbf::TablePtr tournament;  // Tournament
    dbf::TablePtr gndPlayer;   // gnd_Player
    dbf::TablePtr spielerTtr;  // Spieler_ttr
};

struct StagedDownload {
    DownloadTables tables;
    int blankRatings = 0;  // Spieler_ttr rows whose ttr is still blank
    // The reading's result: that count right-aligned in four characters.
    QString result() const;
};

// Spieler_ttr's structure: the store's, whose last three fields take the widths of a reading with
// a ranking table (ttr_2 4, bezirk_2 15, verein_2 30) when there is one.
dbf::Structure spielerTtrStructure(bool withRanking);

// Builds the three tables. The messages of the reading go to the desk: a start tag too long for
// the upload, and (except in a refresh) the persons each competition added. akCode and
// ttrTabelle may be null (no age classes, no ranking table).
StagedDownload stageDownload(const DownloadFile& file, const QString& path, const dbf::Table* akCode,
                             const dbf::Table* ttrTabelle, bool refresh, platform::Desk& desk);

// The box of a competition whose start tag is too long for the upload (over 508 bytes): the
// reading shows it, and the upload names the competition so again when it leaves it out.
// ageGroup0 is the age group as in the file.
platform::Message startTagTooLong(const QByteArray& ageGroup0);

// A person's names as gnd_Player holds them: surname, first name, the two joined (cut at 20)
// and the club, repaired; met195 for the utf8 mark.
struct PersonNames {
    QString nachname, vorname, name, verein;
    bool met195 = false;
};
PersonNames personNames(const DownloadPerson& p);

}  // namespace federation
