// A page action of the main window object runs under the one guard of every operator action:
// a table that cannot be read or written ends it with the general error box.
#pragma once

#include "store/guard.h"

#include <QString>

#include <type_traits>
#include <utility>

namespace shell {

using store::guarded;

// A slot for connect() that runs f under the guard; f gets the signal's arguments when it takes
// them.
template <class F>
auto guardedSlot(platform::Desk& desk, QString what, F f) {
    return [&desk, what = std::move(what), f = std::move(f)](auto&&... args) mutable -> void {
        guarded(desk, what, [&] {
            if constexpr (std::is_invocable_v<F&, decltype(args)...>)
                f(std::forward<decltype(args)>(args)...);
            else
                f();
        });
    };
}

}  // namespace shell
