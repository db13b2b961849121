#include "store/struc_test.h"

#include "dbf/names.h"
#include "platform/clock.h"
#include "platform/desk.h"
#include "platform/file_errors.h"
#include "store/creators.h"
#include "store/definitions.h"
#include "store/guard.h"
#include "store/index_tags.h"
#include "store/settings.h"
#include "store/tables.h"
#include "store/vyk_copy.h"

#include <QFile>
#include <QFileInfo>

namespace store {

namespace {

const dbf::Structure& structureOf(const QString& table) { return *def::findTable(table)->fields; }

std::optional<dbf::HeaderInfo> header(Tables& t, const QString& table) {
    if (!t.exists(table)) return std::nullopt;
    return dbf::Table::readHeader(t.pathOf(table));
}

int widthOf(const dbf::HeaderInfo& h, const char* field) {
    for (const dbf::FieldDef& f : h.fields)
        if (f.name.compare(QLatin1String(field), Qt::CaseInsensitive) == 0) return f.width;
    return -1;
}

bool hasField(const dbf::HeaderInfo& h, const char* field) { return widthOf(h, field) >= 0; }

// Tables re-created at every pass hold nothing that could be lost: a damaged one is replaced,
// and one that another program holds is left as it is. So are the possible-matches page's work
// tables, which that page makes anew when they do not fit.
bool perRun(const QString& table) {
    for (const char* n : {"schizetl", "schiz_einz", "gnd_Player", "gnd_ko_exp", "ko_disz_vyk", "ko_fbez", "ko_paare"})
        if (table.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Whether another program holds the file, shared or exclusive (a lock test that takes nothing),
// and whether it can be written at all; nothing is written.
void requireFree(const QString& path) {
    if (!QFileInfo::exists(path)) return;
    if (platform::heldByAnother(path))
        throw dbf::Error(dbf::ErrorKind::InUse,
                         QStringLiteral("Zugriff auf die Datei %1 verweigert, sie wird von einem anderen Programm "
                                        "benutzt.")
                             .arg(QFileInfo(path).fileName()),
                         path);
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite)) {
        const int code = platform::lastFileError();
        throw dbf::Error(dbf::ErrorKind::Io,
                         QStringLiteral("Die Datei %1 kann nicht geöffnet werden: %2")
                             .arg(QFileInfo(path).fileName(), platform::writeFailureReason(path, code)),
                         path);
    }
}

// Before anything is written: every stored table must be readable and free. A damaged table is
// never created or upgraded over, and a table another program holds stops the pass. The probe
// opens read only, since an exclusive opening may already change a file (a stale index flag).
// The per-run tables are the pass's own business (VYK may hold its discipline copy).
bool preflight(Tables& t, platform::Desk& desk) {
    for (const def::TableInfo& info : def::allTables()) {
        if (!t.exists(info.name) || perRun(info.name)) continue;
        const QString path = t.pathOf(info.name);
        try {
            dbf::TablePtr probe = dbf::Table::open(path, dbf::OpenMode::Shared);
            probe->close();
            requireFree(path);
            requireFree(dbf::withExtension(path, QStringLiteral(".fpt")));
        } catch (const dbf::Error& e) {
            const ErrorPlace where = ErrorPlace::here(QStringLiteral("Prüfen von %1.dbf").arg(info.name),
                                                      QStringLiteral("Strukturprüfung der Tabellen"));
            if (info.name == QLatin1String("ko_teiln"))
                error_ko_tln(desk, e, where);
            else if (e.kind() == dbf::ErrorKind::InUse || e.kind() == dbf::ErrorKind::Io)
                error_use_extern(desk, e, where);  // held, or a file or folder that refuses writing
            else
                desk.ok(e.message() + QStringLiteral("\n\nDie Datei bleibt unverändert. "
                                                     "Bitte die Tabelle aus einer Sicherung zurückholen."),
                        QStringLiteral("FEHLER:"), platform::Icon::Stop);
            t.closeAll();
            return false;
        }
    }
    return true;
}

void checkKoDisz(Tables& t, platform::Desk& desk) {
    dbf::Cursor& c = t.open(QStringLiteral("ko_disz"));
    dbf::Table& d = c.table();
    const auto& rows = def::kodiszRows();
    QStringList wrong;
    for (int r = 1; r <= d.recordCount() && r <= 27; ++r) {
        dbf::Row row = d.row(r);
        if (row.integer("pap_farbe") == 0) row.setNum("pap_farbe", def::kWhite);
        if (r >= 16) row.setLogic("doppel", true);
        if (row.trimmed("disz") != rows[size_t(r - 1)].disz)
            wrong
                << QStringLiteral("Satz %1: '%2' statt '%3'").arg(r).arg(row.trimmed("disz"), rows[size_t(r - 1)].disz);
    }
    if (d.recordCount() > 27) {
        // only the surplus goes: a record among the 27 that carries a deletion mark keeps its place
        std::vector<int> marked;
        for (int r = 1; r <= 27; ++r)
            if (d.isDeleted(r)) {
                marked.push_back(r);
                d.setDeleted(r, false);
            }
        for (int r = 28; r <= d.recordCount(); ++r) d.setDeleted(r, true);
        d.pack();
        for (int r : marked) d.setDeleted(r, true);
    }
    // a table cut short gets the built-in rows of the missing positions
    while (d.recordCount() < 27) writeDiszRow(c, d.appendBlank());
    if (!wrong.isEmpty())
        desk.ok(QStringLiteral("In ko_disz.dbf stehen Disziplin-Codes nicht an ihrem Platz:\n\n") +
                    wrong.join(QLatin1Char('\n')) +
                    QStringLiteral("\n\nBitte die Disziplinen auf der Konfigurationsseite prüfen !"),
                QStringLiteral("INFO:"));
}

void fillSchirisTimes(Tables& t, const platform::Clock& clock) {
    dbf::Cursor& c = t.open(QStringLiteral("schiris"));
    const QDate yesterday = clock.today().addDays(-1);
    for (int r = 1; r <= c.table().recordCount(); ++r) {
        dbf::Row row = c.table().row(r);
        if (!row.isEmpty("uhrzeit")) continue;
        const QString line = row.str("name");
        const int h = line.mid(0, 2).trimmed().toInt();
        const int m = line.mid(3, 2).trimmed().toInt();
        QTime time(h, m, 0);
        if (!time.isValid()) time = QTime(0, 0);
        row.setDateTime("uhrzeit", QDateTime(yesterday, time));
    }
}

}  // namespace

void recreatePerRun(Tables& t, const QString& table) {
    try {
        createByName(t, table);
    } catch (const dbf::Error& e) {
        if (e.kind() != dbf::ErrorKind::InUse) throw;
    }
}

bool needsUpgrade(const QString& table, const dbf::HeaderInfo& h) {
    auto is = [&table](const char* name) { return table.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("koconfig") || is("ko_disz") || is("Tournament") || is("Doppel_Mldg"))
        return h.headerLength != *def::findTable(table)->checkedHeader;
    if (is("spiele")) return widthOf(h, "na_1") == 16;
    // one with 11 fields but no entry time is old as well (its tag needs the time)
    if (is("schiris")) return h.fields.size() < 11 || !hasField(h, "uhrzeit");
    if (is("zeit")) return widthOf(h, "ergebnis") == 16;
    if (is("ko_teiln"))
        return h.fields.size() < 9 || !h.fields[8].name.startsWith(QLatin1String("E_A"), Qt::CaseInsensitive);
    return false;
}

dbf::TablePtr upgradedCopy(const dbf::Table& old, const QString& table) {
    dbf::TablePtr fresh = dbf::Table::createTemp(structureOf(table));
    fresh->appendFrom(old);
    return fresh;
}

dbf::TablePtr inCurrentStructure(dbf::TablePtr staged, const QString& table) {
    dbf::HeaderInfo h;
    h.fileType = staged->fileType();
    h.recordCount = staged->recordCount();
    h.headerLength = staged->headerLength();
    h.recordLength = staged->recordLength();
    h.tableFlags = staged->tableFlags();
    h.fields = staged->fields();
    bool lacks = false;
    for (const dbf::FieldDef& f : structureOf(table)) lacks = lacks || !staged->hasField(f.name);
    // the upgrade keeps every record by field name
    return needsUpgrade(table, h) || lacks ? upgradedCopy(*staged, table) : staged;
}

void upgradeTable(Tables& t, const QString& table) {
    t.closeTable(table);
    const QString path = t.pathOf(table);
    dbf::TablePtr old = dbf::Table::open(path, dbf::OpenMode::Exclusive);
    dbf::TablePtr fresh = upgradedCopy(*old, table);
    old->close();
    fresh->saveAs(path);
}

namespace {

void pass(Tables& t, Settings& s, platform::Desk& desk, platform::Clock& clock) {
    // 1. koconfig
    if (auto h = header(t, QStringLiteral("koconfig"))) {
        if (needsUpgrade(QStringLiteral("koconfig"), *h)) upgradeTable(t, QStringLiteral("koconfig"));
        dbf::Cursor& c = t.open(QStringLiteral("koconfig"));
        // without its record nothing could be read or saved: give it the new-table record
        if (c.table().recordCount() == 0) appendConfigDefaults(c);
    } else {
        appendConfigDefaults(createByName(t, QStringLiteral("koconfig")));
    }
    readSettings(t, s);
    t.closeAll();

    // 2. the slip tables, empty
    recreatePerRun(t, QStringLiteral("schizetl"));
    recreatePerRun(t, QStringLiteral("schiz_einz"));
    t.closeAll();

    // 3. ko_disz and the copy for VYK
    if (auto h = header(t, QStringLiteral("ko_disz"))) {
        if (needsUpgrade(QStringLiteral("ko_disz"), *h)) upgradeTable(t, QStringLiteral("ko_disz"));
        checkKoDisz(t, desk);
    } else {
        dbf::Cursor& c = Create_Disz(t);
        for (int r = 1; r <= 27; ++r) writeDiszRow(c, c.table().appendBlank());
    }
    writeKoDiszVyk(t, desk, clock);
    t.closeAll();

    // 4. spiele
    if (auto h = header(t, QStringLiteral("spiele"))) {
        if (needsUpgrade(QStringLiteral("spiele"), *h)) {
            upgradeTable(t, QStringLiteral("spiele"));
            desk.ok(QStringLiteral("Structur von 'spiele.dbf' wurde geändert !"), QStringLiteral("INFO:"));
        }
    } else {
        Create_Spiele(t);
    }
    t.closeAll();

    // 5. schiris
    if (auto h = header(t, QStringLiteral("schiris"))) {
        if (needsUpgrade(QStringLiteral("schiris"), *h)) {
            upgradeTable(t, QStringLiteral("schiris"));
            fillSchirisTimes(t, clock);
        }
    } else {
        Create_Schiris(t);
    }
    t.closeAll();

    // 6. zeit
    if (auto h = header(t, QStringLiteral("zeit"))) {
        if (needsUpgrade(QStringLiteral("zeit"), *h)) upgradeTable(t, QStringLiteral("zeit"));
    } else {
        Create_Zeit(t);
    }
    t.closeAll();

    // 7. ko_teiln
    if (auto h = header(t, QStringLiteral("ko_teiln"))) {
        if (needsUpgrade(QStringLiteral("ko_teiln"), *h)) upgradeTable(t, QStringLiteral("ko_teiln"));
    } else {
        Create_teiln(t);
    }
    t.closeAll();

    // 8. ko_Blocker, filled up to 9 markers
    {
        dbf::Cursor& c =
            t.exists(QStringLiteral("ko_Blocker")) ? t.open(QStringLiteral("ko_Blocker")) : Create_Blocker(t);
        fillBlocker(c);
    }
    t.closeAll();

    // 9. schiri_log
    if (!t.exists(QStringLiteral("schiri_log"))) Create_Schiri_log(t);

    // 10. Tournament
    if (auto h = header(t, QStringLiteral("Tournament"))) {
        if (needsUpgrade(QStringLiteral("Tournament"), *h)) upgradeTable(t, QStringLiteral("Tournament"));
    } else {
        createByName(t, QStringLiteral("Tournament"));
    }

    // 11. Players
    if (!t.exists(QStringLiteral("Players"))) createByName(t, QStringLiteral("Players"));

    // 12. gnd_Player, empty
    t.closeAll();
    recreatePerRun(t, QStringLiteral("gnd_Player"));
    t.closeAll();

    // 13. ak_code: the current structure is re-created with its rows, an older one is left
    if (auto h = header(t, QStringLiteral("ak_code"))) {
        if (h->headerLength == *def::findTable(QStringLiteral("ak_code"))->checkedHeader) Create_Ak_Code(t);
    } else {
        Create_Ak_Code(t);
    }

    // 14. Doppel_Mldg
    if (auto h = header(t, QStringLiteral("Doppel_Mldg"))) {
        if (needsUpgrade(QStringLiteral("Doppel_Mldg"), *h)) upgradeTable(t, QStringLiteral("Doppel_Mldg"));
    } else {
        createByName(t, QStringLiteral("Doppel_Mldg"));
    }

    // 15. the index rebuilds; a participants table that cannot be opened was reported. First
    // every table still flagged for an index file of an older program is opened once, which
    // drops that file and the flag.
    t.closeAll();
    for (const def::TableInfo& info : def::allTables()) {
        if (!t.exists(info.name)) continue;
        try {
            if (dbf::Table::readHeader(t.pathOf(info.name)).tableFlags & 0x01) t.open(info.name);
        } catch (const dbf::Error&) {
            // a table the pass does not keep (the export template) may be unreadable; its
            // owner re-creates it
        }
    }
    t.closeAll();
    i_teiln(t, desk);
    i_zeit(t, desk);
    i_spiele(t, desk);
    i_schiris(t, desk);
}

}  // namespace

bool struc_test(Tables& t, Settings& s, platform::Desk& desk, platform::Clock& clock) {
    t.closeAll();
    if (!preflight(t, desk)) return false;
    try {
        pass(t, s, desk, clock);
    } catch (const dbf::Error& e) {
        // a file that could not be written after the probe (another program was quicker, the
        // disk is full): the start cannot go on, but it ends with a box rather than a crash
        error_use_extern(desk, e, ErrorPlace::here(QStringLiteral("Strukturprüfung der Tabellen")));
        t.closeAll();
        return false;
    }
    return true;
}

}  // namespace store
