#include "platform/network.h"

#include <QDir>
#include <QSysInfo>

#ifdef _WIN32
#include <windows.h>
#endif

namespace platform {

namespace {

bool isSeparator(QChar c) { return c == QLatin1Char('\\') || c == QLatin1Char('/'); }

// The position of the separator that ends the computer part, or the path's length.
qsizetype computerEnd(const QString& path) {
    qsizetype i = 2;
    while (i < path.size() && !isSeparator(path[i])) ++i;
    return i;
}

}  // namespace

QString ownNetworkName() {
#ifdef _WIN32
    // Untested: the Windows build cannot be made on the Linux build machines. The NetBIOS name
    // is the one that network paths carry.
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    if (GetComputerNameW(name, &size)) return QString::fromWCharArray(name, int(size));
    return {};
#else
    return QSysInfo::machineHostName();
#endif
}

bool isNetworkPath(const QString& path) { return path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1]); }

QString networkComputer(const QString& path) {
    if (!isNetworkPath(path)) return {};
    return path.mid(2, computerEnd(path) - 2);
}

QString serverPart(const QString& path) {
    int seen = 0;
    qsizetype end = path.size();
    for (qsizetype i = 0; i < path.size(); ++i)
        if (isSeparator(path[i]) && ++seen == 3) {
            end = i + 1;
            break;
        }
    QString part = path.left(end);
    part.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return part;
}

bool pointsToThisComputer(const QString& path, const QString& ownName) {
    if (ownName.isEmpty() || !isNetworkPath(path)) return false;
    return networkComputer(path).compare(ownName, Qt::CaseInsensitive) == 0;
}

QString localPathOf(const QString& path, const QString& ownName, const QString& sharedFolder, System system) {
    if (!pointsToThisComputer(path, ownName)) return path;
    const QString rest = path.mid(computerEnd(path));  // "\share\..." or empty
    if (system == System::Windows) return QStringLiteral("C:") + rest;
    QString inShare = rest;
    inShare.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // past the share's name
    const qsizetype next = inShare.indexOf(QLatin1Char('/'), 1);
    inShare = next < 0 ? QString() : inShare.mid(next + 1);
    const QString base = QDir::cleanPath(sharedFolder);
    const QString local = QDir::cleanPath(base + QLatin1Char('/') + inShare);
    // a path that climbs out of the share stays a network path, which the callers refuse
    if (local != base && !local.startsWith(base + QLatin1Char('/'))) return path;
    return local;
}

}  // namespace platform
