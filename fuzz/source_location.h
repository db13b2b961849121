// Forced into every file of the fuzz build: clang 14 with libstdc++ 12 has no
// std::source_location (it lacks the builtin the library's header needs), which the store's
// error places take. This stands in for it with the older builtins; only the fuzz build, which
// never shows an error box, sees it.
#pragma once

#include <source_location>

#ifndef __cpp_lib_source_location
namespace std {
struct source_location {
    // constexpr, not consteval: clang 14 refuses an immediate function as a default argument
    static constexpr source_location current(unsigned line = __builtin_LINE(),
                                             const char* function = __builtin_FUNCTION(),
                                             const char* file = __builtin_FILE()) noexcept {
        source_location l;
        l.m_line = line;
        l.m_function = function;
        l.m_file = file;
        return l;
    }
    constexpr unsigned line() const noexcept { return m_line; }
    constexpr unsigned column() const noexcept { return 0; }
    constexpr const char* file_name() const noexcept { return m_file; }
    constexpr const char* function_name() const noexcept { return m_function; }

    unsigned m_line = 0;
    const char* m_function = "";
    const char* m_file = "";
};
}  // namespace std
#endif
