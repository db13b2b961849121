/*
 * Drives the doubles page through its sort orders and search boxes and checks what the operator
 * then sees. Sorting and searching work on one shared page state: the order, the marked header,
 * the current participant or pair and the last focus request. Tests therefore build on the calls
 * before them, and the participants, disciplines and field entries have to be in place before
 * enter() opens the page.
 */
#include "doubles_fixture.h"

using testing_support::DoublesDesk;

namespace {

// A mixed doubles with six participants: ratings 1500, 1200 (club "Verein1"), 1200 (club
// "Verein3"), blank, 800, 950; birth years 1990, 1985, blank, 2001, 1970, 1999.
struct SixListed {
    DoublesDesk s;
    SixListed() {
        s.participants(6);
        // The blank in front keeps three-digit ratings four characters wide; compared as text, an
        // unpadded "800" would rank above "1500".
        const char* ttr[] = {"1500", "1200", "1200", "", " 800", " 950"};
        const char* year[] = {"1990", "1985", "", "2001", "1970", "1999"};
        for (int i = 0; i < 6; ++i) s.person(i + 1, "J", year[i], ttr[i]);
        // Puts 2 into the same club as 1 and 6, so that the order by club has a tie to settle.
        s.teiln(2).setStr("verein", "Verein1");
        s.teiln(3).setStr("verein", "Verein3");
        s.teiln(5).setStr("name", "Ärmel");
        // The only association in the list, so 5 has to come last in the order by association.
        s.teiln(5).setStr("verband", "BzA");
        s.discipline("D_A", "Mixed", false, false);
        s.state.combo_dop[0] = "Mixed                 |D_A";
        s.enter();
    }
};

TEST(DoublesOrder, TheSevenOrdersAndTheirHeaders) {
    SixListed six;
    DoublesDesk& s = six.s;
    struct Case {
        int option;
        std::vector<int> order;
        int header;
    };
    const Case cases[] = {
        {1, {1, 2, 3, 4, 5, 6}, 0},  {2, {5, 1, 2, 3, 4, 6}, 1},  // "Ärmel" with the A
        {3, {5, 1, 2, 6, 3, 4}, 3},   // clubs Verein0 (5), Verein1 (1, 2, 6), Verein3 (3), Verein4 (4)
        {4, {1, 2, 6, 3, 4, 5}, 4},   // blank associations first (by club), then "BzA"
        {5, {1, 2, 3, 4, 5, 6}, -1},  // the list's record order
        {6, {1, 3, 2, 6, 5, 4}, 7},   // highest first, equal ratings by club descending, blank last
        {7, {3, 5, 2, 1, 6, 4}, 5},   // blank years first, then the oldest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        // The cases run on one page without a reset, so each order is reached from the one before
        // it.
        s.d.sortieren(c.option);
        EXPECT_EQ(s.shown(), c.order);
        EXPECT_EQ(s.m().sortOption, c.option);
        EXPECT_EQ(s.m().sortHeader, c.header);
        EXPECT_EQ(s.focused.back(), doubles::Focus::ParticipantList);
    }
    // the header clicks run their options; Vorname, M and Mg do not sort
    s.d.headerClick(5);
    EXPECT_EQ(s.m().sortOption, 7);
    EXPECT_EQ(s.m().sortHeader, 5);
    // Option 7 is still set from the click on header 5, so an unchanged value shows that these
    // columns were ignored.
    for (int column : {2, 6, 8}) {
        s.d.headerClick(column);
        EXPECT_EQ(s.m().sortOption, 7);
    }
    s.d.headerClick(7);
    EXPECT_EQ(s.m().sortOption, 6);
}

TEST(DoublesOrder, TheCurrentParticipantStaysExceptTheLastOfTheNewOrder) {
    SixListed six;
    DoublesDesk& s = six.s;
    // The page takes a record number, not a participant number; recnoOf translates.
    s.d.participantChosen(s.recnoOf(3));
    s.d.sortieren(2);
    EXPECT_EQ(s.current(), 3);
    // 4 has no rating: last by TTR, so the first row becomes current
    s.d.participantChosen(s.recnoOf(4));
    // Order 6 is 1, 3, 2, 6, 5, 4. Participant 4 ends up last and loses the selection, whereas 3
    // above stood fourth of six and kept it.
    s.d.sortieren(6);
    EXPECT_EQ(s.current(), 1);
}

TEST(DoublesOrder, EveryOrderOnAnEmptyListShowsNothingAndNoError) {
    SixListed six;
    DoublesDesk& s = six.s;
    // Six double clicks make three pairs, and a paired player leaves the list, so nobody remains.
    for (int nr = 1; nr <= 6; ++nr) s.dblclick(nr);
    ASSERT_TRUE(s.shown().empty());
    for (int option = 1; option <= 7; ++option) {
        s.d.sortieren(option);
        EXPECT_TRUE(s.shown().empty());
        EXPECT_EQ(s.current(), 0);
    }
    s.d.suchLfdnr_enter("1");
    s.d.suchName_enter("NAME");
    EXPECT_TRUE(s.desk().messages().empty());
}

TEST(DoublesOrder, TheParticipantSearchesSwitchTheOrder) {
    SixListed six;
    DoublesDesk& s = six.s;
    s.d.sortieren(6);
    s.m().suchName = "ALT";
    s.d.suchLfdnr_gotFocus();
    EXPECT_EQ(s.m().sortOption, 1);
    EXPECT_EQ(s.m().sortHeader, 0);
    EXPECT_EQ(s.m().suchName, "") << "both boxes emptied";
    s.d.suchLfdnr_enter("4");
    EXPECT_EQ(s.current(), 4);
    EXPECT_EQ(s.focused.back(), doubles::Focus::ParticipantNumber);
    // a locked participant is not found; the focus stays in the box
    s.dblclick(2);
    // The number of focus requests is kept, because the last entry alone could not show whether
    // the failed search asked for the same focus again.
    const size_t focusCalls = s.focused.size();
    s.d.suchLfdnr_enter("2");
    EXPECT_EQ(s.current(), 0);
    EXPECT_EQ(s.focused.size(), focusCalls);

    s.d.suchName_gotFocus();
    EXPECT_EQ(s.m().sortOption, 2);
    EXPECT_EQ(s.m().sortHeader, 1);
    // The beginning of a name is enough, and the umlaut too matches in either case: "är" finds
    // "Ärmel".
    s.d.suchName_enter("är");
    EXPECT_EQ(s.current(), 5) << "letter case does not count";
    EXPECT_EQ(s.focused.back(), doubles::Focus::ParticipantName);
    s.d.suchName_enter("NAME3");
    EXPECT_EQ(s.current(), 3);
}

TEST(DoublesOrder, ThePairSearchesLookAtTheFirstPlayerThenThePartner) {
    DoublesDesk s;
    s.participants(8);
    s.discipline("D_A", "Mixed", false, false);
    s.discipline("D_B", "Andere", false, false);
    s.teiln(4).setStr("name", "Zander");
    s.storedPair("D_A", 1, 2);
    s.storedPair("D_A", 3, 4);
    // Player 1 is the partner here and the first player in 1/2. This pair has the higher rating
    // sum and so stands earlier in the list, which makes the search for 1 tell the two apart.
    s.storedPair("D_A", 5, 1);
    s.storedPair("D_B", 6, 7);
    s.state.combo_dop[0] = "Mixed                 |D_A";
    s.enter();
    // Reads the pair the work copy stands on; 0 means that it stands at the end, with no pair
    // found.
    auto currentPair = [&s] { return s.work().eof() ? 0 : int(s.work().integer("lfdnr1")); };
    s.m().suDoName = "X";
    s.d.suDo_gotFocus();
    EXPECT_EQ(s.m().suDoName, "");
    s.d.suDoNr_enter("1");
    EXPECT_EQ(currentPair(), 1) << "the first player's number before the partner's";
    EXPECT_EQ(s.focused.back(), doubles::Focus::PairNumber);
    s.d.suDoNr_enter("4");
    EXPECT_EQ(currentPair(), 3);
    s.d.suDoNr_enter("6");
    EXPECT_EQ(currentPair(), 0) << "only the current discipline's pairs";
    s.d.suDoName_enter("name5");
    EXPECT_EQ(currentPair(), 5);
    EXPECT_EQ(s.focused.back(), doubles::Focus::PairName1);
    // "Zander" is participant 4, the partner in 3/4, so the focus goes to the second name instead
    // of the first.
    s.d.suDoName_enter("ZAN");
    EXPECT_EQ(currentPair(), 3);
    EXPECT_EQ(s.focused.back(), doubles::Focus::PairName2);
}

}  // namespace
