/*
 * These tests establish who is still in play and what the choice for the watch list shows.
 * openPlaces looks at both sides of each record in a block: the slot with its partner, whose state
 * is farb1, and the winner with partner, whose state is farb2. beobCandidates counts such places
 * per player, leaves them in a work table and returns sorted lines, while list_anzeige names the
 * disciplines of one player. Blocks and decided matches come from the tournament helper.
 */
#include "views/watched_players.h"

#include "support/test_support.h"
#include "support/tournament.h"

#include <gtest/gtest.h>

using namespace views;

namespace {

struct Watched : ::testing::Test {
    testing_support::TempFolder dir;
    testing_support::Tournament t{dir.path()};
    void SetUp() override { t.participants(40); }
    // k runs from 1 because the block's start is the record before its first one.
    dbf::Row rec(int anf, int k) { return t.zeit().row(anf + k); }
    std::vector<OpenPlace> placesOf(int nr) { return openPlaces(t.zeit(), {nr}); }
};

}  // namespace

TEST_F(Watched, AnOpenPositionIsASideHoldingThePlayerThatIsNotDecided) {
    t.discipline("E_A", "Herren", 16);
    t.discipline("D_A", "Doppel", 16, true);
    const int a = t.fullBlock("E_A", 16, 16);
    const int d = t.fullBlock("D_A", 16, 16);
    // Slot k gets partner 20 + k, so slot 5 already holds 25, the number the partner cases ask
    // for.
    for (int k = 1; k <= 16; ++k) rec(d, k).setNum("p_nr", 20 + k);
    const struct {
        const char* what;
        int anf, k;
        const char* field;
        int nr;
        const char* farb;
        const char* state;
        bool open;
    } cases[] = {
        {"ready slot", a, 3, "lfd_nr", 3, "farb1", "g+ ", true},
        {"called slot", a, 3, "lfd_nr", 3, "farb1", "r+ ", true},
        {"blank state", a, 3, "lfd_nr", 3, "farb1", "   ", true},
        {"decided slot", a, 3, "lfd_nr", 3, "farb1", "w  ", false},
        {"partner's slot", d, 5, "p_nr", 25, "farb1", "g+ ", true},
        {"partner's decided slot", d, 5, "p_nr", 25, "farb1", "w  ", false},
        {"winner side", a, 7, "g_nr1", 30, "farb2", "g+ ", true},
        {"partner's winner side", d, 7, "g_nr2", 31, "farb2", "r+ ", true},
        {"decided winner side", a, 7, "g_nr1", 30, "farb2", "w  ", false},
    };
    for (const auto& c : cases) {
        dbf::Row r = rec(c.anf, c.k);
        // The number and state are saved and put back at the end of the pass, so each case starts
        // from the same two blocks.
        const long long before = r.integer(c.field);
        const QString state = r.str(c.farb);
        r.setNum(c.field, c.nr);
        r.setStr(c.farb, c.state);
        const std::vector<OpenPlace> p = placesOf(c.nr);
        const bool winner = QString(c.farb) == "farb2";
        const OpenPlace want{c.nr, c.anf == a ? "E_A" : "D_A", c.k, winner};
        // The wanted place is counted instead of comparing the whole list, because a player can
        // hold others: 3 also stands in slot 3 of the doubles.
        EXPECT_EQ(std::count(p.begin(), p.end(), want) == 1, c.open) << c.what;
        r.setNum(c.field, double(before));
        r.setStr(c.farb, state);
    }
    // the champion keeps an open position on the final's winner side; 1 and 2 also play doubles
    for (int round = 1; round <= 4; ++round) t.playRound(a, 16, round);
    EXPECT_EQ(placesOf(1), (std::vector<OpenPlace>{{1, "E_A", 8, true}, {1, "D_A", 1, false}}));
    EXPECT_EQ(placesOf(2), (std::vector<OpenPlace>{{2, "D_A", 2, false}}));  // out of the singles
}

TEST_F(Watched, ChoiceListsPlayersInSeveralDisciplinesFirstWithTheirLine) {
    t.discipline("E_A", "Herren", 16);
    t.discipline("E_B", "Senioren", 16);
    t.discipline("E_C", "Jugend", 16);
    // 7 stands in all three, 3 and 4 in two, the rest in one; 2 is out of Herren
    const int a = t.block("E_A", 16, {7, 2, 3, 4, 5, 6});
    // The 0 leaves slot 4 empty and moves 8 to slot 5; an empty slot must not turn up as a
    // candidate.
    t.block("E_B", 16, {7, 3, 4, 0, 8});
    t.block("E_C", 16, {7, 9});
    t.decide(a, 1);  // 7 beats 2: 7 stands on the winner side of node 1
    dbf::Table& teiln = t.tables().cursor("ko_teiln").table();
    teiln.row(3).setStr("name", "Zander");  // 3 and 4 ordered by name: Ärmel before Zander
    teiln.row(4).setStr("name", "Ärmel");
    const std::vector<platform::WatchCandidate> c = beobCandidates(t.tables());
    std::vector<std::pair<int, int>> order;
    for (const auto& w : c) order.push_back({w.lfd_nr, w.anz_disz});
    // More disciplines come first and equal counts go by name. By bare character code Ä would
    // stand behind Z and put 3 before 4.
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{7, 3}, {4, 2}, {3, 2}, {5, 1}, {6, 1}, {8, 1}, {9, 1}}));
    EXPECT_EQ(c[0].line, QString("7§Name7         §Vorname7  §Verein2       § 3"));
    EXPECT_EQ(c[1].line, QString("4§Ärmel         §Vorname4  §Verein4       § 2"));
    // the work table holds one row per open position, for a look afterwards
    dbf::TablePtr work = dbf::Table::open(t.tables().pathOf("tmp_Beob0"), dbf::OpenMode::Shared);
    // Rows are places, not players: seven players give 11 rows, three of them for 7. Player 2 has
    // none, since his slot was decided by the loss.
    EXPECT_EQ(work->recordCount(), 3 + 2 + 2 + 1 + 1 + 1 + 1);
    EXPECT_TRUE(work->hasField("Lfd_Nr") && work->hasField("farb1") && work->hasField("farb2"));
}

TEST_F(Watched, NobodyInPlayGivesAnEmptyChoice) {
    t.discipline("E_A", "Herren", 16);
    const int a = t.block("E_A", 16, {1, 2});
    for (int round = 1; round <= 4; ++round) t.playRound(a, 16, round);
    // The winner side of the final would keep player 1 in play, so it is marked decided by hand to
    // leave nobody.
    rec(a, 8).setStr("farb2", "w");
    EXPECT_TRUE(beobCandidates(t.tables()).empty());
    // Even without a player the line starts with its number and separator, so the number can be
    // read from it in the usual way.
    EXPECT_EQ(beobLine(0, "", "", "", 0).left(2), "0§");
}

TEST_F(Watched, TheDisciplinesWindowLeavesOutDecidedDisciplines) {
    t.discipline("E_A", "Herren", 16);
    t.discipline("E_B", "Alte Herren", 16);
    t.discipline("E_C", "Mixed", 16);
    const int a = t.block("E_A", 16, {1, 2});
    t.block("E_B", 16, {1, 3});
    t.block("E_C", 16, {4, 1});
    for (int round = 1; round <= 4; ++round) t.playRound(a, 16, round);
    // 1 is the champion of Herren: still counted in the choice, not listed in the window
    t.tables().cursor("ko_disz").table().row(1).setStr("gew1_name", "Name1");
    // The recorded winner takes Herren out of this list, although the open winner side of its
    // final still counts in the choice and gives 3 there.
    EXPECT_EQ(list_anzeige(t.tables(), 1), (QStringList{"Alte Herren", "Mixed"}));
    EXPECT_EQ(beobCandidates(t.tables()).front().anz_disz, 3);
    // Player 2 lost to 1 in Herren and stands in no other block; 0 stands for no player.
    EXPECT_TRUE(list_anzeige(t.tables(), 2).isEmpty());
    EXPECT_TRUE(list_anzeige(t.tables(), 0).isEmpty());
}
