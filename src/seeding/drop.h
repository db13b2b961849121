// Placing by drag and drop on the seeding page, as plain data: a drop names the control the
// mouse was pressed on and the control it was released over, and one table decides what the
// drop does. The page only finds the two controls; the operations behind the decisions work on
// the slot labels of the page model, the work copy SetzDisz and the pick list sAuswahl. A drop
// that the table refuses changes nothing and shows nothing (a decided match or a bye answers
// with a short info box), so no drop can lose an entrant from both the list and the field.
#pragma once

#include <QString>

#include <utility>

namespace seeding {

struct PageModel;

// One end of a drag.
struct DropEnd {
    enum class Kind {
        Slot,      // slot label F<n> (n odd) of the shown page
        PickList,  // the pick list in_Grid1 as a whole
        PairList,  // the pair list Grid3 as a whole
        PickCell,  // a number or name cell of a pick-list row
        PairCell,  // a field of a pair row of the pair list
    };
    Kind kind = Kind::Slot;
    int n = 0;      // Slot: the label number; cells: the column
    int recno = 0;  // cells: the row's record (sAuswahl or Dopp_Mldg)

    static DropEnd slot(int label) { return {Kind::Slot, label, 0}; }
    static DropEnd pickList() { return {Kind::PickList, 0, 0}; }
    static DropEnd pairList() { return {Kind::PairList, 0, 0}; }
    static DropEnd pickCell(int column, int recno) { return {Kind::PickCell, column, recno}; }
    static DropEnd pairCell(int column, int recno) { return {Kind::PairCell, column, recno}; }
    bool isList() const { return kind == Kind::PickList || kind == Kind::PairList; }
    bool isCell() const { return kind == Kind::PickCell || kind == Kind::PairCell; }
    bool operator==(const DropEnd&) const = default;
};

// What a drop does (the rows of the dispatcher's table).
enum class DropAction {
    None,         // refused: nothing changes, nothing is shown
    FreilosInfo,  // onto a decided match or a bye: "zuerst Freilos zurücknehmen."
    Place,        // a participant from the pick list onto a slot
    PlacePair,    // a pair from the pair list onto a slot
    TakeOff,      // a slot's entrant back onto the pick list
    TakeOffPair,  // a slot's pair back onto the pair list
    Move,         // onto an empty slot
    Swap,         // onto an occupied slot
};

// The dispatcher's decision for source dropped on target, reading the slot labels' captions
// and states from the model.
DropAction dropAction(const DropEnd& source, const DropEnd& target, const PageModel& m);

// A slot label's state counts as ready when it begins with "g+" or is empty.
bool stateReady(const QString& comment);
// The numbers a slot label's Tag holds: before and after "/" (0 when missing).
std::pair<int, int> tagNumbers(const QString& tag);

}  // namespace seeding
