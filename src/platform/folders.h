// Where the program keeps its files: the working folder is the current folder; the shared
// folder for the other computers is C:\EXTERNE_v_ERGEBNISANZEIGE on Windows and
// ~/EXTERNE_v_ERGEBNISANZEIGE elsewhere.
#pragma once

#include "platform/system.h"

#include <QString>

namespace platform {

QString workFolder();
QString sharedFolder();
// The shared folder's place on the system, given the user's home folder.
QString sharedFolderOf(System system, const QString& homeFolder);

}  // namespace platform
