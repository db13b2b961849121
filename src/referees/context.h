// What the referee pool and the slip texts work with: the open tables, the configuration (is a
// third place played), the main window's view state (the call's key in ztx_time, scanning on,
// singles or doubles shown), the operator and the clock. The bracket engine hands its own
// context on as this one; the pool never sees the engine's hooks.
#pragma once

namespace platform {
class Clock;
class Desk;
}  // namespace platform

namespace store {
class Tables;
struct FormsetState;
struct Settings;
}  // namespace store

namespace referees {

struct Context {
    store::Tables& tables;
    store::Settings& settings;
    store::FormsetState& view;
    platform::Desk& desk;
    platform::Clock& clock;
};

}  // namespace referees
