/*
 * Finds files without regard to case and tests, deletes or renames them under the spelling found.
 * Paths go through resolvePath, which prefers an exact match, then takes the first folder entry
 * differing only in case, and otherwise returns the path unchanged. A resolved path therefore need
 * not exist, and removeFile and renameFile check that themselves.
 */
#include "dbf/names.h"

#include "platform/file_io.h"
#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace dbf {

QString resolvePath(const QString& path) {
    QFileInfo fi(path);
    if (fi.exists()) {
        // the exact spelling exists; it still wins over other spellings
        return fi.filePath();
    }
    QDir dir = fi.dir();
    const QString want = fi.fileName();
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& e : entries) {
        if (e.compare(want, Qt::CaseInsensitive) == 0) return dir.filePath(e);
    }
    return path;
}

QString withExtension(const QString& path, const QString& extension) {
    QFileInfo fi(path);
    QString base = fi.fileName();
    int dot = base.lastIndexOf('.');
    if (dot > 0) base = base.left(dot);
    // keep the case of the existing spelling: ZEIT.DBF -> ZEIT.FPT
    QString ext = extension;
    // A suffix without letters equals its own upper case, so the last test keeps it from counting
    // as capitals: ".DBF" gives ".FPT", but ".001" gives ".fpt".
    if (dot > 0 && fi.suffix() == fi.suffix().toUpper() && fi.suffix() != fi.suffix().toLower()) ext = ext.toUpper();
    return resolvePath(fi.dir().filePath(base + ext));
}

bool removeFile(const QString& path) {
    QString p = resolvePath(path);
    if (!QFile::exists(p)) return true;
    return platform::fileIo().remove(p);
}

bool fileExists(const QString& path) { return QFile::exists(resolvePath(path)); }

bool renameFile(const QString& from, const QString& to) {
    const QString source = resolvePath(from);
    if (!QFile::exists(source)) return false;
    const QString target = resolvePath(to);
    if (QFileInfo(source).absoluteFilePath() == QFileInfo(target).absoluteFilePath()) return true;
    return platform::replaceFile(source, target);
}

}  // namespace dbf
