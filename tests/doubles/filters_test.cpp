// The doubles page's filters through its operations: the list a men's, women's and mixed
// discipline shows with no year condition, one set by hand in the year panel and the one the
// discipline brings, the sex toggle "M", the year box switching the condition off, and the
// definition panel with its plausibility check, its store and the age-class aid.
#include "doubles/doubles.h"

#include "dbf/table.h"
#include "doubles_fixture.h"
#include "store/run_state.h"

#include <gtest/gtest.h>

using testing_support::DoublesDesk;

namespace {

// Where the year condition comes from: Hand goes through the year panel, Automatic is entered in
// the discipline itself and takes effect when it is chosen.
enum class Year { None, Hand, Automatic };

// Participants 1..8: men odd, women even; born Y - 12 (1, 2), Y - 26 (3, 4), Y - 46 (5, 6) and
// without a birth year (7, 8). The year conditions: "Jugend" from Y - 20, "Senioren" up to Y - 30.
struct Filtered : DoublesDesk {
    // All birth years and bounds are counted back from this one value, so the expected lists do
    // not shift with the calendar. It must stay declared before youth and seniors, which are
    // computed from it.
    int y = thisYear();
    QString youth = QString::number(y - 20), seniors = QString::number(y - 30);
    Filtered() {
        participants(8);
        // Two neighbours share one entry through (i - 1) / 2: participants 5 and 6 both give 2 and
        // so Y - 46. This way each age has one man and one woman.
        const QString years[4] = {QString::number(y - 12), QString::number(y - 26), QString::number(y - 46), QString()};
        for (int i = 1; i <= 8; ++i) person(i, i % 2 ? QStringLiteral("J") : QString(), years[(i - 1) / 2]);
    }
    // D_A as the case says, chosen in field 1.
    void open(bool sameSex, bool men, Year year, doubles::YearRule rule) {
        const QString bound = rule == doubles::YearRule::Jugend ? youth : seniors;
        discipline(QStringLiteral("D_A"), QStringLiteral("Doppel"), sameSex, men, year == Year::Automatic,
                   year == Year::Automatic ? bound : QString());
        enter();
        choose(1, 0);
        if (year != Year::Hand) return;
        // The toggle comes last because it is what applies the year and the group. Changing the
        // group afterwards would take it off again.
        d.cmd_geb_j_click();
        d.txt_jahr_change(bound.toInt());
        d.optionsgroup1_change(rule == doubles::YearRule::Jugend ? 1 : 2);
        d.check_j_filter_click(true);
    }
};

struct RuleCase {
    const char* what;
    bool sameSex, men;
    Year year;
    doubles::YearRule rule;
    std::vector<int> listed;
};

class DoublesFilterRule : public testing::TestWithParam<RuleCase> {};

TEST_P(DoublesFilterRule, ListsWhatTheDisciplineAndItsYearConditionTake) {
    const RuleCase& c = GetParam();
    Filtered f;
    f.open(c.sameSex, c.men, c.year, c.rule);
    EXPECT_EQ(f.shown(), c.listed);
    // The first participant listed is the current one, and 0 is expected for an empty list, where
    // front() must not be called.
    EXPECT_EQ(f.current(), c.listed.empty() ? 0 : c.listed.front());
    const bool on = c.year != Year::None;
    EXPECT_EQ(f.m().checkJFilter, on);
    // The spelling differs on purpose: "Aus" belongs to a condition set by hand, "AUS" to one the
    // discipline brings.
    EXPECT_EQ(f.m().checkJFilterCaption, c.year == Year::Hand ? "Aus" : on ? "AUS" : "FILTER EIN");
    EXPECT_EQ(f.m().gridBackground, on ? doubles::kYearFilterBackground : doubles::kWhite);
    if (c.year == Year::Hand) {
        EXPECT_EQ(f.run.jahr_Filter, c.rule == doubles::YearRule::Jugend ? f.youth : f.seniors);
    }
}

using doubles::YearRule;
// Jugend takes birth years from Y - 20 on, which leaves 1 and 2 (Y - 12) and drops blank years.
// Senioren takes years up to Y - 30, which leaves 5 and 6 (Y - 46) and lets the blank years of 7
// and 8 pass. Participants 3 and 4 (Y - 26) lie between the bounds and fit neither.
INSTANTIATE_TEST_SUITE_P(
    MenWomenMixed, DoublesFilterRule,
    testing::Values(
        RuleCase{"men without year", true, true, Year::None, YearRule::None, {1, 3, 5, 7}},
        RuleCase{"women without year", true, false, Year::None, YearRule::None, {2, 4, 6, 8}},
        RuleCase{"mixed without year", false, false, Year::None, YearRule::None, {1, 2, 3, 4, 5, 6, 7, 8}},
        RuleCase{"men Jugend by hand, no blank year", true, true, Year::Hand, YearRule::Jugend, {1}},
        RuleCase{"women Senioren by hand, blank years pass", true, false, Year::Hand, YearRule::Senioren, {6, 8}},
        RuleCase{"mixed Jugend by hand", false, false, Year::Hand, YearRule::Jugend, {1, 2}},
        RuleCase{"men automatic Senioren", true, true, Year::Automatic, YearRule::Senioren, {5, 7}},
        RuleCase{"women automatic Jugend", true, false, Year::Automatic, YearRule::Jugend, {2}},
        RuleCase{"mixed automatic Senioren", false, false, Year::Automatic, YearRule::Senioren, {5, 6, 7, 8}}),
    [](const testing::TestParamInfo<RuleCase>& i) { return testing_support::caseName(i.param.what); });

// Follows one list through the toggle: it lifts sex and year but not the lock, going back restores
// sex alone, and a new choice of the discipline brings the year condition back.
TEST(DoublesSexToggle, PressedTwiceLeavesLockAndSexUntilTheDisciplineIsChosenAgain) {
    Filtered f;
    f.open(true, true, Year::Automatic, YearRule::Jugend);
    f.dblclick(1);  // a pair waits: its player is locked
    ASSERT_EQ(f.shown(), std::vector<int>{});

    // The handler reads the box from the model, so the test sets the value first and then reports
    // the change, as a click would.
    f.m().checkFMenu = true;
    f.d.check_fmenu_interactiveChange();
    EXPECT_EQ(f.shown(), (std::vector<int>{2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(f.m().contFilterEin);
    EXPECT_FALSE(f.m().contJFilter);
    EXPECT_FALSE(f.m().checkJFilter);
    EXPECT_EQ(f.m().checkJFilterCaption, "FILTER EIN");
    EXPECT_EQ(f.m().gridBackground, doubles::kWhite);
    EXPECT_EQ(f.m().checkFMenuTip, "Filter Teiln.-Meldungen wieder auf \"EIN\" schalten !");

    // Switching back gives the men without the locked 1, that is 3, 5 and 7. With the year
    // condition still active the list would be empty.
    f.m().checkFMenu = false;
    f.d.check_fmenu_interactiveChange();
    EXPECT_EQ(f.shown(), (std::vector<int>{3, 5, 7}));
    EXPECT_FALSE(f.m().contFilterEin);
    EXPECT_EQ(f.m().checkFMenuTip, "alle Filter Teiln.-Meldungen \"AUS\" (es stehen alle Teiln. zur Verfügung)");

    // Participant 1 is the only man from Y - 20 on. That he is listed again shows that the new
    // choice also ended his lock.
    f.d.shapeCbo_click(1);
    EXPECT_EQ(f.shown(), (std::vector<int>{1}));
    EXPECT_EQ(f.m().checkJFilterCaption, "AUS");
}

// Typing and changing the age group both take the toggle off, but only typing refreshes the list
// at once. After a change of group the old list stays until the toggle is pressed.
TEST(DoublesYearPanel, AKeyTypedTakesTheConditionOffUntilFilterEinAppliesTheNewYear) {
    Filtered f;
    f.open(true, true, Year::Hand, YearRule::Jugend);
    ASSERT_EQ(f.shown(), std::vector<int>{1});

    f.d.txt_jahr_keystroke();
    EXPECT_EQ(f.shown(), (std::vector<int>{1, 3, 5, 7}));
    EXPECT_FALSE(f.m().checkJFilter);
    EXPECT_EQ(f.m().checkJFilterCaption, "FILTER EIN");
    EXPECT_EQ(f.m().checkJFilterColour, doubles::kFilterOffColour);
    EXPECT_EQ(f.m().gridBackground, doubles::kWhite);

    f.d.txt_jahr_change(f.y - 30);  // the whole year taken: still off
    EXPECT_EQ(f.shown(), (std::vector<int>{1, 3, 5, 7}));
    // The group is still Jugend, now from Y - 30 on: 1 (Y - 12) and 3 (Y - 26) pass, 5 (Y - 46) is
    // too old and 7 has no birth year.
    f.d.check_j_filter_click(true);
    EXPECT_EQ(f.shown(), (std::vector<int>{1, 3}));
    EXPECT_EQ(f.run.jahr_Filter, QString::number(f.y - 30));

    // another age group takes the toggle off and leaves the list until it is pressed
    f.d.optionsgroup1_change(2);
    EXPECT_FALSE(f.m().checkJFilter);
    EXPECT_EQ(f.shown(), (std::vector<int>{1, 3}));
    // With the same year but the group Senioren the list turns round: 5 passes with Y - 46 and 7
    // because a blank year counts as passing.
    f.d.check_j_filter_click(true);
    EXPECT_EQ(f.shown(), (std::vector<int>{5, 7}));

    // hiding the panel keeps the condition; the toggle by hand off leaves lock and sex
    f.d.cmd_geb_j_click();
    EXPECT_FALSE(f.m().contJFilter);
    EXPECT_EQ(f.shown(), (std::vector<int>{5, 7}));
    f.d.check_j_filter_click(false);
    EXPECT_EQ(f.shown(), (std::vector<int>{1, 3, 5, 7}));
}

// Without a discipline in a field neither the year panel nor the sex toggle may open anything. The
// second half repeats both steps after a choice to show that they work then.
TEST(DoublesYearPanel, OpensWithEighteenYearsBackAndDoesNothingWithoutADiscipline) {
    Filtered f;
    f.discipline(QStringLiteral("D_A"), QStringLiteral("Doppel"), true, true);
    f.enter();  // no field holds a discipline
    f.d.cmd_geb_j_click();
    EXPECT_FALSE(f.m().contJFilter);
    f.m().checkFMenu = true;
    f.d.check_fmenu_interactiveChange();
    EXPECT_FALSE(f.m().contFilterEin);

    f.choose(1, 0);
    f.d.cmd_geb_j_click();
    EXPECT_TRUE(f.m().contJFilter);
    EXPECT_EQ(f.m().txtJahr, f.y - 18);
    // leaving resets the toggles and the panel
    f.m().checkFMenu = true;
    f.d.check_fmenu_interactiveChange();
    // The reset has to clear the box and close the panel together, and the list goes back to the
    // men of the discipline, not to the full list that the toggle had shown.
    f.d.filterReset();
    EXPECT_FALSE(f.m().checkFMenu);
    EXPECT_FALSE(f.m().contJFilter);
    EXPECT_EQ(f.shown(), (std::vector<int>{1, 3, 5, 7}));
}

// --- the definition panel --------------------------------------------------------------------------

TEST(DoublesYearRefusal, TheBandsAtTheirEdges) {
    // The year is passed in and not read from the clock, so the edges can be fixed numbers.
    const int y = 2026;
    struct Case {
        int year;
        const char* reason;  // nullptr: taken
        int ms;
    };
    // For 2026 the accepted years are 1900 to 1988 and 2005 to 2021, and 0 for no entry. 1989 to
    // 2004 fall into the gap, 2022 to 2026 are too young, and anything later is not yet born. The
    // cases stand on both sides of each edge.
    const Case cases[] = {
        {0, nullptr, 0},
        {y - 5, nullptr, 0},
        {y - 21, nullptr, 0},
        {y - 38, nullptr, 0},
        {1900, nullptr, 0},
        {y + 1, "Spieler wird erst noch geboren !", 3000},
        {y - 4, "Spieler einfach noch zu jung !", 3000},
        {y, "Spieler einfach noch zu jung !", 3000},
        {1899, "In dem Alter spielt keiner mehr Tischtennis !", 3000},
        {y - 22, "Für den Bereich zwischen U21 und Senioren ist keine Zuordnung vorgesehen !", 4000},
        {y - 37, "Für den Bereich zwischen U21 und Senioren ist keine Zuordnung vorgesehen !", 4000},
    };
    for (const Case& c : cases) {
        const std::optional<doubles::YearRefusal> r = doubles::yearRefusal(c.year, y);
        if (!c.reason) {
            EXPECT_FALSE(r) << c.year;
            continue;
        }
        // The reason and the time are read through r next, so an empty result has to end the test
        // here.
        ASSERT_TRUE(r) << c.year;
        EXPECT_EQ(r->reason, QString::fromUtf8(c.reason)) << c.year;
        EXPECT_EQ(r->ms, c.ms) << c.year;
    }
}

// Three rows with a purpose: D_A named but without a year, D_B left without a name, D_C with an
// active condition from Y - 50. The desk's record is emptied last, so the tests count messages
// from zero.
struct Definitions : Filtered {
    Definitions() {
        discipline(QStringLiteral("D_A"), QStringLiteral("Herren U18"), true, true);
        discipline(QStringLiteral("D_C"), QStringLiteral("Mixed"), false, false, true, QString::number(y - 50));
        enter();
        choose(1, 0);
        desk().shown.clear();
    }
    // Gives the stored record behind a panel row counted from 1: row 1 (D_A) is record 16, row 3
    // (D_C) is record 18. gjRows in the model counts from 0 instead.
    dbf::Row disz(int n) { return tables().use(QStringLiteral("ko_disz")).table().row(15 + n); }
};

TEST(DoublesYearDefinitions, OpenShowsTheNamedDisciplinesOverTheCover) {
    Definitions f;
    f.d.cmd_filter_def_click();
    EXPECT_TRUE(f.m().contGJFilter);
    EXPECT_TRUE(f.m().cover);
    EXPECT_EQ(f.m().coverTag, "FILTER");
    EXPECT_EQ(f.m().gjRows[0].name.trimmed(), "Herren U18");
    EXPECT_EQ(f.m().gjRows[0].year.trimmed(), "");
    EXPECT_EQ(f.m().gjRows[2].name.trimmed(), "Mixed");
    EXPECT_EQ(f.m().gjRows[2].year, QString::number(f.y - 50));
    EXPECT_TRUE(f.m().gjRows[2].akt);
    EXPECT_EQ(f.m().gjRows[1].name, "");

    // a click on the cover is "Abbrechen": nothing stored
    f.d.text_valid(1, QString::number(f.y - 17));
    f.d.shape_vollabdeck_click();
    EXPECT_FALSE(f.m().contGJFilter);
    EXPECT_FALSE(f.m().cover);
    EXPECT_EQ(f.m().coverTag, "");
    EXPECT_EQ(f.disz(1).trimmed("jahrfilter"), "");
}

TEST(DoublesYearDefinitions, ARefusedYearIsReportedAndEmptied) {
    Definitions f;
    f.d.cmd_filter_def_click();
    // Y - 30 lies in the gap from Y - 37 to Y - 22. The refusal returns false, shows one box for
    // four seconds and empties the field, while the valid year below passes without a further box.
    EXPECT_FALSE(f.d.text_valid(1, QString::number(f.y - 30)));
    ASSERT_EQ(f.desk().messages().size(), 1u);
    const testing_support::Shown& box = f.desk().messages().front();
    EXPECT_EQ(box.text,
              "Ungültige Eingabe:\n\nFür den Bereich zwischen U21 und Senioren ist keine Zuordnung vorgesehen !");
    EXPECT_EQ(box.title, "INFO:");
    EXPECT_EQ(box.icon, platform::Icon::Stop);
    EXPECT_EQ(box.buttons, platform::Buttons::Ok);
    EXPECT_EQ(box.timeoutMs, 4000);
    EXPECT_EQ(f.m().gjRows[0].year, "");
    EXPECT_TRUE(f.d.text_valid(1, QString::number(f.y - 17)));
    EXPECT_EQ(f.desk().messages().size(), 1u);
    EXPECT_EQ(f.m().gjRows[0].year, QString::number(f.y - 17));
}

TEST(DoublesYearDefinitions, StoreWritesNamedRowsOnlyAndActsAtTheNextChoice) {
    Definitions f;
    f.d.cmd_filter_def_click();
    f.d.text_valid(1, QString::number(f.y - 17));
    f.d.gj_check_changed(1, true);
    f.d.text_valid(2, QString::number(f.y - 17));  // D_B has no name
    f.d.gj_check_changed(2, true);
    // The panel opened with this row ticked and Y - 50 in it. Emptying the year is allowed, but a
    // tick without a year must not survive the store, so filter_akt is expected to be false.
    f.d.text_valid(3, QString());  // Mixed: ticked without a year
    f.d.cmd_store_click();

    EXPECT_FALSE(f.m().contGJFilter);
    EXPECT_FALSE(f.m().cover);
    EXPECT_TRUE(f.desk().messages().empty());
    EXPECT_EQ(f.disz(1).trimmed("jahrfilter"), QString::number(f.y - 17));
    EXPECT_TRUE(f.disz(1).logic("filter_akt"));
    EXPECT_EQ(f.disz(2).trimmed("jahrfilter"), "");
    EXPECT_FALSE(f.disz(2).logic("filter_akt"));
    EXPECT_EQ(f.disz(3).trimmed("jahrfilter"), "");
    EXPECT_FALSE(f.disz(3).logic("filter_akt"));
    // The entry in the unnamed row is dropped from the panel as well, not just left out of the
    // table.
    EXPECT_EQ(f.m().gjRows[1].year, "");

    // the list on screen stays until the discipline is chosen again
    EXPECT_EQ(f.shown(), (std::vector<int>{1, 3, 5, 7}));
    // Choosing the discipline again reads the new definition: from Y - 17 on only participant 1 (Y
    // - 12) remains of the four men.
    f.d.shapeCbo_click(1);
    EXPECT_EQ(f.shown(), (std::vector<int>{1}));
}

TEST(DoublesYearDefinitions, TheAgeClassAidNamesEachClassesFirstYear) {
    Definitions f;
    f.d.cmd_info_maus_gj_click();
    ASSERT_EQ(f.desk().messages().size(), 1u);
    const testing_support::Shown& box = f.desk().messages().front();
    EXPECT_EQ(box.title, "INFO:");
    EXPECT_EQ(box.icon, platform::Icon::Information);
    // Each line is the championship year minus the class number plus one: 2026 - 11 + 1 = 2016 for
    // U11 and 2026 - 40 + 1 = 1987 for S40. The fixed year pins the wording; the box itself is
    // compared for the current year.
    EXPECT_EQ(doubles::ageClassAid(2026),
              "zB: Meisterschaften 2026\n\n  Jugend:\nU11 = 2016\nU13 = 2014\nU15 = 2012\n"
              "U18 = 2009\n\n Senioren:\nS40 = 1987\nS50 = 1977\nS60 = 1967\nS65 = 1962\n"
              "S70 = 1957\nS75 = 1952\nS80 = 1947\n");
    EXPECT_EQ(box.text, doubles::ageClassAid(f.y));
    // the page's own help notes are not the panel's aid
    EXPECT_FALSE(f.m().contInfo1);
}

}  // namespace
