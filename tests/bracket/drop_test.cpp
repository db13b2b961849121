/*
 * Plays drags between the numbered labels of a 16-place bracket page through drop_haupt and checks
 * the match records, referee pool, discipline record and dialogs afterwards. One table of cases
 * drives it all. For each case a new Bench builds a field in its own folder, setup brings it to
 * the wanted state and queues dialog answers, and the drop reads label texts back through caption.
 * Dialogs and the change mark are cleared between setup and drop, so those checks see the drop's
 * effects alone.
 */
#include "bracket/drop.h"
#include "bracket/context.h"
#include "bracket/selection.h"
#include "referees/referee_pool.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "support/test_support.h"
#include "support/tournament.h"

#include <gtest/gtest.h>

#include <functional>

using namespace bracket;
using platform::Answer;

namespace {

// Herren (E_A), a 16 field with the given places, shown whole on the 16-place page.
struct Bench {
    // Members are built in this order and destroyed in reverse: t works in dir's folder, and ctx
    // is made from t, run and view, so it has to stay below them.
    testing_support::TempFolder dir;
    testing_support::Tournament t{dir.path()};
    store::RunState run;
    store::FormsetState view;
    Context ctx{t.tables(), t.settings(), run, view, t.desk(), t.clock()};
    std::vector<int> drawn;
    int anf = 0;

    // places holds the player number of each slot from slot 1 on, with 0 for an empty slot.
    explicit Bench(const std::vector<int>& places, bool mit, bool iri) {
        // The hook keeps the this pointer, so a Bench must not be copied or moved.
        ctx.hooks.feld_anzeigen = [this](int a) { drawn.push_back(a); };
        t.settings().mit = mit;
        t.settings().iri = iri;
        t.participants(20);
        t.discipline("E_A", "Herren", 16);
        anf = t.block("E_A", 16, places);
        EXPECT_TRUE(Disz_x_wahl(ctx, t.tables().cursor("ko_disz"), "E_A"));
        view.p_page = 4;
        drawn.clear();
    }
    // anf is the record just before the block, so k counts from 1 and the same record holds slot k
    // and the winner side of node k.
    dbf::Row zeit(int k) { return t.zeit().row(anf + k); }
    // What label n of the page shows: a slot's name, a winner's name, or the table note of a
    // running match on its winner label.
    QString caption(int n) {
        // The 16 slots sit on odd labels and the 15 nodes on even ones, hence 1 to 31; labels 65
        // and 66 lie outside the tree.
        if (n < 1 || n > 31) return {};
        if (n % 2 == 1) return zeit((n + 1) / 2).trimmed("spi");
        const QString gew = zeit(n / 2).trimmed("gew");
        if (!gew.isEmpty()) return gew;
        // half is the distance from node k to its feeders. For an odd k the players' state is
        // farb1 of record k itself, for a later node farb2 of the upper feeder. Label 8 gives k =
        // 4 and half = 2, so farb2 of record 2 decides.
        const int k = n / 2, half = (k & -k) / 2;
        const bool first = k % 2 == 1;
        const dbf::Row up = zeit(first ? k : k - half);
        return up.trimmed(first ? "farb1" : "farb2") == "r+" ? "< Tisch 2" : QString();
    }
    void drop(int source, int target) {
        drop_haupt(ctx, 4, source, target, [this](int n) { return caption(n); });
    }
    // Joins the raw bytes of the whole table, so a write to any field of any match record shows up
    // in the comparison.
    QByteArray snapshot() {
        QByteArray all;
        for (int r = 1; r <= t.zeit().recordCount(); ++r) all += t.zeit().rawRecord(r);
        return all;
    }
    // The two sides of a match lie in two records, so a state has to be set in both: farb1 for
    // slots, farb2 for winners of the round before.
    void setStates(int a, int b, const char* field, const char* state) {
        zeit(a).setStr(field, state);
        zeit(b).setStr(field, state);
    }
    int freeRowsOf(int nr) {
        dbf::Table& pool = referees::schiris(ctx).table();
        int n = 0;
        for (int r = 1; r <= pool.recordCount(); ++r)
            n += pool.row(r).integer("nrs") == nr && !pool.row(r).logic("erl");
        return n;
    }
};

// Slots 1 to 4 carry labels 1, 3, 5 and 7; nodes 1 and 3 can be played at once, node 2 only after
// both.
const std::vector<int> kFour{1, 2, 3, 4};

TEST(Drop, Dispatcher) {
    struct Case {
        const char* what;
        std::vector<int> places;
        // With mit a match must be called before it is decided; with iri the loser enters the
        // referee pool.
        bool mit, iri;
        std::function<void(Bench&)> setup;
        int source, target;
        std::function<void(Bench&)> check;  // empty: nothing changes and nothing is shown
    };
    // Among the refused drops at the end, label 8 is node 4, which is fed by labels 4 and 12, so
    // label 20 does not belong to it.
    const std::vector<Case> cases = {
        {"bye onto the winner label",
         {1, 0, 3, 4},
         true,
         false,
         {},
         1,
         2,
         [](Bench& b) {
             // Slot 2 is empty, so player 1 goes through uncalled even though mit is on, and no
             // result is asked for.
             EXPECT_EQ(b.zeit(1).integer("g_nr1"), 1);
             EXPECT_EQ(b.zeit(1).trimmed("farb1"), "w");
             EXPECT_EQ(b.zeit(2).trimmed("farb1"), "w");
             EXPECT_TRUE(b.run.changes.marked(store::Changed::Zeit));
             EXPECT_EQ(b.t.desk().shown.size(), 0u);
         }},
        {"winner without calling", kFour, false, false, [](Bench& b) { b.t.desk().results = {"4,5,6"}; }, 3, 2,
         [](Bench& b) {
             EXPECT_EQ(b.zeit(1).integer("g_nr1"), 2);
             EXPECT_EQ(b.zeit(1).trimmed("ergebnis"), "4,5,6");
             EXPECT_EQ(b.zeit(2).trimmed("farb1"), "w");
             EXPECT_EQ(b.t.desk().count("ergebnis"), 1);
             EXPECT_EQ(b.t.desk().count("gewinner"), 0);  // no winner form on a drag
         }},
        {"called match onto its table note", kFour, true, true, [](Bench& b) { b.setStates(1, 2, "farb1", "r+"); }, 1,
         2,
         [](Bench& b) {
             EXPECT_EQ(b.zeit(1).integer("g_nr1"), 1);
             EXPECT_EQ(b.zeit(1).trimmed("ergebnis"), "");  // "ESC": the winner stays
             // Player 2 lost, and iri puts him into the pool even without a result.
             EXPECT_EQ(b.freeRowsOf(2), 1);
             EXPECT_EQ(b.t.desk().count("ergebnis"), 1);
         }},
        {"ready match with calling",
         kFour,
         true,
         false,
         {},
         1,
         2,
         [](Bench& b) {
             // ASSERT, because shown[0] below needs an entry.
             ASSERT_EQ(b.t.desk().count("info"), 1);
             EXPECT_EQ(b.t.desk().shown[0].text, "Spiel zuerst aufrufen !  (kein Zeitplanturnier)");
             EXPECT_EQ(b.t.desk().shown[0].timeoutMs, 1500);
             EXPECT_EQ(b.zeit(1).integer("g_nr1"), 0);
         }},
        {"loser onto the winner label corrects", kFour, true, true,
         [](Bench& b) {
             b.t.decide(b.anf, 1);
             // The answer confirms the correction, then the result form returns the new score.
             // Player 1 turns from winner into loser and so gets the free pool row.
             b.t.desk().answers = {Answer::Yes};
             b.t.desk().results = {"1,2,3"};
         },
         3, 2,
         [](Bench& b) {
             EXPECT_EQ(b.zeit(1).integer("g_nr1"), 2);
             EXPECT_EQ(b.t.desk().messages().size(), 1u);
             EXPECT_EQ(b.zeit(1).trimmed("ergebnis"), "1,2,3");
             EXPECT_EQ(b.freeRowsOf(1), 1);
         }},
        {"correction while the next match is decided", kFour, true, false,
         [](Bench& b) { b.t.decide(b.anf, 1).decide(b.anf, 3).decide(b.anf, 2); }, 3, 2,
         [](Bench& b) {
             ASSERT_EQ(b.t.desk().count("info"), 1);
             EXPECT_EQ(b.t.desk().shown[0].text, "Eingabe nicht zulässig !");
             EXPECT_EQ(b.zeit(1).integer("g_nr1"), 1);
         }},
        {"winner onto his own winner label", kFour, true, true, [](Bench& b) { b.t.decide(b.anf, 1); }, 1, 2, {}},
        {"winner taken back", kFour, false, false, [](Bench& b) { b.t.decide(b.anf, 1); }, 2, 3,
         [](Bench& b) {
             // Label 3 is the loser's slot: the winner can be taken back onto either feeder label,
             // not just his own.
             EXPECT_EQ(b.zeit(1).trimmed("gew"), "");
             EXPECT_EQ(b.zeit(1).integer("g_nr1"), 0);
             EXPECT_EQ(b.zeit(1).trimmed("ergebnis"), "");
             EXPECT_EQ(b.zeit(1).trimmed("farb1"), "g+");
             EXPECT_EQ(b.zeit(2).trimmed("farb1"), "g+");
             EXPECT_TRUE(b.run.changes.marked(store::Changed::Zeit));
         }},
        {"winner taken back, loser leaves the pool", kFour, true, true,
         [](Bench& b) {
             b.t.decide(b.anf, 1);
             b.zeit(1).setStr("ztx", "14:00:00");
             const int row =
                 referees::enterIntoPool(b.ctx, 2, " 1", "14:00:00", "Herren", referees::ReuseRow::Released);
             // The row must exist before the drop, or the count of 0 afterwards would prove
             // nothing.
             ASSERT_GT(row, 0);
             ASSERT_EQ(b.freeRowsOf(2), 1);
         },
         2, 1,
         [](Bench& b) {
             EXPECT_EQ(b.zeit(1).integer("g_nr1"), 0);
             EXPECT_EQ(b.freeRowsOf(2), 0);
         }},
        {"take back while the next match runs",
         kFour,
         true,
         false,
         [](Bench& b) {
             b.t.decide(b.anf, 1).decide(b.anf, 3);
             // The sides of node 2 are the winner sides of records 1 and 3, so this makes the next
             // match a running one.
             b.setStates(1, 3, "farb2", "r+");
         },
         2,
         1,
         {}},
        {"bye taken back",
         {1, 0, 3, 4},
         false,
         false,
         [](Bench& b) {
             b.t.decide(b.anf, 1);
             // A marker text: taking back a bye clears the winner and the states but must leave
             // the result field alone.
             b.zeit(1).setStr("ergebnis", "kept");
         },
         2,
         1,
         [](Bench& b) {
             EXPECT_EQ(b.zeit(1).trimmed("gew"), "");
             EXPECT_EQ(b.zeit(1).trimmed("ergebnis"), "kept");
             EXPECT_EQ(b.zeit(1).trimmed("farb1"), "g+");
             EXPECT_EQ(b.zeit(2).trimmed("farb1"), "g+");
         }},
        {"final taken back clears the champion",
         {1, 0, 0, 0, 0, 0, 0, 0, 9},
         false,
         false,
         [](Bench& b) {
             // Feeders come before their node: round 1 first, then 2, 6 and 10, the semifinals 4
             // and 12, and the final 8.
             for (int k : {1, 3, 5, 7, 9}) b.t.decide(b.anf, k);
             for (int k : {2, 6, 10, 4, 12, 8}) b.t.decide(b.anf, k);
             dbf::Table& d = b.t.tables().cursor("ko_disz").table();
             // Enters player 1 as champion in the discipline record, so that the drop has a number
             // to clear.
             for (int r = 1; r <= d.recordCount(); ++r)
                 if (d.row(r).str("disz") == "E_A") d.row(r).setNum("g1_nr", 1);
         },
         16,
         8,
         [](Bench& b) {
             EXPECT_EQ(b.zeit(8).integer("g_nr1"), 0);
             dbf::Table& d = b.t.tables().cursor("ko_disz").table();
             for (int r = 1; r <= d.recordCount(); ++r)
                 if (d.row(r).str("disz") == "E_A") {
                     EXPECT_EQ(d.row(r).integer("g1_nr"), 0);
                 }
         }},
        {"first column onto first column", kFour, false, false, {}, 1, 5, {}},
        {"winner label onto a foreign label", kFour, false, false, [](Bench& b) { b.t.decide(b.anf, 1); }, 2, 7, {}},
        {"not a feeder of its node", kFour, false, false, [](Bench& b) { b.t.decide(b.anf, 1); }, 8, 20, {}},
        {"empty source", {0, 2}, false, false, {}, 1, 2, {}},
        {"third-place label onto the tree", kFour, false, false, {}, 65, 2, {}},
        {"tree label onto the third-place box", kFour, false, false, {}, 1, 66, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A new Bench per case keeps records, pool and queued answers from leaking into the next
        // one.
        Bench b(k.places, k.mit, k.iri);
        // Calling an empty std::function throws, so cases without a setup are skipped here.
        if (k.setup) k.setup(b);
        b.t.desk().shown.clear();
        b.run.changes.clear(store::Changed::Zeit);
        // Taken after setup, whose own writes must not count as changes.
        const QByteArray before = b.snapshot();
        b.drop(k.source, k.target);
        if (k.check) {
            k.check(b);
        } else {
            EXPECT_EQ(b.snapshot(), before);
            EXPECT_EQ(b.t.desk().shown.size(), 0u);
            EXPECT_FALSE(b.run.changes.marked(store::Changed::Zeit));
        }
    }
}

}  // namespace
