// The export of the field being seeded into a bracket exchange file for another laptop. The file
// is built in memory and written by the shared copies' replace step: a temporary file in the
// target folder renamed over the old one, or written in place when a reader on the other laptop
// holds the old file open. So the other laptop never reads half a file.
#include "seeding/seeding.h"

#include "dbf/table.h"
#include "exchange/bracket_file.h"
#include "platform/desk.h"
#include "platform/drive_paths.h"
#include "platform/folders.h"
#include "platform/network.h"
#include "seeding/work_copy.h"
#include "store/formset_state.h"
#include "store/guard.h"
#include "store/tables.h"

#include <QDir>

namespace seeding {

namespace {

// The shared folder's subfolder for bracket files as the texts name it.
QString sharedSubfolderText(const store::Tables& tables) {
    return platform::shownFolder(QStringLiteral("C:\\EXTERNE_v_ERGEBNISANZEIGE\\vom__VYK__erzeugte__KO-Endrunden\\"),
                                 QDir(tables.sharedFolder()).filePath(exchange::kVykSubfolder));
}

}  // namespace

void Seeding::cmd_ext_speichern(const QString& ownNetworkName) {
    store::FormsetState& st = m_ctx.view;
    platform::Desk& desk = m_ctx.desk;
    dbf::Cursor* work = workCopy(m_ctx.tables);
    if (!work || !disciplineShown() || !st.s_disz || st.s_feld.value_or(0) <= 0) {
        desk.info(QStringLiteral("Zuerst Disziplin auswählen !"), 700);
        return;
    }
    const QString fileName = exchange::bracketFileName(*st.s_disz, st.s_bem.value_or(QString()));

    const int choice = desk.popupMenu({QStringLiteral(" anderer Datenträger zB: USB-Stick"), QStringLiteral("-"),
                                       QStringLiteral(" nach ") + sharedSubfolderText(m_ctx.tables)},
                                      QStringLiteral("  Speichern auf:"));
    QString path, place;
    if (choice == 0) {
        path = desk.chooseSaveFile({QStringLiteral("KO-Feld für externe Einbindung speichern"),
                                    QString(),
                                    QString(),
                                    fileName,
                                    {QStringLiteral("dbf")}});
        if (path.isEmpty()) return;
        if (platform::fileNameOf(path).compare(fileName, Qt::CaseInsensitive) != 0) {
            desk.message({QStringLiteral("Filename wurde umbenannt. \n\nExterne Einbindung so nicht möglich !\n\n"
                                         "    Bitte Speichervorgang wiederhohlen !!"),
                          QStringLiteral("ACHTUNG:"), platform::Buttons::Ok, platform::Icon::Question, 0,
                          std::nullopt});
            return;
        }
        // the own share is written locally: it is shared for reading only
        path = platform::localPathOf(path, ownNetworkName, m_ctx.tables.sharedFolder());
        place = QStringLiteral("Datenträger");
    } else if (choice == 2) {
        path = QDir(m_ctx.tables.sharedFolder()).filePath(exchange::kVykSubfolder + QLatin1Char('/') + fileName);
        place = QStringLiteral("Festplatte  ") + sharedSubfolderText(m_ctx.tables) + QLatin1Char(' ');
    } else {
        return;
    }
    const QString shownPath = QDir::toNativeSeparators(path);

    if (platform::isNetworkPath(path)) {
        desk.warning(platform::networkSaveRefusal(place, shownPath, m_ctx.tables.sharedFolder()),
                     QStringLiteral("ABBRUCH:"));
        return;
    }

    dbf::TablePtr rows;
    try {
        // the participants' table is opened when needed; the page's own tables stay open
        dbf::Cursor& teiln = m_ctx.tables.use(QStringLiteral("ko_teiln"));
        teiln.clearFilter();
        rows = exchange::buildBracketFile(work->table(), teiln.table(), st.s_bem.value_or(QString()));
    } catch (const dbf::Error& e) {
        store::error_ko_tln(desk, e,
                            store::ErrorPlace::here(QStringLiteral("Öffnen von ko_teiln.dbf"),
                                                    QStringLiteral("KO-Feld extern speichern")));
        return;
    }

    if (!m_writer(*rows, path)) {
        // the folder is missing, the drive not ready or write-protected, or the file held
        desk.waitNotice(QStringLiteral("Fehler beim speichern auf ") + place + QStringLiteral(" !\n(") + shownPath +
                            QStringLiteral(")\n\nWeiter mit Tastedruck"),
                        0, platform::Place::mouse());
        return;
    }
    desk.warning(QLatin1Char('"') + fileName + QStringLiteral("\"   auf ") + place + QStringLiteral("  gespeichert"),
                 QStringLiteral("INFO:"));
}

}  // namespace seeding
