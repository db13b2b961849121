/*
 * Drives the command bar, hot keys and scanner field of the two bracket pages and follows the
 * bar-code timer through it all. The state shared by the tests is the pause flag, the scanning
 * switch and the timer: a control may set the pause while its target is open, and afterwards the
 * flag must be clear and the timer may be armed again. PauseDesk notes the flag at the moment
 * something opens, as it can no longer be seen once the click returns. Modal windows block the
 * click that opens them, so their checks are queued beforehand. The last tests cover the paper
 * colour and the help screen.
 */
#include "bracket_pages/pages.h"
#include "demo/demo_tournament.h"
#include "shell/formset.h"
#include "shell/main_window.h"
#include "shell/report.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/startup.h"
#include "store/tables.h"
#include "support/scripted_desk.h"
#include "support/test_support.h"
#include "ui/bracket_pages/bracket_page.h"
#include "ui/bracket_pages/help_screen.h"
#include "ui/calling/possible_matches_page.h"
#include "ui/calling/table_list_page.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using testing_support::FakeClock;
using testing_support::ScriptedDesk;
using testing_support::TempFolder;

namespace {

// Records the pause flag at every notice, so a test sees whether a control paused the timer
// while its target was open.
class PauseDesk : public ScriptedDesk {
public:
    // Points at the flag inside the form set. It is null until Desk has finished its start, so
    // notices from the start are not recorded.
    const bool* pause = nullptr;
    std::vector<bool> pauseAtNotice;
    void waitNotice(const QString& text, int timeoutMs, const platform::Place& place = {}) override {
        // Noted before the call is passed on, while the control that opened the notice is still
        // waiting for its return.
        if (pause) pauseAtNotice.push_back(*pause);
        ScriptedDesk::waitNotice(text, timeoutMs, place);
    }
    platform::MenuChoice menuTree(const std::vector<platform::MenuItem>& items, const QString& title = {},
                                  const platform::Place& place = {}) override {
        // Menus go into the same list as notices, so a size of 1 proves that a single thing was
        // opened.
        if (pause) pauseAtNotice.push_back(*pause);
        return ScriptedDesk::menuTree(items, title, place);
    }
};

class ColourFormset : public shell::Formset1 {
public:
    using Formset1::Formset1;
    // The colour the replaced dialog returns, with -1 for a cancelled one.
    int chosen = -1;  // -1: the dialog is cancelled
    int asked = 0;
    QString caller;
    int Farbe_mixen(int colour, const QString&, const QString& c) override {
        ++asked;
        caller = c;
        // Cancelling hands back the colour that was passed in, so the caller sees no difference
        // from choosing the same colour again.
        return chosen < 0 ? colour : chosen;
    }
};

// The demo tournament with calling and bar codes switched on, unlike the desk of a plain page
// test. The form set is declared last and is therefore destroyed before the tables and the desk it
// uses.
struct Desk {
    TempFolder dir;
    PauseDesk desk;
    FakeClock clock;
    store::Tables tables{dir.path(), dir.file("shared")};
    store::Settings settings;
    store::RunState run;
    std::unique_ptr<ColourFormset> fs;

    Desk() {
        EXPECT_TRUE(demo::writeDemoTournament(dir.path()));
        EXPECT_TRUE(store::startTables(tables, settings, run, desk, clock));
        // Set after the tables are started and before the form set is built on these settings.
        settings.mit = true;
        settings.mbarcode_ein = true;
        fs = std::make_unique<ColourFormset>(tables, settings, run, desk, clock);
        fs->showPage(1);
        fs->Form1()->show();
        fs->start_hauptprogramm();
        fs->p.bar_code_aktiv = true;
        fs->scannerfelder(true);
        // From here on notices and menus record the flag; the form set must exist before its flag
        // can be pointed at.
        desk.pause = &fs->p.bar_code_pause;
        activate();
    }
    // Hot keys and focusWidget() depend on the active window, so this is called again after a page
    // change made by hand.
    void activate() {
        fs->Form1()->activateWindow();
        QApplication::setActiveWindow(fs->Form1());
    }
    ui::BracketPage* page(int n) { return fs->bracketPage(n); }
    QToolButton* button(int n, const char* name) { return page(n)->button(QString::fromUtf8(name)); }
    QTimer* timer() { return fs->timerBarCode(); }
    // Searches from the end, as other kinds of message may have come after the last notice. The
    // result is empty when there was none.
    QString lastNotice() const {
        for (auto it = desk.shown.rbegin(); it != desk.shown.rend(); ++it)
            if (it->kind == "notice") return it->text;
        return {};
    }
};

QString later(const char* what) { return QString::fromUtf8(what) + " ist in dieser Version noch nicht vorhanden."; }

}  // namespace

TEST(CommandBar, HotKeysActOnlyWhileABracketPageIsInFront) {
    Desk d;
    // F4: the table list page, F5: the possible-matches page; each in front, paused until its
    // way back
    const struct {
        int page;
        Qt::Key key;
        int target;
    } cases[] = {{3, Qt::Key_F4, 2}, {3, Qt::Key_F5, 6}, {4, Qt::Key_F4, 2}, {4, Qt::Key_F5, 6}};
    for (const auto& c : cases) {
        d.fs->showPage(c.page);
        d.activate();
        d.desk.shown.clear();
        QTest::keyClick(d.fs->Form1(), c.key);
        EXPECT_EQ(d.fs->currentPage(), c.target) << c.page << " " << c.key;
        // The bracket page stays noted while another page is in front, and it is where the way
        // back leads.
        EXPECT_EQ(d.fs->p.p_page, c.page);
        EXPECT_TRUE(d.fs->p.bar_code_pause);
        if (c.target == 6)
            d.fs->possibleMatchesPage()->button("Cmd_Beenden")->click();
        else
            d.fs->tableListPage()->button("Cmd_Zurück")->click();
        EXPECT_EQ(d.fs->currentPage(), c.page);
        EXPECT_FALSE(d.fs->p.bar_code_pause);
        // Coming back arms the timer with 150 ms, so the scanner field gets the focus again
        // shortly after.
        EXPECT_EQ(d.timer()->interval(), 150);
    }
    // On pages other than the two bracket pages the keys must not have any effect.
    for (int other : {1, 2, 5}) {
        d.fs->showPage(other);
        d.activate();
        d.desk.shown.clear();
        QTest::keyClick(d.fs->Form1(), Qt::Key_F4);
        QTest::keyClick(d.fs->Form1(), Qt::Key_F5);
        EXPECT_TRUE(d.desk.shown.empty()) << other;
    }
}

TEST(CommandBar, PauseFlagAroundEachControl) {
    Desk d;
    // Without a shown discipline the slips and print buttons would only ask for one, and their
    // cases below would test nothing.
    ASSERT_TRUE(d.fs->brackets().shown());
    // The two pages differ on purpose in this table: the mini chooser pauses the timer on page 3
    // but not on page 4.
    const struct {
        int page;
        const char* control;
        bool pausedWhileOpen;
        const char* notice;    // nullptr: a menu opens
        bool preview = false;  // the print: one preview a page
        bool chooser = false;  // the mini chooser, closed by its close box
    } cases[] = {
        {3, "Cmd_SZetl", false, nullptr},  // the slip menu, dismissed: its prints pause themselves
        {4, "Cmd_SZetl", false, nullptr},
        {3, "Cmd_Druck", true, nullptr, true},
        {3, "Cmd_SMenu", true, nullptr},  // the further-functions menu, dismissed
        {3, "Cmd_Miniauswahl", true, nullptr, false, true},
        {4, "Cmd_Miniauswahl", false, nullptr, false, true},
        {4, "Cmd_SMenu", true, nullptr},
    };
    // a preview counts as a notice of its own
    shell::setPreviewHook([&d](shell::PreviewKind, const QString&, const shell::ReportData&) {
        // A preview does not pass through the desk, so the flag is recorded here.
        d.desk.pauseAtNotice.push_back(d.fs->p.bar_code_pause);
    });
    for (const auto& c : cases) {
        // Stopped timer and cleared flag before each case, so that a running timer afterwards can
        // only come from the click.
        d.fs->armBarCode(0);
        d.fs->p.bar_code_pause = false;
        d.desk.pauseAtNotice.clear();
        d.desk.shown.clear();
        // The chooser is modal and holds up the click below until it is closed. The timer of 0 ms
        // fires inside the chooser's own event loop, looks at the flag and closes it.
        if (c.chooser)
            QTimer::singleShot(0, [&d] {
                QWidget* m = QApplication::activeModalWidget();
                // This ASSERT leaves just the lambda, not the test.
                ASSERT_TRUE(m);
                EXPECT_EQ(m->objectName(), "vko_wahl");
                d.desk.pauseAtNotice.push_back(d.fs->p.bar_code_pause);
                m->close();
            });
        d.button(c.page, c.control)->click();
        if (c.chooser) {
            ASSERT_EQ(d.desk.pauseAtNotice.size(), 1u) << c.control;
            EXPECT_EQ(d.desk.pauseAtNotice[0], c.pausedWhileOpen) << c.page << c.control;
            EXPECT_FALSE(d.fs->p.bar_code_pause) << c.control;
            EXPECT_TRUE(d.timer()->isActive());
            continue;
        }
        if (c.preview) {
            ASSERT_FALSE(d.desk.pauseAtNotice.empty()) << c.control;
            // The number of previews depends on the printed pages, so no fixed count is expected,
            // but the pause has to hold at each one.
            for (bool paused : d.desk.pauseAtNotice) EXPECT_TRUE(paused) << c.control;
            EXPECT_FALSE(d.fs->p.bar_code_pause) << c.control;
            continue;
        }
        if (c.notice)
            EXPECT_EQ(d.lastNotice(), later(c.notice)) << c.control;
        else
            EXPECT_EQ(d.desk.count("menutree"), 1) << c.control;
        ASSERT_EQ(d.desk.pauseAtNotice.size(), 1u) << c.control;
        EXPECT_EQ(d.desk.pauseAtNotice[0], c.pausedWhileOpen) << c.page << c.control;
        EXPECT_FALSE(d.fs->p.bar_code_pause) << c.control;
    }
    // The hook is global and refers to d, so it is removed before d goes out of scope.
    shell::setPreviewHook({});
    // without a shown discipline slips and print only ask for one, and pause nothing
    d.fs->p.m_disz = QString();
    // The discipline was cleared just before, which is the state in which both buttons can only
    // show their request.
    for (const char* c : {"Cmd_SZetl", "Cmd_Druck"}) {
        d.desk.shown.clear();
        d.button(3, c)->click();
        ASSERT_EQ(d.desk.shown.size(), 1u);
        EXPECT_EQ(d.desk.shown[0].kind, "info");
        EXPECT_EQ(d.desk.shown[0].text, "Zuerst Disziplin auswählen !");
        EXPECT_FALSE(d.fs->p.bar_code_pause);
    }
}

TEST(FocusTimerWindow, TickTakesTheFocusOnlyWhenNothingHoldsItBack) {
    Desk d;
    QLineEdit* f3 = d.page(3)->scannerField();
    QLineEdit* f4 = d.page(4)->scannerField();
    // Each row sets the switches, runs a single tick and names the outcome. A stale result flag
    // takes that tick for itself: the flag is cleared, the focus stays, and the timer is set to
    // 100 ms for another try. With scanning off the flag is cleared too, but no further tick
    // follows.
    const struct {
        const char* what;
        bool scanning, flag, pause;
        int page;
        QLineEdit* focus;  // null: the focus stays on the focus sink
        bool flagAfter;
        int interval;  // 0 = stopped after the tick
    } cases[] = {
        {"idle on page 3", true, false, false, 3, f3, false, 0},
        {"idle on page 4", true, false, false, 4, f4, false, 0},
        {"paused", true, false, true, 3, nullptr, false, 0},
        {"scanning off", false, false, false, 3, nullptr, false, 0},
        {"stale result flag", true, true, false, 3, nullptr, false, 100},
        {"stale result flag, scanning off", false, true, false, 3, nullptr, false, 0},
    };
    for (const auto& c : cases) {
        d.fs->showPage(c.page);
        d.activate();
        d.page(3)->dummyButton()->setFocus();
        // The timer is stopped first, so it runs after the tick only if the tick itself armed it.
        d.fs->armBarCode(0);
        d.fs->p.bar_code_aktiv = c.scanning;
        d.fs->p.bar_code_pause = c.pause;
        d.run.ergebnis_eingabe_aktiv = c.flag;
        d.fs->barCodeTick();
        if (c.focus)
            EXPECT_EQ(QApplication::focusWidget(), c.focus) << c.what;
        else
            EXPECT_NE(QApplication::focusWidget(), f3) << c.what;
        EXPECT_EQ(d.run.ergebnis_eingabe_aktiv, c.flagAfter) << c.what;
        EXPECT_EQ(d.timer()->isActive(), c.interval > 0) << c.what;
        // A stopped timer keeps its old interval, so the value is compared only where the timer
        // should be running.
        if (c.interval > 0) {
            EXPECT_EQ(d.timer()->interval(), c.interval) << c.what;
        }
    }
}

TEST(FocusTimerWindow, ResultFormOpenKeepsTheFlag) {
    Desk d;
    QWidget preview;
    // The tick finds an open result form by this object name and its visibility, so a bare widget
    // can take its place.
    preview.setObjectName("PreviewForm");
    preview.show();
    d.run.ergebnis_eingabe_aktiv = true;
    d.fs->barCodeTick();
    EXPECT_TRUE(d.run.ergebnis_eingabe_aktiv);
    // While the form is open the flag is justified, and the timer stays stopped.
    EXPECT_FALSE(d.timer()->isActive());
    preview.hide();
    // The widget still exists but is hidden, so the flag now counts as stale: it is cleared and
    // the next try follows after 100 ms.
    d.fs->barCodeTick();
    EXPECT_FALSE(d.run.ergebnis_eingabe_aktiv);
    EXPECT_EQ(d.timer()->interval(), 100);
}

TEST(FocusTimerWindow, ScannerFieldStopsTheTimerAndIsEvaluatedOnLosingTheFocus) {
    Desk d;
    QLineEdit* f = d.page(3)->scannerField();
    // The focus is put elsewhere first, so that the field really receives a focus event later.
    d.page(3)->dummyButton()->setFocus();
    d.fs->armBarCode(150);
    f->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), f);
    // Gaining the focus stops the timer, which has reached its aim by then.
    EXPECT_FALSE(d.timer()->isActive());
    QTest::keyClicks(f, "ABC123");
    d.desk.shown.clear();
    d.page(3)->dummyButton()->setFocus();
    // The field is emptied at once on losing the focus; the code itself is evaluated later from
    // the event loop.
    EXPECT_TRUE(f->text().isEmpty());
    // the evaluation runs after the focus event: a wrong code's popup, then the timer
    QCoreApplication::processEvents();
    ASSERT_EQ(d.desk.count("mldg"), 1);
    EXPECT_EQ(d.desk.shown.back().text, "Falscher  Code  !");
    EXPECT_EQ(d.timer()->interval(), 150);
    EXPECT_TRUE(d.timer()->isActive());
    // a pause still set at the end of the evaluation leaves the timer stopped
    f->setFocus();
    // Set after the field has the focus and before it loses it, so the evaluation finds the pause.
    d.fs->p.bar_code_pause = true;
    d.page(3)->dummyButton()->setFocus();
    EXPECT_FALSE(d.timer()->isActive());
    // the click area discards what was typed and focuses the field
    d.fs->p.bar_code_pause = false;
    // This text must disappear without being evaluated as a code.
    f->setText("xyz");
    QTest::mouseClick(d.page(3)->barcodeShape(), Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_TRUE(f->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), f);
}

TEST(FocusTimerWindow, BarcodeSwitch) {
    Desk d;
    // Set in advance, to show further down which change of the switch clears it.
    d.fs->p.bar_code_pause = true;
    d.settings.mit = false;
    d.desk.shown.clear();
    d.page(4)->barcodeButton()->click();
    ASSERT_EQ(d.desk.shown.size(), 1u);
    EXPECT_EQ(d.desk.shown[0].text, "Aktivierung Bar-Code nur bei \"Mit Aufruf\" möglich !");
    EXPECT_EQ(d.desk.shown[0].icon, platform::Icon::Exclamation);
    EXPECT_EQ(d.desk.shown[0].timeoutMs, 2000);
    // The refused click leaves the switch as Desk had set it, on.
    EXPECT_TRUE(d.fs->p.bar_code_aktiv);

    d.settings.mit = true;
    // The order of the steps counts: scanning is on at this point, so the first click switches it
    // off and the second on again.
    const struct {
        bool after;
        const char* text;
        int ms;
    } steps[] = {{false, "Bar-Code Scanner-Eingabe abgeschaltet !", 1800},
                 {true, "Aktivierung Bar-Code \"EIN\" !", 1700}};
    for (const auto& s : steps) {
        d.desk.shown.clear();
        d.page(3)->barcodeButton()->click();
        ASSERT_EQ(d.desk.shown.size(), 1u);
        EXPECT_EQ(d.desk.shown[0].text, QString::fromUtf8(s.text));
        EXPECT_EQ(d.desk.shown[0].icon, platform::Icon::Information);
        EXPECT_EQ(d.desk.shown[0].timeoutMs, s.ms);
        EXPECT_EQ(d.fs->p.bar_code_aktiv, s.after);
        // The click was on page 3, but both pages have to show the new state.
        for (int n : {3, 4}) {
            EXPECT_EQ(d.page(n)->barcodeButton()->text(), s.after ? "Ein" : "");
            EXPECT_EQ(d.page(n)->scannerField()->isVisibleTo(d.page(n)), s.after);
        }
        // Switched on, the scanner field is ready for input; switched off, the focus goes to the
        // dummy button. The cast gives both branches a common pointer type.
        EXPECT_EQ(QApplication::focusWidget(),
                  s.after ? static_cast<QWidget*>(d.page(3)->scannerField()) : d.page(3)->dummyButton());
        // Read back from the table, as the switch must be stored and not just be held in memory.
        // The table is closed again below, since the next step opens it anew.
        dbf::Cursor& cfg = d.tables.open("koconfig");
        cfg.first();
        EXPECT_EQ(cfg.row().logic("barcod_ein"), s.after);
        d.tables.close("koconfig");
        // switching off leaves the pause alone; switching on ends a pause a print run left
        // behind, so the next scan's evaluation re-arms the timer
        EXPECT_EQ(d.fs->p.bar_code_pause, !s.after);
        // With the pause lifted, only the switch is left to hold back the tick, and the focus must
        // stay. The pause is then restored, so that the next step can show it being cleared.
        if (!s.after) {
            d.fs->p.bar_code_pause = false;
            d.fs->barCodeTick();
            EXPECT_EQ(QApplication::focusWidget(), d.page(3)->dummyButton());
            d.fs->p.bar_code_pause = true;
        }
    }
}

TEST(Furniture, PaperColourIsWrittenOnlyForAShownDiscipline) {
    Desk d;
    ASSERT_TRUE(d.fs->p.m_disz && !d.fs->p.m_disz->isEmpty());
    const QString code = *d.fs->p.m_disz;
    // Looks the colour up afresh in the table at each call, by the code of the discipline shown at
    // the beginning, so it still works after m_disz has been cleared.
    auto stored = [&] {
        dbf::Cursor& k = d.tables.open("ko_disz");
        k.locate([&](const dbf::Row& r) { return r.trimmed("disz") == code; });
        return int(k.row().integer("pap_farbe"));
    };
    d.fs->chosen = 0x00C0FF;
    d.fs->papierfarbe(3);
    EXPECT_EQ(d.fs->caller, "32er");
    EXPECT_EQ(d.fs->p.m_papfarbe, 0x00C0FF);
    EXPECT_EQ(stored(), 0x00C0FF);
    // The number holds red in its lowest byte: 0x00C0FF is red FF, green C0 and blue 00.
    EXPECT_EQ(d.page(3)->paperShape()->palette().color(QPalette::Window), QColor(0xFF, 0xC0, 0x00));
    EXPECT_FALSE(d.fs->p.bar_code_pause);
    // cancelled: the unchanged colour is written back
    d.fs->chosen = -1;
    d.fs->papierfarbe(3);
    // The replaced dialog returned the colour it was given, so the stored value has to be the one
    // chosen before.
    EXPECT_EQ(stored(), 0x00C0FF);
    // no discipline shown: no dialog
    d.fs->p.m_disz = QString();
    d.fs->chosen = 255;
    d.fs->papierfarbe(4);
    // Two dialogs from the calls before; the third call must not have opened one.
    EXPECT_EQ(d.fs->asked, 2);
    EXPECT_EQ(stored(), 0x00C0FF);
}

TEST(Furniture, HelpScreenResumesTheTimerAndIgnoresEsc) {
    Desk d;
    for (int page : {3, 4}) {
        d.fs->armBarCode(0);
        d.fs->p.bar_code_pause = false;
        bool pausedWhileOpen = false, escIgnored = false, samplesQuiet = false;
        // Queued before the click, because the help screen is modal and the click returns only
        // when it has been closed.
        QTimer::singleShot(0, [&] {
            auto* h = qobject_cast<ui::HelpScreen*>(QApplication::activeModalWidget());
            ASSERT_NE(h, nullptr);
            pausedWhileOpen = d.fs->p.bar_code_pause;
            QTest::keyClick(h, Qt::Key_Escape);
            // Still visible after Esc, so the screen has to be closed by its button at the end of
            // this function.
            escIgnored = h->isVisible();
            d.desk.shown.clear();
            // A filled label, an empty one and the last winner: a right click on these samples
            // must not open a menu or show a message.
            for (int n : {1, 3, 32}) {
                QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(2, 2), QPoint(2, 2));
                QApplication::sendEvent(h->nameLabel(n), &e);
            }
            samplesQuiet = d.desk.shown.empty();
            EXPECT_EQ(h->resultLabel(18)->text(), "5,-8,6,-12,9");
            EXPECT_EQ(h->nameLabel(3)->text(), "");
            // Label 3 is empty, so the player in label 1 has a bye and stands again in label 2.
            EXPECT_EQ(h->nameLabel(2)->text(), h->nameLabel(1)->text());
            // Tags name the opponent's label: 1 meets 3, and 6 meets 2. Label 32 is the winner of
            // the whole field and has no opponent, hence no tag.
            EXPECT_EQ(h->nameLabel(1)->property("Tag").toString(), "3");
            EXPECT_EQ(h->nameLabel(6)->property("Tag").toString(), "2");
            EXPECT_EQ(h->nameLabel(32)->property("Tag").toString(), "");
            if (qEnvironmentVariableIsSet("KO_SCREENSHOTS"))
                h->grab().save(qEnvironmentVariable("KO_SCREENSHOTS") + "/help.png");
            h->findChild<QPushButton*>("Beenden")->click();
        });
        d.page(page)->helpIcon()->click();
        // The help screen pauses the timer when opened from page 3 and not from page 4; after
        // closing, both pages arm it again with 150 ms.
        EXPECT_EQ(pausedWhileOpen, page == 3);
        EXPECT_TRUE(escIgnored);
        EXPECT_TRUE(samplesQuiet);
        EXPECT_FALSE(d.fs->p.bar_code_pause);
        EXPECT_TRUE(d.timer()->isActive());
        EXPECT_EQ(d.timer()->interval(), 150);
    }
    // Pictures are saved only on request, into the folder named by the variable.
    if (qEnvironmentVariableIsSet("KO_SCREENSHOTS")) {
        const QString dir = qEnvironmentVariable("KO_SCREENSHOTS");
        d.fs->showPage(3);
        d.fs->Form1()->grab().save(dir + "/page3.png");
        d.fs->showPage(4);
        d.fs->Form1()->grab().save(dir + "/page4.png");
    }
}
