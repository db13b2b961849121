// The one reader for files that come from outside the tournament: the federation's ranking list,
// its participant download and whatever later exchange files are chosen at the desk. A file is
// read whole as bytes, or refused with one German message that names it: a file that cannot be
// read, an empty file, and one larger than a limit far above a whole federation's ranking list.
// Reading changes nothing; what the caller does with a refused file is to show the message and
// stop, so that a refused file leaves every table as it was.
#pragma once

#include <QByteArray>
#include <QString>

namespace federation {

// 128 MB: a national ranking list of half a million players takes about a third of it.
inline constexpr qint64 kOutsideFileLimit = qint64(128) * 1024 * 1024;

struct OutsideFile {
    QByteArray bytes;  // the whole file when it was read
    QString refusal;   // German message naming the file; empty when the file was read
    explicit operator bool() const { return refusal.isEmpty(); }
};

OutsideFile readOutsideFile(const QString& path, qint64 limit = kOutsideFileLimit);

// The refusal of a file larger than the limit, naming it.
QString tooLargeText(const QString& path, qint64 limit);

}  // namespace federation
