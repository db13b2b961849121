#include "store/startup.h"

#include "platform/clock.h"
#include "platform/desk.h"
#include "store/consistency.h"
#include "store/definitions.h"
#include "store/guard.h"
#include "store/index_tags.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/struc_test.h"
#include "store/tables.h"

#include <QDir>

namespace store {

namespace {
const QString kStart = QStringLiteral("Programmstart");
}  // namespace

void makeSharedFolder(const QString& shared) {
    // a folder that cannot be created is not reported: the copies then fail as usual
    QDir().mkpath(shared);
    QDir().mkpath(QDir(shared).filePath(QStringLiteral("DOPPEL_MELDUNGEN")));
}

void tischliste_abgleichen(Tables& t, Settings& s, RunState& run) {
    dbf::Table& sp = t.use(QStringLiteral("spiele")).table();
    if (sp.recordCount() == 0)
        for (int i = 1; i <= 12; ++i) sp.row(sp.appendBlank()).setStr("tisch", dbf::rightAligned(i, 2));
    if (sp.recordCount() != s.tischanz) {
        // the configuration follows the table list, never the other way round here
        s.tischanz = sp.recordCount();
        dbf::Cursor& cfg = t.use(QStringLiteral("koconfig"));
        if (cfg.first()) cfg.setNum("tisch_anz", s.tischanz);
    }
    run.ct = 0;
    for (int r = 1; r <= sp.recordCount(); ++r) {
        dbf::Row row = sp.row(r);
        row.setStr("tisch", dbf::rightAligned(r, 2));
        if (!row.trimmed("ztx").isEmpty()) ++run.ct;
    }
}

bool startTables(Tables& t, Settings& s, RunState& run, platform::Desk& desk, platform::Clock& clock,
                 ExternWriter writer) {
    // 1. a clean slate
    t.closeAll();
    run = RunState{};
    s.mtisch_form.clear();

    // 2. the export template, empty (left as it is while another program holds it)
    try {
        recreatePerRun(t, QStringLiteral("gnd_ko_exp"));
    } catch (const dbf::Error& e) {
        error_use_extern(desk, e, ErrorPlace::here(QStringLiteral("Anlegen von gnd_ko_exp.dbf"), kStart));
        return false;
    }
    t.closeAll();

    // 3. the structure check (it rebuilds the four indexes at its end)
    if (!struc_test(t, s, desk, clock)) return false;
    t.closeAll();

    // 4.-5. the rebuilds; a table held by another program ends the start
    if (!i_zeit(t, desk) || !i_spiele(t, desk) || !i_schiris(t, desk)) return false;
    if (!i_teiln(t, desk)) return false;

    // From here on every table is opened under the guard: another program that takes one now
    // ends the start with its box, like the rebuilds above. The tags live in memory, so the
    // guarded opening is the rebuild "once more" of steps 7 to 9.
    try {
        // 6. sex marks: anything but blank or "J" means male
        t.closeAll();
        if (!openGuarded(t, desk, QStringLiteral("ko_teiln"), {}, kStart)) return false;
        {
            dbf::Cursor& c = t.cursor(QStringLiteral("ko_teiln"));
            c.setOrder(QStringLiteral("lfd_nr"));
            dbf::Table& tab = c.table();
            const int f = tab.requireField(u"MÄ_L");
            for (int r = 1; r <= tab.recordCount(); ++r) {
                const QString m = tab.str(r, f);
                if (!m.trimmed().isEmpty() && m != QLatin1String("J")) tab.setStr(r, f, QStringLiteral("J"));
            }
        }

        // 7. zeit
        t.close(QStringLiteral("ko_teiln"));
        if (!openGuarded(t, desk, QStringLiteral("zeit"), QStringLiteral("dDisz"), kStart)) return false;

        // 8. the referee pool gets one blank row when empty
        if (!openGuarded(t, desk, QStringLiteral("schiris"), {}, kStart)) return false;
        {
            dbf::Cursor& c = t.cursor(QStringLiteral("schiris"));
            c.setOrder(QStringLiteral("name"));
            if (c.table().recordCount() == 0) c.appendBlank();
        }

        // 9.-11. the table list: 12 tables when empty, numbered by record, counted
        if (!openGuarded(t, desk, QStringLiteral("spiele"), {}, kStart)) return false;
        if (!openGuarded(t, desk, QStringLiteral("koconfig"), {}, kStart)) return false;
        tischliste_abgleichen(t, s, run);
        t.close(QStringLiteral("koconfig"));
        if (!openGuarded(t, desk, QStringLiteral("ko_disz"), {}, kStart)) return false;

        // 12. ko_disz in line with the blocks, then the champions
        ko_disz_test(t);
        Turnier_Sieger(t);
    } catch (const dbf::Error& e) {
        // a table that could not be written (disk full, taken away): a box, not a crash
        error_use_extern(desk, e, ErrorPlace::here(QStringLiteral("Tabellen vorbereiten"), kStart));
        t.closeAll();
        return false;
    }
    t.closeAll();

    // 13.-14. the shared folder and its copies
    makeSharedFolder(t.sharedFolder());
    ExternCopier(t, desk, clock, std::move(writer)).copySite(ExternSite::Start);
    t.closeAll();
    return true;
}

}  // namespace store
