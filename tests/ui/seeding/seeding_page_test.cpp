/*
 * Drives the seeding page through a complete desk and main window, checking widgets, work tables
 * and the files it writes. Each test passes a fixture to StartedDesk that fills the participant,
 * discipline and bracket tables before the window exists, then opens the page and clicks its
 * buttons. Menus and dialogs are answered from lists queued on d.desk, so an answer has to be
 * queued before the click that uses it. Most page functions need a discipline chosen through
 * SAuswahl first. Several tests also save screenshots under /tmp, which no assertion reads.
 */
#include "ui/seeding/seeding_page.h"
#include "bracket/block.h"
#include "seeding/seeding.h"
#include "shell/formset.h"
#include "shell/main_window.h"
#include "shell/start_page.h"
#include "store/formset_state.h"
#include "support/started_desk.h"
#include "support/test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using testing_support::StartedDesk;

namespace {

// Participants 1..n registered for E_A, the discipline "Herren A" with a field of feld places
// whose first `placed` slots hold participants 1..placed (a first-round match decided).
void herrenA(StartedDesk<>& d, int n, int feld, int placed) {
    dbf::Cursor& t = d.tables.use("ko_teiln");
    for (int i = 1; i <= n; ++i) {
        const dbf::Row r = t.table().row(t.table().appendBlank());
        r.setNum("lfd_nr", i);
        r.setStr("name", QStringLiteral("Name%1").arg(i));
        r.setStr("vorname", QStringLiteral("Vorname%1").arg(i));
        // Club and association follow from the number, so expected texts can be worked out:
        // participant 3 gets TTC Verein3 (3 % 5) and, being divisible by three, BzN, which is what
        // the tooltip check on draw number 3 expects.
        r.setStr("verein", QStringLiteral("TTC Verein%1").arg(i % 5));
        r.setStr("verband", i % 3 == 0 ? QStringLiteral("BzN") : QString());
        r.setStr("geb_jahr", QString::number(1980 + i % 30));
        r.setStr(u"MÄ_L", "J");
        // Ratings fall by 7 per participant and stay four digits long up to number 128 (1004);
        // number 129 would get 997. The column width test relies on four digits.
        r.setStr("ttr", QString::number(1900 - 7 * i));
        r.setStr("e_a", "J");
    }
    dbf::Table& disz = d.tables.use("ko_disz").table();
    // Rows 1 and 2 are written without being appended, so ko_disz must already hold them.
    const dbf::Row a = disz.row(1);
    a.setStr("bemerkung", "Herren A");
    a.setNum("feld", feld);
    a.setLogic("akt", feld > 0);
    a.setNum("pap_farbe", 11206655);  // light yellow
    disz.row(2).setStr("bemerkung", "Damen");
    // A field of 0 leaves the discipline inactive and without a block in zeit, the starting state
    // for the size choice test.
    if (feld == 0) return;
    std::vector<bracket::Entrant> e;
    for (int i = 1; i <= placed; ++i)
        e.push_back(
            {i, 0, bracket::singlesText(i, QStringLiteral("Name%1").arg(i), QStringLiteral("Vorname%1").arg(i))});
    dbf::Table& z = d.tables.use("zeit").table();
    // The record number returned here locates the block for writeDecision, so the block has to be
    // appended before the decision is written.
    const int anf = bracket::appendBlock(z, "E_A", feld, e, false);
    bracket::writeDecision(z, anf, 1, true, "5,7,9");
    d.tables.closeAll();
}

StartedDesk<>::Options withHerrenA(int n, int feld, int placed) {
    StartedDesk<>::Options o;
    // The numbers are captured by value because the lambda is stored in the returned options and
    // runs after this function has ended.
    o.beforeWindow = [=](StartedDesk<>& d) { herrenA(d, n, feld, placed); };
    return o;
}

}  // namespace

TEST(SeedingPage, ComesUpFromTheStartPageAndLeavesBackToIt) {
    StartedDesk<> d(withHerrenA(40, 64, 32));
    d.fs->startPage()->button("Start_Cmd3")->click();
    ASSERT_EQ(d.fs->currentPage(), 7);
    EXPECT_EQ(d.fs->Form1()->width(), 882);
    ui::SeedingPage* pg = d.fs->seedingPage();
    // the page is empty until a discipline is chosen
    EXPECT_EQ(pg->slotLabel(1)->text(), "");
    EXPECT_EQ(pg->pickList()->rowCount(), 0);
    EXPECT_FALSE(pg->feldGroup()->isVisibleTo(pg));
    EXPECT_FALSE(pg->button("Feld_neu")->isVisibleTo(pg));
    EXPECT_TRUE(pg->container(1)->isVisibleTo(pg));
    EXPECT_EQ(pg->pickList()->columnCount(), 8);

    // Entry 0 is Herren A, the first discipline. The choice must be queued before the click, which
    // opens the menu.
    d.desk.menuChoices = {0};
    pg->button("SAuswahl")->click();
    EXPECT_EQ(pg->slotLabel(1)->text(), "  1-Name1 Vorname1    ");
    EXPECT_EQ(pg->slotLabel(1)->property("Tag").toString(), "001");
    EXPECT_EQ(pg->slotLabel(1)->property("Comment").toString(), "w  ");
    EXPECT_EQ(pg->winnerMark(2)->text(), "+");
    // Slot labels of the first round carry odd numbers: place k is label 2k-1, so participant 32
    // is on label 63 and label 65 is place 33, the first of the empty half. Draw numbers count
    // places directly, so number 3 belongs to participant 3.
    EXPECT_EQ(pg->slotLabel(63)->text(), " 32-Name32 Vorname32  ");
    EXPECT_EQ(pg->slotLabel(65)->text().trimmed(), "") << "the second half is empty";
    EXPECT_EQ(pg->slotLabel(65)->property("Tag").toString(), "000");
    EXPECT_EQ(pg->drawNumber(3)->toolTip(), "3 Name3 Vorname3 ,TTC Verein3  (BzN)");
    // 40 registered less 32 placed leaves 8, beginning with number 33.
    EXPECT_EQ(pg->pickList()->rowCount(), 8) << "the registered participants not placed";
    EXPECT_EQ(pg->pickList()->item(0, 0)->text(), "33");

    d.fs->Form1()->resize(882, 872);
    QApplication::processEvents();
    d.fs->Form1()->grab().save("/tmp/seeding_64.png");

    // Leaving must undo the page's wider window, 882 back to 793 including the maximum width, and
    // close both work tables.
    pg->button("SBeenden")->click();
    EXPECT_EQ(d.fs->currentPage(), 1);
    EXPECT_EQ(d.fs->p.p_page, 7);
    EXPECT_EQ(d.fs->Form1()->width(), 793);
    EXPECT_EQ(d.fs->Form1()->height(), 580);
    EXPECT_EQ(d.fs->Form1()->maximumWidth(), 793);
    EXPECT_FALSE(d.tables.isOpen("sAuswahl"));
    EXPECT_FALSE(d.tables.isOpen("SetzDisz"));
}

// With no field stored, choosing the discipline shows the size options in place of the bracket;
// Feld_neu then builds the work copy and swaps the two back.
TEST(SeedingPage, ANewFieldFromTheSizeChoice) {
    StartedDesk<> d(withHerrenA(10, 0, 0));
    d.fs->start_setzen();
    ui::SeedingPage* pg = d.fs->seedingPage();
    d.desk.menuChoices = {0};
    pg->button("SAuswahl")->click();
    ASSERT_TRUE(pg->feldGroup()->isVisibleTo(pg));
    EXPECT_FALSE(pg->container(1)->isVisibleTo(pg));
    d.fs->Form1()->grab().save("/tmp/seeding_size_choice.png");
    QTest::mouseClick(pg->feldGroup()->findChild<QAbstractButton*>("Option4"), Qt::LeftButton);
    EXPECT_EQ(pg->feldOption(), 4);
    pg->button("Feld_neu")->click();
    EXPECT_EQ(d.tables.cursor("SetzDisz").table().recordCount(), 128);
    EXPECT_TRUE(pg->button("FHoch")->isVisibleTo(pg));
    EXPECT_TRUE(pg->container(2)->isVisibleTo(pg));
    EXPECT_FALSE(pg->feldGroup()->isVisibleTo(pg));
    pg->button("FTief")->click();
    // FTief switches to the lower half of the 128 places, whose first number is 128 / 2 + 1 = 65.
    EXPECT_EQ(pg->drawNumber(1)->text(), " 65");
}

TEST(SeedingPage, ThePaperColourShapeOpensTheDialog) {
    StartedDesk<> d(withHerrenA(10, 16, 4));
    d.fs->start_setzen();
    ui::SeedingPage* pg = d.fs->seedingPage();
    QTest::mouseDClick(pg->paperShape(), Qt::LeftButton);
    EXPECT_EQ(d.desk.count("farbe"), 0) << "not before a discipline is chosen";
    d.desk.menuChoices = {0};
    pg->button("SAuswahl")->click();
    d.fs->Form1()->grab().save("/tmp/seeding_16.png");
    // Colour numbers hold red in the lowest byte, so 255 becomes QColor(255, 0, 0). The stored
    // 11206655 is 0xAAFFFF, that is red 255, green 255, blue 170.
    d.desk.colours = {255};
    QTest::mouseDClick(pg->paperShape(), Qt::LeftButton);
    ASSERT_EQ(d.desk.count("farbe"), 1);
    const auto& shown = d.desk.shown.back();
    EXPECT_EQ(shown.text, "Setzen");
    EXPECT_EQ(shown.title, "Shape_farb");
    EXPECT_EQ(shown.items, QStringList{"11206655"});
    EXPECT_EQ(pg->paperShape()->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_TRUE(*d.fs->p.s_speichern);
}

TEST(SeedingPage, TheExportButtonWritesTheShownFieldForAnotherLaptop) {
    StartedDesk<> d(withHerrenA(10, 16, 4));
    d.fs->start_setzen();
    ui::SeedingPage* pg = d.fs->seedingPage();
    QPushButton* ext = pg->button("Cmd_Ext_Speichern");
    ASSERT_TRUE(ext);
    EXPECT_TRUE(ext->text().isEmpty());
    EXPECT_FALSE(ext->icon().isNull());
    EXPECT_TRUE(ext->isEnabled());
    EXPECT_EQ(ext->toolTip(),
              "Speichern für externe Einbindung  z.B: Memory-Stick. ( Oder wenn Laptop über LAN/WLAN verbunden, in ein "
              "SUBDIR des feigeschalteten Verzeichnisses :  " +
                  d.tables.sharedFolder() + "/ ...\"");
    // The button is enabled even before a discipline is chosen; the click then only produces the
    // message asking for one.
    ext->click();
    ASSERT_FALSE(d.desk.shown.empty());
    EXPECT_EQ(d.desk.shown.back().text, "Zuerst Disziplin auswählen !");

    d.desk.menuChoices = {0};
    pg->button("SAuswahl")->click();
    d.fs->Form1()->grab().save("/tmp/seeding_export_button.png");
    const QString sub = QDir(d.tables.sharedFolder()).filePath("vom__VYK__erzeugte__KO-Endrunden");
    QDir().mkpath(sub);
    d.desk.menuChoices = {2};
    ext->click();
    EXPECT_TRUE(QFile::exists(QDir(sub).filePath("E_A__HERREN_A.DBF")));
    EXPECT_EQ(d.desk.shown.back().title, "INFO:");
}

// At the page's size: a field of 16 starts at the top where a field of 32 starts, and once the
// pick list scrolls every rating still shows its four digits.
TEST(SeedingPage, TheFieldOf16StartsAtTheTopAndRatingsKeepTheirDigitsWhenTheListScrolls) {
    // 60 registered less 4 placed leaves 56 rows, enough to force the scroll bar that the checks
    // below need.
    StartedDesk<> d(withHerrenA(60, 16, 4));
    d.fs->startPage()->button("Start_Cmd3")->click();
    d.fs->Form1()->resize(882, 872);
    QApplication::processEvents();
    ui::SeedingPage* pg = d.fs->seedingPage();
    d.desk.menuChoices = {0};
    pg->button("SAuswahl")->click();
    QApplication::processEvents();
    EXPECT_EQ(pg->container(1)->y(), pg->container(2)->y());
    QTableWidget* list = pg->pickList();
    ASSERT_GT(list->rowCount(), 30);
    ASSERT_TRUE(list->verticalScrollBar()->isVisible());
    const int ttr = 7;
    // The right edge is measured in viewport coordinates, because a visible scroll bar narrows the
    // viewport and could push the last of the eight columns out of view.
    const int right = list->columnViewportPosition(ttr) + list->columnWidth(ttr);
    EXPECT_LE(right, list->viewport()->width()) << "the rating column ends inside the list";
    EXPECT_GE(list->columnWidth(ttr), list->fontMetrics().horizontalAdvance(QStringLiteral("8888")) + 4);
    d.fs->Form1()->grab().save("/tmp/seeding_16_top.png");
}
