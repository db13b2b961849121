#include "bracket/repair.h"
#include "bracket/context.h"
#include "bracket/model.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "support/test_support.h"
#include "support/tournament.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

using namespace bracket;

namespace {

// A tournament after a crash, with the facts that survive it (the table list and the winners)
// and everything derived from them wrong or stale.
//   E_A 16: rounds 1-3 played (upper player wins); the final 1 - 9 runs at table 1 (referee 30),
//           the third place 5 - 13 at table 2 (referee 31).
//   E_B 16 (stored size 32): slots 21 22 1 9 5 13 25 26 30 ...; node 1 (21 - 22) runs at
//           table 3 with referee 5; node 3 decided (1 wins); node 7 (25 - 26) carries a call but
//           has no table row.
//   E_C: 20 records (no field size), slot 20 has the name of participant 0.
//   Table 4: a key that only a node of other players holds; table 5: the key of E_A's final
//   under E_B.
struct Repair : ::testing::Test {
    testing_support::TempFolder dir;
    testing_support::Tournament t{dir.path()};
    store::RunState run;
    store::FormsetState view;
    Context ctx{t.tables(), t.settings(), run, view, t.desk(), t.clock()};
    int anfA = 0, anfB = 0, anfC = 0;
    int pool30 = 0, pool5 = 0, pool40 = 0, poolStale = 0;

    Repair() {
        t.settings().mit = true;
        t.settings().iri = true;
        t.settings().platz_3_spiel = true;
        t.participants(60);
        t.discipline("E_A", "Herren", 16).discipline("E_B", "Damen", 32).discipline("E_C", "Jugend", 16);
        anfA = t.fullBlock("E_A", 16, 16);
        t.playRound(anfA, 16, 1).playRound(anfA, 16, 2).playRound(anfA, 16, 3);
        anfB = t.block("E_B", 16, {21, 22, 1, 9, 5, 13, 25, 26, 30, 32, 33, 34, 35, 36, 37, 38});
        t.decide(anfB, 3);
        std::vector<int> c;
        for (int i = 41; i <= 59; ++i) c.push_back(i);
        anfC = t.block("E_C", 20, c);
        zeit(anfC + 20).setStr("spi", "  0-Name0");
        zeit(anfC + 19).setStr("gew", "/" + QString(10, ' '));

        t.playingTables(5);
        call(1, "E_A", "Herren", "14:00:00", 1, 9, 30, anfA + 8);
        call(2, "E_A", "Herren", "14:01:00", 5, 13, 31, anfA + 16);
        call(3, "E_B", "Damen", "14:02:00", 21, 22, 5, anfB + 1);
        call(4, "E_B", "Damen", "13:00:00", 25, 26, 40, 0);
        call(5, "E_B", "Damen", "14:00:00", 1, 9, 0, 0);
        zeit(anfB + 7).setStr("ztx", "12:00:00");  // a call whose table row is lost
        zeit(anfB + 3).setStr("ztx", "13:00:00");  // table 4's key on a node of other players

        const QDateTime now = t.clock().current;
        pool30 = t.poolRow(30, now.addSecs(-900));
        pool5 = t.poolRow(5, now.addSecs(-600));
        pool40 = t.poolRow(40, now.addSecs(-300));
        poolStale = t.poolRow(25, now.addSecs(-60));
        pool().row(poolStale).setStr("ztx", "13:00:00");
        pool().row(poolStale).setLogic("spielt", true);

        crashStates(7);
        view.m_disz = "E_B";
        view.dopp = false;
        run.farb = "farb1";
        view.tStart = 99;
    }
    dbf::Row zeit(int r) { return t.zeit().row(r); }
    dbf::Table& table(const QString& name) {
        if (!t.tables().find(name)) t.tables().open(name);
        return t.tables().cursor(name).table();
    }
    dbf::Table& spiele() { return table("spiele"); }
    dbf::Table& pool() { return table("schiris"); }
    dbf::Table& disz() { return table("ko_disz"); }
    int diszRow(const QString& code) {
        for (int r = 1; r <= disz().recordCount(); ++r)
            if (disz().row(r).str("disz") == code) return r;
        return 0;
    }
    // A table row as a call writes it; node 0 = no node carries the key.
    void call(int tisch, const QString& code, const QString& name, const QString& key, int nr1, int nr2, int nrs,
              int node) {
        dbf::Row row = spiele().row(tisch);
        row.setStr("ztx", key);
        row.setStr("disz", code);
        row.setStr("feld", name);
        row.setStr("kw", "H");
        row.setStr("zeit", key.left(5));
        row.setNum("nr1", nr1);
        row.setNum("nr2", nr2);
        row.setNum("nrs", nrs);
        row.setStr("na_1", QString("Name%1").arg(nr1));
        row.setStr("na_2", QString("Name%1").arg(nr2));
        row.setStr("schiri", QString("Name%1").arg(nrs));
        if (node == 0) return;
        zeit(node).setStr("ztx", key);
        zeit(node).setNum("schi", nrs);
        zeit(node).setStr("t_1", dbf::rightAligned(tisch, 2));
    }
    // Every state and lock scrambled.
    void crashStates(unsigned seed) {
        std::mt19937 rnd(seed);
        const char* states[] = {"g+", "r+", "w", ""};
        for (int r = 1; r <= t.zeit().recordCount(); ++r) {
            dbf::Row z = zeit(r);
            z.setStr("farb1", states[rnd() % 4]);
            z.setStr("farb2", states[rnd() % 4]);
            z.setLogic("ss", rnd() % 2);
            z.setNum("ns1", rnd() % 50);
            z.setLogic("sg", rnd() % 2);
            z.setNum("ns2", rnd() % 50);
        }
        for (int p = 1; p <= pool().recordCount(); ++p) {
            pool().row(p).setStr("im_turnier", "DD");
            pool().row(p).setStr("name", pool().row(p).str("name").left(37) + "DD");
        }
    }
    QByteArray snapshot(const QString& name) {
        dbf::Table& tab = name == "zeit" ? t.zeit() : table(name);
        QByteArray all;
        for (int r = 1; r <= tab.recordCount(); ++r) all += tab.rawRecord(r);
        return all;
    }
    QByteArray all() { return snapshot("zeit") + snapshot("spiele") + snapshot("schiris") + snapshot("ko_disz"); }
    QString state(int r, const char* f) { return zeit(r).trimmed(f); }
};

}  // namespace

TEST_F(Repair, CrashedTournamentGetsStatesFromTheTableListAndTheWinners) {
    korr_hpt(ctx);

    // E_A: rounds 1 to 3 decided, the final and the third place running, the champion's side open
    for (int k = 1; k <= 16; ++k) EXPECT_EQ(state(anfA + k, "farb1"), "w") << k;
    for (int k : {1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15}) EXPECT_EQ(state(anfA + k, "farb2"), "w") << k;
    EXPECT_EQ(state(anfA + 4, "farb2"), "r+");
    EXPECT_EQ(state(anfA + 12, "farb2"), "r+");
    EXPECT_EQ(state(anfA + 8, "farb2"), "g+");
    EXPECT_EQ(state(anfA + 16, "farb2"), "r+");

    // E_B: node 1 running, node 3 decided with its winner waiting, the call without a table row ready
    EXPECT_EQ(state(anfB + 1, "farb1"), "r+");
    EXPECT_EQ(state(anfB + 2, "farb1"), "r+");
    EXPECT_EQ(state(anfB + 3, "farb1"), "w");
    EXPECT_EQ(state(anfB + 4, "farb1"), "w");
    EXPECT_EQ(state(anfB + 3, "farb2"), "g+");
    for (int k : {5, 6, 7, 8}) EXPECT_EQ(state(anfB + k, "farb1"), "g+") << k;
    for (int k = 1; k <= 20; ++k) {
        EXPECT_EQ(state(anfC + k, "farb1"), "g+") << k;
        EXPECT_EQ(state(anfC + k, "farb2"), "g+") << k;
    }

    // locks: the players of a running match everywhere else, its referee everywhere
    struct Lock {
        int rec;
        const char* flag;
        const char* sum;
        int value;
    };
    const Lock locks[] = {
        {anfB + 3, "ss", "ns1", 1},      // final player 1
        {anfB + 4, "ss", "ns1", 9},      // final player 9
        {anfB + 3, "sg", "ns2", 1},      // 1's winner side in E_B
        {anfB + 5, "ss", "ns1", 5 + 5},  // third-place player 5 who also umpires E_B
        {anfB + 6, "ss", "ns1", 13},     // third-place player 13
        {anfB + 9, "ss", "ns1", 30},     // the final's referee
        {anfA + 5, "ss", "ns1", 5},      // E_B's referee in E_A: his slot and winner sides
        {anfA + 5, "sg", "ns2", 5},     {anfA + 6, "sg", "ns2", 5},
        {anfA + 1, "ss", "ns1", 0},  // own discipline: the players stay free
        {anfA + 4, "sg", "ns2", 0},     {anfB + 1, "ss", "ns1", 0},
        {anfB + 7, "ss", "ns1", 0},
    };
    for (const Lock& l : locks) {
        EXPECT_EQ(zeit(l.rec).integer(l.sum), l.value) << l.rec << " " << l.sum;
        EXPECT_EQ(zeit(l.rec).logic(l.flag), l.value != 0) << l.rec << " " << l.flag;
    }
    int lockedSides = 0;
    for (int r = 1; r <= t.zeit().recordCount(); ++r) lockedSides += zeit(r).logic("ss") + zeit(r).logic("sg");
    EXPECT_EQ(lockedSides, 9);

    // table rows: the two rows no bracket holds are emptied, tisch and erl stay
    EXPECT_EQ(run.ct, 3);
    for (int tisch : {4, 5}) {
        dbf::Row row = spiele().row(tisch);
        for (const char* f :
             {"zeit", "na_1", "na_2", "feld", "schiri", "ztx", "nr1", "nr1p", "nr2", "nr2p", "nrs", "disz", "kw"})
            EXPECT_TRUE(row.isEmpty(f)) << tisch << " " << f;
        EXPECT_EQ(row.str("tisch"), dbf::rightAligned(tisch, 2));
    }
    EXPECT_EQ(spiele().row(1).trimmed("ztx"), "14:00:00");

    // pool: the stale key's row is done; busy is who is on a table
    EXPECT_TRUE(pool().row(poolStale).logic("erl"));
    EXPECT_FALSE(pool().row(poolStale).logic("spielt"));
    EXPECT_TRUE(pool().row(pool30).logic("spielt"));
    EXPECT_TRUE(pool().row(pool5).logic("spielt"));
    EXPECT_FALSE(pool().row(pool40).logic("spielt"));
    // letters: 30 ready in E_B; 5 ready in E_B and a semifinal loser of E_A's open third place,
    // which goes into im_turnier only; 40 is out everywhere
    EXPECT_EQ(pool().row(pool30).str("im_turnier"), "E ");
    EXPECT_EQ(pool().row(pool30).str("name").mid(37), "E ");
    EXPECT_EQ(pool().row(pool5).str("im_turnier"), "EE");
    EXPECT_EQ(pool().row(pool5).str("name").mid(37), "E ");
    EXPECT_EQ(pool().row(pool40).str("im_turnier"), "  ");
    EXPECT_EQ(pool().row(pool40).str("name").mid(37), "  ");

    // third-place pair of the running third place
    EXPECT_EQ(view.platz3_spi_nr1, 5);
    EXPECT_EQ(view.platz3_spi_nr2, 13);

    // names of participant 0 and of an empty pair vanish
    EXPECT_TRUE(zeit(anfC + 20).trimmed("spi").isEmpty());
    EXPECT_TRUE(zeit(anfC + 19).trimmed("gew").isEmpty());

    // field sizes: E_B corrected; E_C keeps its size and flag and is named in the one message
    EXPECT_EQ(disz().row(diszRow("E_B")).integer("feld"), 16);
    EXPECT_EQ(disz().row(diszRow("E_C")).integer("feld"), 16);
    EXPECT_TRUE(disz().row(diszRow("E_C")).logic("akt"));
    const auto msgs = t.desk().messages();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].title, "Disziplin-Daten-Fehler:");
    EXPECT_TRUE(msgs[0].text.contains("Jugend (E_C): 20 Plätze")) << msgs[0].text;
    EXPECT_FALSE(msgs[0].text.contains("E_B"));

    // the remembered discipline is sound now and shown again; the results display gets the bracket
    EXPECT_EQ(view.m_disz, QString("E_B"));
    EXPECT_EQ(view.anf, anfB);
    EXPECT_EQ(view.m_feld, 16);
    EXPECT_EQ(run.farb, "farb1");
    EXPECT_TRUE(run.changes.marked(store::Changed::Zeit));
    EXPECT_TRUE(t.tables().isOpen("ko_teiln"));
    EXPECT_EQ(t.tables().cursor("ko_teiln").order(), "lfd_nr");
    EXPECT_EQ(t.tables().cursor("spiele").recno(), 1);
}

TEST_F(Repair, SecondRunChangesNoFieldValue) {
    korr_hpt(ctx);
    const QByteArray once = all();
    korr_hpt(ctx);
    EXPECT_EQ(all(), once);
}

TEST_F(Repair, AnyScrambleOfStatesAndLocksRepairsToTheSameTables) {
    korr_hpt(ctx);
    const QByteArray zeitOnce = snapshot("zeit"), poolOnce = snapshot("schiris"), spieleOnce = snapshot("spiele");
    for (unsigned seed : {1u, 2u, 3u}) {
        crashStates(seed);
        korr_hpt(ctx);
        EXPECT_EQ(snapshot("zeit"), zeitOnce) << seed;
        EXPECT_EQ(snapshot("schiris"), poolOnce) << seed;
        EXPECT_EQ(snapshot("spiele"), spieleOnce) << seed;
    }
}

TEST_F(Repair, ADisciplineWhoseBlockIsNotSoundIsNoLongerShown) {
    view.m_disz = "E_C";
    view.anf = anfC;
    korr_hpt(ctx);
    EXPECT_EQ(view.m_disz, QString());
    EXPECT_FALSE(view.tStart.has_value());
    EXPECT_FALSE(view.anf.has_value());
}

TEST_F(Repair, WithoutCallingNoSideRunsAndTheTableListStays) {
    t.settings().mit = false;
    run.ct = 7;
    const QByteArray rows = snapshot("spiele");
    korr_hpt(ctx);
    for (int r = 1; r <= t.zeit().recordCount(); ++r) {
        EXPECT_NE(state(r, "farb1"), "r+") << r;
        EXPECT_NE(state(r, "farb2"), "r+") << r;
        EXPECT_FALSE(zeit(r).logic("ss") || zeit(r).logic("sg")) << r;
    }
    EXPECT_EQ(snapshot("spiele"), rows);
    EXPECT_EQ(run.ct, 7);
}

TEST(RepairEmpty, EmptyZeitFreesEveryTableAndDoneTheirPoolRows) {
    testing_support::TempFolder dir;
    testing_support::Tournament t{dir.path()};
    store::RunState run;
    store::FormsetState view;
    Context ctx{t.tables(), t.settings(), run, view, t.desk(), t.clock()};
    for (bool mit : {true, false}) {
        t.settings().mit = mit;
        t.playingTables(2);
        dbf::Table& sp = t.tables().cursor("spiele").table();
        sp.row(2).setStr("ztx", "10:00:00");
        sp.row(2).setStr("disz", "E_A");
        sp.row(2).setNum("nr1", 3);
        sp.row(2).setNum("nr2", 4);
        const int p = t.poolRow(7, t.clock().current);
        t.tables().cursor("schiris").table().row(p).setStr("ztx", "10:00:00");
        run.ct = 1;
        korr_hpt(ctx);
        dbf::Table& sp2 = t.tables().cursor("spiele").table();
        EXPECT_TRUE(sp2.row(2).isEmpty("ztx")) << mit;
        EXPECT_TRUE(sp2.row(2).isEmpty("nr1")) << mit;
        EXPECT_EQ(run.ct, 0) << mit;
        EXPECT_TRUE(t.tables().cursor("schiris").table().row(p).logic("erl")) << mit;
        EXPECT_EQ(view.m_disz, QString());
    }
}

// The decided-match rules on one small bracket each, without calling.
TEST(RepairDecided, FirstRoundPairsAndWinnerSidesFollowTheWinners) {
    struct Case {
        const char* what;
        std::vector<int> decided;         // nodes, upper player wins
        std::vector<int> clearedWinners;  // winner names removed afterwards (a half-written entry)
        std::vector<int> farb1W;          // slots expected "w"
        std::vector<int> farb2W;          // winner sides expected "w"
    };
    const Case cases[] = {
        {"nothing played", {}, {}, {}, {}},
        {"one first-round match", {1}, {}, {1, 2}, {}},
        {"second round", {1, 3, 2}, {}, {1, 2, 3, 4}, {1, 3}},
        // node 2 took 3 through a bye: pair (1, 2) has no winner of its own
        {"pair decided through its even node alone", {3, 2}, {}, {1, 2, 3, 4}, {1, 3}},
        {"first-round winner lost in a half-written entry", {1, 3, 2}, {1}, {1, 2, 3, 4}, {1, 3}},
        {"final decided: the champion's side stays open",
         {1, 3, 5, 7, 9, 11, 13, 15, 2, 6, 10, 14, 4, 12, 8},
         {},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
         {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15}},
    };
    for (const Case& c : cases) {
        testing_support::TempFolder dir;
        testing_support::Tournament t{dir.path()};
        store::RunState run;
        store::FormsetState view;
        Context ctx{t.tables(), t.settings(), run, view, t.desk(), t.clock()};
        t.participants(16);
        t.discipline("E_A", "Herren", 16);
        const int anf = t.fullBlock("E_A", 16, 16);
        for (int k : c.decided) t.decide(anf, k);
        for (int k : c.clearedWinners) t.zeit().row(anf + k).blank("gew");
        korr_hpt(ctx);
        for (int k = 1; k <= 16; ++k) {
            const bool w1 = std::find(c.farb1W.begin(), c.farb1W.end(), k) != c.farb1W.end();
            const bool w2 = std::find(c.farb2W.begin(), c.farb2W.end(), k) != c.farb2W.end();
            EXPECT_EQ(t.zeit().row(anf + k).trimmed("farb1"), w1 ? "w" : "g+") << c.what << " slot " << k;
            EXPECT_EQ(t.zeit().row(anf + k).trimmed("farb2"), w2 ? "w" : "g+") << c.what << " node " << k;
        }
    }
}

TEST(RepairFieldSizes, OnlyFieldSizesAreStoredAndEveryOtherLengthIsNamed) {
    struct Case {
        std::vector<int> runs;  // lengths of the runs of E_A, E_B between them when several
        int stored;
        bool named;
    };
    const Case cases[] = {
        {{16}, 16, false}, {{64}, 64, false}, {{20}, 32, true},     {{48}, 32, true},
        {{15}, 32, true},  {{600}, 32, true}, {{16, 16}, 32, true},
    };
    for (const Case& c : cases) {
        testing_support::TempFolder dir;
        testing_support::Tournament t{dir.path()};
        store::RunState run;
        store::FormsetState view;
        Context ctx{t.tables(), t.settings(), run, view, t.desk(), t.clock()};
        t.discipline("E_A", "Herren", 32).discipline("E_B", "Damen", 16);
        for (size_t i = 0; i < c.runs.size(); ++i) {
            if (i > 0) t.block("E_B", 16, {});
            t.block("E_A", c.runs[i], {});
        }
        // a discipline with records but without a name gets its code
        t.block("D_C", 16, {});
        korr_hpt(ctx);
        dbf::Table& d = t.tables().cursor("ko_disz").table();
        for (int r = 1; r <= d.recordCount(); ++r) {
            dbf::Row row = d.row(r);
            if (row.str("disz") == "E_A") {
                EXPECT_EQ(row.integer("feld"), c.stored) << c.runs.front();
                EXPECT_TRUE(row.logic("akt"));
            }
            if (row.str("disz") == "D_C") {
                EXPECT_EQ(row.trimmed("bemerkung"), "D_C");
                EXPECT_EQ(row.integer("feld"), 16);
                EXPECT_TRUE(row.logic("akt"));
            }
        }
        const auto msgs = t.desk().messages();
        ASSERT_EQ(msgs.size(), c.named ? 1u : 0u) << c.runs.front();
        if (c.named) {
            QStringList parts;
            for (int l : c.runs) parts << QString::number(l);
            EXPECT_TRUE(msgs[0].text.contains("Herren (E_A): " + parts.join(" + ") + " Plätze")) << msgs[0].text;
        }
    }
}

TEST(RepairChampion, AChampionKeepsOnlyTheLettersOfDisciplinesWithoutAChampion) {
    testing_support::TempFolder dir;
    testing_support::Tournament t{dir.path()};
    store::RunState run;
    store::FormsetState view;
    Context ctx{t.tables(), t.settings(), run, view, t.desk(), t.clock()};
    t.participants(20);
    t.discipline("E_A", "Herren", 16).discipline("E_B", "Damen", 16);
    const int anf = t.fullBlock("E_A", 16, 16);
    for (int round = 1; round <= 4; ++round) t.playRound(anf, 16, round);
    t.block("E_B", 16, {1, 2});
    dbf::Table& d = t.tables().cursor("ko_disz").table();
    for (int r = 1; r <= d.recordCount(); ++r)
        if (d.row(r).str("disz") == "E_A") d.row(r).setNum("g1_nr", 1);
    const int row1 = t.poolRow(1, t.clock().current), row2 = t.poolRow(2, t.clock().current);
    korr_hpt(ctx);
    dbf::Table& pool = t.tables().cursor("schiris").table();
    // 1 stands ready on the champion's side of E_A and in E_B; 2 only in E_B
    EXPECT_EQ(pool.row(row1).str("im_turnier"), "E ");
    EXPECT_EQ(pool.row(row1).str("name").mid(37), "E ");
    EXPECT_EQ(pool.row(row2).str("im_turnier"), "E ");
    EXPECT_EQ(t.zeit().row(anf + 8).trimmed("farb2"), "g+");
}

// A person's letters from every side where he stands ready, also as a doubles partner: the
// first one found and the last one, in im_turnier and in the display line.
TEST(RepairLetters, FirstAndLastDisciplineWhereThePersonStandsReady) {
    testing_support::TempFolder dir;
    testing_support::Tournament t{dir.path()};
    store::RunState run;
    store::FormsetState view;
    Context ctx{t.tables(), t.settings(), run, view, t.desk(), t.clock()};
    t.participants(20);
    t.discipline("E_A", "Herren", 16).discipline("D_A", "Doppel", 16, true).discipline("E_B", "Jugend", 16);
    t.fullBlock("E_A", 16, 16);
    const int anfD = t.block("D_A", 16, {17, 5, 4, 6});
    for (auto [slot, partner] : {std::pair{1, 3}, {2, 18}, {3, 20}, {4, 19}})
        t.zeit().row(anfD + slot).setNum("p_nr", partner);
    t.block("E_B", 16, {4, 19});
    const struct {
        int nr;
        const char* letters;
    } cases[] = {
        {3, "ED"},   // E_A, and D_A as the partner
        {5, "ED"},   // E_A, and D_A as the player
        {4, "EE"},   // E_A, D_A, E_B: the first and the last
        {17, "D "},  // D_A only
        {18, "D "},  // D_A only, as the partner
        {19, "DE"},  // D_A as the partner, then E_B
        {1, "E "},
    };
    std::map<int, int> rows;
    for (const auto& c : cases) rows[c.nr] = t.poolRow(c.nr, t.clock().current);
    korr_hpt(ctx);
    dbf::Table& pool = t.tables().cursor("schiris").table();
    for (const auto& c : cases) {
        EXPECT_EQ(pool.row(rows[c.nr]).str("im_turnier"), c.letters) << c.nr;
        EXPECT_EQ(pool.row(rows[c.nr]).str("name").mid(37), c.letters) << c.nr;
    }
}
