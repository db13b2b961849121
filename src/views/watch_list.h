// The watch list: the nine rows of ko_Blocker, record n being marker n, each a snapshot of a
// participant taken when he was chosen, and whether his markers are shown (aktiv). A row is free
// exactly when its participant number is 0: the test for a full list and the choice of the row
// to write both use this one rule, so no player is ever written over another.
#pragma once

#include <QString>

#include <vector>

namespace dbf {
class Cursor;
class Table;
}  // namespace dbf
namespace platform {
class Desk;
}  // namespace platform

namespace views {

// Blank rows appended until there are nine; mk = the record number in every row.
void prepareBlocker(dbf::Cursor& blocker);

// A line of the chooser's watch list.
struct WatchLine {
    int mk = 0;  // the record and marker number
    int lfd_nr = 0;
    QString nummer;  // the participant number right-aligned in four
    QString name;    // a blank and name_vorna
    QString marker;  // mk right-aligned in two
    bool aktiv = false;
    QString picture() const { return aktiv ? QStringLiteral("X3_Ein") : QStringLiteral("X_Aus"); }
};
// Fills the list: aktiv copied into akt_alt in every row, then a line per taken row.
std::vector<WatchLine> fillWatchList(dbf::Table& blocker);
// A click on a line: aktiv of marker mk (1..9) switched. Returns false when mk is out of range.
bool toggleAktiv(dbf::Table& blocker, int mk);
// The first free row among the first nine, 0 when the list is full.
int freeRow(const dbf::Table& blocker);

enum class AddOutcome { Added, Full, Duplicate, NothingChosen };
// "Blockierer Auswahl": the line the choice returned (number, name, first name, club and count
// joined by "§", or ""). A full list and a participant already listed are reported in their
// boxes and nothing is written.
AddOutcome addWatched(dbf::Table& blocker, platform::Desk& desk, const QString& chosenLine);
// "Clear Eintrag": the row of marker mk (1..9) blanked but for mk and akt_alt.
void clearWatched(dbf::Table& blocker, int mk);
// "Abbr.": aktiv as it stood at the last filling of the list.
void restoreAktiv(dbf::Table& blocker);

// A row whose markers are shown.
struct Watched {
    int mk = 0;
    int lfd_nr = 0;
    QString name_vorna;  // without trailing blanks
};
std::vector<Watched> activeWatched(const dbf::Table& blocker);

}  // namespace views
