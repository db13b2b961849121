/*
 * Checks byes given by hand and those given automatically in the first round, on a tournament
 * built afresh in a temporary folder. The bench sets up two blocks, selects the first and records
 * the redraw and timer calls made through the hooks. The tests then call the bye functions and
 * compare the records of zeit, the change mark, the recorded calls and, for the bye given by hand,
 * the notices shown on the desk.
 */
#include "bracket/byes.h"
#include "bracket/context.h"
#include "bracket/selection.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "support/test_support.h"
#include "support/tournament.h"

#include <gtest/gtest.h>

using namespace bracket;

namespace {

// A 16 field of Herren (E_A) with the given places, shown on the 16-place page; Senioren (E_B)
// after it, to see that nothing outside the block is touched.
struct Bench {
    // The order of the members matters: t is built from dir, and ctx from t, run and view.
    testing_support::TempFolder dir;
    testing_support::Tournament t{dir.path()};
    store::RunState run;
    store::FormsetState view;
    Context ctx{t.tables(), t.settings(), run, view, t.desk(), t.clock()};
    std::vector<int> drawn, armed;
    int anf = 0, anfB = 0;

    explicit Bench(const std::vector<int>& places) {
        ctx.hooks.feld_anzeigen = [this](int a) { drawn.push_back(a); };
        ctx.hooks.armTimer = [this](int ms) { armed.push_back(ms); };
        t.participants(20);
        t.discipline("E_A", "Herren", 16).discipline("E_B", "Senioren", 16);
        anf = t.block("E_A", 16, places);
        anfB = t.block("E_B", 16, {1, 0, 2});
        EXPECT_TRUE(Disz_x_wahl(ctx, t.tables().cursor("ko_disz"), "E_A"));
        view.p_page = 4;
        // Drops any redraw caused by the selection, so that drawn holds just those of the call
        // under test.
        drawn.clear();
    }
    dbf::Row zeit(int k) { return t.zeit().row(anf + k); }
    // Joins the raw bytes of every record in both blocks, so a change in any field shows up.
    QByteArray snapshot() {
        QByteArray all;
        for (int r = 1; r <= t.zeit().recordCount(); ++r) all += t.zeit().rawRecord(r);
        return all;
    }
};

TEST(Byes, MenuByeFollowsTheRecordsOfTheOpponentsPart) {
    struct Case {
        const char* what;
        std::vector<int> places, decided;  // decided: nodes in order
        int n, tag;
        QString info;    // the refusal shown, empty = none
        int node = 0;    // node that receives the bye (0 = nothing changes)
        int winner = 0;  // its new winner
    };
    const std::vector<int> eight{1, 2, 3, 4, 5, 6, 7, 8};
    // In the first column label n stands for row (n + 1) / 2: label 5 is the player on row 3 and
    // tag 7 the empty row 4 opposite, so node 3 receives winner 3.
    const std::vector<Case> cases = {
        {"first-round slot", {0, 0, 3, 0}, {}, 5, 7, {}, 3, 3},
        {"on the empty slot", {0, 0, 3, 0}, {}, 7, 5, {}, 0, 0},
        {"opponent named", {1, 2}, {}, 1, 3, {}, 0, 0},
        {"second column, empty feeders", {1, 2}, {1}, 2, 6, {}, 2, 1},
        {"second column, a feeder named", {1, 2, 0, 5}, {1}, 2, 6, "nicht erlaubt !"},
        {"third column, empty part", {1, 2, 3, 4}, {1, 3, 2}, 4, 12, {}, 4, 1},
        {"third column, named two rounds back", {1, 2, 3, 4, 0, 0, 9}, {1, 3, 2}, 4, 12, "nicht erlaubt !"},
        {"fourth column into the final", eight, {1, 3, 5, 7, 2, 6, 4}, 8, 24, "Gewinnerfeld nicht erlaubt."},
        // the drawn labels two columns back (F18..F30) are empty, the places are not
        {"fourth column, places still to play",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         {1, 3, 5, 7, 2, 6, 4},
         8,
         24,
         "nicht erlaubt !"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Bench b(k.places);
        // Earlier rounds must come first: in {1, 3, 2} the nodes 1 and 3 supply the two sides of
        // node 2.
        for (int node : k.decided) b.t.decide(b.anf, node);
        const QByteArray before = b.snapshot();
        mnu5a_freilos(b.ctx, 4, k.n, k.tag);
        if (k.info.isEmpty()) {
            EXPECT_EQ(b.t.desk().shown.size(), 0u);
        } else {
            ASSERT_EQ(b.t.desk().count("info"), 1);
            EXPECT_EQ(b.t.desk().shown[0].text, k.info);
            EXPECT_EQ(b.t.desk().shown[0].timeoutMs, 700);
        }
        // The field is redrawn once in every case, also after a refusal.
        EXPECT_EQ(b.drawn, std::vector<int>{16});
        if (k.node == 0) {
            EXPECT_EQ(b.snapshot(), before);
            continue;
        }
        EXPECT_EQ(b.zeit(k.node).integer("g_nr1"), k.winner);
        EXPECT_TRUE(b.run.changes.marked(store::Changed::Zeit));
        // the two sides of the match are decided, the node's own state stays
        const bool first = k.n % 2 == 1;
        // The lowest set bit of the node gives the distance to its feeders: node 4 has half 2,
        // hence the nodes 2 and 6. For odd n the match is two neighbouring records instead, such
        // as 3 and 4 for node 3.
        const int half = (k.node & -k.node) / 2;
        const int up = first ? k.node : k.node - half, low = first ? k.node + 1 : k.node + half;
        EXPECT_EQ(b.zeit(up).trimmed(first ? "farb1" : "farb2"), "w");
        EXPECT_EQ(b.zeit(low).trimmed(first ? "farb1" : "farb2"), "w");
        EXPECT_EQ(b.zeit(k.node).trimmed("farb2"), "g+");
        EXPECT_EQ(b.zeit(k.node).trimmed("ergebnis"), "");
    }
}

TEST(Byes, AutomaticByesOfTheFirstRound) {
    // The pairs are (1,0), (0,4), (5,6), four empty ones and (0,16): the free place may be on
    // either row, and a full or an empty pair must stay undecided.
    Bench b({1, 0, 0, 4, 5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16});
    const QByteArray other = [&] {
        QByteArray all;
        for (int r = b.anfB + 1; r <= b.anfB + 16; ++r) all += b.t.zeit().rawRecord(r);
        return all;
    }();
    freilos_autom(b.ctx);
    for (int k = 1; k < 16; k += 2) {
        SCOPED_TRACE(k);
        const int expected = k == 1 ? 1 : k == 3 ? 4 : k == 15 ? 16 : 0;
        EXPECT_EQ(b.zeit(k).integer("g_nr1"), expected);
        const QString state = expected ? "w" : "g+";
        EXPECT_EQ(b.zeit(k).trimmed("farb1"), state);
        EXPECT_EQ(b.zeit(k + 1).trimmed("farb1"), state);
    }
    // Player 4 stands on the second row of his pair, so the text stored as winner in record 3 must
    // come from record 4.
    EXPECT_EQ(b.zeit(3).integer("s_nr"), 4);
    EXPECT_EQ(b.zeit(3).str("gew"), b.zeit(4).str("spi"));
    QByteArray after;
    for (int r = b.anfB + 1; r <= b.anfB + 16; ++r) after += b.t.zeit().rawRecord(r);
    EXPECT_EQ(after, other);  // nothing outside the shown block
    EXPECT_TRUE(b.run.changes.marked(store::Changed::Zeit));
    EXPECT_EQ(b.drawn, std::vector<int>{16});
    EXPECT_EQ(b.armed, std::vector<int>{150});

    // a second run finds nothing left to do
    b.run.changes.clear(store::Changed::Zeit);
    freilos_autom(b.ctx);
    EXPECT_FALSE(b.run.changes.marked(store::Changed::Zeit));
}

}  // namespace
