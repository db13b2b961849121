/*
 * Drives the referee dialog against a chooser held in memory, which logs each request with its
 * record number and answers as the test has set it. Controls are mostly found by object name, then
 * clicked or typed into, and the log, the result text and the dialog's visibility are compared
 * with what should follow. A release removes the line from the chooser's rows, so a shorter list
 * shows that the dialog has fetched its lines again. The last test extends the chooser with a
 * switch that decides whether Return may choose.
 */
#include "ui/calling/referee_dialog.h"
#include "platform/desk.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// A pool of three lines that records what the dialog asks.
struct FakePool : platform::RefereeChooser {
    // The last field is the record number. 5, 2 and 9 differ from the positions 0, 1 and 2, so a
    // dialog that passed the list position instead would show up in the log.
    std::vector<platform::RefereeLine> rows{{"14:20", "ED", "  12 Name12 Vorname12,Verein2  ", " 3", "Herren", 5},
                                            {"14:00", "  ", "   7 Name7 Vorname7,Verein2   ", " 1", "Damen", 2},
                                            {"13:10", "E ", "  30 Name30 Vorname30,Verein0  ", "12", "Jugend", 9}};
    // Holds the requests in the order they came, refused ones included; the tests compare the
    // whole sequence.
    std::vector<std::pair<std::string, int>> calls;
    bool accept = true;
    QString res;
    std::vector<platform::RefereeLine> lines() override { return rows; }
    // Logs before it decides. A refusal leaves the earlier result as it was, and the false it
    // returns is what must keep the dialog open.
    bool choose(int r) override {
        calls.push_back({"choose", r});
        if (accept) res = QStringLiteral("line %1").arg(r);
        return accept;
    }
    void noReferee() override {
        calls.push_back({"none", 0});
        res.clear();
    }
    void release(int r) override {
        calls.push_back({"release", r});
        // Drops the line by record number; a number that is not in the rows, such as 0, changes
        // nothing.
        rows.erase(std::remove_if(rows.begin(), rows.end(), [r](const auto& l) { return l.recno == r; }), rows.end());
    }
    void info(int r) override { calls.push_back({"info", r}); }
    QString result() const override { return res; }
};

}  // namespace

TEST(RefereeDialog, ControlsListAndButtons) {
    FakePool pool;
    ui::RefereeDialog d(pool);
    EXPECT_EQ(d.objectName(), "schiedsrichter");
    EXPECT_EQ(d.windowTitle(), "Schiedsrichter");
    EXPECT_FALSE(d.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(d.windowFlags() & Qt::WindowMaximizeButtonHint);
    QTreeWidget* list = d.findChild<QTreeWidget*>("List1");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->toolTip(), "DblClick für  OK");
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->headerItem()->text(0), "Zeit");
    EXPECT_EQ(list->headerItem()->text(1), "ED");
    EXPECT_EQ(list->headerItem()->text(3), "Tisch");
    EXPECT_EQ(list->topLevelItem(0)->text(2), pool.rows[0].name);
    // The sixth column carries the record number as text, here the 9 of the third line.
    EXPECT_EQ(list->topLevelItem(2)->text(5), "9");
    struct Tip {
        const char* name;
        const char* text;
        const char* tip;
    };
    const Tip tips[] = {
        {"Command2", "OK", "markierter als Schiri einsetzen. (oder DblClick auf Auswahl)"},
        {"Command1", "kein Schiedsrichter", "Kein Schiedsrichter benötigt !"},
        {"Cmd_Freigeben", "aus Liste entfernen",
         "markierten Schiedrichter direkt freigeben.  (Aus Schiriliste entfernen !)"},
        {"Cmd_Schiri_Info", "Schiri- Info", "Anzeige:   Wann war der Spieler  schon Schiedsrichter. "},
    };
    for (const Tip& t : tips) {
        QPushButton* b = d.findChild<QPushButton*>(t.name);
        ASSERT_NE(b, nullptr) << t.name;
        EXPECT_EQ(b->text(), QString::fromUtf8(t.text));
        EXPECT_EQ(b->toolTip(), QString::fromUtf8(t.tip));
    }
    EXPECT_EQ(d.findChild<QToolButton*>("Image1")->toolTip(), "Klicken für kurze Erklärungen.");

    // info and release without a marked line do nothing
    d.findChild<QPushButton*>("Cmd_Schiri_Info")->click();
    d.findChild<QPushButton*>("Cmd_Freigeben")->click();
    EXPECT_TRUE(pool.calls.empty());
    // release of the marked line refills the list
    list->setCurrentItem(list->topLevelItem(1));
    // Current and selected are separate states of a Qt item, so both are set to mark the line.
    list->topLevelItem(1)->setSelected(true);
    d.findChild<QPushButton*>("Cmd_Schiri_Info")->click();
    d.findChild<QPushButton*>("Cmd_Freigeben")->click();
    // Record 2 is gone from the chooser, which leaves 5 and 9 in the list.
    EXPECT_EQ(list->topLevelItemCount(), 2);
    // a rejected OK keeps the dialog open; nothing marked gives 0
    pool.accept = false;
    d.show();
    // With no line marked this asks for record 0. The chooser refuses it, so the log gains an
    // entry although the dialog stays.
    d.findChild<QPushButton*>("Command2")->click();
    EXPECT_TRUE(d.isVisible());
    pool.accept = true;
    // a double click marks the line and chooses it
    QTreeWidgetItem* item = list->topLevelItem(1);
    // After the release the item at position 1 is record 9, hence the last entry {"choose", 9}.
    // Emitting the signal directly needs no mouse position.
    emit list->itemDoubleClicked(item, 0);
    // This is the dialog's own closing code; the chosen referee is read from the pool further
    // down.
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(pool.calls,
              (std::vector<std::pair<std::string, int>>{{"info", 2}, {"release", 2}, {"choose", 0}, {"choose", 9}}));
    EXPECT_EQ(pool.result(), "line 9");
}

TEST(RefereeDialog, NoRefereeAndTheHelpPanel) {
    FakePool pool;
    ui::RefereeDialog d(pool);
    // A child of a hidden window counts as not visible, so without this the help panel would pass
    // the first check for the wrong reason and fail the second.
    d.show();
    QWidget* help = d.findChild<QWidget*>("Container1");
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(help->isVisible());
    d.findChild<QToolButton*>("Image1")->click();
    EXPECT_TRUE(help->isVisible());
    bool legend = false;
    for (QLabel* l : help->findChildren<QLabel*>()) legend |= l->text() == "leer = Spieler überall ausgeschieden.";
    EXPECT_TRUE(legend);
    // the focus leaves the panel's button: the panel hides
    d.findChild<QTreeWidget*>("List1")->setFocus();
    QApplication::processEvents();
    d.activateWindow();
    QFocusEvent out(QEvent::FocusOut);
    // The event is handed straight to the button and handled before the call returns, so the check
    // does not depend on the platform giving the window real focus.
    QApplication::sendEvent(d.findChild<QPushButton*>("Cmd_Focus"), &out);
    EXPECT_FALSE(help->isVisible());
    d.findChild<QPushButton*>("Command1")->click();
    // Going without a referee also closes the dialog as accepted; only the empty result tells the
    // two apart.
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(pool.result().isEmpty());
    EXPECT_EQ(pool.calls.back().first, "none");
}

// Return on a marked line takes it as OK does, except while the chooser says a scanner may
// type into the dialog: then the keys choose nothing and only a click does.
TEST(RefereeDialog, ReturnChoosesOnlyWhileNoScannerTypes) {
    struct ScanningPool : FakePool {
        bool scanning = false;
        bool returnChooses() const override { return !scanning; }
    };
    for (const bool scanning : {false, true}) {
        SCOPED_TRACE(scanning ? "scanning" : "not scanning");
        ScanningPool pool;
        pool.scanning = scanning;
        ui::RefereeDialog d(pool);
        d.show();
        QTreeWidget* list = d.list();
        list->setCurrentItem(list->topLevelItem(1));
        list->topLevelItem(1)->setSelected(true);
        list->setFocus();
        // Letters typed into an item view normally search for a matching row. That Return
        // afterwards still chooses record 2 shows the mark has stayed on its line.
        QTest::keyClicks(list, "AAABAAC-B");
        QTest::keyClick(list, Qt::Key_Return);
        if (!scanning) {
            EXPECT_EQ(pool.calls, (std::vector<std::pair<std::string, int>>{{"choose", 2}}));
            EXPECT_FALSE(d.isVisible());
            // The dialog has closed in this pass; the keys below are for the pass in which it must
            // stay open.
            continue;
        }
        // A push button in a Qt dialog can react to Return when it has the focus, so each one is
        // tried with both keys.
        for (QPushButton* b : d.findChildren<QPushButton*>()) {
            QTest::keyClick(b, Qt::Key_Return);
            QTest::keyClick(b, Qt::Key_Enter);
        }
        // Enter sent to the dialog itself would normally press its default button, a path apart
        // from the buttons' own keys.
        QTest::keyClick(&d, Qt::Key_Enter);
        EXPECT_TRUE(pool.calls.empty());
        EXPECT_TRUE(d.isVisible());
        // The mouse still works, and the line marked at the start is still marked: the first and
        // only entry is record 2.
        QTest::mouseClick(d.findChild<QPushButton*>("Command2"), Qt::LeftButton);
        EXPECT_EQ(pool.calls, (std::vector<std::pair<std::string, int>>{{"choose", 2}}));
        EXPECT_FALSE(d.isVisible());
    }
}
