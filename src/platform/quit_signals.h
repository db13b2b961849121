// A quit request from outside the program's windows: on POSIX systems the termination signals
// SIGTERM, SIGHUP and SIGINT are turned into a call on the event loop's thread.
#pragma once

#include <functional>

namespace platform {

// Installs the handler; it runs from the event loop, never inside the signal handler.
void installQuitSignals(std::function<void()> onQuit);
// Switches the handler off again.
void removeQuitSignals();

}  // namespace platform
