#include "views/mini_paint.h"

#include "support/test_support.h"
#include "support/tournament.h"

#include <gtest/gtest.h>

using namespace views;

namespace {

constexpr Rgb kGrey16{170, 170, 170}, kGrey64{196, 196, 196};

}  // namespace

TEST(MiniColours, TheFirstRuleThatAppliesWinsInBothPalettes) {
    const Rgb lock16{70, 70, 255}, lock64{0, 120, 240}, ready16{50, 255, 50}, ready64{0, 255, 0};
    const Rgb called16{255, 55, 55}, called64{255, 128, 128};
    const struct {
        bool named, locked;
        const char* state;
        Rgb small, large;
    } cases[] = {
        {false, false, "g+ ", kWhite, kWhite},  // no player: white whatever the state
        {false, true, "r+ ", kWhite, kWhite},     {false, true, "w  ", kWhite, kWhite},
        {true, true, "g+ ", lock16, lock64},  // a lock over every state
        {true, true, "r+ ", lock16, lock64},      {true, true, "w  ", lock16, lock64},
        {true, false, "g+ ", ready16, ready64},   {true, false, "g+", ready16, ready64},
        {true, false, "r+ ", called16, called64}, {true, false, "w  ", kGrey16, kGrey64},
        {true, false, "   ", kGrey16, kGrey64},   {true, false, "g", kGrey16, kGrey64},  // two characters are compared
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sideColour(Palette::Small, c.named, c.locked, c.state), c.small) << c.named << c.locked << c.state;
        EXPECT_EQ(sideColour(Palette::Large, c.named, c.locked, c.state), c.large) << c.named << c.locked << c.state;
    }
}

TEST(MiniColours, ThirdPlaceCells) {
    const struct {
        bool decided, locked;
        const char* state;
        Rgb colour;
    } cases[] = {
        {false, true, "r+ ", kWhite},  // an open semifinal: white
        {true, true, "g+ ", {0, 170, 255}},    {true, true, "w  ", {0, 170, 255}},    {true, false, "g+ ", {0, 255, 0}},
        {true, false, "r+ ", {255, 128, 128}}, {true, false, "w  ", {245, 245, 245}},
    };
    for (const auto& c : cases) EXPECT_EQ(thirdCandidateColour(c.decided, c.locked, c.state), c.colour) << c.state;
    EXPECT_EQ(thirdWinnerColour(false), kWhite);
    EXPECT_EQ(thirdWinnerColour(true), (Rgb{255, 255, 0}));
}

TEST(MiniClocks, HiddenBeforeFiveAndWithoutCalling) {
    const struct {
        QTime now;
        bool mit;
        const char *greatest, *smallest;
        MiniClocks shown;
    } cases[] = {
        {QTime(4, 59, 59), true, "10:15:00", "09:02:10", {}},
        {QTime(5, 0, 0), true, "10:15:00", "09:02:10", {"10:15", "09:02"}},
        {QTime(23, 0, 0), false, "10:15:00", "09:02:10", {}},
        {QTime(12, 0, 0), true, "        ", "", {}},  // never called
    };
    for (const auto& c : cases)
        EXPECT_EQ(uhrzeit_refresh(c.now, c.mit, c.greatest, c.smallest), c.shown) << c.now.toString().toStdString();
}

namespace {

// A 16 field of 16 players, rounds played as the test says, calling on and the third place played.
struct Field16 : ::testing::Test {
    testing_support::TempFolder dir;
    testing_support::Tournament t{dir.path()};
    int anf = 0;
    void SetUp() override {
        t.settings().mit = true;
        t.settings().platz_3_spiel = true;
        t.participants(20);
        t.discipline("E_A", "Herren", 16);
        t.discipline("E_B", "Damen", 32);
        t.fullBlock("E_B", 32, 20);  // another block in front: the reading finds its own
        anf = t.fullBlock("E_A", 16, 16);
    }
    MiniPaint paint(int n = 16) { return feld_farben(t.tables(), t.settings(), t.clock(), "E_A", n); }
    dbf::Row rec(int k) { return t.zeit().row(anf + k); }
};

}  // namespace

TEST_F(Field16, ChampionCellAndTrophyComeAndGoWithTheFinal) {
    for (int round = 1; round <= 3; ++round) t.playRound(anf, 16, round);
    MiniPaint p = paint();
    ASSERT_TRUE(p.found);
    EXPECT_FALSE(p.trophy);
    EXPECT_EQ(p.colour(championCell(16)), kWhite);  // the final not played: no winner
    t.decide(anf, 8);
    p = paint();
    EXPECT_TRUE(p.trophy);
    EXPECT_EQ(p.colour(championCell(16)), kChampion);
    // a champion's side locked is still the champion
    rec(8).setLogic("sg", true);
    EXPECT_EQ(paint().colour(championCell(16)), kChampion);
    // the winner taken back: white again, no trophy
    rec(8).setStr("gew", "");
    p = paint();
    EXPECT_FALSE(p.trophy);
    EXPECT_EQ(p.colour(championCell(16)), kWhite);
    // the semifinal sides decided grey, the first round decided grey
    EXPECT_EQ(p.colour({1, 8}), kGrey16);
    EXPECT_EQ(p.colour(slotCell(1)), kGrey16);
}

TEST_F(Field16, ThirdPlaceCellsFollowTheSemifinalsAndTheThirdPlaceMatch) {
    for (int round = 1; round <= 2; ++round) t.playRound(anf, 16, round);
    MiniPaint p = paint();
    EXPECT_EQ(p.third[0], kWhite);  // semifinals open
    EXPECT_EQ(p.third[2], kWhite);
    t.decide(anf, 4, true);    // node 2 wins: the loser came through node 6
    t.decide(anf, 12, false);  // node 14 wins: the loser came through node 10
    rec(6).setLogic("sg", true);
    p = paint();
    EXPECT_EQ(p.third[0], (Rgb{0, 170, 255}));  // the upper loser's side is locked
    EXPECT_EQ(p.third[2], (Rgb{0, 255, 0}));    // the third-place match ready
    EXPECT_EQ(p.third[1], kWhite);
    rec(16).setStr("farb2", "r+");
    EXPECT_EQ(paint().third[2], (Rgb{255, 128, 128}));
    rec(16).setStr("farb2", "w");
    rec(16).setStr("gew", "  3-Name3 Vorname3");
    p = paint();
    EXPECT_EQ(p.third[2], (Rgb{245, 245, 245}));
    EXPECT_EQ(p.third[1], (Rgb{255, 255, 0}));
    // without the third place none of them is coloured, and node 16's winner shows nowhere
    t.settings().platz_3_spiel = false;
    p = paint();
    EXPECT_EQ(p.third, (std::array<Rgb, 3>{kWhite, kWhite, kWhite}));
    EXPECT_EQ(p.winner[15], kWhite);
}

TEST_F(Field16, AnEmptySideIsWhiteAndALockedSideShowsTheLock) {
    rec(3).setStr("spi", "");
    rec(4).setLogic("ss", true);
    rec(5).setStr("farb1", "r+");
    rec(6).setStr("farb1", "r+");
    const MiniPaint p = paint();
    EXPECT_EQ(p.colour(slotCell(3)), kWhite);
    EXPECT_EQ(p.colour(slotCell(4)), (Rgb{70, 70, 255}));
    EXPECT_EQ(p.colour(slotCell(5)), (Rgb{255, 55, 55}));
    EXPECT_EQ(p.colour(slotCell(7)), (Rgb{50, 255, 50}));
    EXPECT_EQ(p.colour(winnerCell(1, 16)), kWhite);  // no winner yet
}

TEST_F(Field16, ABlockOfAnotherSizeOrNoneIsPaintedWhite) {
    t.playRound(anf, 16, 1);
    rec(1).setStr("ztx", "10:00:00");
    for (int n : {32, 64}) {  // the window's size differs from the block's
        const MiniPaint p = paint(n);
        EXPECT_FALSE(p.found) << n;
        EXPECT_EQ(int(p.slot.size()), n);
        for (const Rgb& c : p.slot) EXPECT_EQ(c, kWhite);
        for (const Rgb& c : p.winner) EXPECT_EQ(c, kWhite);
        EXPECT_FALSE(p.trophy);
        EXPECT_EQ(p.clocks, MiniClocks{});
    }
    // one record more than the field: refused too
    t.zeit().row(t.zeit().appendBlank()).setStr("disz", "E_A");
    EXPECT_FALSE(paint().found);
    // the discipline's block gone
    const MiniPaint gone = feld_farben(t.tables(), t.settings(), t.clock(), "E_C", 16);
    EXPECT_FALSE(gone.found);
    EXPECT_EQ(int(gone.slot.size()), 16);
}

TEST_F(Field16, OnePassForSeveralWindowsPaintsAsEachWindowAlone) {
    for (int round = 1; round <= 2; ++round) t.playRound(anf, 16, round);
    rec(1).setStr("ztx", "10:15:03");
    const ZeitBlocks blocks(t.zeit(), {"E_B", "E_A", "E_C"});
    for (const auto& [code, n] : {std::pair{"E_A", 16}, {"E_B", 32}, {"E_C", 16}}) {
        const MiniPaint one = feld_farben(t.tables(), t.settings(), t.clock(), code, n);
        const MiniPaint all = feld_farben(t.tables(), t.settings(), t.clock(), code, n, &blocks);
        EXPECT_EQ(all.found, one.found) << code;
        EXPECT_EQ(all.slot, one.slot) << code;
        EXPECT_EQ(all.winner, one.winner) << code;
        EXPECT_EQ(all.third, one.third) << code;
        EXPECT_EQ(all.clocks, one.clocks) << code;
    }
    EXPECT_EQ(blocks.find("E_A")->records.size(), 16u);
    EXPECT_EQ(blocks.find("E_A")->greatest.left(5), "10:15");
    EXPECT_EQ(blocks.find("E_D"), nullptr);
}

TEST_F(Field16, ClocksReadTheDisciplinesKeysOnTheFakeClock) {
    rec(1).setStr("ztx", "10:15:03");
    rec(3).setStr("ztx", "09:02:10");
    t.zeit().row(anf - 5).setStr("ztx", "11:00:00");  // the block in front is not this discipline
    t.clock().current.setTime(QTime(4, 59, 59));
    EXPECT_EQ(paint().clocks, MiniClocks{});
    t.clock().current.setTime(QTime(5, 0, 0));
    EXPECT_EQ(paint().clocks, (MiniClocks{"10:15", "09:02"}));
    t.settings().mit = false;
    EXPECT_EQ(paint().clocks, MiniClocks{});
}
