#include "platform/open_file.h"

#include <QFileInfo>

#ifdef _WIN32
#include <windows.h>

#include <shellapi.h>
#else
#include <QProcess>
#include <QStandardPaths>
#endif

namespace platform {

namespace {
testing::OpenHook& openHook() {
    static testing::OpenHook hook;
    return hook;
}
}  // namespace

void testing::setOpenHook(OpenHook hook) { openHook() = std::move(hook); }

#ifdef _WIN32
// Untested: the Windows build cannot be made on the Linux build machines.
namespace {
bool systemOpen(const QString& path) {
    const QString native = QString(path).replace(u'/', u'\\');
    const auto r = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", reinterpret_cast<LPCWSTR>(native.utf16()), nullptr, nullptr, SW_SHOWNORMAL));
    return r > 32;  // SE_ERR_NOASSOC and the other failures are 32 or less
}
}  // namespace
#else
namespace {
// The file's kind as the desktop names it, from the extension of the files this program writes.
QString mimeOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("xlsx"))
        return QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm")) return QStringLiteral("text/html");
    if (suffix == QLatin1String("pdf")) return QStringLiteral("application/pdf");
    return {};
}

bool systemOpen(const QString& path) {
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) return false;
    // xdg-open may wait for the application it starts: ask first whether the desktop knows one,
    // then start it detached
    const QString mime = mimeOf(path);
    const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (!mime.isEmpty() && !query.isEmpty()) {
        QProcess p;
        p.start(query, {QStringLiteral("query"), QStringLiteral("default"), mime});
        if (!p.waitForFinished(3000)) {
            p.kill();
            p.waitForFinished(1000);
            return false;
        }
        if (p.exitCode() != 0 || p.readAllStandardOutput().trimmed().isEmpty()) return false;
    }
    return QProcess::startDetached(opener, {path});
}
}  // namespace
#endif

bool openWithDefaultApp(const QString& path) {
    if (openHook()) return openHook()(path);
    if (!QFileInfo::exists(path)) return false;
    return systemOpen(path);
}

}  // namespace platform
