// Paths as Windows programs write them (the sibling program VYK in its path table, the file
// dialogs there), handled as text on every system: drive letters, the shared folder's Windows
// name, the floppy drive, and the parts of a path with either separator. Nothing here touches
// the disk; the callers turn what these tell them into paths of their own folders.
#pragma once

#include "platform/system.h"

#include <QString>

namespace platform {

// Whether the path begins with the drive letter and a colon, letter case aside ("c:\x", "C:/x").
bool onDrive(const QString& path, QChar letter);
// Whether the path begins with any drive letter and a colon.
bool hasDriveLetter(const QString& path);

// Whether a path names the shared folder by its Windows name: its first 28 characters in
// capitals, either separator, are "C:\EXTERNE_V_ERGEBNISANZEIGE" (so a folder
// "EXTERNE_v_ERGEBNISANZEIGE2" counts as well). Such paths stand for the shared folder the
// program is given, on every system.
bool namesSharedFolder(const QString& path);

// The floppy disk's folder, "A:/" on Windows; empty elsewhere, where there is no drive A:.
QString floppyFolder(System system = kThisSystem);
// Whether the path lies on the floppy drive A: (or B: as well). Never on a system without
// drive letters.
bool onFloppy(const QString& path, bool alsoB, System system = kThisSystem);

// The folder part of a path, without its closing separator, and the name after it; either
// separator counts. A path without separator is all name.
QString folderOf(const QString& path);
QString fileNameOf(const QString& path);

// The two folder texts name the same folder: letter case, the kind of separator and closing
// separators aside.
bool sameFolderText(const QString& a, const QString& b);

}  // namespace platform
