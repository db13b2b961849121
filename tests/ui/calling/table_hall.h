// The hall of the table tests: the demo tournament started with calling, three running
// matches at tables 2, 5 and 9, and the main window object on the 32-place page.
#pragma once

#include "bracket/calling.h"
#include "bracket/context.h"
#include "bracket/lookup.h"
#include "bracket/selection.h"
#include "demo/demo_tournament.h"
#include "referees/referee_pool.h"
#include "shell/formset.h"
#include "shell/main_window.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/startup.h"
#include "store/tables.h"
#include "support/scripted_desk.h"
#include "support/started_desk.h"
#include "support/test_support.h"
#include "ui/bracket_pages/bracket_page.h"
#include "ui/calling/table_list_page.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace table_hall {

using testing_support::FakeClock;
using testing_support::ScriptedDesk;
using testing_support::TempFolder;
using Step = ScriptedDesk::RefereeStep;
using platform::Answer;

// Records whether the table list's grid was still bound when the winner form opened.
class BoundDesk : public ScriptedDesk {
public:
    std::function<bool()> bound;
    std::vector<bool> boundAtWinner;
    int gewinner(const QString& first, const QString& second, bool lower) override {
        if (bound) boundAtWinner.push_back(bound());
        return ScriptedDesk::gewinner(first, second, lower);
    }
};

// The demo tournament with calling, losers umpiring and scanning on, three referees in the
// pool and three running matches: table 2 Herren with a referee, table 5 Herren-Doppel with a
// referee, table 9 Herren without. Herren is shown on the 32-place page.
struct Hall {
    TempFolder dir;
    BoundDesk desk;
    FakeClock clock;
    store::Tables tables{dir.path(), dir.file("shared")};
    store::Settings settings;
    store::RunState run;
    std::unique_ptr<shell::Formset1> fs;

    // beforeStart: settings of the configuration, set before the main program starts;
    // afterDemo: changes to the demo's tables (in the working folder) before the start
    explicit Hall(bool iri = true, const std::function<void(store::Settings&)>& beforeStart = {},
                  const std::function<void(const QString& work)>& afterDemo = {}) {
        EXPECT_TRUE(demo::writeDemoTournament(dir.path()));
        if (afterDemo) afterDemo(dir.path());
        EXPECT_TRUE(store::startTables(tables, settings, run, desk, clock));
        settings.mit = true;
        settings.iri = iri;
        settings.mbarcode_ein = true;
        if (beforeStart) beforeStart(settings);
        fs = std::make_unique<shell::Formset1>(tables, settings, run, desk, clock);
        fs->showPage(1);
        fs->Form1()->show();
        fs->Form1()->activateWindow();
        QApplication::setActiveWindow(fs->Form1());
        fs->start_hauptprogramm();
        fs->p.bar_code_aktiv = true;
        fs->scannerfelder(true);
        desk.bound = [this] { return fs->tableListPage()->model()->bound(); };
        for (const auto& [nr, minutes] : {std::pair{101, 50}, {102, 30}, {103, 10}}) poolRow(nr, minutes);
        call("E_A", 1, iri ? Step{Step::Choose, 0} : Step{});
        call("D_A", 3, iri ? Step{Step::Choose, 0} : Step{});
        call("E_A", 6, Step{Step::NoReferee});
        show("E_A");
    }
    ~Hall() { fs.reset(); }

    bracket::Context& ctx() { return fs->ctx(); }
    ui::TableListPage* page() { return fs->tableListPage(); }
    QTableView* grid() { return page()->grid(); }
    QPushButton* button(const char* name) { return page()->button(QString::fromUtf8(name)); }
    QString label(const char* name) { return page()->label(QString::fromUtf8(name))->text(); }
    dbf::Table& spiele() { return tables.cursor("spiele").table(); }
    QTimer* timer() { return fs->timerBarCode(); }

    void poolRow(int nr, int minutesAgo) {
        dbf::Table& t = tables.use("ko_teiln").table();
        const int p = referees::participantRecord(ctx(), nr);
        ASSERT_GT(p, 0);
        const dbf::Row who = t.row(p);
        dbf::Table& pool = referees::schiris(ctx()).table();
        dbf::Row row = pool.row(pool.appendBlank());
        const QDateTime at = clock.current.addSecs(-60 * minutesAgo);
        row.setNum("nrs", nr);
        row.setStr("name", referees::schiriZeile(at.time().toString("HH:mm"), nr, who.str("name"), who.str("vorname"),
                                                 who.str("verein"), " 1"));
        row.setStr("nameverein", referees::nameVerein(nr, who.str("name"), who.str("vorname"), who.str("verein")));
        row.setStr("disziplin", "Damen");
        row.setDateTime("uhrzeit", at);
    }
    // The first ready, unlocked match of the discipline's 32-place page goes to the free table
    // at index i.
    void call(const QString& code, int i, Step referee) {
        show(code);
        const int n = testing_support::readyUpperLabel(tables, *fs);
        ASSERT_GT(n, 0) << code.toStdString();
        desk.menuChoices = {i};
        desk.refereeSteps = {referee};
        desk.answers = {Answer::Ok};
        bracket::mnu1a_spi_aufruf(ctx(), 3, n, bracket::labelTag(n, 32));
        clock.current = clock.current.addSecs(60);
    }
    void show(const QString& code) {
        ASSERT_TRUE(bracket::Disz_x_wahl(ctx(), tables.cursor("ko_disz"), code));
        desk.shown.clear();
        fs->armBarCode(0);
        fs->p.bar_code_pause = false;
    }
    // Cmd_SListe of the bracket page in front.
    void open() { fs->bracketPage(fs->currentPage())->button("Cmd_SListe")->click(); }
    // The focus on a cell, as a click puts it.
    void focusCell(int table, int column) {
        grid()->setFocus();
        grid()->setCurrentIndex(page()->model()->index(table - 1, column - 1));
    }
    void rightClick(int table, int column) {
        const QRect cell = grid()->visualRect(page()->model()->index(table - 1, column - 1));
        QContextMenuEvent e(QContextMenuEvent::Mouse, cell.center(), grid()->viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(grid()->viewport(), &e);
    }
};

}  // namespace table_hall
