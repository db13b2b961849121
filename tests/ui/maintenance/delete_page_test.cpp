/*
 * Drives the deletion page inside a started main window and checks it from outside: captions,
 * ticks, enabled states, pixel colours and table records. Desk writes names and brackets before
 * the window exists; a test then opens page 8 and clicks a button. A dialog runs inside that
 * click, so its scripted answer or file must be queued first. RepairSpy replaces the repair by a
 * counter, which shows what leaving the page sets off.
 */
#include "ui/maintenance/delete_page.h"
#include "federation/download_fixture.h"
#include "shell/formset.h"
#include "shell/main_window.h"
#include "shell/start_page.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/startup.h"
#include "store/tables.h"
#include "support/scripted_desk.h"
#include "support/test_support.h"

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTest>

#include "support/started_desk.h"

#include <gtest/gtest.h>

using testing_support::FakeClock;
using testing_support::ScriptedDesk;
using testing_support::TempFolder;

namespace {

// The override does not call the base class, so no repair alters the tables and the count alone
// tells how often one was asked for. The inherited constructors let the spy be built with the same
// arguments as Formset1.
struct RepairSpy : shell::Formset1 {
    using Formset1::Formset1;
    int repairs = 0;
    void korr_hpt() override { ++repairs; }
};

// A started tournament with brackets in E_A and D_C and a named E_B without one.
struct Desk : testing_support::StartedDesk<RepairSpy> {
    Desk()
        : StartedDesk({false, [](StartedDesk& t) {
                           // This runs before the window is built, so the window finds the names
                           // and brackets when it first reads the tables.
                           dbf::Table& d = t.tables.open("ko_disz").table();
                           dbf::Table& z = t.tables.open("zeit").table();
                           auto name = [&](int rec, const QString& n, bool akt) {
                               d.row(rec).setStr("bemerkung", n);
                               d.row(rec).setLogic("akt", akt);
                               // akt and feld are written together so that they agree: 16 with a
                               // bracket, 0 without one.
                               d.row(rec).setNum("feld", akt ? 16 : 0);
                           };
                           name(1, "Herren A", true);
                           name(2, "Damen", false);
                           // The doubles start at record 16 with D_A, so record 18 is D_C.
                           name(18, "Mixed", true);
                           // Two blocks of 16 make 32 records in zeit; deleting one bracket must
                           // leave 16.
                           for (const char* code : {"E_A", "D_C"})
                               for (int i = 0; i < 16; ++i) z.row(z.appendBlank()).setStr("disz", code);
                           t.tables.closeAll();
                       }}) {
        desk.shown.clear();
    }
    ui::DeletePage* page() { return fs->Form1()->page(8)->findChild<ui::DeletePage*>(); }
};

// The colour the box shows near its right end, where no caption reaches.
QColor barColour(QCheckBox* b) { return b->grab().toImage().pixelColor(b->width() - 3, b->height() / 2); }
// The colours inside the tick square: its corner and its middle.
QColor squareCorner(QCheckBox* b) { return b->grab().toImage().pixelColor(6, b->height() / 2 - 4); }
// Scans 9 by 7 pixels and returns the darkest as a gray, so its value() is that gray level. An
// unticked square must stay above 200 and a ticked one below 80; the wide gap leaves room for
// softened edges of the tick.
QColor squareMiddle(QCheckBox* b) {
    const QImage img = b->grab().toImage();
    // the tick passes near the middle of the square; the darkest pixel there tells it
    int darkest = 255;
    for (int x = 6; x <= 14; ++x)
        for (int y = b->height() / 2 - 2; y <= b->height() / 2 + 4; ++y)
            darkest = std::min(darkest, qGray(img.pixel(x, y)));
    return QColor(darkest, darkest, darkest);
}

}  // namespace

TEST(DeletePage, OpensWithNamesAndEnablesOnlyBrackets) {
    Desk d;
    d.fs->startPage()->button("Command7")->click();
    EXPECT_EQ(d.fs->currentPage(), 8);
    EXPECT_EQ(d.fs->p.p_page, 8);
    ui::DeletePage* pg = d.page();
    ASSERT_NE(pg, nullptr);
    struct Case {
        const char* code;
        const char* caption;
        bool enabled;
    };
    // D_A has neither a name nor a bracket and E_B has a name only. Both must be disabled, so the
    // bracket decides and not the name.
    const Case cases[] = {
        {"E_A", "Herren A", true}, {"E_B", "Damen", false}, {"D_C", "Mixed", true}, {"D_A", "", false}};
    for (const Case& c : cases) {
        QCheckBox* b = pg->box(c.code);
        ASSERT_NE(b, nullptr) << c.code;
        EXPECT_EQ(b->text(), QString::fromUtf8(c.caption)) << c.code;
        EXPECT_EQ(b->isEnabled(), c.enabled) << c.code;
    }
    EXPECT_EQ(pg->box("E_C")->parent()->objectName(), "disz_Container");
    EXPECT_EQ(pg->box("D_C")->parent()->objectName(), "Dopp_Container");
    QTest::qWait(50);
    d.fs->Form1()->grab().save("/tmp/page8.png");
}

TEST(DeletePage, DeletingATickedBracketThenBackRunsTheRepair) {
    Desk d;
    d.fs->loeschen_zeigen();
    ui::DeletePage* pg = d.page();
    pg->box("D_C")->setChecked(true);
    EXPECT_EQ(barColour(pg->box("D_C")), QColor(255, 0, 0));
    d.desk.answers = {platform::Answer::Yes};
    pg->button("Cmd_Feld_loeschen")->click();
    EXPECT_FALSE(pg->box("D_C")->isChecked());
    EXPECT_FALSE(pg->box("D_C")->isEnabled());
    EXPECT_EQ(d.fs->p.x_delete_feld, true);
    // Of the 32 records the 16 of D_C are gone and those of E_A remain.
    EXPECT_EQ(d.tables.cursor("dDisz").table().recordCount(), 16);

    pg->button("Cmd_zurueck")->click();
    EXPECT_EQ(d.fs->repairs, 1);
    EXPECT_EQ(d.fs->currentPage(), 1);
    EXPECT_EQ(d.fs->p.p_page, 8);
    EXPECT_FALSE(d.tables.isOpen("ko_disz"));
    // the flag stays: every later leave repairs again
    d.fs->loeschen_zeigen();
    // Nothing is deleted on this second visit, yet the count goes from 1 to 2.
    pg->button("Cmd_zurueck")->click();
    EXPECT_EQ(d.fs->repairs, 2);
}

TEST(DeletePage, StepOneClearsTheBoxesAndTheWindowsTournamentName) {
    Desk d;
    d.fs->p.turnier_name = "Stadtmeisterschaft";
    d.fs->loeschen_zeigen();
    ui::DeletePage* pg = d.page();
    pg->box("E_A")->setChecked(true);
    d.desk.answers = {platform::Answer::Yes};
    pg->button("Cmd_listen_loeschen")->click();
    EXPECT_TRUE(pg->box("E_A")->text().isEmpty());
    EXPECT_FALSE(pg->box("E_A")->isChecked());
    EXPECT_TRUE(pg->box("E_A")->isEnabled());  // enabled states wait for the next opening
    EXPECT_TRUE(d.fs->p.turnier_name.isEmpty());
    pg->button("Cmd_zurueck")->click();
    // This button does not lead to a repair, unlike Cmd_Feld_loeschen, so the count stays at 0.
    EXPECT_EQ(d.fs->repairs, 0);
}

TEST(DeletePage, TheWholeBarIsTheBoxWithAVisibleTickInBothStates) {
    Desk d;
    d.fs->startPage()->button("Command7")->click();
    ui::DeletePage* pg = d.page();
    QCheckBox* herren = pg->box("E_A");
    QCheckBox* mixed = pg->box("D_C");
    // The colours are read from rendered pixels, so the page gets time to settle its layout first.
    QTest::qWait(20);
    for (QCheckBox* b : {herren, mixed}) {
        EXPECT_EQ(barColour(b), QColor(Qt::black));
        EXPECT_EQ(squareCorner(b), QColor(Qt::white)) << "an unticked box shows its square";
        EXPECT_GT(squareMiddle(b).value(), 200) << "no tick before it is ticked";
    }
    // a click far right of the caption, and one on the square
    QTest::mouseClick(herren, Qt::LeftButton, {}, QPoint(herren->width() - 5, herren->height() / 2));
    // x = 8 lies within the square, whose pixels squareMiddle reads from 6 to 14.
    QTest::mouseClick(mixed, Qt::LeftButton, {}, QPoint(8, mixed->height() / 2));
    for (QCheckBox* b : {herren, mixed}) {
        EXPECT_TRUE(b->isChecked()) << b->text().toStdString();
        EXPECT_EQ(barColour(b), QColor(255, 0, 0));
        EXPECT_EQ(squareCorner(b), QColor(Qt::white));
        EXPECT_LT(squareMiddle(b).value(), 80) << "the tick shows";
    }
    d.fs->Form1()->grab().save("/tmp/ko_delete_page_ticked.png");
    // and the next click anywhere on the bar unticks it
    QTest::mouseClick(herren, Qt::LeftButton, {}, QPoint(herren->width() / 2 + 40, 2));
    EXPECT_FALSE(herren->isChecked());
    EXPECT_EQ(barColour(herren), QColor(Qt::black));
    // a box without a bracket takes no click
    QCheckBox* damen = pg->box("E_B");
    // Damen has a name but no bracket; its box is disabled, and Qt gives no mouse clicks to a
    // disabled widget.
    QTest::mouseClick(damen, Qt::LeftButton, {}, QPoint(damen->width() - 5, damen->height() / 2));
    EXPECT_FALSE(damen->isChecked());
}

// The page stays in front while the click-TT import and the refresh run from its buttons: its
// boxes show the disciplines they wrote at once, without opening the page again.
TEST(DeletePage, ShowsTheDisciplinesOfTheClickTtImportAndRefreshAtOnce) {
    namespace fx = download_fixture;
    Desk d;
    QDir(d.dir.path()).mkdir("shared");
    d.fs->loeschen_zeigen();
    ui::DeletePage* pg = d.page();
    const fx::Person a = fx::person("Alt", "Anna", "NU1"), b = fx::person("Berg", "Bernd", "NU2");
    fx::Download file;
    // Singles fill E_A and E_B in file order, and the pair competition goes to D_A, where its
    // caption gets the prefix "Dopp.".
    file.competitions = {{"Einzel", "Jungen 18", "", {fx::single("E1", a)}},
                         {"Einzel", "Herren", "", {fx::single("E2", b)}},
                         {"Doppel", "Herren", "", {fx::pair("D1", a, b)}}};
    d.dir.write("first.xml", fx::xml(file));
    d.desk.files.push_back(d.dir.file("first.xml"));
    d.fs->Form1()->findChild<QPushButton*>("Cmd_Click_tt")->click();
    ASSERT_EQ(d.desk.shown.back().title, "XML-Datei-IMPORT aus Click-tt abgeschlossen !");
    struct Case {
        const char* code;
        const char* caption;
    };
    // E_A and D_C had brackets in the fixture, so a disabled box here also shows that the import
    // left no old bracket.
    auto check = [&](std::initializer_list<Case> cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.code);
            EXPECT_EQ(pg->box(c.code)->text(), QString::fromUtf8(c.caption));
            EXPECT_FALSE(pg->box(c.code)->isEnabled()) << "no bracket yet";
            EXPECT_FALSE(pg->box(c.code)->isChecked());
        }
    };
    // D_C read "Mixed" before the import; its empty caption shows that old names go as well.
    check({{"E_A", "Jungen 18"}, {"E_B", "Herren"}, {"E_C", ""}, {"D_A", "Dopp.Herren"}, {"D_C", ""}});
    EXPECT_FALSE(d.tables.isOpen("ko_disz"));
    QTest::qWait(50);
    d.fs->Form1()->grab().save("/work/shots/clicktt/deletion_page_after_import.png");

    // the newer download adds a singles competition
    file.competitions.push_back({"Einzel", "Senioren 40", "", {fx::single("S1", b)}});
    d.dir.write("newer.xml", fx::xml(file));
    d.desk.files.push_back(d.dir.file("newer.xml"));
    d.desk.shown.clear();
    d.fs->Form1()->findChild<QPushButton*>("Cmd_Click_aktualisieren")->click();
    // The known disciplines keep their boxes and the added one takes the next singles box, E_C.
    check({{"E_A", "Jungen 18"}, {"E_B", "Herren"}, {"E_C", "Senioren 40"}, {"D_A", "Dopp.Herren"}});
    EXPECT_FALSE(d.tables.isOpen("ko_disz"));
    d.fs->Form1()->grab().save("/work/shots/clicktt/deletion_page_after_refresh.png");
}
