#include "shell/formset.h"
#include "shell/main_window.h"
#include "store/run_state.h"
#include "store/startup.h"
#include "support/test_support.h"
#include "support/tournament.h"
#include "ui/bracket_pages/bracket_page.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>

#include <gtest/gtest.h>

// A right click on a player of the third-place box opens the third-place menu; the call from
// it sets the match in the box running.
TEST(ThirdPlaceMenu, RightClickOnTheBoxOpensItsMenu) {
    testing_support::TempFolder dir;
    testing_support::Tournament t(dir.path());
    t.participants(16).discipline("E_A", "Herren", 16);
    const int anf = t.fullBlock("E_A", 16, 16);
    t.playRound(anf, 16, 1).playRound(anf, 16, 2).playRound(anf, 16, 3);
    t.closeAll();
    store::RunState run;
    ASSERT_TRUE(store::startTables(t.tables(), t.settings(), run, t.desk(), t.clock()));
    t.settings().platz_3_spiel = true;
    t.settings().mit = true;
    shell::Formset1 fs(t.tables(), t.settings(), run, t.desk(), t.clock());
    fs.Form1()->show();
    fs.start_hauptprogramm();
    ASSERT_EQ(fs.currentPage(), 4);
    QLabel* f65 = fs.bracketPage(4)->nameLabel(65);
    ASSERT_NE(f65, nullptr);
    EXPECT_FALSE(f65->text().trimmed().isEmpty());  // the loser of the upper semifinal

    t.desk().shown.clear();
    t.desk().treeChoices.push_back({-1, -1});
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(3, 3), f65->mapToGlobal(QPoint(3, 3)));
    QApplication::sendEvent(f65, &e);
    ASSERT_EQ(t.desk().count("menutree"), 1);
    ASSERT_FALSE(t.desk().menuTrees.empty());
    EXPECT_EQ(t.desk().menuTrees.back().front().text, "Spiel aufrufen !");
    EXPECT_TRUE(t.desk().menuTrees.back().front().enabled);
}
