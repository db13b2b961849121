/*
 * Corrects matches that are already decided, either the winner together with the result or the
 * result alone. A winner correction asks for the winner, then, if it is a different one, whether
 * the new loser goes into the referee pool, and then for the result. It is refused once the
 * following match is called or decided. The answers are queued on the desk before each call, and
 * the tests read zeit, the pool, the champion's record, the change mark and the redraws
 * afterwards.
 */
#include "bracket/correction.h"
#include "bracket/context.h"
#include "bracket/selection.h"
#include "referees/referee_pool.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "support/test_support.h"
#include "support/tournament.h"

#include <gtest/gtest.h>

using namespace bracket;
using platform::Answer;

namespace {

// Herren (E_A), a 16 field with participants 1..16 in slots 1..16, shown on the 16-place page;
// losers umpire. Senioren (E_B) holds 2 in slot 1, locked there by another called match.
struct Bench {
    // Declared in the order of need: t uses the path of dir, and ctx is built from t, run and
    // view.
    testing_support::TempFolder dir;
    testing_support::Tournament t{dir.path()};
    store::RunState run;
    store::FormsetState view;
    Context ctx{t.tables(), t.settings(), run, view, t.desk(), t.clock()};
    std::vector<int> drawn;
    int anf = 0, anfB = 0;

    // Participant n stands in slot n, so a number expected in a test is also its slot. The lock
    // set in Senioren belongs to another match and is there to show that a correction does not
    // release it.
    Bench() {
        ctx.hooks.feld_anzeigen = [this](int a) { drawn.push_back(a); };
        t.settings().mit = true;
        t.settings().iri = true;
        t.participants(20);
        t.discipline("E_A", "Herren", 16).discipline("E_B", "Senioren", 16);
        anf = t.fullBlock("E_A", 16, 16);
        anfB = t.block("E_B", 16, {2, 9});
        dbf::Row locked = t.zeit().row(anfB + 1);
        locked.setLogic("ss", true);
        locked.setNum("ns1", 2);
        EXPECT_TRUE(Disz_x_wahl(ctx, t.tables().cursor("ko_disz"), "E_A"));
        view.p_page = 4;
        drawn.clear();
    }
    // Takes the record relative to the Herren block, so zeit(16) is its third-place record.
    dbf::Row zeit(int k) { return t.zeit().row(anf + k); }
    dbf::Table& pool() { return referees::schiris(ctx).table(); }
    // Counts only open duties of this number; used rows are passed over. Zero means the
    // participant is not waiting to umpire.
    int freeRowsOf(int nr) {
        int n = 0;
        for (int r = 1; r <= pool().recordCount(); ++r)
            n += pool().row(r).integer("nrs") == nr && !pool().row(r).logic("erl");
        return n;
    }
    dbf::Row champion() {
        dbf::Table& d = t.tables().cursor("ko_disz").table();
        for (int r = 1; r <= d.recordCount(); ++r)
            if (d.row(r).str("disz") == "E_A") return d.row(r);
        // The test is marked as failed, but the function must still return a row, so the first one
        // stands in.
        ADD_FAILURE();
        return d.row(1);
    }
};
struct Correction : Bench, ::testing::Test {};

TEST_F(Correction, OtherWinnerAsksForThePoolAndTheResultAgain) {
    t.decide(anf, 1);  // 1 beat 2
    // The popup lists the clicked side first: index 1 is participant 2, the loser so far. That
    // makes 1 the new loser, and he is the one the pool question names.
    t.desk().menuChoices = {1};
    t.desk().answers = {Answer::Yes};
    t.desk().results = {"-5,-7,-9"};
    mnu4a_korr_gewinner(ctx, 4, 1, 3);

    ASSERT_EQ(t.desk().count("menu"), 1);
    EXPECT_EQ(t.desk().shown[0].title, "Gewinner:");
    EXPECT_EQ(t.desk().shown[0].items, (QStringList{zeit(1).str("spi"), zeit(2).str("spi")}));
    const auto boxes = t.desk().messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, zeit(1).trimmed("spi") + ":\nin Schiri-Liste aufnehmen ?");
    EXPECT_EQ(boxes[0].title, "ACHTUNG:");
    EXPECT_EQ(boxes[0].buttons, platform::Buttons::YesNo);
    EXPECT_EQ(boxes[0].defaultButton, 1);
    ASSERT_EQ(t.desk().count("ergebnis"), 1);
    EXPECT_EQ(t.desk().shown.back().text, "5,7,9");  // the old result is offered

    EXPECT_EQ(zeit(1).integer("g_nr1"), 2);
    EXPECT_EQ(zeit(1).str("gew"), zeit(2).str("spi"));
    EXPECT_EQ(zeit(1).trimmed("ergebnis"), "-5,-7,-9");
    EXPECT_EQ(zeit(1).trimmed("farb1"), "w");
    EXPECT_EQ(zeit(2).trimmed("farb1"), "w");
    EXPECT_EQ(freeRowsOf(1), 1);  // the new loser umpires
    EXPECT_TRUE(run.changes.marked(store::Changed::Zeit));
    EXPECT_EQ(drawn, std::vector<int>{16});
    // the locks were released when the match was decided; the correction leaves them alone
    EXPECT_TRUE(t.zeit().row(anfB + 1).logic("ss"));
    EXPECT_EQ(t.zeit().row(anfB + 1).integer("ns1"), 2);
}

TEST_F(Correction, SameWinnerAgainOnlyAsksTheResult) {
    t.decide(anf, 1);
    // The same index as in the test before picks the other player here: from label 3 the list is
    // 2, 1, so index 1 is the old winner. With no new loser there is nothing to ask about the
    // pool.
    t.desk().menuChoices = {1};  // from the lower label: the lower player comes first
    t.desk().results = {"1,2,3"};
    mnu4a_korr_gewinner(ctx, 4, 3, 1);
    EXPECT_TRUE(t.desk().messages().empty());
    EXPECT_EQ(zeit(1).integer("g_nr1"), 1);
    EXPECT_EQ(zeit(1).trimmed("ergebnis"), "1,2,3");
    EXPECT_EQ(freeRowsOf(2), 0);
}

TEST_F(Correction, RefusalsChangeNothing) {
    struct Case {
        const char* what;
        std::function<void(Bench&)> setup;
        int n, tag;
        bool refused;  // "Eingabe nicht zulässig !" shown
    };
    const std::vector<Case> cases = {
        {"ready match", [](Bench&) {}, 1, 3, true},
        {"called match", [](Bench& c) { c.zeit(1).setStr("farb1", "r+"), c.zeit(2).setStr("farb1", "r+"); }, 1, 3,
         true},
        {"next match called",
         [](Bench& c) {
             // Records 1 and 3 hold the winners of the first two matches, who meet in node 2.
             // Their state in the second round is farb2; farb1 belongs to the match already
             // played.
             c.t.decide(c.anf, 1).decide(c.anf, 3);
             c.zeit(1).setStr("farb2", "r+"), c.zeit(3).setStr("farb2", "r+");
         },
         1, 3, true},
        {"next match decided", [](Bench& c) { c.t.decide(c.anf, 1).decide(c.anf, 3).decide(c.anf, 2); }, 3, 1, true},
        {"popup closed", [](Bench& c) { c.t.decide(c.anf, 1); }, 1, 3, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A fresh bench for every case, since decided matches cannot be taken back by resetting a
        // field or two.
        Bench c;
        k.setup(c);
        const QByteArray before = [&] {
            QByteArray all;
            for (int r = 1; r <= c.t.zeit().recordCount(); ++r) all += c.t.zeit().rawRecord(r);
            return all;
        }();
        // Closes the popup in the one case that gets that far; the refused ones end before it
        // opens.
        c.t.desk().menuChoices = {-1};
        mnu4a_korr_gewinner(c.ctx, 4, k.n, k.tag);
        EXPECT_EQ(c.t.desk().count("info"), k.refused ? 1 : 0);
        if (k.refused) {
            EXPECT_EQ(c.t.desk().shown[0].text, "Eingabe nicht zulässig !");
        }
        EXPECT_EQ(c.t.desk().count("ergebnis"), 0);
        QByteArray after;
        for (int r = 1; r <= c.t.zeit().recordCount(); ++r) after += c.t.zeit().rawRecord(r);
        EXPECT_EQ(after, before);
        EXPECT_FALSE(c.run.changes.marked(store::Changed::Zeit));
    }
}

TEST_F(Correction, ByeOffersOneNameAndTheEmptyEntryEnds) {
    // An empty name with number 0 makes slot 2 a bye. Choosing that entry ends the correction
    // before the result is asked, and participant 1 stays the winner.
    zeit(2).setStr("spi", "");
    zeit(2).setNum("lfd_nr", 0);
    t.decide(anf, 1);
    t.desk().menuChoices = {1};
    mnu4a_korr_gewinner(ctx, 4, 1, 3);
    EXPECT_EQ(t.desk().count("ergebnis"), 0);
    EXPECT_EQ(zeit(1).integer("g_nr1"), 1);
}

TEST_F(Correction, CorrectingTheFinalChangesTheChampion) {
    for (int round = 1; round <= 4; ++round) t.playRound(anf, 16, round);
    // the final: node 8 with node 4 (participant 1) against node 12 (participant 9)
    ASSERT_EQ(zeit(12).integer("g_nr1"), 9);
    t.desk().menuChoices = {1};
    t.desk().answers = {Answer::No};
    // Leaving the result dialog does not undo the new winner: node 8 and the champion's record
    // still go from 1 to 9.
    t.desk().results = {"ESC"};
    // Labels after the first column are twice their node: 8 is node 4 and 24 is node 12, the two
    // sides of the final.
    mnu4a_korr_gewinner(ctx, 4, 8, 24);
    EXPECT_EQ(zeit(8).integer("g_nr1"), 9);
    EXPECT_EQ(champion().integer("g1_nr"), 9);
    EXPECT_TRUE(zeit(12).trimmed("gew").startsWith(champion().trimmed("gew1_name")));
    EXPECT_EQ(freeRowsOf(1), 0);  // "No": the pool stays
}

TEST_F(Correction, ResultCorrectionWritesTheRecordOfTheLabel) {
    struct Case {
        const char* what;
        int tskip, label;
        QString answer;
        int record;  // block-relative; 0 = nothing written
    };
    // The record is half the label times tskip: label 12 gives 6, and label 2 with tskip 4 gives
    // 4. Label 66 is outside this rule and means the third place, record 16. An empty answer is a
    // valid result and clears the field; only "ESC" writes nothing.
    const std::vector<Case> cases = {
        {"first column", 1, 2, "3,4,5", 1},
        {"later column", 1, 12, "7,8,9", 6},
        {"third place", 1, 66, "1,1,1", 16},
        {"two rounds cut off", 4, 2, "2,2,2", 4},
        {"cleared", 1, 4, "", 2},
        {"cancelled", 1, 2, "ESC", 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Bench c;
        c.run.tskip = k.tskip;
        c.run.tversatz = k.tskip == 4 ? 2 : 0;
        // Every record starts with the same text, so a result written to a wrong record is noticed
        // as well as a missing one.
        for (int r = 1; r <= 16; ++r) c.zeit(r).setStr("ergebnis", "old");
        c.t.desk().results = {k.answer};
        ergebn_korr(c.ctx, 4, k.label, "shown");
        ASSERT_EQ(c.t.desk().count("ergebnis"), 1);
        EXPECT_EQ(c.t.desk().shown[0].text, "shown");
        EXPECT_EQ(c.t.desk().shown[0].title, "Ergebnis korrigieren !");
        for (int r = 1; r <= 16; ++r) EXPECT_EQ(c.zeit(r).trimmed("ergebnis"), r == k.record ? k.answer : "old") << r;
        EXPECT_EQ(c.run.changes.marked(store::Changed::Zeit), k.record != 0);
        EXPECT_EQ(c.drawn.size(), k.record != 0 ? 1u : 0u);
    }
}

TEST_F(Correction, ResultCorrectionNeedsAShownDiscipline) {
    // Without a shown discipline a label has no record to go to, so not even the dialog may open.
    view.tStart.reset();
    ergebn_korr(ctx, 4, 2, "");
    EXPECT_TRUE(t.desk().shown.empty());
}

}  // namespace
