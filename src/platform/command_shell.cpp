#include "platform/command_shell.h"

#ifdef _WIN32
#include <QProcess>
#include <QStringList>
#endif

namespace platform {

ShellLauncher commandShellLauncher() {
#ifdef _WIN32
    // startDetached gives a console program a console window of its own on Windows
    return [] { return QProcess::startDetached(QStringLiteral("cmd.exe"), QStringList()); };
#else
    return {};
#endif
}

}  // namespace platform
