// The refresh of a click-TT tournament from a newer participant download
// (Cmd_Click_aktualisieren on the deletion page). Participants keep their numbers, their
// registrations and their places in the brackets; zeit is never touched. A person of the
// download is recognised by the federation number, one without number by surname, first name,
// club and birth year among the participants without number (and such a participant is never
// changed); the participants nothing recognised go to the manual matching window; the persons
// nobody claimed become new participants with the next free numbers, the pairs the doubles
// registrations lack are added, and the main tables go to the shared folder.
//
// The disciplines are worked out on the staged download before its tables replace the old ones,
// so a refusal (too many singles disciplines) changes nothing at all. Registrations are never
// removed. Every table is closed at the end.
#pragma once

#include "maintenance/env.h"

#include <functional>

namespace federation {

struct RefreshHooks {
    std::function<void(bool)> freeze;  // true: the main window stops repainting; false: it goes on
    // The manual matching window, modal; every table is closed before it opens and after it
    // closed.
    std::function<void()> handMatching;
};

struct RefreshOutcome {
    bool read = false;      // the download replaced the exchange tables
    bool complete = false;  // and every step ran
    int added = 0;          // new participants
    int pairs = 0;          // new doubles registrations
};

// Cmd_Click_aktualisieren's click.
RefreshOutcome ctt_aktualisieren(maintenance::Env& env, const RefreshHooks& hooks);

}  // namespace federation
