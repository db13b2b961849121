#include "bracket/locks.h"
#include "bracket/context.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "support/test_support.h"
#include "support/tournament.h"

#include <gtest/gtest.h>

using namespace bracket;

namespace {

struct Locks : ::testing::Test {
    testing_support::TempFolder dir;
    testing_support::Tournament t{dir.path()};
    store::RunState run;
    store::FormsetState view;
    Context ctx{t.tables(), t.settings(), run, view, t.desk(), t.clock()};
    int anfA = 0, anfB = 0, anfD = 0;

    Locks() {
        t.participants(60);
        t.discipline("E_A", "Herren", 16).discipline("E_B", "Senioren", 16).discipline("D_A", "Doppel", 16, true);
        // A: 12 - 40 in round 1, the referee 7 plays in A too
        anfA = t.block("E_A", 16, {12, 40, 7, 8});
        // B: 12 in a slot; 40 wins node 5 and waits on the winner side
        anfB = t.block("E_B", 16, {12, 1, 2, 3, 40, 4});
        t.decide(anfB, 5, true);
        // D: the pair 12/40 and the pair 5/6
        anfD = bracket::appendBlock(t.zeit(), "D_A", 16, {{12, 40, "Name12/ Name40"}, {5, 6, "Name5/ Name6"}}, false);
    }
    dbf::Row rec(int r) { return t.zeit().row(r); }
    void show(const QString& code, bool dopp) {
        view.m_disz = code;
        view.dopp = dopp;
    }
    void match(int s1, int s2, int s3, const char* farb) {
        run.s1 = s1;
        run.s2 = s2;
        run.s3 = s3;
        run.farb = QString::fromLatin1(farb);
    }
    void lock(bool on) {
        run.sp_ein = on;
        sperre0(ctx);
    }
};

}  // namespace

TEST_F(Locks, SinglesCallLocksThePlayersEverywhereElseAndReleaseFreesThem) {
    show("E_A", false);
    match(anfA + 1, anfA + 2, anfA + 1, "farb1");
    lock(true);
    // own discipline untouched
    EXPECT_FALSE(rec(anfA + 1).logic("ss"));
    EXPECT_EQ(rec(anfA + 1).integer("ns1"), 0);
    // B: the slot of 12, the past slot of 40 (state "w") and 40's waiting winner side
    EXPECT_TRUE(rec(anfB + 1).logic("ss"));
    EXPECT_EQ(rec(anfB + 1).integer("ns1"), 12);
    EXPECT_TRUE(rec(anfB + 5).logic("ss"));
    EXPECT_EQ(rec(anfB + 5).integer("ns1"), 40);
    EXPECT_TRUE(rec(anfB + 5).logic("sg"));
    EXPECT_EQ(rec(anfB + 5).integer("ns2"), 40);
    // D: a singles player is found where he is a doubles partner too; both members busy = 52
    EXPECT_TRUE(rec(anfD + 1).logic("ss"));
    EXPECT_EQ(rec(anfD + 1).integer("ns1"), 52);
    EXPECT_FALSE(rec(anfD + 2).logic("ss"));
    lock(false);
    for (int r : {anfB + 1, anfB + 5, anfD + 1}) {
        EXPECT_FALSE(rec(r).logic("ss")) << r;
        EXPECT_EQ(rec(r).integer("ns1"), 0) << r;
    }
    EXPECT_FALSE(rec(anfB + 5).logic("sg"));
}

TEST_F(Locks, RefereeIsLockedInHisOwnDisciplineOnlyWhenLosersUmpire) {
    show("E_A", false);
    match(anfA + 1, anfA + 2, anfA + 1, "farb1");
    rec(anfA + 1).setNum("schi", 7);
    t.settings().iri = false;
    lock(true);
    EXPECT_FALSE(rec(anfA + 3).logic("ss"));
    lock(false);
    t.settings().iri = true;
    lock(true);
    EXPECT_TRUE(rec(anfA + 3).logic("ss"));
    EXPECT_EQ(rec(anfA + 3).integer("ns1"), 7);
    EXPECT_TRUE(rec(anfB + 1).logic("ss"));
    lock(false);
    EXPECT_FALSE(rec(anfA + 3).logic("ss"));
    EXPECT_EQ(rec(anfA + 3).integer("ns1"), 0);
    EXPECT_FALSE(rec(anfB + 1).logic("ss"));
}

TEST_F(Locks, DoublesMatchLocksPartnersAndASideStaysLockedUntilEveryReasonIsGone) {
    // the doubles match locks both members of both pairs in the singles
    show("D_A", true);
    match(anfD + 1, anfD + 2, anfD + 1, "farb1");
    lock(true);
    EXPECT_EQ(rec(anfA + 1).integer("ns1"), 12);
    EXPECT_EQ(rec(anfA + 2).integer("ns1"), 40);
    EXPECT_FALSE(rec(anfD + 1).logic("ss"));  // own discipline
    lock(false);

    // two singles matches make both members of the pair busy: 12 + 40
    show("E_A", false);
    match(anfA + 1, anfA + 2, anfA + 1, "farb1");
    rec(anfA + 2).setNum("lfd_nr", 0);  // only 12 plays in A here
    lock(true);
    show("E_B", false);
    match(anfB + 6, anfB + 5, anfB + 6, "farb2");  // 40's winner side vs. an empty side
    lock(true);
    EXPECT_EQ(rec(anfD + 1).integer("ns1"), 52);
    show("E_A", false);
    match(anfA + 1, anfA + 2, anfA + 1, "farb1");
    lock(false);
    EXPECT_TRUE(rec(anfD + 1).logic("ss"));
    EXPECT_EQ(rec(anfD + 1).integer("ns1"), 40);
    show("E_B", false);
    match(anfB + 6, anfB + 5, anfB + 6, "farb2");
    lock(false);
    EXPECT_FALSE(rec(anfD + 1).logic("ss"));
    EXPECT_EQ(rec(anfD + 1).integer("ns1"), 0);
}

TEST_F(Locks, ReleaseAtZeroAndNumberZeroChangeNothing) {
    view.m_disz = "E_A";
    run.sp_ein = false;
    sperre2(ctx, 12, false);
    EXPECT_EQ(rec(anfB + 1).integer("ns1"), 0);
    EXPECT_FALSE(rec(anfB + 1).logic("ss"));
    // a sum that would go below zero ends at zero
    rec(anfB + 1).setNum("ns1", 5);
    rec(anfB + 1).setLogic("ss", true);
    sperre2(ctx, 12, false);
    EXPECT_EQ(rec(anfB + 1).integer("ns1"), 0);
    EXPECT_FALSE(rec(anfB + 1).logic("ss"));
    // number 0: the empty places stay unlocked
    run.sp_ein = true;
    sperre2(ctx, 0, true);
    for (int r = anfA + 1; r <= anfA + 16; ++r) EXPECT_FALSE(rec(r).logic("ss") || rec(r).logic("sg")) << r;
}
