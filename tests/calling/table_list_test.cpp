/*
 * Checks the table list of the calling page against a hall of twelve playing tables: the popup
 * menu of a table, the tooltips, the labels and the cursor handed to the page. The fixture writes
 * one singles and one doubles match straight into the rows of spiele, and the tests read them back
 * through the calling functions. They share one cursor on spiele, whose position is part of the
 * result: a menu for an existing table moves it there, a menu for any other text leaves it alone.
 * The desk plays the user by handing out queued choices and recording what was shown.
 */
#include "calling/table_list.h"

#include "bracket/context.h"
#include "dbf/table.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "support/test_support.h"
#include "support/tournament.h"

#include <gtest/gtest.h>

using calling::TischAktion;

namespace {

// Twelve tables: 2 a singles match with referee 9, 5 a doubles match (one partner unknown),
// the rest free.
struct Hall : ::testing::Test {
    // The order of the members matters: the tournament is built in the folder's path and the
    // context from the tournament, the run state and the view. They are destroyed in reverse, so
    // the folder outlasts the tables in it.
    testing_support::TempFolder dir;
    testing_support::Tournament t{dir.path()};
    store::RunState run;
    store::FormsetState view;
    bracket::Context ctx{t.tables(), t.settings(), run, view, t.desk(), t.clock()};

    // Participants and tables come first, because tisch(n) addresses a record that must already
    // exist. The numbers 3 to 7 and 9 are among the 20 participants, 77 is not.
    Hall() {
        t.participants(20);
        t.playingTables(12);
        dbf::Row two = tisch(2);
        two.setStr("na_1", "  3 Name3, Vorname3");
        two.setNum("nr1", 3);
        two.setStr("na_2", "  4 Name4, Vorname4");
        two.setNum("nr2", 4);
        two.setStr("schiri", "9-Name9 Vorname9,Verein4");
        two.setNum("nrs", 9);
        two.setStr("feld", "Herren");
        two.setStr("disz", "E_A");
        two.setStr("ztx", "10:00:00");
        dbf::Row five = tisch(5);
        five.setStr("na_1", "Name5/Name6");
        five.setNum("nr1", 5);
        five.setNum("nr1p", 6);
        five.setStr("na_2", "Name7/Name77");
        five.setNum("nr2", 7);
        five.setNum("nr2p", 77);
        five.setStr("feld", "Herren-Doppel");
        five.setStr("disz", "D_A");
        five.setStr("ztx", "10:05:00");
    }
    dbf::Cursor& spiele() { return t.tables().cursor("spiele"); }
    // Relies on table n being record n of spiele.
    dbf::Row tisch(int n) { return spiele().table().row(n); }
    std::vector<bool> enabled(const calling::TischMenue& m) {
        std::vector<bool> e;
        for (const auto& i : m.items) e.push_back(i.enabled);
        return e;
    }
};

}  // namespace

TEST_F(Hall, TheTableMenuDisablesWhatAFreeTableOrMissingRefereesCannotDo) {
    const std::vector<bool> all(7, true);
    const std::vector<bool> noReferee{true, true, true, true, true, true, false};
    // separators stay enabled: only the four bars carry a state
    const std::vector<bool> free{false, true, false, true, true, false, false};
    const struct {
        QString tisch;
        bool iri;
        QString title;
        std::vector<bool> enabled;
        int positioned;  // the row spiele stands on afterwards, 0 = not moved
    } cases[] = {
        {" 2", true, "Tisch: 2", all, 2},
        {" 2", false, "Tisch: 2", noReferee, 2},
        {" 7", true, "Tisch: 7", free, 7},
        {" 7", false, "Tisch: 7", free, 7},
        {"12", true, "Tisch: 12", free, 12},
        // no table number: nothing disabled, the operations refuse it themselves
        {"  ", true, "Tisch: ", all, 0},
        {" 0", false, "Tisch: 0", noReferee, 0},
        {"40", true, "Tisch: 40", all, 0},
    };
    for (const auto& c : cases) {
        // Every case starts on row 1, which no case asks for, so standing on row 1 afterwards
        // proves that the cursor was not moved.
        spiele().go(1);
        const calling::TischMenue m = calling::tischMenue(spiele(), c.tisch, c.iri);
        EXPECT_EQ(m.title, c.title);
        QStringList texts;
        for (const auto& i : m.items) texts << i.text;
        EXPECT_EQ(texts, (QStringList{"Gewinner eintragen", "-", "Spiel geht zurück", "-", "-", "Tisch wechseln",
                                      "Schiri wechseln"}));
        EXPECT_EQ(enabled(m), c.enabled) << c.tisch.toStdString() << " iri " << c.iri;
        EXPECT_EQ(spiele().recno(), c.positioned == 0 ? 1 : c.positioned) << c.tisch.toStdString();
    }
    const std::optional<TischAktion> ops[] = {TischAktion::Gewinner,
                                              std::nullopt,
                                              TischAktion::Zurueck,
                                              std::nullopt,
                                              std::nullopt,
                                              TischAktion::TischWechseln,
                                              TischAktion::SchiriWechseln};
    // The position in the menu decides the operation. Separators and positions outside 0 to 6 give
    // none.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(calling::tischMenueAktion(i), ops[i]) << i;
    EXPECT_EQ(calling::tischMenueAktion(-1), std::nullopt);
    EXPECT_EQ(calling::tischMenueAktion(7), std::nullopt);
}

TEST_F(Hall, TheMenuOpensAtTheMouseAndGivesTheChosenOperation) {
    t.settings().iri = true;
    // Each call takes one choice: 5 is "Tisch wechseln", 1 a separator, 0 "Gewinner eintragen",
    // which table 7 has disabled. The fourth call finds the queue empty, which counts as closing
    // the menu.
    t.desk().treeChoices = {{5, -1}, {1, -1}, {0, -1}};
    EXPECT_EQ(calling::tischMenueWahl(ctx, " 2"), TischAktion::TischWechseln);
    const auto& shown = t.desk().shown.back();
    EXPECT_EQ(shown.kind, "menutree");
    EXPECT_EQ(shown.title, "Tisch: 2");
    EXPECT_EQ(shown.place, platform::Place::mouse());
    EXPECT_EQ(calling::tischMenueWahl(ctx, " 2"), std::nullopt);  // a separator
    EXPECT_EQ(calling::tischMenueWahl(ctx, " 7"), std::nullopt);  // disabled on a free table
    EXPECT_EQ(calling::tischMenueWahl(ctx, " 2"), std::nullopt);  // closed without a choice
    // The last menu was for table 2. Opening it moved spiele there although nothing was chosen.
    EXPECT_EQ(spiele().recno(), 2);
}

TEST_F(Hall, TipsNameTheParticipantsByNumber) {
    const struct {
        int table;
        int column;
        QString tip;
    } cases[] = {
        {2, 3, "3 Name3 Vorname3,Verein3"},
        {2, 4, "4 Name4 Vorname4,Verein4"},
        {2, 6, "9 Name9 Vorname9,Verein4"},
        {5, 3, "5 Name5 Vorname5,Verein0 / 6 Name6 Vorname6,Verein1"},
        {5, 4, "7 Name7 Vorname7,Verein2 / ??"},
        {5, 6, ""},  // no referee: the row's own blank text
        {7, 3, ""},
        {2, 1, ""},  // columns without a tip
        {2, 5, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(calling::tischTooltip(ctx, tisch(c.table), c.column), c.tip) << c.table << "/" << c.column;
    // a number not among the participants: the row's own text
    tisch(2).setNum("nr1", 99);
    EXPECT_EQ(calling::tischTooltip(ctx, tisch(2), 3), "  3 Name3, Vorname3");
    // no cursor of ko_teiln moved
    dbf::Cursor& teiln = t.tables().use("ko_teiln");
    // Row 11 is neither 5 nor 6, the participants this tip looks up, so a moved cursor would show.
    teiln.go(11);
    calling::tischTooltip(ctx, tisch(5), 3);
    EXPECT_EQ(teiln.recno(), 11);
}

TEST_F(Hall, TheLabelsAndTheButtonsTableNumber) {
    const calling::TischLabels two = calling::tischLabels(tisch(2));
    EXPECT_EQ(two.tisch, "Tisch:  2");
    EXPECT_EQ(two.disz, "Herren   ");
    EXPECT_EQ(two.paar1, "   3 Name3, Vorname3");
    EXPECT_EQ(two.paar2, "   4 Name4, Vorname4");
    // The number is read back out of the button's label with its width of two kept: "Tisch:  2"
    // gives " 2", which is the form the menu functions take.
    EXPECT_EQ(calling::cmdgroup2Tisch(two.tisch), " 2");
    EXPECT_EQ(calling::cmdgroup2Tisch(calling::tischLabels(tisch(12)).tisch), "12");
    EXPECT_EQ(calling::cmdgroup2Tisch(""), "");
    // the buttons act on the two tables with a match, a blank call time counts as none
    tisch(7).setStr("ztx", "        ");
    for (int n = 1; n <= 12; ++n) EXPECT_EQ(calling::hasMatch(tisch(n)), n == 2 || n == 5) << n;

    // the page's spiele: no order, no filter, on its first row
    spiele().setOrder("ztx");
    // Order, filter and position are all set to something else first; otherwise the checks below
    // could pass without openTableList resetting anything.
    spiele().setFilter([](const dbf::Row& r) { return !r.trimmed("ztx").isEmpty(); });
    spiele().go(5);
    dbf::Cursor& c = calling::openTableList(t.tables());
    EXPECT_TRUE(c.order().isEmpty());
    EXPECT_FALSE(c.hasFilter());
    EXPECT_EQ(c.recno(), 1);
}
