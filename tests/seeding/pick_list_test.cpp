// The seeding page's pick list: which participants it offers under the normal filter, the
// filter menu's "F" and the birth-year filter, what its counters read, its sort orders and
// header clicks, the two searches and the navigation and paging buttons.
#include "seeding_fixture.h"

#include <numeric>

using seeding::DropEnd;
using Nav = seeding::Seeding::Nav;
using testing_support::SeedingDesk;

namespace {

// Herren A, an empty field of 16, participants 1..8, of whom 1..6 are registered. Ratings and
// birth years: 1 "950" 1990, 2 "1200" blank, 3 blank 1985, 4 "1200" 2001, 5 "1500" 1970, 6
// "800" 1995; clubs Verein<i % 5>.
struct Singles : SeedingDesk {
    // The data goes in before enter() and choose(0), so the page opens on finished tables. The
    // list of shown messages is emptied last, which lets a test count only the messages it causes
    // itself.
    Singles() {
        t.participants(8).discipline("E_A", "Herren A", 16);
        registered("E_A", {1, 2, 3, 4, 5, 6});
        const char* ttr[] = {"950", "1200", "", "1200", "1500", "800"};
        const char* year[] = {"1990", "", "1985", "2001", "1970", "1995"};
        // The arrays start at 0 and the participants at 1, hence i - 1. Participants 7 and 8 get
        // no rating or birth year here and no registration, so they can turn up only once the
        // registration filter is lifted.
        for (int i = 1; i <= 6; ++i) person(i, "J", year[i - 1], ttr[i - 1]);
        t.fullBlock("E_A", 16, 0);
        enter();
        choose(0);
        desk().shown.clear();
    }
};

// Damen-Doppel for women only, an empty field of 16: women 1 (1990), 2 (2005), 3 (blank),
// 4 (2010); men 5 (2006), 6 (1980).
struct WomensDoubles : SeedingDesk {
    WomensDoubles() {
        // The last argument makes the discipline a doubles one. "diff" then limits it to one sex,
        // and with the second switch off that sex is the women, whom the loop below gives a blank
        // sex mark where men get "J".
        t.participants(6).discipline("D_B", "Damen-Doppel", 16, true);
        diszRow("D_B").setLogic("diff", true);
        diszRow("D_B").setLogic(u"MÄ_L", false);
        const char* year[] = {"1990", "2005", "", "2010", "2006", "1980"};
        for (int i = 1; i <= 6; ++i) person(i, i <= 4 ? "" : "J", year[i - 1]);
        t.fullBlock("D_B", 16, 0);
        enter();
        choose(0);
        desk().shown.clear();
    }
};

}  // namespace

// The steps build on one another: participant 1 stays placed throughout, and 7 is placed and later
// taken off again, so the expected lists and counters depend on the order of the calls.
TEST(SeedingPickList, ThePlacedLeaveAndTheFilterMenuLiftsTheRegistrationFilter) {
    Singles d;
    EXPECT_EQ(d.listed(), (std::vector<int>{1, 2, 3, 4, 5, 6})) << "the registered, in number order";
    EXPECT_EQ(d.m().tlnAnz, "   6");
    EXPECT_EQ(d.m().tlnGes, "/   6 ");
    d.place(1, 1);
    EXPECT_EQ(d.listed(), (std::vector<int>{2, 3, 4, 5, 6}));

    // "M" opens the menu; "F" offers everybody not placed
    d.s.check_fmenu_click(true);
    EXPECT_TRUE(d.m().contFMenu);
    EXPECT_TRUE(d.m().cmdTlnMldAus);
    EXPECT_EQ(d.m().cmdTlnMldAusTip, "Entfernen der Einzel-Meldung für Tln, die diese Disziplin doch nicht spielen.");
    d.s.check_efilter_click(true);
    EXPECT_EQ(d.listed(), (std::vector<int>{2, 3, 4, 5, 6, 7, 8}));
    // Eight rows less the placed participant 1 give 7. The right-hand counter ignores both placing
    // and registration while "F" is on, so it reads 8.
    EXPECT_EQ(d.m().tlnAnz, "   7") << "not placed";
    EXPECT_EQ(d.m().tlnGes, "/   8 ") << "every row";
    EXPECT_TRUE(d.m().contFilterEin);
    EXPECT_EQ(d.m().lblAusgeschaltet, "Teiln.-Meldung ausgeschaltet !");
    EXPECT_TRUE(d.m().checkTlnVisible && d.m().checkTln);
    EXPECT_FALSE(d.m().cmdTlnMldAus);
    EXPECT_EQ(d.m().checkEFilterTip, "Filter Teiln.-Meldungen \"EIN\"");

    // an unregistered participant placed without "Nicht gemeldete Teilnehmer" stays unregistered
    d.s.check_tln_click(false);
    d.place(7, 3);
    EXPECT_TRUE(d.tables().cursor("sAuswahl").table().row(d.recnoOf(7)).trimmed("e_a").isEmpty());

    // "F" off: the registered not placed, and these plus every one placed
    d.s.check_efilter_click(false);
    EXPECT_EQ(d.listed(), (std::vector<int>{2, 3, 4, 5, 6}));
    EXPECT_EQ(d.m().tlnAnz, "   5");
    // The five registered and unplaced (2 to 6) plus the two placed (1 and 7) make 7. Participant
    // 7 counts here although he is not registered, because he holds a slot.
    EXPECT_EQ(d.m().tlnGes, "/   7 ");
    EXPECT_FALSE(d.m().contFilterEin);
    EXPECT_FALSE(d.m().checkTln);
    EXPECT_FALSE(d.m().cmdTlnMldAus) << "enabled again only by opening the menu anew";
    EXPECT_EQ(d.m().checkEFilterTip, "alle Filter Teiln.-Meldungen \"AUS\" (es stehen alle Teiln. zur Verfügung)");

    // taken off, the unregistered participant comes back only with "F"
    d.drop(DropEnd::slot(3), DropEnd::pickList());
    // Participant 7 has left slot 3 but was never registered, since the switch was off when he was
    // placed. The normal filter therefore keeps him out, and the list is the same as before the
    // drop.
    EXPECT_EQ(d.listed(), (std::vector<int>{2, 3, 4, 5, 6}));
    d.s.check_efilter_click(true);
    EXPECT_EQ(d.listed(), (std::vector<int>{2, 3, 4, 5, 6, 7, 8}));
    // "M" off switches "F" off with it
    d.s.check_fmenu_click(false);
    EXPECT_FALSE(d.m().checkEFilter);
    EXPECT_FALSE(d.m().contFMenu);
    EXPECT_EQ(d.listed(), (std::vector<int>{2, 3, 4, 5, 6}));
}

TEST(SeedingPickList, TheFilterMenuNeedsAnOpenFieldAndItsButtonOpensTheRemoval) {
    Singles d;
    d.s.check_fmenu_click(true);
    d.s.cmd_tln_mld_aus_click();
    EXPECT_EQ(d.removals, 1);
    d.s.check_efilter_click(true);
    // The handler is called directly, past any disabled button, so it has to check the enabled
    // state itself. The removal count staying at 1 proves that it does.
    d.s.cmd_tln_mld_aus_click();
    EXPECT_EQ(d.removals, 1) << "disabled while \"F\" is on";

    // Here no block is laid out and no discipline chosen. Ticking the menu must then undo its own
    // tick as well as show the short notice, or the box would look on with no menu open.
    SeedingDesk none;
    none.t.participants(2).discipline("E_A", "Herren A", 16);
    none.enter();
    none.s.check_fmenu_click(true);
    EXPECT_FALSE(none.m().checkFMenu);
    EXPECT_FALSE(none.m().contFMenu);
    ASSERT_EQ(none.desk().shown.size(), 1u);
    EXPECT_EQ(none.desk().shown[0].kind, "info");
    EXPECT_EQ(none.desk().shown[0].text, "Zuerst Disziplin auswählen !");
    EXPECT_EQ(none.desk().shown[0].timeoutMs, 700);
    none.s.check_efilter_click(true);
    EXPECT_FALSE(none.m().checkEFilter) << "nothing before a discipline is chosen";
}

TEST(SeedingPickList, InDoublesTheFilterMenuLiftsTheSexFilter) {
    WomensDoubles d;
    EXPECT_EQ(d.listed(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(d.m().tlnAnz, " - ");
    EXPECT_TRUE(d.m().optionG_DoppM);
    d.s.check_fmenu_click(true);
    EXPECT_FALSE(d.m().optionG_DoppM) << "the pair mode is out of reach while the menu is open";
    EXPECT_FALSE(d.m().cmdTlnMldAus);
    EXPECT_EQ(d.m().cmdTlnMldAusTip, "Nicht bei Doppel, nur bei Einzel-Meldung benötigt.");
    // A single placed woman leaves the list at once, though her pair is not complete. With "F" on,
    // women 2, 3 and 4 and men 5 and 6 remain, which gives the 5 below.
    d.place(1, 1);
    d.s.check_efilter_click(true);
    EXPECT_EQ(d.listed(), (std::vector<int>{2, 3, 4, 5, 6}));
    EXPECT_EQ(d.m().lblAusgeschaltet, "weibl./männl. ausgeschaltet !");
    EXPECT_FALSE(d.m().checkTlnVisible || d.m().checkTln);
    EXPECT_EQ(d.m().tlnAnz, "   5") << "a number, also in doubles";
    EXPECT_EQ(d.m().tlnGes, "/   6 ");
    d.s.check_efilter_click(false);
    EXPECT_EQ(d.listed(), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(d.m().tlnAnz, " - ");
    // Unlike in singles, the placed woman 1 is not added back: only 2, 3 and 4 are counted once
    // "F" is off.
    EXPECT_EQ(d.m().tlnGes, "/   3 ") << "the rows now shown";
    d.s.check_fmenu_click(false);
    EXPECT_TRUE(d.m().optionG_DoppM);
}

TEST(SeedingPickList, TheYearFilterOffersOneRangeOfBirthYears) {
    WomensDoubles d;
    d.s.cmd_geb_j_click();
    EXPECT_TRUE(d.m().contJFilter);
    // This is a fixed number, so it holds only as long as the current year the page works with is
    // fixed too.
    EXPECT_EQ(d.m().txtJahr, 2008) << "the current year less 18";
    // Woman 4, born in 2010, is placed first so that the filter has somebody in its range who is
    // not on offer. That is what makes the two counters differ below.
    d.place(4, 1);
    d.s.txt_jahr_changed(2005);

    d.s.check_j_filter_click();  // "Jugend": 2005 and younger
    EXPECT_EQ(d.run.jahr_Filter, "2005");
    // From 2005 on there are 2 (2005) and 4 (2010). Only 2 is still free, so the counters read 1
    // not placed and 2 in the range.
    EXPECT_EQ(d.listed(), std::vector<int>{2}) << "the blank year is not listed";
    EXPECT_EQ(d.m().tlnGes, "/   2 ") << "in the range, placed or not";
    EXPECT_EQ(d.m().tlnAnz, "   1");
    EXPECT_EQ(d.m().checkJFilterCaption, "FILTER AUS");
    EXPECT_EQ(d.m().checkJFilterColour, seeding::kFilterOnColour);
    EXPECT_EQ(d.m().gridBackground, seeding::kYearFilterBackground);
    EXPECT_EQ(d.m().ratingColour, seeding::kYearFilterRatingColumn);

    // "Senioren" chosen: the "Jugend" rows stay until the button is pressed
    d.s.optionsgroup1_click(2);
    EXPECT_EQ(d.listed(), std::vector<int>{2});
    EXPECT_EQ(d.m().checkJFilterCaption, "FILTER EIN");
    d.s.check_j_filter_click();
    // The limit year belongs to both ranges, so 2, born in 2005, appears under "Jugend" and
    // "Senioren" alike. A blank year counts as earlier than any typed one, which brings in 3.
    EXPECT_EQ(d.listed(), (std::vector<int>{1, 2, 3})) << "2005 and older, the blank year with them";

    // a new year switches the filter off at once: the women not placed
    d.s.txt_jahr_changed(1995);
    EXPECT_EQ(d.listed(), (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(d.m().checkJFilter);
    EXPECT_EQ(d.m().checkJFilterCaption, "FILTER EIN");
    EXPECT_EQ(d.m().checkJFilterColour, seeding::kFilterOffColour);
    EXPECT_EQ(d.m().gridBackground, seeding::kWhite);
    EXPECT_EQ(d.m().tlnGes, "/   4 ") << "the women, placed or not";
    EXPECT_EQ(d.m().tlnAnz, "   3");

    // the panel hidden again keeps a filter in force
    d.s.check_j_filter_click();
    d.s.cmd_geb_j_click();
    EXPECT_FALSE(d.m().contJFilter);
    EXPECT_EQ(d.listed(), (std::vector<int>{1, 3})) << "1995 and older";
}

// The two filters exclude each other. Switching either one on has to reset the other's state,
// caption and colours too, and the test checks this in both directions.
TEST(SeedingPickList, TheYearFilterTakesThePlaceOfTheFilterMenu) {
    WomensDoubles d;
    d.s.cmd_geb_j_click();
    d.s.check_fmenu_click(true);
    d.s.check_efilter_click(true);
    d.s.check_j_filter_click();
    EXPECT_FALSE(d.m().checkFMenu || d.m().contFMenu || d.m().checkEFilter || d.m().contFilterEin);
    EXPECT_TRUE(d.m().optionG_DoppM) << "the menu is closed, so the pair mode is within reach";
    // The year is still the initial 2008 and the range "Jugend": 1990 and 2005 are too early and
    // the blank year does not count, so only 4, born in 2010, is left.
    EXPECT_EQ(d.listed(), std::vector<int>{4}) << "the women born 2008 or later: the sex filter is back";
    // "F" on again gives the year filter's button back its off state
    d.s.check_fmenu_click(true);
    d.s.check_efilter_click(true);
    EXPECT_FALSE(d.m().checkJFilter);
    EXPECT_EQ(d.m().checkJFilterCaption, "FILTER EIN");
    EXPECT_EQ(d.m().gridBackground, seeding::kWhite);
    EXPECT_TRUE(d.m().contJFilter) << "its panel stays as it was";
}

TEST(SeedingPickList, TheYearFilterIsForDoublesWithAnOpenField) {
    Singles d;
    d.s.cmd_geb_j_click();
    ASSERT_EQ(d.desk().messages().size(), 1u);
    const auto& box = d.desk().messages()[0];
    EXPECT_EQ(box.text,
              "Filter nur für Doppel-Diszipline !\n\nBeim Einzel sind die Spieler einer Disziplin schon "
              "zugeordnet !(Teilnehmer-Eingabe  oder durch Einlesen der Click-tt Teiln.)");
    EXPECT_EQ(box.title, "INFO:");
    EXPECT_EQ(box.icon, platform::Icon::Exclamation);
    EXPECT_EQ(box.timeoutMs, 4000);
    EXPECT_FALSE(d.m().contJFilter);

    // This desk has a doubles discipline chosen but no field laid out for it. The choice alone is
    // not enough for the year filter, and the notice is the same as with nothing chosen.
    SeedingDesk noField;
    noField.t.participants(2).discipline("D_A", "Doppel", 0, true);
    noField.enter();
    noField.choose(0);
    noField.desk().shown.clear();
    noField.s.cmd_geb_j_click();
    ASSERT_EQ(noField.desk().shown.size(), 1u);
    EXPECT_EQ(noField.desk().shown[0].text, "Zuerst Disziplin auswählen !");
    EXPECT_FALSE(noField.m().contJFilter);
}

TEST(SeedingPickList, SortOrdersAndHeaders) {
    Singles d;
    // An entry holds the option, the expected numbers and the lit column, or -1 for none. For TTR,
    // 4 and 2 share 1200 and Verein4 goes before Verein2. Ratings must compare by value, since as
    // plain text "950" would come before "1200".
    const std::tuple<int, std::vector<int>, int> orders[] = {
        {6, {5, 4, 2, 1, 6, 3}, 7},   // TTR: highest first, equal ones by club descending, blank last
        {7, {2, 5, 3, 1, 6, 4}, 5},   // geb.Jahr: the blank year first
        {3, {5, 1, 6, 2, 3, 4}, 3},   // Verein: Verein0, Verein1, ...
        {5, {1, 2, 3, 4, 5, 6}, -1},  // unsortiert: as the rows stand
        {1, {1, 2, 3, 4, 5, 6}, 0},
    };
    // The table ends with option 1 on purpose: the header clicks after this loop expect to find
    // that order still in force.
    for (const auto& [option, order, header] : orders) {
        d.s.sortieren(option);
        EXPECT_EQ(d.listed(), order) << option;
        EXPECT_EQ(d.m().sortOption, option);
        EXPECT_EQ(d.m().sortHeader, header);
        EXPECT_EQ(d.focused.back(), seeding::Focus::PickList);
    }
    // the headers "Vorname" and "M" do not sort; "geb.J" and "TTR" do
    for (int column : {2, 6}) {
        d.s.headerClick(column);
        EXPECT_EQ(d.m().sortOption, 1) << column;
    }
    // Column numbers and sort options are different scales: column 5 runs option 7, and column 7
    // runs option 6.
    d.s.headerClick(5);
    EXPECT_EQ(d.m().sortOption, 7);
    EXPECT_EQ(d.m().sortHeader, 5);
    d.s.headerClick(7);
    EXPECT_EQ(d.m().sortOption, 6);
    EXPECT_EQ(d.m().sortHeader, 7);
}

TEST(SeedingPickList, ANewOrderKeepsTheCurrentParticipantUnlessHeIsItsLast) {
    Singles d;
    d.s.pickRowChosen(d.recnoOf(4));
    d.s.sortieren(6);
    // By rating 4 stands second, after 5, so he is not the last and remains current.
    EXPECT_EQ(d.current(), 4);
    d.s.sortieren(7);
    EXPECT_EQ(d.current(), 2) << "4 has the last birth year: he gives way to the first";
    d.s.pickRowChosen(d.recnoOf(3));
    d.s.sortieren(6);
    EXPECT_EQ(d.current(), 5) << "3 has the blank rating, the last";
}

TEST(SeedingPickList, TheSearchesFindOnlyWhatTheListShows) {
    Singles d;
    // The names are changed in the pick list's own table after the page has opened, so the
    // searches have to find the new values. Capitals and umlauts are mixed to check that typing in
    // lower case still matches.
    dbf::Table& s = d.tables().cursor("sAuswahl").table();
    s.row(d.recnoOf(3)).setStr("name", "Müller");
    s.row(d.recnoOf(4)).setStr("name", "MÜLLERSCHÖN");
    s.row(d.recnoOf(5)).setStr("name", "Ärmel");
    d.place(1, 1);

    // Entering a search box first switches to the order that search runs in: number here, name
    // further down.
    d.s.suchLfdnr_gotFocus();
    EXPECT_EQ(d.m().sortOption, 1);
    d.s.suchLfdnr_enter("4");
    EXPECT_EQ(d.current(), 4);
    EXPECT_EQ(d.focused.back(), seeding::Focus::PickNumber);
    for (const char* missing : {"1", "7", "99", ""}) {  // placed, unregistered, unknown, nothing typed
        // Emptying the record of focus requests before each miss means an empty record afterwards
        // proves that the search asked for none.
        d.focused.clear();
        d.s.suchLfdnr_enter(missing);
        EXPECT_EQ(d.current(), 0) << missing;
        EXPECT_TRUE(d.focused.empty()) << "the focus stays in the box";
    }

    d.s.suchName_gotFocus();
    EXPECT_EQ(d.m().sortOption, 2);
    EXPECT_EQ(d.m().sortHeader, 1);
    EXPECT_TRUE(d.m().suchLfdnr.isEmpty());
    // A beginning is enough and surrounding blanks are dropped. "mü" fits both 3 and 4 and takes
    // the first by name, while "müllers" fits only 4. "name1" finds nothing because participant 1
    // is placed.
    const std::pair<const char*, int> names[] = {{"mü", 3},    {"müllers", 4}, {" ärm ", 5},
                                                 {"NAME2", 2}, {"x", 0},       {"name1", 0}};
    for (const auto& [typed, nr] : names) {
        d.s.suchName_enter(typed);
        EXPECT_EQ(d.current(), nr) << typed;
    }
    // The last two searches fail and leave the focus alone, so this is still the request made by
    // an earlier hit.
    EXPECT_EQ(d.focused.back(), seeding::Focus::PickName);
}

TEST(SeedingPickList, NavigationAndPagingStopAtTheEnds) {
    SeedingDesk d;
    d.t.participants(20).discipline("E_A", "Herren A", 16);
    std::vector<int> all(20);
    std::iota(all.begin(), all.end(), 1);
    d.registered("E_A", all);
    d.t.fullBlock("E_A", 16, 0);
    d.enter();
    d.choose(0);
    // The number of visible rows becomes the step of the two paging buttons, their captions and
    // the stored page size. The steps below count on 13.
    d.s.in_grid1_resize(13);
    EXPECT_EQ(d.m().vsCmdMinus, "-13");
    EXPECT_EQ(d.m().vsCmdPlus, "+13");
    EXPECT_EQ(d.m().vsCmdPlusTag, "+13");
    EXPECT_EQ(d.state.mskip_setz, 13);

    // Each step starts where the one before it ended, beginning on row 1. Minus from 3 would reach
    // -10 and stops at 1; Plus from 14 would reach 27 and stops at 20; Minus from 20 lands on 7.
    const std::pair<Nav, int> steps[] = {
        {Nav::Next, 2},  {Nav::Next, 3},  {Nav::Minus, 1}, {Nav::Prior, 1}, {Nav::Plus, 14},
        {Nav::Plus, 20}, {Nav::Next, 20}, {Nav::Minus, 7}, {Nav::Top, 1},   {Nav::Bottom, 20},
    };
    for (const auto& [nav, nr] : steps) {
        d.s.navigate(nav);
        EXPECT_EQ(d.current(), nr) << int(nav);
    }
    // with no current row "Nächster" moves nothing and "weiter" ends on the last row
    d.s.suchLfdnr_enter("99");
    d.s.navigate(Nav::Next);
    EXPECT_EQ(d.current(), 0);
    d.s.navigate(Nav::Plus);
    EXPECT_EQ(d.current(), 20);
}
