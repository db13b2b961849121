/*
 * Judges paths by their characters alone, so a path need not exist. Splitting a path rests on one
 * search for the last separator of either kind, comparing folders on one normal form. Only the
 * floppy functions depend on the system passed in.
 */
#include "platform/drive_paths.h"

namespace platform {

namespace {

qsizetype lastSeparator(const QString& path) {
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

QString normalised(const QString& folder) {
    QString f = folder.trimmed();
    // Backslashes first, so the loop tests one kind: "C:/Daten//" becomes "C:\Daten". A lone
    // separator stays.
    f.replace(QLatin1Char('/'), QLatin1Char('\\'));
    while (f.size() > 1 && f.endsWith(QLatin1Char('\\'))) f.chop(1);
    return f;
}

}  // namespace

bool onDrive(const QString& path, QChar letter) {
    return path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].toUpper() == letter.toUpper();
}

bool hasDriveLetter(const QString& path) {
    // isLetter() also accepts letters such as "Ä"; the bound leaves A to Z.
    return path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].isLetter() && path[0].unicode() < 128;
}

bool namesSharedFolder(const QString& path) {
    QString head = path.left(28).toUpper();
    head.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return head == QLatin1String("C:\\EXTERNE_V_ERGEBNISANZEIGE");
}

QString floppyFolder(System system) { return system == System::Windows ? QStringLiteral("A:/") : QString(); }

bool onFloppy(const QString& path, bool alsoB, System system) {
    if (system != System::Windows) return false;
    const QString p = path.trimmed();
    return onDrive(p, QLatin1Char('A')) || (alsoB && onDrive(p, QLatin1Char('B')));
}

QString folderOf(const QString& path) {
    const qsizetype i = lastSeparator(path);
    return i < 0 ? QString() : path.left(i);
}

// Without a separator the search gives -1, so mid(0) returns the whole path.
QString fileNameOf(const QString& path) { return path.mid(lastSeparator(path) + 1); }

bool sameFolderText(const QString& a, const QString& b) {
    return normalised(a).compare(normalised(b), Qt::CaseInsensitive) == 0;
}

}  // namespace platform
