// The further-functions menu on a started demo tournament, every target replaced by a recorder.
#include "bracket/lookup.h"
#include "bracket_pages/pages.h"
#include "dbf/table.h"
#include "shell/formset.h"
#include "shell/main_window.h"
#include "store/definitions.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/tables.h"
#include "support/started_desk.h"
#include "ui/bracket_pages/bracket_page.h"
#include "ui/calling/table_windows.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

using platform::MenuChoice;

namespace {

// Records each target with its arguments, and what the test needs to see while it runs.
struct MenuSpy : shell::Formset1 {
    using Formset1::Formset1;
    // Kept in call order, so a comparison with an expected list checks the sequence and the
    // absence of further calls as well as the arguments.
    QStringList calls;
    std::function<void()> duringExport;       // inside ko_export_ctt
    std::function<void()> duringUpload;       // inside xml_ko_erstellen2
    std::function<void()> duringTableWindow;  // inside tisch_belegung
    std::function<void(dbf::Cursor&)> duringExcel;

    void rec(const QString& call) { calls << call; }
    static QString b(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }

    void dru16er_feld(bool s, bool e, bool u, bool a) override {
        rec(QString("dru16er_feld(%1,%2,%3,%4)").arg(b(s), b(e), b(u), b(a)));
    }
    void schiri_frei(const QString& m) override { rec("schiri_frei(" + m + ")"); }
    void zeitplan(const QString& m) override { rec("zeitplan(" + m + ")"); }
    void html_auswahl_speichern() override { rec("html_auswahl_speichern()"); }
    void excel_1(dbf::Cursor& alias, const QString& t, int n, bool d) override {
        // Recorded before the hook runs, with the cursor reduced to its alias name; the hook then
        // gets the live cursor and can look at its filter and position.
        rec(QString("excel_1(%1,%2,%3,%4)").arg(alias.alias(), t).arg(n).arg(b(d)));
        if (duringExcel) duringExcel(alias);
    }
    void turniersieger_langv(const QString& art) override { rec("turniersieger_langv(" + art + ")"); }
    void ko_export_ctt() override {
        rec("ko_export_ctt()");
        if (duringExport) duringExport();
    }
    void xml_ko_erstellen2() override {
        rec("xml_ko_erstellen2()");
        if (duringUpload) duringUpload();
        tables().closeAll();  // as the upload writer does at its start
    }
    void ctt_pruefliste(int n) override { rec(QString("ctt_pruefliste(%1)").arg(n)); }
    void ko_zoom(int v, int s, int t, int a, bool d) override {
        rec(QString("ko_zoom(%1,%2,%3,%4,%5)").arg(v).arg(s).arg(t).arg(a).arg(b(d)));
    }
    void ko_zoom16(int v, int s, int t, int a, bool d) override {
        rec(QString("ko_zoom16(%1,%2,%3,%4,%5)").arg(v).arg(s).arg(t).arg(a).arg(b(d)));
    }
    void spi_info() override { rec("spi_info()"); }
    void ko_sperren() override { rec("ko_sperren()"); }
    void freilos_autom() override { rec("freilos_autom()"); }
    bool realTableWindow = false;  // tisch_belegung opens the real window too
    void tisch_belegung() override {
        rec("tisch_belegung()");
        // The hook sees the state at the moment of the call, before the real window, if wanted,
        // opens its own view of the tables.
        if (duringTableWindow) duringTableWindow();
        if (realTableWindow) Formset1::tisch_belegung();
    }
};

// A started desk with the recorder as its form set. Tests change settings and page, send one menu
// choice through choose(), then read calls and the bar-code pause.
struct Desk : testing_support::StartedDesk<MenuSpy> {
    Desk()
        : StartedDesk({true, [](StartedDesk& d) {
                           d.settings.mit = false;
                           d.settings.iri = true;
                       }}) {
        fs->start_hauptprogramm();
        fs->p.bar_code_aktiv = true;
        // Start-up may itself call targets or show windows, so both records are emptied after it
        // and the tests count from zero.
        fs->calls.clear();
        desk.shown.clear();
    }
    // The menu as its button opens it, with the choice given.
    void choose(MenuChoice c) {
        // One scripted answer for the next menu. The bar-code timer is armed and then paused
        // before the menu opens, so a resumed() that holds afterwards is the work of the menu and
        // not left over from an earlier choice.
        desk.treeChoices = {c};
        fs->armBarCode(0);
        fs->barcode_anhalten();
        fs->menu_sonstiges();
    }
    void show(const QString& code) {
        // Pages forward until the code is shown, with at most 10 steps so that an unknown code
        // fails instead of looping for ever. The ASSERT below leaves this helper only; the calling
        // test carries on after a failure.
        for (int k = 0; k < 10 && fs->p.m_disz.value_or(QString()) != code; ++k) fs->brackets().cmd_vorwaerts();
        ASSERT_EQ(fs->p.m_disz, code);
    }
    // Resumed needs the flag cleared, the timer running and its interval at 150. It is not the
    // plain opposite of paused(): a running timer with another interval is neither.
    bool resumed() const {
        return !fs->p.bar_code_pause && fs->timerBarCode()->isActive() && fs->timerBarCode()->interval() == 150;
    }
    bool paused() const { return fs->p.bar_code_pause && !fs->timerBarCode()->isActive(); }
};

}  // namespace

TEST(FurtherMenuWindow, OpensTwoRowsBelowThePointerWithoutTitle) {
    Desk d;
    d.choose({});
    // The entry is read with back() below, which needs at least one recorded window.
    ASSERT_EQ(d.desk.count("menutree"), 1);
    const auto& s = d.desk.shown.back();
    EXPECT_EQ(s.place, platform::Place::mouse(2));
    EXPECT_TRUE(s.title.isEmpty());
    EXPECT_EQ(s.items.size(), 18);
}

TEST(FurtherMenuWindow, EachChoiceReachesItsTargetAndLeavesThePauseAsItsTargetExpects) {
    Desk d;
    ASSERT_EQ(d.fs->p.m_disz, QString("E_A"));
    // a round cut off on the 32-place page, so the zoom's view arguments are not the defaults
    d.fs->brackets().cmd_v_rechts();
    ASSERT_EQ(d.run.tversatz, 1);
    const int tStart = d.fs->p.tStart.value();
    const QString zoom = QString("ko_zoom(1,2,%1,32,false)").arg(tStart);
    // Trimmed because the spreadsheet is expected to get the name without padding.
    const QString bem = d.fs->p.m_bem.value().trimmed();
    // A choice is the bar and its sub-entry, with -1 for a bar chosen directly; an empty choice is
    // a dismissed menu. In the check-list rows the argument is the sub-entry plus 199, so {17, 2}
    // gives 201 and {17, 7} gives 206.
    const struct {
        MenuChoice choice;
        QString call;      // empty: no target
        bool pausedAfter;  // left to the target (a form or print that resumes when it ends)
    } cases[] = {
        {{}, "", false},
        {{0, -1}, "ko_sperren()", false},
        {{1, -1}, "freilos_autom()", true},
        {{3, 0}, "schiri_frei(LIST)", true},
        {{3, 2}, "schiri_frei(FREIGABE)", true},
        {{5, 0}, "dru16er_feld(false,false,false,false)", true},
        {{5, 1}, "dru16er_feld(false,true,false,false)", true},
        {{5, 2}, "dru16er_feld(false,true,true,false)", true},
        {{5, 3}, "dru16er_feld(false,false,false,true)", true},
        {{6, -1}, "excel_1(dDisz," + bem + ",128,false)", false},
        {{7, -1}, "html_auswahl_speichern()", true},
        {{8, 0}, "turniersieger_langv(Bericht)", false},
        {{8, 1}, "turniersieger_langv(Excel)", false},
        {{10, -1}, zoom, false},
        {{11, -1}, "spi_info()", false},
        {{12, -1}, "zeitplan(Haupt)", true},
        {{17, 2}, "ctt_pruefliste(201)", false},
        {{17, 3}, "ctt_pruefliste(202)", false},
        {{17, 4}, "ctt_pruefliste(203)", false},
        {{17, 5}, "ctt_pruefliste(204)", false},
        {{17, 6}, "ctt_pruefliste(205)", false},
        {{17, 7}, "ctt_pruefliste(206)", false},
    };
    // All cases share one desk, so each starts by clearing the calls, and choose() pauses the bar
    // code anew. A case that moved the discipline would spoil those after it, hence the check at
    // the end of the loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call.isEmpty() ? QString("dismissed") : c.call);
        d.fs->calls.clear();
        d.choose(c.choice);
        // No target means an empty list; a list holding one empty string would not be equal to it.
        EXPECT_EQ(d.fs->calls, c.call.isEmpty() ? QStringList{} : QStringList{c.call});
        // The recorders never resume the bar code themselves, so a pause still in force shows that
        // the menu left it to the target.
        EXPECT_EQ(c.pausedAfter ? d.paused() : d.resumed(), true);
        // nothing that the menu did moved the shown discipline
        EXPECT_EQ(d.fs->p.m_disz, QString("E_A"));
    }
}

TEST(FurtherMenuWindow, TheZoomFollowsThePageToReturnTo) {
    Desk d;
    d.show("E_C");  // a field of 16: the 16-place page
    ASSERT_EQ(d.fs->p.p_page, 4);
    d.choose({10, -1});
    // The 16-place page leads to ko_zoom16 with a size of 16, page 3 to ko_zoom with 32. The last
    // argument is false for E_C and true for D_A.
    EXPECT_EQ(d.fs->calls, QStringList{QString("ko_zoom16(0,1,%1,16,false)").arg(*d.fs->p.tStart)});
    d.show("D_A");
    ASSERT_EQ(d.fs->p.p_page, 3);
    d.fs->calls.clear();
    d.choose({10, -1});
    EXPECT_EQ(d.fs->calls, QStringList{QString("ko_zoom(0,1,%1,32,true)").arg(*d.fs->p.tStart)});
}

TEST(FurtherMenuWindow, TheSpreadsheetSeesOnlyTheShownBlockAndTheFilterGoesAfterwards) {
    Desk d;
    d.show("E_B");
    // Taken before the menu runs, as the block's bounds for the checks: it begins one record after
    // anf and is m_feld records long. With anf 32 and a field of 32 that would be records 33 to
    // 64.
    const int anf = *d.fs->p.anf, feld = *d.fs->p.m_feld;
    int seen = 0, first = 0;
    QStringList codes;
    d.fs->duringExcel = [&](dbf::Cursor& c) {
        // Read before the walk over the rows, so it is the record on which the spreadsheet is
        // handed the cursor.
        first = c.recno();
        c.forEach([&](const dbf::Row& r) {
            ++seen;
            // Collects each discipline code once; a filter that let in rows of a neighbouring
            // block would add a second code.
            if (!codes.contains(r.trimmed("disz"))) codes << r.trimmed("disz");
        });
    };
    d.choose({6, -1});
    // Must hold before calls[0] is read below.
    ASSERT_EQ(d.fs->calls.size(), 1);
    // A padded name would leave a blank in front of the comma that follows it in the recorded
    // call.
    EXPECT_FALSE(d.fs->calls[0].contains(QStringLiteral(" ,"))) << "the name goes trimmed";
    EXPECT_EQ(first, anf + 1);
    EXPECT_EQ(seen, feld);
    EXPECT_EQ(codes, QStringList{"E_B"});
    dbf::Cursor& z = d.tables.cursor("dDisz");
    EXPECT_FALSE(z.hasFilter());
    EXPECT_EQ(z.recno(), 1);

    // the HTML choice leaves dDisz unfiltered on its first record too
    z.setFilter([](const dbf::Row& r) { return r.trimmed("disz") == "E_C"; });
    z.first();
    d.choose({7, -1});
    EXPECT_FALSE(z.hasFilter());
    EXPECT_EQ(z.recno(), 1);
}

namespace {

// A desk whose menu hands back disabled entries too: the method guards itself as well.
struct CarelessDesk : testing_support::ScriptedDesk {
    platform::MenuChoice menuTree(const std::vector<platform::MenuItem>& items, const QString& title,
                                  const platform::Place& place) override {
        // Copied before the base class records the menu, so whatever that call does to the queue
        // cannot change the answer. The front entry is then returned without a look at whether it
        // is enabled.
        std::deque<platform::MenuChoice> keep = treeChoices;
        ScriptedDesk::menuTree(items, title, place);
        return keep.empty() ? platform::MenuChoice{} : keep.front();
    }
};

}  // namespace

TEST(FurtherMenuWindow, WithoutADisciplineTheDisabledBarsAndAPrintOnlyShowTheInfo) {
    Desk d;
    // The optional still holds a value here, a null string, which has to count as no discipline
    // just as shown() reports.
    d.fs->p.m_disz = QString();
    ASSERT_FALSE(d.fs->brackets().shown());
    // through the bars: disabled ones do nothing, the usable ones still act
    for (const MenuChoice c : {MenuChoice{1, -1}, {5, 0}, {6, -1}, {7, -1}, {10, -1}, {12, -1}}) {
        d.fs->calls.clear();
        d.choose(c);
        EXPECT_TRUE(d.fs->calls.isEmpty()) << c.item;
        EXPECT_TRUE(d.resumed()) << c.item;
    }
    d.choose({11, -1});
    EXPECT_EQ(d.fs->calls, QStringList{"spi_info()"});
    // The last menu as the desk received it; its positions are the same numbers that a MenuChoice
    // uses for its bar.
    const auto& menu = d.desk.menuTrees.back();
    for (int k : {1, 5, 6, 7, 10, 12}) EXPECT_FALSE(menu[size_t(k)].enabled) << k;
    for (int k : {0, 3, 8, 11, 15, 17}) EXPECT_TRUE(menu[size_t(k)].enabled) << k;

    // the print reached without its bar
    testing_support::StartedDesk<MenuSpy> plain;
    CarelessDesk careless;
    // Built on the tables, settings, run state and clock of the started desk, but with the
    // careless desk for its dialogs. Declared last, it is destroyed before the objects it was
    // given.
    MenuSpy fs(plain.tables, plain.settings, plain.run, careless, plain.clock);
    fs.p.bar_code_aktiv = true;
    // All four print entries must end in the same short info, with no print call recorded and the
    // bar code running again. The queue is filled anew in every round because each menu needs its
    // own answer.
    for (int sub = 0; sub < 4; ++sub) {
        careless.shown.clear();
        careless.treeChoices = {{5, sub}};
        fs.barcode_anhalten();
        fs.menu_sonstiges();
        EXPECT_TRUE(fs.calls.isEmpty());
        ASSERT_EQ(careless.count("info"), 1);
        EXPECT_EQ(careless.shown.back().text, "Zuerst Disziplin auswählen !");
        EXPECT_EQ(careless.shown.back().timeoutMs, 700);
        EXPECT_FALSE(fs.p.bar_code_pause);
        EXPECT_EQ(fs.timerBarCode()->interval(), 150);
    }
}

TEST(FurtherMenuWindow, WithoutRefereesTheRefereeBarAndBothEntriesAreOff) {
    Desk d;
    d.settings.iri = false;
    for (const MenuChoice c : {MenuChoice{3, 0}, {3, 2}}) {
        // The scripted desk is given an entry that should be disabled, so no call may follow and
        // the menu must end as if dismissed, with the bar code resumed.
        d.choose(c);
        EXPECT_TRUE(d.fs->calls.isEmpty());
        EXPECT_TRUE(d.resumed());
    }
    const auto& menu = d.desk.menuTrees.back();
    EXPECT_FALSE(menu[3].enabled);
    EXPECT_FALSE(menu[3].sub[0].enabled);
    EXPECT_FALSE(menu[3].sub[2].enabled);
}

// --- the click-TT export ----------------------------------------------------------------------

TEST(FurtherMenuWindow, TheExportReleasesTheTableWindowReopensTheTablesAndTheWindowWhenWanted) {
    // The upload depends on the rows in the export file: 2 rows start it, while an empty file and
    // a missing one do not. Reopening the window depends on mtisch_form alone, so the second case
    // opens one although none was open before.
    const struct {
        const char* name;
        const char* window;  // the open table window, "" for none
        const char* mtisch;  // mtisch_form
        int exportRows;      // rows ko_export_ctt leaves in ko_Export; -1 = no file
        bool reopened;       // tisch_belegung called
    } cases[] = {
        {"window open, JA", "TISCHBELEGUNG", "JA", 2, true},
        {"none open, JA", "", "JA", 0, true},
        {"two-column window open, not JA", "_2ER_TISCHBELEGUNG", "NEIN", -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Desk d;
        d.settings.mtisch_form = QString::fromUtf8(c.mtisch);
        // Turns null by itself once the widget is destroyed, so it can be tested after the export
        // without touching freed memory.
        QPointer<QWidget> window;
        if (*c.window) {
            window = new QWidget;
            window->setAttribute(Qt::WA_DeleteOnClose);
            // A plain widget stands in for the table window; the object name is all that marks it
            // as one.
            window->setObjectName(QString::fromUtf8(c.window));
            window->show();
        }
        // the bracket pages' tables in a state the export must not keep
        d.tables.cursor("ko_teiln").setFilter([](const dbf::Row& r) { return r.integer("lfd_nr") > 5; });
        d.tables.cursor("ko_teiln").setOrder("name");
        d.tables.cursor("spiele").go(3);

        // Starts as true, the failing value, so the test also fails if the hook never runs. The
        // flag for the table window further down starts as false for the same reason.
        bool windowOpenDuringExport = true;
        d.fs->duringExport = [&] {
            windowOpenDuringExport = window && window->isVisible();
            // Removed first, so the case with -1 really has no file and the others start from a
            // new one.
            QFile::remove(d.tables.pathOf("ko_Export"));
            if (c.exportRows < 0) return;
            // The new table stays open when the hook returns; closing it is left to the menu and
            // checked below.
            dbf::Cursor& e = d.tables.create("ko_Export", store::def::gnd_ko_exp());
            for (int k = 0; k < c.exportRows; ++k) {
                e.appendBlank();
                e.setNum("spiel", k + 1);
            }
        };
        bool tablesOpenForTheWindow = false;
        d.fs->duringTableWindow = [&] {
            tablesOpenForTheWindow = d.tables.isOpen("spiele") && d.tables.isOpen("dDisz");
        };

        d.choose({17, 0});
        // A window closed with WA_DeleteOnClose is deleted through a posted event. No event loop
        // runs here, so the event has to be delivered by hand.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        EXPECT_FALSE(windowOpenDuringExport);
        EXPECT_TRUE(window.isNull() || !window->isVisible());
        // The order counts: the upload needs the finished export, and the window comes last
        // because it needs the tables open again.
        QStringList expected{"ko_export_ctt()"};
        if (c.exportRows > 0) expected << "xml_ko_erstellen2()";
        if (c.reopened) expected << "tisch_belegung()";
        EXPECT_EQ(d.fs->calls, expected);
        if (c.reopened) {
            EXPECT_TRUE(tablesOpenForTheWindow);
        }

        // In the case with rows the recorder closed every table during the upload, so these can be
        // open only if they were reopened after it.
        for (const char* alias : {"ko_disz", "schiris", "spiele", "ko_teiln", "dDisz"})
            EXPECT_TRUE(d.tables.isOpen(alias)) << alias;
        EXPECT_FALSE(d.tables.isOpen("ko_Export"));
        EXPECT_EQ(d.tables.cursor("spiele").recno(), 1);
        dbf::Cursor& teiln = d.tables.cursor("ko_teiln");
        EXPECT_FALSE(teiln.hasFilter());
        EXPECT_EQ(teiln.order(), "lfd_nr");
        EXPECT_EQ(teiln.integer("lfd_nr"), 1);
        EXPECT_FALSE(d.tables.cursor("dDisz").hasFilter());
        EXPECT_TRUE(d.resumed());

        // the shown bracket still takes a winner and draws it
        const int n = d.readyUpperLabel();
        ASSERT_GT(n, 0);
        // The opponent's label follows from n on the 32-place page, and the winner's label lies
        // midway between the two: labels 1 and 3, for example, would give (1 + 3) / 2 = 2.
        const int t = bracket::labelTag(n, 32);
        const int w = (n + t) / 2;
        // Three queues answer the dialogs of one entry: the menu bar, the first of the two players
        // as winner, and the set results.
        d.desk.treeChoices = {{1, -1}};
        d.desk.winnerChoices = {0};
        d.desk.results = {"5,7,9"};
        d.fs->menu_fld(3, n, t);
        const QString winner = d.fs->bracketPage(3)->nameLabel(w)->text();
        EXPECT_FALSE(winner.trimmed().isEmpty());
        // Drawing the page again must give the same name, so the winner has to be held in more
        // than the label's text.
        d.fs->brackets().redraw();
        EXPECT_EQ(d.fs->bracketPage(3)->nameLabel(w)->text(), winner);
        delete window.data();
    }
}

// The same with the real windows of both kinds: the open one is released before the export,
// and afterwards the window of m_1er_2er is opened on the reopened spiele when wanted.
TEST(FurtherMenuWindow, TheExportReleasesARealTableWindowOfEachKindAndOpensTheConfiguredOne) {
    const struct {
        const char* name;
        int openBefore;  // m_1er_2er of the window open before
        int m_1er_2er;   // configured for afterwards
        const char* mtisch;
        const char* after;  // the window open afterwards, "" for none
    } cases[] = {
        {"one column, JA", 1, 1, "JA", "Tischbelegung"},
        {"two columns, JA", 2, 2, "JA", "_2er_Tischbelegung"},
        {"one column open, two configured", 1, 2, "JA", "_2er_Tischbelegung"},
        {"one column, not JA", 1, 1, "NEIN", ""},
        {"two columns, not JA", 2, 2, "NEIN", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Desk d;
        d.fs->realTableWindow = true;
        // The first window is opened with the old setting and the new one is written only after
        // that, so the third case closes a one-column window and expects a two-column one.
        d.settings.m_1er_2er = c.openBefore;
        d.fs->tisch_belegung();
        QPointer<QWidget> before = shell::Formset1::tableWindow();
        ASSERT_TRUE(before);
        d.settings.mtisch_form = QString::fromUtf8(c.mtisch);
        d.settings.m_1er_2er = c.m_1er_2er;
        // Kept for comparison: a different table under the same alias afterwards shows that spiele
        // was reopened and not just left open.
        const dbf::TablePtr oldSpiele = d.tables.tableOf("spiele");

        bool releasedBeforeExport = false;
        d.fs->duringExport = [&] {
            // Both must hold at once: the window is gone while spiele is still open for the export
            // to read.
            releasedBeforeExport = shell::Formset1::tableWindow() == nullptr && d.tables.isOpen("spiele");
            QFile::remove(d.tables.pathOf("ko_Export"));
        };
        d.fs->calls.clear();
        d.choose({17, 0});
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        EXPECT_TRUE(releasedBeforeExport);
        EXPECT_TRUE(before.isNull());
        QWidget* w = shell::Formset1::tableWindow();
        // Without a window the name is a null QString, which compares equal to the empty string of
        // the last two cases.
        EXPECT_EQ(w ? w->objectName() : QString(), c.after);
        ASSERT_TRUE(d.tables.isOpen("spiele"));
        ASSERT_NE(d.tables.tableOf("spiele"), oldSpiele);
        // the list shows the reopened spiele: a change of it shows in the window
        d.tables.cursor("spiele").go(3);
        d.tables.cursor("spiele").setStr("na_1", "Nach dem Export");
        // Both casts give null for a null window, so the cases that expect none skip the two
        // branches. The one-column list must show the change at once, the two-column list is
        // checked after a redraw.
        if (auto* one = qobject_cast<ui::TischBelegung*>(w)) {
            EXPECT_TRUE(one->model()->bound());
            EXPECT_EQ(one->model()->rowCount(), d.tables.tableOf("spiele")->recordCount());
            EXPECT_EQ(one->model()->index(2, 0).data(ui::Na1Role).toString().trimmed(), "Nach dem Export");
        } else if (auto* two = qobject_cast<ui::Tisch2erBelegung*>(w)) {
            d.fs->brackets().redraw();
            EXPECT_EQ(two->xSpiele()->index(2, 0).data(ui::Na1Role).toString().trimmed(), "Nach dem Export");
        }
        // The window is reached through a static function and so is shared between desks; it has
        // to be gone before the next case builds its own.
        if (w) w->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST(FurtherMenuWindow, TheExportRunsWithoutADisciplineShown) {
    Desk d;
    // The export concerns the whole tournament, so it must run, reopen the tables and resume even
    // with no bracket on view.
    d.fs->p.m_disz = QString();
    d.settings.mtisch_form = "NEIN";
    d.choose({17, 0});
    EXPECT_EQ(d.fs->calls, QStringList{"ko_export_ctt()"});
    EXPECT_TRUE(d.tables.isOpen("dDisz"));
    EXPECT_TRUE(d.resumed());
}

// --- the repair run ---------------------------------------------------------------------------

TEST(FurtherMenuWindow, RepairFromTheMenuLeavesPage3BlankAndCancelOnlyResumes) {
    Desk d;
    d.show("E_C");
    ASSERT_EQ(d.fs->currentPage(), 4);
    // Cancel comes first, while E_C is on page 4, so the checks can show that neither the
    // discipline nor the page moved. The same desk then goes through the confirmed run.
    d.desk.answers = {platform::Answer::Cancel};
    d.choose({15, -1});
    ASSERT_EQ(d.desk.messages().size(), 1u);
    const auto q = d.desk.messages()[0];
    EXPECT_EQ(q.text, "Korrektur-Programm starten ?\n\n(Wichtig wegen Aufhebung von Sperren.)");
    EXPECT_EQ(q.icon, platform::Icon::None);
    EXPECT_TRUE(q.title.isEmpty());
    EXPECT_EQ(d.fs->p.m_disz, QString("E_C"));
    EXPECT_EQ(d.fs->currentPage(), 4);
    EXPECT_TRUE(d.resumed());

    d.desk.answers = {platform::Answer::Ok};
    d.choose({15, -1});
    EXPECT_FALSE(d.fs->brackets().shown());
    EXPECT_EQ(d.fs->currentPage(), 3);
    EXPECT_EQ(d.fs->p.p_page, 3);
    const bracket_pages::PageModel& m = d.fs->brackets().page3();
    // The odd entries from 1 to 63 are 32 captions, one for each place of the page; blanks count
    // as empty.
    for (int n = 1; n < 64; n += 2) EXPECT_TRUE(m.F[size_t(n)].caption.trimmed().isEmpty()) << n;
    EXPECT_TRUE(d.resumed());
}
