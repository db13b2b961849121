// What the seeding page's rules work with: the open tables, the configuration (calling of
// matches, third place), the run values (the change log), the main window's properties (the
// seeding state s_disz .. ko_feld_bigger), the operator and the clock.
#pragma once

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

namespace seeding {

struct Context {
    store::Tables& tables;
    store::Settings& settings;
    store::RunState& run;
    store::FormsetState& state;
    platform::Desk& desk;
    platform::Clock& clock;
};

}  // namespace seeding
