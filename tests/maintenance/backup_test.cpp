/*
 * Runs backup and restore on real table files in a temporary folder and compares what is left on
 * disk. Running builds a consistent tournament; a test saves it into KO__COPY, alters the live
 * tables or the saved files, restores or makes a step fail, and compares records or file bytes
 * with those taken earlier. The desk plays the user: it hands out queued answers and keeps the
 * messages, so tests clear shown and set answers before the call. The last two tests use no
 * backup: one checks letters in the referee pool, the other folder names.
 */
#include "maintenance/backup.h"

#include "dbf/dbf_bytes.h"
#include "dbf/table.h"
#include "store/consistency.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "store/startup.h"
#include "store/tables.h"
#include "support/sparse_table.h"
#include "support/test_support.h"
#include "support/tournament.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using testing_support::TempFolder;
using testing_support::Tournament;

namespace {

// snapshot() adds koconfig and Doppel_Mldg, which the restore handles apart: the doubles have a
// question of their own, and a missing koconfig ends in Incomplete where a missing spiele ends in
// Stopped.
const QStringList kMain{"zeit", "ko_teiln", "ko_disz", "spiele", "schiris"};

// A running tournament in a folder, made consistent as the start leaves it.
struct Running {
    // Members are initialised in this order, and it matters: t needs the folder's path, env needs
    // t and run. Destruction runs backwards, so the folder outlives the tournament working in it.
    TempFolder dir;
    Tournament t{dir.path()};
    store::RunState run;
    maintenance::Env env = t.env(run);

    Running() {
        t.participants(20).discipline("E_A", "Herren", 16).discipline("E_B", "Damen", 16);
        t.fullBlock("E_A", 16, 12);
        t.fullBlock("E_B", 16, 9);
        t.closeAll();
        EXPECT_TRUE(maintenance::tabellen_abgleich(env));
        store::makeSharedFolder(t.tables().sharedFolder());
        store::Tables& tb = t.tables();
        dbf::Cursor& sp = tb.open("spiele");
        sp.table().row(2).setStr("ztx", "10:15:00");
        sp.table().row(2).setStr("na_1", "Name3");
        dbf::Table& pool = tb.open("schiris").table();
        pool.row(pool.appendBlank()).setNum("nrs", 7);
        dbf::Cursor& cfg = tb.open("koconfig");
        cfg.first();
        cfg.setStr("turnier_na", "Vereinsmeisterschaft");
        tb.closeAll();
        // Runs again because spiele, schiris and koconfig were edited after the first run. Tests
        // compare against this state, so it has to be settled before a snapshot is taken.
        EXPECT_TRUE(maintenance::tabellen_abgleich(env));
        // Drops what the setup showed, so a test sees just the messages of its own calls.
        t.desk().shown.clear();
    }
    QString work() const { return dir.path(); }
    QString copyDir() const { return QDir(dir.path()).filePath("KO__COPY"); }
    // Every record of a table, field by field, deletion marks included.
    QList<QByteArray> records(const QString& table) {
        // Closes the tournament's tables first, so the separate handle below reads what was
        // written through them. Callers open their tables again afterwards. Record numbers start
        // at 1.
        t.closeAll();
        dbf::TablePtr tab = dbf::Table::open(t.tables().pathOf(table), dbf::OpenMode::Shared);
        QList<QByteArray> out;
        for (int r = 1; r <= tab->recordCount(); ++r) out << tab->rawRecord(r);
        return out;
    }
    std::map<QString, QList<QByteArray>> snapshot() {
        std::map<QString, QList<QByteArray>> s;
        for (const QString& m : kMain + QStringList{"koconfig", "Doppel_Mldg"}) s[m] = records(m);
        return s;
    }
    std::map<QString, QByteArray> fileBytes(const QString& folder) {
        std::map<QString, QByteArray> out;
        // Lists plain files of this one folder; subfolders such as KO__COPY and hidden files are
        // left out. The map is keyed by name, so an added or removed file makes two results differ
        // just as changed bytes do.
        for (const QString& f : QDir(folder).entryList(QDir::Files)) {
            QFile file(QDir(folder).filePath(f));
            file.open(QIODevice::ReadOnly);
            out[f] = file.readAll();
        }
        return out;
    }
    void change() {
        store::Tables& tb = t.tables();
        // Alters the five main tables and the doubles, but not koconfig. Each gets a changed field
        // or an extra record, so a restore that skipped one of them would show in the comparison.
        tb.closeAll();
        tb.open("ko_teiln").table().row(1).setStr("name", "Geändert");
        tb.open("zeit").table().row(3).setStr("gew", "Geändert");
        tb.open("spiele").table().row(5).setStr("na_2", "Geändert");
        tb.open("ko_disz").table().row(1).setStr("bemerkung", "Geändert");
        tb.open("schiris").table().appendBlank();
        tb.open("Doppel_Mldg").table().appendBlank();
        tb.closeAll();
    }
};

}  // namespace

TEST(Backup, WritesIntoKoCopyAndTheRestoreGivesBackEveryRecord) {
    Running f;
    const auto before = f.snapshot();
    // Target and working folder are the same here, for which backupFolder gives the subfolder
    // KO__COPY, so the copies do not land on the live tables.
    ASSERT_TRUE(maintenance::backup(f.env, maintenance::backupFolder(f.work(), f.work())));
    EXPECT_EQ(f.t.desk().messages().back().text, "Speichern beendet !");
    for (const char* n : {"zeit.dbf", "ko_teiln.dbf", "ko_disz.dbf", "spiele.dbf", "schiris.dbf", "koconfig.dbf",
                          "Doppel_Mldg.dbf", "Tournament.dbf", "Players.dbf"})
        EXPECT_TRUE(QFile::exists(QDir(f.copyDir()).filePath(n))) << n;
    // Temporary entries begin with "~". Hidden is asked for as well, because entryList would
    // otherwise pass over hidden leftovers.
    EXPECT_TRUE(QDir(f.copyDir()).entryList({"~*"}, QDir::AllEntries | QDir::Hidden).isEmpty());

    f.change();
    f.t.desk().shown.clear();
    // Two questions come up: whether the live files may be replaced, then whether the doubles are
    // restored too. No to the second skips the doubles alone.
    f.t.desk().answers = {platform::Answer::Yes, platform::Answer::Yes};
    store::FormsetState p;
    EXPECT_EQ(maintenance::restore(f.env, f.copyDir(), &p), maintenance::RestoreResult::Done);
    EXPECT_EQ(f.t.desk().messages().back().text, "RESTORE abgeschlossen !");
    const auto after = f.snapshot();
    for (const auto& [table, recs] : before) EXPECT_EQ(after.at(table), recs) << table.toStdString();
    // the window's copies follow the restored configuration; the start's counts are redone
    EXPECT_EQ(p.turnier_name.trimmed(), "Vereinsmeisterschaft");
    EXPECT_EQ(f.run.ct, 1);
    EXPECT_TRUE(QFile::exists(QDir(f.t.tables().sharedFolder()).filePath("_Ext_Zeit.dbf")));
    EXPECT_TRUE(QDir(f.work()).entryList({"~*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

TEST(Backup, LeavesOutZeitRecordsWithoutDiscipline) {
    Running f;
    // A blank record names no discipline. zeit now holds 33 records, and the copy must hold the 32
    // of the two brackets of 16.
    f.t.tables().open("zeit").table().appendBlank();
    f.t.closeAll();
    ASSERT_TRUE(maintenance::backup(f.env, f.copyDir()));
    dbf::TablePtr z = dbf::Table::open(QDir(f.copyDir()).filePath("zeit.dbf"), dbf::OpenMode::Shared);
    EXPECT_EQ(z->recordCount(), 32);
}

TEST(Backup, ACopyFailingMidwayLeavesThePreviousBackupIntact) {
    Running f;
    ASSERT_TRUE(maintenance::backup(f.env, f.copyDir()));
    const auto first = f.fileBytes(f.copyDir());
    // Without a change the second backup would write the same contents, and the comparison with
    // first could not tell a replaced file from a kept one.
    f.change();
    f.t.desk().shown.clear();
    int copies = 0;
    // Handed to backup as its copy step: it fails for schiris.dbf alone and passes the other files
    // to the real copy function. The count shows that the failure did not simply come at the first
    // file.
    auto failing = [&](const QString& from, const QString& to) {
        if (QFileInfo(from).fileName().compare("schiris.dbf", Qt::CaseInsensitive) == 0) return false;
        ++copies;
        return maintenance::copyFileReplacing(from, to);
    };
    EXPECT_FALSE(maintenance::backup(f.env, f.copyDir(), failing));
    EXPECT_GT(copies, 0);  // the failure came after other files were written
    ASSERT_EQ(f.t.desk().messages().size(), 1u);
    EXPECT_TRUE(f.t.desk().messages()[0].text.contains("'schiris.dbf'"));
    EXPECT_EQ(f.t.desk().messages()[0].title, "FEHLER:");
    EXPECT_EQ(f.fileBytes(f.copyDir()), first);
    EXPECT_TRUE(QDir(f.copyDir()).entryList({"~*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

// Links planted in the backup folder and the working folder, where older versions had their
// stage and where the backup's files go: nothing they point to is removed or written, the
// stage link goes as a link, and the table links are replaced by the backup's files.
TEST(Backup, LinksPlantedInTheFoldersAreNeverFollowed) {
    Running f;
    TempFolder elsewhere;
    elsewhere.write("brief.txt", "nicht anfassen");
    elsewhere.write("verein.dbf", "fremde Tabelle");
    const auto untouched = f.fileBytes(elsewhere.path());
    ASSERT_TRUE(QDir().mkpath(f.copyDir()));
    ASSERT_TRUE(QFile::link(elsewhere.path(), QDir(f.copyDir()).filePath("~ko_backup.tmp")));
    // This link sits where a table of the backup goes. Writing through it would overwrite
    // verein.dbf in the other folder, so the link itself has to be replaced.
    ASSERT_TRUE(QFile::link(elsewhere.file("verein.dbf"), QDir(f.copyDir()).filePath("ko_disz.dbf")));
    ASSERT_TRUE(QFile::link(elsewhere.path(), QDir(f.work()).filePath("~ko_restore.tmp")));

    ASSERT_TRUE(maintenance::backup(f.env, f.copyDir()));
    EXPECT_EQ(f.t.desk().messages().back().text, "Speichern beendet !");
    EXPECT_EQ(f.fileBytes(elsewhere.path()), untouched);
    // isSymLink is also false when nothing has that name, so this check holds whether the entry is
    // gone or was replaced by a real one.
    EXPECT_FALSE(QFileInfo(QDir(f.copyDir()).filePath("~ko_backup.tmp")).isSymLink());
    const QFileInfo disz(QDir(f.copyDir()).filePath("ko_disz.dbf"));
    EXPECT_FALSE(disz.isSymLink());
    EXPECT_EQ(dbf::Table::open(disz.filePath(), dbf::OpenMode::Shared)->recordCount(), 27);

    f.t.desk().shown.clear();
    f.t.desk().answers = {platform::Answer::Yes, platform::Answer::Yes};
    EXPECT_EQ(maintenance::restore(f.env, f.copyDir()), maintenance::RestoreResult::Done);
    EXPECT_EQ(f.fileBytes(elsewhere.path()), untouched);
    EXPECT_FALSE(QFileInfo(QDir(f.work()).filePath("~ko_restore.tmp")).isSymLink());
}

TEST(Restore, FailuresLeaveTheCurrentTournamentUntouched) {
    struct Case {
        const char* what;
        std::function<void(Running&, const QString&)> prepare;  // given the backup folder
        std::deque<platform::Answer> answers;
        // Part of an expected message. A text with "keine Tabelle dieses KO-Programms" must come
        // last but one, before the closing message; any other must be in the last message.
        const char* textPart;
    };
    const std::vector<Case> cases{
        {"no backup yet", [](Running&, const QString&) {}, {}, "Noch keine gespeicherten Daten im Verzeichnis:"},
        {"No to the question",
         [](Running& f, const QString& d) { maintenance::backup(f.env, d); },
         {platform::Answer::No},
         "ACHTUNG: alle vorhandenen Dateien werden"},
        {"spiele missing",
         [](Running& f, const QString& d) {
             maintenance::backup(f.env, d);
             QFile::remove(QDir(d).filePath("spiele.dbf"));
         },
         {platform::Answer::Yes},
         "spiele.dbf,  \nRESTORE nicht richtig beendet !!"},
        {"zeit damaged",
         [](Running& f, const QString& d) {
             maintenance::backup(f.env, d);
             QFile z(QDir(d).filePath("zeit.dbf"));
             z.open(QIODevice::WriteOnly | QIODevice::Truncate);
             z.write("kein Tabellenkopf");
         },
         {platform::Answer::Yes, platform::Answer::Yes},
         "'zeit.dbf' ist keine Tabelle dieses KO-Programms oder beschädigt.\nEs wurde nichts ersetzt."},
        // another table of the program under the participants' name: one record instead of 20
        {"ko_teiln is the referee pool",
         [](Running& f, const QString& d) {
             maintenance::backup(f.env, d);
             // QFile::copy does not overwrite an existing file. Without the removal the good
             // ko_teiln would stay in place and the case would test nothing; the same goes for
             // koconfig and spiele below.
             QFile::remove(QDir(d).filePath("ko_teiln.dbf"));
             QFile::copy(QDir(d).filePath("schiris.dbf"), QDir(d).filePath("ko_teiln.dbf"));
         },
         {platform::Answer::Yes, platform::Answer::Yes},
         "'ko_teiln.dbf' ist keine Tabelle dieses KO-Programms"},
        {"koconfig is the table list",
         [](Running& f, const QString& d) {
             maintenance::backup(f.env, d);
             QFile::remove(QDir(d).filePath("koconfig.dbf"));
             QFile::copy(QDir(d).filePath("spiele.dbf"), QDir(d).filePath("koconfig.dbf"));
         },
         {platform::Answer::Yes, platform::Answer::Yes},
         "'koconfig.dbf' ist keine Tabelle dieses KO-Programms"},
        // a sparse file of millions of records under the brackets' name is never copied out
        {"zeit of six million records",
         [](Running& f, const QString& d) {
             maintenance::backup(f.env, d);
             testing_support::claimRecords(QDir(d).filePath("zeit.dbf"), 6000000);
         },
         {platform::Answer::Yes, platform::Answer::Yes},
         "'zeit.dbf' ist keine Tabelle dieses KO-Programms"},
        {"ko_teiln longer than its records",
         [](Running& f, const QString& d) {
             maintenance::backup(f.env, d);
             QFile t(QDir(d).filePath("ko_teiln.dbf"));
             t.open(QIODevice::ReadWrite);
             // Stretches the file to 1 GiB, 1073741824 bytes, while its header keeps the old
             // record count, so length and count no longer agree.
             t.resize(qint64(1) << 30);
         },
         {platform::Answer::Yes, platform::Answer::Yes},
         "'ko_teiln.dbf' ist keine Tabelle dieses KO-Programms"},
        // a table of another program: a readable file without the fields the brackets are found by
        {"zeit of another program",
         [](Running& f, const QString& d) {
             maintenance::backup(f.env, d);
             QFile::remove(QDir(d).filePath("zeit.dbf"));
             dbf::TablePtr other = dbf::Table::create(
                 QDir(d).filePath("zeit.dbf"), {dbf::FieldDef{"disz", 'C', 3, 0}, dbf::FieldDef{"lfd_nr", 'C', 3, 0}});
             // One record, so that the refusal rests on the fields and not on an empty table.
             other->appendBlank();
         },
         {platform::Answer::Yes, platform::Answer::Yes},
         "'zeit.dbf' ist keine Tabelle dieses KO-Programms"},
    };
    for (const Case& c : cases) {
        Running f;
        c.prepare(f, f.copyDir());
        // Comes after prepare has made the backup, so live and saved tables differ and a table
        // replaced in spite of the failure is noticed.
        f.change();
        // snapshot() closes the tables, so it goes before the file bytes are read. The shared
        // folder is read on its own because fileBytes does not descend into subfolders.
        const auto before = f.snapshot();
        const auto filesBefore = f.fileBytes(f.work());
        const auto sharedBefore = f.fileBytes(f.t.tables().sharedFolder());
        f.t.desk().shown.clear();
        f.t.desk().answers = c.answers;
        EXPECT_EQ(maintenance::restore(f.env, f.copyDir()), maintenance::RestoreResult::Stopped) << c.what;
        EXPECT_EQ(f.snapshot(), before) << c.what;
        EXPECT_EQ(f.fileBytes(f.work()), filesBefore) << c.what;
        EXPECT_EQ(f.fileBytes(f.t.tables().sharedFolder()), sharedBefore) << c.what;
        const QStringList left = QDir(f.work()).entryList({"~*"}, QDir::AllEntries | QDir::Hidden);
        EXPECT_TRUE(left.isEmpty()) << c.what << ": " << left.join(' ').toStdString();
        const auto shown = f.t.desk().messages();
        ASSERT_FALSE(shown.empty()) << c.what;
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                                [&](const auto& m) { return m.text.contains(QString::fromUtf8(c.textPart)); }))
            << c.what << ": " << shown.back().text.toStdString();
        if (QString::fromUtf8(c.textPart).contains("keine Tabelle dieses KO-Programms")) {
            // the refusal and its end, and nothing after them
            ASSERT_GE(shown.size(), 2u) << c.what;
            // size() is unsigned: without the check above, size() - 2 would wrap around for a
            // single message.
            EXPECT_TRUE(shown[shown.size() - 2].text.contains(QString::fromUtf8(c.textPart))) << c.what;
            EXPECT_EQ(shown[shown.size() - 2].title, "Datei fehlerhaft !") << c.what;
            EXPECT_EQ(shown.back().text, "Vorgang abgebrochen !") << c.what;
        } else {
            EXPECT_TRUE(shown.back().text.contains(QString::fromUtf8(c.textPart))) << c.what;
        }
        // Holds for the first case too, whose prepare makes no backup: the folder stands after the
        // restore all the same.
        EXPECT_TRUE(QFileInfo(f.copyDir()).isDir()) << c.what;
    }
}

// A configuration written by an older database program (a header of 321 bytes) is no foreign
// table: the wait window asks for a new start and the restore upgrades it all the same.
TEST(Restore, AnOldConfigurationIsUpgradedAfterTheWaitWindow) {
    using namespace dbf_bytes;
    Running f;
    ASSERT_TRUE(maintenance::backup(f.env, f.copyDir()));
    Dbf old;
    old.fileType = 0x03;
    old.tail = 1;
    old.fields = {{"MIT_AUFRUF", 'L', 1}, {"MIT_SCHIRI", 'L', 1}, {"TISCH_ANZ", 'N', 3},
                  {"TISCH_EXT", 'L', 1},  {"BEZFILTER", 'C', 20}, {"VERFILTER", 'C', 20},
                  {"TURNIER", 'C', 30},   {"DATUM", 'D', 8},      {"PLATZ3", 'L', 1}};
    // The values follow the order of the fields, each as wide as its field: 1 + 1 + 3 + 1 + 20 +
    // 20 + 30 + 8 + 1 = 85 characters. A piece of another width would shift the fields after it.
    old.records.push_back("TT" + right("14", 3) + "F" + text("", 20) + text("", 20) + text("Alt", 30) + "20240506" +
                          "F");
    // A dBase header takes 32 bytes, 32 more per field, and the tail: 32 + 9 * 32 + 1 = 321.
    // Checked first, because a field added or dropped above would quietly test another case.
    ASSERT_EQ(old.headerLength(), 321);
    QFile cfg(QDir(f.copyDir()).filePath("koconfig.dbf"));
    ASSERT_TRUE(cfg.open(QIODevice::WriteOnly | QIODevice::Truncate));
    cfg.write(old.bytes());
    cfg.close();
    f.t.desk().shown.clear();
    f.t.desk().answers = {platform::Answer::Yes, platform::Answer::Yes};
    EXPECT_EQ(maintenance::restore(f.env, f.copyDir()), maintenance::RestoreResult::Done);
    EXPECT_EQ(f.t.desk().messages().back().text, "RESTORE abgeschlossen !");
    const auto& shown = f.t.desk().shown;
    // Searched in shown by its kind, since the wait window is a notice and not the last thing the
    // restore shows.
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const auto& s) {
        return s.kind == "notice" && s.text == "Fehler im koconfig.dbf.  Bitte Programm neu starten zum korrigieren !";
    }));
    // 648 instead of 321 shows that the live file has the new structure; the record count and the
    // T read back below show that its content came along.
    EXPECT_EQ(dbf::Table::readHeader(f.t.tables().pathOf("koconfig")).headerLength, 648);
    dbf::TablePtr cfg2 = dbf::Table::open(f.t.tables().pathOf("koconfig"), dbf::OpenMode::Shared);
    ASSERT_EQ(cfg2->recordCount(), 1);
    EXPECT_TRUE(cfg2->row(1).logic("mit_aufruf"));
}

TEST(Restore, DoublesKeptOnNoAndMissingConfigurationListed) {
    Running f;
    ASSERT_TRUE(maintenance::backup(f.env, f.copyDir()));
    f.change();
    // Taken after change(), so it holds a blank record that the backup lacks. Doubles restored in
    // spite of the No would make the comparison fail.
    const auto dopp = f.records("Doppel_Mldg");
    f.t.desk().shown.clear();
    f.t.desk().answers = {platform::Answer::Yes, platform::Answer::No};
    EXPECT_EQ(maintenance::restore(f.env, f.copyDir()), maintenance::RestoreResult::Done);
    EXPECT_EQ(f.records("Doppel_Mldg"), dopp);
    const auto msgs = f.t.desk().messages();
    EXPECT_TRUE(std::any_of(msgs.begin(), msgs.end(), [](const auto& m) {
        return m.text == "Doppel-Meldungen übersprungen !" && m.timeoutMs == 1500;
    }));
    EXPECT_EQ(msgs.back().text, "RESTORE abgeschlossen !");

    // A second round on the same backup, now without its configuration. The restore still runs to
    // its end but lists the file and reports Incomplete.
    QFile::remove(QDir(f.copyDir()).filePath("koconfig.dbf"));
    f.t.desk().shown.clear();
    f.t.desk().answers = {platform::Answer::Yes, platform::Answer::Yes};
    // Removed beforehand because the completed restore above writes it. Its absence at the end
    // then shows that an incomplete restore does not.
    QFile::remove(QDir(f.t.tables().sharedFolder()).filePath("_Ext_Zeit.dbf"));
    EXPECT_EQ(maintenance::restore(f.env, f.copyDir()), maintenance::RestoreResult::Incomplete);
    EXPECT_EQ(f.t.desk().messages().back().text,
              "ACHTUNG: Fehlende Dateien: \n\nkoconfig.dbf\nRESTORE nicht richtig beendet !!");
    EXPECT_FALSE(QFile::exists(QDir(f.t.tables().sharedFolder()).filePath("_Ext_Zeit.dbf")));
}

TEST(Restore, ChampionsPoolLettersCountOnlyDisciplinesWithoutChampion) {
    TempFolder dir;
    Tournament t{dir.path()};
    t.participants(20)
        .discipline("E_A", "Herren", 16)
        .discipline("E_B", "Senioren", 16)
        .discipline("D_A", "Doppel", 16, true);
    // Four rounds take 16 entries down to one winner (16, 8, 4, 2, 1). E_A and D_A are played out
    // and get a champion; E_B has its bracket but no results.
    const int a = t.fullBlock("E_A", 16, 16);
    t.playRound(a, 16, 1).playRound(a, 16, 2).playRound(a, 16, 3).playRound(a, 16, 4);
    t.fullBlock("E_B", 16, 16);
    const int d = t.fullBlock("D_A", 16, 16);
    t.playRound(d, 16, 1).playRound(d, 16, 2).playRound(d, 16, 3).playRound(d, 16, 4);
    t.closeAll();
    store::Turnier_Sieger(t.tables());
    dbf::Table& disz = t.tables().open("ko_disz").table();
    const long long champ = disz.row(1).integer("g1_nr");
    // Both finished disciplines need their winner entered, or the letter check below would prove
    // nothing.
    ASSERT_GT(champ, 0);
    ASSERT_GT(disz.row(16).integer("g1_nr"), 0);
    dbf::Table& pool = t.tables().open("schiris").table();
    dbf::Row pr = pool.row(pool.appendBlank());
    pr.setNum("nrs", double(champ));
    pr.setStr("name", "Name");
    t.closeAll();
    maintenance::sieger_schiri_buchstaben(t.tables());
    dbf::Table& p2 = t.tables().open("schiris").table();
    int found = 0;
    for (int r = 1; r <= p2.recordCount(); ++r) {
        if (p2.row(r).integer("nrs") != champ) continue;
        ++found;
        // The E can only come from E_B, which is still open. A D beside it would mean that the
        // finished doubles were counted as well.
        EXPECT_EQ(p2.row(r).trimmed("im_turnier"), "E");
        EXPECT_TRUE(p2.row(r).str("name").endsWith("E ")) << p2.row(r).str("name").toStdString();
    }
    // Without this the test would pass when no record matched, as the checks in the loop would not
    // have run.
    EXPECT_EQ(found, 1);
}

TEST(BackupFolders, TypedNamesBecomeOneSafeFolderName) {
    // Outer blanks are dropped and inner ones become underscores. CON and lpt1 are device names on
    // Windows in either case, so an underscore turns them into ordinary names.
    const std::pair<const char*, const char*> cases[] = {
        {"Turnier 2026", "Turnier_2026"},
        {"  Kopie ", "Kopie"},
        {"..", ""},
        {"../weg", ""},
        {"a/b", ""},
        {"C:\\x", ""},
        {"nam?e", ""},
        {"", ""},
        {"ende.", ""},
        {"Über Süd", "Über_Süd"},
        {"CON", "CON_"},
        {"lpt1", "lpt1_"},
    };
    for (auto [typed, want] : cases)
        EXPECT_EQ(maintenance::safeFolderName(QString::fromUtf8(typed)), QString::fromUtf8(want)) << typed;
    // A trailing slash does not hide that both paths are the same folder, so the subfolder is
    // used. A different target is taken as it stands, without KO__COPY.
    EXPECT_EQ(maintenance::backupFolder("/w", "/w/"), "/w/KO__COPY");
    EXPECT_EQ(maintenance::backupFolder("/w", "/x"), "/x");
}
