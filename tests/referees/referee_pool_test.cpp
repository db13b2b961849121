#include "referees/referee_pool.h"
#include "bracket/context.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "support/test_support.h"
#include "support/tournament.h"

#include <gtest/gtest.h>

using namespace referees;
using Step = testing_support::ScriptedDesk::RefereeStep;

namespace {

struct Pool : ::testing::Test {
    testing_support::TempFolder dir;
    testing_support::Tournament t{dir.path()};
    store::RunState run;
    store::FormsetState view;
    bracket::Context ctx{t.tables(), t.settings(), run, view, t.desk(), t.clock()};
    QDateTime now;

    Pool() {
        t.settings().mit = true;
        t.settings().iri = true;
        t.participants(60);
        t.playingTables(3);
        now = t.clock().current;
    }
    dbf::Table& pool() { return schiris(ctx).table(); }
    dbf::Table& spiele() { return t.tables().cursor("spiele").table(); }
    dbf::Row at(int r) { return pool().row(r); }
    std::vector<int> listed() {
        std::vector<int> out;
        for (const auto& l : sql_schiriliste(ctx)) out.push_back(l.recno);
        return out;
    }
    void occupy(int tisch, int nr1, int nr2, int nrs, int nr1p = 0, int nr2p = 0) {
        dbf::Row r = spiele().row(tisch);
        r.setStr("ztx", "10:00:00");
        r.setStr("na_1", QStringLiteral("Name%1").arg(nr1));
        r.setNum("nr1", nr1);
        r.setNum("nr2", nr2);
        r.setNum("nr1p", nr1p);
        r.setNum("nr2p", nr2p);
        r.setNum("nrs", nrs);
    }
    void logRow(int nrs, const QString& zeit, const QString& zeit2, const QString& spieler, const QString& gegner,
                const QString& disz, const QDate& datum) {
        dbf::Cursor& log =
            t.tables().find("schiri_log") ? t.tables().cursor("schiri_log") : t.tables().open("schiri_log");
        dbf::Row r = log.table().row(log.table().appendBlank());
        r.setNum("nrs", nrs);
        r.setStr("schiri", QStringLiteral("%1-Name%1 Vorname%1").arg(nrs));
        r.setStr("zeit", zeit);
        r.setStr("zeit2", zeit2);
        r.setStr("spieler", spieler);
        r.setStr("gegner", gegner);
        r.setStr("disziplin", disz);
        r.setDate("datum", datum);
    }
};

}  // namespace

TEST(SchiriZeile, ColumnsOfTheDisplayLineAndTheRefereeText) {
    const QString z = schiriZeile("14:05", 7, "Mustermann", "Maximilian", "TTC Irgendwo am See", " 3", "ED");
    ASSERT_EQ(z.size(), 39);
    EXPECT_EQ(z.mid(0, 5), "14:05");
    EXPECT_EQ(z.mid(6, 3), "  7");
    EXPECT_EQ(z.mid(10, 23), "Mustermann Maximilian,T");
    EXPECT_EQ(z.mid(34, 2), " 3");
    EXPECT_EQ(z.mid(37, 2), "ED");
    const QString nv = nameVerein(7, "Mustermann", "Maximilian", "TTC Irgendwo am See");
    EXPECT_EQ(nv, "  7-Mustermann Maximilian,TTC Irgendwo am See");
    // the long text when it is the row's person, at most 30 characters; else columns 7-33
    EXPECT_EQ(refereeText(z, nv, 7), "7-Mustermann Maximilian,TTC Ir");
    EXPECT_EQ(refereeText(z, nv, 7).size(), 30);
    EXPECT_EQ(refereeText(z, " 17-Other", 7), "  7 Mustermann Maximilian,T");
    EXPECT_EQ(refereeText(z, "", 7), "  7 Mustermann Maximilian,T");
}

TEST_F(Pool, TidyRemovesOldUsedRowsAndReleasedRows) {
    const int fresh = t.poolRow(1, now.addSecs(-7200), 1, "A", true);  // exactly two hours: kept
    t.poolRow(2, now.addSecs(-7201), 1, "A", true);
    const int freeOld = t.poolRow(3, now.addSecs(-90000), 1, "A", false);  // free rows stay, however old
    const int released = t.poolRow(4, now, 1, "A", true);
    at(released).setNum("nrs", 0);
    ASSERT_EQ(fresh, 1);
    ASSERT_EQ(freeOld, 3);
    poolTidy(ctx);
    ASSERT_EQ(pool().recordCount(), 2);
    EXPECT_EQ(at(1).integer("nrs"), 1);
    EXPECT_EQ(at(2).integer("nrs"), 3);
}

TEST_F(Pool, OpeningRecomputesBusyFromTablesAndTheCallKey) {
    const int r5 = t.poolRow(5, now.addSecs(-100));                 // referee at table 1
    const int r6 = t.poolRow(6, now.addSecs(-200));                 // partner at table 2
    const int r8 = t.poolRow(8, now.addSecs(-300));                 // tied to the match being called
    const int r9 = t.poolRow(9, now.addSecs(-50));                  // free
    const int r9b = t.poolRow(9, now.addSecs(-400));                // his second duty
    const int r10 = t.poolRow(10, now.addSecs(-10), 1, "A", true);  // used
    occupy(1, 20, 21, 5);
    occupy(2, 22, 23, 0, 0, 6);
    at(r8).setStr("ztx", "14:35:00");
    at(r9).setLogic("spielt", true);  // stale busy flag from earlier
    view.ztx_time = "14:35:00";
    sql_schiri_pruefen(ctx);
    EXPECT_TRUE(view.ztx_time.isEmpty());
    EXPECT_TRUE(at(r5).logic("spielt"));
    EXPECT_TRUE(at(r6).logic("spielt"));
    EXPECT_TRUE(at(r8).logic("spielt"));
    EXPECT_FALSE(at(r9).logic("spielt"));
    // newest entry first; used and busy rows are not offered
    EXPECT_EQ(listed(), (std::vector<int>{r9, r9b}));
    (void)r10;
    // a referee change hands in no key: everyone free and not on a table
    sql_schiri_pruefen(ctx);
    EXPECT_EQ(listed(), (std::vector<int>{r9, r8, r9b}));
}

TEST_F(Pool, LettersFromReadySidesChampionsAndThirdPlace) {
    t.settings().platz_3_spiel = true;
    t.discipline("E_A", "Herren", 16).discipline("E_B", "Senioren", 16).discipline("D_A", "Doppel", 16, true);
    // 1 stands ready in E_A and E_B and in the doubles: "DE", the third letter dropped
    t.block("E_A", 16, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    t.block("E_B", 16, {1, 30});
    bracket::appendBlock(t.zeit(), "D_A", 16, {{1, 31, "Name1/ Name31"}, {32, 33, "Name32/ Name33"}}, true);
    // E_A played to the final: 1 wins everything, third place open
    const int anf = 0;
    t.playRound(anf, 16, 1).playRound(anf, 16, 2).playRound(anf, 16, 3).playRound(anf, 16, 4);
    dbf::Cursor& disz = t.tables().cursor("ko_disz");
    ASSERT_TRUE(disz.locate([](const dbf::Row& r) { return r.str("disz") == "E_A"; }));
    disz.setNum("g1_nr", 1);
    const int r1 = t.poolRow(1, now);
    const int r2 = t.poolRow(2, now);    // lost in round 1 to 1: out
    const int r5 = t.poolRow(5, now);    // lost the semifinal to 1: third place
    const int r9 = t.poolRow(9, now);    // lost the final: out of E_A (no third place for finalists)
    const int r13 = t.poolRow(13, now);  // lost the other semifinal to 9: third place
    const int r31 = t.poolRow(31, now);  // partner of 1 in the doubles
    sql_schiri_pruefen(ctx);
    EXPECT_EQ(at(r1).str("im_turnier"), "DE");  // D_A, E_B; E_A skipped as champion
    EXPECT_EQ(at(r2).str("im_turnier"), "  ");
    EXPECT_EQ(at(r5).str("im_turnier"), "E ");
    EXPECT_EQ(at(r9).str("im_turnier"), "  ");
    EXPECT_EQ(at(r13).str("im_turnier"), "E ");
    EXPECT_EQ(at(r31).str("im_turnier"), "D ");
    // the display line is not touched here
    EXPECT_EQ(at(r1).str("name").mid(37, 2), "  ");
    // once the third-place winner is entered, no third-place letters
    t.zeit().row(anf + 16).setStr("gew", "Name5");
    sql_schiri_pruefen(ctx);
    EXPECT_EQ(at(r5).str("im_turnier"), "  ");
    t.settings().platz_3_spiel = false;
    t.zeit().row(anf + 16).setStr("gew", "");
    sql_schiri_pruefen(ctx);
    EXPECT_EQ(at(r13).str("im_turnier"), "  ");
}

// The third place's letter follows a person's open letters, and two of them are all a row keeps.
TEST_F(Pool, ThirdPlaceLetterAfterTheOpenOnes) {
    t.settings().platz_3_spiel = true;
    t.discipline("E_A", "Herren", 16).discipline("D_A", "Doppel", 16, true).discipline("M_A", "Mixed", 16, true);
    t.block("E_A", 16, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    // 5 stands ready in the doubles, 13 in the doubles and the mixed, 1 in neither
    bracket::appendBlock(t.zeit(), "D_A", 16, {{5, 13, "Name5/ Name13"}, {32, 33, "Name32/ Name33"}}, true);
    bracket::appendBlock(t.zeit(), "M_A", 16, {{13, 40, "Name13/ Name40"}, {34, 35, "Name34/ Name35"}}, true);
    // E_A played to the final: 5 and 13 lost the semifinals and play for the third place
    t.playRound(0, 16, 1).playRound(0, 16, 2).playRound(0, 16, 3);
    const int r5 = t.poolRow(5, now);
    const int r13 = t.poolRow(13, now);
    sql_schiri_pruefen(ctx);
    EXPECT_EQ(at(r5).str("im_turnier"), "DE");
    EXPECT_EQ(at(r13).str("im_turnier"), "DM");
}

TEST_F(Pool, FinalCheckRefusesAPersonOnATableAndTheDialogStaysOpen) {
    const int r5 = t.poolRow(5, now.addSecs(-10));
    const int r6 = t.poolRow(6, now.addSecs(-20));
    const int r7 = t.poolRow(7, now.addSecs(-30));
    SchiriAuswahl a(ctx);
    // on a table as partner, and as referee (the table's player test comes first)
    occupy(2, 20, 21, 6, 5, 0);
    occupy(3, 22, 23, 7);
    EXPECT_FALSE(a.choose(r5));
    EXPECT_TRUE(a.result().isEmpty());
    EXPECT_TRUE(at(r5).logic("spielt"));
    EXPECT_FALSE(a.choose(r6));
    EXPECT_FALSE(a.choose(r7));
    const auto m = t.desk().messages();
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].title, "ACHTUNG:");
    EXPECT_EQ(m[0].icon, platform::Icon::Exclamation);
    EXPECT_EQ(m[0].text, at(r5).str("name").mid(6, 28) +
                             "   ist schon als Spieler auf Platte  2  eingesetzt.\n\nSchiri wird aus Liste entfernt. "
                             "Bitte neuen Schiri wählen !");
    EXPECT_EQ(m[1].text.mid(28),
              "   ist schon als Schiedsrichter auf Platte  2  eingesetzt.\n\nSchiri wird aus Liste "
              "entfernt. Bitte neuen Schiri wählen !");
    EXPECT_TRUE(m[2].text.contains("Schiedsrichter auf Platte  3"));
    EXPECT_TRUE(listed().empty());
    // an empty list: OK closes with no referee
    EXPECT_TRUE(a.choose(0));
    EXPECT_TRUE(a.result().isEmpty());
}

TEST_F(Pool, DialogStepsOkWithoutMarkReleaseCloseAndNoReferee) {
    const int older = t.poolRow(5, now.addSecs(-100));
    const int newer = t.poolRow(6, now.addSecs(-10));
    // OK with nothing marked takes the top line, the newest entry
    t.desk().refereeSteps = {{Step::Choose, -1}};
    auto r = schiedsrichter(ctx);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->recno, newer);
    EXPECT_EQ(schiris(ctx).recno(), newer);
    EXPECT_EQ(r->line, at(newer).str("name"));
    // release the marked line: used, number 0, key blank, gone from the list; then close
    t.desk().refereeSteps = {{Step::Release, 1}, {Step::Release, -1}, {Step::Close, -1}};
    at(older).setStr("ztx", "11:11:11");
    EXPECT_FALSE(schiedsrichter(ctx));
    EXPECT_TRUE(at(older).logic("erl"));
    EXPECT_EQ(at(older).integer("nrs"), 0);
    EXPECT_TRUE(at(older).trimmed("ztx").isEmpty());
    ASSERT_EQ(t.desk().refereeLists.size(), 4u);
    EXPECT_EQ(t.desk().refereeLists[1].size(), 2u);
    EXPECT_EQ(t.desk().refereeLists[2].size(), 1u);
    // "kein Schiedsrichter"
    t.desk().refereeSteps = {{Step::NoReferee, 0}};
    EXPECT_FALSE(schiedsrichter(ctx));
    // a rejected choice, then the close box: no referee
    occupy(1, 6, 30, 0);
    t.desk().refereeSteps = {{Step::Choose, 0}, {Step::Close, -1}};
    EXPECT_FALSE(schiedsrichter(ctx));
}

// One winner entry of a doubles puts both losers into the pool at the same moment: the row
// written later is the newer entry, first in the list and taken by OK without a marked line.
TEST_F(Pool, EntriesOfOneMomentComeLaterRowFirst) {
    const int older = t.poolRow(5, now.addSecs(-100));
    const int player = enterIntoPool(ctx, 11, " 2", "14:00:00", "Doppel", ReuseRow::Released);
    const int partner = enterIntoPool(ctx, 12, " 2", "14:00:00", "Doppel", ReuseRow::Released);
    ASSERT_EQ(at(player).dateTime("uhrzeit"), at(partner).dateTime("uhrzeit"));
    EXPECT_EQ(listed(), (std::vector<int>{partner, player, older}));
    t.desk().refereeSteps = {{Step::Choose, -1}};
    const auto r = schiedsrichter(ctx);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->recno, partner);
    ASSERT_EQ(t.desk().refereeLists.size(), 1u);
    EXPECT_EQ(t.desk().refereeLists[0].front().recno, partner);
}

TEST_F(Pool, TakingAndCancellingKeepsPlayersUsedRows) {
    const int ref = t.poolRow(7, now.addSecs(-100));
    const int refOld = t.poolRow(7, now.addSecs(-3000), 2, "A", true);
    const int player = t.poolRow(12, now.addSecs(-200), 1, "A", true);
    tiePlayers(ctx, {12, 0}, "14:35:00");
    t.desk().refereeSteps = {{Step::Choose, 0}};
    auto r = takeReferee(ctx, "14:35:00");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->recno, ref);
    for (int row : {ref, refOld, player}) {
        EXPECT_TRUE(at(row).logic("spielt")) << row;
        EXPECT_EQ(at(row).str("ztx"), "14:35:00") << row;
    }
    cancelCall(ctx, "14:35:00", r->recno);
    EXPECT_FALSE(at(ref).logic("erl"));
    EXPECT_TRUE(at(refOld).logic("erl"));
    EXPECT_TRUE(at(player).logic("erl"));
    for (int row : {ref, refOld, player}) EXPECT_FALSE(at(row).logic("spielt")) << row;
}

TEST_F(Pool, RefereeLogInfo) {
    const QDate today = t.clock().today();
    logRow(7, "10:00", "10:30", " 20-Name20", " 21-Name21", "Herren", today.addDays(-1));
    logRow(7, "12:00", "12:25", " 22-Name22", " 23-Name23", "Damen", today);
    logRow(9, "12:00", "12:25", " 22-Name22", " 23-Name23", "Damen", today);
    logRow(3, "11:00", "13:20", "  7-Name7 Vorname7", " 24-Name24", "Herren", today);
    logRow(3, "09:00", "09:20", " 25-Name25", "  7-Name7 Vorname7", "Jugend", today);
    t.clock().current.setTime(QTime(14, 35));
    schiriInfo(ctx, 7);
    auto m = t.desk().messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].title, "7-Name7 Vorname7");
    EXPECT_EQ(m[0].text,
              "Letztes Spiel beendet um:  13:20  (1:15)\n7-Name7 Vorname7-24-Name24  (Herren)\n\n"
              "Schiri-Einsätze:\n\n10:00 - 10:30   Herren\n12:00 - 12:25   Damen\n");
    // today only (the free-referee window)
    schiriInfo(ctx, 7, true);
    EXPECT_TRUE(t.desk().messages()[1].text.endsWith("Schiri-Einsätze:\n\n12:00 - 12:25   Damen\n"));
    // never played a logged singles match
    schiriInfo(ctx, 9);
    EXPECT_EQ(t.desk().messages()[2].text, "Schiri-Einsätze:\n\n12:00 - 12:25   Damen\n");
    // no duty: a box that closes by itself
    schiriInfo(ctx, 30);
    EXPECT_EQ(t.desk().messages()[3].text, "keine Schiri-Einsätze !!");
    EXPECT_EQ(t.desk().messages()[3].timeoutMs, 600);
    EXPECT_TRUE(t.desk().messages()[3].title.isEmpty());
}

TEST(ElapsedText, HoursAndMinutes) {
    struct Case {
        const char* end;
        const char* now;
        const char* text;
    };
    const Case cases[] = {
        {"13:35", "14:35", "(1:00)"}, {"13:36", "14:35", "(0:59)"}, {"12:30", "14:35", "(2:05)"},
        {"14:35", "14:35", "(0:00)"}, {"15:00", "14:35", ""},       {"14:50", "14:35", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(elapsedText(c.end, c.now), c.text) << c.end << " " << c.now;
}

TEST_F(Pool, ChampionLettersReplaceTheOldOnes) {
    t.discipline("E_A", "Herren", 16).discipline("E_B", "Senioren", 16).discipline("D_A", "Doppel", 16, true);
    t.block("E_A", 16, {1, 2});
    t.block("E_B", 16, {1, 3});
    bracket::appendBlock(t.zeit(), "D_A", 16, {{4, 1, "Name4/ Name1"}, {5, 6, "Name5/ Name6"}}, false);
    dbf::Cursor& disz = t.tables().cursor("ko_disz");
    ASSERT_TRUE(disz.locate([](const dbf::Row& r) { return r.str("disz") == "E_B"; }));
    disz.setNum("g1_nr", 3);  // E_B has a champion: its sides add nothing
    const int p = t.poolRow(1, now);
    const int q = t.poolRow(1, now.addSecs(-60));
    const int partner = t.poolRow(4, now);
    at(p).setStr("im_turnier", "XX");
    at(p).setStr("name", at(p).str("name").left(37) + "XX");
    schi_im_turn_2(ctx, disz, 1, 0);
    for (int r : {p, q}) {
        EXPECT_EQ(at(r).str("im_turnier"), "E ") << r;
        EXPECT_EQ(at(r).str("name").mid(37, 2), "E ") << r;
        EXPECT_EQ(at(r).str("name").left(37), schiris(ctx).table().row(r).str("name").left(37));
    }
    // the partner's letters come from the partner fields only: 4 is a slot player in D_A
    schi_im_turn_2(ctx, disz, 0, 4);
    EXPECT_EQ(at(partner).str("im_turnier"), "  ");
    schi_im_turn_2(ctx, disz, 0, 1);
    EXPECT_EQ(at(p).str("im_turnier"), "D ");
}
