// The program's entry: the start of the tables, the main window and the event loop, and the
// two ways the program ends.
#pragma once

#include <QString>

class QApplication;

namespace shell {

// Takes the working folder and the shared folder from the platform and runs the program.
int ko_start(QApplication& app);
// The same on given folders. Returns the exit code: 0 after either way of ending (a quit from
// outside included, also one while a box is open), 1 when the start ended before the window.
int ko_start(QApplication& app, const QString& workFolder, const QString& sharedFolder);

}  // namespace shell
