/*
 * Checks the start page of the tournament program: its buttons, the window limits, the hidden way
 * into the raw tables, the exit and the change to the seeding page. Tests that need a window run
 * on a started tournament in a temporary folder, while two call static functions without one. The
 * raw access test assembles tables, settings and run state itself, because it has to put a spy in
 * place of the usual form set. Where table contents matter, the tables are closed after the action
 * and their files opened again by path, so the checks see what was really stored.
 */
#include "shell/start_page.h"
#include "platform/desk.h"
#include "shell/formset.h"
#include "shell/main_window.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/startup.h"
#include "store/tables.h"
#include "store/work_files.h"
#include "support/scripted_desk.h"
#include "support/started_desk.h"
#include "support/test_support.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

using testing_support::FakeClock;
using testing_support::ScriptedDesk;
using testing_support::TempFolder;

namespace {

// A started tournament in a temporary folder with its main window object.
using Desk = testing_support::StartedDesk<>;

// Records which alias the raw editor was asked to open.
struct EditorSpy : shell::Formset1 {
    using Formset1::Formset1;
    QStringList opened;
    // Notes the alias and returns without opening an editor, so a simulated click comes straight
    // back and the test can look at what the caller does next.
    bool korr_hand(const QString& alias) override {
        opened << alias;
        return true;
    }
};

}  // namespace

TEST(StartPage, OpensOnTheStartPageWithItsButtons) {
    Desk d;
    auto* w = d.fs->Form1();
    EXPECT_EQ(w->windowTitle(), "KO - Tuniersystem  16er - 512er Felder");
    EXPECT_EQ(d.fs->currentPage(), 1);
    // The page number is kept twice, in the page frame and in the program state, and both must
    // agree.
    EXPECT_EQ(d.fs->p.p_page, 1);
    EXPECT_EQ(w->pageFrame()->count(), 10);
    const std::pair<const char*, const char*> buttons[] = {
        {"Start_Cmd1", "Eingabe der &Teilnehmer"},
        {"Start_Cmd2", "&Hauptprogramm  - Turnierablauf"},
        {"Start_Cmd3", "&Setzprogramm"},
        {"Start_Cmd4", "E&xtern erstellte Felder aufnehmen."},
        {"Start_Cmd5", "Einstellungen:   (&Def. Einzel + Doppel , BarCode , Tischbelegung und  3.Platz Ausspielung.)"},
        {"Start_Cmd6", "Programm b&eenden."},
        {"Command7", "&Neues Turnier   -  Daten Löschen."},
        {"Cmd_Backup", "Daten  &Backup  /  Restore "},
    };
    // Captions are compared as raw text including the & that marks the shortcut key, so a moved
    // shortcut fails the test too.
    for (auto [name, caption] : buttons) {
        QPushButton* b = d.fs->startPage()->button(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(b->text(), QString::fromUtf8(caption));
        EXPECT_TRUE(b->isEnabled());
    }
    // Gives pending layout and paint events time to run before the picture is taken. The picture
    // is for viewing and is not checked.
    QTest::qWait(50);
    w->grab().save("/tmp/start_page.png");
}

TEST(StartPage, WindowRefusesCloseAndKeepsItsHeightLimits) {
    Desk d;
    auto* w = d.fs->Form1();
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    // Asks for heights far outside the range, 2000 and then 100, and expects the window to hold
    // itself between 500 and 872. The page frame must still fill the central widget after the last
    // change.
    w->resize(793, 2000);
    EXPECT_LE(w->height(), 872);
    w->resize(793, 100);
    EXPECT_GE(w->height(), 500);
    EXPECT_EQ(w->pageFrame()->height(), w->centralWidget()->height());
}

TEST(StartPage, RawEditorAccessNeedsExactlyCtrlAndAlt) {
    using shell::StartPage;
    // The modifiers have to match this pair exactly: adding Shift, or leaving out Ctrl or Alt,
    // opens nothing. The button counts as well, for Image3 leads to spiele with the right button
    // and to schiri_log with the middle one.
    const auto CA = Qt::ControlModifier | Qt::AltModifier;
    struct Case {
        const char* control;
        Qt::MouseButton button;
        Qt::KeyboardModifiers mods;
        const char* alias;  // "" = nothing opens
    };
    const Case cases[] = {
        {"Image2", Qt::RightButton, CA, "ko_disz"},
        {"Image1", Qt::RightButton, CA, "dDisz"},
        {"Image3", Qt::RightButton, CA, "spiele"},
        {"Image3", Qt::MiddleButton, CA, "schiri_log"},
        {"Label3", Qt::RightButton, CA, "schiri_log"},
        {"Container1", Qt::RightButton, CA, "ko_teiln"},
        {"Image2", Qt::RightButton, CA | Qt::ShiftModifier, ""},
        {"Image2", Qt::RightButton, Qt::ControlModifier, ""},
        {"Image2", Qt::RightButton, Qt::AltModifier, ""},
        {"Image2", Qt::LeftButton, CA, ""},
        {"Image1", Qt::MiddleButton, CA, ""},
        {"Label3", Qt::MiddleButton, CA, ""},
        {"Container1", Qt::MiddleButton, CA, ""},
        {"Container1", Qt::LeftButton, CA, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StartPage::rawTrigger(c.control, c.button, c.mods).second, QString::fromLatin1(c.alias))
            << c.control << " " << int(c.button) << " " << int(c.mods);
}

TEST(StartPage, ClickOnTitleCaptionOpensParticipantsAndClosesEverythingAfter) {
    TempFolder dir;
    ScriptedDesk desk;
    FakeClock clock;
    store::Tables tables(dir.path(), dir.file("shared"));
    store::Settings settings;
    store::RunState run;
    ASSERT_TRUE(store::startTables(tables, settings, run, desk, clock));
    EditorSpy fs(tables, settings, run, desk, clock);
    fs.Form1()->show();
    tables.open("spiele");  // open before the access: closed afterwards as well
    // The click goes to a label inside the title block, not to the block itself, yet must lead to
    // ko_teiln, the table of Container1. A caption that swallowed the click would break this.
    QWidget* caption = fs.startPage()->titleBlock()->findChild<QWidget*>("Label_Titel1");
    ASSERT_NE(caption, nullptr);
    QTest::mouseClick(caption, Qt::RightButton, Qt::ControlModifier | Qt::AltModifier, QPoint(5, 5));
    QTest::mouseClick(fs.startPage()->image(3), Qt::MiddleButton, Qt::ControlModifier | Qt::AltModifier, QPoint(5, 5));
    // Alt is missing in this third click, so the list of opened aliases must stay at two.
    QTest::mouseClick(fs.startPage()->image(3), Qt::MiddleButton, Qt::ControlModifier, QPoint(5, 5));
    EXPECT_EQ(fs.opened, QStringList({"ko_teiln", "schiri_log"}));
    EXPECT_FALSE(tables.isOpen("spiele"));
    EXPECT_FALSE(tables.isOpen("ko_teiln"));
}

TEST(StartPage, PathCheckShowsTheProgramFolder) {
    Desk d;
    QCheckBox* c = d.fs->startPage()->pathCheck();
    // Qt calls a widget visible only when its parents are shown too, so this test relies on the
    // main window being on screen.
    EXPECT_FALSE(d.fs->startPage()->pathLabel()->isVisible());
    c->click();
    EXPECT_TRUE(d.fs->startPage()->pathLabel()->isVisible());
    EXPECT_FALSE(d.fs->startPage()->pathLabel()->text().isEmpty());
    c->click();
    EXPECT_FALSE(d.fs->startPage()->pathLabel()->isVisible());
}

TEST(StartPage, ExitButtonEndsTheRunAndDeletesTheWorkFiles) {
    Desk d;
    // The work files are created first, so that their absence at the end can be put down to the
    // exit. The open table zeit serves the same purpose for the closing of tables.
    for (const QString& f : store::workFiles()) d.dir.write(f, "x");
    bool released = false;
    QObject::connect(d.fs.get(), &shell::Formset1::released, [&] { released = true; });
    d.tables.open("zeit");
    d.fs->startPage()->button("Start_Cmd6")->click();
    EXPECT_TRUE(released);
    EXPECT_FALSE(d.tables.isOpen("zeit"));
    for (const QString& f : store::workFiles()) EXPECT_FALSE(d.dir.exists(f)) << f.toStdString();
}

TEST(StartPage, SeedingButtonMakesTheWorkCopies) {
    Desk d;
    {
        dbf::Cursor& t = d.tables.open("ko_teiln");
        // The five records cover the cases of the copy: 0 and -1 are not valid numbers, 12 is
        // deleted below as record 5, and 3 and 7 remain. All are locked through sperre, so an
        // unlocked copy shows that the field was reset.
        for (int nr : {3, 0, 7, -1, 12}) {
            t.appendBlank();
            t.setNum("lfd_nr", nr);
            t.setLogic("sperre", true);
        }
        t.go(5);
        t.deleteRecord();
        dbf::Cursor& dm = d.tables.open("Doppel_Mldg");
        for (const char* r : {"2400", "3100", "0900"}) {
            dm.appendBlank();
            dm.setStr("_ttrg", r);
        }
        dm.go(3);
        dm.deleteRecord();
        d.tables.closeAll();
    }
    d.fs->start_setzen();
    // With hiding switched off, a record that is merely marked as deleted could not slip past the
    // counts below.
    dbf::setHideDeleted(false);
    // the seeding page comes up on the fresh copies
    EXPECT_EQ(d.fs->currentPage(), 7);
    EXPECT_EQ(d.fs->Form1()->width(), 882);
    d.tables.closeAll();
    auto s = dbf::Table::open(d.tables.pathOf("sAuswahl"));
    ASSERT_EQ(s->recordCount(), 2);  // 3 and 7: numbered, not deleted
    EXPECT_EQ(s->row(1).integer("lfd_nr"), 3);
    EXPECT_FALSE(s->row(1).logic("sperre"));
    EXPECT_TRUE(s->hasField(u"_Null"));
    s->close();
    auto dm = dbf::Table::open(d.tables.pathOf("Dopp_Mldg"));
    // Of 2400, 3100 and 0900 the last was deleted. 3100 comes first in the copy although it was
    // entered second, so the copy does not keep the order of entry.
    ASSERT_EQ(dm->recordCount(), 2);
    EXPECT_EQ(dm->row(1).str("_ttrg"), "3100");
    auto orig = dbf::Table::open(d.tables.pathOf("Doppel_Mldg"));
    EXPECT_EQ(orig->recordCount(), 2);  // the deleted pair is gone for good
}

// The distance to the screen height is not constant: 964 gives 872, the same upper limit the main
// window has, while 800 loses 2 and 600 loses 1.
TEST(StartPage, SeedingHeightFollowsTheScreen) {
    EXPECT_EQ(shell::Formset1::seedingHeight(964), 872);
    EXPECT_EQ(shell::Formset1::seedingHeight(800), 798);
    EXPECT_EQ(shell::Formset1::seedingHeight(600), 599);
}
