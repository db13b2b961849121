// A page action of the main window object whose table cannot be read or written ends with the
// general error box; what was written before stays.
#pragma once

#include "dbf/table.h"
#include "platform/desk.h"
#include "store/guard.h"

#include <QString>

namespace shell {

template <class F>
void guarded(platform::Desk& desk, const QString& what, F f) {
    try {
        f();
    } catch (const dbf::Error& e) {
        store::error_use_extern(desk, e, store::ErrorPlace::here(what));
    }
}

}  // namespace shell
