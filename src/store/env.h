// What every operation of the program works with: the open tables, the configuration, the run
// values, the main window's view state (its properties), the operator and the clock. The program
// owns each of them once; an Env only refers to them, so copying one is cheap and every copy
// sees the same state. A subsystem's context extends it with its own hooks and values.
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

struct Env {
    Tables& tables;
    Settings& settings;
    RunState& run;
    FormsetState& view;
    platform::Desk& desk;
    platform::Clock& clock;
};

}  // namespace store
