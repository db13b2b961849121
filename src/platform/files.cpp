/*
 * Locks files, replaces them by rename and flushes them, with one implementation for Windows and
 * one for POSIX systems. A replace asks the test hook first, then goes through fileIo(), so test
 * layers see it, and reaches systemReplace() by way of FileIo::rename(). Locks never wait: a
 * conflict comes back as Busy, other errors as Failed.
 */
#include "platform/files.h"

#include "platform/file_io.h"

#include <QFile>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#endif

namespace platform {

namespace {
testing::ReplaceHook& replaceHook() {
    static testing::ReplaceHook hook;
    return hook;
}
// Declared early because the callers stand above the platform switch that defines it.
ReplaceResult systemReplace(const QString& from, const QString& to);
}  // namespace

void testing::setReplaceHook(ReplaceHook hook) { replaceHook() = std::move(hook); }

ReplaceResult replaceFileResult(const QString& from, const QString& to) {
    // An empty hook tests false; a hook answering nullopt falls through to the real rename.
    if (replaceHook())
        if (const std::optional<ReplaceResult> r = replaceHook()(from, to)) return *r;
    return fileIo().rename(from, to);
}

// The system's rename stands here, beside its two halves.
ReplaceResult FileIo::rename(const QString& from, const QString& to) { return systemReplace(from, to); }

bool replaceFile(const QString& from, const QString& to) { return replaceFileResult(from, to) == ReplaceResult::Ok; }

#ifdef _WIN32
// Untested: the Windows build cannot be made on the Linux build machines.
LockResult lockFile(int fd, bool exclusive) {
    HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (h == INVALID_HANDLE_VALUE) return LockResult::Failed;
    OVERLAPPED ov{};
    DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    if (LockFileEx(h, flags, 0, MAXDWORD, MAXDWORD, &ov)) return LockResult::Ok;
    DWORD e = GetLastError();
    return (e == ERROR_LOCK_VIOLATION || e == ERROR_SHARING_VIOLATION) ? LockResult::Busy : LockResult::Failed;
}

namespace {
ReplaceResult systemReplace(const QString& from, const QString& to) {
    // MOVEFILE_WRITE_THROUGH returns only once the move is on the disk, so syncFolder() has
    // nothing to do on Windows.
    if (MoveFileExW(reinterpret_cast<LPCWSTR>(from.utf16()), reinterpret_cast<LPCWSTR>(to.utf16()),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return ReplaceResult::Ok;
    // a reader that opened the target without delete sharing makes the rename fail like this
    const DWORD e = GetLastError();
    return (e == ERROR_ACCESS_DENIED || e == ERROR_SHARING_VIOLATION || e == ERROR_LOCK_VIOLATION)
               ? ReplaceResult::TargetInUse
               : ReplaceResult::Failed;
}
}  // namespace

bool syncFile(int fd) { return _commit(fd) == 0; }
void syncFolder(const QString&) {}
#else
LockResult lockFile(int fd, bool exclusive) {
#ifdef F_OFD_SETLK
    // An open file description lock belongs to this one opening: a second opening in the same
    // process conflicts too, and closing another descriptor of the file does not drop it, as it
    // would with classic fcntl locks.
    struct flock fl {};
    fl.l_type = exclusive ? F_WRLCK : F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    // Length 0 reaches to the end of the file however far it grows.
    fl.l_len = 0;
    if (fcntl(fd, F_OFD_SETLK, &fl) == 0) return LockResult::Ok;
    if (errno == EACCES || errno == EAGAIN) return LockResult::Busy;
    // EINVAL means the lock command is not supported here, so only then is flock tried; any other
    // error is final.
    if (errno != EINVAL) return LockResult::Failed;
        // fall back to flock on file systems without OFD locks
#endif
    if (flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) return LockResult::Ok;
    return errno == EWOULDBLOCK ? LockResult::Busy : LockResult::Failed;
}

namespace {
ReplaceResult systemReplace(const QString& from, const QString& to) {
    // an open target never stops a rename here
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return ReplaceResult::Ok;
    return errno == EBUSY ? ReplaceResult::TargetInUse : ReplaceResult::Failed;
}
}  // namespace

bool syncFile(int fd) { return fsync(fd) == 0; }

void syncFolder(const QString& folder) {
    // A rename changes the folder's entries, which syncing the file itself need not cover, so the
    // folder is opened and synced. Failure goes unreported.
    int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        fsync(fd);
        ::close(fd);
    }
}
#endif

}  // namespace platform
