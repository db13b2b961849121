/*
 * Gives the working and shared folders and words folders for the operator. The overloads taking a
 * system and home folder hold the rules; the shorter ones fill in the real values. Only texts are
 * built: no folder is created or checked.
 */
#include "platform/folders.h"

#include <QDir>

namespace platform {

QString workFolder() { return QDir::currentPath(); }

QString sharedFolder() { return sharedFolderOf(kThisSystem, QDir::homePath()); }

QString sharedFolderOf(System system, const QString& homeFolder) {
    if (system == System::Windows) return QStringLiteral("C:/EXTERNE_v_ERGEBNISANZEIGE");
    return QDir(homeFolder).filePath(QStringLiteral("EXTERNE_v_ERGEBNISANZEIGE"));
}

QString shownFolder(const QString& windowsText, const QString& folder, System system) {
    return shownFolder(windowsText, folder, system, QDir::homePath());
}

QString shownFolder(const QString& windowsText, const QString& folder, System system, const QString& homeFolder) {
    if (system == System::Windows) return windowsText;
    QString shown = QDir::cleanPath(folder);
    const QString home = QDir::cleanPath(homeFolder);
    // The added slash keeps "/home/ko2" from matching home "/home/ko". A home of "/" is left out,
    // or the root would be shown as "~".
    if (home != QLatin1String("/") && (shown == home || shown.startsWith(home + QLatin1Char('/'))))
        shown = QLatin1Char('~') + shown.mid(home.size());
    // cleanPath() dropped any closing slash, so it is put back to match the Windows text:
    // "/home/ko/X" becomes "~/X/" for "C:\X\".
    if (windowsText.trimmed().endsWith(QLatin1Char('\\')) && !shown.endsWith(QLatin1Char('/')))
        shown += QLatin1Char('/');
    return shown;
}

QString networkSaveRefusal(const QString& place, const QString& shownPath, const QString& sharedFolder) {
    return QStringLiteral("Fehler beim speichern auf ") + place + QStringLiteral("\n\n") + shownPath +
           QStringLiteral(
               "\n\nACHTUNG:  Netzwlaufwerk ('\\\\') ist nur lesend freigeschaltet !  ABBRUCH !! "
               "\n(Deshalb ist auch kein speichern auf fremde PCs vorgesehen ! )\n\n"
               "Bitte Wechseln auf '") +
           shownFolder(QStringLiteral("C:\\Externe_v_Ergebniseingabe\\"), sharedFolder) + QStringLiteral("...");
}

}  // namespace platform
