// The other laptop's registrations taken in (Cmd_DMldg_Laden): the file "Doppel_Mldg.DBF" of
// the chosen folder, found without regard to case, copied into the working folder as
// "__Doppel_Mldg.dbf" in one step and checked there before the panel lists its disciplines. A
// table that cannot be read, is damaged, or is no registration table (it lacks the fields the
// exchange reads) is refused with a box naming it; nothing of the own registrations changes.
#include "doubles/exchange.h"

#include "dbf/names.h"
#include "dbf/table.h"
#include "doubles/doubles.h"
#include "doubles/exchange_file.h"
#include "federation/outside_file.h"
#include "platform/clock.h"
#include "platform/desk.h"
#include "platform/drive_paths.h"
#include "platform/network.h"
#include "platform/whole_file.h"
#include "store/formset_state.h"
#include "store/outside_limits.h"
#include "store/tables.h"

#include <QFileInfo>

#include <algorithm>

namespace doubles {

namespace {

const QString& kFileName = kExchangeFileName;
const QString kStaging = QStringLiteral("__Doppel_Mldg");

bool sameFolder(const QString& a, const QString& b) {
    const QFileInfo fa(a), fb(b);
    if (fa.exists() && fb.exists()) return fa.canonicalFilePath() == fb.canonicalFilePath();
    return platform::sameFolderText(a, b);
}

QString inFolder(const QString& folder, const QString& name) {
    return folder + (folder.contains(QLatin1Char('\\')) ? QLatin1Char('\\') : QLatin1Char('/')) + name;
}

}  // namespace

void Exchange::cmd_dmldg_laden() {
    platform::Desk& desk = m_ctx.desk;
    store::Tables& tables = m_ctx.tables;
    if (m_hooks.closePanels && !m_hooks.closePanels()) return;
    const QString chosen = desk.chooseOpenFile(
        {QStringLiteral("\"Doppel_Mldg.DBF\" einlesen.    (vom KO-Setzprogr. des 2.Laptops)"), QString(),
         QStringLiteral("Doppel_Mldg (*.dbf *.DBF)"), QStringLiteral("Doppel_Mldg"), QString()});
    if (chosen.isEmpty()) return;
    // the own share reached over the network is the own folder
    const QString local = platform::pointsToThisComputer(chosen, m_env.ownNetworkName)
                              ? platform::localPathOf(chosen, m_env.ownNetworkName, tables.sharedFolder())
                              : chosen;
    const QString folder = platform::folderOf(local);
    // what is read is the folder's Doppel_Mldg.DBF: in the working folder that is the own list,
    // whichever of its tables was chosen
    if (!platform::isNetworkPath(folder) && sameFolder(folder, tables.workFolder())) {
        desk.stop(
            QStringLiteral("Nicht Externe sondern die Eigene Datei wurde gewählt !\n\n Vorgang wird abgebrochen !"),
            QStringLiteral("INFO:"));
        return;
    }
    const QString shownPath = inFolder(platform::folderOf(chosen), kFileName);
    const QString wanted = inFolder(folder, kFileName);
    const QString real =
        dbf::resolvePath(platform::isNetworkPath(wanted) && m_env.reach ? m_env.reach(wanted) : wanted);
    if (!QFileInfo(real).isFile()) return;

    const QDate written = QFileInfo(real).lastModified().date();
    if (written != m_ctx.clock.today()) {
        const platform::Answer a = desk.question(
            shownPath + QStringLiteral("\n\nFILE: 'Doppel_Mldg.dbf'  wurde nicht heute gespeichert, sondern am: ") +
                written.toString(QStringLiteral("dd.MM.yy")) + QStringLiteral("\n\nTrotzdem einbinden ?"),
            QStringLiteral("ACHTUNG:"), platform::Answer::No);
        if (a != platform::Answer::Yes) return;
    }
    if (!stageFile(shownPath, real)) return;
    fillRows();
    if (std::none_of(m_panel.rows.begin(), m_panel.rows.end(), [](const LoadPanel::FileRow& r) { return r.enabled; })) {
        desk.information(QStringLiteral("Keine Doppelmeldungen in diesem File vorhanden !"), QStringLiteral("INFO:"));
        closeStaging();
        return;
    }
    // closing the panel rebuilds the work copy from the stored list: unsaved pairs are asked for
    // now, before they could be dropped
    store::FormsetState& st = m_ctx.view;
    if (st.s_speichern.value_or(false) && tables.find(QStringLiteral("Dopp_Mldg"))) {
        if (askSaveFirst(desk)) m_page.sStore_click();
    }
    st.s_speichern = false;

    m_panel.checkAlle = false;
    m_panel.checkAlleEnabled = true;
    m_panel.cmdLoadEnabled = true;
    m_panel.cmdZuordnenEnabled = true;
    m_panel.cmdNeuaufnahmeEnabled = true;
    m_panel.wide = false;
    m_panel.arrowRow = -1;
    m_panel.infoTextTag.clear();
    m_panel.infoTextComment.clear();
    m_panel.own = {};
    m_panel.shown = true;
    m_filled = {};
    m_disciplinesWritten = false;
    m_chosenOwn = -1;
    if (m_hooks.render) m_hooks.render();
    if (m_hooks.showCover) m_hooks.showCover(QStringLiteral("DOPPEL_MLDG_LADEN"));
}

bool Exchange::stageFile(const QString& shownPath, const QString& realPath) {
    platform::Desk& desk = m_ctx.desk;
    store::Tables& tables = m_ctx.tables;
    auto refuse = [&](const QString& why) {
        desk.stop(
            QStringLiteral("'") + shownPath + QStringLiteral("'\n\n") + why +
                QStringLiteral("\n\nEs wurde nichts eingelesen; die eigenen Doppel-Meldungen bleiben, wie sie sind."),
            QStringLiteral("Datei fehlerhaft !"));
        return false;
    };
    // one read over the network; everything after works on the bytes
    const federation::OutsideFile file = federation::readOutsideFile(realPath, store::kDoublesListBytes);
    if (!file) return refuse(file.refusal);
    const ExchangeFile list = readExchangeFile(file.bytes);
    if (!list.table) return refuse(list.refusal);
    tables.closeTable(kStaging);
    const QString path = tables.pathOf(kStaging);
    try {
        if (list.asItCame) {
            // the file as it came, byte for byte
            if (const platform::WriteOutcome out = platform::replaceWholeFile(path, file.bytes); !out)
                throw dbf::Error(dbf::ErrorKind::Io, QStringLiteral("'") + path +
                                                         QStringLiteral("' konnte nicht geschrieben werden: ") +
                                                         platform::reasonOf(path, out));
        } else {
            list.table->saveAs(path);
        }
        tables.open(kStaging);
    } catch (const dbf::Error& e) {
        desk.stop(
            QStringLiteral("'__Doppel_Mldg.dbf' konnte im Arbeitsverzeichnis nicht angelegt werden.\n\n") + e.message(),
            QStringLiteral("FEHLER:"));
        return false;
    }
    return true;
}

void Exchange::fillRows() {
    m_file.clear();
    dbf::Table& s = m_ctx.tables.cursor(kStaging).table();
    for (int r = 1; r <= s.recordCount(); ++r) {
        if (s.isDeleted(r)) continue;
        const dbf::Row p = s.row(r);
        FileDiscipline d{p.str(u"disz"), p.str(u"bemerkung"), p.logic(u"_MÄ_L"), p.logic(u"_diff"), 0};
        auto same = [&d](const FileDiscipline& o) {
            return o.code == d.code && o.name == d.name && o.maennl == d.maennl && o.diff == d.diff;
        };
        auto it = std::find_if(m_file.begin(), m_file.end(), same);
        if (it == m_file.end()) it = m_file.insert(m_file.end(), d);
        ++it->count;
    }
    std::sort(m_file.begin(), m_file.end(), [](const FileDiscipline& a, const FileDiscipline& b) {
        return std::tie(a.code, a.name, a.maennl, a.diff) < std::tie(b.code, b.name, b.maennl, b.diff);
    });
    m_panel.rows = {};
    // a code under two names or settings shows its later row
    for (const FileDiscipline& d : m_file) {
        const int row = exchangeRow(d.code);
        if (row < 0) continue;
        LoadPanel::FileRow& fr = m_panel.rows[size_t(row)];
        fr.caption = d.name.trimmed();
        fr.count = dbf::rightAligned(d.count, 3);
        fr.tag = d.code;
        fr.marked = false;
        fr.enabled = true;
    }
}

void Exchange::closeStaging() {
    m_ctx.tables.closeTable(kStaging);
    m_file.clear();
}

}  // namespace doubles
