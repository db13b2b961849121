#include "platform/folders.h"

#include <QDir>

namespace platform {

QString workFolder() { return QDir::currentPath(); }

QString sharedFolder() {
#ifdef _WIN32
    return QStringLiteral("C:/EXTERNE_v_ERGEBNISANZEIGE");
#else
    return QDir::home().filePath(QStringLiteral("EXTERNE_v_ERGEBNISANZEIGE"));
#endif
}

}  // namespace platform
