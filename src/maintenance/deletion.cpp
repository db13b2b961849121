/*
 * Deletes brackets, or a whole tournament, from the open tables. Each cmd_ function asks through
 * frage_loeschen, hands the work to a function that shows nothing itself, turns a dbf::Error into
 * a message box, and ends with a result box. The two steps of a new tournament have an order:
 * cmd_teiln_loeschen refuses while a ko_disz row has akt set, and blanking that field is part of
 * what the bracket deletions do. Where brackets were deleted, frische_kopien then renews the
 * shared copies.
 */
#include "maintenance/deletion.h"

#include "dbf/names.h"
#include "dbf/table.h"
#include "platform/desk.h"
#include "store/creators.h"
#include "store/extern_copy.h"
#include "store/guard.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/tables.h"
#include "store/vyk_copy.h"

#include <QDir>
#include <QFileInfo>

namespace maintenance {

namespace {

const QString kTitle = QStringLiteral("LÖSCHEN:");

// The result boxes of this page: Cancel, Try Again, Continue; the answer is not used.
void ergebnis(platform::Desk& desk, const QString& text) {
    desk.message({text, kTitle, platform::Buttons::CancelTryContinue, platform::Icon::None, 0, std::nullopt});
}

// Fields that deleting one bracket blanks.
void blankBracketFields(const dbf::Row& r) {
    // Blanking akt makes the discipline inactive, which is what lets cmd_teiln_loeschen pass its
    // check later. disz is not in the list, so the row keeps its code.
    for (const char* f : {"akt", "anz", "feld", "sperre", "g1_nr", "g1_pnr", "gew1_name", "minif"}) r.blank(f);
}

// Fields that step 1 blanks: the definition goes, codes, doubles flag, short code and colour stay.
void blankDefinition(const dbf::Row& r) {
    blankBracketFields(r);
    // Two names contain an umlaut, so the list goes through fromUtf8 instead of being passed on as
    // plain char pointers.
    for (const char* f :
         {"bemerkung", "MÄ_L", "diff", "s_dru", "auswahl", "SÄTZE_5_AB", "age_group", "jahrfilter", "filter_akt"})
        r.blank(QString::fromUtf8(f));
}

void showDbfError(platform::Desk& desk, const dbf::Error& e, const QString& what) {
    store::error_use_extern(desk, e, store::ErrorPlace::here(what));
}

}  // namespace

// Anything but an explicit Yes counts as a refusal.
bool frage_loeschen(platform::Desk& desk) {
    return desk.question(QStringLiteral("Daten wirklich löschen ?"), kTitle, platform::Answer::No) ==
           platform::Answer::Yes;
}

QStringList felder_loeschen(store::Tables& t, const QStringList& codes) {
    dbf::Cursor& zeit = t.use(QStringLiteral("zeit"), QStringLiteral("dDisz"));
    // The deletion below addresses zeit by record number, so it starts from the unfiltered table
    // in its natural order.
    zeit.clearFilter();
    zeit.setOrder({});
    zeit.first();
    dbf::Cursor& disz = t.use(QStringLiteral("ko_disz"));
    disz.clearFilter();
    dbf::Table& d = disz.table();
    dbf::Table& z = zeit.table();
    const int zDisz = z.requireField(u"disz");
    QStringList deleted;
    // Records count from 1, and the first blank code ends the walk: with codes in records 1 to 3
    // and record 4 blank, later records are not looked at.
    for (int r = 1; r <= d.recordCount(); ++r) {
        dbf::Row row = d.row(r);
        // The code is kept at its stored width for the comparison with zeit; the ticked codes are
        // matched in trimmed form.
        const QString code = row.str("disz");
        if (code.trimmed().isEmpty()) break;
        if (!codes.contains(code.trimmed())) continue;
        blankBracketFields(row);
        // exactly this code: "D_C" never takes "D_C" look-alikes of another width
        for (int k = 1; k <= z.recordCount(); ++k)
            if (z.str(k, zDisz) == code) z.setDeleted(k, true);
        // A ticked discipline is reported even when zeit held no block for it, since its ko_disz
        // fields were blanked all the same. Records are so far just marked as deleted, which keeps
        // the record numbers stable until the pack after the loop.
        deleted << code.trimmed();
    }
    // the other blocks move up and stay whole
    z.pack();
    // Packing renumbers the records, so both cursors are set to a defined position again.
    zeit.first();
    disz.first();
    return deleted;
}

// The caller can tell a No (nullopt) from a run without a reported deletion (empty list). The
// empty list stands for a database error as well as for no matching code; in both cases
// xDeleteFeld keeps its value and no copies are made.
std::optional<QStringList> cmd_feld_loeschen(Env& env, const QStringList& ticked, std::optional<bool>& xDeleteFeld) {
    if (!frage_loeschen(env.desk)) return std::nullopt;
    QStringList deleted;
    try {
        deleted = felder_loeschen(env.tables, ticked);
    } catch (const dbf::Error& e) {
        showDbfError(env.desk, e, QStringLiteral("KO-Felder löschen"));
        return QStringList{};
    }
    if (deleted.isEmpty()) {
        ergebnis(env.desk, QStringLiteral("keine Disziplin ausgewählt !"));
        return deleted;
    }
    xDeleteFeld = true;
    frische_kopien(env);
    ergebnis(env.desk, QStringLiteral("Die augewählten KO-Felder \nwurden aus dem Turnier gelöscht !"));
    return deleted;
}

// The loop over the fields blanks tisch too, so the number has to be written after it. It is the
// record number right-aligned to two places: record 3 gets " 3", record 12 gets "12".
void spiele_leeren(store::Tables& t) {
    dbf::Table& sp = t.use(QStringLiteral("spiele")).table();
    for (int r = 1; r <= sp.recordCount(); ++r) {
        dbf::Row row = sp.row(r);
        for (int f = 0; f < sp.fieldCount(); ++f) sp.blank(r, f);
        row.setStr("tisch", dbf::rightAligned(r, 2));
    }
}

void vyk_felder_loeschen(const QString& folder) {
    QDir dir(folder);
    if (!dir.exists()) return;
    // The list is complete before the first file is removed, so removing files does not disturb
    // the loop. Hidden and system files are included.
    for (const QFileInfo& fi : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        // Six characters is the shortest match, as in "D_.dbf", and the size test also guards the
        // access to the second character. "zeit.dbf" stays, because its second character is no
        // underscore.
        const QString n = fi.fileName();
        // "?_*.DBF": one character, an underscore, anything, the extension
        if (n.size() >= 6 && n.at(1) == QLatin1Char('_') && n.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive))
            QFile::remove(fi.filePath());
    }
}

// Nothing is caught here: a dbf::Error leaves at the failing step for cmd_listen_loeschen to show,
// and the steps before it are not undone.
void alles_loeschen(store::Tables& t, store::Settings& s) {
    // 1. the brackets
    dbf::Cursor& zeit = t.use(QStringLiteral("zeit"), QStringLiteral("dDisz"));
    zeit.clearFilter();
    zeit.table().zap();
    // 2. the disciplines
    dbf::Cursor& disz = t.use(QStringLiteral("ko_disz"));
    disz.clearFilter();
    // Unlike felder_loeschen this does not stop at a blank code; every record is treated.
    for (int r = 1; r <= disz.table().recordCount(); ++r) blankDefinition(disz.table().row(r));
    // 3. the table list keeps its rows and numbers
    spiele_leeren(t);
    // 4.-6. referees, slips, doubles, referee log
    t.use(QStringLiteral("schiris")).table().zap();
    t.use(QStringLiteral("schiz_einz")).table().zap();
    t.use(QStringLiteral("Doppel_Mldg")).table().zap();
    t.use(QStringLiteral("schiri_log")).table().zap();
    t.close(QStringLiteral("schiri_log"));
    // 7. tournament name and date
    {
        dbf::Cursor& cfg = t.use(QStringLiteral("koconfig"));
        if (cfg.first()) {
            cfg.row().blank("turnier_na");
            cfg.row().blank("turnier_da");
        }
        // The settings in memory are cleared even when koconfig has no row, so the old name and
        // date do not live on there.
        s.turnier_name.clear();
        s.turnier_datum.clear();
        t.close(QStringLiteral("koconfig"));
    }
    // 8.-10. files of VYK, the doubles exchange file, the federation's unmatched doubles
    vyk_felder_loeschen(QDir(t.workFolder()).filePath(QStringLiteral("vyk__n__ko")));
    vyk_felder_loeschen(QDir(t.sharedFolder()).filePath(QStringLiteral("vom__VYK__erzeugte__KO-Endrunden")));
    dbf::removeFile(QDir(t.sharedFolder()).filePath(QStringLiteral("DOPPEL_MELDUNGEN/Doppel_Mldg.dbf")));
    dbf::removeFile(QDir(t.workFolder()).filePath(QStringLiteral("Dopp_Fehler.dbf")));
    // 11. the watched players: emptied, then back to their nine blank rows
    {
        dbf::Cursor& b = t.use(QStringLiteral("ko_Blocker"));
        b.table().zap();
        store::fillBlocker(b);
        t.close(QStringLiteral("ko_Blocker"));
    }
    // 12. dDisz is the current table
    zeit.first();
}

// False means either No or a database error; the copies and the result box follow a completed
// deletion.
bool cmd_listen_loeschen(Env& env) {
    if (!frage_loeschen(env.desk)) return false;
    try {
        alles_loeschen(env.tables, env.settings);
    } catch (const dbf::Error& e) {
        showDbfError(env.desk, e, QStringLiteral("Alles löschen"));
        return false;
    }
    frische_kopien(env);
    QString text = QStringLiteral("Alle KO-Felder wurden gelöscht,");
    // These settings shape the message alone; alles_loeschen empties the table list and the
    // referees regardless. The referee line needs both mit and iri.
    if (env.settings.mit) {
        text += QStringLiteral("\nund Spiele-Liste wurde geleert.");
        if (env.settings.iri) text += QStringLiteral("\ngespeicherte Schiedsrichter gelöscht.");
    }
    ergebnis(env.desk, text);
    return true;
}

bool cmd_teiln_loeschen(Env& env) {
    store::Tables& t = env.tables;
    // The participants table must be open before the question, because the deletion below fetches
    // its cursor with cursor() and not use().
    if (!t.isOpen(QStringLiteral("ko_teiln")) && !store::openGuarded(t, env.desk, QStringLiteral("ko_teiln"))) {
        t.closeAll();
        return false;
    }
    try {
        dbf::Cursor& disz = t.use(QStringLiteral("ko_disz"));
        const int akt = disz.table().requireField(u"akt");
        // With this filter first() succeeds exactly when some discipline is still active, so one
        // call answers whether step 2 must be refused.
        disz.setFilter([akt](const dbf::Row& r) { return r.table().logic(r.recno(), akt); });
        if (disz.first()) {
            env.desk.ok(QStringLiteral("Zuerst alle Diszipline löschen !!"));
            return false;
        }
        if (!frage_loeschen(env.desk)) return false;
        t.cursor(QStringLiteral("ko_teiln")).table().zap();
        spiele_leeren(t);
        t.use(QStringLiteral("schiris")).table().zap();
        // The check above found no row matching the akt filter, so first() below could not land on
        // a record while it was set.
        disz.clearFilter();
        for (int r = 1; r <= disz.table().recordCount(); ++r) disz.table().row(r).blank("anz");
        disz.first();
    } catch (const dbf::Error& e) {
        showDbfError(env.desk, e, QStringLiteral("Alle Teilnehmer löschen"));
        return false;
    }
    ergebnis(env.desk, QStringLiteral("Alle Teilnehmer gelöscht !"));
    return true;
}

// The change mark is set before copying and cleared after full success, so a failed copy leaves it
// standing.
void frische_kopien(Env& env) {
    env.run.changes.mark(store::Changed::Zeit);
    store::ExternCopier copier(env.tables, env.desk, env.clock);
    bool all = true;
    for (const char* src : {"zeit", "ko_disz", "spiele"}) {
        const QString target = QString::fromLatin1(src) == QLatin1String("zeit") ? QStringLiteral("_Ext_Zeit.dbf")
                               : QString::fromLatin1(src) == QLatin1String("ko_disz")
                                   ? QStringLiteral("_Ext_ko_Disz.dbf")
                                   : QStringLiteral("_Ext_ko_Tisch.dbf");
        // The copy call stands left of the &&, so one failure does not skip the remaining tables.
        all = copier.extern_kopieren({QString::fromLatin1(src), target, 100, 0, false}) && all;
    }
    // the next drawing tries again while a copy failed
    if (all) env.run.changes.clear(store::Changed::Zeit);
    // Runs whatever the three copies returned, and its own outcome does not affect the mark.
    store::writeKoDiszVyk(env.tables, env.desk, env.clock);
}

}  // namespace maintenance
