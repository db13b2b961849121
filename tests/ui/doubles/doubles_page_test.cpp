// The doubles page in the main window: reached from the seeding page, its fields, the pairs
// formed by double clicks and dissolved by dragging a pair row onto the participant list through
// the page's own mouse events on the offscreen platform, the header and spinner, leaving back to
// the Start page, and the page with pairs, a waiting pair and marked names as a screenshot.
#include "ui/doubles/doubles_page.h"
#include "doubles/doubles.h"
#include "shell/formset.h"
#include "shell/main_window.h"
#include "store/formset_state.h"
#include "support/page_mouse.h"
#include "support/started_desk.h"
#include "support/test_support.h"
#include "ui/controls/pair_grid.h"
#include "ui/doubles/doubles_page_fixture.h"
#include "ui/participants/participants_form.h"
#include "ui/seeding/seeding_page.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using testing_support::StartedDesk;
using Page = testing_support::DoublesPageDesk;

TEST(DoublesPage, OpensFromTheSeedingPageAndLeavesToTheStartPage) {
    Page p;
    p.enter();
    EXPECT_EQ(p.d.fs->currentPage(), 10);
    EXPECT_EQ(p.d.fs->Form1()->width(), 1013);
    EXPECT_EQ(p.d.fs->Form1()->maximumWidth(), 1013);
    EXPECT_EQ(p.d.fs->Form1()->pageFrame()->width(), 1013);
    EXPECT_TRUE(p.pg->control("Cont_Info3")->isVisibleTo(p.pg)) << "the first opening in the run";
    // a press on a field's face is no press on its arrow
    QTest::mouseClick(p.pg->face(2), Qt::LeftButton);
    EXPECT_TRUE(p.pg->control("Cont_Info3")->isVisibleTo(p.pg));
    EXPECT_EQ(p.list()->rowCount(), 0) << "no discipline yet";
    EXPECT_EQ(p.list()->columnCount(), 9);
    EXPECT_EQ(p.pg->field(1)->count(), 3);
    EXPECT_EQ(p.pg->field(1)->itemText(2), "Mixed                 |D_C");
    EXPECT_EQ(p.pg->pairList()->horizontalHeaderItem(0)->text(),
              "LfdNr   Name         Vorname     Verein      geb.J. mä    TTR");

    // field 5 remembers, field 1 opens at once
    p.chooseInField(5, 2);
    EXPECT_FALSE(p.pg->control("Cont_Info3")->isVisibleTo(p.pg));
    EXPECT_EQ(p.list()->rowCount(), 0);
    p.chooseInField(1, 0);
    EXPECT_EQ(qobject_cast<QLabel*>(p.pg->control("Lbl_Disziplin"))->text(), "Herren-Doppel");
    EXPECT_EQ(qobject_cast<QLabel*>(p.pg->control("Mldg_Anz"))->text(), "2");
    EXPECT_EQ(p.listed().front(), 11) << "the men not in a pair: 1, 3, 5, 7 are, 9 is withdrawn";
    EXPECT_EQ(p.list()->item(p.row(13), 8)->text(), "1") << "13 stands in a mixed pair";
    EXPECT_EQ(p.list()->item(0, 8)->text(), "0");
    EXPECT_EQ(p.pg->pairList()->rowCount(), 2);
    EXPECT_EQ(p.pg->field(1)->palette().color(QPalette::Button), QColor(255, 255, 0));
    EXPECT_EQ(p.pg->field(5)->palette().color(QPalette::Button), QColor(255, 255, 255));

    // the face of field 5 (Mixed): the arrow part does not open it, the face does
    QTest::mouseClick(p.pg->face(5), Qt::LeftButton);
    EXPECT_EQ(*p.d.fs->p.s_disz, "D_C");
    EXPECT_EQ(p.pg->pairList()->rowCount(), 4);
    EXPECT_EQ(p.row(9), -1) << "the withdrawn participant is not listed";
    EXPECT_EQ(p.row(2), -1);
    EXPECT_GE(p.row(10), 0) << "both sexes";

    p.pg->button("SBeenden")->click();
    EXPECT_EQ(p.d.fs->currentPage(), 1);
    EXPECT_EQ(p.d.fs->p.p_page, 10);
    EXPECT_EQ(p.d.fs->Form1()->width(), 793);
    EXPECT_EQ(p.d.fs->Form1()->height(), 580);
    EXPECT_EQ(p.d.fs->Form1()->maximumWidth(), 793);
    EXPECT_FALSE(p.d.tables.isOpen("dsAuswahl"));
    EXPECT_FALSE(p.d.tables.isOpen("Dopp_Mldg"));
    EXPECT_TRUE(p.d.desk.messages().empty()) << "nothing to save";

    // the next visit opens field 1's discipline at once
    p.enter();
    EXPECT_FALSE(p.pg->control("Cont_Info3")->isVisibleTo(p.pg));
    EXPECT_EQ(*p.d.fs->p.s_disz, "D_A");
}

TEST(DoublesPage, PairsAreFormedByDoubleClicksAndDissolvedByDraggingThemBack) {
    Page p;
    p.d.fs->p.combo_dop[0] = "Herren-Doppel         |D_A";
    p.enter();
    ASSERT_EQ(p.listed().front(), 11);
    p.dblclick(11, 1);
    EXPECT_EQ(p.row(11), -1);
    EXPECT_EQ(qobject_cast<QLabel*>(p.pg->control("Mldg_Anz"))->text(), "3");
    p.dblclick(13, 2);
    ui::PairGrid* g = p.pg->pairList();
    ASSERT_EQ(g->rowCount(), 3);
    EXPECT_EQ(g->currentRow(), 2) << "the new pair at the end, current";
    const QStringList boxes = g->item(2, 0)->data(Qt::UserRole).toStringList();
    EXPECT_EQ(boxes[seeding::Tx_Name1], "Hohenzollern-M");
    EXPECT_EQ(boxes[seeding::Tx_LNr2], "13");
    EXPECT_EQ(boxes[seeding::Tx_TTRg], QString::number(1900 - 13 * 11 + 1900 - 13 * 13));
    // a double click on another cell forms nothing
    p.dblclick(15, 3);
    EXPECT_GE(p.row(15), 0);

    // a rating box starts no drag; 4 pixels are a click
    p.drag(g->viewport(), p.pairBox(0, seeding::Tx_TTR1), 10, 0, p.centre(p.list()));
    EXPECT_EQ(g->rowCount(), 3);
    const QPoint name = p.pairBox(0, seeding::Tx_Name2);
    p.send(g->viewport(), QEvent::MouseButtonPress, name, Qt::LeftButton, Qt::LeftButton);
    p.send(g->viewport(), QEvent::MouseMove, name + QPoint(4, 4), Qt::NoButton, Qt::LeftButton);
    p.send(g->viewport(), QEvent::MouseButtonRelease, p.centre(p.list()), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(g->rowCount(), 3);
    // dropped on the pair list itself: nothing
    p.drag(g->viewport(), name, 10, 0, p.pairBox(1, seeding::Tx_Name1));
    EXPECT_EQ(g->rowCount(), 3);
    // the first pair (1/3, the highest sum) dragged by its partner's name onto the list
    p.drag(g->viewport(), name, 10, 0, p.centre(p.list()));
    EXPECT_EQ(g->rowCount(), 2);
    EXPECT_GE(p.row(1), 0);
    EXPECT_GE(p.row(3), 0);
    EXPECT_EQ(p.list()->currentRow(), p.row(1)) << "the list stands on the first player";
    EXPECT_EQ(qobject_cast<QLabel*>(p.pg->control("Mldg_Anz"))->text(), "2");
    EXPECT_TRUE(*p.d.fs->p.s_speichern);

    // leaving asks; No leaves the stored list
    p.d.desk.answers = {platform::Answer::No};
    p.pg->button("SBeenden")->click();
    ASSERT_EQ(p.d.desk.messages().size(), 1u);
    EXPECT_EQ(p.d.desk.messages()[0].text, "'Doppel_Mldg.dbf'  wurde nicht gespeichert !!\n\n   Jetzt speichern ?");
    EXPECT_EQ(p.d.fs->currentPage(), 1);
}

TEST(DoublesPage, TheHeadersSpinnerAndSearchesReachTheirOperations) {
    Page p;
    p.d.fs->p.combo_dop[0] = "Mixed                 |D_C";
    p.enter();
    QTableWidget* l = p.list();
    QHeaderView* h = l->horizontalHeader();
    const QRect ttr(h->sectionViewportPosition(7), 0, h->sectionSize(7), h->height());
    QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier, ttr.center());
    EXPECT_EQ(p.d.fs->doubles().model().sortOption, 6);
    EXPECT_EQ(l->horizontalHeaderItem(7)->background().color(), QColor(128, 255, 255));
    EXPECT_EQ(l->horizontalHeaderItem(1)->background().color(), QColor(192, 192, 192));
    EXPECT_EQ(l->item(0, 0)->text(), "7") << "the highest rating not in a mixed pair";

    // the spinner at 1: everyone in a pair of another discipline magenta
    p.pg->spinner()->setValue(1);
    EXPECT_EQ(l->item(p.row(7), 1)->foreground().color(), QColor(255, 0, 255));
    EXPECT_NE(l->item(p.row(7), 0)->foreground().color(), QColor(255, 0, 255)) << "only the names";
    EXPECT_EQ(l->item(p.row(10), 1)->foreground().color(), QColor(0, 0, 0));
    p.pg->spinner()->setValue(2);
    EXPECT_EQ(l->item(p.row(7), 1)->foreground().color(), QColor(0, 0, 0));

    QLineEdit* name = p.pg->searchBox("SuchName");
    name->setFocus();
    QTest::keyClicks(name, "name2");
    EXPECT_EQ(name->text(), "NAME2");
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(p.d.fs->doubles().model().sortOption, 2);
    EXPECT_EQ(l->item(l->currentRow(), 0)->text(), "20") << "Name20 comes before Name21 in name order";
    EXPECT_TRUE(l->hasFocus());
    EXPECT_EQ(l->currentColumn(), 1);

    QLineEdit* pairName = p.pg->searchBox("SuDoName");
    pairName->setFocus();
    QTest::keyClicks(pairName, "name4");
    QTest::keyClick(pairName, Qt::Key_Return);
    ui::PairGrid* g = p.pg->pairList();
    EXPECT_EQ(g->item(g->currentRow(), 0)->data(Qt::UserRole).toStringList()[seeding::Tx_LNr2], "4");
    EXPECT_EQ(g->focusBox(), seeding::Tx_Name2);
}

TEST(DoublesPage, AWithdrawnParticipantStaysHiddenAfterTheParticipantsFormShowedHim) {
    Page p;
    {
        // the participants form shows withdrawn participants while it is open
        p.d.tables.closeAll();
        p.d.tables.use("ko_teiln");
        p.d.tables.use("ko_disz");
        ui::ParticipantsForm form(
            ui::ParticipantsFormEnv{{p.d.tables, p.d.settings, p.d.run, p.d.view, p.d.desk, p.d.clock}, "Test", {}});
        ASSERT_FALSE(dbf::hideDeleted());
    }
    p.d.tables.closeAll();
    p.d.fs->p.combo_dop[0] = "Herren-Doppel         |D_A";
    p.enter();
    EXPECT_EQ(p.row(9), -1);
    QTest::mouseClick(p.pg->face(1), Qt::LeftButton);
    EXPECT_EQ(p.row(9), -1);
    EXPECT_GE(p.row(11), 0);
}

TEST(DoublesPage, Screenshot) {
    Page p;
    p.d.fs->p.combo_dop[0] = "Herren-Doppel         |D_A";
    p.d.fs->p.combo_dop[1] = "Damen-Doppel          |D_B";
    p.d.fs->p.combo_dop[2] = "Mixed                 |D_C";
    p.enter();
    p.pg->spinner()->setValue(1);
    p.dblclick(11);
    p.dblclick(15);
    p.dblclick(17);  // waits for a partner
    QApplication::processEvents();
    p.d.fs->Form1()->grab().save("/tmp/doubles_page.png");
    EXPECT_EQ(p.pg->pairList()->rowCount(), 4);
}
