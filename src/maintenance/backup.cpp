/*
 * Saves the tournament's tables to a backup folder and brings them back. Both ways first gather
 * the files in a staging folder and replace the real ones only when the whole set is there, so a
 * copy that fails early leaves the old data as they were. All tables are closed before files are
 * copied or replaced. A restore checks each staged table, swaps them in one after another and then
 * repairs and reconciles the tables, which is why it can end as stopped, failed, incomplete or
 * done. Errors are reported to the user through the desk; the callers get only the result.
 */
#include "maintenance/backup.h"

#include "dbf/names.h"
#include "dbf/replace.h"
#include "dbf/table.h"
#include "maintenance/restore_plan.h"
#include "platform/clock.h"
#include "platform/desk.h"
#include "platform/drive_paths.h"
#include "platform/whole_file.h"
#include "store/consistency.h"
#include "store/extern_copy.h"
#include "store/file_names.h"
#include "store/formset_state.h"
#include "store/guard.h"
#include "store/index_tags.h"
#include "store/own_tables.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/startup.h"
#include "store/struc_test.h"
#include "store/tables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace maintenance {

namespace {

// Staging folders, made new by each run under a random name (never a table name, never matched
// by "*.dbf"): no one can plant a link there, and only what the run made itself is removed.
const QString kBackupStage = QStringLiteral("~ko_backup_XXXXXX");
const QString kRestoreStage = QStringLiteral("~ko_restore_XXXXXX");

// The fixed stage name of older versions: a link found under it goes as a link, never
// followed; a real folder there is not this run's and stays.
void removeOldStageLink(const QString& folder, const char* name) {
    const QString path = QDir(folder).filePath(QString::fromLatin1(name));
    if (QFileInfo(path).isSymLink()) QFile::remove(path);
}

QString inFolder(const QString& folder, const QString& file) { return dbf::resolvePath(QDir(folder).filePath(file)); }

QString dbfName(const QString& table) { return table + QStringLiteral(".dbf"); }

// Compares the written form of the two paths without following links, so neither has to exist.
// Relative parts are resolved and letter case is ignored: "C:/Daten/./KO" and "c:/daten/ko" count
// as the same folder.
bool samePath(const QString& a, const QString& b) {
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath())
               .compare(QDir::cleanPath(QFileInfo(b).absoluteFilePath()), Qt::CaseInsensitive) == 0;
}

// The table file and its long-data file; index files are never part of a copy.
QStringList tableFiles(const QString& folder, const QString& table, bool withSide) {
    // An empty list means that the table itself is missing, even if its .fpt file is there. The
    // .dbf comes first when there is one, and copyZeit() relies on that.
    QStringList out;
    const QString d = inFolder(folder, dbfName(table));
    if (!QFileInfo::exists(d)) return out;
    out << d;
    if (withSide) {
        const QString f = dbf::withExtension(d, QStringLiteral(".fpt"));
        if (QFileInfo::exists(f)) out << f;
    }
    return out;
}

// Copies are named with the table's name as the code spells it plus this lower-case extension. A
// "KOCONFIG.DBF" thus lands in the stage as "koconfig.dbf", the name under which later steps look
// for it.
QString extOf(const QString& path) { return QLatin1Char('.') + QFileInfo(path).suffix().toLower(); }

}  // namespace

// With no folder chosen, or with the work folder itself, the answer is the subfolder for copies.
// Otherwise a backup would be written over the very tables it is made from.
QString backupFolder(const QString& work, const QString& shown) {
    if (shown.isEmpty() || samePath(work, shown)) return QDir(work).filePath(QString::fromLatin1(kCopyFolder));
    return shown;
}

// An empty result means the name is refused. Outer blanks are trimmed before the inner ones become
// underscores, so " Mein Turnier " goes on as "Mein_Turnier" and not with underscores at its ends.
// "Cup." is refused for its dot.
QString safeFolderName(const QString& typed) {
    QString n = typed.trimmed();
    n.replace(QLatin1Char(' '), QLatin1Char('_'));
    if (n.isEmpty() || n == QLatin1String(".") || n == QLatin1String("..")) return {};
    for (QChar c : n) {
        if (store::isForbiddenInFileName(c)) return {};
    }
    // Windows drops trailing dots, which could turn the name into another one
    if (n.endsWith(QLatin1Char('.'))) return {};
    // a device name gets its "_", a long name is cut
    return store::safeFileName(n);
}

// The source is read completely before the target is touched, so an unreadable source leaves the
// old target in place. The whole file is held in memory meanwhile.
bool copyFileReplacing(const QString& from, const QString& to) {
    QFile in(dbf::resolvePath(from));
    if (!in.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = in.readAll();
    // readAll() cannot report a failure itself and returns what it got so far; without this test a
    // half-read file would be written as a good copy.
    if (in.error() != QFileDevice::NoError) return false;
    return bool(platform::replaceWholeFile(to, bytes));
}

bool backup(Env& env, const QString& target, const FileCopier& copy) {
    store::Tables& t = env.tables;
    const QString work = t.workFolder();
    // Only the default folder is made on demand. Any other folder has to exist, or the stage
    // cannot be created in it and the backup ends with the message below.
    if (samePath(target, QDir(work).filePath(QString::fromLatin1(kCopyFolder))) && !QFileInfo::exists(target))
        QDir().mkpath(target);
    t.closeAll();
    const bool floppy = platform::onFloppy(target, false);

    // Everything is written into a stage first; only a complete set replaces the old backup.
    removeOldStageLink(target, "~ko_backup.tmp");
    // The stage lies inside the target folder, so the final step can rename files instead of
    // copying them to another drive.
    QTemporaryDir stageDir(QDir(target).filePath(kBackupStage));
    const QString stage = stageDir.path();
    if (!stageDir.isValid()) {
        env.desk.ok(QStringLiteral("Das Verzeichnis ") + QDir::toNativeSeparators(target) +
                        QStringLiteral(" kann nicht beschrieben werden !\n\nEs wurde nichts gespeichert."),
                    QStringLiteral("FEHLER:"), platform::Icon::Exclamation);
        return false;
    }
    bool lok = true;
    // The return value tells the caller whether to go on with the next table, not whether the copy
    // worked. On a floppy it is true despite the error, and lok alone remembers that the set is
    // incomplete.
    auto fail = [&](const QString& file) {
        lok = false;
        if (floppy)
            store::error_disk(env.desk, QStringLiteral("  '%1'").arg(file));
        else
            env.desk.ok(QStringLiteral("Fehler beim Speichern von '%1' nach %2 !\n\nDie vorherige Sicherung bleibt "
                                       "unverändert.")
                            .arg(file, QDir::toNativeSeparators(target)),
                        QStringLiteral("FEHLER:"), platform::Icon::Exclamation);
        // off a floppy the first failure ends the backup; on a floppy every file gets its try
        return floppy;
    };
    // Returns whether the backup may go on. A missing optional table is passed over without a
    // message, while a missing required one counts as a failed copy. After a failed file the rest
    // of that table is not tried.
    auto copyTable = [&](const QString& table, bool withSide, bool optional) {
        const QStringList files = tableFiles(work, table, withSide);
        if (files.isEmpty()) return optional || fail(dbfName(table));
        for (const QString& f : files) {
            const QString name = table + extOf(f);
            if (!copy(f, QDir(stage).filePath(name))) return fail(name);
        }
        return true;
    };
    auto copyZeit = [&]() {
        const QStringList files = tableFiles(work, QStringLiteral("zeit"), true);
        if (files.isEmpty()) return fail(QStringLiteral("zeit.dbf"));
        try {
            dbf::TablePtr z = dbf::Table::open(files.first(), dbf::OpenMode::Shared);
            // An empty table is copied as a file, after closing it. One with records is written
            // anew through the table code and not through the given copier, because records have
            // to be left out.
            if (z->recordCount() == 0) {
                z->close();
                return copyTable(QStringLiteral("zeit"), true, false);
            }
            // records without a discipline belong to no block and stay behind
            const int f = z->requireField(u"disz");
            z->copyTo(QDir(stage).filePath(QStringLiteral("zeit.dbf")), {},
                      [f](const dbf::Row& r) { return !r.table().str(r.recno(), f).trimmed().isEmpty(); });
            return true;
        } catch (const dbf::Error&) {
            return fail(QStringLiteral("zeit.dbf"));
        }
    };

    // go links the steps: once it is false, no further table is tried. The first two groups of
    // names are required, and the last four tables may be missing because they are passed as
    // optional.
    bool go = copyTable(QStringLiteral("ko_disz"), true, false);
    if (go) go = copyZeit();
    for (const char* n : {"ko_teiln", "spiele", "schiris"})
        if (go) go = copyTable(QString::fromLatin1(n), true, false);
    for (const char* n : {"koconfig", "Doppel_Mldg"})
        if (go) go = copyTable(QString::fromLatin1(n), false, false);
    for (const char* n : {"Spieler_ttr", "Tournament", "ttr_Tabelle", "Players"})
        if (go) go = copyTable(QString::fromLatin1(n), true, true);

    // lok is asked here and not go, since go stays true on a floppy after an error. An incomplete
    // set must not replace the old backup.
    if (lok) {
        // the complete set replaces the old files; renames in one folder do not fail half way
        // for want of space
        for (const QString& f : QDir(stage).entryList(QDir::Files)) {
            if (!dbf::renameFile(QDir(stage).filePath(f), QDir(target).filePath(f))) {
                lok = false;
                env.desk.ok(
                    QStringLiteral("Fehler beim Speichern von '%1' nach %2 !").arg(f, QDir::toNativeSeparators(target)),
                    QStringLiteral("FEHLER:"), platform::Icon::Exclamation);
                break;
            }
        }
    }
    // Also clears away what was staged when a copy failed, before the closing message is shown.
    stageDir.remove();
    if (lok) env.desk.ok(QStringLiteral("Speichern beendet !"), {}, platform::Icon::Exclamation);
    return lok;
}

// Runs the three reconciling steps in a fixed order and stops at the first database error, which
// is shown to the user. The tables are closed on both ways out, so the caller can go on working
// with the files.
bool tabellen_abgleich(Env& env) {
    store::Tables& t = env.tables;
    try {
        t.closeAll();
        store::tischliste_abgleichen(t, env.settings, env.run);
        store::ko_disz_test(t);
        store::Turnier_Sieger(t);
    } catch (const dbf::Error& e) {
        store::error_use_extern(env.desk, e, store::ErrorPlace::here(QStringLiteral("Tabellen abgleichen")));
        t.closeAll();
        return false;
    }
    t.closeAll();
    return true;
}

// Writes into the referee list which undecided disciplines a champion has still to play in. For
// each discipline with a champion it collects up to three letters from the matches in "zeit",
// separately for the player (g1_nr) and the partner (g1_pnr), and puts them into the referee
// records with those numbers. Without any champion nothing is changed.
void sieger_schiri_buchstaben(store::Tables& t) {
    dbf::Cursor& disz = t.open(QStringLiteral("ko_disz"), QStringLiteral("__sieger_disz"));
    dbf::Table& d = disz.table();
    std::vector<int> champions;
    for (int r = 1; r <= d.recordCount(); ++r)
        if (d.row(r).integer("g1_nr") > 0) champions.push_back(r);
    if (champions.empty()) {
        t.close(QStringLiteral("__sieger_disz"));
        return;
    }
    dbf::Table& z = t.open(QStringLiteral("zeit"), QStringLiteral("zeit2")).table();
    dbf::Cursor& pool = t.open(QStringLiteral("schiris"));
    pool.clearFilter();
    dbf::Table& s = pool.table();
    // Three answers are possible: true or false for a discipline that is listed, and nothing for a
    // code that "ko_disz" does not hold. Only a clear false lets a letter be added below.
    auto championOf = [&d](const QString& code) -> std::optional<bool> {
        for (int r = 1; r <= d.recordCount(); ++r)
            if (d.row(r).str("disz") == code) return d.row(r).integer("g1_nr") > 0;
        return std::nullopt;
    };
    for (int cr : champions) {
        const QString current = d.row(cr).str("disz");
        const long long A = d.row(cr).integer("g1_nr");
        const long long B = d.row(cr).integer("g1_pnr");
        QString a, b;
        // Goes through the matches for one side and appends to the letters found so far, so the
        // limit of three holds across both calls for a person. Each fitting match adds a letter,
        // and repeats are kept: matches in disciplines beginning with A, A and C give "AAC".
        auto pass = [&](QString& letters, const char* farb, const char* nrField, long long nr) {
            for (int k = 1; k <= z.recordCount() && letters.size() < 3; ++k) {
                dbf::Row row = z.row(k);
                if (row.trimmed(farb) != QLatin1String("g+") || row.integer(nrField) != nr) continue;
                const QString code = row.str("disz");
                if (code == current) continue;  // that discipline has its champion
                const std::optional<bool> hasChampion = championOf(code);
                if (hasChampion && !*hasChampion) letters += code.left(1);
            }
        };
        pass(a, "farb1", "lfd_nr", A);
        pass(a, "farb2", "g_nr1", A);
        if (B > 0) {
            pass(b, "farb1", "p_nr", B);
            pass(b, "farb2", "g_nr2", B);
        }
        for (int r = 1; r <= s.recordCount(); ++r) {
            dbf::Row row = s.row(r);
            const long long nrs = row.integer("nrs");
            if (nrs != A && nrs != B) continue;
            const QString& letters = nrs == A ? a : b;
            row.setStr("im_turnier", letters);
            // The name is brought to exactly 37 characters before the letters are added, so they
            // stand in a fixed column from the 38th on. A name of 6 characters gets 31 blanks.
            // Cutting first also removes letters from an earlier run, so they do not pile up.
            row.setStr("name", row.str("name").left(37).leftJustified(37, QLatin1Char(' ')) + letters);
        }
    }
    t.close(QStringLiteral("zeit2"));
    t.closeAll();
}

// Stopped means that no working table was replaced, Failed that the work broke off during or after
// the replacing. Incomplete means that tables of the set were missing from the source, and Done
// that the set was whole.
RestoreResult restore(Env& env, const QString& source, store::FormsetState* p, const FileCopier& copy) {
    store::Tables& t = env.tables;
    platform::Desk& desk = env.desk;
    const QString work = t.workFolder();
    const QString shownSource = QDir::toNativeSeparators(source);

    // 1. the default folder before any backup
    if (samePath(source, QDir(work).filePath(QString::fromLatin1(kCopyFolder))) && !QFileInfo::exists(source)) {
        QDir().mkpath(source);
        desk.message({QStringLiteral("Noch keine gespeicherten Daten im Verzeichnis:\n\n") + shownSource,
                      QStringLiteral("Keine Daten:"), platform::Buttons::OkCancel, platform::Icon::None, 0,
                      std::nullopt});
        return RestoreResult::Stopped;
    }
    // 2. the question
    if (desk.question(QStringLiteral("ACHTUNG: alle vorhandenen Dateien werden mit den Daten vom Verzeichnis:\n\n") +
                          shownSource + QStringLiteral("     überspielt !!"),
                      QStringLiteral("RESTORE Daten:"), platform::Answer::No) != platform::Answer::Yes)
        return RestoreResult::Stopped;
    // 3.
    t.closeAll();
    const bool floppy = platform::onFloppy(source, true);

    // Only the names found in the source are collected here; planRestore() decides from them what
    // is missing, whether the restore may start and whether the doubles entries need a question.
    QStringList present;
    for (const QString& table : restoreTables())
        if (dbf::fileExists(QDir(source).filePath(dbfName(table)))) present << table;
    const RestorePlan plan = planRestore(present, floppy);
    const QString missingText = QStringLiteral("ACHTUNG: Fehlende Dateien: \n\n") + plan.missing +
                                QStringLiteral("\nRESTORE nicht richtig beendet !!");
    if (plan.stop) {
        desk.ok(missingText + QStringLiteral("\n\nEs wurden keine Daten überspielt."), QStringLiteral("FEHLER:"),
                platform::Icon::Exclamation);
        return RestoreResult::Stopped;
    }

    // Stays false when no question is needed. The answer goes into plan.items(), which gives the
    // final list that both the staging and the replacing run through, so the two work on the same
    // tables.
    bool takeDoubles = false;
    if (plan.askDoubles) {
        takeDoubles = desk.question(QStringLiteral("Vorhandene Doppelmeldungen auch mit dem BACKUP überschreiben ?"),
                                    QStringLiteral("Doppel-Meldungen")) == platform::Answer::Yes;
        if (!takeDoubles) desk.ok(QStringLiteral("Doppel-Meldungen übersprungen !"), {}, platform::Icon::None, 1500);
    }
    const std::vector<RestoreItem> items = plan.items(takeDoubles);

    // 4. stage every table and check that it is a table of this program before anything is
    // replaced
    removeOldStageLink(work, "~ko_restore.tmp");
    QTemporaryDir stageDir(QDir(work).filePath(kRestoreStage));
    const QString stage = stageDir.path();
    // For failures before the first working table is replaced, which makes its promise of
    // unchanged data true. It returns the result so that a caller can leave with it in one
    // statement; it must not be used from step 5 on.
    auto abort = [&](const QString& text) {
        stageDir.remove();
        desk.ok(text + QStringLiteral("\n\nRESTORE abgebrochen, die Turnierdaten bleiben unverändert."),
                QStringLiteral("FEHLER:"), platform::Icon::Exclamation);
        return RestoreResult::Stopped;
    };
    if (!stageDir.isValid()) return abort(QStringLiteral("Im Arbeitsverzeichnis kann nicht geschrieben werden."));
    for (const RestoreItem& it : items) {
        // a file far larger than its kind can be is never copied out
        if (!store::withinOwnLimits(inFolder(source, dbfName(it.table)), it.table)) {
            stageDir.remove();
            store::refuseForeignTable(desk, QDir(source).filePath(dbfName(it.table)));
            return RestoreResult::Stopped;
        }
        for (const QString& f : tableFiles(source, it.table, it.side)) {
            const QString name = it.table + extOf(f);
            if (!copy(f, QDir(stage).filePath(name)))
                return abort(QStringLiteral("Fehler beim Laden von '%1' aus %2 !").arg(name, shownSource));
        }
        // The staged copy is tested and not the source, because it is the staged bytes that step 5
        // writes into the work folder.
        if (!store::isOwnTable(QDir(stage).filePath(dbfName(it.table)), it.table)) {
            // another table under the name, or a damaged one, would take the tournament's place
            stageDir.remove();
            store::refuseForeignTable(desk, QDir(source).filePath(dbfName(it.table)));
            return RestoreResult::Stopped;
        }
    }
    if (plan.haveConfig) {
        // The notice does not end the restore: the table is still taken over with the others.
        const int h = dbf::Table::readHeader(QDir(stage).filePath(QStringLiteral("koconfig.dbf"))).headerLength;
        if (h == 321 || h == 392)
            desk.waitNotice(QStringLiteral("Fehler im koconfig.dbf.  Bitte Programm neu starten zum korrigieren !"),
                            600000);
    }

    // 5. all staged tables replace the working ones together
    for (const RestoreItem& it : items) {
        // Each table is replaced together with its side files, as a long-data or index file from
        // the old table would not fit the new records. The new bytes and the files to delete are
        // gathered first and handed over in one call.
        const QString target = inFolder(work, dbfName(it.table));
        const QString stagedDbf = QDir(stage).filePath(dbfName(it.table));
        const QString stagedFpt = QDir(stage).filePath(it.table + QStringLiteral(".fpt"));
        std::vector<dbf::NewFile> files;
        QStringList deletions;
        auto bytesOf = [](const QString& path) {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        files.push_back({target, bytesOf(stagedDbf)});
        const QString workFpt = dbf::withExtension(target, QStringLiteral(".fpt"));
        // Three cases: a staged .fpt replaces the working one; if none was staged but this table
        // is restored with its side file, the old one is deleted; for a table restored without it,
        // the working .fpt is left alone.
        if (QFileInfo::exists(stagedFpt))
            files.push_back({workFpt, bytesOf(stagedFpt)});
        else if (it.side && QFileInfo::exists(workFpt))
            deletions << workFpt;
        // The index is deleted and not replaced, because a backup does not contain one and the old
        // one describes the records just overwritten.
        const QString cdx = dbf::withExtension(target, QStringLiteral(".cdx"));
        if (QFileInfo::exists(cdx)) deletions << cdx;
        try {
            // An error here gives Failed and not Stopped, since tables earlier in the list may
            // already be the restored ones. That is why the message asks for the restore to be
            // repeated.
            dbf::replaceFiles(target, files, deletions);
        } catch (const dbf::Error& e) {
            stageDir.remove();
            desk.ok(QStringLiteral("Fehler beim Überspielen von '%1':\n%2\n\nBitte den RESTORE wiederholen !")
                        .arg(dbfName(it.table), e.message()),
                    QStringLiteral("FEHLER:"), platform::Icon::Exclamation);
            return RestoreResult::Failed;
        }
    }
    stageDir.remove();

    // 7.-10. the tables made sound as at the start
    t.closeAll();
    // The restored tables may differ in structure from what the program works with, so this test
    // comes before any step that reads their fields. If it fails, the later steps are not tried.
    if (!store::struc_test(t, env.settings, desk, env.clock)) return RestoreResult::Failed;
    t.closeAll();
    if (!tabellen_abgleich(env)) return RestoreResult::Failed;
    try {
        // An error here is shown but does not end the restore; the letters are an addition to the
        // referee list, and the tournament's tables are already in place.
        sieger_schiri_buchstaben(t);
    } catch (const dbf::Error& e) {
        store::error_use_extern(desk, e, store::ErrorPlace::here(QStringLiteral("Schiedsrichter der Sieger")));
    }
    t.closeAll();
    store::i_teiln(t, desk);
    store::i_zeit(t, desk);
    store::i_spiele(t, desk);
    store::i_schiris(t, desk);
    t.closeAll();
    // p may be null, and then there are no copies to bring up to date.
    if (p) {
        // the window's copies follow the restored configuration, so a later save keeps it
        p->turnier_name = env.settings.turnier_name;
        p->turnier_datum = env.settings.turnier_datum;
        p->bar_code_aktiv = env.settings.mbarcode_ein;
    }

    // 11.-12.
    if (!plan.missing.isEmpty()) {
        // The tables that were found have been restored by now, so this is the message built
        // before the start, without the sentence that nothing was taken over. The external copy
        // below is skipped for such a set.
        desk.ok(missingText, QStringLiteral("FEHLER:"), platform::Icon::Exclamation);
        return RestoreResult::Incomplete;
    }
    // The result is Done whether or not this copy is made; without it only the closing message is
    // left out.
    const bool copied = store::ExternCopier(t, desk, env.clock).copySite(store::ExternSite::Restore);
    t.closeAll();
    if (copied) desk.ok(QStringLiteral("RESTORE abgeschlossen !"), {}, platform::Icon::Exclamation);
    return RestoreResult::Done;
}

}  // namespace maintenance
