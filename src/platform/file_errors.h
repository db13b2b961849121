// Why a file could not be written, in the operator's words. The system's error number alone
// misleads: Windows answers "access denied" both for a file another program holds and for a
// folder without write rights, and Qt's texts are English. So the reason is settled by looking:
// a lock test on the file, a probe file in the folder. Nothing is changed by looking; the probe
// file is gone again before this returns.
#pragma once

#include <QString>

namespace platform {

// The system's error number of the last failed file call of this thread (errno; on Windows the
// last Win32 error).
int lastFileError();
// Leaves code behind as the last failed file call's error number (a test's layer over the file
// calls failing one, platform/file_io.h).
void setLastFileError(int code);
// The system's error number for a full disk (ENOSPC; on Windows ERROR_DISK_FULL).
int diskFullCode();

// What a look at a failed write found.
struct FileFacts {
    int code = 0;       // the system's error number
    bool held = false;  // another program holds the file (a lock test showed it)
    bool folderExists = true;
    bool folderWritable = true;  // a new file could be made in the folder
    bool fileReadOnly = false;   // the file exists and refuses writing
};

enum class FileFault { DiskFull, NoFolder, NoFolderRights, ReadOnlyFile, Held, Other };

// The look itself, for the file at path that failed with the given error number. onThisFile
// tells whether the failing call was made on that file itself (opening, renaming over or writing
// into it) or on a new file beside it, for which the file's own state says nothing.
FileFacts lookAt(const QString& path, int code, bool onThisFile = true);
FileFault faultOf(const FileFacts& facts);
// "Der Datenträger ist voll.", "Keine Schreibrechte für den Ordner …", a missing folder, held by
// another program, a read-only file, else "Die Datei … konnte nicht geschrieben werden (Fehler n)."
QString reasonText(const QString& path, const FileFacts& facts);

// Both steps: the German reason for a failed write of path.
QString writeFailureReason(const QString& path, int code, bool onThisFile = true);

// Whether another program holds the file, shared or exclusive: a lock test that takes nothing
// and keeps nothing. False for a missing file.
bool heldByAnother(const QString& path);

}  // namespace platform
