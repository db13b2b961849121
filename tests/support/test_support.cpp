/*
 * Reads, writes and lists files in a test's temporary folder, with names resolved against it by
 * file().
 */
#include "support/test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace testing_support {

TempFolder::TempFolder() : m_dir(QDir::tempPath() + "/ko_test_XXXXXX") {}

// A file that cannot be opened reads as empty, just like an empty one; exists() tells a missing
// file apart.
QByteArray TempFolder::read(const QString& name) const {
    QFile f(file(name));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void TempFolder::write(const QString& name, const QByteArray& bytes) const {
    QFile f(file(name));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

bool TempFolder::exists(const QString& name) const { return QFile::exists(file(name)); }

QStringList TempFolder::entries() const {
    QStringList l = QDir(path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    return l;
}

std::map<QString, QByteArray> TempFolder::snapshot() const {
    std::map<QString, QByteArray> files;
    QDirIterator it(path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        QFile f(p);
        // An unreadable file keeps its key with empty bytes, so its presence still counts when
        // snapshots are compared.
        files[p] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    return files;
}

}  // namespace testing_support
