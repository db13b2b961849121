// Taking back singles registrations from the seeding page (e_mld_loe): the candidates are what
// the pick list offers, rows move between the two lists in the order they arrive, and the
// action blanks the discipline's mark in sAuswahl and ko_teiln and nothing else.
#include "seeding_fixture.h"

#include "seeding/registration_removal.h"
#include "support/held_table.h"

using seeding::RegistrationRemoval;
using testing_support::SeedingDesk;

namespace {

// Herren A (E_A) with a field of 16 holding participant 1; participants 1..8, of whom 1..6 are
// registered for Herren A and 2, 3 also for Damen (E_B); the pick list sorted by name.
struct RemovalDesk : SeedingDesk {
    RemovalDesk() {
        t.participants(8).discipline("E_A", "Herren A", 16).discipline("E_B", "Damen", 0);
        registered("E_A", {1, 2, 3, 4, 5, 6});
        registered("E_B", {2, 3});
        dbf::Table& teiln = tables().use("ko_teiln").table();
        for (int r = 1; r <= teiln.recordCount(); ++r) teiln.row(r).setStr("agegroup1", "Herren");
        // a surname longer than the list's column
        teiln.row(4).setStr("name", "Abendroth-Meyer");
        t.fullBlock("E_A", 16, 1);
        enter();
        choose(0);
        s.sortieren(2);  // by name
        tables().cursor("sAuswahl").last();
        desk().shown.clear();
    }
    RegistrationRemoval open() { return RegistrationRemoval(tables(), desk(), "E_A", "Herren A"); }
    // The numbers of a list's rows.
    static std::vector<int> nrs(const std::vector<seeding::RemovalRow>& rows) {
        std::vector<int> out;
        for (const seeding::RemovalRow& r : rows) out.push_back(r.nr.trimmed().toInt());
        return out;
    }
    // The participants' marks of a discipline: in ko_teiln and in sAuswahl, by number.
    std::map<int, QString> marks(const QString& table, const QString& field) {
        std::map<int, QString> out;
        dbf::Table& x = tables().cursor(table).table();
        for (int r = 1; r <= x.recordCount(); ++r) out[int(x.row(r).integer("lfd_nr"))] = x.row(r).str(field);
        return out;
    }
};

}  // namespace

// The left list: what the pick list offers in its order (the placed participant 1 is not
// offered), five columns each; the pick list then stands on its first entry.
TEST(RegistrationRemoval, OpensWithThePickListsRowsInItsOrder) {
    RemovalDesk d;
    RegistrationRemoval r = d.open();
    EXPECT_EQ(r.heading(), "Auswahl der Teiln. zum Entfernen der Einzel-Markierung  (Herren A)");
    EXPECT_EQ(r.xdisz(), "E_A");
    EXPECT_EQ(RemovalDesk::nrs(r.left()), (std::vector<int>{4, 2, 3, 5, 6})) << "by name: Abendroth-Meyer first";
    EXPECT_TRUE(r.right().empty());
    EXPECT_FALSE(r.actionEnabled());
    const seeding::RemovalRow& first = r.left()[0];
    EXPECT_EQ(first.nr, "  4");
    EXPECT_EQ(first.name, "Abendroth-Meye") << "14 characters";
    EXPECT_EQ(first.vorname, "Vorname4  ");
    EXPECT_EQ(first.verein, "Verein4       ");
    EXPECT_EQ(first.recno, "    4");
    EXPECT_EQ(first.text(), "  4 Abendroth-Meye Vorname4   Verein4       ");
    EXPECT_EQ(d.current(), 4) << "the pick list on its first entry";
}

// Moving rows: the selected rows in their list's order go to the end of the other list; the
// action button follows the chosen list (and "<<" always disables it).
TEST(RegistrationRemoval, RowsMoveInTheOrderTheyArriveAndKeepTheirColumns) {
    struct Step {
        const char* op;  // ">", ">>", "<", "<<"
        std::vector<int> selected;
        std::vector<int> left, right;
        bool enabled;
    };
    const std::vector<Step> steps = {
        {">", {3, 1}, {4, 3, 6}, {2, 5}, true}, {">", {0}, {3, 6}, {2, 5, 4}, true},
        {"<", {1, 0}, {3, 6, 2, 5}, {4}, true}, {"<", {0}, {3, 6, 2, 5, 4}, {}, false},
        {">", {}, {3, 6, 2, 5, 4}, {}, false},  {">>", {}, {}, {3, 6, 2, 5, 4}, true},
        {"<<", {}, {3, 6, 2, 5, 4}, {}, false}, {">", {4}, {3, 6, 2, 5}, {4}, true},
        {"<<", {}, {3, 6, 2, 5, 4}, {}, false},
    };
    RemovalDesk d;
    RegistrationRemoval r = d.open();
    const std::vector<seeding::RemovalRow> before = r.left();
    for (const Step& s : steps) {
        const std::string op = s.op;
        if (op == ">") r.cmdAdd(s.selected);
        if (op == ">>") r.cmdAddall();
        if (op == "<") r.cmdRemove(s.selected);
        if (op == "<<") r.cmdRemoveall();
        EXPECT_EQ(RemovalDesk::nrs(r.left()), s.left) << op;
        EXPECT_EQ(RemovalDesk::nrs(r.right()), s.right) << op;
        EXPECT_EQ(r.actionEnabled(), s.enabled) << op;
    }
    // every row still has its five columns
    for (const seeding::RemovalRow& row : r.left())
        EXPECT_NE(std::find(before.begin(), before.end(), row), before.end()) << row.text().toStdString();
    EXPECT_TRUE(d.desk().shown.empty());
}

// ">>" and the action: every offered participant loses the mark of this discipline in both
// tables; the other discipline's marks, the age groups and the field stay; the chosen list is
// emptied and the button stays enabled, and a second click only says that nobody is chosen.
TEST(RegistrationRemoval, TheActionBlanksTheMarksOfTheChosenOnly) {
    RemovalDesk d;
    const QByteArray work = d.work().rawRecord(1);
    const auto damen = d.marks("ko_teiln", "e_b");
    RegistrationRemoval r = d.open();
    r.cmdAdd({1, 3});  // 2 and 5
    r.cmdEMldLoe();
    EXPECT_TRUE(r.right().empty());
    EXPECT_TRUE(r.actionEnabled());
    auto teiln = d.marks("ko_teiln", "e_a"), pick = d.marks("sAuswahl", "e_a");
    for (int nr = 1; nr <= 8; ++nr) {
        const QString expected = nr <= 6 && nr != 2 && nr != 5 ? "J" : " ";
        EXPECT_EQ(teiln[nr], expected) << nr;
        EXPECT_EQ(pick[nr], expected) << nr;
    }
    EXPECT_TRUE(d.desk().shown.empty());
    EXPECT_EQ(d.current(), 4) << "the pick list on its first record";
    EXPECT_EQ(d.listed(), (std::vector<int>{4, 3, 6})) << "the pick list no longer offers them";

    r.cmdEMldLoe();
    ASSERT_EQ(d.desk().messages().size(), 1u);
    EXPECT_EQ(d.desk().messages()[0].text, "keine Teilnehmer ausgewählt.");
    EXPECT_EQ(d.desk().messages()[0].title, "");

    r.cmdAddall();
    r.cmdEMldLoe();
    teiln = d.marks("ko_teiln", "e_a");
    EXPECT_EQ(teiln[1], "J") << "placed, never offered";
    for (int nr = 2; nr <= 6; ++nr) EXPECT_EQ(teiln[nr], " ") << nr;
    EXPECT_EQ(d.marks("ko_teiln", "e_b"), damen);
    dbf::Table& t = d.tables().cursor("ko_teiln").table();
    for (int row = 1; row <= t.recordCount(); ++row) EXPECT_EQ(t.row(row).trimmed("agegroup1"), "Herren");
    EXPECT_EQ(d.work().rawRecord(1), work);
    EXPECT_TRUE(d.listed().empty());
    EXPECT_FALSE(QDir(d.dir.file("shared")).exists("_Ext_ko_Teiln.dbf")) << "no copy to the shared folder";
}

// The action with nobody chosen at all; a number missing from ko_teiln changes sAuswahl only,
// without a message; a number with two records in sAuswahl changes the one the list offers.
TEST(RegistrationRemoval, MissingAndDoubledNumbers) {
    RemovalDesk d;
    RegistrationRemoval empty = d.open();
    empty.cmdEMldLoe();
    ASSERT_EQ(d.desk().messages().size(), 1u);
    EXPECT_EQ(d.desk().messages()[0].text, "keine Teilnehmer ausgewählt.");
    d.desk().shown.clear();

    dbf::Table& teiln = d.tables().cursor("ko_teiln").table();
    for (int r = 1; r <= teiln.recordCount(); ++r)
        if (teiln.row(r).integer("lfd_nr") == 6) teiln.row(r).setNum("lfd_nr", 60);
    // participant 3's registration came back through a second record of the pick list
    dbf::Table& pick = d.tables().cursor("sAuswahl").table();
    const int three = d.recnoOf(3);
    pick.row(three).setStr("e_a", " ");
    const int copy = pick.appendRow(pick.row(three));
    pick.row(copy).setStr("e_a", "J");

    RegistrationRemoval r = d.open();
    EXPECT_EQ(RemovalDesk::nrs(r.left()), (std::vector<int>{4, 2, 3, 5, 6}));
    EXPECT_EQ(r.left()[2].recno, dbf::rightAligned(copy, 5));
    r.cmdAddall();
    r.cmdEMldLoe();
    EXPECT_TRUE(d.desk().shown.empty());
    EXPECT_EQ(pick.row(copy).str("e_a"), " ");
    EXPECT_EQ(pick.row(d.recnoOf(6)).str("e_a"), " ");
    for (int r2 = 1; r2 <= teiln.recordCount(); ++r2) {
        if (teiln.row(r2).integer("lfd_nr") == 60) {
            EXPECT_EQ(teiln.row(r2).str("e_a"), "J") << "not participant 6 any more";
        }
    }
}

// ko_teiln that cannot be written (opened for reading only): the guard's box names the
// operation, and the chosen rows stay for another try.
TEST(RegistrationRemoval, AFailedWriteKeepsTheChosenRows) {
    RemovalDesk d;
    d.tables().close("ko_teiln");
    d.tables().open("ko_teiln", {}, dbf::OpenMode::Shared);
    RegistrationRemoval r = d.open();
    r.cmdAdd({0});
    r.cmdEMldLoe();
    EXPECT_EQ(RemovalDesk::nrs(r.right()), std::vector<int>{4});
    ASSERT_EQ(d.desk().messages().size(), 1u);
    EXPECT_TRUE(d.desk().messages()[0].text.contains("Entfernen der Einzel-Meldungen"));
}
