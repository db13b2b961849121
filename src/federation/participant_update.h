// What a refresh from a newer click-TT download writes into a participant it has recognised,
// shared by the refresh (federation/refresh.h) and the manual matching window
// (federation/hand_matching.h): the singles discipline a download row belongs to, the
// registration it brings, and the done mark "P" that both leave on the participant (ko_teiln.j)
// and on the download row (Spieler_ttr.utf8). The person data is federation/download_entries.h's.
#pragma once

#include "dbf/table.h"

#include <QString>

namespace federation {

// The done mark of the refresh.
inline const QString kDone = QStringLiteral("P");
bool isDone(const QString& mark);

// The singles discipline of a download row's age group: the first of records 1 to 15 of ko_disz
// whose name is the age group's first 17 characters (the width of the name). 0 when none.
int singlesDiscipline(const dbf::Table& koDisz, const QString& ageGroup);

// Applies a singles row of Spieler_ttr to a participant: age group and entry id of discipline
// k, and its registration mark "J". Marks the participant had before stay.
void applySingles(const dbf::Row& teiln, const dbf::Row& spielerTtr, const dbf::Row& discipline, int k);

// Blanks agegroup1 to agegroup15.
void blankAgeGroups(const dbf::Row& teiln);

}  // namespace federation
