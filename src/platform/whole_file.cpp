#include "platform/whole_file.h"

#include "platform/file_errors.h"
#include "platform/file_io.h"
#include "platform/files.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <optional>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#endif

namespace platform {

namespace {

using testing::WriteStep;

struct Seam {
    WriteStep step = WriteStep::None;
    QString name;
    int code = 0;
};

Seam& seam() {
    static Seam s;
    return s;
}

std::function<qint64(const QString&)>& freeSpaceHook() {
    static std::function<qint64(const QString&)> hook;
    return hook;
}

// The error number a refusal by the test seam stands for; nullopt when the seam lets the step be.
std::optional<int> refusedByTest(WriteStep step, const QString& target) {
    const Seam& s = seam();
    if (s.step != step) return std::nullopt;
    if (!s.name.isEmpty() && !QFileInfo(target).fileName().contains(s.name, Qt::CaseInsensitive)) return std::nullopt;
    return s.code != 0 ? s.code : testing::diskFullCode();
}

int ioErrorCode() {
#ifdef _WIN32
    return ERROR_WRITE_FAULT;
#else
    return EIO;
#endif
}

// The system's error number of the call that just failed, never 0.
int failedNow() {
    const int e = lastFileError();
    return e != 0 ? e : ioErrorCode();
}

constexpr qint64 kBlock = 64 * 1024;

// Writes the bytes from the file's current position in blocks and flushes them to the system;
// the error number of the first failure.
std::optional<int> writeBlocks(QFile& f, const QByteArray& bytes, const QString& target) {
    const qint64 n = bytes.size();
    const qint64 blocks = std::max<qint64>(1, (n + kBlock - 1) / kBlock);
    for (qint64 b = 0; b < blocks; ++b) {
        const qint64 at = b * kBlock;
        const qint64 len = std::min(kBlock, n - at);
        if (b == blocks - 1)
            if (const auto refused = refusedByTest(WriteStep::LastBlock, target)) return refused;
        if (len > 0 && !fileIo().write(f, -1, bytes.constData() + at, len)) return failedNow();
    }
    if (const auto refused = refusedByTest(WriteStep::Flush, target)) return refused;
    if (!fileIo().flush(f)) return failedNow();
    return std::nullopt;
}

// Closes the file; the error number when the system reported a failure at the close.
std::optional<int> closeChecked(QFile& f, const QString& target) {
    if (const auto refused = refusedByTest(WriteStep::Close, target)) {
        fileIo().close(f);
        return refused;
    }
    if (!fileIo().close(f)) return failedNow();
    return std::nullopt;
}

WriteOutcome failure(int code, bool onTarget = false) { return {false, code, onTarget, false}; }

// Over the old file, for a target that a reader holds so that nothing can be renamed over it:
// the new bytes from the start, then the new length (the file is never empty in between).
WriteOutcome writeInPlace(const QString& target, const QByteArray& bytes) {
    const QFileInfo fi(target);
    // a link is never written through; a missing target (a reader holding a file being
    // deleted) is made here
    if (fi.isSymLink() || (fi.exists() && !fi.isFile())) return failure(ioErrorCode(), true);
    const qint64 room = freeSpaceHook() ? freeSpaceHook()(target) : QStorageInfo(fi.absolutePath()).bytesAvailable();
    // a folder whose space the system does not tell (room < 0) is written as before
    if (room >= 0 && room < bytes.size()) return failure(testing::diskFullCode(), true);
    QFile f(target);
    if (!fileIo().open(f, QIODevice::ReadWrite)) return failure(failedNow(), true);  // without truncating
    std::optional<int> failed = writeBlocks(f, bytes, target);
    if (!failed && !fileIo().resize(f, bytes.size())) failed = failedNow();
    if (failed) {
        fileIo().close(f);
        return failure(*failed, true);
    }
    if (const auto closed = closeChecked(f, target)) return failure(*closed, true);
    return {};
}

QFileDevice::Permissions permissionsFor(const QString& target) {
    const QFileInfo fi(target);
    // the old file's rights, so that readers on other machines keep reading the new one
    if (fi.isFile() && !fi.isSymLink()) return QFile::permissions(target);
    return QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser |
           QFileDevice::ReadGroup | QFileDevice::ReadOther;
}

}  // namespace

WriteOutcome writeNewFile(const QString& target, const QByteArray& bytes, const QString& nameTemplate, bool sync,
                          QString* tempPath) {
    const QString folder = QFileInfo(target).absolutePath();
    QTemporaryFile f(QDir(folder).filePath(nameTemplate));
    f.setAutoRemove(false);
    if (const auto refused = refusedByTest(WriteStep::Create, target)) return failure(*refused);
    if (!fileIo().open(f, QIODevice::ReadWrite)) return failure(failedNow());
    const QString name = f.fileName();
    auto fail = [&](int code) {
        if (f.isOpen()) fileIo().close(f);
        fileIo().remove(name);
        return failure(code);
    };
    f.setPermissions(permissionsFor(target));
    if (const auto failed = writeBlocks(f, bytes, target)) return fail(*failed);
    if (sync && !fileIo().sync(f)) return fail(failedNow());
    if (const auto closed = closeChecked(f, target)) return fail(*closed);
    if (QFileInfo(name).size() != bytes.size()) return fail(ioErrorCode());
    if (tempPath) *tempPath = name;
    return {};
}

WriteOutcome replaceWholeFile(const QString& target, const QByteArray& bytes, const WholeFileOptions& options) {
    QString temp;
    const QString templ = options.nameTemplate.isEmpty() ? QStringLiteral("~ko_XXXXXX.tmp") : options.nameTemplate;
    if (WriteOutcome written = writeNewFile(target, bytes, templ, options.sync, &temp); !written) return written;
    const ReplaceResult renamed = replaceFileResult(temp, target);
    if (renamed == ReplaceResult::Ok) {
        if (options.sync) syncFolder(QFileInfo(target).absolutePath());
        return {};
    }
    const int code = failedNow();
    fileIo().remove(temp);
    const bool held = renamed == ReplaceResult::TargetInUse;
    if (held && options.inPlaceWhenHeld) return writeInPlace(target, bytes);
    return {false, code, true, held};
}

QString reasonOf(const QString& target, const WriteOutcome& o) {
    if (o.targetHeld) {
        // the refusal itself says so; a lock test might not (a reader need not lock)
        FileFacts held;
        held.held = true;
        return reasonText(target, held);
    }
    return writeFailureReason(target, o.code, o.onTarget);
}

namespace testing {

void failWholeFileWrites(WriteStep step, const QString& nameContains, int code) { seam() = {step, nameContains, code}; }

void setFreeSpaceHook(std::function<qint64(const QString& path)> hook) { freeSpaceHook() = std::move(hook); }

int diskFullCode() {
#ifdef _WIN32
    return ERROR_DISK_FULL;
#else
    return ENOSPC;
#endif
}

}  // namespace testing

}  // namespace platform
