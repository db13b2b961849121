// The persons and pairs of a participant download as the tournament takes them: who a row of
// Spieler_ttr is among the participants, what it writes into a participant, which doubles
// discipline an entry of two goes to and what its registration in Doppel_Mldg holds. The new
// tournament (federation/new_tournament.h) builds on these, and so does the refresh from a newer
// download, so that both tell persons and pairs apart the same way.
#pragma once

#include "dbf/table.h"

#include <QString>

#include <vector>

namespace federation {

// A row of Spieler_ttr as a participant: the fields of ko_teiln it fills, cut to their widths.
struct ParticipantPerson {
    QString name, vorname, verein, verband, gebJahr, maennl, ttr, internalnr;
};
ParticipantPerson participantPerson(const dbf::Row& spielerTtr);
// A row without name, first name and federation number: the empty second person of a pair
// whose partner is not registered yet. It becomes no participant.
bool namesNobody(const dbf::Table& spielerTtr, int recno);
// Writes the person's fields into a record of ko_teiln.
void writePerson(const dbf::Row& teiln, const ParticipantPerson& person);
// The person data a participant recognised again takes over: name, first name, club, district,
// birth year and rating. Sex mark and federation number stay.
void writePersonData(const dbf::Row& teiln, const ParticipantPerson& person);

// Who a person is: the federation number when there is one; a person without one by surname,
// first name, club and birth year at the participant fields' widths, so that such persons are
// told apart and never taken for one another. Equal keys are the same person.
QString personKey(const ParticipantPerson& person);
// The key of a participant already in ko_teiln.
QString participantKey(const dbf::Row& teiln);

// One doubles or mixed entry of the download: the rows of Spieler_ttr with its type and id.
struct DoublesEntry {
    QString type0;          // "Doppel", "Mixed"
    QString player;         // the entry id
    QString ageGroup;       // of its first row, trimmed
    std::vector<int> rows;  // record numbers in Spieler_ttr, in record order
};
// The entries whose trimmed type0 is neither "Einzel" nor blank, in the order of type0 and then
// the entry id, with the rows that name somebody. Grouping by both keeps an entry of one person
// (a partner missing) from taking the next entry's first person.
std::vector<DoublesEntry> doublesEntries(const dbf::Table& spielerTtr);
bool mixedEntry(const QString& type0);
// A doubles discipline of one sex is for women when its age group (or name) names them.
bool doublesForWomen(const QString& text);

// The doubles discipline of an entry: among the records of ko_disz whose code begins with "D_"
// and whose age group is not blank, those whose trimmed age group begins with the entry's; of
// them the first of the entry's kind (mixed: diff false, doubles: diff true). 0 when none.
int pairDiscipline(const dbf::Table& koDisz, const QString& ageGroup, bool mixed);

// Appends the registration of a pair to Doppel_Mldg: the discipline's code, name and diff, the
// entry's age group, the first participant and, when there is one, the second and the ratings'
// sum. Returns the record.
int appendPair(dbf::Table& doppel, const dbf::Row& disz, const QString& ageGroup, const dbf::Row& first,
               const dbf::Row* second);
// The pair's rating: the sum of the two ratings (a blank one counts 0), right-aligned in four.
QString ttrSum(const QString& first, const QString& second);

}  // namespace federation
