/*
 * Reads a chosen file completely into memory or returns a refusal text, never both. The size is
 * checked twice: before reading, to turn away large files early, and while reading, because the
 * reported size may be wrong.
 */
#include "federation/outside_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace federation {

namespace {

QString shown(const QString& path) {
    return QStringLiteral("'") + QDir::toNativeSeparators(path) + QStringLiteral("'");
}

// Whole megabytes by integer division: 134217728 bytes give "128", and a remainder is dropped.
QString megabytes(qint64 limit) { return QString::number(limit / (1024 * 1024)); }

}  // namespace

QString tooLargeText(const QString& path, qint64 limit) {
    return QStringLiteral("Die Datei %1 ist zu groß (mehr als %2 MB).").arg(shown(path), megabytes(limit));
}

OutsideFile readOutsideFile(const QString& path, qint64 limit) {
    OutsideFile f;
    const QString cannot = QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(shown(path));
    if (QFileInfo(path).isDir()) {
        f.refusal = cannot;
        return f;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        f.refusal = cannot;
        return f;
    }
    const QString tooLarge = tooLargeText(path, limit);
    if (file.size() > limit) {
        f.refusal = tooLarge;
        return f;
    }
    if (!file.isSequential()) f.bytes.reserve(file.size());
    // in pieces up to one byte past the limit: a pipe or a growing file tells its size only so
    while (f.bytes.size() <= limit) {
        // Pieces of at most 1 MB. At exactly the limit one more byte is requested: if it arrives,
        // the file is too large; if not, it just fits.
        const QByteArray piece = file.read(qMin<qint64>(qint64(1) << 20, limit + 1 - f.bytes.size()));
        if (piece.isEmpty()) break;
        f.bytes += piece;
    }
    // A read error outranks the size check, and the bytes are dropped so that no partial content
    // accompanies a refusal.
    if (file.error() != QFileDevice::NoError) {
        f.bytes.clear();
        f.refusal = cannot;
    } else if (f.bytes.size() > limit) {
        f.bytes.clear();
        f.refusal = tooLarge;
    } else if (f.bytes.isEmpty()) {
        f.refusal = QStringLiteral("Die Datei %1 ist leer.").arg(shown(path));
    }
    return f;
}

}  // namespace federation
