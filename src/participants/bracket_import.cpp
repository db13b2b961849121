#include "participants/bracket_import.h"

#include "bracket/model.h"
#include "dbf/table.h"
#include "exchange/block_write.h"
#include "exchange/bracket_file.h"
#include "participants/bracket_matching.h"
#include "platform/desk.h"
#include "store/definitions.h"
#include "store/guard.h"
#include "store/outside_limits.h"
#include "store/settings.h"
#include "store/tables.h"

#include <QDir>

namespace participants {

namespace {

const QString kKoDisk = QStringLiteral("KO_Disk");  // the working copy's alias
const QString kOperation = QStringLiteral("Einbinden eines KO-Feldes");

QString strOf(const dbf::Table& t, int recno, QAnyStringView field) {
    const int f = t.fieldIndex(field);
    return f < 0 ? QString() : t.str(recno, f);
}
long long intOf(const dbf::Table& t, int recno, QAnyStringView field) {
    const int f = t.fieldIndex(field);
    return f < 0 ? 0 : t.integer(recno, f);
}

// The file's records, without deleted ones, as the working copy in the working folder; opened
// under its alias. False after the guard's box.
dbf::Cursor* takeWorkingCopy(ImportContext& ctx, const QString& path) {
    store::Tables& t = ctx.tables;
    t.closeTable(exchange::kDatCopy);
    try {
        {
            // shared: the program that made the file may keep it open; capped: nothing of a
            // file past a bracket's size is read or copied
            dbf::TablePtr file = dbf::Table::open(path, dbf::OpenMode::Shared, store::kBracketFileLimits);
            file->copyTo(t.pathOf(exchange::kDatCopy), {}, [](const dbf::Row& r) { return !r.deleted(); });
        }
        return &t.open(exchange::kDatCopy, kKoDisk);
    } catch (const dbf::Error& e) {
        store::error_use_extern(
            ctx.desk, e,
            store::ErrorPlace::here(QStringLiteral("Öffnen von ") + QDir::toNativeSeparators(path), kOperation));
        t.closeTable(exchange::kDatCopy);
        return nullptr;
    }
}

// The winner sides follow their winners' slots: the numbers they carry here and, in singles,
// the slot's text. The other machine's referees are nobody here.
void renumberWinners(dbf::Table& block, bool doppel) {
    const int n = block.recordCount();
    for (int r = 1; r <= n; ++r) {
        const dbf::Row row = block.row(r);
        row.setNum("schi", 0);
        const long long s = row.integer("s_nr");
        if (s < 1 || s > n) continue;
        const dbf::Row slot = block.row(int(s));
        row.setNum("g_nr1", double(slot.integer("lfd_nr")));
        row.setNum("g_nr2", double(slot.integer("p_nr")));
        if (!doppel) row.setStr("gew", slot.str("spi"));
    }
}

}  // namespace

ImportOutcome extern_einbinden(ImportContext& ctx, const ImportRequest& req) {
    ImportOutcome out;
    store::Tables& t = ctx.tables;
    platform::Desk& desk = ctx.desk;

    // the chosen discipline
    if (!store::openGuarded(t, desk, QStringLiteral("ko_disz"), {}, kOperation)) return out;
    dbf::Table& diszTable = t.cursor(QStringLiteral("ko_disz")).table();
    if (req.diszRecno < 1 || req.diszRecno > diszTable.recordCount()) return out;
    const dbf::Row disc = diszTable.row(req.diszRecno);
    const QString code = disc.str("disz");
    const QString name = disc.trimmed("bemerkung");
    const bool doppel = disc.logic("doppel");
    const QString saetze = disc.str(u"SÄTZE_5_AB");
    const QString sizeError = QStringLiteral("ACHTUNG  '") + name + QStringLiteral("' Fehler bei Feldgröße. ");

    // 1. and 2. the working copy and its checks: nothing of the tournament is touched before
    // the file has passed all of them
    dbf::Cursor* copy = takeWorkingCopy(ctx, req.m_di2.isEmpty() ? req.m_di1 : req.m_di2);
    if (!copy) return out;
    // the file stays in the working folder until the program ends, but is not held
    struct Release {
        store::Tables& t;
        ~Release() { t.close(kKoDisk); }
    } release{t};
    dbf::Table& file = copy->table();
    const int n = file.recordCount();
    if (!bracket::isFieldSize(n)) {
        out.error = QStringLiteral("FILE: '") + name + QStringLiteral("'  Datenfehler, File zu klein.");
        return out;
    }
    // 3. a file made for this discipline under another code
    if (req.x2oK)
        if (const int f = file.fieldIndex(u"Disz"); f >= 0)
            for (int r = 1; r <= n; ++r) file.setStr(r, f, code);
    bool sound = intOf(file, n, u"Setz_Nr") == n;
    for (int r = 1; sound && r <= n; ++r) sound = strOf(file, r, u"Disz").trimmed() == code.trimmed();
    if (!sound) {
        out.error = sizeError;
        return out;
    }

    if (!store::openGuarded(t, desk, QStringLiteral("ko_teiln"), {}, kOperation) ||
        !store::openGuarded(t, desk, QStringLiteral("zeit"), QStringLiteral("dDisz"), kOperation))
        return out;
    dbf::Table& teiln = t.cursor(QStringLiteral("ko_teiln")).table();
    dbf::Table& zeit = t.cursor(QStringLiteral("dDisz")).table();

    // 5. a block the discipline's row knew nothing of goes as well
    if (!req.overwrite) {
        const int fDisz = zeit.requireField(u"disz");
        for (int r = 1; r <= zeit.recordCount(); ++r)
            if (!zeit.isDeleted(r) && zeit.str(r, fDisz) == code) {
                out.error = QStringLiteral("Disziplin war vorhanden, und wird jetzt überschrieben !");
                break;
            }
    }

    // 6. and 7. the new block, built apart from zeit: the slot fields, no locks
    dbf::TablePtr block = dbf::Table::createTemp(store::def::zeit());
    block->appendFrom(file);
    for (int r = 1; r <= n; ++r) {
        const dbf::Row row = block->row(r);
        for (const char* f : {"ns1", "ns2"}) row.setNum(f, 0);
        for (const char* f : {"ss", "sg", "satz_5"}) row.setLogic(f, false);
    }

    // 11. to 13. the players
    ImportDiscipline d{code, doppel, 0};
    if (code.startsWith(QLatin1String("E_")) && code.size() >= 3) d.position = code[2].unicode() - u'A' + 1;
    const exchange::VersionSigns signs = exchange::versionSigns(file);
    SlotMatcher matcher(t, desk, teiln, d, signs);
    for (int k = 1; k <= n; ++k) matcher.reconcile(*block, k, filePersons(file, k, signs));
    renumberWinners(*block, doppel);
    out.added = matcher.added();
    out.firstNewNumber = matcher.firstNewNumber();

    // 4. to 10. the block at the end of zeit in one write, the discipline's old block gone
    try {
        exchange::writeBlock(zeit, *block, code, ctx.settings.platz_3_spiel, saetze);
    } catch (const dbf::Error& e) {
        store::error_use_extern(desk, e, store::ErrorPlace::here(QStringLiteral("Schreiben von zeit.dbf"), kOperation));
        return out;
    }
    disc.setNum("feld", n);
    disc.setLogic("akt", true);
    // 14. the singles registrations counted
    if (code.startsWith(QLatin1Char('E'))) {
        const int mark = teiln.requireField(code.trimmed());
        int registered = 0;
        for (int r = 1; r <= teiln.recordCount(); ++r)
            if (!teiln.isHidden(r) && !teiln.str(r, mark).trimmed().isEmpty()) ++registered;
        disc.setNum("anz", registered);
    }
    out.done = true;

    // 15. the repair run recomputes the states and locks of the new block like any other's
    t.close(kKoDisk);
    if (ctx.korr_hpt) ctx.korr_hpt();

    // 16. the page says "erledigt" before the box about the added participants
    if (req.shownDone) req.shownDone();
    if (out.added > 0) {
        desk.ok(dbf::rightAligned(out.added, 3) +
                    QStringLiteral("  Spieler unter den KO-Teilnehmern nicht gefunden.\nSpieler ab LfdNr: ") +
                    dbf::rightAligned(out.firstNewNumber, 3) + QStringLiteral("  hinzugefügt !\n\n") +
                    (out.added == 1 ? QStringLiteral("Ist der") : QStringLiteral("Sind die")) +
                    QStringLiteral(" Spieler doch vorhanden, ist ein Austausch mit dem Setzprogramm möglich."),
                QStringLiteral("INFO:"));
    }

    // 17. the shared copies and the discipline copy for VYK
    store::ExternCopier(t, desk, ctx.clock, ctx.writer).copySite(store::ExternSite::BracketImport);
    try {
        t.use(QStringLiteral("ko_disz")).go(req.diszRecno);
    } catch (const dbf::Error&) {
        // the repair run has told the operator already
    }
    return out;
}

}  // namespace participants
