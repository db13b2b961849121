/*
 * Turns a failed write into a German sentence: lookAt() gathers facts from the disk, faultOf()
 * picks one cause from them and reasonText() words it; writeFailureReason() runs all three. The
 * error code must be fetched before the look, which makes system calls of its own that may
 * overwrite it. Both halves of the platform switch offer the same helpers, over Win32 codes or
 * errno.
 */
#include "platform/file_errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>
#endif

namespace platform {

namespace {

#ifdef _WIN32
bool isDiskFull(int code) { return code == ERROR_DISK_FULL || code == ERROR_HANDLE_DISK_FULL; }
constexpr int kDiskFull = ERROR_DISK_FULL;
bool isAccess(int code) { return code == ERROR_ACCESS_DENIED || code == ERROR_WRITE_PROTECT; }
bool isMissing(int code) { return code == ERROR_PATH_NOT_FOUND || code == ERROR_FILE_NOT_FOUND; }
#else
// A used-up quota counts as a full disk, though the disk itself may have room.
bool isDiskFull(int code) { return code == ENOSPC || code == EDQUOT; }
constexpr int kDiskFull = ENOSPC;
bool isAccess(int code) { return code == EACCES || code == EPERM || code == EROFS; }
bool isMissing(int code) { return code == ENOENT || code == ENOTDIR; }
#endif

// A new file made and removed at once: whether the folder takes new files.
bool folderTakesFiles(const QString& folder) {
    // The X's are replaced to give an unused name, so no existing file is touched; the destructor
    // removes the probe.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("~ko_probe_XXXXXX.tmp")));
    return probe.open();
}

}  // namespace

int diskFullCode() { return kDiskFull; }

#ifdef _WIN32
// Untested: the Windows build cannot be made on the Linux build machines.
int lastFileError() { return int(GetLastError()); }
void setLastFileError(int code) { SetLastError(DWORD(code)); }

bool heldByAnother(const QString& path) {
    // Sharing everything keeps this handle from blocking other programs' opens, and OPEN_EXISTING
    // creates nothing.
    const HANDLE h = CreateFileW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(path).utf16()), GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD e = GetLastError();
        // Another handle refusing to share already proves the file held; other failures, such as a
        // missing file, do not.
        return e == ERROR_SHARING_VIOLATION || e == ERROR_LOCK_VIOLATION;
    }
    // The zero offset and the two MAXDWORD lengths make the lock start at byte 0 and span the
    // whole file.
    OVERLAPPED ov{};
    bool held = false;
    if (LockFileEx(h, LOCKFILE_FAIL_IMMEDIATELY | LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &ov))
        UnlockFileEx(h, 0, MAXDWORD, MAXDWORD, &ov);
    else
        held = GetLastError() == ERROR_LOCK_VIOLATION;
    CloseHandle(h);
    return held;
}
#else
int lastFileError() { return errno; }
void setLastFileError(int code) { errno = code; }

bool heldByAnother(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool held = false;
#ifdef F_OFD_GETLK
    // the test the engine's own locks answer: would an exclusive lock be refused?
    struct flock fl {};
    // Start and length stay 0, which means the whole file, and l_pid stays 0 as this command
    // requires.
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    if (fcntl(fd, F_OFD_GETLK, &fl) == 0) {
        // The kernel writes F_UNLCK when the lock could be had, else the details of the lock in
        // the way.
        held = fl.l_type != F_UNLCK;
        ::close(fd);
        return held;
    }
#endif
    // file systems without those locks: the engine falls back to flock as well
    if (flock(fd, LOCK_EX | LOCK_NB) == 0)
        flock(fd, LOCK_UN);
    else
        held = errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}
#endif

FileFacts lookAt(const QString& path, int code, bool onThisFile) {
    FileFacts f;
    f.code = code;
    // A full disk explains itself, so nothing is looked up and the other facts keep their
    // defaults.
    if (isDiskFull(code)) return f;
    const QFileInfo fi(path);
    const QString folder = fi.absolutePath();
    f.folderExists = QFileInfo(folder).isDir();
    if (!f.folderExists) return f;
    if (onThisFile && fi.exists()) {
        f.held = heldByAnother(path);
        // Held goes first: the write check is skipped for a held file, so at most one of the two
        // is set.
        f.fileReadOnly = !f.held && !fi.isWritable();
    }
    // The probe is made only for codes that a folder refusing new files could explain. For others
    // folderWritable stays true, so an I/O error ends as FileFault::Other with its number.
    if (!f.held && (isAccess(code) || isMissing(code))) f.folderWritable = folderTakesFiles(folder);
    return f;
}

FileFault faultOf(const FileFacts& f) {
    // The order decides when several facts hold: a read-only file in a folder without write rights
    // is reported as the file's fault. A missing folder must come before the rights, as lookAt()
    // then leaves folderWritable at true.
    if (isDiskFull(f.code)) return FileFault::DiskFull;
    if (!f.folderExists) return FileFault::NoFolder;
    if (f.held) return FileFault::Held;
    if (f.fileReadOnly) return FileFault::ReadOnlyFile;
    if (!f.folderWritable) return FileFault::NoFolderRights;
    return FileFault::Other;
}

QString reasonText(const QString& path, const FileFacts& f) {
    const QFileInfo fi(path);
    const QString folder = QDir::toNativeSeparators(fi.absolutePath());
    switch (faultOf(f)) {
    case FileFault::DiskFull: return QStringLiteral("Der Datenträger ist voll.");
    case FileFault::NoFolder: return QStringLiteral("Den Ordner %1 gibt es nicht.").arg(folder);
    case FileFault::NoFolderRights: return QStringLiteral("Keine Schreibrechte für den Ordner %1.").arg(folder);
    case FileFault::Held:
        return QStringLiteral("Die Datei %1 wird von einem anderen Programm benutzt.").arg(fi.fileName());
    case FileFault::ReadOnlyFile: return QStringLiteral("Die Datei %1 ist schreibgeschützt.").arg(fi.fileName());
    case FileFault::Other: break;
    }
    return QStringLiteral("Die Datei %1 konnte nicht geschrieben werden (Fehler %2).").arg(fi.fileName()).arg(f.code);
}

QString writeFailureReason(const QString& path, int code, bool onThisFile) {
    return reasonText(path, lookAt(path, code, onThisFile));
}

}  // namespace platform
