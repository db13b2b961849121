// Opening a written file (a spreadsheet) with the application the system associates with its
// kind, as a double click on it would, without waiting for that application. Whether an
// application took the file is reported, so that the caller can tell the operator where the
// file lies when nothing opened it.
#pragma once

#include <QString>

#include <functional>

namespace platform {

// False when the system has no application for the file or could not start one.
bool openWithDefaultApp(const QString& path);

namespace testing {
// While set, every open asks the hook instead of the system (the tests never start an
// application); its answer is the result. An empty hook switches it off.
using OpenHook = std::function<bool(const QString& path)>;
void setOpenHook(OpenHook hook);
}  // namespace testing

}  // namespace platform
