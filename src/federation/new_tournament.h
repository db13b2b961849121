// A new tournament from click-TT's participant download (Cmd_Click_tt on the deletion page): the
// file is read, everything of the previous tournament is deleted, each competition becomes a
// discipline (singles in records 1 to 15 of ko_disz, doubles and mixed in 16 to 27), each person
// a numbered participant with the singles registrations, each doubles or mixed entry a record of
// Doppel_Mldg; the tournament's name is stored and the new tables go to the shared folder.
//
// Everything that can stop the click is checked on the staged download before anything is
// deleted: too many disciplines, a singles entry whose competition made no discipline, more
// persons than participant numbers. A stop leaves the old tournament whole, the exchange tables
// included. Once the deletion has run, the new tournament is written to its end; a table
// refused on the way gets the error box.
#pragma once

#include "federation/download_tables.h"
#include "maintenance/env.h"
#include "platform/desk.h"

#include <functional>
#include <vector>

namespace federation {

// What the click makes of one record of ko_disz.
struct DisciplineDefinition {
    int recno = 0;  // 1..27
    QString bemerkung, ageGroup, auswahl;
    bool doubles = false;
    bool maennl = false;  // MÄ_L and diff of a doubles record
    bool diff = false;
};

struct NewTournamentPlan {
    std::vector<platform::Message> refusal;  // the messages of a failed check; empty when it passes
    QString turnierName;                     // trimmed turn_name of Tournament's first row
    std::vector<DisciplineDefinition> disciplines;
    bool doublesDisciplines = false;  // a competition made a doubles discipline
    // The participants in the order of entry, not numbered yet (ko_teiln's structure).
    dbf::TablePtr teiln;
};

// The most participants the numbers 1 to 999 hold.
inline constexpr int kMaxParticipants = 999;

// Works the disciplines and participants out from the staged tables. koDisz gives each record's
// code and sign (everything else of it is deleted before the new tournament is written).
NewTournamentPlan planNewTournament(const DownloadTables& staged, const dbf::Table& koDisz);

struct NewTournamentOutcome {
    bool deleted = false;   // the old tournament is gone (false: nothing changed)
    bool complete = false;  // and the new one is written whole
    QString turnierName;
};

// Cmd_Click_tt's click. freeze(true) stops the main window's repaint while the file is read,
// freeze(false) releases it. Every table is closed at the end.
NewTournamentOutcome ctt_neues_turnier(maintenance::Env& env, const std::function<void(bool)>& freeze);

}  // namespace federation
