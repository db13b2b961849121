// The copy of the doubles registrations for the other laptop (Cmd_Ext_Speichern): onto a drive
// chosen in a save dialog, or into the own shared folder's DOPPEL_MELDUNGEN. The shared folder
// is shared for reading only, so a path through the own computer's share is written on the local
// folder, and one to another computer is refused before anything is written. The stored list is
// saved afterwards whether the copy could be written or not.
#include "doubles/exchange.h"

#include "dbf/table.h"
#include "doubles/doubles.h"
#include "platform/desk.h"
#include "platform/drive_paths.h"
#include "platform/folders.h"
#include "platform/network.h"
#include "store/formset_state.h"
#include "store/tables.h"

#include <QDir>

namespace doubles {

namespace {

const QString kFileName = QStringLiteral("Doppel_Mldg.DBF");
const QString kSubfolder = QStringLiteral("DOPPEL_MELDUNGEN");

}  // namespace

int exchangeRow(const QString& code) {
    if (code.size() != 3 || !code.startsWith(QLatin1String("D_"))) return -1;
    const int row = code.at(2).unicode() - 'A';
    return row >= 0 && row < kExchangeRows ? row : -1;
}

QString exchangeCode(int row) { return QStringLiteral("D_") + QChar(u'A' + row); }

Exchange::Exchange(Context ctx, Doubles& page, ExchangeHooks hooks, ExchangeEnv env)
    : m_ctx(ctx), m_page(page), m_hooks(std::move(hooks)), m_env(std::move(env)) {}

void Exchange::cmd_ext_speichern() {
    platform::Desk& desk = m_ctx.desk;
    if (m_hooks.closePanels && !m_hooks.closePanels()) return;
    const QString sharedSub = QDir(m_ctx.tables.sharedFolder()).filePath(kSubfolder);
    const int choice = desk.popupMenu(
        {QStringLiteral(" anderer Datenträger zB: USB-Stick"), QStringLiteral("-"),
         QStringLiteral(" nach ") +
             platform::shownFolder(QStringLiteral("C:\\Externe_v_Ergebnisanzeige\\Doppel_Meldungen\\"), sharedSub)},
        QStringLiteral("  Speichern auf:"), {}, platform::Place::mouse());
    QString target, place;
    if (choice == 0) {
        const QString chosen = desk.chooseSaveFile({QStringLiteral("Speichern für externe Einbindung"),
                                                    QStringLiteral("Dateiname:"),
                                                    QString(),
                                                    kFileName,
                                                    {QStringLiteral("dbf")}});
        if (chosen.isEmpty()) return;
        if (platform::fileNameOf(chosen).compare(kFileName, Qt::CaseInsensitive) != 0) {
            desk.message({QStringLiteral("Filename wurde umbenannt. \n\nExterne Einbindung so nicht möglich !\n\n"
                                         "    Bitte Speichervorgang wiederhohlen !!"),
                          QStringLiteral("ACHTUNG:"), platform::Buttons::Ok, platform::Icon::Question, 0,
                          std::nullopt});
            return;
        }
        // the own share is read-only over the network: its folder is written locally
        target = platform::pointsToThisComputer(chosen, m_env.ownNetworkName)
                     ? platform::localPathOf(chosen, m_env.ownNetworkName, m_ctx.tables.sharedFolder())
                     : chosen;
        place = QStringLiteral("Datenträger");
    } else if (choice == 2) {
        const QDir shared(m_ctx.tables.sharedFolder());
        shared.mkpath(kSubfolder);
        target = QDir(shared.filePath(kSubfolder)).filePath(kFileName);
        place = QStringLiteral("Festplatte:\n\n") +
                platform::shownFolder(QStringLiteral("C:\\EXTERNE_v_ERGEBNISANZEIGE\\DOPPEL_MELDUNGEN\\"), sharedSub) +
                QLatin1Char(' ');
    } else {
        return;
    }

    dbf::Cursor* work = m_ctx.tables.find(QStringLiteral("Dopp_Mldg"));
    if (!work) return;
    // every discipline's pairs, none waiting for a partner; the page's view comes back after
    const dbf::Predicate view = work->filter();
    const int at = work->recno();
    work->clearFilter();
    m_page.removeSinglePlayerRecords();
    auto restoreView = [&] {
        work->setFilter(view);
        if (!work->go(at) || !work->visible(at)) work->first();
        if (m_hooks.redrawPage) m_hooks.redrawPage();
    };

    if (platform::isNetworkPath(target)) {
        desk.warning(platform::networkSaveRefusal(place, target, m_ctx.tables.sharedFolder()),
                     QStringLiteral("ABBRUCH:"));
        restoreView();
        return;
    }
    // as every copy another machine reads: renamed over the old file, in place while it is held
    const bool copied = m_env.writer(work->table(), target);
    if (!copied)
        desk.waitNotice(QStringLiteral("Fehler beim speichern auf ") + place + QStringLiteral(" !\n\n") + target +
                            QStringLiteral("\n\nWeiter mit Tastedruck"),
                        0, platform::Place::mouse());
    // the stored list follows in every case; a list that cannot be written stays unsaved
    m_page.storeWorkCopy(false);
    if (copied)
        desk.warning(QStringLiteral("'Doppel_Mldg.DBF'   auf ") + place + QStringLiteral("  gespeichert"),
                     QStringLiteral("INFO:"));
    restoreView();
}

}  // namespace doubles
