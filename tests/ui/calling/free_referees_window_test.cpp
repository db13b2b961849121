// The window of free referees on the started demo tournament, opened through the
// further-functions menu: its two modes, marking and releasing, sorting, the info, and the
// scanner's focus timer after every way of closing it.
#include "ui/calling/free_referees_window.h"
#include "bracket/context.h"
#include "dbf/table.h"
#include "referees/referee_pool.h"
#include "shell/formset.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/tables.h"
#include "support/started_desk.h"
#include "ui/calling/referee_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Starts the program with five referees in the pool and drives the modal window from inside its
// own event loop.
struct Desk : testing_support::StartedDesk<> {
    std::vector<int> rows;  // the pool rows written, oldest first

    Desk()
        : StartedDesk({true, [](StartedDesk& d) {
                           d.settings.mit = true;
                           d.settings.iri = true;
                       }}) {
        fs->start_hauptprogramm();
        fs->p.bar_code_aktiv = true;
        dbf::Table& pool = tables.use("schiris").table();
        // the start's blank row, then five losers, entered a minute apart
        const QStringList names{"Zander", "Adler", "Meier", "Becker", "Adler"};
        // Numbers run from 10 to 14 and times from ten to six minutes before the clock's present,
        // so Zander is the oldest entry and the second Adler the newest. Odd i gives Herren, even
        // i Damen.
        for (int i = 0; i < names.size(); ++i) {
            const int r = pool.appendBlank();
            dbf::Row row = pool.row(r);
            const int nr = 10 + i;
            const QDateTime at = clock.current.addSecs(-60 * (10 - i));
            row.setNum("nrs", nr);
            row.setStr("name",
                       referees::schiriZeile(at.time().toString("HH:mm"), nr, names[i], "Vorname", "Verein", " 3"));
            row.setStr("disziplin", i % 2 ? "Herren" : "Damen");
            row.setDateTime("uhrzeit", at);
            // Row numbers are kept because the rows do not start at the top of the table, and the
            // release is later checked row by row.
            rows.push_back(r);
        }
        desk.shown.clear();
    }
    // Opens the window through the menu (21 "LIST" or 23 "FREIGABE") and runs inspect while it
    // is up; inspect closes it. False when no window came up.
    bool whileOpen(bool freigabe, const std::function<void(ui::FreeRefereesWindow&)>& inspect) {
        bool seen = false;
        // Set before the menu is called, because that call returns only after the window has
        // closed. The timer fires in the window's event loop, the one place where the test can
        // reach it.
        QTimer::singleShot(0, [&] {
            // The cast gives null if nothing or some other window is open; seen then stays false
            // and the caller learns that the menu opened the wrong thing.
            auto* w = qobject_cast<ui::FreeRefereesWindow*>(QApplication::activeModalWidget());
            if (!w) return;
            seen = true;
            // the focus is handed out only in an active window
            w->activateWindow();
            // Records the failure and goes on. An ASSERT would return from here and leave the
            // window open, with the menu call still waiting.
            if (!QTest::qWaitForWindowActive(w)) ADD_FAILURE() << "window not active";
            inspect(*w);
            // Closes the window if inspect has not, for instance after a failed ASSERT inside it;
            // otherwise menu_sonstiges would not come back.
            if (w->isVisible()) w->button("Cmd_Abbr")->click();
        });
        desk.treeChoices = {{3, freigabe ? 2 : 0}};
        // Brings the scanner timer into a known state before the menu opens, so resumed()
        // afterwards tests what closing the window did.
        fs->armBarCode(0);
        fs->barcode_anhalten();
        fs->menu_sonstiges();
        return seen;
    }
    // Takes the surname out of column 2 by dropping the first five characters and reading up to
    // the next space, so "Adler Vorname" behind them gives "Adler". The result follows the order
    // on screen.
    static QStringList names(ui::RefereeList* l) {
        QStringList out;
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            out << l->topLevelItem(i)->text(2).mid(5).section(QLatin1Char(' '), 0, 0);
        return out;
    }
    // Clears the old selection first, so exactly the given lines are marked. Lines count from 0 in
    // the present sort order.
    static void mark(ui::RefereeList* l, const std::vector<int>& lines) {
        l->clearSelection();
        for (int i : lines) l->topLevelItem(i)->setSelected(true);
    }
    // All three must hold: no pause, the timer running, and its interval back at 150 ms.
    bool resumed() const {
        return !fs->p.bar_code_pause && fs->timerBarCode()->isActive() && fs->timerBarCode()->interval() == 150;
    }
};

}  // namespace

TEST(FreeRefereesWindow, TheTwoModesFromTheMenu) {
    Desk d;
    struct Case {
        bool freigabe;
        const char* heading;
        QColor ground;
    };
    // Both modes run on the same Desk, so the second pass also shows that opening and closing the
    // first window left the five entries as they were.
    for (const Case& c : {Case{false, "verfügbare Schiedsrichter:", QColor(255, 255, 128)},
                          Case{true, "Schiedsrichter freigeben:", QColor(255, 176, 138)}}) {
        const bool opened = d.whileOpen(c.freigabe, [&](ui::FreeRefereesWindow& w) {
            EXPECT_EQ(w.windowTitle(), "Schiedsrichter:");
            EXPECT_FALSE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
            EXPECT_EQ(w.heading()->text(), QString::fromUtf8(c.heading));
            EXPECT_EQ(w.heading()->palette().color(QPalette::Window), c.ground);
            EXPECT_EQ(w.sortLabel()->text(), "Einträge sind nach Uhrzeit geordnet..");
            // The newest entry comes first: the Adler of six minutes ago leads and Zander, ten
            // minutes ago, is last.
            EXPECT_EQ(Desk::names(w.list()), (QStringList{"Adler", "Becker", "Meier", "Adler", "Zander"}));
            EXPECT_EQ(w.list()->selectionMode(), QAbstractItemView::ExtendedSelection);
            EXPECT_FALSE(w.helpPanel()->isVisible());
            QPushButton* release = w.button("Cmd_ok");
            EXPECT_EQ(release->text(), "Alle markierten  aus Liste entfernem..");
            EXPECT_EQ(release->isVisible(), c.freigabe);
            // looking only: Tab never reaches the release button
            w.button("Cmd_Abbr")->setFocus();
            bool reached = false, infoReached = false;
            // Twelve Tab steps starting from the close button. Reaching the info button proves
            // that the focus does move, without which "release never reached" would hold for
            // nothing.
            for (int i = 0; i < 12; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                reached = reached || QApplication::focusWidget() == release;
                infoReached = infoReached || QApplication::focusWidget() == w.button("Cmd_Schiri_Info");
            }
            EXPECT_EQ(reached, c.freigabe);
            EXPECT_TRUE(infoReached);
            EXPECT_EQ(w.button("Cmd_Schiri_Info")->toolTip(),
                      "Anzeige:   Wann war der Spieler heute schon Schiedsrichter.  (wenn mehrere markiert, Info nur "
                      "für die  1.Markierung)");
            EXPECT_EQ(w.button("Cmd2")->toolTip(), "Sortieren nach Name");
            Desk::mark(w.list(), {1, 3});
            w.grab().save(c.freigabe ? "/tmp/schiri_frei_freigabe.png" : "/tmp/schiri_frei_list.png");
        });
        EXPECT_TRUE(opened) << c.freigabe;
        EXPECT_TRUE(d.resumed()) << c.freigabe;
    }
}

TEST(FreeRefereesWindow, ReleasingMarkedLinesAndSortingByName) {
    Desk d;
    dbf::Table& pool = d.tables.use("schiris").table();
    const bool opened = d.whileOpen(true, [&](ui::FreeRefereesWindow& w) {
        // nothing marked: neither the release nor the info does anything
        w.button("Cmd_ok")->click();
        w.button("Cmd_Schiri_Info")->click();
        // Both clicks without a mark must leave the five lines and bring up no message.
        EXPECT_EQ(w.list()->topLevelItemCount(), 5);
        EXPECT_EQ(d.desk.count("message"), 0);

        w.button("Cmd2")->click();
        EXPECT_EQ(w.sortLabel()->text(), "Einträge sind nach Namen sortiert.");
        EXPECT_EQ(Desk::names(w.list()), (QStringList{"Adler", "Adler", "Becker", "Meier", "Zander"}));
        // three marked lines, one of them one of the two rows of a person
        Desk::mark(w.list(), {0, 2, 4});
        // In name order the marks 0, 2 and 4 are the first Adler, Becker and Zander, so the second
        // Adler and Meier remain. Releasing one row of a person must not take the other one along.
        w.button("Cmd_ok")->click();
        EXPECT_EQ(Desk::names(w.list()), (QStringList{"Adler", "Meier"}));
        EXPECT_EQ(w.sortLabel()->text(), "Einträge sind nach Namen sortiert.");
        EXPECT_TRUE(w.list()->hasFocus());

        // the info of the first marked line: a person who never umpired
        Desk::mark(w.list(), {1, 0});
        w.button("Cmd_Schiri_Info")->click();
        ASSERT_EQ(d.desk.messages().size(), 1u);
        EXPECT_EQ(d.desk.messages()[0].text, "keine Schiri-Einsätze !!");

        w.button("Cmd3")->click();
        EXPECT_EQ(w.sortLabel()->text(), "Einträge sind nach Disziplin sortiert.");
        w.button("Cmd1")->click();
        // Sorting by time through the button says "sortiert.", while the window opens with
        // "geordnet..".
        EXPECT_EQ(w.sortLabel()->text(), "Einträge sind nach Uhrzeit sortiert.");
    });
    // Without this, a window that never opened would skip every check in the lambda unnoticed.
    ASSERT_TRUE(opened);
    int released = 0;
    // Released rows stay in the table: a row counts when its nrs is 0 and erl is set. Each true
    // adds 1, which must give 3 of the 5 rows.
    for (int r : d.rows) released += pool.row(r).integer("nrs") == 0 && pool.row(r).logic("erl");
    EXPECT_EQ(released, 3);
    // the referee dialog offers only the two left
    EXPECT_EQ(referees::sql_schiriliste(d.fs->ctx()).size(), 2u);
}

TEST(FreeRefereesWindow, EveryWayOfClosingResumesTheFocusTimer) {
    struct Case {
        const char* way;
        bool scanning;
        std::function<void(ui::FreeRefereesWindow&)> close;
    };
    const Case cases[] = {
        {"BEENDEN", true, [](ui::FreeRefereesWindow& w) { w.button("Cmd_Abbr")->click(); }},
        {"Esc", true, [](ui::FreeRefereesWindow& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
        {"close box", true, [](ui::FreeRefereesWindow& w) { w.close(); }},
        {"Esc without scanning", false, [](ui::FreeRefereesWindow& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
    };
    // A new Desk for each way, so the timer state of one case cannot carry over into the next.
    for (const Case& c : cases) {
        Desk d;
        // Replaces the true set by the constructor before the window is opened.
        d.fs->p.bar_code_aktiv = c.scanning;
        bool closed = false;
        EXPECT_TRUE(d.whileOpen(false, [&](ui::FreeRefereesWindow& w) {
            c.close(w);
            // Read straight after the closing action and before whileOpen clicks the close button
            // itself, so the action under test must have done the work.
            closed = !w.isVisible();
        })) << c.way;
        EXPECT_TRUE(closed) << c.way;
        EXPECT_FALSE(d.fs->p.bar_code_pause) << c.way;
        // The pause is lifted in every case, but the timer runs again only if scanning is on;
        // without it there is no interval to check.
        EXPECT_EQ(d.fs->timerBarCode()->isActive(), c.scanning) << c.way;
        if (c.scanning) {
            EXPECT_EQ(d.fs->timerBarCode()->interval(), 150) << c.way;
        }
    }
}
