/*
 * Checks what entering a winner, and taking a called match back, writes to the bracket, the
 * playing tables, the log, the referee pool and the champion's record. WinnerTables builds two
 * disciplines that share players, and callF1() puts one match at table 2. A test then queues the
 * winner and the result at the scripted desk and calls the menu routine. The key of the call ties
 * together the node, the table row and the pool rows, so some tests spoil it to reach the search
 * by other fields. The last ones make record writes fail and expect the tables as they were
 * before.
 */
#include "bracket/winner.h"
#include "bracket/block.h"
#include "bracket/calling.h"
#include "bracket/context.h"
#include "bracket/selection.h"
#include "referees/referee_pool.h"
#include "store/formset_state.h"
#include "store/guard.h"
#include "store/run_state.h"
#include "support/failing_record_writes.h"
#include "support/test_support.h"
#include "support/tournament.h"

#include <gtest/gtest.h>

#include <functional>

using namespace bracket;
using platform::Answer;
using Step = testing_support::ScriptedDesk::RefereeStep;

namespace {

// Cuts blanks at the end only. QString::trimmed() would also take the leading ones, which belong
// to the text in numbers set to the right such as " 40-Name40".
QString rtrimmed(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' ')) --n;
    return s.left(n);
}

// Herren (E_A) with 12, 40, 7, 8 in slots 1-4 and Senioren (E_B) with 7, 1, 40, 2; four tables;
// referee 7 in the pool, 12 with an open duty, 40 with a used one. F1 (tag 3) is the match
// 12 - 40 at node 1 of Herren.
struct WinnerTables {
    testing_support::TempFolder dir;
    testing_support::Tournament t{dir.path()};
    store::RunState run;
    store::FormsetState view;
    Context ctx{t.tables(), t.settings(), run, view, t.desk(), t.clock()};
    // Filled by the hooks below: the field size of each redraw and the milliseconds of each timer
    // start, so a test can check how often and with what value they ran.
    std::vector<int> drawn, armed;
    struct Label {
        int page, n;
        QString text;
    };
    std::vector<Label> labels;
    // Record number just before a block: slot k and node k both live in record anfA + k, so the
    // first match's node shares its record with slot 1.
    int anfA = 0, anfB = 0;
    int row7 = 0, row12 = 0, row40used = 0, row50 = 0;
    // The tournament's clock has to stand at this time when callF1() runs, as the key is the time
    // of the call.
    const QString key = "14:35:00";

    WinnerTables() {
        ctx.hooks.feld_anzeigen = [this](int a) { drawn.push_back(a); };
        ctx.hooks.armTimer = [this](int ms) { armed.push_back(ms); };
        ctx.hooks.setNameLabel = [this](int page, int n, const QString& text) { labels.push_back({page, n, text}); };
        t.settings().mit = true;
        t.settings().iri = true;
        t.participants(60);
        t.discipline("E_A", "Herren", 16).discipline("E_B", "Senioren", 16);
        anfA = t.block("E_A", 16, {12, 40, 7, 8});
        anfB = t.block("E_B", 16, {7, 1, 40, 2});
        t.playingTables(4);
        const QDateTime now = t.clock().current;
        // The arguments are player, time, table, discipline and whether the duty is used up.
        // Counted back from 14:35:00, player 7 was entered at 14:05:00, 12 at 14:25:00 and 40 at
        // 13:45:00.
        row7 = t.poolRow(7, now.addSecs(-1800), 3, "Senioren");
        row12 = t.poolRow(12, now.addSecs(-600), 1, "Senioren");
        row40used = t.poolRow(40, now.addSecs(-3000), 2, "Senioren", true);
        row50 = t.poolRow(50, now.addSecs(-5000), 4, "Senioren");
        // EXPECT and not ASSERT, because a fatal assertion returns from its function with a value
        // and cannot be used in a constructor.
        EXPECT_TRUE(Disz_x_wahl(ctx, t.tables().cursor("ko_disz"), "E_A"));
        view.p_page = 4;
        // Forgets redraws made while choosing the discipline, so that a test sees just its own.
        drawn.clear();
    }
    dbf::Row zeit(int r) { return t.zeit().row(r); }
    dbf::Table& spiele() { return t.tables().cursor("spiele").table(); }
    dbf::Table& pool() { return t.tables().cursor("schiris").table(); }
    dbf::Table& log() {
        // The log is opened on first use, so a test may ask for it whether or not an entry has
        // opened it already.
        if (!t.tables().isOpen("schiri_log")) t.tables().open("schiri_log");
        return t.tables().cursor("schiri_log").table();
    }
    // Joins the raw bytes of the records, so a comparison notices a change in any field as well as
    // an added or missing record.
    QByteArray snapshot(dbf::Table& tab) {
        QByteArray all;
        for (int r = 1; r <= tab.recordCount(); ++r) all += tab.rawRecord(r);
        return all;
    }
    // F1 to table 2 with referee 7, at 14:35:00
    void callF1(bool withReferee = true) {
        // Expects the match to be open, table 2 to be free and the clock at 14:35:00. Index 1 is
        // the second free table. In the end the clock stands at 14:50, so a loop that calls again
        // has to set it back by 15 minutes.
        t.desk().menuChoices = {1};
        t.desk().refereeSteps = {withReferee ? Step{Step::Choose, 0} : Step{Step::NoReferee, -1}};
        t.desk().answers = {Answer::Ok};
        mnu1a_spi_aufruf(ctx, 4, 1, 3);
        ASSERT_EQ(zeit(anfA + 1).str("ztx"), key);
        t.clock().current = t.clock().current.addSecs(15 * 60);  // 14:50
        t.desk().shown.clear();
        drawn.clear();
    }
    // Counts used and open rows alike. Player 40 starts with one, the used duty.
    int rowsOf(int nr) {
        int n = 0;
        for (int r = 1; r <= pool().recordCount(); ++r) n += pool().row(r).integer("nrs") == nr;
        return n;
    }
};

// The tables are a plain struct beside the gtest base, so that the tests on a full disk can create
// them without a fixture.
struct WinnerEntry : ::testing::Test, WinnerTables {};

}  // namespace

TEST_F(WinnerEntry, CalledSinglesMatchEndToEnd) {
    callF1();
    referees::releaseRow(ctx, row50);  // a released row for the loser's entry
    // The names are read before the entry, since form, node and log are all compared with them
    // later.
    const QString n12 = zeit(anfA + 1).str("spi"), n40 = zeit(anfA + 2).str("spi");
    t.desk().winnerChoices = {0};
    t.desk().results = {"8,-6,9,7"};
    mnu2a_gewinner(ctx, 4, 3, 1);  // right click on the lower name: the upper still comes first

    ASSERT_EQ(t.desk().count("gewinner"), 1);
    const auto& form = t.desk().shown[0];
    EXPECT_EQ(form.items, (QStringList{" " + rtrimmed(n12), " " + rtrimmed(n40)}));
    EXPECT_EQ(form.checked, std::vector<bool>{false});  // the 16-place page: no shift
    ASSERT_EQ(t.desk().count("ergebnis"), 1);
    EXPECT_EQ(t.desk().shown[1].text, "");
    EXPECT_EQ(t.desk().shown[1].title, " " + rtrimmed(n12));
    EXPECT_EQ(run.s1, anfA + 1);  // the exchange stays in force

    // the node and the sides
    dbf::Row node = zeit(anfA + 1);
    EXPECT_EQ(node.trimmed("ergebnis"), "8,-6,9,7");
    EXPECT_EQ(node.integer("g_nr1"), 12);
    EXPECT_EQ(node.integer("g_nr2"), 0);
    // The winner's slot in the block, not his player number: 12 sits in slot 1, while 40 would
    // give 2.
    EXPECT_EQ(node.integer("s_nr"), 1);
    EXPECT_EQ(node.str("gew"), n12);
    // The winner's side becomes "g+", ready for the next round, and both sides of the finished
    // match become "w".
    EXPECT_TRUE(node.str("farb2").startsWith("g+"));
    EXPECT_EQ(node.str("r1"), " ");
    EXPECT_EQ(node.str("ztx"), key);  // the key stays on a decided node
    EXPECT_TRUE(zeit(anfA + 1).str("farb1").startsWith("w"));
    EXPECT_TRUE(zeit(anfA + 2).str("farb1").startsWith("w"));
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].page, 4);
    // The winner's label lies midway between the two players: F1 and F3 give F2, just as F8 and
    // F24 would give F16.
    EXPECT_EQ(labels[0].n, 2);
    EXPECT_EQ(labels[0].text, rtrimmed(n12));

    // every lock of the call released: the referee in his own discipline too
    for (int r = 1; r <= t.zeit().recordCount(); ++r) {
        // Checks the records of both disciplines, because 7, 12's referee here, also stands in
        // slot 1 of Senioren and 40 in its slot 3.
        EXPECT_EQ(zeit(r).integer("ns1"), 0) << r;
        EXPECT_FALSE(zeit(r).logic("ss")) << r;
    }

    // the table row cleared but for tisch and erl, one log line
    dbf::Row tab = spiele().row(2);
    EXPECT_EQ(tab.str("tisch"), " 2");
    for (const char* f :
         {"zeit", "na_1", "na_2", "feld", "schiri", "ztx", "nr1", "nr1p", "nr2", "nr2p", "nrs", "disz", "kw"})
        EXPECT_TRUE(tab.isEmpty(f)) << f;
    ASSERT_EQ(log().recordCount(), 1);
    dbf::Row l = log().row(1);
    // The log keeps both ends of the match: "zeit" is the call at 14:35, "zeit2" the entry of the
    // winner at 14:50.
    EXPECT_EQ(l.str("zeit"), "14:35");
    EXPECT_EQ(l.integer("nrs"), 7);
    EXPECT_EQ(l.trimmed("schiri"), "7-Name7 Vorname7,Verein2");
    EXPECT_EQ(l.str("tisch"), " 2");
    EXPECT_EQ(l.trimmed("spieler"), n12.trimmed());
    EXPECT_EQ(l.trimmed("gegner"), n40.trimmed());
    EXPECT_EQ(l.trimmed("disziplin"), "Herren");
    EXPECT_EQ(l.str("ztx"), key);
    EXPECT_EQ(l.str("disz"), "E_A");
    EXPECT_EQ(l.str("storno"), " ");
    EXPECT_EQ(l.str("zeit2"), "14:50");
    EXPECT_EQ(l.date("datum"), t.clock().today());

    // the pool: the match's rows free, the referee's used entry stays used, the loser 40 in the
    // released row with his letter from Senioren, also on his older row
    EXPECT_TRUE(pool().row(row7).logic("erl"));
    EXPECT_FALSE(pool().row(row7).logic("spielt"));
    EXPECT_FALSE(pool().row(row12).logic("spielt"));
    dbf::Row e = pool().row(row50);
    EXPECT_EQ(e.integer("nrs"), 40);
    // The text has fixed columns: time, number, 23 characters of name and club, the table from
    // index 34 and the letters from index 37. "Name40 Vorname40,Verein0" has 24 characters, so its
    // last digit is cut here, while "nameverein" below keeps it.
    EXPECT_EQ(e.str("name"), "14:50  40 Name40 Vorname40,Verein  2 E ");
    EXPECT_FALSE(e.logic("erl"));
    EXPECT_FALSE(e.logic("spielt"));
    EXPECT_EQ(e.str("ztx"), key);
    EXPECT_EQ(e.dateTime("uhrzeit"), t.clock().current);
    EXPECT_EQ(e.trimmed("disziplin"), "Herren");
    EXPECT_EQ(rtrimmed(e.str("nameverein")), " 40-Name40 Vorname40,Verein0");
    EXPECT_EQ(e.str("im_turnier"), "E ");
    EXPECT_EQ(pool().row(row40used).str("im_turnier"), "E ");
    EXPECT_EQ(pool().row(row40used).str("name").mid(37), "E ");
    // The used duty he had before and the released row he took over; a third row would mean that
    // the free one was not reused.
    EXPECT_EQ(rowsOf(40), 2);

    EXPECT_EQ(run.ct, 0);
    EXPECT_TRUE(run.changes.marked(store::Changed::Zeit));
    // One redraw for the whole entry, although it writes to several tables; callF1() has emptied
    // the list beforehand.
    EXPECT_EQ(drawn, std::vector<int>{16});
    EXPECT_FALSE(view.bar_code_pause);
    EXPECT_EQ(armed, std::vector<int>{200});
    // no champion for a first-round match
    dbf::Table& disz = t.tables().cursor("ko_disz").table();
    for (int r = 1; r <= disz.recordCount(); ++r) EXPECT_EQ(disz.row(r).integer("g1_nr"), 0) << r;
}

TEST_F(WinnerEntry, WithoutCallingTheTablesTheLogAndThePoolStayAsTheyWere) {
    t.settings().mit = false;
    t.settings().iri = false;
    // Taken before the entry, so the comparisons below cover every field of both tables and not
    // just the ones an entry usually writes.
    const QByteArray sp0 = snapshot(spiele()), pool0 = snapshot(pool());
    view.p_page = 3;
    t.desk().winnerChoices = {1};
    // An empty result that is confirmed still counts as an entry: the winner is stored and
    // "ergebnis" stays blank. Cancelling is the answer "ESC".
    t.desk().results = {""};
    mnu2a_gewinner(ctx, 3, 1, 3);
    EXPECT_EQ(t.desk().shown[0].checked, std::vector<bool>{true});  // the 32-place page
    EXPECT_EQ(zeit(anfA + 1).integer("g_nr1"), 40);
    EXPECT_EQ(zeit(anfA + 1).integer("s_nr"), 2);
    EXPECT_TRUE(zeit(anfA + 1).trimmed("ergebnis").isEmpty());
    EXPECT_TRUE(zeit(anfA + 2).str("farb1").startsWith("w"));
    EXPECT_EQ(snapshot(spiele()), sp0);
    EXPECT_EQ(snapshot(pool()), pool0);
    EXPECT_EQ(log().recordCount(), 0);
    EXPECT_EQ(drawn, std::vector<int>{32});
    EXPECT_EQ(labels.size(), 1u);
}

TEST_F(WinnerEntry, WithoutLosersUmpiringTheMatchRowsAreStillFreed) {
    callF1();
    // Switched off only after the call, so that the call has marked the rows of 7 and 12 as
    // playing and there is something to free.
    t.settings().iri = false;
    t.desk().winnerChoices = {0};
    t.desk().results = {"5,5,5"};
    const int before = pool().recordCount();
    mnu2a_gewinner(ctx, 4, 1, 3);
    EXPECT_EQ(pool().recordCount(), before);
    EXPECT_EQ(rowsOf(40), 1);
    for (int r : {row7, row12}) EXPECT_FALSE(pool().row(r).logic("spielt")) << r;
}

TEST_F(WinnerEntry, CancelledOrRefusedEntriesChangeNothing) {
    callF1();
    struct Case {
        const char* what;
        // Index -1 closes the winner form without a choice. The result form then never opens,
        // which is why the first case expects it 0 times and the second once.
        std::deque<int> winner;
        std::deque<QString> result;
        int ergebnisShown;
    };
    const Case cases[] = {
        {"Abbrechen", {-1}, {}, 0},
        {"result form cancelled", {1}, {"ESC"}, 1},
    };
    for (const Case& c : cases) {
        const QByteArray z0 = snapshot(t.zeit()), sp0 = snapshot(spiele()), p0 = snapshot(pool());
        t.desk().shown.clear();
        armed.clear();
        // Set by hand so that the entry has something to reset; otherwise the check below would
        // hold even if the closing form did nothing.
        view.bar_code_pause = true;
        t.desk().winnerChoices = c.winner;
        t.desk().results = c.result;
        mnu2a_gewinner(ctx, 4, 1, 3);
        EXPECT_EQ(snapshot(t.zeit()), z0) << c.what;
        EXPECT_EQ(snapshot(spiele()), sp0) << c.what;
        EXPECT_EQ(snapshot(pool()), p0) << c.what;
        EXPECT_EQ(t.desk().count("ergebnis"), c.ergebnisShown) << c.what;
        EXPECT_TRUE(drawn.empty()) << c.what;
        EXPECT_TRUE(labels.empty()) << c.what;
        // the form's closing re-arms the focus timer however it closes
        EXPECT_FALSE(view.bar_code_pause) << c.what;
        EXPECT_EQ(armed, std::vector<int>{200}) << c.what;
    }
    EXPECT_EQ(log().recordCount(), 0);

    // a match that is not running is refused before the form: with calling it must be "r+"
    mnu2a_gewinner(ctx, 4, 5, 7);
    // F5 and F7 are slots 3 and 4, the match 7 - 8 that was never called. The count of 1 below is
    // the form left over from the last case, so no new one was opened.
    EXPECT_EQ(t.desk().shown.back().text, "Eingabe nicht zulässig !");
    EXPECT_EQ(t.desk().count("gewinner"), 1);
    // with scanning off the timer stays as it is
    view.bar_code_aktiv = false;
    armed.clear();
    t.desk().winnerChoices = {-1};
    mnu2a_gewinner(ctx, 4, 1, 3);
    EXPECT_TRUE(armed.empty());
}

TEST_F(WinnerEntry, TheResultQuestionAfterTheWinnerKeepsTheWinnerWhenCancelled) {
    // the drag-and-drop road: winner first, then the question with the winner as heading
    callF1();
    // An earlier result has to be there, since a cancelled question must leave it standing: "ESC"
    // keeps "1,2,3", the second answer replaces it.
    zeit(anfA + 1).setStr("ergebnis", "1,2,3");
    for (const QString& answer : {QString("ESC"), QString(" 4,5,6 ")}) {
        // The menu routine does not run on this road, so the test sets the run state itself, and
        // does so again for each answer.
        run.s1 = anfA + 1, run.s2 = anfA + 2, run.s3 = anfA + 1, run.farb = "farb1";
        t.desk().results = {answer};
        // The first call enters the winner, here 40 from slot 2, and the second asks for the
        // result. The order matters because the question takes the winner's name as its heading.
        gew_eintragen2(ctx, anfA + 2, " ");
        gew_eintragen3(ctx, anfA + 1, true);
        EXPECT_EQ(zeit(anfA + 1).integer("g_nr1"), 40);
        EXPECT_EQ(t.desk().shown.back().title, zeit(anfA + 2).str("spi"));
        EXPECT_EQ(zeit(anfA + 1).trimmed("ergebnis"), answer == "ESC" ? "1,2,3" : "4,5,6");
    }
    EXPECT_TRUE(labels.empty());  // " ": no label to write
}

TEST_F(WinnerEntry, TheFinalRecordsTheChampionAndOnlyTheFinal) {
    t.settings().mit = false;
    t.settings().iri = false;
    t.discipline("E_C", "Jugend", 16);
    const int anf = t.fullBlock("E_C", 16, 16);
    // Three rounds leave 16 entrants with two finalists. They have to be played before the
    // discipline is chosen and the final is entered.
    t.playRound(anf, 16, 1).playRound(anf, 16, 2).playRound(anf, 16, 3);
    ASSERT_TRUE(Disz_x_wahl(ctx, t.tables().cursor("ko_disz"), "E_C"));
    dbf::Table& disz = t.tables().cursor("ko_disz").table();
    // Looks the row up by its code at each use, so the checks read what the entry has written. If
    // the code were not found it would fall back to row 1.
    auto champion = [&] {
        for (int r = 1; r <= disz.recordCount(); ++r)
            if (disz.row(r).str("disz") == "E_C") return disz.row(r);
        return disz.row(1);
    };
    // node 8 is the final: F8 against F24 on the 16-place page
    t.desk().winnerChoices = {1};
    t.desk().results = {"3,4,5"};
    mnu2a_gewinner(ctx, 4, 8, 24);
    const dbf::Row node = zeit(anf + 8);
    EXPECT_EQ(champion().integer("g1_nr"), node.integer("g_nr1"));
    EXPECT_GT(node.integer("g_nr1"), 0);
    EXPECT_EQ(champion().integer("g1_pnr"), 0);
    // The champion's name is held to 17 characters, so the longer text of the node is cut before
    // comparing.
    EXPECT_EQ(champion().str("gew1_name"), node.str("gew").left(17));
    // after the final the champion's side stays "g+"
    EXPECT_TRUE(node.str("farb2").startsWith("g+"));
    // Index 1 is the lower finalist, who came through the semifinal at node 12, so the final takes
    // over the slot number stored there.
    EXPECT_EQ(node.integer("s_nr"), zeit(anf + 12).integer("s_nr"));
}

TEST_F(WinnerEntry, DoublesLossPutsBothPartnersIntoThePoolWithTheirOwnLetters) {
    t.discipline("D_A", "Doppel", 16, true).discipline("D_B", "Mixed", 16, true);
    auto pair = [](int a, int b) {
        return bracket::Entrant{a, b,
                                bracket::pairText(QStringLiteral("Name%1").arg(a), QStringLiteral("Name%1").arg(b))};
    };
    // The lower pair 41 / 43 is going to lose. As each partner is entered in other disciplines
    // too, their letters have to differ.
    const int anfD = bracket::appendBlock(t.zeit(), "D_A", 16, {pair(21, 22), pair(41, 43)}, false);
    // 41 still in Mixed as a player, 43 in Mixed as a partner and in Herren on a slot
    bracket::appendBlock(t.zeit(), "D_B", 16, {pair(41, 30), pair(31, 43)}, false);
    // Gives 43 a side of his own under his number, so that two different passes each find a letter
    // for him.
    t.block("E_F", 16, {43, 44});
    ASSERT_TRUE(Disz_x_wahl(ctx, t.tables().cursor("ko_disz"), "D_A"));
    t.desk().winnerChoices = {0};
    t.desk().results = {"1,2,3"};
    t.settings().mit = false;  // without calling a "g+" match is entered
    mnu2a_gewinner(ctx, 4, 1, 3);
    EXPECT_EQ(zeit(anfD + 1).integer("g_nr2"), 22);
    EXPECT_EQ(rowsOf(41), 1);
    EXPECT_EQ(rowsOf(43), 1);
    for (int r = 1; r <= pool().recordCount(); ++r) {
        dbf::Row p = pool().row(r);
        if (p.integer("nrs") == 41) {
            // One letter, from Mixed: the lost match in Doppel is decided by now and no longer
            // counts as an open side.
            EXPECT_EQ(p.str("im_turnier"), "D ");
        }
        // pass order: slot sides by number (E_F) before partners (Mixed)
        if (p.integer("nrs") == 43) {
            EXPECT_EQ(p.str("im_turnier"), "ED");
        }
        if (p.integer("nrs") == 41 || p.integer("nrs") == 43) {
            EXPECT_EQ(p.str("name").mid(34, 2), "  ");  // no table without calling
            EXPECT_EQ(p.trimmed("disziplin"), "Doppel");
        }
    }
}

TEST(WinnerEntryLetters, FourPassesInRecordOrderAtMostTwoStored) {
    testing_support::TempFolder dir;
    testing_support::Tournament t{dir.path()};
    store::RunState run;
    store::FormsetState view;
    Context ctx{t.tables(), t.settings(), run, view, t.desk(), t.clock()};
    t.participants(20);
    t.discipline("E_A", "Herren", 16).discipline("D_A", "Doppel", 16, true).discipline("E_B", "Senioren", 16);
    const int anfA = t.block("E_A", 16, {5, 6});
    bracket::appendBlock(t.zeit(), "D_A", 16, {{7, 5, "x"}, {8, 9, "y"}}, false);
    const int anfB = t.block("E_B", 16, {5, 10});
    // 6 wins Herren's first match over 5: his slot is "w", his winner side "g+"
    bracket::writeDecision(t.zeit(), anfA, 1, false);
    (void)anfB;
    struct Case {
        int p;
        QString letters;
    };
    const Case cases[] = {
        {5, "ED"},  // Herren decided; Senioren by number (pass 1) before Doppel as a partner (pass 2)
        {6, "E"},   // only his winner side
        {9, "D"},
        {11, ""},  // nowhere
    };
    for (const Case& c : cases) EXPECT_EQ(referees::lettersAtWinnerEntry(ctx, c.p), c.letters) << c.p;
    // three open sides: three collected, two stored
    t.block("E_C", 16, {5, 12});
    // The first pass finds 5 by number in E_B and E_C, the second as a partner in D_A, which makes
    // "EE" followed by "D".
    EXPECT_EQ(referees::lettersAtWinnerEntry(ctx, 5), "EED");
    t.poolRow(5, t.clock().current, 2);
    referees::writeLetters(ctx, 5, referees::lettersAtWinnerEntry(ctx, 5));
    dbf::Row p = t.tables().cursor("schiris").table().row(1);
    // The field has two places, so the "D" falls away. The same two letters stand in the text from
    // index 37, and the table in front of them is left alone.
    EXPECT_EQ(p.str("im_turnier"), "EE");
    EXPECT_EQ(p.str("name").mid(37, 2), "EE");
    EXPECT_EQ(p.str("name").mid(34, 2), " 2");
}

TEST_F(WinnerEntry, ShortNamesStillGetTheTableInColumns35And36) {
    dbf::Table& teiln = t.tables().cursor("ko_teiln").table();
    for (int r = 1; r <= teiln.recordCount(); ++r)
        if (teiln.row(r).integer("lfd_nr") == 40) {
            teiln.row(r).setStr("name", "Xy");
            teiln.row(r).setStr("vorname", "Ab");
            teiln.row(r).setStr("verein", "");
        }
    callF1();
    t.desk().winnerChoices = {0};
    t.desk().results = {"1,2,3"};
    mnu2a_gewinner(ctx, 4, 1, 3);
    // Player 40 also has an older used row; leaving out the used ones picks the row entered for
    // this loss. "Xy Ab," is filled up with blanks so that the table keeps its place.
    for (int r = 1; r <= pool().recordCount(); ++r)
        if (pool().row(r).integer("nrs") == 40 && !pool().row(r).logic("erl")) {
            EXPECT_EQ(pool().row(r).str("name"), "14:50  40 Xy Ab,                   2 E ");
        }
}

TEST_F(WinnerEntry, TableRowFoundOnlyByNameIsClearedAfterItsNoticeWithoutALogLine) {
    struct Case {
        const char* what;
        std::function<void()> damage;
        QString notice;
        bool cleared;
    };
    const Case cases[] = {
        {"winner in na_1", [&] { spiele().row(2).setStr("ztx", "09:00:00"); }, "ERROR Spiele-Liste (a)", true},
        {"winner in na_2",
         [&] {
             // Player 12 is the winner, so exchanging the two names moves him to na_2 and the
             // search has to find him on the second side.
             spiele().row(2).setStr("ztx", "09:00:00");
             const QString a = spiele().row(2).str("na_1");
             spiele().row(2).setStr("na_1", spiele().row(2).str("na_2"));
             spiele().row(2).setStr("na_2", a);
         },
         "ERROR Spiele-Liste (b)", true},
        {"nothing fits",
         [&] {
             spiele().row(2).setStr("ztx", "09:00:00");
             // With the key gone the row is looked up by table and name. A wrong table number
             // defeats that as well, so the row stays filled and the notice asks for clearing by
             // hand.
             spiele().row(2).setStr("tisch", " 9");
         },
         "ERROR Spiele-Liste. Spiel von Hand löschen !", false},
    };
    for (const Case& c : cases) {
        // every case on a fresh call of the same match
        callF1();
        // Runs between the call and the entry: the call must have filled the row, and the entry
        // must meet it in its spoiled state.
        c.damage();
        t.desk().winnerChoices = {0};
        t.desk().results = {"1,2,3"};
        mnu2a_gewinner(ctx, 4, 1, 3);
        ASSERT_GE(t.desk().count("notice"), 1) << c.what;
        {
            const auto& s = t.desk().shown;
            auto it = std::find_if(s.begin(), s.end(), [](const auto& x) { return x.kind == "notice"; });
            EXPECT_EQ(it->text, c.notice) << c.what;
            EXPECT_EQ(it->timeoutMs, 0) << c.what;  // stays until a key or a click
        }
        EXPECT_EQ(spiele().row(2).isEmpty("na_1"), c.cleared) << c.what;
        EXPECT_EQ(log().recordCount(), 0) << c.what;
        // undo for the next case: the match open again, the table free
        for (int r : {anfA + 1, anfA + 2}) zeit(r).setStr("farb1", "g+");
        // Empties the node of everything the call and the entry left there, or the next callF1()
        // would meet a decided match.
        for (const char* f : {"g_nr1", "gew", "ergebnis", "ztx", "t_1", "z_1", "schi", "s_nr"}) zeit(anfA + 1).blank(f);
        clearTableRow(ctx, 2);
        // The last case has changed the table number, which clearTableRow() does not restore, so
        // it is set here.
        spiele().row(2).setStr("tisch", " 2");
        // Takes back the 15 minutes that callF1() adds, so that the next call gets the key
        // 14:35:00 again.
        t.clock().current = t.clock().current.addSecs(-15 * 60);
    }
}

// --- match back ---------------------------------------------------------------------------------

TEST_F(WinnerEntry, MatchBackFromEitherSideUndoesTheCall) {
    // The first pair is a click on the upper player with the lower as opponent, the second the
    // reverse; both must find the same match.
    for (const auto& [n, tag] : {std::pair{1, 3}, std::pair{3, 1}}) {
        callF1();
        zeit(anfA + 1).setStr("r1", "#");  // a printed slip
        // A match taken back was not played, so the log must come out of it unchanged, unlike
        // after a winner's entry.
        const QByteArray log0 = snapshot(log());
        mnu3a_spiel_zurueck(ctx, 4, n, tag);
        dbf::Row node = zeit(anfA + 1);
        for (const char* f : {"schi", "ztx", "z_1", "t_1"}) EXPECT_TRUE(node.isEmpty(f)) << f << n;
        EXPECT_EQ(node.str("r1"), "#") << n;
        EXPECT_TRUE(zeit(anfA + 1).str("farb1").startsWith("g+")) << n;
        EXPECT_TRUE(zeit(anfA + 2).str("farb1").startsWith("g+")) << n;
        for (int r = 1; r <= t.zeit().recordCount(); ++r) EXPECT_EQ(zeit(r).integer("ns1"), 0) << r << " " << n;
        EXPECT_TRUE(spiele().row(2).isEmpty("ztx")) << n;
        EXPECT_TRUE(spiele().row(2).isEmpty("na_1")) << n;
        EXPECT_EQ(spiele().row(2).str("tisch"), " 2");
        EXPECT_EQ(snapshot(log()), log0) << n;
        // the referee's duty is open again, the players' rows free
        EXPECT_FALSE(pool().row(row7).logic("erl")) << n;
        EXPECT_FALSE(pool().row(row7).logic("spielt")) << n;
        EXPECT_FALSE(pool().row(row12).logic("spielt")) << n;
        EXPECT_EQ(run.ct, 0);
        EXPECT_EQ(drawn, std::vector<int>{16}) << n;
        EXPECT_TRUE(t.desk().messages().empty()) << n;
        t.clock().current = t.clock().current.addSecs(-15 * 60);
    }
}

TEST_F(WinnerEntry, MatchBackGivesTheRefereeExactlyOneDutyBack) {
    // an older used duty of 7 is tied to the key by the call as well
    const int old7 = t.poolRow(7, t.clock().current.addSecs(-3600), 4, "Herren", true);
    callF1();
    ASSERT_EQ(pool().row(old7).str("ztx"), key);
    mnu3a_spiel_zurueck(ctx, 4, 1, 3);
    int open = 0;
    // Adds 1 for each row that is open. Both rows carry the key of the call, so opening every row
    // with that key would give 2 and leave referee 7 owing two duties for one match.
    for (int r : {row7, old7}) open += !pool().row(r).logic("erl");
    EXPECT_EQ(open, 1);
    EXPECT_EQ(rowsOf(7), 2);
}

TEST_F(WinnerEntry, MatchBackEntersALostRefereeAnew) {
    callF1();
    // Afterwards no row of the pool stands for referee 7, so taking the match back cannot simply
    // reopen his duty and has to write a new one.
    referees::releaseRow(ctx, row7);  // the referee's duty taken out of the pool meanwhile
    const int before = pool().recordCount();
    mnu3a_spiel_zurueck(ctx, 4, 1, 3);
    EXPECT_EQ(pool().recordCount(), before);  // a used row is reused
    EXPECT_EQ(rowsOf(7), 1);
    for (int r = 1; r <= pool().recordCount(); ++r) {
        dbf::Row p = pool().row(r);
        if (p.integer("nrs") != 7) continue;
        EXPECT_FALSE(p.logic("erl"));
        EXPECT_FALSE(p.logic("spielt"));
        EXPECT_EQ(p.str("ztx"), key);
        // The new row carries the time of taking back, 14:50, and table 2 of the match; the
        // columns for the letters stay blank.
        EXPECT_EQ(p.str("name"), "14:50   7 Name7 Vorname7,Verein2   2   ");
        EXPECT_EQ(p.trimmed("disziplin"), "Herren");
    }
}

TEST_F(WinnerEntry, MatchBackFindsTheTableRowWithoutItsKeyOrAsksForTheHand) {
    struct Case {
        const char* what;
        std::function<void()> damage;
        bool found;
    };
    const Case cases[] = {
        {"key lost: table, discipline and minute", [&] { spiele().row(2).setStr("ztx", "09:00:00"); }, true},
        {"nothing fits",
         [&] {
             spiele().row(2).setStr("ztx", "09:00:00");
             // Without its key the row is recognised by table, discipline and minute. 14:36
             // instead of 14:35 breaks the last of these, so nothing fits any more.
             spiele().row(2).setStr("zeit", "14:36");
         },
         false},
    };
    for (const Case& c : cases) {
        callF1();
        c.damage();
        mnu3a_spiel_zurueck(ctx, 4, 1, 3);
        EXPECT_EQ(spiele().row(2).isEmpty("na_1"), c.found) << c.what;
        const auto msgs = t.desk().messages();
        // A row found by the other fields is cleared without a word; the message appears only when
        // somebody has to clear it by hand.
        EXPECT_EQ(msgs.size(), c.found ? 0u : 1u) << c.what;
        if (!c.found) {
            EXPECT_EQ(msgs[0].title, "Fehler in Datei \"Spiele\":");
            EXPECT_EQ(msgs[0].text, "Spiel bitte von Hand löschen.\n\ndanach, bitte Korrekturprogramm aufrufen !!");
            EXPECT_EQ(msgs[0].icon, platform::Icon::Stop);
        }
        // the match goes back in the bracket all the same
        EXPECT_TRUE(zeit(anfA + 1).str("farb1").startsWith("g+")) << c.what;
        EXPECT_TRUE(zeit(anfA + 1).isEmpty("ztx")) << c.what;
        // In the second case the row is still filled, and table 2 must be free before the match
        // can be called again.
        clearTableRow(ctx, 2);
        t.clock().current = t.clock().current.addSecs(-15 * 60);
    }
}

TEST_F(WinnerEntry, MatchBackOfAMatchNotRunningIsRefused) {
    const QByteArray z0 = snapshot(t.zeit());
    // The match has not been called here, so there is nothing to undo: one info, no write to the
    // bracket and no redraw.
    mnu3a_spiel_zurueck(ctx, 4, 1, 3);
    EXPECT_EQ(snapshot(t.zeit()), z0);
    ASSERT_EQ(t.desk().shown.size(), 1u);
    EXPECT_EQ(t.desk().shown[0].text, "Eingabe nicht zulässig !");
    EXPECT_TRUE(drawn.empty());
}

// --- on a full disk ------------------------------------------------------------------------------

namespace {

struct EntryCase {
    const char* what;
    std::function<void(WinnerTables&)> prepare;
    int n, tag;  // the label right-clicked
};

// gtest finds this function through the namespace of EntryCase and prints the case's description
// in place of the raw bytes of the struct.
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.what; }

class WinnerEntryOnAFullDisk : public ::testing::TestWithParam<EntryCase> {};

}  // namespace

TEST_P(WinnerEntryOnAFullDisk, AnyWriteThatFailsLeavesEveryTableAsBeforeAndShowsTheBox) {
    const EntryCase& c = GetParam();
    testing_support::failEachWrite<WinnerTables>(
        c.prepare,
        [&c](WinnerTables& f) {
            // The second side wins. In the called match that makes 12 the loser, who then goes
            // through the pool, so those writes are among the ones that can fail.
            f.t.desk().winnerChoices = {1};
            f.t.desk().results = {"3,4,5"};
            // Drops the redraws of the preparation; otherwise the check for a redraw after a
            // failed entry could pass without one.
            f.drawn.clear();
            const bool done =
                store::guarded(f.t.desk(), "Gewinner eintragen", [&] { mnu2a_gewinner(f.ctx, 4, c.n, c.tag); });
            // the winner's label was written at once: a failed entry draws the page as it is
            if (!done) {
                EXPECT_FALSE(f.drawn.empty());
            }
            // The last argument below compares run.ct with the tables really occupied, because the
            // counter lives in memory and has to agree with the records after a failed entry too.
            return done;
        },
        "Gewinner eintragen", [](WinnerTables& f) { EXPECT_EQ(f.run.ct, occupiedTables(f.ctx)); });
}

INSTANTIATE_TEST_SUITE_P(Entries, WinnerEntryOnAFullDisk,
                         ::testing::Values(
                             // F1 at table 2 with referee 7: the table row into the log, the pool freed, the loser
                             // into the pool with his letters
                             EntryCase{"a called match, the loser umpires", [](WinnerTables& f) { f.callF1(); }, 1, 3},
                             // without calling: the champion into ko_disz
                             EntryCase{"the final, its champion",
                                       [](WinnerTables& f) {
                                           // Without these two settings the final would need a
                                           // call first, as with calling on only a running match
                                           // accepts a winner.
                                           f.t.settings().mit = false;
                                           f.t.settings().iri = false;
                                           f.t.discipline("E_C", "Jugend", 16);
                                           const int anf = f.t.fullBlock("E_C", 16, 16);
                                           f.t.playRound(anf, 16, 1).playRound(anf, 16, 2).playRound(anf, 16, 3);
                                           ASSERT_TRUE(Disz_x_wahl(f.ctx, f.t.tables().cursor("ko_disz"), "E_C"));
                                       },
                                       8, 24}),
                         [](const auto& info) { return testing_support::caseName(info.param.what); });

TEST(MatchBackOnAFullDisk, AnyWriteThatFailsLeavesTheMatchRunningAndShowsTheBox) {
    // The match is called in the preparation, so the action consists of the taking back alone and
    // the writes under test are its own.
    testing_support::failEachWrite<WinnerTables>(
        [](WinnerTables& f) { f.callF1(); },
        [](WinnerTables& f) {
            return store::guarded(f.t.desk(), "Spiel geht zurück", [&] { mnu3a_spiel_zurueck(f.ctx, 4, 1, 3); });
        },
        "Spiel geht zurück");
}
