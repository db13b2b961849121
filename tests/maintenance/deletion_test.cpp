/*
 * Tests the maintenance commands that take single brackets out of a tournament, empty it but for
 * its participants, and then delete the participants too. The tests build ThreeBrackets on a
 * temporary folder, queue the answers for the desk where they are needed, run a command and read
 * back the tables, the messages shown and the files on disk. Answers have to be queued before the
 * command runs. Which tables a command leaves open matters here, so some tables are read with
 * cursor() and others are opened first.
 */
#include "maintenance/deletion.h"

#include "maintenance/backup.h"
#include "store/startup.h"

#include "dbf/table.h"
#include "store/run_state.h"
#include "store/tables.h"
#include "support/test_support.h"
#include "support/tournament.h"

#include <QDir>

#include <gtest/gtest.h>

using testing_support::TempFolder;
using testing_support::Tournament;

namespace {

// A tournament with three brackets: E_A (16), D_C (16), E_B (32), in that order in zeit.
struct ThreeBrackets {
    // The order of these members matters: t is built on the path of dir, and env is made from t
    // and run. Destruction runs in reverse, so the tables go before their folder.
    TempFolder dir;
    Tournament t{dir.path()};
    store::RunState run;
    maintenance::Env env = t.env(run);
    // Empty until a command sets it, so a test can tell "nothing was deleted" from a value: it is
    // true after D_C goes and still empty when nothing was ticked.
    std::optional<bool> xDelete;

    ThreeBrackets() {
        t.participants(40)
            .discipline("E_A", "Herren A", 16)
            .discipline("D_C", "Mixed", 16, true)
            .discipline("E_B", "Damen", 32);
        // The blocks are appended in this order and take 16 + 16 + 32 = 64 rows: E_A has rows 1 to
        // 16, D_C 17 to 32 and E_B 33 to 64.
        t.fullBlock("E_A", 16, 10);
        t.fullBlock("D_C", 16, 8);
        t.fullBlock("E_B", 32, 20);
        t.closeAll();
        // as the start leaves it: 12 table rows, the shared folder
        EXPECT_TRUE(maintenance::tabellen_abgleich(env));
        store::makeSharedFolder(t.tables().sharedFolder());
    }
    QStringList codesInZeit() {
        QStringList out;
        dbf::Table& z = t.zeit();
        for (int r = 1; r <= z.recordCount(); ++r) out << z.row(r).str("disz");
        return out;
    }
    // Finds the definition of a code by a scan of ko_disz. The table may be open or closed after a
    // command, so an open cursor is reused and a closed table is opened. An unknown code throws,
    // which fails the test.
    dbf::Row disz(const QString& code) {
        dbf::Cursor& d = t.tables().isOpen("ko_disz") ? t.tables().cursor("ko_disz") : t.tables().open("ko_disz");
        for (int r = 1; r <= d.table().recordCount(); ++r)
            if (d.table().row(r).trimmed("disz") == code) return d.table().row(r);
        throw std::runtime_error("no such code");
    }
};

QStringList repeated(const QString& code, int n) {
    QStringList l;
    for (int i = 0; i < n; ++i) l << code;
    return l;
}

}  // namespace

// D_C lies between the two others, so its removal has to shift E_B from rows 33 to 64 up to rows
// 17 to 48.
TEST(DeleteBrackets, OnlyTheTickedBlockGoesAndTheOthersMoveUpWhole) {
    ThreeBrackets f;
    f.t.desk().answers = {platform::Answer::Yes};
    const auto deleted = maintenance::cmd_feld_loeschen(f.env, {"D_C"}, f.xDelete);
    ASSERT_TRUE(deleted);
    EXPECT_EQ(*deleted, QStringList{"D_C"});
    EXPECT_EQ(f.codesInZeit(), repeated("E_A", 16) + repeated("E_B", 32));
    // the E_B block keeps its slots in order
    EXPECT_EQ(f.t.zeit().row(17).integer("lfd_nr"), 1);
    EXPECT_EQ(f.xDelete, true);
    dbf::Row dc = f.disz("D_C");
    EXPECT_FALSE(dc.logic("akt"));
    EXPECT_EQ(dc.integer("feld"), 0);
    EXPECT_EQ(dc.trimmed("bemerkung"), "Mixed");  // the definition stays
    EXPECT_TRUE(f.disz("E_B").logic("akt"));
    ASSERT_EQ(f.t.desk().messages().size(), 2u);
    EXPECT_EQ(f.t.desk().messages()[1].text, "Die augewählten KO-Felder \nwurden aus dem Turnier gelöscht !");
    EXPECT_EQ(f.t.desk().messages()[1].title, "LÖSCHEN:");
    EXPECT_EQ(f.t.desk().messages()[1].buttons, platform::Buttons::CancelTryContinue);
    // the results display sees the change
    EXPECT_TRUE(QFile::exists(QDir(f.t.tables().sharedFolder()).filePath("_Ext_Zeit.dbf")));
    EXPECT_TRUE(QFile::exists(f.t.tables().pathOf("ko_disz_vyk")));
}

TEST(DeleteBrackets, NothingTickedStillPacksAndLeavesTheFlag) {
    ThreeBrackets f;
    // The mark alone leaves the row in the file. The command packs zeit even for an empty list,
    // which brings 64 rows down to 63.
    f.t.zeit().setDeleted(5, true);
    f.t.desk().answers = {platform::Answer::Yes};
    ASSERT_TRUE(maintenance::cmd_feld_loeschen(f.env, {}, f.xDelete));
    EXPECT_FALSE(f.xDelete.has_value());
    EXPECT_EQ(f.t.zeit().recordCount(), 63);
    EXPECT_EQ(f.t.desk().messages().back().text, "keine Disziplin ausgewählt !");
}

TEST(DeleteBrackets, NoToTheQuestionChangesNothing) {
    ThreeBrackets f;
    f.t.desk().answers = {platform::Answer::No};
    EXPECT_FALSE(maintenance::cmd_feld_loeschen(f.env, {"E_A"}, f.xDelete));
    EXPECT_EQ(f.t.zeit().recordCount(), 64);
    const auto m = f.t.desk().messages().front();
    EXPECT_EQ(m.text, "Daten wirklich löschen ?");
    EXPECT_EQ(m.buttons, platform::Buttons::YesNo);
}

TEST(NewTournament, StepOneEmptiesEverythingButTheParticipants) {
    ThreeBrackets f;
    store::Tables& t = f.t.tables();
    const QString vyk = QDir(t.workFolder()).filePath("vyk__n__ko");
    const QString vykShared = QDir(t.sharedFolder()).filePath("vom__VYK__erzeugte__KO-Endrunden");
    // mkpath makes missing parents too, so this one call creates vyk and its subfolder. touch
    // needs the folders in place, because opening a QFile for writing does not create them.
    QDir().mkpath(vyk + "/sub");
    QDir().mkpath(vykShared);
    QDir().mkpath(QDir(t.sharedFolder()).filePath("DOPPEL_MELDUNGEN"));
    auto touch = [](const QString& p) {
        QFile file(p);
        file.open(QIODevice::WriteOnly);
        file.write("x");
    };
    // Near misses stand beside two real hits: EXA.dbf differs from a bracket's file at the
    // underscore, E_A.txt in the extension, and sub/E_B.dbf lies one folder deeper. These three
    // must survive, while E_A__HERREN_A.dbf and E_A.DBF must go, so the case of the extension does
    // not count.
    for (const char* n : {"E_A__HERREN_A.dbf", "E_A.DBF", "EXA.dbf", "E_A.txt", "sub/E_B.dbf"}) touch(vyk + "/" + n);
    touch(vykShared + "/D_C__MIXED.Dbf");
    touch(QDir(t.sharedFolder()).filePath("DOPPEL_MELDUNGEN/doppel_mldg.DBF"));
    touch(QDir(t.workFolder()).filePath("DOPP_FEHLER.dbf"));
    {
        dbf::Cursor& sp = t.open("spiele");
        sp.table().row(3).setStr("ztx", "10:00:00");
        sp.table().row(3).setStr("na_1", "Name1");
        dbf::Cursor& cfg = t.open("koconfig");
        cfg.first();
        cfg.setStr("turnier_na", "Stadtmeisterschaft");
        cfg.setStr("turnier_da", "27.12.26");
        t.open("schiris").appendBlank();
        t.open("ko_Blocker").table().row(2).setStr("name", "Name2");
        t.closeAll();
    }
    f.t.settings().turnier_name = "Stadtmeisterschaft";
    f.t.settings().mit = true;
    f.t.settings().iri = false;
    f.t.desk().answers = {platform::Answer::Yes};
    ASSERT_TRUE(maintenance::cmd_listen_loeschen(f.env));
    EXPECT_EQ(f.t.desk().messages().back().text, "Alle KO-Felder wurden gelöscht,\nund Spiele-Liste wurde geleert.");

    EXPECT_EQ(t.cursor("dDisz").table().recordCount(), 0);
    EXPECT_FALSE(t.isOpen("koconfig"));
    EXPECT_FALSE(t.isOpen("ko_Blocker"));
    EXPECT_FALSE(t.isOpen("schiri_log"));
    // The row of a definition stays with its code, doppel and pap_farbe, while the fields checked
    // in the loop become blank.
    dbf::Row ea = f.disz("E_A");
    for (const char* fld : {"bemerkung", "akt", "feld", "auswahl", "age_group"}) EXPECT_TRUE(ea.isEmpty(fld)) << fld;
    EXPECT_EQ(ea.trimmed("disz"), "E_A");
    EXPECT_EQ(f.disz("D_C").logic("doppel"), true);
    EXPECT_EQ(ea.integer("pap_farbe"), 16777215);
    // The list keeps its 12 rows and their numbers. tisch is two characters wide with the number
    // at the right: row 3 holds a blank and 3, row 12 holds 12.
    dbf::Table& sp = t.cursor("spiele").table();
    EXPECT_EQ(sp.recordCount(), 12);
    EXPECT_EQ(sp.row(3).str("tisch"), " 3");
    EXPECT_TRUE(sp.row(3).isEmpty("ztx"));
    EXPECT_EQ(t.cursor("schiris").table().recordCount(), 0);
    EXPECT_EQ(t.cursor("Doppel_Mldg").table().recordCount(), 0);
    EXPECT_EQ(t.open("ko_teiln").table().recordCount(), 40);
    EXPECT_TRUE(f.t.settings().turnier_name.isEmpty());
    t.closeAll();
    {
        dbf::Cursor& cfg = t.open("koconfig");
        cfg.first();
        EXPECT_TRUE(cfg.trimmed("turnier_na").isEmpty());
        EXPECT_TRUE(cfg.trimmed("turnier_da").isEmpty());
        // the watched players keep their nine blank rows
        dbf::Table& b = t.open("ko_Blocker").table();
        EXPECT_EQ(b.recordCount(), 9);
        EXPECT_TRUE(b.row(2).isEmpty("name"));
        t.closeAll();
    }
    // Sorted by name, EXA.dbf comes first because X stands before the underscore in the character
    // code.
    EXPECT_EQ(QDir(vyk).entryList(QDir::Files, QDir::Name), (QStringList{"EXA.dbf", "E_A.txt"}));
    EXPECT_TRUE(QFile::exists(vyk + "/sub/E_B.dbf"));
    EXPECT_TRUE(QDir(vykShared).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(QFile::exists(QDir(t.sharedFolder()).filePath("DOPPEL_MELDUNGEN/doppel_mldg.DBF")));
    EXPECT_FALSE(QFile::exists(QDir(t.workFolder()).filePath("DOPP_FEHLER.dbf")));
}

TEST(NewTournament, StepOneMessageFollowsCallingAndReferees) {
    struct Case {
        bool mit, iri;
        const char* text;
    };
    // mit adds the line about the emptied list, and iri adds its line only together with mit:
    // false/true gives the same text as false/false.
    const Case cases[] = {
        {false, false, "Alle KO-Felder wurden gelöscht,"},
        {false, true, "Alle KO-Felder wurden gelöscht,"},
        {true, false, "Alle KO-Felder wurden gelöscht,\nund Spiele-Liste wurde geleert."},
        {true, true,
         "Alle KO-Felder wurden gelöscht,\nund Spiele-Liste wurde geleert.\ngespeicherte Schiedsrichter gelöscht."},
    };
    for (const Case& c : cases) {
        ThreeBrackets f;
        f.t.settings().mit = c.mit;
        f.t.settings().iri = c.iri;
        f.t.desk().answers = {platform::Answer::Yes};
        ASSERT_TRUE(maintenance::cmd_listen_loeschen(f.env));
        EXPECT_EQ(f.t.desk().messages().back().text, QString::fromUtf8(c.text)) << c.mit << c.iri;
        // the table list is blanked whatever the message says
        EXPECT_EQ(f.t.tables().cursor("spiele").table().recordCount(), 12);
    }
}

TEST(NewTournament, StepTwoIsRefusedWhileABracketExistsAndWorksAfterStepOne) {
    ThreeBrackets f;
    EXPECT_FALSE(maintenance::cmd_teiln_loeschen(f.env));
    EXPECT_EQ(f.t.desk().messages().back().text, "Zuerst alle Diszipline löschen !!");
    EXPECT_EQ(f.t.tables().cursor("ko_teiln").table().recordCount(), 40);
    f.t.closeAll();

    f.t.desk().answers = {platform::Answer::Yes, platform::Answer::Yes};
    ASSERT_TRUE(maintenance::cmd_listen_loeschen(f.env));
    f.t.closeAll();
    ASSERT_TRUE(maintenance::cmd_teiln_loeschen(f.env));
    EXPECT_EQ(f.t.desk().messages().back().text, "Alle Teilnehmer gelöscht !");
    EXPECT_EQ(f.t.tables().cursor("ko_teiln").table().recordCount(), 0);
    dbf::Table& sp = f.t.tables().cursor("spiele").table();
    EXPECT_EQ(sp.recordCount(), 12);
    EXPECT_EQ(sp.row(12).str("tisch"), "12");
}
