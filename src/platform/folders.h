// Where the program keeps its files: the working folder is the current folder; the shared
// folder for the other computers is C:\EXTERNE_v_ERGEBNISANZEIGE on Windows and
// ~/EXTERNE_v_ERGEBNISANZEIGE elsewhere.
#pragma once

#include <QString>

namespace platform {

QString workFolder();
QString sharedFolder();

}  // namespace platform
