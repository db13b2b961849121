// The operating system a decision is made for. What differs by system without calling the
// system (where the shared folder lies, which paths are the own computer's, what the texts for
// the operator name) takes the system as an argument that defaults to this one, so that the
// Windows rules are tried on every system.
#pragma once

namespace platform {

enum class System { Windows, Other };

#ifdef _WIN32
inline constexpr System kThisSystem = System::Windows;
#else
inline constexpr System kThisSystem = System::Other;
#endif

}  // namespace platform
