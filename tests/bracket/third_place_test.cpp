/*
 * Plays the match for third place through its menu: call it to a table, take it back, enter and
 * correct the winner, print the slip. The fixture plays a bracket until both semifinals are
 * decided, box() reads the two losers out of the page model, and menu() hands them to the menu
 * routine together with a scripted choice. The tests then read the match's record in zeit, the row
 * of its playing table, the slip row and the referee pool. Choices, answers and results are queued
 * at the desk, so they have to be set before the call that consumes them.
 */
#include "bracket/third_place.h"
#include "bracket/context.h"
#include "bracket/selection.h"
#include "bracket/table_list_ops.h"
#include "bracket_pages/pages.h"
#include "referees/barcode_text.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "support/test_support.h"
#include "support/tournament.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace bracket;
using platform::Answer;

namespace {

struct Fixture {
    int field;
    bool doppel;
};

// One discipline of the field with both semifinals decided, calling on, the third place played;
// in doubles every slot's partner is its number + 50.
class ThirdPlace : public ::testing::TestWithParam<Fixture> {
protected:
    // Members are built in the order written here: the tournament needs the folder's path, and ctx
    // and pages need what stands above them.
    testing_support::TempFolder dir;
    testing_support::Tournament t{dir.path()};
    store::RunState run;
    store::FormsetState view;
    Context ctx{t.tables(), t.settings(), run, view, t.desk(), t.clock()};
    bracket_pages::BracketPages pages{ctx, {}, [](const dbf::Table&, const QString&) { return true; }};
    QString code;
    int anf = 0, n = 0, page = 3;

    void SetUp() override {
        n = GetParam().field;
        code = GetParam().doppel ? "D_A" : "E_A";
        // Redraws go into the page model that box() reads; a field of 16 is drawn on page 4, any
        // other on page 3, the same split that sets page below.
        ctx.hooks.feld_anzeigen = [this](int a) { pages.feld_anzeigen(a == 16 ? 4 : 3); };
        t.settings().mit = true;
        t.settings().platz_3_spiel = true;
        t.participants(120);
        t.discipline(code, "Pokal", n, GetParam().doppel);
        anf = t.fullBlock(code, n, n);
        if (GetParam().doppel)
            for (int k = 1; k <= n; ++k) t.zeit().row(anf + k).setNum("p_nr", k + 50);
        // With 16 entrants the bound runs through 4, 8 and 16, which plays rounds 1 to 3; with 32
        // it allows round 4 as well. The final stays open in both.
        for (int round = 1; (2 << round) <= n; ++round) t.playRound(anf, n, round);  // up to the semifinals
        t.playingTables(4);
        ASSERT_TRUE(Disz_x_wahl(ctx, t.tables().cursor("ko_disz"), code));
        page = n == 16 ? 4 : 3;
        t.desk().shown.clear();
    }
    // The model carries each side in three places: the caption is the name, the tag the player's
    // number, the comment the partner's number, 0 in singles.
    Platz3Box box() {
        const auto& m = pages.model(view.p_page.value_or(3));
        return {{m.F[65].caption, m.F[65].tag.toInt(), m.F[65].comment.toInt()},
                {m.F[67].caption, m.F[67].tag.toInt(), m.F[67].comment.toInt()}};
    }
    void menu(int item, int sub = -1) {
        t.desk().treeChoices = {{item, sub}};
        // The pair goes in as a callable, so it is read from the page when the routine asks for
        // it, not when the test starts.
        menu_3_platz(ctx, page, [this](int) { return box(); });
    }
    // The rounds up to the final use nodes 1 to n - 1 of the block, the final being n / 2, so the
    // third place has the n-th record to itself.
    dbf::Row node() { return t.zeit().row(anf + n); }
    dbf::Row table(int r) { return t.tables().cursor("spiele").table().row(r); }
    void call() {
        t.desk().menuChoices = {1};  // the second free table: " 2"
        t.desk().answers = {Answer::Ok};
        menu(0);
    }
};

}  // namespace

TEST_P(ThirdPlace, CallBackWinnerCorrectionAndSlip) {
    const Platz3Box pair = box();
    ASSERT_TRUE(pair.complete());
    // the losers of the semifinals: the lower players of N/4 and 3N/4 lost
    EXPECT_EQ(pair.a.nr, n / 4 + 1);
    // With 16 entrants the losers are 5 and 13, with 32 they are 9 and 25; in doubles the partner
    // of 5 is 55.
    EXPECT_EQ(pair.b.nr, 3 * n / 4 + 1);
    EXPECT_EQ(pair.a.pnr, GetParam().doppel ? n / 4 + 51 : 0);

    call();
    EXPECT_EQ(node().trimmed("farb2"), "r+");
    EXPECT_EQ(node().str("t_1"), " 2");
    const QString key1 = node().str("ztx");
    EXPECT_EQ(table(2).str("ztx"), key1);
    EXPECT_EQ(table(2).integer("nr1"), pair.a.nr);
    EXPECT_EQ(table(2).integer("nr2p"), pair.b.pnr);
    EXPECT_EQ(table(2).str("disz"), code);
    const auto msgs = t.desk().messages();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].title, "Schiedsrichterzettel:");
    EXPECT_TRUE(msgs[0].text.contains(pair.a.name + " - " + pair.b.name));
    // a running match cannot be called again
    t.desk().shown.clear();
    menu(0);
    EXPECT_EQ(t.desk().count("message"), 0);

    menu(3);  // back
    EXPECT_EQ(node().trimmed("farb2"), "g+");
    EXPECT_TRUE(node().trimmed("ztx").isEmpty());
    EXPECT_TRUE(table(2).trimmed("ztx").isEmpty());

    // called again with a new key, the winner entered from the table list
    t.clock().current = t.clock().current.addSecs(60);
    // The key comes from the time of the call, so without the minute added above the second call
    // would get the first one's key and the comparison below would fail.
    call();
    ASSERT_EQ(node().trimmed("farb2"), "r+");
    EXPECT_NE(node().str("ztx"), key1);
    t.tables().cursor("spiele").go(2);
    t.desk().shown.clear();
    // Index 1 is the second name on the form, so side b wins and its numbers are expected in the
    // node.
    t.desk().winnerChoices = {1};
    t.desk().results = {"3,4,5"};
    tab_1a_gewinner(ctx, " 2");
    ASSERT_EQ(t.desk().count("gewinner"), 1);
    EXPECT_EQ(t.desk().shown[0].items.size(), 2);
    EXPECT_EQ(node().trimmed("farb2"), "w");
    EXPECT_EQ(node().integer("g_nr1"), pair.b.nr);
    EXPECT_EQ(node().integer("g_nr2"), pair.b.pnr);
    EXPECT_EQ(node().trimmed("ergebnis"), "3,4,5");
    EXPECT_EQ(node().str("r1"), "*");
    EXPECT_TRUE(table(2).trimmed("ztx").isEmpty());
    EXPECT_EQ(view.p_page, page);

    // the correction changes the winner only; a cancelled result keeps the old one
    t.desk().menuChoices = {0};
    t.desk().results = {"ESC"};
    // The correction takes its choice from a menu instead of the winner form: index 0 is side a,
    // so with 16 entrants the win moves from 13 to 5.
    menu(4);
    EXPECT_EQ(node().integer("g_nr1"), pair.a.nr);
    EXPECT_EQ(node().integer("g_nr2"), pair.a.pnr);
    EXPECT_EQ(node().trimmed("ergebnis"), "3,4,5");
    EXPECT_EQ(node().trimmed("farb2"), "w");

    // the slip row
    menu(6, 0);
    dbf::Table& z = t.tables().cursor("Zettel").table();
    ASSERT_EQ(z.recordCount(), 1);
    dbf::Row slip = z.row(1);
    EXPECT_EQ(slip.trimmed("runde"), "Platz 3");
    EXPECT_EQ(slip.trimmed("barcode"), referees::schiri_barcode(code, pair.a.nr, pair.b.nr, QLatin1Char('A')));
    EXPECT_TRUE(slip.trimmed("barcode").endsWith("-A"));
    EXPECT_EQ(slip.integer("srecno"), anf + n);
    if (GetParam().doppel) {
        // The partner's number is filled up to three digits: 55 gives "/ 055".
        EXPECT_EQ(slip.trimmed("verein_a"), QStringLiteral("/ %1").arg(pair.a.pnr, 3, 10, QLatin1Char('0')));
        EXPECT_EQ(slip.trimmed("name_a"), QStringLiteral("Name%1 / Name%2").arg(pair.a.nr).arg(pair.a.pnr));
    } else {
        EXPECT_EQ(slip.trimmed("name_a"), QStringLiteral("Name%1 Vorname%1").arg(pair.a.nr).left(19));
    }
    // Printing the slip turns the "*" of the decided match into "#"; sub-entry 2 below sets it
    // back.
    EXPECT_EQ(node().str("r1"), "#");
    menu(6, 2);
    EXPECT_EQ(node().str("r1"), "*");
}

// With losers umpiring the third-place loser owes a duty, in doubles with his partner; the
// winner and his partner get no pool row.
TEST_P(ThirdPlace, WithLosersUmpiringOnlyTheLoserJoinsThePool) {
    t.settings().iri = true;
    const Platz3Box pair = box();
    call();
    ASSERT_EQ(node().trimmed("farb2"), "r+");
    t.desk().winnerChoices = {1};  // player 2 wins
    t.desk().results = {"3,4,5"};
    menu(1);
    ASSERT_EQ(node().trimmed("farb2"), "w");
    ASSERT_EQ(node().integer("g_nr1"), pair.b.nr);

    std::vector<int> inPool;
    dbf::Table& pool = t.tables().cursor("schiris").table();
    // The fixture puts nobody into the pool, so every row found here comes from this match.
    // Sorting makes the comparison independent of the order in which loser and partner were
    // entered.
    for (int r = 1; r <= pool.recordCount(); ++r) inPool.push_back(int(pool.row(r).integer("nrs")));
    std::sort(inPool.begin(), inPool.end());
    std::vector<int> losers{pair.a.nr};
    if (GetParam().doppel) losers.push_back(pair.a.pnr);
    EXPECT_EQ(inPool, losers);
}

TEST_P(ThirdPlace, RefusedStatesAreSilent) {
    // the winner entry with calling needs a running match; the correction needs a decided one
    menu(1);
    EXPECT_EQ(t.desk().count("gewinner"), 0);
    // Taking back a match that was never called shows no message, whereas the correction below
    // answers with an info.
    menu(3);
    EXPECT_TRUE(t.desk().messages().empty());
    menu(4);
    ASSERT_EQ(t.desk().count("info"), 1);
    EXPECT_EQ(t.desk().shown.back().text, "Eingabe nicht zulässig !");
    EXPECT_EQ(node().trimmed("farb2"), "g+");
}

TEST_P(ThirdPlace, SlipOfAnUncalledMatch) {
    menu(6, 0);
    dbf::Row slip = t.tables().cursor("Zettel").table().row(1);
    // Without a call there is no table or time to print: the table becomes a line to fill in by
    // hand, the time stays blank.
    EXPECT_EQ(slip.str("tisch"), "___");
    EXPECT_TRUE(slip.trimmed("zeit").isEmpty());
}

// Both field sizes are needed because they are drawn on different pages and have their semifinals
// at different nodes; each is run in singles and in doubles.
INSTANTIATE_TEST_SUITE_P(Fields, ThirdPlace,
                         ::testing::Values(Fixture{16, false}, Fixture{16, true}, Fixture{32, false},
                                           Fixture{32, true}));
