// The load panel of a second laptop's doubles registrations on the doubles page: the buttons on
// the page, the panel over the page cover in its narrow and wide forms, a click on the cover
// closing it as "BEENDEN" does, the takeover menu on a right press with Ctrl and Alt, and the
// wide form as a screenshot.
#include "ui/doubles/load_panel.h"
#include "doubles/doubles.h"
#include "doubles/exchange.h"
#include "doubles/exchange_fixture.h"
#include "shell/formset.h"
#include "shell/main_window.h"
#include "support/started_desk.h"
#include "support/test_support.h"
#include "ui/doubles/doubles_page.h"
#include "ui/doubles/doubles_page_fixture.h"
#include "ui/seeding/seeding_page.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using testing_support::LaptopPair;
using testing_support::participant;
using testing_support::StartedDesk;
using testing_support::stranger;

namespace {

struct Page : testing_support::DoublesPageDesk {
    ui::LoadPanel* panel = d.fs->loadPanel();
    QString laptop = d.dir.file("laptop2");

    Page() {
        d.clock.current = QDateTime(QDate::currentDate(), QTime(14, 35));
        enter();
        // the other laptop's file: a discipline known here by name and two that are not
        LaptopPair men{"D_A", "Herren-Doppel", participant(11), participant(13)};
        LaptopPair youth{"D_D", "Jungen U18 Doppel", stranger(40, "Jungmann"), stranger(41, "Kleinert")};
        LaptopPair seniors{"D_E", "Senioren Ü60", stranger(50, "Altmann"), stranger(51, "Greis")};
        testing_support::writeLaptopFile(laptop, {men, youth, youth, seniors});
    }
    QWidget* cover() { return pg->control("Shape_Vollabdeck"); }
    void load() {
        d.desk.files.push_back(QDir(laptop).filePath("Doppel_Mldg.DBF"));
        panel->loadButton()->click();
        QApplication::processEvents();
    }
};

TEST(LoadPanel, LiesOverTheCoverAndTheCoverClosesItAsBeendenDoes) {
    Page p;
    p.d.fs->Form1()->grab().save("/tmp/load_buttons.png");
    ASSERT_TRUE(p.panel->saveButton()->isVisible());
    ASSERT_TRUE(p.panel->loadButton()->isVisible());
    // the save button's tip names the shared folder the copy really goes to
    EXPECT_TRUE(p.panel->saveButton()->toolTip().endsWith(
        "in ein SUBDIR des feigeschalteten Verzeichnisses :  " + p.d.tables.sharedFolder() + "/ ...\""))
        << p.panel->saveButton()->toolTip().toStdString();
    p.load();
    ASSERT_TRUE(p.panel->isVisible());
    ASSERT_TRUE(p.cover()->isVisible());
    EXPECT_EQ(p.cover()->geometry(), p.pg->rect());
    // the panel above the cover: a click on a row reaches the row
    QCheckBox* men = p.panel->row(0);
    EXPECT_EQ(men->text(), "Herren-Doppel");
    EXPECT_EQ(p.pg->childAt(p.panel->mapTo(p.pg, men->geometry().center())), men);
    QTest::mouseClick(men, Qt::LeftButton, Qt::NoModifier, QPoint(8, men->height() / 2));
    QTest::mouseClick(p.panel->row(3), Qt::LeftButton, Qt::NoModifier, QPoint(8, 10));
    EXPECT_TRUE(p.d.fs->exchange().panel().rows[0].marked);
    qobject_cast<QPushButton*>(p.panel->control("Cmd_Load"))->click();
    QApplication::processEvents();
    // D_D is not named here: the wide form asks where it belongs
    ASSERT_TRUE(p.panel->control("Cont_Zuordnen")->isVisible());
    EXPECT_TRUE(p.panel->control("Pfeil")->isVisible());
    EXPECT_GT(p.panel->width(), 600);
    EXPECT_EQ(p.panel->option(2)->text(), "Mixed");
    p.d.fs->Form1()->grab().save("/tmp/load_panel_wide.png");

    // a click on the cover outside the panel: the close with the player check
    QTest::mouseClick(p.cover(), Qt::LeftButton, Qt::NoModifier, QPoint(1000, 800));
    QApplication::processEvents();
    EXPECT_FALSE(p.panel->isVisible());
    EXPECT_FALSE(p.cover()->isVisible());
    EXPECT_EQ(p.d.fs->p.cmd_dopp_load, "NEIN");
    const std::vector<testing_support::Shown> m = p.d.desk.messages();
    ASSERT_FALSE(m.empty());
    // the file's 11 and 13 are other people here: both are added
    EXPECT_EQ(m.back().text, "Erledigt !  'Doppel_Mldg.dbf'  eingelesen.\n\n   2  Teilnehmer sind neu hinzugekommen !");
}

TEST(LoadPanel, ARightPressWithCtrlAndAltOnTheLoadButtonOpensTheTakeoverMenu) {
    Page p;
    QTest::mousePress(p.panel->loadButton(), Qt::RightButton, Qt::ControlModifier | Qt::AltModifier);
    QTest::mousePress(p.panel->loadButton(), Qt::RightButton, Qt::ControlModifier);
    EXPECT_EQ(p.d.desk.count("menutree"), 1);
    EXPECT_EQ(p.d.desk.count("file"), 0);  // no load started
}

TEST(LoadPanel, TheSaveButtonOffersBothPlaces) {
    Page p;
    p.panel->saveButton()->click();
    ASSERT_EQ(p.d.desk.count("menu"), 1);
    EXPECT_EQ(p.d.desk.shown.back().title, "  Speichern auf:");
}

}  // namespace
