/*
 * Drives the chooser of the mini windows against a tournament in a temporary folder and a fake
 * screen that records the calls made to it. open() reads the brackets and the earlier choices into
 * rows, toggle() changes only those rows, and anzeigen() stores the choices and opens, refreshes
 * or closes the windows. The watch list works differently: its clicks reach the ko_Blocker table
 * at once, and abbrechen() takes them back to the last filling. open() comes first because the
 * other calls work on what it has read.
 */
#include "views/mini_chooser.h"

#include "dbf/table.h"
#include "store/tables.h"
#include "support/test_support.h"
#include "support/tournament.h"

#include <gtest/gtest.h>

#include <set>

using namespace views;

namespace {

// The windows on the screen as a set of codes, and every call in order.
class FakeWindows : public MiniWindows {
public:
    std::set<QString> open_;
    QStringList calls;
    bool isOpen(const QString& code) const override { return open_.count(code) > 0; }
    bool anyOpen() const override { return !open_.empty(); }
    void open(int feld, const QString& code, const QString&, int top, int left) override {
        calls << QStringLiteral("open %1 %2 %3,%4").arg(code).arg(feld).arg(top).arg(left);
        open_.insert(code);
    }
    void close(const QString& code) override {
        calls << "close " + code;
        open_.erase(code);
    }
    void refresh(const QString& code) override { calls << "refresh " + code; }
    void moveMainWindowHome() override { calls << "home"; }
    void mini_blocker() override { calls << "markers"; }
};

// The chooser is built from the tournament and the windows, so it has to stay declared after them,
// as the tournament does after its folder.
struct Chooser : ::testing::Test {
    testing_support::TempFolder dir;
    testing_support::Tournament t{dir.path()};
    FakeWindows windows;
    MiniChooser c{t.tables(), t.desk(), windows};
    const platform::ScreenMetrics screen{1280, 1024, 1280, 964};

    void SetUp() override {
        t.participants(30);
        t.discipline("E_A", "Herren", 16);
        t.discipline("E_B", "Damen", 32);
        t.discipline("E_D", "Senioren", 512);
        t.discipline("D_A", "Doppel", 64, true);
        t.tables().cursor("ko_disz").table().row(3).setStr("bemerkung", "ohne Feld");  // E_C: named, no bracket
        t.tables().cursor("ko_disz").table().row(2).setStr("gew1_name", "Name2");
        t.tables().cursor("ko_disz").table().row(16).setLogic("minif", true);
    }
    dbf::Table& disz() { return t.tables().cursor("ko_disz").table(); }
    dbf::Table& blocker() { return t.tables().use("ko_Blocker").table(); }
    // Gives the index in the chooser's list, which is not the table row: E_D has index 2 but table
    // row 4, because E_C is not listed. An unlisted code gives -1, which is no index for toggle().
    int row(const QString& code) {
        for (size_t i = 0; i < c.rows().size(); ++i)
            if (c.rows()[i].disz == code) return int(i);
        return -1;
    }
};

}  // namespace

TEST_F(Chooser, OpeningListsTheBracketsWithTheirPicturesAndCountsTheLargeChosenOnes) {
    c.open();
    QStringList codes, pictures;
    for (const ChooserRow& r : c.rows()) {
        codes << r.disz;
        pictures << r.picture();
    }
    EXPECT_EQ(codes, (QStringList{"E_A", "E_B", "E_D", "D_A"}));
    EXPECT_EQ(pictures, (QStringList{"X_Leer_Aus", "X_P_Aus", "X_Leer_Aus", "X_Leer_Ein"}));
    EXPECT_EQ(c.rows()[3].Rec_nr, 16);
    EXPECT_EQ(c.feld_64_128(), 1);
    c.toggle(row("E_D"));  // 512 counts as larger than 32
    c.toggle(row("E_B"));
    EXPECT_EQ(c.feld_64_128(), 2);
    EXPECT_EQ(c.rows()[1].picture(), "X_P_Ein");
    c.toggle(row("D_A"));
    EXPECT_EQ(c.feld_64_128(), 1);
    // the choices stay here until shown
    EXPECT_TRUE(disz().row(16).logic("minif"));
    EXPECT_EQ(blocker().recordCount(), 9);
}

TEST_F(Chooser, ShowingOpensPlacesStoresAndMarks) {
    c.open();
    c.toggle(row("E_A"));
    c.toggle(row("E_B"));
    c.toggle(row("E_D"));
    const LayoutPlan p = c.anzeigen(MiniMode::Neu, screen);
    // D_A (64) was chosen already: K = 2 while the 16 and the 32 are placed
    EXPECT_EQ(windows.calls, (QStringList{"open E_A 16 600,0", "home", "open E_B 32 600,136", "home", "home",
                                          "open D_A 64 0,793", "home", "markers"}));
    EXPECT_EQ(p.rows.size(), 4u);
    for (int r : {1, 2, 4, 16}) EXPECT_TRUE(disz().row(r).logic("minif")) << r;  // the 512 stored as chosen
    EXPECT_FALSE(disz().row(3).logic("minif"));
}

TEST_F(Chooser, HinzuKeepsTheOpenWindowAndCascadesTheNewOne) {
    windows.open_ = {"D_A", "E_X"};
    c.open();
    c.toggle(row("E_A"));
    c.anzeigen(MiniMode::Hinzu, screen);
    // E_X is open but not in the list, so it is neither refreshed nor closed. With a window
    // already open, E_A goes to the first cascade place 0,25 and not to the bottom row at 600,0.
    EXPECT_EQ(windows.calls, (QStringList{"open E_A 16 0,25", "home", "refresh D_A", "home", "markers"}));
}

TEST_F(Chooser, NothingChosenClosesTheListedWindowsAndMovesNothing) {
    windows.open_ = {"D_A", "E_B"};
    c.open();
    c.toggle(row("D_A"));
    c.anzeigen(MiniMode::Hinzu, screen);
    // Windows close in the order of the list, E_B before D_A, and not in the sorted order of the
    // set.
    EXPECT_EQ(windows.calls, (QStringList{"close E_B", "close D_A"}));
    for (int r = 1; r <= 27; ++r) EXPECT_FALSE(disz().row(r).logic("minif")) << r;
}

TEST_F(Chooser, AFiveTwelveAloneIsStoredAndOpensNothing) {
    disz().row(16).setLogic("minif", false);
    c.open();
    c.toggle(row("E_D"));
    c.anzeigen(MiniMode::Neu, screen);
    EXPECT_EQ(windows.calls, (QStringList{"home", "markers"}));
    EXPECT_TRUE(disz().row(4).logic("minif"));
}

TEST_F(Chooser, WatchListButtons) {
    t.block("E_A", 16, {5, 6, 7});
    c.open();
    EXPECT_TRUE(c.watchLines().empty());
    // the choice lists 5, 6, 7; the second is taken
    t.desk().watchChoices = {1};
    EXPECT_EQ(c.neuaufnahme(), AddOutcome::Added);
    ASSERT_EQ(c.watchLines().size(), 1u);
    EXPECT_EQ(c.watchLines()[0].lfd_nr, 6);
    EXPECT_EQ(t.desk().count("beob_wahl"), 1);
    // the same again: "INFO", nothing written
    t.desk().watchChoices = {1};
    // An answer is used up by one call, so the next call, made without a new one, counts as
    // cancelled.
    EXPECT_EQ(c.neuaufnahme(), AddOutcome::Duplicate);
    // cancelled: nothing
    EXPECT_EQ(c.neuaufnahme(), AddOutcome::NothingChosen);
    // "Abbr." brings aktiv back as the last filling saw it
    c.toggleWatch(1);
    // The click is in the table at once. toggleWatch() and clearEntry() count rows from 1 like the
    // table, while watchLines() counts from 0.
    EXPECT_TRUE(blocker().row(1).logic("aktiv"));
    EXPECT_TRUE(c.watchLines()[0].aktiv);
    c.abbrechen();
    EXPECT_FALSE(blocker().row(1).logic("aktiv"));
    // a click, a filling (the deletion of another row), then "Abbr.": the click stays
    c.toggleWatch(1);
    // Row 5 is empty already; what matters is that the deletion fills the list anew, which makes
    // the click part of the state that abbrechen() restores.
    c.clearEntry(5);
    c.abbrechen();
    EXPECT_TRUE(blocker().row(1).logic("aktiv"));
    c.clearEntry(1);
    EXPECT_TRUE(c.watchLines().empty());
    EXPECT_EQ(blocker().row(1).integer("lfd_nr"), 0);
}

TEST_F(Chooser, WithNineWatchedTheChoiceStillOpensAndThenTheListIsFull) {
    t.block("E_A", 16, {5, 6, 7});
    c.open();
    // Written straight into the table after open(). The numbers 21 to 29 leave out the offered 5,
    // 6 and 7, so the outcome is Full and not Duplicate.
    for (int r = 1; r <= 9; ++r) blocker().row(r).setNum("lfd_nr", 20 + r);
    t.desk().watchChoices = {0};
    EXPECT_EQ(c.neuaufnahme(), AddOutcome::Full);
    EXPECT_EQ(t.desk().count("beob_wahl"), 1);
    EXPECT_EQ(t.desk().messages().back().title, "ACHTUNG: 'Liste ist voll !'");
}
