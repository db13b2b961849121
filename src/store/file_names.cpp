#include "store/file_names.h"

namespace store {

bool isForbiddenInFileName(QChar c) {
    return c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c);
}

QString safeFileName(const QString& name) {
    QString n = name;
    for (QChar& c : n)
        if (isForbiddenInFileName(c)) c = QLatin1Char('_');
    // Windows drops trailing dots and blanks, which would turn the name into another one
    for (int i = n.size() - 1; i >= 0 && (n[i] == QLatin1Char('.') || n[i] == QLatin1Char(' ')); --i)
        n[i] = QLatin1Char('_');
    if (n.isEmpty()) return QStringLiteral("_");
    return n;
}

}  // namespace store
