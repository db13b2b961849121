// The pair mode of a doubles field: entering it (the pair list's marks rebuilt from the work
// copy, the counters, the controls it hides), placing a whole pair, moving and taking it off
// with its clubs, and the pair list's searches and paging.
#include "seeding_fixture.h"

#include "bracket/block.h"

using seeding::DropEnd;
using seeding::Focus;
using testing_support::SeedingDesk;

namespace {

// Herren-Doppel (D_A), a field of 16 whose slots hold the given pairs; participants 1..40;
// the registered pairs of D_A in the order given (falling rating sums).
struct Pairs : SeedingDesk {
    // The tables are filled before enter and choose, since the opening works from what it finds in
    // them. A pair {0, 0} keeps its place as an empty slot: in {1,2}, {3,4}, {0,0}, {5,6} the last
    // pair stands in slot 4.
    Pairs(const std::vector<std::pair<int, int>>& inField, const std::vector<std::pair<int, int>>& registered) {
        t.participants(40).discipline("D_A", "Herren-Doppel", 16, true);
        std::vector<bracket::Entrant> e;
        for (const auto& [a, b] : inField)
            e.push_back(
                {a, b,
                 a ? bracket::pairText(QStringLiteral("Name%1").arg(a), QStringLiteral("Name%1").arg(b)) : QString()});
        bracket::appendBlock(zeit(), "D_A", 16, e, false);
        int ttrg = 3000;
        // The rating sum is lowered before each call, so the pairs get 2990, 2980, 2970 and so on.
        // With no two sums alike, the list order is certain to be the order given.
        for (const auto& [a, b] : registered) pair("D_A", a, b, ttrg -= 10);
        enter();
        choose(0);
        // Boxes shown while the field was opened are dropped here, so tests can count messages
        // from zero.
        desk().shown.clear();
    }
    dbf::Cursor& list() { return tables().cursor("Dopp_Mldg"); }
    // The registered pairs marked placed, as first/second.
    std::set<std::pair<int, int>> marked() {
        // The discipline is deliberately not compared: a mark left on a record of another
        // discipline would turn up here as an extra pair.
        std::set<std::pair<int, int>> out;
        dbf::Table& p = list().table();
        for (int r = 1; r <= p.recordCount(); ++r)
            if (p.row(r).logic("erl_sperre"))
                out.insert({int(p.row(r).integer("lfdnr1")), int(p.row(r).integer("lfdnr2"))});
        return out;
    }
    // The first players of the pairs the pair list shows.
    std::vector<int> shown() {
        // This asks the page for its rows instead of reading the table, so placed and filtered
        // pairs are missing as they are for the user.
        std::vector<int> out;
        for (const seeding::PairRow& r : s.pairRows()) out.push_back(r.boxes[seeding::Tx_LNr1].toInt());
        return out;
    }
    int recnoOfPair(int first) {
        dbf::Table& p = list().table();
        // Gives the physical record number, which the drag source needs. Where one player leads
        // several pairs the first record wins; 0 means no such pair, as records count from 1.
        for (int r = 1; r <= p.recordCount(); ++r)
            if (p.row(r).integer("lfdnr1") == first && p.row(r).str("disz") == "D_A") return r;
        return 0;
    }
    // The pair led by player `first` dragged by its surname box onto slot label F<label>.
    void placePair(int first, int label) {
        // The target is a label number, not a slot number: slot n has label 2n-1, so label 17 is
        // slot 9.
        drop(DropEnd::pairCell(seeding::Tx_Name1, recnoOfPair(first)), DropEnd::slot(label));
    }
    // 0 stands for a cursor at the end of the list, which is how a failed search leaves it.
    int current() { return list().eof() ? 0 : int(list().integer("lfdnr1")); }
};

std::vector<std::pair<int, int>> twelvePairs() {
    std::vector<std::pair<int, int>> p;
    // Players 1 to 24 in neighbouring couples, 1/2, 3/4 up to 23/24, so the first player is odd
    // and identifies the pair.
    for (int i = 1; i <= 23; i += 2) p.push_back({i, i + 1});
    return p;
}

}  // namespace

TEST(SeedingPairMode, EnteringCountsTheRegisteredAndMarksThePairsOfTheField) {
    // Five pairs stand in slots 1, 2, 4, 5 and 6; slot 3 stays free and is used further down for
    // placing one more.
    Pairs d({{1, 2}, {3, 4}, {0, 0}, {5, 6}, {7, 8}, {9, 10}}, twelvePairs());
    // another doubles discipline's mark, left over in the list's copy
    dbf::Table& p = d.list().table();
    // The foreign record must neither keep its mark nor be counted: the total below stays at 12
    // although the table now has 13 records.
    p.row(p.appendBlank()).setStr("disz", "D_B");
    p.row(p.recordCount()).setLogic("erl_sperre", true);
    // The filter box is opened first so that its disappearance on entering the pair mode is a real
    // change.
    d.s.cmd_geb_j_click();
    ASSERT_TRUE(d.m().contJFilter);
    d.s.option_gemeinsam();

    // A reference, not a copy: the checks after the later clicks and drags read the current state
    // through the same name.
    const seeding::PageModel& m = d.m();
    EXPECT_EQ(m.tlnGes, "/  12");
    // Twelve registered pairs less the five in the field.
    EXPECT_EQ(m.tlnAnz, "  7");
    EXPECT_EQ(d.s.remaining(), 7);
    EXPECT_EQ(m.lblCaption, "Paare:");
    EXPECT_EQ(d.state.s_auswahl_dbf, "Dopp_Mldg");
    EXPECT_EQ(d.marked(), (std::set<std::pair<int, int>>{{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}}))
        << "the mark of the other discipline is cleared";
    EXPECT_EQ(d.shown(), (std::vector<int>{11, 13, 15, 17, 19, 21, 23}));
    EXPECT_EQ(d.current(), 11);
    EXPECT_EQ(m.optionG_DoppM_value, 2);
    EXPECT_EQ(m.optionGemeinsamColour, seeding::kChosenMode);
    EXPECT_EQ(m.optionGetrenntColour, seeding::kWhite);
    EXPECT_TRUE(m.grid3Visible && m.grid3Bound && !m.inGrid1Visible);
    EXPECT_TRUE(m.cmdAutom);
    EXPECT_TRUE(m.shapeAbdeckSort);
    EXPECT_FALSE(m.cmdGebJ || m.contJFilter || m.checkFMenuVisible || m.contFMenu);
    // The page step of 13 is halved to 6, rounded down, because it is now counted in pairs. The
    // tag keeps 13, from which the player mode restores its captions.
    EXPECT_EQ(m.vsCmdPlus, "+6");
    EXPECT_EQ(m.vsCmdMinus, "-6");
    EXPECT_EQ(m.vsCmdPlusTag, "+13") << "the full step stays in the tags";

    d.s.option_gemeinsam();
    EXPECT_EQ(m.tlnAnz, "  7") << "entering twice gives the same";
    EXPECT_EQ(d.marked().size(), 5u);

    // Label 5 is the free slot 3. Pair 11/12 goes there and comes back, so the counter runs from 7
    // to 6 and to 7 again; it is compared as a number because the padding of its text varies.
    d.placePair(11, 5);
    EXPECT_EQ(seeding::counterValue(m.tlnAnz), 6);
    d.drop(DropEnd::slot(5), DropEnd::pairList());
    EXPECT_EQ(seeding::counterValue(m.tlnAnz), 7);

    // back to player mode: the pick list, the filters and the full step
    d.s.option_getrennt();
    EXPECT_EQ(d.state.s_auswahl_dbf, "sAuswahl");
    EXPECT_TRUE(m.inGrid1Visible && !m.grid3Visible && !m.cmdAutom && m.cmdGebJ && m.checkFMenuVisible);
    EXPECT_EQ(m.vsCmdPlus, "+13");
    EXPECT_EQ(m.lblCaption, "Teiln.:");
}

TEST(SeedingPairMode, EnteringClosesTheFilterMenu) {
    // No pair is placed, so the twelve rows expected at the end can only be reached if the filter
    // switched on here no longer limits the list.
    Pairs d({}, twelvePairs());
    d.s.check_fmenu_click(true);
    d.s.check_efilter_click(true);
    ASSERT_TRUE(d.m().contFMenu && d.m().checkEFilter);
    d.s.option_gemeinsam();
    EXPECT_FALSE(d.m().contFMenu || d.m().checkFMenu || d.m().checkEFilter || d.m().contFilterEin);
    EXPECT_EQ(d.shown().size(), 12u);
}

TEST(SeedingPairMode, OneRegisteredPairIsMarkedForEachPairSlot) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> inField, registered;
        std::set<std::pair<int, int>> marked;
    };
    // Together the cases fix the order of precedence: the same two players in either order come
    // first, then a pair led by the slot's first player. A slot 3/5 therefore marks 3/8 and leaves
    // 5/6 alone, while a pair in which 3 is merely second is not taken.
    const Case cases[] = {
        {"as registered", {{3, 8}}, {{3, 8}}, {{3, 8}}},
        {"placed player by player the other way round", {{8, 3}}, {{1, 2}, {3, 8}}, {{3, 8}}},
        {"the first player with another partner", {{3, 5}}, {{3, 8}, {5, 6}}, {{3, 8}}},
        {"the registered pair before one led by the same player", {{3, 8}}, {{3, 9}, {3, 8}}, {{3, 8}}},
        {"a first player waiting for a partner", {{3, 0}}, {{3, 0}}, {{3, 0}}},
        {"3 second of another pair, 8 in none: nothing", {{3, 8}}, {{1, 3}}, {}},
        {"each pair once", {{3, 8}, {3, 9}}, {{3, 8}, {3, 9}}, {{3, 8}, {3, 9}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pairs d(c.inField, c.registered);
        d.s.option_gemeinsam();
        EXPECT_EQ(d.marked(), c.marked);
        // For the slot 3/5 with two registered pairs one is marked, so one remains.
        EXPECT_EQ(seeding::counterValue(d.m().tlnAnz), int(c.registered.size() - c.marked.size()));
    }
}

TEST(SeedingPairMode, OnlyADoublesDisciplineHasAPairMode) {
    SeedingDesk d;
    d.t.participants(4).discipline("E_A", "Herren A", 16).fullBlock("E_A", 16, 0);
    d.enter();
    d.choose(0);
    // The call is ignored for a singles field: the pick list stays the active source and the mode
    // value stays at 1.
    d.s.option_gemeinsam();
    EXPECT_EQ(d.state.s_auswahl_dbf, "sAuswahl");
    EXPECT_EQ(d.m().optionG_DoppM_value, 1);
    EXPECT_TRUE(d.m().inGrid1Visible);
}

// --- placing, moving and taking off ----------------------------------------------------------

TEST(SeedingPairMode, APairIsPlacedAsAWhole) {
    Pairs d({{1, 2}}, {{1, 2}, {3, 8}, {5, 6}});
    d.s.option_gemeinsam();
    d.work().row(9).setStr("verein1", "stale");  // a club left on the slot
    // The flag is cleared so that the check for true below can only be met by the placing itself.
    d.state.s_speichern = false;
    d.focused.clear();
    d.placePair(3, 17);
    const seeding::SlotLabel& l = d.m().F[17];
    EXPECT_EQ(l.caption, "Name3 / Name8");
    EXPECT_EQ(l.tag, "003/008");
    EXPECT_EQ(d.m().snr[9].tip, "3 Name3 Vorname3 ,Verein3  /    8 Name8 Vorname8 Verein3");
    const dbf::Row slot = d.work().row(9);
    EXPECT_EQ(slot.integer("lfd_nr"), 3);
    EXPECT_EQ(slot.integer("p_nr"), 8);
    EXPECT_EQ(slot.trimmed("spi"), "Name3 / Name8");
    EXPECT_EQ(slot.trimmed("verein1"), "") << "the clubs are read anew by the automatic seeding";
    EXPECT_EQ(d.marked(), (std::set<std::pair<int, int>>{{1, 2}, {3, 8}}));
    EXPECT_EQ(d.shown(), std::vector<int>{5});
    // Three registered pairs less 1/2 from the opening and 3/8 placed now.
    EXPECT_EQ(d.m().tlnAnz, "         1 ");
    EXPECT_TRUE(d.state.s_speichern.value_or(false));
    ASSERT_FALSE(d.focused.empty());
    EXPECT_EQ(d.focused.back(), Focus::Dummy);
    // Players 3 and 8 get no mark in the pick list yet; only 1 and 2, locked at the opening, have
    // one.
    EXPECT_EQ(d.placedMarks(), (std::set<int>{1, 2})) << "the pick list's marks wait for the player mode";

    // an occupied slot, also one holding a first player only, takes no pair
    d.state.s_speichern = false;
    d.placePair(5, 1);
    // Only the label is changed here, while row 2 of the work copy still has no player. The
    // refusal therefore has to come from what the label shows, and the 0 checked below proves that
    // nothing was written to the row.
    d.m().F[3].caption = "Name7 /";
    d.m().F[3].tag = "007";
    d.placePair(5, 3);
    EXPECT_EQ(d.marked().size(), 2u);
    EXPECT_EQ(d.work().row(2).integer("lfd_nr"), 0);
    EXPECT_FALSE(d.state.s_speichern.value_or(false));
}

TEST(SeedingPairMode, TheFirstNameIsCutAtTenBeforeTheSlash) {
    // The first name plus one blank is cut to ten characters, then the slash follows. Nine letters
    // keep their blank, ten fill the space up to the slash, and twelve lose the last two.
    const std::pair<const char*, const char*> cases[] = {
        {"Neunbuchs", "Neunbuchs / Partner"},
        {"Zehnbuchst", "Zehnbuchst/ Partner"},
        {"Zwoelfbuchst", "Zwoelfbuch/ Partner"},
    };
    for (const auto& [name, caption] : cases) {
        Pairs d({}, {{3, 8}});
        // The names are replaced in the list's only record before the pair mode is entered, so
        // both the caption and the stored text must be built from this record.
        d.list().table().row(1).setStr("_name1", name);
        d.list().table().row(1).setStr("_name2", "Partner");
        d.s.option_gemeinsam();
        d.placePair(3, 1);
        EXPECT_EQ(d.m().F[1].caption, caption);
        EXPECT_EQ(d.work().row(1).trimmed("spi"), QString(caption).left(22));
    }
}

// A seeded pair moved and swapped takes its clubs along; taken off, its slot loses them and the
// pair comes back into the list.
TEST(SeedingPairMode, APairMovesWithItsClubsAndComesBackWhenTakenOff) {
    Pairs d({}, {{1, 2}, {3, 4}});
    d.s.option_gemeinsam();
    // Automatic seeding puts the first pair in slot 1 and the second in slot 16, and fills in the
    // clubs that the moves below are meant to carry along.
    d.s.cmd_autom_click();
    d.desk().shown.clear();
    // The moves rest on these two positions, so the test stops here if the seeding put the pairs
    // elsewhere.
    ASSERT_EQ(d.work().row(1).integer("lfd_nr"), 1);
    ASSERT_EQ(d.work().row(16).integer("lfd_nr"), 3);
    EXPECT_EQ(d.work().row(1).trimmed("verein1"), "Verein1");
    EXPECT_EQ(d.work().row(1).trimmed("verein2"), "Verein2");

    d.drop(DropEnd::slot(1), DropEnd::slot(9));  // slot 1 onto slot 5
    EXPECT_EQ(d.work().row(5).integer("p_nr"), 2);
    EXPECT_EQ(d.work().row(5).trimmed("verein2"), "Verein2");
    EXPECT_EQ(d.work().row(1).trimmed("verein1"), "");
    // Slot 5 holds 1/2 by now, so this is an exchange: 3/4 goes to slot 5 with its clubs, and 1/2
    // lands in slot 16 with its own.
    d.drop(DropEnd::slot(31), DropEnd::slot(9));  // slot 16 swapped with slot 5
    EXPECT_EQ(d.work().row(5).integer("lfd_nr"), 3);
    EXPECT_EQ(d.work().row(5).trimmed("verein1"), "Verein3");
    EXPECT_EQ(d.work().row(16).trimmed("verein2"), "Verein2");
    EXPECT_EQ(d.marked().size(), 2u) << "moved pairs stay placed";

    d.state.s_speichern = false;
    // After the exchange it is 1/2 that leaves slot 16, so the list must show 1 and stand on it,
    // while 3/4 stays placed.
    d.drop(DropEnd::slot(31), DropEnd::pairList());
    const dbf::Row slot = d.work().row(16);
    EXPECT_EQ(slot.integer("lfd_nr"), 0);
    EXPECT_EQ(slot.integer("p_nr"), 0);
    EXPECT_EQ(slot.trimmed("spi"), "");
    EXPECT_EQ(slot.trimmed("verein1") + slot.trimmed("verein2"), "");
    EXPECT_EQ(d.m().F[31].caption, " ");
    // A slot emptied by dragging has a blank tag, unlike an empty slot drawn at the opening, which
    // carries zeros.
    EXPECT_EQ(d.m().F[31].tag, "");
    EXPECT_EQ(d.m().snr[16].tip, "");
    EXPECT_EQ(d.shown(), std::vector<int>{1});
    EXPECT_EQ(d.current(), 1) << "the list stands on the returned pair";
    EXPECT_EQ(seeding::counterValue(d.m().tlnAnz), 1);
    EXPECT_TRUE(d.state.s_speichern.value_or(false));
    EXPECT_TRUE(d.desk().messages().empty());
}

TEST(SeedingPairMode, APairPlacedPlayerByPlayerIsFoundEitherWayRound) {
    {
        Pairs d({}, {{3, 8}, {5, 6}});
        // Player 8 is dropped first and so becomes the slot's first player, the reverse of the
        // registered 3/8. Single players are placed before the change to the pair mode.
        d.place(8, 1);
        d.place(3, 1);
        ASSERT_EQ(d.work().row(1).integer("lfd_nr"), 8);
        d.s.option_gemeinsam();
        ASSERT_EQ(d.shown(), std::vector<int>{5});
        d.drop(DropEnd::slot(1), DropEnd::pairList());
        EXPECT_EQ(d.shown(), (std::vector<int>{3, 5}));
        EXPECT_TRUE(d.desk().messages().empty());
    }
    {
        // 3 and 9 are no registered pair: the slot is emptied after the message
        Pairs d({{3, 9}}, {{3, 8}, {9, 10}});
        d.s.option_gemeinsam();
        d.drop(DropEnd::slot(1), DropEnd::pairList());
        ASSERT_EQ(d.desk().messages().size(), 1u);
        const testing_support::Shown& box = d.desk().messages()[0];
        EXPECT_TRUE(
            box.text.endsWith("\nDoppelmeldung stammt nicht aus der Melde-Liste.\n\n"
                              "vermutlich wurde sie nicht als Paar, sondern jeder einzeln gesetzt !"));
        EXPECT_TRUE(box.text.startsWith("Name3 / Name9")) << "the slot's text first";
        EXPECT_EQ(box.title, "INFO:");
        EXPECT_EQ(box.icon, platform::Icon::Information);
        EXPECT_EQ(d.work().row(1).integer("lfd_nr"), 0);
        EXPECT_EQ(d.m().F[1].caption, " ");
        // Pair 3/8 was marked on entering because the slot was led by 3. Taking off 3/9 matches no
        // registered pair, so that mark stays and only the untouched 9/10 is listed.
        EXPECT_EQ(d.shown(), std::vector<int>{9}) << "no pair returns";
    }
}

// --- searching and paging the pair list --------------------------------------------------------

TEST(SeedingPairMode, TheSearchesFindAPairByEitherPlayer) {
    struct Case {
        bool byName;
        QString text;
        int pair;  // its first player, 0: nothing found
        // The box that must receive the focus, telling which of the two players matched; without a
        // value the focus must not move.
        std::optional<Focus> focus;
    };
    // Letter case and leading blanks do not matter, and the beginning of a name is enough: with
    // 1/2 placed and hidden, "Name1" finds Name11. The numbers are compared whole, so "1" does not
    // find 11.
    const Case cases[] = {
        {false, "5", 5, Focus::PairNumber1},
        {false, "6", 5, Focus::PairNumber2},
        {false, "1", 0, {}},
        {false, "0", 0, {}},
        {false, "99", 0, {}},
        {true, "name7", 7, Focus::PairName1},
        {true, "NAME8", 7, Focus::PairName2},
        {true, "  Name1", 11, Focus::PairName1},
        {true, "Xaver", 0, {}},
    };
    // One desk serves all the cases, so each search starts where the previous one ended. After a
    // failed one the cursor is at the end, and the next search must still find its pair.
    Pairs d({{1, 2}}, {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {11, 12}, {13, 10}});
    d.s.option_gemeinsam();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        d.focused.clear();
        if (c.byName) {
            d.s.suchName_gotFocus();
            d.s.suchName_enter(c.text);
        } else {
            d.s.suchLfdnr_gotFocus();
            d.s.suchLfdnr_enter(c.text);
        }
        EXPECT_EQ(d.current(), c.pair) << "the placed pair 1/2 is not offered";
        if (c.focus) {
            ASSERT_FALSE(d.focused.empty());
            EXPECT_EQ(d.focused.back(), *c.focus);
        } else {
            EXPECT_TRUE(d.focused.empty());
        }
    }
    EXPECT_EQ(d.shown().size(), 5u) << "the searches keep the list's rows and order";
}

TEST(SeedingPairMode, ThePairListPagesByHalfTheStep) {
    std::vector<std::pair<int, int>> many;
    // Twenty pairs are more than one full step of 13, so paging has room to move.
    for (int i = 1; i <= 39; i += 2) many.push_back({i, i + 1});
    Pairs d({}, many);
    // The step is set while the player mode is active; entering the pair mode must then halve it
    // by itself.
    d.s.in_grid1_resize(13);
    d.s.option_gemeinsam();
    EXPECT_EQ(d.m().vsCmdPlus, "+6");
    d.s.navigate(seeding::Seeding::Nav::Plus);
    // Six pairs on from 1/2 is the pair led by 1 + 2 * 6 = 13. A full step of 13 would have led to
    // 27.
    EXPECT_EQ(d.current(), 13) << "six pairs on";
    d.s.navigate(seeding::Seeding::Nav::Minus);
    EXPECT_EQ(d.current(), 1);
}
