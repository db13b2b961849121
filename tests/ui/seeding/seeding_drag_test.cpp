// Placing on the seeding page with the mouse: a participant dragged from the pick list onto a
// slot, moved to another slot and dragged back onto the list, through the page's own mouse
// events on the offscreen platform; the list's controls reaching their operations; and the page
// with a filtered pick list and a field half placed, saved as screenshots.
#include "bracket/block.h"
#include "seeding/seeding.h"
#include "shell/formset.h"
#include "shell/main_window.h"
#include "shell/start_page.h"
#include "store/formset_state.h"
#include "support/page_mouse.h"
#include "support/seeding_window.h"
#include "support/started_desk.h"
#include "support/test_support.h"
#include "ui/seeding/seeding_page.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using testing_support::StartedDesk;

namespace {

// Participants 1..n, the men odd, born 1950 + i; registered for E_A "Herren A" (a field of 64
// whose first slots hold 1..placed but every fifth) except every fifth; D_B "Damen-Doppel" for
// women, a field of 32 with pairs of women 2 to 48 in its first slots.
void tournament(StartedDesk<>& d, int n, int placed) {
    dbf::Cursor& t = d.tables.use("ko_teiln");
    for (int i = 1; i <= n; ++i) {
        const dbf::Row r = t.table().row(t.table().appendBlank());
        r.setNum("lfd_nr", i);
        r.setStr("name", QStringLiteral("Name%1").arg(i));
        r.setStr("vorname", QStringLiteral("Vorname%1").arg(i));
        r.setStr("verein", QStringLiteral("TTC Verein%1").arg(i % 5));
        r.setStr("geb_jahr", QString::number(1950 + i));
        r.setStr(u"MÄ_L", i % 2 ? "J" : "");
        r.setStr("ttr", QString::number(1900 - 7 * i));
        if (i % 5) r.setStr("e_a", "J");
    }
    dbf::Table& disz = d.tables.use("ko_disz").table();
    const dbf::Row a = disz.row(1);
    a.setStr("bemerkung", "Herren A");
    a.setNum("feld", 64);
    a.setLogic("akt", true);
    const dbf::Row b = disz.row(17);
    b.setStr("bemerkung", "Damen-Doppel");
    b.setNum("feld", 32);
    b.setLogic("akt", true);
    b.setLogic("doppel", true);
    b.setLogic("diff", true);
    dbf::Table& z = d.tables.use("zeit").table();
    std::vector<bracket::Entrant> e;
    for (int i = 1; i <= placed; ++i)
        if (i % 5)
            e.push_back(
                {i, 0, bracket::singlesText(i, QStringLiteral("Name%1").arg(i), QStringLiteral("Vorname%1").arg(i))});
    bracket::appendBlock(z, "E_A", 64, e, false);
    std::vector<bracket::Entrant> pairs;
    for (int i = 2; i + 2 <= 48; i += 4)
        pairs.push_back(
            {i, i + 2, bracket::pairText(QStringLiteral("Name%1").arg(i), QStringLiteral("Name%1").arg(i + 2))});
    bracket::appendBlock(z, "D_B", 32, pairs, false);
    d.tables.closeAll();
}

struct Page : testing_support::SeedingWindow<> {
    explicit Page(int placed = 20) : SeedingWindow([placed](StartedDesk<>& s) { tournament(s, 60, placed); }) {}
    static void send(QWidget* w, QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons buttons) {
        testing_support::sendMouse(w, type, global, button, buttons);
    }
    // Press at `from` on widget w, move by (dx, dy) with the left button held, release over `onto`.
    static void drag(QWidget* w, QPoint from, int dx, int dy, QPoint onto) {
        testing_support::dragMouse(w, from, dx, dy, onto);
    }
    QPoint cell(int row, int column) {
        QTableWidget* g = pg->pickList();
        return g->viewport()->mapToGlobal(g->visualItemRect(g->item(row, column)).center());
    }
    QPoint centre(QWidget* w) { return testing_support::centreOf(w); }
    int row(int nr) {
        for (int r = 0; r < pg->pickList()->rowCount(); ++r)
            if (pg->pickList()->item(r, 0)->text().toInt() == nr) return r;
        return -1;
    }
    dbf::Table& work() { return d.tables.cursor("SetzDisz").table(); }
};

}  // namespace

TEST(SeedingDrag, AParticipantIsDraggedOntoASlotMovedAndDraggedBack) {
    Page p;
    p.choose(0);
    ASSERT_EQ(p.pg->pickList()->item(0, 0)->text(), "21");
    QWidget* viewport = p.pg->pickList()->viewport();
    QLabel* slot33 = p.pg->slotLabel(65);

    // 4 pixels is a click, not a drag
    const QPoint start = p.cell(p.row(23), 1);
    p.send(viewport, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    p.send(viewport, QEvent::MouseMove, start + QPoint(4, 4), Qt::NoButton, Qt::LeftButton);
    p.send(viewport, QEvent::MouseButtonRelease, p.centre(slot33), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(p.work().row(33).integer("lfd_nr"), 0);
    // a first-name cell starts no drag
    p.drag(viewport, p.cell(p.row(23), 2), 10, 0, p.centre(slot33));
    EXPECT_EQ(p.work().row(33).integer("lfd_nr"), 0);

    p.drag(viewport, p.cell(p.row(23), 1), 10, 0, p.centre(slot33));
    EXPECT_EQ(p.work().row(33).integer("lfd_nr"), 23);
    EXPECT_EQ(slot33->text(), " 23-Name23 Vorname23 ");
    EXPECT_EQ(slot33->property("Tag").toString(), "023");
    EXPECT_EQ(p.pg->drawNumber(33)->toolTip(), "23 Name23 Vorname23,TTC Verein3");
    EXPECT_EQ(p.row(23), -1) << "placed: out of the list";
    EXPECT_EQ(p.pg->control("TlnAnz")->property("text").toString(), "        31 ");
    EXPECT_TRUE(p.pg->focusSink()->hasFocus());
    EXPECT_TRUE(*p.d.fs->p.s_speichern);
    EXPECT_TRUE(p.d.desk.shown.empty());

    QLabel* slot34 = p.pg->slotLabel(67);
    p.drag(slot33, p.centre(slot33), 0, 8, p.centre(slot34));
    EXPECT_EQ(p.work().row(34).integer("lfd_nr"), 23);
    EXPECT_EQ(p.work().row(33).integer("lfd_nr"), 0);
    EXPECT_EQ(slot33->text(), " ");

    p.drag(slot34, p.centre(slot34), 12, 0, p.centre(p.pg->pickList()));
    EXPECT_EQ(p.work().row(34).integer("lfd_nr"), 0);
    EXPECT_GE(p.row(23), 0) << "back in the list";
    EXPECT_EQ(p.pg->pickList()->currentRow(), p.row(23));
    EXPECT_EQ(p.pg->control("TlnAnz")->property("text").toString(), "        32 ");
}

TEST(SeedingDrag, TheListsControlsReachTheirOperations) {
    Page p;
    p.choose(0);
    ui::SeedingPage* pg = p.pg;
    QTableWidget* g = pg->pickList();
    // a header released sorts; the rating header shows highlighted
    const QRect ttr(g->horizontalHeader()->sectionViewportPosition(7), 0, g->horizontalHeader()->sectionSize(7),
                    g->horizontalHeader()->height());
    QTest::mouseClick(g->horizontalHeader()->viewport(), Qt::LeftButton, {}, ttr.center());
    EXPECT_EQ(p.d.fs->seeding().model().sortOption, 6);
    EXPECT_TRUE(pg->findChild<QAbstractButton*>("Option6_TTR")->isChecked());
    EXPECT_EQ(g->horizontalHeaderItem(7)->background().color(), QColor(128, 255, 255));
    EXPECT_EQ(g->horizontalHeaderItem(0)->background().color(), QColor(192, 192, 192));
    // the name search in capitals
    pg->searchBox(true)->setFocus();
    QTest::keyClicks(pg->searchBox(true), "name4");
    EXPECT_EQ(pg->searchBox(true)->text(), "NAME4");
    QTest::keyClick(pg->searchBox(true), Qt::Key_Return);
    EXPECT_EQ(g->item(g->currentRow(), 0)->text(), "41") << "Name41 is the first whose name begins so";
    EXPECT_EQ(g->currentColumn(), 1);
    // typed and not taken: getting the focus empties both boxes
    QTest::keyClicks(pg->searchBox(true), "X");
    pg->searchBox(false)->setFocus();
    EXPECT_EQ(pg->searchBox(true)->text(), "");
    EXPECT_EQ(p.d.fs->seeding().model().sortOption, 1) << "the number search sorts by number";
    // the paging buttons carry the list's whole rows
    const int step = p.d.fs->p.mskip_setz;
    EXPECT_EQ(pg->button("vs_CmdPlus")->text(), QStringLiteral("+%1").arg(step));
    EXPECT_GT(step, 20);
    pg->button("cmdTop")->click();
    EXPECT_EQ(g->currentRow(), 0);
    // "M" without an open field does nothing but its notice; with one, it opens the menu
    pg->button("Check_FMenu")->click();
    EXPECT_TRUE(pg->control("Cont_FMenu")->isVisibleTo(pg));
    pg->button("Check_EFilter")->click();
    EXPECT_TRUE(pg->control("Cont_FilterEin")->isVisibleTo(pg));
    EXPECT_TRUE(pg->checkTln()->isChecked());
    EXPECT_EQ(pg->control("Lbl_Ausgeschaltet")->property("text").toString(), "Teiln.-Meldung ausgeschaltet !");
}

TEST(SeedingDrag, ScreenshotsOfFilteredListsBesideAFieldHalfPlaced) {
    Page p(40);
    p.choose(0);
    ui::SeedingPage* pg = p.pg;
    pg->button("Check_FMenu")->click();
    pg->button("Check_EFilter")->click();
    EXPECT_EQ(pg->pickList()->item(0, 0)->text(), "5") << "the unregistered with the others";
    QApplication::processEvents();
    p.d.fs->Form1()->grab().save("/tmp/seeding_filter_menu.png");

    p.choose(1);  // Damen-Doppel
    ASSERT_TRUE(pg->pairModeGroup()->isVisibleTo(pg));
    pg->button("Cmd_Geb_J")->click();
    ASSERT_TRUE(pg->control("Cont_J_Filter")->isVisibleTo(pg));
    pg->yearBox()->setValue(2000);  // as typed
    pg->button("Check_J_Filter")->click();
    EXPECT_EQ(pg->button("Check_J_Filter")->text(), "FILTER AUS");
    QStringList years;
    for (int r = 0; r < pg->pickList()->rowCount(); ++r) years << pg->pickList()->item(r, 5)->text();
    EXPECT_EQ(years, (QStringList{"2000", "2002", "2004", "2006", "2008", "2010"})) << "the women born 2000 or later";
    QApplication::processEvents();
    p.d.fs->Form1()->grab().save("/tmp/seeding_year_filter.png");
}
