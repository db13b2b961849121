// The singles registration that the seeding page writes into ko_teiln: the discipline's mark
// "J" and its age group, the column agegroup1 .. agegroup15 numbered by the code's last letter.
#pragma once

#include <QString>

namespace dbf {
class Row;
}  // namespace dbf

namespace seeding {

// Registers the participant of that ko_teiln record for the singles discipline code ("E_A" ..
// "E_O") of the name bem.
void registerForSingles(const dbf::Row& participant, const QString& code, const QString& bem);

}  // namespace seeding
