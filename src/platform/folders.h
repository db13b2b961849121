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

// A folder as a text for the operator names it: on Windows the program's own text for it
// (windowsText, "C:\EXTERNE_v_ERGEBNISANZEIGE\DOPPEL_MELDUNGEN\"); elsewhere, where that text
// would name no real folder, the folder really used, with a closing "/" where the Windows text
// has a closing "\", and a folder in the user's home folder written from "~".
QString shownFolder(const QString& windowsText, const QString& folder, System system = kThisSystem);
QString shownFolder(const QString& windowsText, const QString& folder, System system, const QString& homeFolder);

// The box text refusing a save onto a network drive ('\\': shared read-only), naming the place
// ("Datenträger", "Festplatte" …), the path as shown and the shared folder to use instead.
QString networkSaveRefusal(const QString& place, const QString& shownPath, const QString& sharedFolder);

}  // namespace platform
