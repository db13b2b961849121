// The system's command shell in a window of its own, for the operator to list the computers on
// the network ("net view"). Only Windows has both; elsewhere there is no launcher, and the
// caller tells the operator so. The program never waits for the shell and hands it nothing: no
// command line, no text typed or read.
#pragma once

#include <functional>

namespace platform {

// Starts the shell in its own window; true when it was started.
using ShellLauncher = std::function<bool()>;

// The launcher of this system; empty where the shell with "net view" is not at hand.
ShellLauncher commandShellLauncher();

}  // namespace platform
