#include "platform/folders.h"

#include <QDir>

namespace platform {

QString workFolder() { return QDir::currentPath(); }

QString sharedFolder() { return sharedFolderOf(kThisSystem, QDir::homePath()); }

QString sharedFolderOf(System system, const QString& homeFolder) {
    if (system == System::Windows) return QStringLiteral("C:/EXTERNE_v_ERGEBNISANZEIGE");
    return QDir(homeFolder).filePath(QStringLiteral("EXTERNE_v_ERGEBNISANZEIGE"));
}

}  // namespace platform
