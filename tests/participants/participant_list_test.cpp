// The participants list: the opening, the filter states and their transitions, the
// registration toggle and the sex popup, the orders with their header colours, the searches
// under a club filter, the club combo's rows, paging, and marked participants in the list.
#include "list_fixture.h"
#include "participants/leaving.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using participants::FilterState;
using participants::FocusRequest;
using participants::ParticipantList;
using participants::Search;
using participants::SortOption;
using testing_support::ListFixture;
using Numbers = std::vector<int>;

// Five participants: two clubs, one of them stored in two spellings, one without a club;
// three registered for discipline A, none for B.
struct Five : ListFixture {
    // The participants go into an empty table in the order of their numbers, so record r holds
    // participant r. That is why the registrations and the tests built on this fixture can address
    // a participant by record number. The list is opened last, when names, registrations and the
    // discipline are already in the tables.
    Five() {
        add(1, "Meier", "TTC Altdorf", "Nord");
        add(2, "Schulz", "ttc altdorf", "Süd");
        add(3, "Braun", "", "Nord");
        add(4, "Adler", "SV Berg", "West");
        add(5, "Zander", "SV Berg", "Süd");
        for (int r : {1, 3, 5}) teiln().row(r).setStr("e_a", "J");
        name("E_A", "Herren");
        openList();
    }
};

// The numbers are added out of order on purpose: record 1 holds 7, record 2 holds 3 and record 3
// holds 5. Number order therefore differs from record order, and the current participant 3 is
// found on record 2, not on record 1.
TEST(ParticipantList, OpensInNumberOrderOnTheFirstParticipantWithItsHeaderLit) {
    ListFixture f;
    f.add({7, 3, 5});
    ParticipantList& l = f.openList();
    EXPECT_EQ(f.numbers(), Numbers({3, 5, 7}));
    EXPECT_EQ(f.current(), 3);
    EXPECT_EQ(f.panel->fields.lfdnr, "3") << "loaded into the entry panel";
    EXPECT_EQ(l.sortOption(), SortOption::LfdNr);
    const auto colours = l.headerColours();
    EXPECT_EQ(colours[participants::ColLfdNr], participants::kHeaderSorted);
    // The columns checked here can be sorted by but are not the current order, which the grey
    // tells apart from the plain headers below. The column of ColMaennl stays plain although
    // releasing its header sorts by rating, and ColA + 14 is the column of the fifteenth
    // discipline.
    for (int c : {participants::ColName, participants::ColVerein, participants::ColVerband, participants::ColGebJahr,
                  participants::ColTtr})
        EXPECT_EQ(colours[size_t(c)], participants::kHeaderGrey) << c;
    for (int c : {int(participants::ColVorname), int(participants::ColMaennl), participants::ColA + 14})
        EXPECT_EQ(colours[size_t(c)], participants::kHeaderPlain) << c;
    EXPECT_EQ(l.filterState(), FilterState::None);
    EXPECT_EQ(l.countLabel(), "(3)");
    EXPECT_EQ(l.switchCaption(), "Filter EIN");
    EXPECT_FALSE(l.switchEnabled()) << "until the club filter is first applied";
    // The fixture derives the club from the number: 7 % 5, 3 % 5 and 5 % 5 give Verein2, Verein3
    // and Verein0. That makes three rows, and no row for participants without a club because there
    // are none.
    EXPECT_EQ(l.clubRows().size(), 3u);
}

// With no participant there is no current record, so the record number is 0 and the count shows
// dashes instead of a zero. The panel starts a new entry by itself, and its participant total is
// padded to four characters.
TEST(ParticipantList, OpensAnEmptyTableWithoutRowsReadyForParticipantOne) {
    ListFixture f;
    ParticipantList& l = f.openList();
    EXPECT_TRUE(l.rows().empty());
    EXPECT_EQ(l.currentRecno(), 0);
    EXPECT_EQ(l.countLabel(), "(---)");
    EXPECT_TRUE(l.clubRows().empty());
    EXPECT_TRUE(f.panel->isNew());
    EXPECT_EQ(f.panel->fields.lfdnr, "1");
    EXPECT_EQ(f.panel->in_anzahl, "   0");
}

TEST(ParticipantList, FilterStatesChangeAsTheOperatorMovesBetweenThem) {
    using Step = std::function<void(Five&)>;
    // These three steps are the usual starting points of the cases below. A case first runs its
    // own starting step and then the action under test, so one table covers the way from each
    // state into the next.
    const Step none = [](Five&) {};
    const Step club = [](Five& f) { f.list->chooseClub(f.clubRow("SV Berg")); };
    // Disciplines are counted from 1, so 1 is A with its three registrations and 2 is B with none.
    const Step singles = [](Five& f) { f.list->disciplineHeader(1); };
    struct Case {
        const char* what;
        Step from, action;
        FilterState state;
        Numbers rows;
        QString count;
        bool message = false;
    };
    // The count label follows the club filter and not the singles filter: header A shows three
    // rows under "(5)" when it was pressed unfiltered, and the same three under "(2)" when SV Berg
    // was filtered before. A header without registrations ends a club filter too, and the label
    // returns to "(5)". Sorting by name gives Adler 4, Braun 3, Meier 1, Schulz 2, Zander 5.
    // Switching the filter on with no club shown selects participant 3, who has none.
    const Case cases[] = {
        {"unfiltered, a club chosen", none, club, FilterState::Club, {4, 5}, "(2)"},
        {"club filter, another club chosen (both spellings)",
         club,
         [](Five& f) { f.list->chooseClub(f.clubRow("TTC Altdorf")); },
         FilterState::Club,
         {1, 2},
         "(2)"},
        {"club filter, switched off",
         club,
         [](Five& f) { f.list->switchClicked(false); },
         FilterState::None,
         {1, 2, 3, 4, 5},
         "(5)"},
        {"switched off and on again: the same club",
         club,
         [](Five& f) {
             // Switching off must not forget the club, because switching on again brings back SV
             // Berg with 4 and 5 without a new choice in the combo.
             f.list->switchClicked(false);
             f.list->switchClicked(true);
         },
         FilterState::Club,
         {4, 5},
         "(2)"},
        {"unfiltered, switched on with no club shown",
         none,
         [](Five& f) { f.list->switchClicked(true); },
         FilterState::Club,
         {3},
         "(1)"},
        {"unfiltered, header A", none, singles, FilterState::Singles, {1, 3, 5}, "(5)"},
        {"club filter, header A (the count stays)", club, singles, FilterState::Singles, {1, 3, 5}, "(2)"},
        {"club filter, header B without registrations",
         club,
         [](Five& f) { f.list->disciplineHeader(2); },
         FilterState::None,
         {1, 2, 3, 4, 5},
         "(5)",
         true},
        {"unfiltered, header B without registrations",
         none,
         [](Five& f) { f.list->disciplineHeader(2); },
         FilterState::None,
         {1, 2, 3, 4, 5},
         "(5)",
         true},
        {"singles filter, its off button",
         singles,
         [](Five& f) { f.list->filter_aus(); },
         FilterState::None,
         {1, 2, 3, 4, 5},
         "(5)"},
        {"singles filter over a club filter, its off button",
         [](Five& f) {
             // The singles filter replaces the club filter and does not lie on top of it. Its off
             // button therefore leads to the full list and not back to the two rows of SV Berg.
             f.list->chooseClub(f.clubRow("SV Berg"));
             f.list->disciplineHeader(1);
         },
         [](Five& f) { f.list->filter_aus(); },
         FilterState::None,
         {1, 2, 3, 4, 5},
         "(5)"},
        {"singles filter, a sort option",
         singles,
         [](Five& f) { f.list->sortBy(SortOption::Name); },
         FilterState::None,
         {4, 3, 1, 2, 5},
         "(5)"},
        {"club filter, a sortable header",
         club,
         [](Five& f) { f.list->headerReleased(participants::ColName); },
         FilterState::None,
         {4, 3, 1, 2, 5},
         "(5)"},
        {"singles filter, the new-entry toggle pressed",
         singles,
         [](Five& f) { f.panel->checkNeu(true); },
         FilterState::None,
         {1, 2, 3, 4, 5},
         "(5)"},
        {"club filter, a search",
         club,
         [](Five& f) { f.list->searchEnter(Search::Name, "zan"); },
         FilterState::Club,
         {4, 5},
         "(2)"},
        {"club filter, paging", club, [](Five& f) { f.list->vs_cmdBottom(); }, FilterState::Club, {4, 5}, "(2)"},
        {"singles filter, a toggle of another discipline",
         singles,
         [](Five& f) { f.list->toggleRegistration(3); },
         FilterState::Singles,
         {1, 3, 5},
         "(5)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh fixture for each case keeps a filter, an order or an enabled switch from
        // reaching the next one.
        Five f;
        c.from(f);
        // Whatever opening the form and the starting step have shown is dropped here, so the
        // messages counted further down come from the action alone.
        f.t.desk().shown.clear();
        c.action(f);
        const ParticipantList& l = *f.list;
        EXPECT_EQ(l.filterState(), c.state);
        EXPECT_EQ(f.numbers(), c.rows);
        EXPECT_EQ(l.countLabel(), c.count);
        // The off button of the singles filter and the club box exclude each other: one of them is
        // shown in any state. Lamp and caption belong to the club box and are compared just when
        // it is visible.
        EXPECT_EQ(l.filterAusShown(), c.state == FilterState::Singles);
        EXPECT_EQ(l.clubBoxShown(), c.state != FilterState::Singles);
        if (c.state != FilterState::Singles) {
            EXPECT_EQ(l.lampShown(), c.state == FilterState::Club);
            // The caption names what a click would do, so an active filter reads "AUS". When the
            // filter is off, the quotation marks around EIN depend on whether the switch has been
            // enabled, which happens when a club filter is first applied.
            const char* caption = c.state == FilterState::Club ? "Filter \"AUS\""
                                  : l.switchEnabled()          ? "Filter \"EIN\""
                                                               : "Filter EIN";  // never applied yet
            EXPECT_EQ(l.switchCaption(), caption);
        }
        EXPECT_NE(f.current(), 0) << "a row is current";
        const auto messages = f.t.desk().messages();
        // This has to be an ASSERT, because the lines below read the first message and would reach
        // into an empty list if none had been shown.
        ASSERT_EQ(messages.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(messages[0].text, "Für diese Einzel-Disziplin sind\n\nkeine Meldungen vorhanden.");
            EXPECT_TRUE(messages[0].title.isEmpty());
            EXPECT_EQ(messages[0].buttons, platform::Buttons::Ok);
        }
    }
}

TEST(ParticipantList, LeavingTheSinglesFilterGoesToTheRowAfterTheCurrentOne) {
    struct Case {
        int current;
        int after;
    };
    // The singles filter shows 1, 3 and 5. Leaving it from 3 goes to 4, the next number in the
    // full list and not the next one that was visible. After 5 there is no further row, so the
    // list begins again at 1.
    for (const Case c : {Case{3, 4}, Case{5, 1}}) {
        Five f;
        f.list->disciplineHeader(1);
        f.goTo(c.current);
        f.list->filter_aus();
        EXPECT_EQ(f.current(), c.after) << "from " << c.current;
    }
}

TEST(ParticipantList, ClubFilterKeepsANewEntryUnlessTheOperatorTogglesItsSwitch) {
    Five f;
    f.panel->checkNeu(true);
    f.panel->fields.name = "Neuer";
    // Choosing a club changes the rows of the list but neither loads a participant into the panel
    // nor asks for the focus. The half-typed name would be lost if it did.
    f.list->chooseClub(f.clubRow("SV Berg"));
    EXPECT_TRUE(f.panel->isNew()) << "the combo alone leaves the entry as it is";
    EXPECT_EQ(f.panel->fields.name, "Neuer");
    EXPECT_EQ(f.list->focus.kind, FocusRequest::Kind::None);
    // The switch behaves differently from the combo even though both change the same filter: it
    // drops the new entry, moves the focus into the list and loads the list's current participant
    // into the panel.
    f.list->switchClicked(false);
    EXPECT_FALSE(f.panel->isNew()) << "the switch ends the new entry";
    EXPECT_EQ(f.list->focus.kind, FocusRequest::Kind::List);
    EXPECT_EQ(f.panel->fields.lfdnr, QString::number(f.current()));
}

TEST(ParticipantList, ClubComboHasOneRowPerClubAsTheFilterSeesItAndTheRowWithoutClub) {
    Five f;
    f.teiln().setDeleted(4, true);  // marked ones count
    // The club rows were already built when the list opened, so they are built again for the mark
    // on participant 4 to have a chance to matter. SV Berg still counts 2.
    f.list->buildClubRows();
    // The row without a club sorts first and counts participant 3. The spellings "TTC Altdorf" and
    // "ttc altdorf" fall together into one row with 2, shown as the first of them is stored. The
    // filter ignores case as well, so a row's count agrees with what choosing it lists.
    const std::vector<participants::ClubRow> rows = {{"", 1}, {"SV Berg", 2}, {"TTC Altdorf", 2}};
    EXPECT_EQ(f.list->clubRows(), rows);
    EXPECT_EQ(rows[1].countText(), "   2");

    // The argument is an index into the club rows, and index 0 is the empty club here. It appears
    // as "-OHNE" both in the combo and in the filter value kept in the run state, so the empty
    // text never has to serve as a filter value.
    f.list->chooseClub(0);
    EXPECT_EQ(f.list->comboText(), "-OHNE");
    EXPECT_EQ(f.run.mFilter1, "-OHNE");
    EXPECT_EQ(f.numbers(), Numbers({3}));
    f.list->chooseClub(f.clubRow("TTC Altdorf"));
    // The eleven characters of the name are filled up with three blanks to the width of the field.
    EXPECT_EQ(f.run.mFilter1, "TTC ALTDORF   ") << "in capitals over the 14 characters of verein";
    EXPECT_EQ(f.numbers(), Numbers({1, 2})) << "a club stored in mixed case is found";

    ListFixture all;  // everyone has a club
    all.add({1, 2});
    all.openList();
    // Without a participant lacking a club the combo has no such row, yet the switch can still
    // filter for it. The list is then empty, and the label shows the same dashes as for an empty
    // table.
    all.list->switchClicked(true);
    EXPECT_EQ(all.list->comboText(), "-OHNE");
    EXPECT_TRUE(all.numbers().empty());
    EXPECT_EQ(all.list->countLabel(), "(---)");
}

TEST(ParticipantList, DoubleClickTogglesTheRegistrationWithItsAgeGroup) {
    struct Case {
        QString stored, discipline;
        QString mark, ageGroup;
    };
    // Only a blank mark counts as not registered, so "x" is cleared just like "J". Registering
    // copies the discipline's name as the age group, and clearing the registration empties it. The
    // 17 characters of "Seniorinnen/Senio" are completed to the full "Seniorinnen/Senioren". A
    // nameless discipline still takes the mark, but the age group becomes empty.
    const Case cases[] = {
        {" ", "Herren", "J", "Herren"},
        {"J", "Herren", " ", ""},
        {"x", "Herren", " ", ""},  // any other mark counts as registered
        {" ", "Seniorinnen/Senio", "J", "Seniorinnen/Senioren"},
        {" ", "", "J", ""},  // a discipline without a name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.stored + " / " + c.discipline).toStdString());
        ListFixture f;
        f.add({1, 2});
        dbf::Row r = f.teiln().row(1);
        r.setStr("e_c", c.stored);
        // The old text is there so that a case shows whether the age group was really replaced or
        // emptied. Mark, age group and player id of discipline C belong together through its
        // position 3.
        r.setStr("agegroup3", "alt");
        r.setStr("player3", "P-77");
        f.name("E_C", c.discipline);
        f.openList();
        f.list->toggleRegistration(3);
        EXPECT_EQ(r.str("e_c"), c.mark);
        EXPECT_EQ(r.trimmed("agegroup3"), c.ageGroup);
        EXPECT_EQ(r.trimmed("player3"), "P-77") << "the federation's player id stays";
        // The toggle writes to the table without marking it as changed for the shared copy, which
        // leaveForm would otherwise renew.
        EXPECT_FALSE(f.run.changes.marked(store::Changed::KoTeiln));
        EXPECT_EQ(f.current(), 2) << "on to the next row";
        EXPECT_EQ(f.panel->fields.lfdnr, "2");
    }
}

TEST(ParticipantList, AfterAToggleTheListMovesOnAndStaysOnARowThatIsThere) {
    struct Case {
        const char* what;
        Numbers participants;
        bool singlesFilter;
        int clicked;
        int current;
        Numbers rows;
    };
    // The list moves on to the following row after a toggle, but from the last of five it goes
    // back to 4, and a single row stays current. Under the discipline's own filter the cleared row
    // disappears: of 1, 2 and 3 the rows 1 and 3 remain, with 3 current. If nothing remains, no
    // row is current and the number is 0.
    const Case cases[] = {
        {"the second of five", {1, 2, 3, 4, 5}, false, 2, 3, {1, 2, 3, 4, 5}},
        {"the last of five", {1, 2, 3, 4, 5}, false, 5, 4, {1, 2, 3, 4, 5}},
        {"the only row", {1}, false, 1, 1, {1}},
        {"under the filter of its discipline it leaves the list", {1, 2, 3}, true, 2, 3, {1, 3}},
        {"the only one under the filter: the list is empty", {1}, true, 1, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListFixture f;
        f.add(c.participants);
        // Everyone is registered beforehand, so the toggle takes the registration away. That is
        // what makes the clicked row drop out of the list when the singles filter is on.
        for (int r = 1; r <= f.teiln().recordCount(); ++r) f.teiln().row(r).setStr("e_a", "J");
        f.openList();
        if (c.singlesFilter) f.list->disciplineHeader(1);
        f.goTo(c.clicked);
        f.list->toggleRegistration(1);
        EXPECT_EQ(f.current(), c.current);
        EXPECT_EQ(f.numbers(), c.rows);
    }
}

TEST(ParticipantList, QuickChangesAreWrittenAtOnceButLeaveTheSharedCopyAsItWas) {
    ListFixture f;
    f.add({1, 2, 3});
    f.teiln().row(2).setStr("MÄ_L", "J");
    f.openList();
    // The shared folder has to exist, otherwise the copy could be absent further down for want of
    // a folder and the check would prove nothing.
    QDir().mkpath(f.t.tables().sharedFolder());
    f.goTo(2);
    // The choice is an index into the menu's items: 0 is "weiblich" and stores a blank, 1 is
    // "männlich" and stores "J".
    f.t.desk().menuChoices = {0};
    f.list->sexPopup();
    const testing_support::Shown& popup = f.t.desk().shown.back();
    EXPECT_EQ(popup.kind, "menu");
    EXPECT_EQ(popup.items, QStringList({"weiblich", "männlich"}));
    EXPECT_EQ(popup.place, platform::Place::mouse());
    EXPECT_EQ(f.teiln().row(2).str("MÄ_L"), " ");
    EXPECT_EQ(f.current(), 3) << "the next row";
    f.t.desk().menuChoices = {1};
    f.list->sexPopup();
    EXPECT_EQ(f.teiln().row(3).str("MÄ_L"), "J");
    // On the last row the popup keeps its place, whereas a toggle of a registration would step
    // back to the row before.
    EXPECT_EQ(f.current(), 3) << "the last row stays";
    f.t.desk().menuChoices.clear();  // closed without a choice
    // The mark is set back to blank first, so that a "J" written without any choice would be
    // noticed.
    f.teiln().row(3).setStr("MÄ_L", " ");
    f.list->sexPopup();
    EXPECT_EQ(f.teiln().row(3).str("MÄ_L"), " ");
    f.list->toggleRegistration(1);
    EXPECT_FALSE(f.run.changes.marked(store::Changed::KoTeiln));

    // Leaving the form writes the shared copy when the participants table is marked as changed.
    // The popup and the toggle set no such mark, so no copy appears although the table itself has
    // changed.
    participants::leaveForm(f.t.tables(), f.run, f.t.desk(), f.t.clock());
    EXPECT_FALSE(QFileInfo::exists(QDir(f.t.tables().sharedFolder()).filePath("_Ext_ko_Teiln.dbf")));
    // the records on disk hold the changes
    f.t.closeAll();
    // The table is opened anew after everything was closed, so the values come from the file and
    // not from the cursor used above. They show that the quick changes reached the disk without a
    // save in the panel.
    const dbf::TablePtr disk = dbf::Table::open(f.t.tables().pathOf("ko_teiln"), dbf::OpenMode::Shared);
    EXPECT_EQ(disk->row(2).str("MÄ_L"), " ");
    EXPECT_EQ(disk->row(3).str("e_a"), "J");
}

TEST(ParticipantList, RatingOrderPutsFourDigitsFirstTheUnratedLastAndTiesByClubAndNameDescending) {
    ListFixture f;
    struct P {
        int nr;
        const char* ttr;
        const char* club;
        const char* name;
    };
    // The rating is stored as text, and a plain descending comparison of text would put "980"
    // before "1500". The expected order is 2 with 1500, then the three with 1200, then 980, " 99"
    // and the empty one. Among the three, club B precedes club A, and within B Zorn precedes
    // Adler, which gives 6, 5, 4.
    for (const P& p :
         {P{1, "980", "A", "Xaver"}, P{2, "1500", "B", "Yilmaz"}, P{3, "", "C", "Zorn"}, P{4, "1200", "A", "Meier"},
          P{5, "1200", "B", "Adler"}, P{6, "1200", "B", "Zorn"}, P{7, " 99", "C", "Kurz"}}) {
        const int r = f.add(p.nr, p.name, p.club);
        f.teiln().row(r).setStr("ttr", p.ttr);
    }
    f.openList();
    // Both headers lead to the rating order and light the rating column. The second one is
    // released while that order is already in force, so the loop also shows that a repeated sort
    // does not turn the order round.
    for (const int header : {participants::ColTtr, participants::ColMaennl}) {
        f.list->headerReleased(header);
        EXPECT_EQ(f.list->sortOption(), SortOption::Ttr);
        EXPECT_EQ(f.numbers(), Numbers({2, 6, 5, 4, 1, 7, 3}));
        EXPECT_EQ(f.list->headerColours()[participants::ColTtr], participants::kHeaderSorted);
        EXPECT_EQ(f.list->headerColours()[participants::ColLfdNr], participants::kHeaderGrey);
    }
}

TEST(ParticipantList, SortOptionsKeepTheCurrentRowUnlessItComesLast) {
    struct Case {
        SortOption option;
        int current;
        int after;
        Numbers rows;
    };
    // An empty club or year sorts to the front, which is why 3 leads the club order and 2 the
    // order by birth year. Within a district the club decides: in Süd, 5 of SV Berg comes before 2
    // of Altdorf, against the order of their names. Participant 5 is last by name and unsorted, so
    // the list goes to 4 and 1 instead.
    const Case cases[] = {
        {SortOption::Name, 1, 1, {4, 3, 1, 2, 5}},
        {SortOption::Name, 5, 4, {4, 3, 1, 2, 5}},  // Zander comes last: the first row instead
        {SortOption::Verein, 1, 1, {3, 4, 5, 1, 2}},
        {SortOption::Verband, 3, 3, {3, 1, 5, 2, 4}},
        {SortOption::Unsortiert, 5, 1, {1, 2, 3, 4, 5}},
        {SortOption::GebJahr, 2, 2, {2, 4, 1, 3, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(participants::sortCaption(c.option).toStdString());
        Five f;
        const char* years[] = {"1980", "", "1990", "1970", "2001"};
        for (int r = 1; r <= 5; ++r) f.teiln().row(r).setStr("geb_jahr", years[r - 1]);
        f.goTo(c.current);
        f.list->sortBy(c.option);
        EXPECT_EQ(f.list->sortOption(), c.option);
        EXPECT_EQ(f.numbers(), c.rows);
        EXPECT_EQ(f.current(), c.after);
        EXPECT_EQ(f.list->focus.kind, FocusRequest::Kind::List);
        EXPECT_EQ(f.list->focus.column, participants::ColLfdNr);
        const auto colours = f.list->headerColours();
        const int lit = int(std::count(colours.begin(), colours.end(), participants::kHeaderSorted));
        // One header is lit for a real order. The unsorted list has no column to light, so none
        // may be left over from the order before it.
        EXPECT_EQ(lit, c.option == SortOption::Unsortiert ? 0 : 1);
    }
}

TEST(ParticipantList, SearchesFindOnlyWithinTheClubFilterAndBeginWithTheTypedTextInAnyCase) {
    ListFixture f;
    f.add(9, "Meier", "TTC Altdorf", "Nord");
    f.add(19, "Meiser", "ttc ALTDORF", "Nord");
    f.add(90, "Adam", "TTC Altdorf", "Süd");
    f.add(99, "Zorn", "Ttc Altdorf", "süd");
    f.add(8, "Meinhardt", "SV Berg", "Süd");
    f.add(900, "Otto", "SV Berg", "Nord");
    f.openList();
    // Four of the six participants remain: 9, 19, 90 and 99. Participants 8 and 900 of SV Berg are
    // there so that some searches match a record which the filter hides.
    f.list->chooseClub(f.clubRow("TTC Altdorf"));  // in all its spellings
    struct Case {
        Search box;
        QString typed;
        int found;  // 0: nothing
    };
    // "9" finds 9 although 90 and 99 begin with it too. "mein" would match Meinhardt, who is in
    // the other club, so nothing is found. An empty name finds the first in name order, Adam with
    // 90. Where several match, the name decides: "NORD" gives Meier before Meiser.
    const Case cases[] = {
        {Search::LfdNr, "9", 9},         {Search::LfdNr, "90", 90},    {Search::LfdNr, "99", 99},
        {Search::LfdNr, "8", 0},         {Search::LfdNr, "900", 0},    {Search::Name, "mei", 9},
        {Search::Name, "MEIS", 19},      {Search::Name, "mein", 0},    {Search::Name, "", 90},
        {Search::Verein, "ttc alt", 90}, {Search::Verein, "sv", 0},    {Search::Verband, "sü", 90},
        {Search::Verband, "NORD", 9},    {Search::Verband, "west", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.box) << " \"" << c.typed.toStdString() << "\"");
        // Each case starts from 99, so a failed search can be recognised by the panel still
        // showing that participant.
        f.goTo(99);
        // The order of these steps matters: entering a box empties all four texts and sets the
        // box's order, so the typed text has to be put in afterwards, and Enter comes last.
        f.list->searchFocus(c.box);
        f.list->searchTexts[size_t(c.box)] = c.typed;
        f.list->searchEnter(c.box, c.typed);
        EXPECT_EQ(f.current(), c.found);
        EXPECT_EQ(f.list->filterState(), FilterState::Club) << "the filter stays";
        EXPECT_EQ(f.numbers().size(), 4u);
        if (c.found) {
            EXPECT_EQ(f.list->focus.kind, FocusRequest::Kind::List);
            // A successful search moves the focus into the list, to the number column for the
            // number box and to the name column for the other three. A failed one returns the
            // focus to the box it came from.
            EXPECT_EQ(f.list->focus.column, c.box == Search::LfdNr ? participants::ColLfdNr : participants::ColName);
            EXPECT_EQ(f.panel->fields.lfdnr, QString::number(c.found));
        } else {
            EXPECT_EQ(f.list->focus.kind, FocusRequest::Kind::Stop);
            EXPECT_EQ(f.list->focus.stop, c.box);
            EXPECT_EQ(f.panel->fields.lfdnr, "99") << "the entry panel keeps what it showed";
        }
        // The request is reset by hand, otherwise the next case could pass on the one left from
        // this case.
        f.list->focus = {};
    }
}

TEST(ParticipantList, SearchBoxTakesItsOrderAndEmptiesAllFourBoxes) {
    Five f;
    f.list->chooseClub(f.clubRow("SV Berg"));
    f.list->searchTexts = {"4", "AD", "SV", "W"};
    f.list->searchFocus(Search::Verband);
    EXPECT_EQ(f.list->searchTexts, (std::array<QString, 4>{}));
    EXPECT_EQ(f.list->sortOption(), SortOption::Verband);
    EXPECT_EQ(f.list->headerColours()[participants::ColVerband], participants::kHeaderSorted);
    // Süd comes before West, so 5 precedes 4. In the number order in force before, it would have
    // been 4 and then 5.
    EXPECT_EQ(f.numbers(), Numbers({5, 4})) << "in district order, the club filter still on";
}

TEST(ParticipantList, FailedSearchLeavesNoCurrentRowAndASaveWritesOntoTheLoadedParticipant) {
    Five f;
    f.goTo(2);
    f.list->searchEnter(Search::Name, "nobody");
    // The list loses its current row, but the panel still holds participant 2. A save must go by
    // the record the panel has loaded and not by the list's current record, which is 0 here.
    EXPECT_EQ(f.list->currentRecno(), 0);
    EXPECT_EQ(f.list->rows().size(), 5u) << "nothing in the list changes";
    f.panel->fields.vorname = "Petra";
    EXPECT_EQ(f.panel->cmd_ok(), participants::SaveOutcome::Changed);
    EXPECT_EQ(f.teiln().row(2).trimmed("vorname"), "Petra");
}

TEST(ParticipantList, PagingStopsAtTheFirstAndTheLastRow) {
    using Op = void (ParticipantList::*)();
    struct Case {
        const char* what;
        int from;  // 0: after a failed search
        Op op;
        int to;
    };
    // Seen from a failed search, going back, on or a step on all end on the last row, 6. With a
    // step of 2, going back from 5 gives 3, while from 2 it would give 0 and is held at 1. Going
    // on from 5 would give 7 and is held at 6.
    const Case cases[] = {
        {"first", 4, &ParticipantList::vs_cmdTop, 1},
        {"last", 2, &ParticipantList::vs_cmdBottom, 6},
        {"back", 3, &ParticipantList::vs_cmdPrior, 2},
        {"back at the first", 1, &ParticipantList::vs_cmdPrior, 1},
        {"back after a failed search", 0, &ParticipantList::vs_cmdPrior, 6},
        {"on", 3, &ParticipantList::vs_cmdNext, 4},
        {"on at the last", 6, &ParticipantList::vs_cmdNext, 6},
        {"on after a failed search", 0, &ParticipantList::vs_cmdNext, 6},
        {"a step back", 5, &ParticipantList::vs_CmdMinus, 3},
        {"a step back past the first", 2, &ParticipantList::vs_CmdMinus, 1},
        {"a step on", 2, &ParticipantList::vs_CmdPlus, 4},
        {"a step on past the last", 5, &ParticipantList::vs_CmdPlus, 6},
        {"a step on after a failed search", 0, &ParticipantList::vs_CmdPlus, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListFixture f;
        f.add({1, 2, 3, 4, 5, 6});
        f.openList();
        // The step is set by the test, so the expected rows do not depend on how many rows a
        // visible page would hold.
        f.list->setPageStep(2);
        if (c.from > 0)
            f.goTo(c.from);
        else
            f.list->searchEnter(Search::LfdNr, "77");
        (f.list.get()->*c.op)();
        EXPECT_EQ(f.current(), c.to);
        EXPECT_EQ(f.panel->fields.lfdnr, QString::number(c.to));
        EXPECT_EQ(f.list->focus.kind, FocusRequest::Kind::List);
    }
}

TEST(ParticipantList, ShowsAndTogglesAParticipantMarkedForDeletion) {
    ListFixture f;
    f.add({1, 2, 3});
    f.teiln().setDeleted(2, true);
    // Hiding marked records is a setting for the whole program, which the fixture puts back in its
    // destructor. With it on, the list must still show, count and filter participant 2, or the
    // operator could no longer reach a marked participant to remove the mark.
    dbf::setHideDeleted(true);
    f.openList();
    EXPECT_EQ(f.numbers(), Numbers({1, 2, 3}));
    EXPECT_EQ(f.list->countLabel(), "(3)");
    f.goTo(2);
    EXPECT_EQ(f.panel->fields.lfdnr, "2");
    // Discipline 15 is stored in e_o, the last of the fifteen letters from a to o.
    f.list->toggleRegistration(15);
    EXPECT_EQ(f.teiln().row(2).str("e_o"), "J");
    EXPECT_TRUE(f.teiln().isDeleted(2)) << "the mark stays";
    f.list->disciplineHeader(15);
    EXPECT_EQ(f.numbers(), Numbers({2}));
}

}  // namespace
