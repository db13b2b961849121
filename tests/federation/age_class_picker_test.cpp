// The choice by age class before its save: what opening offers and repairs, choosing classes
// against the limit of 15 singles disciplines, the filters of the ranking grid and its combos,
// the duplicate rules and the orders.
#include "federation/age_class_picker.h"

#include "store/definitions.h"
#include "support/age_class_fixture.h"

#include <QFile>

#include <gtest/gtest.h>

using federation::AgeClassPicker;
using testing_support::PickerDesk;

namespace {

// Age groups of ak_code that singles disciplines may carry in the cases below.
const QStringList kGroups{"Jungen 19",  "Jungen 18",  "Jungen 17",  "Jungen 16", "Jungen 15",
                          "Jungen 14",  "Jungen 13",  "Jungen 12",  "Jungen 11", "Jungen 10",
                          "Mädchen 19", "Mädchen 18", "Mädchen 17", "Mädchen 16"};

// One singles discipline written before the picker opens. n is its record, 1 to 15, which also
// fixes its letter: record 3 is E_C. An empty ageGroup stands for a discipline known by its name
// alone.
struct Disc {
    int n;
    QString name, ageGroup;
};

// One opening and the steps after it. The last two members have defaults, so a row gives a date
// and a year just when the spinner is its subject. The default date in December 2026 expects 2008,
// 18 years back.
struct ClassCase {
    const char* name;
    std::vector<Disc> disciplines;
    // Commands for the desk, run in order: choose picks a class, take brings a player of the
    // ranking list into it, back returns one, alle offers the whole class list, and defanz checks
    // the count between two steps.
    QStringList steps;
    // after the steps
    int rows;  // rows of the class list
    // The count held against the limit: disciplines that carry an age group, plus newly chosen
    // classes that have a player. A discipline with a name alone adds nothing, which is why the
    // first case expects 0.
    int defAnz;
    QString chosen;     // the chosen class's label ("" none)
    QStringList boxes;  // titles and first lines of the boxes shown
    QDate today = QDate(2026, 12, 27);
    int year = 2008;  // the spinner's default
};

// Fills records 1 to 14 and leaves 15 free, so one more class with a player reaches the limit. The
// loop bound must match the length of kGroups, because indexing past the end of the list is not
// allowed.
std::vector<Disc> fourteen() {
    std::vector<Disc> d;
    for (int i = 0; i < 14; ++i) d.push_back({i + 1, kGroups[i], kGroups[i]});
    return d;
}

// Expected boxes are written as title, colon, blank and first line of the text. A title that
// itself ends in a colon therefore shows two, as in "ERROR:: Fehler" further on.
const QString kMax = "Achtung max Einzel-Diszipline erreicht !: Insgesamt wurden jetzt 15 Einzeldiszipline definiert !";

// 123 rows is the whole of ak_code; 1 row is the list of classes in use. Fourteen disciplines plus
// Herren with Meier make 15 and bring the box, while the same fourteen with three classes chosen
// but left empty stay at 14 without one. In the give-back case the count runs 1, then 2 once Meier
// is in Jungen 18, then 1 after he is returned. Verbandsliga counts towards the 2 although it
// gives no row. The spinner expects 17 years back on 30 June (2009) and 18 from 1 July (2008).
const ClassCase kClassCases[] = {
    // a discipline defined by a name that no class has keeps no age group: no class is in use
    {"NoAgeGroupOffersEveryClass", {{1, "Offene Klasse", ""}}, {}, 123, 0, "", {}},
    {"FourteenDisciplinesLeaveOneNewClass",
     fourteen(),
     {"alle", "choose Herren", "take Meier", "choose Damen", "choose Herren", "choose Jungen 15"},
     123,
     15,
     "Jungen 15",
     {kMax, kMax}},
    {"FifteenOnlyCountOnceAPlayerIsChosen",
     fourteen(),
     {"alle", "choose Herren", "choose Damen", "choose Mäd. 15"},
     123,
     14,
     "Mäd. 15",
     {}},
    {"EmptyClassesDoNotCountAndTheLastGiveBackLowers",
     {{1, "Herren", "Herren"}},
     {"alle", "choose Damen", "choose Mäd. 19", "choose Jungen 18", "defanz 1", "take Meier", "choose Damen",
      "defanz 2", "choose Jungen 18", "back Meier", "choose Damen"},
     123,
     1,
     "Damen",
     {}},
    {"AgeGroupOutsideAkCodeIsNotOffered",
     {{1, "Herren", "Herren"}, {2, "Verbandsliga", "Verbandsliga"}},
     {},
     1,
     2,
     "",
     {}},
    {"AgeGroupOutsideAkCodeIsNotOfferedUnderAlle",
     {{1, "Herren", "Herren"}, {2, "Verbandsliga", "Verbandsliga"}},
     {"alle"},
     123,
     2,
     "",
     {}},
    {"SeparatorOCttIsAClassAndByttvIsRefused",
     {},
     {"choose --> BYTTV", "choose --> o.ctt"},
     123,
     0,
     "--> o.ctt",
     {"'BYTTV'  ist keine Altersklasse !"}},
    {"ByttvLeavesTheChosenClass",
     {},
     {"choose Herren", "choose --> BYTTV"},
     123,
     0,
     "Herren",
     {"'BYTTV'  ist keine Altersklasse !"}},
    {"SpinnerOn30June", {}, {}, 123, 0, "", {}, QDate(2026, 6, 30), 2009},
    {"SpinnerOn1July", {}, {}, 123, 0, "", {}, QDate(2026, 7, 1), 2008},
};

class ClassCases : public testing::TestWithParam<ClassCase> {};

// Disciplines and clock are set before open(), because what opening makes of them is part of the
// test. The picker belongs to the desk, so the reference is good as long as d lives.
TEST_P(ClassCases, OpeningAndChoosingClasses) {
    const ClassCase& c = GetParam();
    PickerDesk d;
    for (const Disc& x : c.disciplines) d.singles(x.n, x.name, x.ageGroup);
    d.t.clock().current = QDateTime(c.today, QTime(10, 0));
    AgeClassPicker& p = d.open();
    d.steps(c.steps);
    EXPECT_EQ(int(p.classes().size()), c.rows);
    EXPECT_EQ(p.mDef_Anz(), c.defAnz);
    EXPECT_EQ(p.chosenAk(), c.chosen);
    // boxes() hands over the boxes shown so far and empties the list, so it can be asked once per
    // stretch of steps.
    EXPECT_EQ(d.boxes(), c.boxes);
    EXPECT_EQ(p.spinnerYear(), c.year);
}

// The lambda names each test after its row. GoogleTest needs those names to be unique within the
// suite, so a new row needs a name of its own.
INSTANTIATE_TEST_SUITE_P(AgeClasses, ClassCases, testing::ValuesIn(kClassCases),
                         [](const auto& i) { return testing_support::caseName(i.param.name); });

// With no age group on any singles discipline there are no classes in use to list, so the picker
// starts with the whole of ak_code and the switch to the shorter list has no effect.
TEST(AgeClassPicker, WithoutAgeGroupsEveryClassShowsZeroAndTheSwitchIsFixed) {
    PickerDesk d;
    d.singles(16, "Herren Doppel", "Herren");  // a doubles discipline does not count
    AgeClassPicker& p = d.open();
    EXPECT_TRUE(p.mDef_Leer());
    EXPECT_TRUE(p.alleZurAuswahl());
    ASSERT_EQ(p.classes().size(), store::def::akCodeRows().size());
    // Compares row by row, so the order of ak_code is checked too. The count of registrations is
    // right-aligned over three places, and here a zero is written out; the next test expects it
    // blank.
    for (size_t i = 0; i < p.classes().size(); ++i) {
        EXPECT_EQ(p.classes()[i].ak, store::def::akCodeRows()[i].ak);
        EXPECT_EQ(p.bestandText(p.classes()[i]), "  0");
        EXPECT_EQ(p.anzText(p.classes()[i]), "");
        EXPECT_EQ(p.classes()[i].aktiv, 0);
    }
    p.check_auswahl(false);
    EXPECT_TRUE(p.alleZurAuswahl()) << "disabled while no discipline has an age group";
}

// Record 3 gives Jugend the letter E_C and aktiv 3, record 5 gives E_E and 5. The two participants
// with "J" in e_c are the 2 shown for Jugend, on both of its rows.
TEST(AgeClassPicker, ClassesInUseCarryTheirDisciplineAndSwitchingKeepsTheChoices) {
    PickerDesk d;
    d.singles(3, "Jugend", "Jugend");
    d.singles(5, "Seniorinnen/Senio", "Seniorinnen/Senioren");
    d.teiln().row(d.participant(1, "A", "a", "V")).setStr("e_c", "J");
    d.teiln().row(d.participant(2, "B", "b", "V")).setStr("e_c", "J");
    AgeClassPicker& p = d.open();
    EXPECT_FALSE(p.mDef_Leer());
    EXPECT_FALSE(p.alleZurAuswahl());
    // ak_code holds "Jugend" twice; each row of it gives one row of the list
    QStringList rows;
    // Packs label, discipline code, record and registrations into one text, so a failure shows the
    // whole list at once. A class without registrations ends in a bare slash.
    for (const auto& r : p.classes())
        rows << r.ak + "/" + r.disz + "/" + QString::number(r.aktiv) + "/" + p.bestandText(r);
    EXPECT_EQ(rows, QStringList({"Jugend/E_C/3/  2", "Se'in/Sen/E_E/5/", "Jugend/E_C/3/  2"}));

    // Two players taken and one given back leave 1 for Damen. Damen has no discipline yet, so its
    // registrations stay at zero while its chosen players are counted separately.
    d.steps({"alle", "choose Damen", "take Müller", "take Berger", "back Berger"});
    EXPECT_EQ(p.anzText(p.classes()[size_t(d.classRow("Damen"))]), "  1");
    EXPECT_EQ(p.bestandText(p.classes()[size_t(d.classRow("Damen"))]), "") << "a zero shows blank once switched";
    EXPECT_EQ(p.classes()[size_t(d.classRow("Jugend"))].aktiv, 3);
    // Row 105 of the full list is the second "Jugend". The index hangs on the order of ak_code and
    // has to move with it if rows are added before it.
    EXPECT_EQ(p.classes()[105].ak, "Jugend");
    EXPECT_EQ(p.classes()[105].aktiv, 0) << "only the first row of a label takes the discipline back";
    d.step("einzeln");
    rows.clear();
    for (const auto& r : p.classes()) rows << r.ak;
    // The short list now holds classes with a discipline or with chosen players, in ak_code order.
    // The second Jugend row has lost its discipline and drops out. Damen stays the chosen class,
    // now at index 1.
    EXPECT_EQ(rows, QStringList({"Jugend", "Damen", "Se'in/Sen"}));
    EXPECT_EQ(p.chosenRow(), 1);
}

// Opening writes to the real tables: it fills an empty age group from the discipline's name,
// copies it to registered participants whose own column is empty, and counts the registrations
// anew. These writes outlast a cancel.
TEST(AgeClassPicker, OpeningRepairsAgeGroupsAndRecountsEveryRegistration) {
    PickerDesk d;
    d.singles(1, "Jungen 15");          // an older tournament: a name, no age group
    d.singles(2, "Seniorinnen/Senio");  // the one name cut at 17
    d.singles(4, "Eigene Klasse");      // no class of that name
    // participant() returns the record number, which the lines below use to reach the row. A is
    // registered in disciplines 1 and 2, B in 1 alone, and C in none.
    const int a = d.participant(1, "A", "a", "V");
    d.teiln().row(a).setStr("e_a", "J");
    d.teiln().row(a).setStr("e_b", "J");
    const int b = d.participant(2, "B", "b", "V");
    d.teiln().row(b).setStr("e_a", "J");
    d.teiln().row(b).setStr("agegroup1", "Von click-TT");
    d.participant(3, "C", "c", "V");
    // A stale count that opening has to replace: A and B make 2 for discipline 1, and A alone
    // makes 1 for discipline 2.
    d.disz().row(1).setNum("anz", 9);
    // the participants form's filter does not hide anyone from the count
    d.tables().use("ko_teiln").setFilter([](const dbf::Row& r) { return r.integer("lfd_nr") == 3; });

    AgeClassPicker& p = d.open();
    EXPECT_EQ(d.disz().row(1).trimmed("age_group"), "Jungen 15");
    EXPECT_EQ(d.disz().row(2).trimmed("age_group"), "Seniorinnen/Senioren");
    EXPECT_EQ(d.disz().row(4).trimmed("age_group"), "");
    EXPECT_EQ(d.teiln().row(a).trimmed("agegroup1"), "Jungen 15");
    EXPECT_EQ(d.teiln().row(a).trimmed("agegroup2"), "Seniorinnen/Senioren");
    EXPECT_EQ(d.teiln().row(b).trimmed("agegroup1"), "Von click-TT") << "a filled column stays";
    EXPECT_EQ(d.disz().row(1).integer("anz"), 2);
    EXPECT_EQ(d.disz().row(2).integer("anz"), 1);
    // Records 1 and 2 have gained an age group and count; record 4 matches no class and does not.
    EXPECT_EQ(p.mDef_Anz(), 2);
    // cancelling keeps what opening wrote
    p.abbruch();
    // Cancelling closes the work table but leaves its file in the folder.
    EXPECT_FALSE(d.tables().isOpen("ctt_Wahl"));
    EXPECT_TRUE(d.dir.exists("ctt_Wahl.dbf"));
    EXPECT_EQ(d.disz().row(1).trimmed("age_group"), "Jungen 15");
    EXPECT_EQ(d.teiln().recordCount(), 3);
}

// Fields are matched by name, not by position, so a list with other columns in another order still
// loads, and a column it lacks, such as the birth year, stays blank.
TEST(AgeClassPicker, TheWorkTablesTakeTheRankingListByFieldName) {
    // a list without birth year and sex, its club wider than the grid's column
    PickerDesk d;
    // Replaces the desk's own ranking list. Surname and club are 30 wide here, more than the work
    // table holds, so that cutting shows.
    dbf::Table& r = d.tables()
                        .create("ttr_Tabelle", {dbf::C("Vorname", 20), dbf::C("Nachname", 30), dbf::C("Verein", 30),
                                                dbf::C("TTR", 4), dbf::C("Verband", 20)})
                        .table();
    const int n = r.appendBlank();
    r.row(n).setStr("Nachname", "Langnamige-Doppelnamigkeit");
    r.row(n).setStr("Vorname", "Maximiliane");
    r.row(n).setStr("Verein", "Turn- und Sportverein Großstadt");
    r.row(n).setStr("TTR", "987");
    // Closed again so that the picker opens the new list itself.
    d.tables().close("ttr_Tabelle");
    AgeClassPicker& p = d.open();
    const dbf::Row row = p.cttWahl().row(1);
    EXPECT_EQ(row.str("m_P"), "+");
    // The surname is cut at 20 characters. Name_ is built from that cut surname, a comma and the
    // first 4 letters of the first name: 20 + 1 + 4 = 25. The club is cut at 23.
    EXPECT_EQ(row.trimmed("Nachname"), "Langnamige-Doppelnam");
    EXPECT_EQ(row.trimmed("Name_"), "Langnamige-Doppelnam,Maxi");
    EXPECT_EQ(row.str("Verein"), "Turn- und Sportverein G");
    EXPECT_EQ(row.trimmed("ttr"), "987");
    EXPECT_EQ(row.trimmed("Geb_Jahr"), "");
    EXPECT_EQ(p.cttWahl().fieldCount(), 11);
    EXPECT_EQ(p.tmpTln().recordCount(), 0);
    // Both work tables carry the same six index tags, so either grid can be put into the same
    // orders. The table of chosen players starts empty.
    EXPECT_EQ(p.cttWahl().tagNames(), p.tmpTln().tagNames());
    EXPECT_EQ(p.cttWahl().tagNames().size(), 6);
}

TEST(AgeClassPicker, AMissingRankingTableIsOneBoxAndNoWindow) {
    PickerDesk d;
    QFile::remove(d.dir.file("ttr_Tabelle.dbf"));
    // Built directly instead of through d.open(), since here open() is expected to return false.
    AgeClassPicker p(d.t.env(d.run));
    EXPECT_FALSE(p.open());
    ASSERT_EQ(d.desk().shown.size(), 1u);
    EXPECT_TRUE(d.desk().shown[0].text.contains("ttr_Tabelle")) << d.desk().shown[0].text.toStdString();
    // A failed opening must leave no work table open, yet must not close ko_teiln, which was open
    // before and is shared with another form.
    EXPECT_FALSE(d.tables().isOpen("ctt_Wahl"));
    EXPECT_TRUE(d.tables().isOpen("ko_teiln")) << "the participants form keeps its table";
}

// --- filters ---

struct FilterCase {
    // A row lists the surnames in the order the grid shows them, so filter and order are checked
    // together.
    const char* name;
    QStringList steps;
    QStringList grid1;       // surnames in name order
    QStringList clubs;       // club combo's first column, blanks trimmed ("" = not checked)
    QString bezFilter = "";  // mBez_Filter afterwards
};

// Both year filters include the year given: Meier, born 2008, is in the youth result and in the
// seniors result for 2008. With 1970 and Oberbayern-Süd, Huber (1970) stays and Berger (1975)
// goes. The rating order runs from Huber's 1700 down to Adler, who has no rating. Clearing the
// district with "bezirk " shows all ten players again while mBez_Filter keeps the last one chosen.
// FC Unterberg is offered under Oberbayern-Nord because its district, Oberbayern, agrees over its
// own length.
const FilterCase kFilterCases[] = {
    {"NoFilter",
     {},
     {"Adler", "Berger", "Huber", "Kraus", "Meier", "Müller", "Schmidt", "Schmidt", "Vogel", "Zeller"},
     {"DJK Niederfeld", "FC Unterberg", "TTC Grossstadt-Nordwes", "TSV Altdorf", "SC Oberdorf Tischtenni",
      "SC Oberdorf Tischtenni"}},
    // "Oberbayern" begins "Oberbayern-Nord" and "Oberbayern-Süd" too
    {"DistrictIsAPrefix",
     {"bezirk Oberbayern"},
     {"Adler", "Berger", "Huber", "Kraus", "Meier", "Müller", "Schmidt", "Schmidt", "Vogel"},
     {"FC Unterberg", "SC Oberdorf Tischtenni", "SC Oberdorf Tischtenni", "TSV Altdorf", "TTC Grossstadt-Nordwes"},
     "Oberbayern"},
    {"DistrictRebuildsTheClubs", {"bezirk Niederbayern"}, {"Zeller"}, {"DJK Niederfeld"}, "Niederbayern"},
    {"DistrictOffAgainKeepsTheRememberedOne",
     {"bezirk Niederbayern", "bezirk "},
     {"Adler", "Berger", "Huber", "Kraus", "Meier", "Müller", "Schmidt", "Schmidt", "Vogel", "Zeller"},
     {},
     "Niederbayern"},
    {"ClubsEqualOver16Characters", {"verein SC Oberdorf Tischtenni"}, {"Berger", "Huber"}, {}},
    // the club list takes every district that agrees over the shorter text
    {"ClubAndDistrict",
     {"bezirk Oberbayern-Nord", "verein TSV Altdorf"},
     {"Meier", "Müller"},
     {"FC Unterberg", "TSV Altdorf", "TTC Grossstadt-Nordwes"},
     "Oberbayern-Nord"},
    {"YouthLosesBlankAndDashYears", {"jahr on 1 2008"}, {"Adler", "Meier", "Müller"}, {}},
    {"SeniorsKeepBlankAndDashYears",
     {"jahr on 2 2008"},
     {"Berger", "Huber", "Kraus", "Meier", "Schmidt", "Schmidt", "Vogel", "Zeller"},
     {}},
    {"YearToggleOff",
     {"jahr on 1 2008", "jahr off 1 2008"},
     {"Adler", "Berger", "Huber", "Kraus", "Meier", "Müller", "Schmidt", "Schmidt", "Vogel", "Zeller"},
     {}},
    {"YearKeptWhenADistrictIsChosen", {"jahr on 2 1970", "bezirk Oberbayern-Süd"}, {"Huber"}, {}, "Oberbayern-Süd"},
    {"OrderByRatingHighestFirst",
     {"sort1 Ttr"},
     {"Huber", "Zeller", "Meier", "Müller", "Kraus", "Berger", "Schmidt", "Schmidt", "Vogel", "Adler"},
     {}},
    {"OrderByDistrictThenClub",
     {"sort1 Bezirk", "bezirk Oberbayern-"},
     {"Meier", "Müller", "Huber", "Berger"},
     {},
     "Oberbayern-"},
    {"RecordOrder", {"sort1 Record", "bezirk Oberbayern-"}, {"Meier", "Müller", "Huber", "Berger"}, {}, "Oberbayern-"},
};

class FilterCases : public testing::TestWithParam<FilterCase> {};

TEST_P(FilterCases, GridOneShowsTheRowsOfEveryActiveFilter) {
    const FilterCase& c = GetParam();
    PickerDesk d;
    AgeClassPicker& p = d.open();
    d.steps(c.steps);
    EXPECT_EQ(d.grid1(), c.grid1);
    // An empty list skips the check, so this table cannot express that the club combo should be
    // empty.
    if (!c.clubs.isEmpty()) {
        QStringList clubs;
        for (const auto& r : p.clubRows()) clubs << r.text.trimmed();
        EXPECT_EQ(clubs, c.clubs);
    }
    EXPECT_EQ(p.mBez_Filter(), c.bezFilter);
}

INSTANTIATE_TEST_SUITE_P(AgeClasses, FilterCases, testing::ValuesIn(kFilterCases),
                         [](const auto& i) { return testing_support::caseName(i.param.name); });

// The remembered district is put into koconfig before opening, which is when it is looked up in
// the ranking list.
TEST(AgeClassPicker, CombosCountThePlayersAndTheRememberedDistrictIsApplied) {
    PickerDesk d;
    d.tables().use("koconfig").table().row(1).setStr("bezfilter", "Oberbayern-Süd");
    AgeClassPicker& p = d.open();
    // Here a district counts its exact name: 1 + 5 + 2 + 2 are the ten players. Filtering by
    // Oberbayern would show nine, since it matches as a prefix.
    std::vector<federation::ComboRow> want{
        {"Niederbayern", 1}, {"Oberbayern", 5}, {"Oberbayern-Nord", 2}, {"Oberbayern-Süd", 2}};
    EXPECT_EQ(p.districtRows(), want);
    // The active filter is held in capitals, while the district remembered for koconfig keeps its
    // spelling.
    EXPECT_EQ(p.mFilter1(), "OBERBAYERN-SÜD");
    EXPECT_EQ(d.grid1(), QStringList({"Berger", "Huber"}));
    // every district that agrees with the filter over the shorter text gives its clubs
    std::vector<federation::ComboRow> clubs{{"FC Unterberg", 4},
                                            {"SC Oberdorf Tischtenni", 1},
                                            {"SC Oberdorf Tischtenni", 1},
                                            {"TTC Grossstadt-Nordwes", 1}};
    // 4 + 1 + 1 + 1 = 7 players: the five of Oberbayern and the two of Oberbayern-Süd. The grid
    // above shows just the two, because its match runs the other way.
    EXPECT_EQ(p.clubRows(), clubs);

    // a remembered district the ranking list no longer has is not applied
    PickerDesk e;
    e.tables().use("koconfig").table().row(1).setStr("bezfilter", "Schwaben");
    e.open();
    EXPECT_EQ(e.p->mFilter1(), "");
    EXPECT_EQ(e.grid1().size(), 10);
    // The unknown district is kept as the remembered one although no filter is active.
    EXPECT_EQ(e.p->mBez_Filter(), "Schwaben");
}

// --- taking over ---

struct TakeCase {
    // grid2 lists the surnames of the chosen class after the steps. "#2" in a step picks the
    // second row of that name.
    const char* name;
    QStringList steps;
    QStringList grid2;
    QStringList boxes;
};

// The blank at the end belongs to the text, which is compared exactly.
const QString kDup = "Spieler schon vorhanden ! ";

// A player with a number is recognised by it; without one the personal data decide and the rating
// is left out, so the second Schmidt is refused. "-" does not count as a number, otherwise Schmidt
// and Adler would be taken for one person. The check covers the chosen class alone and skips
// players given back. Sorted by rating, Huber (1700) comes before Meier (1500), and Adler without
// a rating comes last.
const TakeCase kTakeCases[] = {
    {"NoClassYet", {"take Meier"}, {}, {"INFO:: Noch keine Altesklasse-Disziplin ausgewählt !"}},
    {"SameNumberRefused", {"choose Herren", "take Meier", "take Meier"}, {"Meier"}, {kDup}},
    {"WithoutNumberTheRatingIsIgnored", {"choose Herren", "take Schmidt#1", "take Schmidt#2"}, {"Schmidt"}, {kDup}},
    {"DashIsNoNumber", {"choose Herren", "take Schmidt", "take Adler"}, {"Schmidt", "Adler"}, {}},
    {"AnotherClassTakesThePersonAgain", {"choose Herren", "take Meier", "choose Jugend", "take Meier"}, {"Meier"}, {}},
    {"GivenBackCanComeAgain", {"choose Herren", "take Meier", "back Meier", "take Meier"}, {"Meier"}, {}},
    {"Grid2ShowsOnlyTheChosenClass",
     {"choose Herren", "take Meier", "take Huber", "choose Damen", "take Berger"},
     {"Berger"},
     {}},
    {"Grid2SortedByRating",
     {"choose Herren", "take Meier", "take Huber", "take Adler", "sort2 Ttr"},
     {"Huber", "Meier", "Adler"},
     {}},
};

class TakeCases : public testing::TestWithParam<TakeCase> {};

// The desk has no disciplines here, so the full class list is offered and the steps can choose a
// class without "alle".
TEST_P(TakeCases, DuplicatesAreRefusedPerClass) {
    const TakeCase& c = GetParam();
    PickerDesk d;
    d.open();
    d.steps(c.steps);
    EXPECT_EQ(d.grid2(), c.grid2);
    EXPECT_EQ(d.boxes(), c.boxes);
}

INSTANTIATE_TEST_SUITE_P(AgeClasses, TakeCases, testing::ValuesIn(kTakeCases),
                         [](const auto& i) { return testing_support::caseName(i.param.name); });

// Herren sits in record 2, which gives aktiv 2, the code E_B and AgeG_Nr "2" in the player's row.
TEST(AgeClassPicker, TakingOverFillsTheChosenPlayerAndCountsTheClass) {
    PickerDesk d;
    d.singles(2, "Herren", "Herren");
    AgeClassPicker& p = d.open();
    d.steps({"choose Herren", "take Huber"});
    EXPECT_EQ(p.chosenAgeGroup(), "Herren");
    EXPECT_EQ(p.chosenAktiv(), 2);
    EXPECT_EQ(p.chosenDisz(), "E_B");
    ASSERT_EQ(p.grid2Rows().size(), 1u);
    // grid2Rows() holds record numbers of the work table, not positions in the grid.
    const dbf::Row r = p.tmpTln().row(p.grid2Rows()[0]);
    EXPECT_EQ(r.str("m_M"), "-");
    EXPECT_EQ(r.trimmed("Name_"), "Huber,Max");
    EXPECT_EQ(r.str("Verein"), "SC Oberdorf Tischtennis");
    EXPECT_EQ(r.trimmed("Name"), "Huber");
    EXPECT_EQ(r.trimmed("InternalNr"), "NR1003");
    EXPECT_EQ(r.trimmed("Ak"), "Herren");
    EXPECT_EQ(r.trimmed("AgeG_Nr"), "2");
    EXPECT_EQ(r.trimmed("Disz"), "E_B");
    EXPECT_EQ(p.anzText(p.classes()[0]), "  1");
    d.step("back Huber");
    EXPECT_EQ(p.anzText(p.classes()[0]), "  0");
    // Because the record is just marked, the numbers of the records after it do not shift.
    EXPECT_TRUE(p.tmpTln().isDeleted(1)) << "a player given back stays, marked deleted";
}

// Two clicks, a sort and two more clicks stay silent. Had the sort not reset the count, the third
// click overall would already have brought the box.
TEST(AgeClassPicker, ThirdSingleClickOnNameBringsTheHintAndADoubleClickResets) {
    PickerDesk d;
    AgeClassPicker& p = d.open();
    p.nameHeaderClicked();
    p.nameHeaderClicked();
    p.sort_header(federation::Grid::Ranking, federation::SortKey::Name);
    p.nameHeaderClicked();
    p.nameHeaderClicked();
    EXPECT_TRUE(d.desk().shown.empty());
    p.nameHeaderClicked();
    ASSERT_EQ(d.desk().shown.size(), 1u);
    EXPECT_EQ(d.desk().shown[0].text, "DblClick zum sortieren !");
    EXPECT_EQ(d.desk().shown[0].icon, platform::Icon::Information);
    EXPECT_EQ(d.desk().shown[0].timeoutMs, 1000);
    // Two clicks after the box add nothing, so showing it has set the count back to zero.
    p.nameHeaderClicked();
    p.nameHeaderClicked();
    EXPECT_EQ(d.desk().shown.size(), 1u) << "the count starts again";
}

}  // namespace
