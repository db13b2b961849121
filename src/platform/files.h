// What differs by operating system for files: locks that the system keeps per open file,
// replacing a file by a rename, and flushing to the disk.
#pragma once

#include <QString>

namespace platform {

enum class LockResult { Ok, Busy, Failed };

// Takes a lock on an open file (a file descriptor of the C runtime) that the operating system
// keeps per open file: exclusive for writing, shared for reading. Never waits.
LockResult lockFile(int fd, bool exclusive);

// Renames from over to, replacing to when it exists. False on failure.
bool replaceFile(const QString& from, const QString& to);

// Hands the file's data to the disk.
bool syncFile(int fd);
// Makes a rename inside the folder durable (no-op where the system does not need it).
void syncFolder(const QString& folder);

}  // namespace platform
