// Replacing a table's files (the .dbf and its .fpt) so that a crash at any step leaves a
// matching pair. Every new file is written and synced under a temporary name of its own,
// created exclusively with a random part (platform/whole_file.h), so that nothing planted under
// a name is written through; a journal beside the table then records the renames with those
// names (the commit point); the renames and deletions follow and the journal is removed. Opening a table first finishes a committed replacement or removes
// the leftovers of one that never reached its commit.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace dbf {

struct NewFile {
    QString target;  // resolved path
    QByteArray bytes;
};

// Called with the temporary names of the new files (in the order of files) once they are
// written and before the commit; a table locks them here, so that the new files are never
// visible unlocked. An Error thrown here rolls the replacement back.
using BeforeCommit = std::function<void(const std::vector<QString>& tempPaths)>;

// Writes the files and deletes the given ones as one step. Throws Error(Io) when a file cannot
// be written; the old files are then untouched. An Error after the commit leaves the journal,
// so that recoverReplacement (or the next open) completes the replacement.
void replaceFiles(const QString& tablePath, const std::vector<NewFile>& files, const QStringList& deletions = {},
                  const BeforeCommit& beforeCommit = {});

// Finishes or rolls back an interrupted replacement of the table at tablePath. True when a
// committed replacement was completed; renamed then lists the files that it renamed into
// place now. Throws Error(Io) when a rename fails; the journal then stays for the next attempt.
bool recoverReplacement(const QString& tablePath, QStringList* renamed = nullptr);

// Whether a replacement of the table was committed and not yet completed.
bool replacementPending(const QString& tablePath);

QString journalPathFor(const QString& tablePath);

namespace testing {
// The steps of a replacement, numbered from 1: each new file written under its temporary name,
// the journal put in place (the commit), each rename, each deletion, the journal removed.
int replacementSteps(int newFiles, int deletions);
// Stops a replacement after the given step by throwing StopForTest, as a crash there would:
// nothing after it runs, no clean-up either; 0 = never.
struct StopForTest {};
void stopReplacementAfterStep(int step);
}  // namespace testing

}  // namespace dbf
