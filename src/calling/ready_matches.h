// The matches that can be called now. Each opening of the possible-matches page walks every
// bracket in zeit and collects the matches whose two sides are ready ("g+"), named and
// unlocked, with their discipline, round, players, the records of their sides, the table and
// time planned for them and the slip mark, then names the rounds from the round-name table
// ko_fbez and counts the matches per round and discipline. The third-place matches that are
// ready follow when the third place is played.
//
// Both work tables stay in the working folder between runs and hold nothing that is not
// rebuilt at once: one that is missing, of a foreign structure or refused by the engine is made
// anew without a word. ko_paare is replaced whole at every build, through a temporary file, so
// a crash leaves the old list or the new one; a failure to write it throws dbf::Error and leaves
// the brackets untouched.
#pragma once

#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace dbf {
class Cursor;
class Table;
}  // namespace dbf
namespace store {
class Tables;
}  // namespace store
namespace bracket {
struct Context;
struct SideFields;
}  // namespace bracket

namespace calling {

// One row of ko_paare: one match ready to be called.
struct PaarRow {
    QString disz;      // discipline code
    QString spieler1;  // names of both sides, 16 characters
    QString spieler2;
    QString disziplin;  // the discipline's name
    QString runde;      // "_1".."_9", "_Z" for the third place
    int feld = 0;
    bool sperre = false;                  // the discipline is locked
    int spNr1 = 0, pNr1 = 0, recno1 = 0;  // first side: number, partner, record (third place: its node)
    int spNr2 = 0, pNr2 = 0, recno2 = 0;  // second side (third place: recno2 0)
    bool schizetl = false;                // a slip has been printed for the match
    QString ruBez;                        // the round's name, blank for a field size without names
    int paCount = 0;                      // the run's length on the first row of each run of equal sort0
    QString tisch;                        // planned table (t_1), two characters
    QString zeit;                         // planned time (z_1), four digits
    QString sort0;                        // Runde + the discipline's sort code
    QString key0;                         // the tree node's key, given by the page
};

// A discipline with a bracket (akt), as the walks look it up by code.
struct ReadyDiscipline {
    QString name;
    int feld = 0;
    bool sperre = false;
};
using ReadyDisciplines = std::map<QString, ReadyDiscipline>;

// The discipline's sort code: the code for singles, "X_" and the last character for doubles,
// so that every round lists its singles before its doubles.
QString sortCode(const QString& disz);

// The work tables, open under their own names: ko_fbez with its six rows of round names,
// ko_paare as it was. Each is made anew when missing, of another structure or damaged.
dbf::Cursor& prepareFbez(store::Tables& tables);
dbf::Cursor& preparePaare(store::Tables& tables);
// The round name that ko_fbez gives a match of round level mal (1..9) in a field of feld
// places; empty for a size or level it does not name.
QString roundName(store::Tables& tables, int feld, int mal);

// paare1_suche: one walk over the visible records of zeit (all records for round 1, those of
// one level later), taking the sides two by two from the start of each discipline's run and
// starting anew at every change of discipline. level 0 walks the slot sides (round 1), level L
// the winner sides of the level-L nodes (round L + 1). Appends a row per ready pair.
void paare1_suche(const dbf::Table& zeit, const std::vector<int>& visible, const bracket::SideFields& side, int level,
                  const ReadyDisciplines& disciplines, std::vector<PaarRow>& rows);

// paare_suchen: the ready matches of rounds 1 to 9 in the order the walks found them, with
// the table, time and slip mark of their nodes, their round names and the counts. Leaves
// ko_disz filtered to the disciplines with a bracket, zeit without filter on its first record.
std::vector<PaarRow> paare_suchen(bracket::Context& ctx);
// paare_3platz_su: appends the ready third-place matches, in the order of ko_disz.
void paare_3platz_su(bracket::Context& ctx, std::vector<PaarRow>& rows);
// Both, as each opening of the page builds them.
std::vector<PaarRow> readyMatches(bracket::Context& ctx);

// The indexes of the rows in sort0 order; rows of equal sort0 keep their order.
std::vector<size_t> sortOrder(const std::vector<PaarRow>& rows);
// ko_paare replaced by the rows in the given order, in one piece, and opened in sort0 order.
void writeKoPaare(store::Tables& tables, const std::vector<PaarRow>& rows);
// The row of ko_paare whose key0 is the key.
std::optional<PaarRow> paarOfKey(store::Tables& tables, const QString& key);

}  // namespace calling
