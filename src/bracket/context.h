// What every operation of the bracket engine works with: the open tables, the configuration,
// the run values (the match in hand, the view's cut-off rounds), the main window's view state,
// the operator and the clock. The drawing of the bracket pages is reached through a hook.
#pragma once

#include <QString>

#include <functional>

namespace platform {
class Clock;
class Desk;
}  // namespace platform

namespace store {
class Tables;
struct FormsetState;
struct RunState;
struct Settings;
}  // namespace store

namespace bracket {

struct Hooks {
    // Draws the bracket page of the shown discipline: 16 = the 16-place page, 32 = the 32-place page.
    std::function<void(int ausschnitt)> feld_anzeigen;
    // Writes a text at once into name label F<label> of page 3 or 4 (a winner shown before the
    // result question that follows).
    std::function<void(int page, int label, const QString& text)> setNameLabel;
    // Re-arms the focus timer of the bracket pages with the interval in ms.
    std::function<void(int ms)> armTimer;
};

struct Context {
    store::Tables& tables;
    store::Settings& settings;
    store::RunState& run;
    store::FormsetState& view;
    platform::Desk& desk;
    platform::Clock& clock;
    Hooks hooks{};
};

}  // namespace bracket
