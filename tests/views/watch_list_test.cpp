/*
 * The watch list is a table of nine fixed rows, and a row is free when its lfd_nr is 0.
 * prepareBlocker has to run first, since it brings the table to nine numbered rows; the tests then
 * take rows directly or through addWatched and read the records back. Filling the list also saves
 * each aktiv mark in akt_alt, which restoreAktiv later copies back. Messages go to a scripted desk
 * that keeps them in shown.
 */
#include "views/watch_list.h"

#include "dbf/table.h"
#include "store/tables.h"
#include "support/scripted_desk.h"
#include "support/test_support.h"
#include "support/tournament.h"

#include <gtest/gtest.h>

using namespace views;

namespace {

struct WatchList : ::testing::Test {
    testing_support::TempFolder dir;
    testing_support::Tournament t{dir.path()};
    testing_support::ScriptedDesk desk;
    dbf::Cursor& blocker() { return t.tables().use("ko_Blocker"); }
    dbf::Table& b() { return blocker().table(); }
    // Writes the number and the joined name and leaves the other fields alone, so a test can take
    // a row without the checks in addWatched.
    void take(int r, int nr, const QString& name) {
        dbf::Row row = b().row(r);
        row.setNum("lfd_nr", nr);
        row.setStr("name_vorna", name);
    }
    // Builds a chosen line as the selection delivers it: number, name in 14, first name in 10,
    // club in 14 and the count in 2, separated by §.
    QString line(int nr, const char* name, const char* vorname) {
        return QString::number(nr) + "§" + QString(name).leftJustified(14) + "§" + QString(vorname).leftJustified(10) +
               "§" + QString("Verein").leftJustified(14) + "§ 2";
    }
};

}  // namespace

TEST_F(WatchList, TheOpeningFillsUpToNineRowsAndNumbersThem) {
    while (b().recordCount() > 5) {
        // A deleted record still counts until the table is packed, so without pack the loop would
        // not end.
        b().setDeleted(b().recordCount(), true);
        b().pack();
    }
    // A wrong number in an existing row shows that all nine rows are renumbered, not just the
    // added ones.
    b().row(2).setStr("mk", "7");
    prepareBlocker(blocker());
    ASSERT_EQ(b().recordCount(), 9);
    for (int r = 1; r <= 9; ++r) EXPECT_EQ(b().row(r).trimmed("mk"), QString::number(r));
}

TEST_F(WatchList, FillingListsTakenRowsAndRemembersAktiv) {
    prepareBlocker(blocker());
    take(2, 17, "Meier Hans");
    take(5, 123, "Lang Eva");
    b().row(5).setLogic("aktiv", true);
    b().row(7).setLogic("aktiv", true);  // a free row's mark is copied too, and not listed
    const std::vector<WatchLine> lines = fillWatchList(b());
    ASSERT_EQ(lines.size(), 2u);
    // The number is set right in four characters; the name gets a leading blank and is padded to
    // 24.
    EXPECT_EQ(lines[0].nummer, "  17");
    EXPECT_EQ(lines[0].name, " " + QString("Meier Hans").leftJustified(24));
    EXPECT_EQ(lines[0].marker, " 2");
    EXPECT_EQ(lines[0].picture(), "X_Aus");
    EXPECT_EQ(lines[1].mk, 5);
    EXPECT_EQ(lines[1].picture(), "X3_Ein");
    for (int r = 1; r <= 9; ++r) EXPECT_EQ(b().row(r).logic("akt_alt"), b().row(r).logic("aktiv")) << r;
    // a click switches aktiv; "Abbr." brings back what the filling saw
    EXPECT_TRUE(toggleAktiv(b(), 2));
    // The result says that the row exists, not what the mark has become: row 5 is switched off
    // here and still gives true, while 0 and 10 lie outside the nine rows.
    EXPECT_TRUE(toggleAktiv(b(), 5));
    EXPECT_FALSE(toggleAktiv(b(), 0));
    EXPECT_FALSE(toggleAktiv(b(), 10));
    EXPECT_TRUE(b().row(2).logic("aktiv"));
    restoreAktiv(b());
    EXPECT_FALSE(b().row(2).logic("aktiv"));
    EXPECT_TRUE(b().row(5).logic("aktiv"));
}

TEST_F(WatchList, AChosenPlayerGoesIntoTheFirstRowWhoseNumberIs0) {
    prepareBlocker(blocker());
    take(1, 11, "Eins");
    take(2, 12, "");                             // a taken row without its name text is not free
    b().row(3).setStr("name_vorna", "Altlast");  // a stale name in a free row does not keep it taken
    EXPECT_EQ(freeRow(b()), 3);
    // The padding of the line must be trimmed before storing, or the joined name would not read
    // "Lang Eva". It also replaces the stale text in the row.
    EXPECT_EQ(addWatched(b(), desk, line(40, "Lang", "Eva")), AddOutcome::Added);
    dbf::Row r = b().row(3);
    EXPECT_EQ(r.integer("lfd_nr"), 40);
    EXPECT_EQ(r.trimmed("name"), "Lang");
    EXPECT_EQ(r.trimmed("vorname"), "Eva");
    EXPECT_EQ(r.trimmed("verein"), "Verein");
    EXPECT_EQ(r.trimmed("name_vorna"), "Lang Eva");
    EXPECT_EQ(r.integer("anz_disz"), 2);
    EXPECT_FALSE(r.logic("aktiv"));
    EXPECT_EQ(b().row(2).integer("lfd_nr"), 12);
    EXPECT_TRUE(desk.shown.empty());
}

TEST_F(WatchList, AFullListAndADuplicateAreReportedAndWriteNothing) {
    prepareBlocker(blocker());
    // Eight rows are taken and row 9 stays free, so the duplicate is reported by itself and not
    // hidden behind the full list.
    for (int r = 1; r <= 8; ++r) take(r, 10 + r, QStringLiteral("Spieler %1").arg(r));
    // Duplicates are found by number: 12 stands in row 2 as "Spieler 2", yet the message uses the
    // name from the chosen line.
    EXPECT_EQ(addWatched(b(), desk, line(12, "Zwei", "Hans")), AddOutcome::Duplicate);
    ASSERT_EQ(desk.shown.size(), 1u);
    EXPECT_EQ(desk.shown[0].title, "INFO");
    EXPECT_EQ(desk.shown[0].text, "\"Zwei Hans\"   ist schon eingetragen !");
    EXPECT_EQ(desk.shown[0].icon, platform::Icon::Information);
    EXPECT_EQ(b().row(9).integer("lfd_nr"), 0);
    for (const QString& nothing : {QString(), QString("0"), line(0, "", "")})
        EXPECT_EQ(addWatched(b(), desk, nothing), AddOutcome::NothingChosen);
    take(9, 19, "Neun");
    desk.shown.clear();
    // full: reported whatever was chosen, also nothing
    for (const QString& chosen : {line(40, "Lang", "Eva"), QString()}) {
        // The check for a full list comes before the look at the choice: an empty choice gave
        // NothingChosen above and gives Full here.
        EXPECT_EQ(addWatched(b(), desk, chosen), AddOutcome::Full);
        ASSERT_FALSE(desk.shown.empty());
        EXPECT_EQ(desk.shown.back().title, "ACHTUNG: 'Liste ist voll !'");
        EXPECT_EQ(desk.shown.back().text,
                  "Es können maximal nur 9 Spieler zur Beobachtung eingetragen werden.\n\n"
                  "Für eine Neuaufnahme muß vorher ein Spieler entfernt werden !");
    }
    for (int r = 1; r <= 9; ++r) EXPECT_NE(b().row(r).integer("lfd_nr"), 40);
}

TEST_F(WatchList, ClearingARowKeepsItsMarkerAndItsSavedMark) {
    prepareBlocker(blocker());
    take(4, 44, "Vier");
    dbf::Row r = b().row(4);
    r.setStr("name", "Vier");
    r.setNum("anz_disz", 3);
    r.setLogic("aktiv", true);
    r.setLogic("akt_alt", true);
    // akt_alt must survive the clearing, and the row keeps its place and number, so the rows
    // behind it do not move up.
    clearWatched(b(), 4);
    EXPECT_EQ(r.integer("lfd_nr"), 0);
    EXPECT_TRUE(r.trimmed("name").isEmpty());
    EXPECT_TRUE(r.trimmed("name_vorna").isEmpty());
    EXPECT_EQ(r.integer("anz_disz"), 0);
    EXPECT_FALSE(r.logic("aktiv"));
    EXPECT_EQ(r.trimmed("mk"), "4");
    EXPECT_TRUE(r.logic("akt_alt"));
    // Rows 1 to 3 were not taken yet, so the first free row is 1; the cleared row 4 is offered
    // once they are filled.
    EXPECT_EQ(freeRow(b()), 1);
    take(1, 1, "x");
    take(2, 2, "x");
    take(3, 3, "x");
    EXPECT_EQ(freeRow(b()), 4);
}
