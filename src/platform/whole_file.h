// Writing whole files so that a new one replaces the old one only complete. Every new file is
// created exclusively under an unguessable name in the target's folder, so that nothing planted
// there under a name the program would use (a link to another file) is ever written through;
// it is written whole, flushed to the system, synced to the disk when asked, closed and its size
// checked, and only then renamed over the target, which replaces a link standing there as the
// link. A failure at any step removes the new file and leaves the old one as it was. This is the
// one way the program writes a file whole: the tables' replacement, the shared copies, the
// workbooks, HTML pages, the upload file and the backup.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace platform {

struct WriteOutcome {
    bool ok = true;
    int code = 0;             // the system's error number of the failure
    bool onTarget = false;    // the target's own step failed (its rename or in-place write)
    bool targetHeld = false;  // the system refused the rename because a reader holds the target
    explicit operator bool() const { return ok; }
};

// Writes bytes into a new file in target's folder, named after nameTemplate ("XXXXXX" stands
// for the random part). On success *tempPath names it and the caller renames or removes it;
// on failure it is gone again.
WriteOutcome writeNewFile(const QString& target, const QByteArray& bytes, const QString& nameTemplate, bool sync,
                          QString* tempPath);

struct WholeFileOptions {
    QString nameTemplate;          // empty: "~ko_XXXXXX.tmp"
    bool sync = true;              // the data handed to the disk before the rename
    bool inPlaceWhenHeld = false;  // see replaceWholeFile
};

// Replaces target (or creates it) by a new file holding bytes. When the system refuses the
// rename because a reader holds the target (Windows) and inPlaceWhenHeld is set, the bytes go
// over the old file in place, from the start, and the length follows: only into a real file
// (never through a link) and only when the disk has room for the new length; else the old file
// stays as it was.
WriteOutcome replaceWholeFile(const QString& target, const QByteArray& bytes, const WholeFileOptions& options = {});

// The German reason of a failed outcome for the target.
QString reasonOf(const QString& target, const WriteOutcome& outcome);

namespace testing {
enum class WriteStep { None, Create, LastBlock, Flush, Close };
// Every whole-file write whose target's file name contains nameContains (every one, when empty)
// fails at the step as the disk refusing it would, with the error number given (0: the
// system's "disk full"); WriteStep::None switches it off.
void failWholeFileWrites(WriteStep step, const QString& nameContains = {}, int code = 0);
// The free space the in-place write sees; an empty hook asks the system.
void setFreeSpaceHook(std::function<qint64(const QString& path)> hook);
// The system's error number for a full disk.
int diskFullCode();
}  // namespace testing

}  // namespace platform
