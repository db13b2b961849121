#include "store/file_names.h"

namespace store {

namespace {

// Windows drops trailing dots and blanks, which would turn the name into another one.
void mendEnd(QString& n) {
    for (qsizetype i = n.size() - 1; i >= 0 && (n[i] == QLatin1Char('.') || n[i] == QLatin1Char(' ')); --i)
        n[i] = QLatin1Char('_');
}

}  // namespace

bool isForbiddenInFileName(QChar c) { return c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c); }

bool isReservedName(const QString& name) {
    const QString stem = name.section(QLatin1Char('.'), 0, 0).toUpper();
    for (const char* device : {"CON", "PRN", "AUX", "NUL"})
        if (stem == QLatin1String(device)) return true;
    return stem.size() == 4 && (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT"))) &&
           stem[3] >= QLatin1Char('1') && stem[3] <= QLatin1Char('9');
}

QString safeFileName(const QString& name, const QString& extension) {
    QString n = name;
    for (QChar& c : n)
        if (isForbiddenInFileName(c)) c = QLatin1Char('_');
    // a dot before the extension stays, as the other machines write such names
    if (extension.isEmpty()) mendEnd(n);
    if (n.isEmpty()) n = QStringLiteral("_");
    const qsizetype room = kMaxFileNameLength - extension.size();
    auto cut = [&] {
        if (n.size() <= room) return;
        n.truncate(room);
        if (n.back().isHighSurrogate()) n.chop(1);
        if (extension.isEmpty()) mendEnd(n);
    };
    cut();
    if (isReservedName(n)) {
        const qsizetype dot = n.indexOf(QLatin1Char('.'));
        n.insert(dot < 0 ? n.size() : dot, QLatin1Char('_'));
        cut();
    }
    return n + extension;
}

}  // namespace store
