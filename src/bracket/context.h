// What every operation of the bracket engine works with: the open tables, the configuration,
// the run values (the match in hand, the view's cut-off rounds), the main window's view state,
// the operator and the clock. The drawing of the bracket pages is reached through a hook.
#pragma once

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
