// Taking a bracket exchange file into the running tournament (extern_einbinden): the file,
// from a second laptop's seeding page or from VYK, becomes the chosen discipline's block in
// zeit, its players are matched to the own participants (added where found nowhere) and
// registered, and the repair run and the shared copies follow. The file itself is only read:
// the import works on its working copy "Dat_Copy.dbf". Every check of the file runs before the
// tournament is touched, so a bad file leaves zeit, ko_disz and ko_teiln as they were; zeit is
// then replaced in one whole-file write. Participants added by the matching are written at once
// and stay whatever happens afterwards.
#pragma once

#include "store/env.h"
#include "store/extern_copy.h"

#include <QString>

#include <functional>

namespace participants {

struct ImportContext : store::Env {
    std::function<void()> korr_hpt;                       // the repair run of the main window
    store::ExternWriter writer = store::writeExternFile;  // the shared copies
};

struct ImportRequest {
    QString m_di2;           // the file in its named form, or empty
    QString m_di1;           // the file in its older form; taken when m_di2 is empty
    bool x2oK = false;       // every record's code becomes the chosen discipline's
    bool overwrite = false;  // the operator agreed to overwrite the discipline's bracket ("JA")
    int diszRecno = 0;       // the chosen discipline: its record of ko_disz
    // Called once the block is in place and repaired, before the box that names the added
    // participants: the page shows the import as done first.
    std::function<void()> shownDone{};
};

// What the import page shows afterwards.
struct ImportOutcome {
    bool done = false;       // the block is in zeit ("erledigt"); false: "Fehler:  Vorgang abgebrochen !"
    QString error;           // the text of the error label, empty = none (also set when done: an
                             // existing block was overwritten)
    int added = 0;           // participants added (those without a number included)
    int firstNewNumber = 0;  // the first number an added participant got (-1: none was free)
};

// The whole import. The file's problems are told by the guard's box (a file that cannot be
// opened) or by the error text (a file that is no bracket of the discipline). The added
// participants are reported in a box. Ends with every table closed by the repair run except
// those it leaves open, and ko_disz on the chosen discipline.
ImportOutcome extern_einbinden(ImportContext& ctx, const ImportRequest& request);

}  // namespace participants
