/*
 * The list of one participant's places across the disciplines is compared line by line with
 * expected text, indent and open flag. The fixture writes participants and disciplines but no
 * blocks; each case's setup adds blocks and decides matches, and the list is then built from the
 * tables as they stand. The later tests cover the heading, numbers that find nobody, and
 * PlayerInfo, which keeps the chosen number and changes the order of the shared participants
 * cursor as it goes.
 */
#include "views/player_info.h"

#include "bracket/block.h"
#include "dbf/table.h"
#include "store/tables.h"
#include "support/test_support.h"
#include "support/tournament.h"

#include <gtest/gtest.h>

#include <functional>

using views::InfoLine;

namespace {

// Participants 1..20 (participant 4 from the association "BY"); Herren, Damen and Jugend of 16
// and a doubles discipline of 16, named but without blocks until a case writes them.
struct Info : ::testing::Test {
    testing_support::TempFolder dir;
    testing_support::Tournament t{dir.path()};

    Info() {
        t.participants(20);
        t.tables().cursor("ko_teiln").table().row(4).setStr("verband", "BY");
        t.discipline("E_A", "Herren", 16).discipline("E_B", "Damen", 16).discipline("E_C", "Jugend", 16);
        t.discipline("D_A", "Doppel", 16, true);
    }
    // Number order is set before each call, so a case does not depend on the order an earlier step
    // left on the cursor.
    views::InfoList list(int nr) {
        dbf::Cursor& teiln = t.tables().cursor("ko_teiln");
        teiln.setOrder("lfd_nr");
        return views::list_info(nr, teiln, t.zeit(), t.tables().use("ko_disz").table());
    }
    // Returns the block's start, which decide and playRound need; node k of the block is record
    // start + k.
    int singles(const QString& code, const std::vector<int>& players) { return t.block(code, 16, players); }
};

std::vector<int> range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i) v.push_back(i);
    return v;
}

// A separator is a line of its own with the open flag off, so comparing whole lists also checks
// where the separators stand.
const QString kSep(79, '-');
InfoLine sep() { return {kSep, false}; }
// A discipline's line: name in 17, slot number in 3, three blanks, the indent and the text.
InfoLine line(const char* disz, int setz, int indent, const QString& text, bool open) {
    // For Herren, number 5 and indent 10 the text starts after 17 + 3 + 3 + 10 = 33 characters.
    return {QString(disz).leftJustified(17) + QString("%1").arg(setz, 3) + "   " + QString(indent, ' ') + text, open};
}
QString slot(int nr) { return bracket::singlesText(nr, QString("Name%1").arg(nr), QString("Vorname%1").arg(nr)); }

struct InfoCase {
    const char* name;
    std::function<void(Info&)> setup;
    int nr;
    std::vector<InfoLine> lines;
    bracket_pages::Rgb highlight = views::kOpenHighlight;
};

const InfoCase kCases[] = {
    {"FromSlotFiveAfterTwoWonMatches",
     [](Info& f) {
         // Player 5 wins node 5 against 6, 7 wins node 7 against 8, and node 6 joins the two
         // winners. Each win adds 5 to the indent, and the line for node 6 is open because the
         // next match is not played.
         const int anf = f.singles("E_A", range(1, 16));
         f.t.decide(anf, 5).decide(anf, 7).decide(anf, 6);
     },
     5,
     {sep(), line("Herren", 5, 0, slot(5), false), line("Herren", 5, 5, slot(5), false),
      line("Herren", 6, 10, slot(5), true), sep()}},
    {"FromSlotFiveAfterThreeWonMatches",
     [](Info& f) {
         // Node 4 joins the winners of nodes 2 and 6, and false lets the lower side win, so 5
         // beats 1. Lines follow the record number, not the round: node 4 with indent 15 therefore
         // stands before slot 5.
         const int anf = f.singles("E_A", range(1, 16));
         f.t.decide(anf, 1).decide(anf, 3).decide(anf, 2);
         f.t.decide(anf, 5).decide(anf, 7).decide(anf, 6);
         f.t.decide(anf, 4, false);
     },
     5,
     {sep(), line("Herren", 4, 15, slot(5), true), line("Herren", 5, 0, slot(5), false),
      line("Herren", 5, 5, slot(5), false), line("Herren", 6, 10, slot(5), false), sep()}},
    {"InNoBracket",
     [](Info& f) {
         f.singles("E_A", range(1, 16));
         f.singles("E_B", range(1, 16));
     },
     20,
     {sep(), {views::kNirgends, true}, sep()},
     views::kNirgendsHighlight},
    {"ZeitEmptyGivesOneSeparator", [](Info&) {}, 7, {sep()}},
    {"DoublesPartnerFoundByPartnerNumber",
     [](Info& f) {
         // The pair is entered under 7 with 8 as the partner, so asking for 8 matches the second
         // number and shows the pair's joint text.
         bracket::appendBlock(f.t.zeit(), "D_A", 16, {{7, 8, bracket::pairText("Name7", "Name8")}}, false);
     },
     8,
     {sep(), line("Doppel", 1, 0, "Name7 / Name8", true), sep()}},
    {"ChampionsFinalLineStaysHighlighted",
     [](Info& f) {
         // The upper side wins each round, which takes player 1 through nodes 1, 2, 4 and 8. No
         // later match can close node 8, so that line stays open.
         const int anf = f.singles("E_C", range(1, 16));
         for (int round = 1; round <= 4; ++round) f.t.playRound(anf, 16, round);
     },
     1,
     {sep(), line("Jugend", 1, 0, slot(1), false), line("Jugend", 1, 5, slot(1), false),
      line("Jugend", 2, 10, slot(1), false), line("Jugend", 4, 15, slot(1), false),
      line("Jugend", 8, 20, slot(1), true), sep()}},
    {"DisciplinesWithoutHimAddNoSeparator",
     [](Info& f) {
         // The 0 in the third block leaves slot 1 empty and puts player 3 into slot 2. Damen has
         // no 3, so a single separator stands between Herren and Jugend.
         f.singles("E_A", {3});
         f.singles("E_B", range(10, 20));
         f.singles("E_C", {0, 3});
     },
     3,
     {sep(), line("Herren", 1, 0, slot(3), true), sep(), line("Jugend", 2, 0, slot(3), true), sep()}},
};

// Each case gets its own fixture, so blocks written by one setup do not reach the next.
struct InfoCases : Info, ::testing::WithParamInterface<InfoCase> {};

}  // namespace

TEST_P(InfoCases, LinesAndHighlights) {
    const InfoCase& c = GetParam();
    c.setup(*this);
    const views::InfoList l = list(c.nr);
    // found says that the participant exists, not that he has a place: it also holds for 20, who
    // stands in no bracket.
    EXPECT_TRUE(l.found);
    EXPECT_EQ(l.lines, c.lines);
    EXPECT_EQ(l.highlight, c.highlight);
}

INSTANTIATE_TEST_SUITE_P(Info, InfoCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Info, HeadingNamesTheParticipantWithTheAssociationInItsWidth) {
    // The association's part is seven characters wide with or without a value, here two blanks, BY
    // and three blanks.
    EXPECT_EQ(list(4).heading, QString("  4 Name4 Vorname4, Verein4  BY   "));
    EXPECT_EQ(list(12).heading, QString(" 12 Name12 Vorname12, Verein2       "));
}

TEST_F(Info, NoChoiceAndAnUnknownNumberListNothing) {
    singles("E_A", range(1, 16));
    for (int nr : {0, 77}) {
        const views::InfoList l = list(nr);
        EXPECT_FALSE(l.found) << nr;
        EXPECT_FALSE(l.heading) << nr;
        EXPECT_TRUE(l.lines.empty()) << nr;
    }
}

TEST_F(Info, ChoosingSetsTheOrderOfEachControlAndTheEndLeavesNumberOrder) {
    singles("E_A", range(1, 16));
    views::PlayerInfo info(t.tables());
    dbf::Cursor& teiln = t.tables().cursor("ko_teiln");
    // Reading the rows by name has a side effect: the cursor stays in name order until numberRows
    // or another call changes it.
    const auto names = info.nameRows();
    EXPECT_EQ(teiln.order(), "name");
    ASSERT_EQ(names.size(), 20u);
    // name order: Name1, Name10, Name11, ...
    EXPECT_EQ(names[1].nr, 10);
    EXPECT_EQ(names[3].verband, "");
    EXPECT_EQ(info.numberRows(), range(1, 20));
    EXPECT_EQ(teiln.order(), "lfd_nr");

    teiln.setOrder("name");
    // Nothing is decided, so player 5 has his slot line between two separators. The cursor was put
    // in name order just before, and the number must be found all the same.
    EXPECT_EQ(info.choose(5).lines.size(), 3u);
    EXPECT_EQ(info.msp_nr(), 5);
    // a chosen number no participant has lists nothing (its tags are rebuilt)
    EXPECT_TRUE(info.choose(77).lines.empty());
    EXPECT_EQ(info.choose(5).lines.size(), 3u);
    // the search field: an unknown or empty number changes nothing
    EXPECT_FALSE(info.search("77"));
    EXPECT_FALSE(info.search(""));
    EXPECT_EQ(info.msp_nr(), 5);
    const auto found = info.search("12");
    ASSERT_TRUE(found);
    EXPECT_EQ(info.msp_nr(), 12);
    EXPECT_EQ(found->heading, QString(" 12 Name12 Vorname12, Verein2       "));

    teiln.setOrder("name");
    // Closed on purpose, so that the last check shows finish opening it again.
    t.tables().close("dDisz");
    info.finish();
    EXPECT_EQ(teiln.order(), "lfd_nr");
    EXPECT_TRUE(t.tables().isOpen("dDisz"));
}
