// Where watched players stand: their open positions in every block of zeit, the candidates of
// the choice of a watched player (beob_wahl) with its work table tmp_Beob0, and the disciplines
// window's list of the disciplines a player is still in.
#pragma once

#include "platform/desk.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace dbf {
class Table;
}  // namespace dbf
namespace store {
class Tables;
}  // namespace store

namespace views {

// An open position of a participant: the record's discipline, its position and which side.
struct OpenPlace {
    int lfd_nr = 0;
    QString disz;
    int setz_nr = 0;
    bool winnerSide = false;
    bool operator==(const OpenPlace&) const = default;
};
// One pass over zeit for the given participants (numbers above 0): their open slot and winner
// sides, in record order, a record's slot side before its winner side.
std::vector<OpenPlace> openPlaces(const dbf::Table& zeit, const std::vector<int>& numbers);

// The line the choice returns: the number without leading blanks, name, first name and club
// in their full field widths and the count right-aligned in two, joined by "§".
QString beobLine(int nr, const QString& name, const QString& vorname, const QString& verein, int count);
// The candidates of beob_wahl: one work row per open position of every participant (both
// partners of a pair), written to tmp_Beob0 in the working folder; grouped by participant with
// the number of rows, most first, then by name and first name.
std::vector<platform::WatchCandidate> beobCandidates(store::Tables& tables);

// list_anzeige of the disciplines window: the names of the disciplines in which participant nr
// has an open position and which have no champion yet, by name.
QStringList list_anzeige(store::Tables& tables, int nr);

}  // namespace views
