// A participant's changed name handed on to the brackets: every slot text and winner text of
// zeit that names the participant, in all disciplines, rounds and states, is written anew.
// Singles texts are built as every slot writer builds them; a doubles text written here joins
// the two surnames with a "/" and no blank. When the first player's partner is no participant
// any more, the old text keeps its part from the last "/". No other table takes the new name:
// the table list, the referee pool, the champion, the doubles registrations and the seeding
// work copy keep the old one.
#pragma once

#include <QString>

namespace dbf {
class Table;
}  // namespace dbf

namespace participants {

// The participant number nr is now called name (surname) and vorname. zeit needs the tags n1,
// n2, g1 and g2; a partner is looked up by number among all participants of teiln, whatever
// the list shows. Returns how many texts were written.
int name_in_zeit(dbf::Table& zeit, const dbf::Table& teiln, int nr, const QString& name, const QString& vorname);

// The doubles texts of the hand-off: the first player's new name with the partner's surname,
// or with the old text's part from its last "/" when the partner is not found (nullptr); and
// the old text up to its last "/" with the partner's new name.
QString pairTextFirst(const QString& name, const QString* partnerName, const QString& oldText);
QString pairTextPartner(const QString& oldText, const QString& name);

}  // namespace participants
