// The one writer of the disciplines' copy for VYK: the open table as it stands, and a file held
// by VYK retried once, then one notice, nothing stopped. With the copy held, the start, a saved
// configuration, a deleted bracket and a restore go on with every step of their own and write
// the shared copies; the next writer after VYK has let go writes it.
#include "store/vyk_copy.h"
#include "config/config_model.h"
#include "config/config_save.h"
#include "dbf/table.h"
#include "maintenance/backup.h"
#include "maintenance/deletion.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "store/startup.h"
#include "store/tables.h"
#include "support/failing_writes.h"
#include "support/held_table.h"
#include "support/test_support.h"
#include "support/tournament.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <optional>

using testing_support::TempFolder;
using testing_support::Tournament;

TEST(VykCopy, WritesTheOpenDisciplines) {
    TempFolder dir;
    Tournament t(dir.path());
    t.discipline("E_C", "Jugend", 32);
    ASSERT_TRUE(store::writeKoDiszVyk(t.tables(), t.desk(), t.clock()));
    dbf::TablePtr vyk = dbf::Table::open(dir.file("ko_disz_vyk.dbf"), dbf::OpenMode::Shared);
    ASSERT_EQ(vyk->recordCount(), 27);
    EXPECT_EQ(vyk->row(3).trimmed("bemerkung"), "Jugend");
    EXPECT_EQ(vyk->row(3).integer("feld"), 32);
    EXPECT_TRUE(t.desk().shown.empty());
    EXPECT_TRUE(t.clock().waits.empty());
}

TEST(VykCopy, AHeldFileIsRetriedAndReportedOnce) {
    TempFolder dir;
    Tournament t(dir.path());
    const QByteArray before = dir.read("ko_disz_vyk.dbf");
    testing_support::HeldElsewhere held(dir.file("ko_disz_vyk.dbf"), dbf::OpenMode::Exclusive);
    ASSERT_TRUE(held.holding());
    t.discipline("E_A", "Herren", 16);
    EXPECT_FALSE(store::writeKoDiszVyk(t.tables(), t.desk(), t.clock()));
    EXPECT_EQ(t.clock().waits.size(), 1u) << "one pause before the second try";
    ASSERT_EQ(t.desk().shown.size(), 1u);
    EXPECT_EQ(t.desk().shown[0].title, "INFO:");
    EXPECT_TRUE(t.desk().shown[0].text.contains("nächsten Änderung"));
    EXPECT_EQ(dir.read("ko_disz_vyk.dbf"), before) << "the old copy stays whole";
    EXPECT_TRUE(t.tables().isOpen("ko_disz")) << "the caller's table stays open";
}

// A full disk is no file in use: the notice gives the reason the write failed with.
TEST(VykCopy, AFullDiskIsReportedAsSuch) {
    TempFolder dir;
    Tournament t(dir.path());
    const QByteArray before = dir.read("ko_disz_vyk.dbf");
    t.discipline("E_A", "Herren", 16);
    {
        testing_support::FailingWrites full(platform::testing::WriteStep::Close, "ko_disz_vyk");
        EXPECT_FALSE(store::writeKoDiszVyk(t.tables(), t.desk(), t.clock()));
    }
    ASSERT_EQ(t.desk().shown.size(), 1u);
    const QString text = t.desk().shown[0].text;
    EXPECT_FALSE(text.contains("in Gebrauch")) << text.toStdString();
    EXPECT_TRUE(text.contains("Der Datenträger ist voll.")) << text.toStdString();
    EXPECT_EQ(dir.read("ko_disz_vyk.dbf"), before);
}

namespace {

// Herren (E_A) with participants 1-4 and a bracket, Damen (E_B) with 5-6, and a bracket of
// Jugend (E_C); started once, so that the copy for VYK and the shared folder exist.
struct VykHeld : ::testing::Test {
    TempFolder dir;
    Tournament t{dir.path()};
    store::RunState run;
    store::FormsetState p;
    maintenance::Env env = t.env(run, p);
    std::optional<testing_support::HeldElsewhere> vyk;
    QByteArray vykBefore;

    void SetUp() override {
        t.participants(8).discipline("E_A", "Herren", 16).discipline("E_C", "Jugend", 16);
        t.fullBlock("E_A", 16, 4);
        t.fullBlock("E_C", 16, 6);
        dbf::Cursor& d = t.tables().use("ko_disz");
        dbf::Row damen = d.table().row(2);
        damen.setStr("bemerkung", "Damen");
        damen.setStr("age_group", "Damen");
        d.table().row(1).setStr("age_group", "Herren");
        for (int nr = 1; nr <= 6; ++nr) register_(nr, nr <= 4 ? 1 : 2, nr <= 4 ? "Herren" : "Damen");
        t.closeAll();
        ASSERT_TRUE(start());
        vykBefore = dir.read("ko_disz_vyk.dbf");
        ASSERT_FALSE(vykBefore.isEmpty());
        // VYK reads its copy and keeps it open
        vyk.emplace(dir.file("ko_disz_vyk.dbf"), dbf::OpenMode::Shared);
        ASSERT_TRUE(vyk->holding());
        t.desk().shown.clear();
        for (const QString& f : QDir(shared()).entryList({"_Ext_*.dbf"}, QDir::Files))
            QFile::remove(shared() + "/" + f);
    }

    QString shared() { return t.tables().sharedFolder(); }
    bool start() { return store::startTables(t.tables(), t.settings(), run, t.desk(), t.clock()); }

    void register_(int nr, int col, const QString& ageGroup) {
        dbf::Row r = t.tables().use("ko_teiln").table().row(nr);
        r.setStr(QStringLiteral("e_") + QChar(u'a' + col - 1), "J");
        r.setStr(QStringLiteral("agegroup%1").arg(col), ageGroup);
        r.setStr(QStringLiteral("player%1").arg(col), QStringLiteral("NU%1").arg(nr));
    }
    // The singles column (1..15) participant nr is registered in, 0 = none, -1 = several.
    int column(int nr) {
        dbf::TablePtr tab = dbf::Table::open(dir.file("ko_teiln.dbf"), dbf::OpenMode::Shared);
        int found = 0;
        for (int c = 1; c <= 15; ++c)
            if (tab->row(nr).trimmed(QStringLiteral("e_") + QChar(u'a' + c - 1)) == "J") found = found ? -1 : c;
        return found;
    }
    QString sharedName(int rec) {
        return dbf::Table::open(shared() + "/_Ext_ko_Disz.dbf", dbf::OpenMode::Shared)->row(rec).trimmed("bemerkung");
    }

    // One notice, naming the copy; the held file is as VYK had it.
    void expectOneNoticeAndTheOldCopy() {
        int notices = 0;
        for (const auto& m : t.desk().messages()) {
            if (!m.text.contains("ko_disz_vyk.dbf")) continue;
            ++notices;
            EXPECT_EQ(m.title, "INFO:");
        }
        EXPECT_EQ(notices, 1);
        t.closeAll();
        EXPECT_EQ(dir.read("ko_disz_vyk.dbf"), vykBefore);
    }
    void expectSharedCopies(const QStringList& files) {
        for (const QString& f : files) EXPECT_TRUE(QFile::exists(shared() + "/" + f)) << f.toStdString();
    }
    // Once VYK has let go, the next writer brings the copy up to date.
    void expectNextWriterCatchesUp() {
        vyk.reset();
        t.closeAll();
        t.desk().shown.clear();
        EXPECT_TRUE(store::writeKoDiszVyk(t.tables(), t.desk(), t.clock()));
        EXPECT_TRUE(t.desk().shown.empty());
        t.closeAll();
        dbf::TablePtr copy = dbf::Table::open(dir.file("ko_disz_vyk.dbf"), dbf::OpenMode::Shared);
        dbf::TablePtr disz = dbf::Table::open(dir.file("ko_disz.dbf"), dbf::OpenMode::Shared);
        ASSERT_EQ(copy->recordCount(), disz->recordCount());
        for (int r = 1; r <= disz->recordCount(); ++r) EXPECT_EQ(copy->rawRecord(r), disz->rawRecord(r)) << r;
    }
};

}  // namespace

TEST_F(VykHeld, TheStartGoesOnToTheSharedCopies) {
    // a stale export template and slip tables held as well are left as they are
    testing_support::HeldElsewhere slips(dir.file("schizetl.dbf"), dbf::OpenMode::Exclusive);
    ASSERT_TRUE(slips.holding());
    EXPECT_TRUE(start());
    expectOneNoticeAndTheOldCopy();
    expectSharedCopies(
        {"_Ext_Zeit.dbf", "_Ext_ko_Teiln.dbf", "_Ext_ko_Disz.dbf", "_Ext_ko_Tisch.dbf", "_Ext_ko_cfg.dbf"});
    // tried again after a pause, as the shared copies are
    EXPECT_NE(std::find(t.clock().waits.begin(), t.clock().waits.end(), 100), t.clock().waits.end());
    expectNextWriterCatchesUp();
}

TEST_F(VykHeld, ASavedSwapOfTwoNamesMovesTheRegistrationsAndRunsTheRepair) {
    t.closeAll();
    config::ConfigModel m = config::loadConfig(t.tables(), t.settings(), p);
    std::swap(m.rows[0].name, m.rows[1].name);
    int repairs = 0;
    config::SaveContext c{t.tables(), t.settings(), run, p, t.desk(), t.clock(), [&repairs] { ++repairs; }};
    const config::SaveResult res = config::cmd_ok(m, c);

    EXPECT_EQ(repairs, 1);
    EXPECT_TRUE(res.teilnBewegt);
    for (int nr = 1; nr <= 4; ++nr) EXPECT_EQ(column(nr), 2) << nr;  // Herren is now row B
    for (int nr = 5; nr <= 6; ++nr) EXPECT_EQ(column(nr), 1) << nr;
    expectOneNoticeAndTheOldCopy();
    expectSharedCopies({"_Ext_ko_Disz.dbf", "_Ext_ko_Tisch.dbf", "_Ext_ko_cfg.dbf"});
    EXPECT_EQ(sharedName(1), "Damen");
    EXPECT_EQ(sharedName(2), "Herren");
    expectNextWriterCatchesUp();
}

TEST_F(VykHeld, ADeletedBracketLeavesZeitAndReachesTheSharedFolder) {
    t.desk().answers = {platform::Answer::Yes};
    std::optional<bool> xDelete;
    const auto deleted = maintenance::cmd_feld_loeschen(env, {"E_C"}, xDelete);
    ASSERT_TRUE(deleted);
    EXPECT_EQ(*deleted, QStringList{"E_C"});
    expectOneNoticeAndTheOldCopy();
    expectSharedCopies({"_Ext_Zeit.dbf", "_Ext_ko_Disz.dbf", "_Ext_ko_Tisch.dbf"});
    EXPECT_EQ(dbf::Table::open(shared() + "/_Ext_Zeit.dbf", dbf::OpenMode::Shared)->recordCount(), 16);
    EXPECT_FALSE(run.changes.marked(store::Changed::Zeit));
    expectNextWriterCatchesUp();
}

TEST_F(VykHeld, ARestoreRunsItsChecksAndFillsTheSharedFolder) {
    const QString backup = dir.file("KO__COPY");
    ASSERT_TRUE(maintenance::backup(env, backup));
    t.desk().shown.clear();
    t.desk().answers = {platform::Answer::Yes, platform::Answer::Yes};
    EXPECT_EQ(maintenance::restore(env, backup, &p), maintenance::RestoreResult::Done);
    expectOneNoticeAndTheOldCopy();
    expectSharedCopies(
        {"_Ext_Zeit.dbf", "_Ext_ko_Teiln.dbf", "_Ext_ko_Disz.dbf", "_Ext_ko_Tisch.dbf", "_Ext_ko_cfg.dbf"});
    bool done = false;
    for (const auto& m : t.desk().messages()) done = done || m.text == "RESTORE abgeschlossen !";
    EXPECT_TRUE(done);
    expectNextWriterCatchesUp();
}
