// Open positions: the places in the brackets from which a participant still has a match to
// play. A side holds a participant as its first member or, in doubles, as the partner; the
// place is open while the side's state is not "w" (decided, bye or out) - a blank state counts
// as open. The winner side of a decided final keeps its state, so the champion stays open there.
#pragma once

#include <QString>

namespace bracket {
struct SideFields;
}  // namespace bracket
namespace dbf {
class Table;
}  // namespace dbf

namespace views {

// A side state that still has a match to play.
bool openState(const QString& farb);

// Side of record r of zeit (bracket::kSlotSide or kWinnerSide) holding participant nr (> 0).
bool holds(const dbf::Table& zeit, int r, const bracket::SideFields& side, int nr);
// ... and open.
bool openPosition(const dbf::Table& zeit, int r, const bracket::SideFields& side, int nr);

}  // namespace views
