#include "store/extern_copy.h"

#include "dbf/names.h"
#include "dbf/table.h"
#include "platform/clock.h"
#include "platform/desk.h"
#include "platform/folders.h"
#include "platform/whole_file.h"
#include "store/tables.h"
#include "store/vyk_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace store {

namespace {

constexpr int kBusyPauseMs = 50;  // the short "busy" pause of some sites

const QString kZeit = QStringLiteral("_Ext_Zeit.dbf");
const QString kTeiln = QStringLiteral("_Ext_ko_Teiln.dbf");
const QString kDisz = QStringLiteral("_Ext_ko_Disz.dbf");
const QString kTisch = QStringLiteral("_Ext_ko_Tisch.dbf");
const QString kCfg = QStringLiteral("_Ext_ko_cfg.dbf");
const QString kLang = QStringLiteral("_Ext_ko_Spi_Langtext.dbf");

ExternCopy cp(const char* source, const QString& target, int pause, bool message = false, int second = 0) {
    return {QString::fromLatin1(source), target, pause, second, message};
}

}  // namespace

QString externTempName(const QString& target) {
    // neither "_Ext_" in front nor ".dbf" at the end: readers never take it for a copy
    QString base = QFileInfo(target).completeBaseName();
    if (base.startsWith(QLatin1String("_Ext_"), Qt::CaseInsensitive)) base = base.mid(5);
    return QStringLiteral("~ko_%1_XXXXXX.tmp").arg(base);
}

void removeExternLeftovers(const QString& sharedFolder) {
    QDir dir(sharedFolder);
    for (const QString& f : dir.entryList({QStringLiteral("~ko_*.tmp*")}, QDir::Files | QDir::Hidden)) dir.remove(f);
}

namespace {

bool hasDeletedRecords(const dbf::Table& t) {
    for (int r = 1; r <= t.recordCount(); ++r)
        if (t.isDeleted(r)) return true;
    return false;
}

}  // namespace

bool writeExternFile(const dbf::Table& source, const QString& target) {
    const QString path = dbf::resolvePath(target);
    const QFileInfo fi(path);
    QByteArray bytes;
    try {
        // A table without deleted records is copied as it is; the query result is needed only
        // to leave deleted records behind (or take them unmarked, as the switch says).
        dbf::TablePtr result;
        const dbf::Table* copy = &source;
        if (hasDeletedRecords(source)) {
            result = dbf::select(source, {});
            copy = result.get();
        }
        if (copy->hasSideFile()) {
            // two files: the engine's replacement keeps them a pair
            copy->saveAs(path);
            return true;
        }
        bytes = copy->fileImage();
    } catch (const dbf::Error&) {
        return false;
    }
    // The copies are rewritten after every change: a whole file under its temporary name and
    // the rename are what the readers need; a sync to the disk would make every redraw wait.
    // On Windows a reader that keeps the old copy open (as table programs do between their
    // refreshes) refuses every rename: then the copy goes in place, as the readers expect it.
    platform::WholeFileOptions how;
    how.nameTemplate = externTempName(fi.fileName());
    how.sync = false;
    how.inPlaceWhenHeld = true;
    return bool(platform::replaceWholeFile(path, bytes, how));
}

const std::vector<ExternCopy>& externCopies(ExternSite site) {
    static const std::vector<ExternCopy> start{cp("zeit", kZeit, 300, false, 200), cp("ko_teiln", kTeiln, 300),
                                               cp("ko_disz", kDisz, 300, true),    cp("spiele", kTisch, 300),
                                               cp("koconfig", kCfg, 300),          cp("Spieler_ttr", kLang, 300)};
    static const std::vector<ExternCopy> drawing{cp("zeit", kZeit, 50), cp("spiele", kTisch, 50)};
    static const std::vector<ExternCopy> change{cp("spiele", kTisch, 200), cp("zeit", kZeit, 50)};
    static const std::vector<ExternCopy> import{cp("ko_disz", kDisz, kBusyPauseMs), cp("zeit", kZeit, kBusyPauseMs),
                                                cp("ko_teiln", kTeiln, kBusyPauseMs), cp("Spieler_ttr", kLang, 300)};
    static const std::vector<ExternCopy> seeding{cp("ko_disz", kDisz, kBusyPauseMs, true),
                                                 cp("zeit", kZeit, kBusyPauseMs, true)};
    static const std::vector<ExternCopy> refresh{cp("ko_disz", kDisz, 100), cp("zeit", kZeit, 100),
                                                 cp("spiele", kTisch, 100), cp("ko_teiln", kTeiln, 100),
                                                 cp("koconfig", kCfg, 100), cp("Spieler_ttr", kLang, 300)};
    static const std::vector<ExternCopy> config{cp("ko_disz", kDisz, 200), cp("spiele", kTisch, 200),
                                                cp("koconfig", kCfg, 200)};
    static const std::vector<ExternCopy> participants{cp("ko_teiln", kTeiln, 100, true)};
    static const std::vector<ExternCopy> disciplines{cp("ko_disz", kDisz, 100, true)};
    static const std::vector<ExternCopy> doublesLoaded{cp("ko_teiln", kTeiln, 100, true),
                                                       cp("ko_disz", kDisz, 100, true)};
    static const std::vector<ExternCopy> restore{cp("ko_disz", kDisz, 100, true), cp("zeit", kZeit, 100, true),
                                                 cp("spiele", kTisch, 100, true), cp("ko_teiln", kTeiln, 100, true),
                                                 cp("koconfig", kCfg, 100, true)};
    switch (site) {
    case ExternSite::Start: return start;
    case ExternSite::Drawing: return drawing;
    case ExternSite::TableChange:
    case ExternSite::RefereeChange: return change;
    case ExternSite::BracketImport:
    case ExternSite::FederationNew: return import;
    case ExternSite::SeedingLeft: return seeding;
    case ExternSite::FederationRefresh: return refresh;
    case ExternSite::ConfigSaved: return config;
    case ExternSite::ParticipantsClosed:
    case ExternSite::ParticipantsTaken: return participants;
    case ExternSite::DisciplinesTaken: return disciplines;
    case ExternSite::DoublesLoaded: return doublesLoaded;
    case ExternSite::Restore: return restore;
    }
    return start;
}

ExternCopier::ExternCopier(Tables& tables, platform::Desk& desk, platform::Clock& clock, ExternWriter writer)
    : m_tables(tables), m_desk(desk), m_clock(clock), m_writer(std::move(writer)) {}

bool ExternCopier::writeOnce(const ExternCopy& copy) {
    const QString target = QDir(m_tables.sharedFolder()).filePath(copy.target);
    // The table as the program holds it (sharing the open file); a closed one is read for the
    // copy alone, without building index tags that the copy never uses.
    const QString alias = QStringLiteral("__ext_") + copy.source;
    try {
        dbf::TablePtr own;
        const dbf::Table* source = nullptr;
        if (m_tables.isTableOpen(copy.source)) {
            source = &m_tables.open(copy.source, alias).table();
        } else {
            own = dbf::Table::open(m_tables.pathOf(copy.source), dbf::OpenMode::Shared);
            source = own.get();
        }
        bool ok = false;
        if (copy.target == kLang) {
            dbf::Query q;
            q.fields = {QStringLiteral("nachname"), QStringLiteral("vorname"), QStringLiteral("verein"),
                        QStringLiteral("bezirk"), QStringLiteral("internalnr")};
            dbf::TablePtr five = dbf::select(*source, q);
            ok = m_writer(*five, target);
        } else {
            ok = m_writer(*source, target);
        }
        m_tables.close(alias);
        return ok;
    } catch (const dbf::Error&) {
        m_tables.close(alias);
        return false;
    }
}

bool ExternCopier::copyLongNames(const ExternCopy& copy) {
    // a tournament without federation data leaves no long-names file
    dbf::removeFile(QDir(m_tables.sharedFolder()).filePath(kLang));
    if (!m_tables.exists(copy.source)) return true;
    return false;  // go on with the ordinary copy
}

bool ExternCopier::extern_kopieren(const ExternCopy& copy) {
    removeExternLeftovers(m_tables.sharedFolder());
    return copyWithRetry(copy);
}

bool ExternCopier::copyWithRetry(const ExternCopy& copy) {
    if (copy.target == kLang && copyLongNames(copy)) return true;
    if (writeOnce(copy)) return true;
    m_clock.wait(copy.pauseMs);
    if (writeOnce(copy)) return true;
    if (copy.secondPauseMs > 0) {
        m_clock.wait(copy.secondPauseMs);
        if (writeOnce(copy)) return true;
    }
    if (copy.message)
        m_desk.information(
            QStringLiteral("Fehler beim kopieren von ") + copy.target + QStringLiteral("  nach ") +
                platform::shownFolder(QStringLiteral("C:EXTERNE_v_ERGEBNIS..."), m_tables.sharedFolder()) +
                QStringLiteral(" !"),
            QStringLiteral("INFO:"), 3000);
    return false;
}

bool ExternCopier::copySite(ExternSite site) {
    // the folder is looked through for leftovers once for all the site's copies
    removeExternLeftovers(m_tables.sharedFolder());
    bool all = true;
    for (const ExternCopy& c : externCopies(site)) all = copyWithRetry(c) && all;
    // VYK reads the same discipline data from the working folder
    if (site == ExternSite::BracketImport || site == ExternSite::DisciplinesTaken || site == ExternSite::DoublesLoaded)
        writeKoDiszVyk(m_tables, m_desk, m_clock);
    return all;
}

}  // namespace store
