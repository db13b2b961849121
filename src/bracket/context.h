// What every operation of the bracket engine works with: the open tables, the configuration,
// the run values (the match in hand, the view's cut-off rounds), the main window's view state,
// the operator and the clock. The drawing of the bracket pages is reached through a hook.
#pragma once

#include "store/env.h"

#include <QString>

#include <functional>

namespace bracket {

struct Hooks {
    // Draws the bracket page of the shown discipline: 16 = the 16-place page, 32 = the 32-place page.
    // Right after the drawing the change log is flushed: when zeit is marked, zeit and spiele
    // are copied to the shared folder (store/change_log.h).
    std::function<void(int ausschnitt)> feld_anzeigen;
    // Writes a text at once into name label F<label> of page 3 or 4 (a winner shown before the
    // result question that follows).
    std::function<void(int page, int label, const QString& text)> setNameLabel;
    // Re-arms the focus timer of the bracket pages with the interval in ms.
    std::function<void(int ms)> armTimer;
    // Shows the slips of Zettel in the preview window with the label layout; returns when the
    // preview closes.
    std::function<void(const QString& layout)> zettelVorschau;
    // The caption of round label Label<c> (1..5) of page 3 or 4 as the page shows it.
    std::function<QString(int page, int c)> rundenLabel;
    // Marker line V<n> of page 3 or 4 at once, without a redraw: red for a printed slip, else white.
    std::function<void(int page, int n, bool slip)> markerLine;
    // Unbinds the table list page's grid from spiele before the winner entry or the match back
    // of a table goes on: a dialog that opens then may let the repair run close every table.
    std::function<void()> detachTableList;
    // The scan display of page 3 or 4 with the pair (upper side first) and the round's name,
    // shown while a match found by a scan waits for its table; hideScanDisplay hides it on both
    // pages.
    std::function<void(int page, const QString& upper, const QString& lower, const QString& round)> showScanDisplay;
    std::function<void()> hideScanDisplay;
};

struct Context : store::Env {
    Hooks hooks{};
};

}  // namespace bracket
