// Deletion marks and the purge of the participants form. A mark sets a participant aside: it
// stays in ko_teiln and in the list, and the seeding and doubles pages leave it out. The purge
// removes the marked participants for good, except those another part of the tournament still
// holds by their number: a slot side of any bracket in zeit (first player or partner), or a
// stored doubles registration in Doppel_Mldg (either player). Those lose their mark and stay, so
// a freed number never seats the wrong person in a bracket or a later draw. A participant with
// the number 0 holds no place anywhere and goes without a test.
//
// The purge compacts ko_teiln in one crash-safe whole-file write; the records are numbered anew,
// so the list and the entry panel stand on the first participant afterwards, loaded again. A
// purge that removed participants counts as a change of the participants, so that leaving the
// form hands the shared folder a copy without them.
#pragma once

namespace platform {
class Desk;
}  // namespace platform
namespace store {
class Tables;
struct RunState;
}  // namespace store

namespace participants {

class EntryPanel;
class ParticipantList;

// The button Cmd_markieren: the list's current participant marked, or unmarked when it is; a new
// entry being typed only ends. Does not mark ko_teiln in the change log.
void cmd_markieren(EntryPanel& panel);

struct PurgeOutcome {
    int marked = 0;  // marked when the purge began
    int kept = 0;    // unmarked, since a bracket or a doubles registration holds them
    int removed = 0;
    bool confirmed = false;  // the operator said Yes
};

// The button Löschen_Pack, with its question and messages. ko_teiln (the list's alias) and
// ko_disz must be open; zeit is opened as dDisz when it is not.
PurgeOutcome loeschen_pack(store::Tables& tables, store::RunState& run, platform::Desk& desk, EntryPanel& panel,
                           ParticipantList& list);

}  // namespace participants
