// Replacing a table's files (the .dbf and its .fpt) so that a crash at any step leaves a
// matching pair. Every new file is written and synced under a temporary name; a journal beside
// the table then records the renames (the commit point); the renames and deletions follow and
// the journal is removed. Opening a table first finishes a committed replacement or removes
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

// Writes the files and deletes the given ones as one step. Throws Error(Io) when a file cannot
// be written; the old files are then untouched.
void replaceFiles(const QString& tablePath, const std::vector<NewFile>& files,
                  const QStringList& deletions = {});

// Finishes or rolls back an interrupted replacement of the table at tablePath.
void recoverReplacement(const QString& tablePath);

QString journalPathFor(const QString& tablePath);

namespace testing {
// Stops a replacement after the given step (1 = first step) by throwing StopForTest; 0 = never.
struct StopForTest {};
void stopReplacementAfterStep(int step);
int replacementSteps(int newFiles, int deletions);
}  // namespace testing

}  // namespace dbf
