#include "maintenance/backup.h"

#include "dbf/table.h"
#include "store/consistency.h"
#include "store/formset_state.h"
#include "store/startup.h"
#include "store/run_state.h"
#include "store/tables.h"
#include "support/test_support.h"
#include "support/tournament.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using testing_support::TempFolder;
using testing_support::Tournament;

namespace {

const QStringList kMain{"zeit", "ko_teiln", "ko_disz", "spiele", "schiris"};

// A running tournament in a folder, made consistent as the start leaves it.
struct Running {
    TempFolder dir;
    Tournament t{dir.path()};
    store::RunState run;
    maintenance::Env env{t.tables(), t.settings(), run, t.desk(), t.clock()};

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
        EXPECT_TRUE(maintenance::tabellen_abgleich(env));
        t.desk().shown.clear();
    }
    QString work() const { return dir.path(); }
    QString copyDir() const { return QDir(dir.path()).filePath("KO__COPY"); }
    // Every record of a table, field by field, deletion marks included.
    QList<QByteArray> records(const QString& table) {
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
        for (const QString& f : QDir(folder).entryList(QDir::Files)) {
            QFile file(QDir(folder).filePath(f));
            file.open(QIODevice::ReadOnly);
            out[f] = file.readAll();
        }
        return out;
    }
    void change() {
        store::Tables& tb = t.tables();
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
    ASSERT_TRUE(maintenance::backup(f.env, maintenance::backupFolder(f.work(), f.work())));
    EXPECT_EQ(f.t.desk().messages().back().text, "Speichern beendet !");
    for (const char* n : {"zeit.dbf", "ko_teiln.dbf", "ko_disz.dbf", "spiele.dbf", "schiris.dbf", "koconfig.dbf",
                          "Doppel_Mldg.dbf", "Tournament.dbf", "Players.dbf"})
        EXPECT_TRUE(QFile::exists(QDir(f.copyDir()).filePath(n))) << n;
    EXPECT_FALSE(QFileInfo::exists(QDir(f.copyDir()).filePath("~ko_backup.tmp")));

    f.change();
    f.t.desk().shown.clear();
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
    EXPECT_FALSE(QFileInfo::exists(QDir(f.work()).filePath("~ko_restore.tmp")));
}

TEST(Backup, LeavesOutZeitRecordsWithoutDiscipline) {
    Running f;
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
    f.change();
    f.t.desk().shown.clear();
    int copies = 0;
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
    EXPECT_FALSE(QFileInfo::exists(QDir(f.copyDir()).filePath("~ko_backup.tmp")));
}

TEST(Restore, FailuresLeaveTheCurrentTournamentUntouched) {
    struct Case {
        const char* what;
        std::function<void(Running&, const QString&)> prepare;  // given the backup folder
        std::deque<platform::Answer> answers;
        const char* textPart;
    };
    const std::vector<Case> cases{
        {"no backup yet", [](Running&, const QString&) {}, {}, "Noch keine gespeicherten Daten im Verzeichnis:"},
        {"No to the question", [](Running& f, const QString& d) { maintenance::backup(f.env, d); },
         {platform::Answer::No}, "ACHTUNG: alle vorhandenen Dateien werden"},
        {"spiele missing",
         [](Running& f, const QString& d) {
             maintenance::backup(f.env, d);
             QFile::remove(QDir(d).filePath("spiele.dbf"));
         },
         {platform::Answer::Yes}, "spiele.dbf,  \nRESTORE nicht richtig beendet !!"},
        {"zeit damaged",
         [](Running& f, const QString& d) {
             maintenance::backup(f.env, d);
             QFile z(QDir(d).filePath("zeit.dbf"));
             z.open(QIODevice::WriteOnly | QIODevice::Truncate);
             z.write("kein Tabellenkopf");
         },
         {platform::Answer::Yes, platform::Answer::Yes}, "'zeit.dbf'"},
    };
    for (const Case& c : cases) {
        Running f;
        c.prepare(f, f.copyDir());
        f.change();
        const auto before = f.snapshot();
        const auto filesBefore = f.fileBytes(f.work());
        f.t.desk().shown.clear();
        f.t.desk().answers = c.answers;
        EXPECT_EQ(maintenance::restore(f.env, f.copyDir()), maintenance::RestoreResult::Stopped) << c.what;
        EXPECT_EQ(f.snapshot(), before) << c.what;
        EXPECT_EQ(f.fileBytes(f.work()), filesBefore) << c.what;
        ASSERT_FALSE(f.t.desk().messages().empty()) << c.what;
        EXPECT_TRUE(f.t.desk().messages().back().text.contains(QString::fromUtf8(c.textPart)))
            << c.what << ": " << f.t.desk().messages().back().text.toStdString();
        EXPECT_TRUE(QFileInfo(f.copyDir()).isDir()) << c.what;
    }
}

TEST(Restore, DoublesKeptOnNoAndMissingConfigurationListed) {
    Running f;
    ASSERT_TRUE(maintenance::backup(f.env, f.copyDir()));
    f.change();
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

    QFile::remove(QDir(f.copyDir()).filePath("koconfig.dbf"));
    f.t.desk().shown.clear();
    f.t.desk().answers = {platform::Answer::Yes, platform::Answer::Yes};
    QFile::remove(QDir(f.t.tables().sharedFolder()).filePath("_Ext_Zeit.dbf"));
    EXPECT_EQ(maintenance::restore(f.env, f.copyDir()), maintenance::RestoreResult::Incomplete);
    EXPECT_EQ(f.t.desk().messages().back().text,
              "ACHTUNG: Fehlende Dateien: \n\nkoconfig.dbf\nRESTORE nicht richtig beendet !!");
    EXPECT_FALSE(QFile::exists(QDir(f.t.tables().sharedFolder()).filePath("_Ext_Zeit.dbf")));
}

TEST(Restore, ChampionsPoolLettersCountOnlyDisciplinesWithoutChampion) {
    TempFolder dir;
    Tournament t{dir.path()};
    t.participants(20).discipline("E_A", "Herren", 16).discipline("E_B", "Senioren", 16).discipline("D_A", "Doppel", 16, true);
    const int a = t.fullBlock("E_A", 16, 16);
    t.playRound(a, 16, 1).playRound(a, 16, 2).playRound(a, 16, 3).playRound(a, 16, 4);
    t.fullBlock("E_B", 16, 16);
    const int d = t.fullBlock("D_A", 16, 16);
    t.playRound(d, 16, 1).playRound(d, 16, 2).playRound(d, 16, 3).playRound(d, 16, 4);
    t.closeAll();
    store::Turnier_Sieger(t.tables());
    dbf::Table& disz = t.tables().open("ko_disz").table();
    const long long champ = disz.row(1).integer("g1_nr");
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
        EXPECT_EQ(p2.row(r).trimmed("im_turnier"), "E");
        EXPECT_TRUE(p2.row(r).str("name").endsWith("E ")) << p2.row(r).str("name").toStdString();
    }
    EXPECT_EQ(found, 1);
}

TEST(BackupFolders, TypedNamesBecomeOneSafeFolderName) {
    const std::pair<const char*, const char*> cases[] = {
        {"Turnier 2026", "Turnier_2026"}, {"  Kopie ", "Kopie"}, {"..", ""},       {"../weg", ""},
        {"a/b", ""},                      {"C:\\x", ""},          {"nam?e", ""},    {"", ""},
        {"ende.", ""},                    {"Über Süd", "Über_Süd"},
    };
    for (auto [typed, want] : cases)
        EXPECT_EQ(maintenance::safeFolderName(QString::fromUtf8(typed)), QString::fromUtf8(want)) << typed;
    EXPECT_EQ(maintenance::backupFolder("/w", "/w/"), "/w/KO__COPY");
    EXPECT_EQ(maintenance::backupFolder("/w", "/x"), "/x");
    EXPECT_FALSE(maintenance::isFloppy("A:\\", true));  // never on this system
}
