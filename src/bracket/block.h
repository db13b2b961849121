// Making a discipline's block in zeit and writing decided matches into it, at the level of the
// records (the seeding save, bracket files, the demo tournament and the tests use it).
#pragma once

#include <QString>

#include <vector>

namespace dbf {
class Table;
}  // namespace dbf

namespace bracket {

struct Entrant {
    int nr = 0;    // participant number; 0 = empty slot (bye)
    int pnr = 0;   // doubles partner
    QString text;  // display text of the slot (spi)
};

// The slot texts every writer of a slot builds: singles "  7-Name Vorname"; pairs the first
// surname (whole and a blank when shorter than 10, else its first 10 characters), "/ ", the
// second surname. Cut to the 22 characters of spi.
QString singlesText(int nr, const QString& name, const QString& vorname);
QString pairText(const QString& name1, const QString& name2);
// The same texts whole, as a slot label shows them until the page is drawn again.
QString singlesLabelText(int nr, const QString& name, const QString& vorname);
QString pairLabelText(const QString& name1, const QString& name2);

// Appends a new block of n records for the code at the end of zeit: setz_nr 1..n, both states
// "g+", mal by position, slot sides from the entrants (missing ones empty), r1 "*" when the
// third place is played else " ", satz_5 from the four-winning-sets setting. Returns anf.
int appendBlock(dbf::Table& zeit, const QString& code, int n, const std::vector<Entrant>& entrants, bool platz3,
                const QString& saetze5ab = {});

// Writes the decision of node k of the block after anf: both player sides "w", the winner
// (the upper player when upperWins) into the node's winner side with state "g+", the result.
// A bye is the same with the empty side losing. Returns false when the player sides are not
// both named or have no bye.
bool writeDecision(dbf::Table& zeit, int anf, int k, bool upperWins, const QString& ergebnis = {});

}  // namespace bracket
