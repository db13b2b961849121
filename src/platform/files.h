// What differs by operating system for files: locks that the system keeps per open file,
// replacing a file by a rename, and flushing to the disk.
#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace platform {

enum class LockResult { Ok, Busy, Failed };

// Takes a lock on an open file (a file descriptor of the C runtime) that the operating system
// keeps per open file: exclusive for writing, shared for reading. Never waits.
LockResult lockFile(int fd, bool exclusive);

enum class ReplaceResult {
    Ok,
    TargetInUse,  // the system refused because another program has the target open (Windows,
                  // while a reader holds it without delete sharing)
    Failed,
};

// Renames from over to, replacing to when it exists.
ReplaceResult replaceFileResult(const QString& from, const QString& to);
// The same, true when renamed.
bool replaceFile(const QString& from, const QString& to);

// Hands the file's data to the disk.
bool syncFile(int fd);
// Makes a rename inside the folder durable (no-op where the system does not need it).
void syncFolder(const QString& folder);

namespace testing {
// While set, every replace asks the hook first: an answer stands for the rename, which is then
// not made; nullopt lets the rename happen. An empty hook switches it off.
using ReplaceHook = std::function<std::optional<ReplaceResult>(const QString& from, const QString& to)>;
void setReplaceHook(ReplaceHook hook);
}  // namespace testing

}  // namespace platform
