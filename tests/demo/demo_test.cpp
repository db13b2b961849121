/*
 * Writes the demo tournament into a fresh temporary folder and reads it back through
 * store::startTables, so the written tables are judged by what a real program start accepts. One
 * test walks the rows of zeit block by block and ties them to the ko_disz records, another looks
 * at the name and date that arrive in the settings, and the last runs the command line tool as a
 * process of its own. In the first two the order is fixed: write, start, then inspect.
 */
#include "bracket/model.h"
#include "demo/demo_tournament.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/startup.h"
#include "store/tables.h"
#include "support/scripted_desk.h"
#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

TEST(Demo, WritesSoundBlocksThatTheStartAccepts) {
    testing_support::TempFolder dir;
    ASSERT_TRUE(demo::writeDemoTournament(dir.path()));
    QString msg;
    EXPECT_FALSE(demo::writeDemoTournament(dir.path(), &msg));  // never over a tournament
    EXPECT_TRUE(msg.contains("Teilnehmer"));

    testing_support::ScriptedDesk desk;
    testing_support::FakeClock clock;
    store::Tables t(dir.path(), dir.file("shared"));
    store::Settings s;
    store::RunState run;
    ASSERT_TRUE(store::startTables(t, s, run, desk, clock));
    EXPECT_TRUE(desk.messages().empty());

    dbf::Cursor& disz = t.open("ko_disz");
    dbf::Table& z = t.open("zeit").table();
    std::map<QString, int> sizes{{"E_A", 128}, {"E_B", 32}, {"E_C", 16}, {"E_D", 64}, {"D_A", 32}};
    int anf = 0, allByes = 0, ready = 0;
    // The order of this list matters, because the blocks lie one behind the other in zeit and anf
    // counts the rows before the current one: E_A fills rows 1 to 128, E_B starts at 129, E_C at
    // 161, E_D at 177 and D_A at 241. The map above sorts by code and would put D_A first.
    for (auto [code, n] :
         std::vector<std::pair<QString, int>>{{"E_A", 128}, {"E_B", 32}, {"E_C", 16}, {"E_D", 64}, {"D_A", 32}}) {
        int decided = 0, byes = 0;
        for (int k = 1; k <= n; ++k) {
            dbf::Row r = z.row(anf + k);
            ASSERT_EQ(r.str("disz"), code);
            EXPECT_EQ(r.integer("setz_nr"), k);
            EXPECT_EQ(r.integer("mal"), bracket::malOf(k));
            // the two player sides of a match always carry the same state
            if (k % 2 == 1) {
                EXPECT_EQ(r.str("farb1"), z.row(anf + k + 1).str("farb1")) << code << k;
            }
            // Row n is left out of the count. A row with a winner but a blank ergebnis counts as a
            // bye.
            if (k < n && !r.trimmed("gew").isEmpty()) {
                ++decided;
                if (r.trimmed("ergebnis").isEmpty()) ++byes;
            }
        }
        EXPECT_GT(decided, 0) << code;
        allByes += byes;
        // Rows k and k + 1 are the two sides of one match, so the step of two counts each match
        // once.
        for (int k = 1; k < n; k += 2)
            ready += z.row(anf + k).trimmed("farb1") == "g+" && !z.row(anf + k).trimmed("spi").isEmpty();
        anf += n;
    }
    EXPECT_GT(allByes, 0);
    EXPECT_GT(ready, 0);
    for (auto [code, n] : sizes) {
        ASSERT_TRUE(disz.locate([&](const dbf::Row& r) { return r.str("disz") == code; }));
        EXPECT_EQ(disz.integer("feld"), n);
        EXPECT_TRUE(disz.logic("akt"));
    }
}

TEST(Demo, HasATournamentNameAndTheDayItWasWritten) {
    testing_support::TempFolder dir;
    testing_support::FakeClock clock;
    clock.current = QDateTime(QDate(2027, 3, 6), QTime(9, 0));
    ASSERT_TRUE(demo::writeDemoTournament(dir.path(), clock));

    testing_support::ScriptedDesk desk;
    store::Tables t(dir.path(), dir.file("shared"));
    store::Settings s;
    store::RunState run;
    ASSERT_TRUE(store::startTables(t, s, run, desk, clock));
    EXPECT_EQ(s.turnier_name.trimmed(), "Demo-Turnier  Vereinsmeisterschaft");
    EXPECT_EQ(s.turnier_datum, "06.03.27");
}

// The command line of ko_demo: one folder; anything else, an option above all, gets the usage
// line and exit code 2 and writes nothing.
TEST(DemoTool, TakesOneFolderAndRefusesOptions) {
    const struct {
        QStringList args;
        int exitCode;
    } cases[] = {
        {{}, 2},         {{"--help"}, 2},  {{"-h"}, 2},         {{"-"}, 2}, {{"-demo"}, 2},
        {{"a", "b"}, 2}, {{"turnier"}, 0}, {{"./-turnier"}, 0},  // a folder whose name begins with "-", named as a path
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        testing_support::TempFolder cwd;
        QProcess tool;
        // A relative folder argument lands in this fresh folder, and a refused call that wrote
        // something would show up in its entries.
        tool.setWorkingDirectory(cwd.path());
        tool.start(QStringLiteral(KO_DEMO), c.args);
        // A failure here ends the whole test, so the remaining cases are not run.
        ASSERT_TRUE(tool.waitForFinished(30000));
        EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(tool.exitCode(), c.exitCode);
        const QString err = QString::fromUtf8(tool.readAllStandardError());
        if (c.exitCode == 2) {
            EXPECT_EQ(err, "Aufruf: ko_demo <Ordner>\n");
            EXPECT_TRUE(cwd.entries().isEmpty()) << cwd.entries().join(u' ').toStdString();
        } else {
            EXPECT_TRUE(QFileInfo::exists(QDir(cwd.path()).filePath(c.args[0] + "/ko_teiln.dbf")));
        }
    }
}
