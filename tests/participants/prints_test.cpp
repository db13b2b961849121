// The participants form's three prints: what each report is fed (layout, rows in their order,
// heading and sub-heading), the menus they are chosen from, the counts written into ko_disz, the
// message about marked participants, and the list left as it was.
#include "participants/prints.h"
#include "list_fixture.h"

#include "dbf/table.h"

#include <gtest/gtest.h>

namespace {

using testing_support::ListFixture;

// The contents of one print job as plain values, copied while the job is handed over, so that a
// test can compare them after the print command has returned. Which of the two lists is filled
// depends on the fields of the table being printed.
struct Printed {
    QString layout, heading, subheading;
    std::vector<int> numbers;  // lfd_nr of the rows, in their order
    QStringList codes;         // disz of the rows (liste_einz)
};

// Five participants whose numbers differ from their records: records 1 to 5 hold the numbers 4, 2,
// 9, 1 and 7. Three are registered for A (4, 2, 7), two for C (9, 7), and number 1 for nothing.
// The list stays closed until open(), so a test can still mark records or change disciplines
// first.
struct PrintFixture : ListFixture {
    std::vector<Printed> printed;
    std::unique_ptr<participants::ParticipantPrints> prints;

    PrintFixture() {
        add(4, "Zorn", "TTC Altdorf", "B3");
        add(2, "Adler", "SV Blau", "A1");
        add(9, "Müller", "TTC Altdorf", "A2");
        add(1, "Ober", "", "C1");
        add(7, "Becker", "SV Blau", "A1");
        t.discipline("E_A", "Herren", 16);
        t.discipline("E_C", "Jugend", 16);
        reg(4, 'a');
        reg(2, 'a');
        reg(9, 'c');
        reg(7, 'a');
        reg(7, 'c');
    }
    void reg(int nr, char letter) { row(nr).setStr(QStringLiteral("e_") + QChar(letter), "J"); }
    // Looks up a participant by number, because the record number says nothing about it here. An
    // unknown number fails the test but still returns the first row, so that the caller has a row
    // to work on.
    dbf::Row row(int nr) {
        for (int r = 1; r <= teiln().recordCount(); ++r)
            if (teiln().row(r).integer("lfd_nr") == nr) return teiln().row(r);
        ADD_FAILURE() << "no participant " << nr;
        return teiln().row(1);
    }
    participants::ParticipantPrints& open() {
        // The list has to be opened first, because the prints take a reference to the panel that
        // opening creates. The callback takes the place of a printer and keeps what it is given.
        openList();
        prints = std::make_unique<participants::ParticipantPrints>(
            t.tables(), t.desk(), *panel, "Kreismeisterschaft", [this](const participants::PrintJob& job) {
                Printed p{job.layout, job.heading, job.subheading, {}, {}};
                job.rows.forEach([&](const dbf::Row& r) {
                    // Participant prints have lfd_nr and the list of disciplines has disz, so each
                    // field is looked for before it is read.
                    if (r.table().hasField("lfd_nr")) p.numbers.push_back(int(r.integer("lfd_nr")));
                    if (r.table().hasField("disz")) p.codes << r.str("disz");
                });
                printed.push_back(p);
            });
        return *prints;
    }
    // The records of ko_disz follow the disciplines: 1 is A, 3 is C and 15 is O.
    int anz(int record) { return int(t.tables().cursor("ko_disz").table().row(record).integer("anz")); }
};

TEST(PrintAll, EachBarGivesItsOrderLayoutAndSubheadingWithoutTheMarkedOnes) {
    // Without Zorn the numbers 1, 2, 7 and 9 are left. By name that is Adler 2, Becker 7, Müller
    // 9, Ober 1. By district, A1 has 2 and 7, A2 has 9 and C1 has 1. Unsorted means the order of
    // the records, 2, 9, 1, 7.
    const struct {
        int bar;
        const char* layout;
        const char* sub;
        std::vector<int> numbers;
    } cases[] = {
        {0, "Tln_verein", "", {1, 2, 7, 9}},  // no club first, then "SV Blau", "TTC Altdorf"
        {1, "Tln_allgem", "(nach Namen sortiert)", {2, 7, 9, 1}},
        {2, "Tln_allgem", "(nach LfdNr sortiert)", {1, 2, 7, 9}},
        {3, "Tln_allgem", "(nach Vb/Bem. sortiert)", {2, 7, 9, 1}},
        {4, "Tln_allgem", "(unsortiert)", {2, 9, 1, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bar);
        PrintFixture f;
        f.teiln().setDeleted(1, true);  // Zorn, number 4
        f.open();
        f.t.desk().menuChoices.push_back(c.bar);
        f.prints->cmd2_druck();
        ASSERT_EQ(f.printed.size(), 1u);
        EXPECT_EQ(f.printed[0].layout, c.layout);
        EXPECT_EQ(f.printed[0].subheading, QString::fromUtf8(c.sub));
        EXPECT_EQ(f.printed[0].heading, "Kreismeisterschaft");
        EXPECT_EQ(f.printed[0].numbers, c.numbers);
        const auto& shown = f.t.desk().shown;
        // The menu comes first and the message about the marked participant second, and nothing
        // else is shown. The number in the message is padded to three characters.
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0].kind, "menu");
        EXPECT_EQ(shown[0].items, QStringList({"nach Verein sortiert", " \"   Name sortiert", " \"   Lfd-Nr sortiert",
                                               " \"   Verb./Bemerk. sort.", "unsortiert"}));
        EXPECT_EQ(shown[0].place, platform::Place::mouse());
        EXPECT_EQ(shown[1].text, "  1   Teilnehmer mit Löschmarkierung nicht aufgeführt !");
        EXPECT_EQ(shown[1].title, "");
    }
}

TEST(PrintAll, TheListKeepsItsFilterOrderAndParticipant) {
    for (const bool chosen : {true, false}) {
        SCOPED_TRACE(chosen ? "printed" : "menu closed");
        PrintFixture f;
        f.open();
        // Sorting comes before the club choice because a sort option ends a club filter. Together
        // they leave Müller 9 and Zorn 4, in name order.
        f.list->sortBy(participants::SortOption::Name);
        f.list->chooseClub(f.clubRow("TTC Altdorf"));
        f.goTo(9);
        const QString order = f.cursor().order();
        // Without a queued choice the menu counts as closed, and the list must be left alone in
        // that case as well.
        if (chosen) f.t.desk().menuChoices.push_back(2);
        f.prints->cmd2_druck();
        EXPECT_EQ(f.printed.size(), chosen ? 1u : 0u);
        EXPECT_EQ(f.t.desk().messages().size(), 0u) << "no marked participant, no message";
        EXPECT_EQ(f.numbers(), std::vector<int>({9, 4}));
        EXPECT_EQ(f.cursor().order(), order);
        EXPECT_EQ(f.current(), 9);
        EXPECT_EQ(f.panel->fields.name, "Müller");
        if (chosen) {
            EXPECT_EQ(f.printed[0].numbers, std::vector<int>({1, 2, 4, 7, 9})) << "all participants, not the filter's";
        }
    }
}

TEST(PrintAll, ANewEntryEndsFirstAndAListOnNoParticipantStandsOnTheFirst) {
    PrintFixture f;
    f.open();
    // The failed search leaves the list without a current participant, so after the print there is
    // no earlier row to return to and the first one is taken. List and panel must then agree on
    // the same record.
    f.list->searchEnter(participants::Search::Name, "XYZ");
    ASSERT_EQ(f.current(), 0);
    f.panel->checkNeu(true);
    ASSERT_TRUE(f.panel->isNew());
    f.t.desk().menuChoices.push_back(1);
    f.prints->cmd2_druck();
    EXPECT_FALSE(f.panel->isNew());
    EXPECT_EQ(f.current(), f.numbers().front()) << "the first in the list's order";
    EXPECT_EQ(f.panel->loadedRecno(), f.list->currentRecno());
}

TEST(PrintDiscipline, BarsWithCountsInOneColumnAndTheParticipantsByClubMarkedOnesIncluded) {
    PrintFixture f;
    // The marked participant still counts in this print: A has 4, 2 and 7, C has 9 and 7, and
    // number 1 is without a discipline. This differs from the print of all participants, which
    // leaves marked ones out.
    f.teiln().setDeleted(5, true);  // Becker, registered for A and C
    f.open();
    f.t.desk().treeChoices.push_back({0, -1});
    f.prints->cmd3_druck();
    ASSERT_EQ(f.t.desk().menuTrees.size(), 1u);
    const auto& items = f.t.desk().menuTrees[0];
    ASSERT_EQ(items.size(), 3u);
    // The names are filled up with blanks to one width, and the counts to three characters. The
    // columns line up only in a fixed-width font, so the font is checked along with the text.
    EXPECT_EQ(items[0].text, "Herren            (  3)");
    EXPECT_EQ(items[1].text, "Jugend            (  2)");
    EXPECT_EQ(items[2].text, "  -- ohne --      (  1)");
    for (const auto& i : items) EXPECT_EQ(i.font, "Courier New");
    EXPECT_EQ(f.anz(1), 3);
    // The second bar belongs to record 3, because the unnamed discipline B gets no bar. The
    // position of a bar is therefore not the record of its discipline.
    EXPECT_EQ(f.anz(3), 2);
    ASSERT_EQ(f.printed.size(), 1u);
    EXPECT_EQ(f.printed[0].layout, "Tln_allgem");
    EXPECT_EQ(f.printed[0].subheading, "(Herren)");
    EXPECT_EQ(f.printed[0].numbers, std::vector<int>({2, 7, 4})) << "SV Blau: Adler, Becker; TTC Altdorf: Zorn";

    f.t.desk().treeChoices.push_back({2, -1});
    f.prints->cmd3_druck();
    ASSERT_EQ(f.printed.size(), 2u);
    EXPECT_EQ(f.printed[1].subheading, "(noch ohne Zuordnung)");
    EXPECT_EQ(f.printed[1].numbers, std::vector<int>({1}));

    f.prints->cmd3_druck();  // closed without a choice
    EXPECT_EQ(f.printed.size(), 2u);
    EXPECT_EQ(f.numbers(), std::vector<int>({1, 2, 4, 7, 9}));
}

TEST(PrintDiscipline, WithoutASinglesDisciplineItRefusesAndPrintsNothing) {
    PrintFixture f;
    dbf::Table& disz = f.t.tables().cursor("ko_disz").table();
    // Emptying this field takes back the two singles disciplines that the fixture has set up. The
    // doubles discipline added next is the only one left with a name.
    for (int r = 1; r <= disz.recordCount(); ++r) disz.row(r).setStr("bemerkung", "");
    f.t.discipline("D_A", "Doppel", 16, true);  // a doubles discipline does not count
    f.open();
    f.prints->cmd3_druck();
    EXPECT_TRUE(f.printed.empty());
    // The refusal comes before the menu is built, so neither a menu nor a print may appear.
    EXPECT_TRUE(f.t.desk().menuTrees.empty());
    ASSERT_EQ(f.t.desk().messages().size(), 1u);
    EXPECT_EQ(f.t.desk().messages()[0].text,
              "Es wurden noch keine Diszipline festgelegt !\n\n(Eingabe in 'Deff. Einzel+Doppel')");
    EXPECT_EQ(f.t.desk().messages()[0].title, "");
}

TEST(PrintSingles, CountsAllFifteenAndPrintsThemNamedOrNot) {
    PrintFixture f;
    f.reg(1, 'o');
    f.teiln().setDeleted(2, true);  // Adler (A) still counts
    dbf::Table& disz = f.t.tables().cursor("ko_disz").table();
    // The old count is set to show that unnamed disciplines are counted anew too: with number 1
    // registered for O, the 99 has to become 1. In A the marked Adler still counts, which keeps it
    // at 3.
    disz.row(15).setNum("anz", 99);  // an unnamed discipline's old count
    f.open();
    f.prints->command4();
    ASSERT_EQ(f.printed.size(), 1u);
    EXPECT_EQ(f.printed[0].layout, "liste_einz");
    // All fifteen disciplines are printed although just two have names. The check is an ASSERT
    // because the first and last codes are read next.
    ASSERT_EQ(f.printed[0].codes.size(), 15);
    EXPECT_EQ(f.printed[0].codes.front(), "E_A");
    EXPECT_EQ(f.printed[0].codes.back(), "E_O");
    EXPECT_EQ(f.anz(1), 3);
    EXPECT_EQ(f.anz(2), 0);
    EXPECT_EQ(f.anz(3), 2);
    EXPECT_EQ(f.anz(15), 1);
}

}  // namespace
