// What the maintenance rules work with: the open tables, the settings, the run values, the
// operator's desk and the clock.
#pragma once

namespace platform {
class Clock;
class Desk;
}  // namespace platform

namespace store {
class Tables;
struct RunState;
struct Settings;
struct FormsetState;
}  // namespace store

namespace maintenance {

struct Env {
    store::Tables& tables;
    store::Settings& settings;
    store::RunState& run;
    platform::Desk& desk;
    platform::Clock& clock;
};

}  // namespace maintenance
