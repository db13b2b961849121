// The table windows beside the main window, on the hall of three running matches: opening by
// the configuration, place and height, the one-column window following spiele by itself, the
// two-column window's snapshots and refresh, the table menu of both, "Tische extern" and the
// life of mtisch_form over a start, "Beenden" and the next start.
#include "calling/table_windows.h"
#include "bracket/table_list_ops.h"
#include "bracket_pages/pages.h"
#include "calling/table_list.h"
#include "ui/calling/table_hall.h"
#include "ui/calling/table_windows.h"

#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using calling::TischAktion;
using table_hall::Hall;
using table_hall::Step;

namespace {

// The open table window, as the program finds it.
QWidget* openWindow() { return shell::Formset1::tableWindow(); }
ui::TischBelegung* oneColumn() { return qobject_cast<ui::TischBelegung*>(openWindow()); }
ui::Tisch2erBelegung* twoColumns() { return qobject_cast<ui::Tisch2erBelegung*>(openWindow()); }

// The rows a list shows: the four fields of each, as stored.
std::vector<calling::TableWindowRow> shownRows(const QAbstractItemModel* m) {
    std::vector<calling::TableWindowRow> rows;
    for (int r = 0; r < m->rowCount(); ++r) {
        const QModelIndex i = m->index(r, 0);
        rows.push_back({i.data(ui::TischRole).toString(), i.data(ui::Na1Role).toString(),
                        i.data(ui::Na2Role).toString(), i.data(ui::SchiriRole).toString()});
    }
    return rows;
}

std::vector<calling::TableWindowRow> spieleRows(Hall& h, int first, int last) {
    return calling::tableWindowRows(h.spiele(), first, last);
}

// A right click on a row of a window's list at a point inside the row (0..1 of its width and
// height).
void rightClick(ui::TableWindowList* list, int row, double x, double y) {
    const QRect r = list->visualRect(list->model()->index(row, 0));
    const QPoint at(r.left() + int(x * (r.width() - 1)), r.top() + int(y * (r.height() - 1)));
    QContextMenuEvent e(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &e);
}

// Where the window of a table stands, in the two-column window: its list and row.
std::pair<ui::TableWindowList*, int> twoColumnRow(ui::Tisch2erBelegung* w, int table) {
    const int k = w->xytische_2();
    return table <= k ? std::pair{w->grid1(), table - 1} : std::pair{w->grid2(), table - k - 1};
}

void rightClickTable(int table, double x = 0.5, double y = 0.5) {
    if (ui::TischBelegung* one = oneColumn())
        rightClick(one->grid(), table - 1, x, y);
    else if (ui::Tisch2erBelegung* two = twoColumns()) {
        const auto [list, row] = twoColumnRow(two, table);
        rightClick(list, row, x, y);
    }
}

void closeWindows() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<ui::TischBelegung*>(w) || qobject_cast<ui::Tisch2erBelegung*>(w)) w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A hall whose configuration opens a table window with the main program.
Hall* hallWithWindow(int m_1er_2er, bool iri = true, int tables = 12) {
    auto* h = new Hall(iri, [m_1er_2er](store::Settings& s) {
        s.mtisch_form = "JA";
        s.m_1er_2er = m_1er_2er;
    });
    h->desk.screenMetrics = {1280, 1024, 1280, 984};
    for (int n = 13; n <= tables; ++n) {
        dbf::Row r = h->spiele().row(h->spiele().appendBlank());
        r.setStr("tisch", dbf::rightAligned(n, 2));
    }
    closeWindows();  // the start opened one on the default screen
    h->fs->tisch_belegung();
    return h;
}

}  // namespace

TEST(TableWindows, TheStartOpensTheWindowTheConfigurationNames) {
    const struct {
        const char* what;
        const char* mtisch;
        int m_1er_2er;
        const char* name;  // "" = none
    } cases[] = {
        {"one column", "JA", 1, "Tischbelegung"},
        {"two columns", "JA", 2, "_2er_Tischbelegung"},
        {"any other value: two columns", "JA", 0, "_2er_Tischbelegung"},
        {"not wanted", "NEIN", 1, ""},
        {"not read", "", 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Hall h(true, [&](store::Settings& s) {
            s.mtisch_form = c.mtisch;
            s.m_1er_2er = c.m_1er_2er;
        });
        QWidget* w = openWindow();
        if (!*c.name) {
            EXPECT_EQ(w, nullptr);
            continue;
        }
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->objectName(), c.name);
        EXPECT_EQ(w->windowTitle(), "Tischbelegung KO-System");
        EXPECT_TRUE(w->isWindow());
        EXPECT_FALSE(w->isModal());
        EXPECT_TRUE(w->windowFlags() & Qt::Tool);  // the small title bar
        EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_TRUE(w->testAttribute(Qt::WA_DeleteOnClose));
        // the scanner field keeps the keyboard: the window is never the active one
        EXPECT_TRUE(w->testAttribute(Qt::WA_ShowWithoutActivating));
        EXPECT_TRUE(w->windowFlags() & Qt::WindowDoesNotAcceptFocus);
        EXPECT_EQ(h.fs->currentPage(), 3);
        // at most one: opening again keeps the one that is open
        h.fs->tisch_belegung();
        int open = 0;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (!t->isHidden() && calling::isTableWindowName(t->objectName())) ++open;
        EXPECT_EQ(open, 1);
        closeWindows();
    }
}

TEST(TableWindows, PlaceHeightAndRowsOnTheScreen) {
    const struct {
        const char* what;
        int m_1er_2er;
        bool iri;
        int tables;
        platform::ScreenMetrics screen;
        QRect geometry;
        int firstRows, secondRows;
    } cases[] = {
        {"one column, 12 with referees", 1, true, 12, {1280, 1024, 1280, 984}, {1060, 0, 215, 584}, 12, 0},
        {"one column, 13 without", 1, false, 13, {1280, 1024, 1280, 984}, {1060, 0, 215, 436}, 13, 0},
        {"one column, low screen", 1, true, 13, {1024, 600, 1024, 500}, {804, 0, 215, 500}, 13, 0},
        {"two columns, 13 with referees", 2, true, 13, {1280, 1024, 1280, 984}, {859, 0, 406, 349}, 7, 6},
        {"two columns, 12 without", 2, false, 12, {1280, 1024, 1280, 984}, {859, 0, 406, 212}, 6, 6},
        {"two columns, low screen", 2, true, 13, {1024, 300, 1024, 260}, {603, 0, 406, 260}, 7, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Hall> h(hallWithWindow(c.m_1er_2er, c.iri, 12));
        closeWindows();
        for (int n = 13; n <= c.tables; ++n)
            h->spiele().row(h->spiele().appendBlank()).setStr("tisch", dbf::rightAligned(n, 2));
        h->desk.screenMetrics = c.screen;
        h->fs->tisch_belegung();
        QWidget* w = openWindow();
        ASSERT_NE(w, nullptr);
        QApplication::processEvents();
        EXPECT_EQ(QRect(w->pos(), w->size()), c.geometry);
        EXPECT_EQ(w->maximumWidth(), c.m_1er_2er == 1 ? 225 : 406);
        const int rowHeight = c.iri ? 47 : 32;
        const bool low = c.screen.workHeight < c.firstRows * rowHeight + 20;
        if (ui::TischBelegung* one = oneColumn()) {
            EXPECT_EQ(one->model()->rowCount(), c.firstRows);
            EXPECT_EQ(one->grid()->visualRect(one->model()->index(0, 0)).height(), rowHeight);
            EXPECT_EQ(shownRows(one->model()), spieleRows(*h, 1, c.tables));
            // the list scrolls when the screen is lower than its rows
            EXPECT_EQ(one->grid()->verticalScrollBar()->maximum() > 0, low);
        } else {
            ui::Tisch2erBelegung* two = twoColumns();
            ASSERT_NE(two, nullptr);
            EXPECT_EQ(two->xytische_2(), c.firstRows);
            EXPECT_EQ(shownRows(two->xSpiele()), spieleRows(*h, 1, c.firstRows));
            EXPECT_EQ(shownRows(two->ySpiele()), spieleRows(*h, c.firstRows + 1, c.tables));
            EXPECT_EQ(two->grid1()->visualRect(two->xSpiele()->index(0, 0)).height(), rowHeight);
            // the window scrolls, its lists do not
            EXPECT_EQ(two->scrollArea()->verticalScrollBar()->maximum() > 0, low);
            EXPECT_EQ(two->grid1()->height(), c.firstRows * rowHeight);
        }
        closeWindows();
    }
}

// Every change the engine makes to spiele shows in the one-column window at once: a call, a
// match back and a table change from the table list page, with no call to the window.
TEST(TableWindows, TheOneColumnWindowFollowsSpieleByItself) {
    std::unique_ptr<Hall> h(hallWithWindow(1));
    ui::TischBelegung* w = oneColumn();
    ASSERT_NE(w, nullptr);
    QSignalSpy changed(w->model(), &QAbstractItemModel::dataChanged);
    auto agrees = [&] { return shownRows(w->model()) == spieleRows(*h, 1, h->spiele().recordCount()); };
    ASSERT_TRUE(agrees());

    // a call of the next ready match to table 11
    h->show("E_A");
    const int n = testing_support::readyUpperLabel(h->tables, *h->fs);
    ASSERT_GT(n, 0);
    h->desk.menuChoices = {7};  // the free tables 1, 3, 4, 6, 7, 8, 10, 11, 12
    h->desk.refereeSteps = {{Step::Choose, 0}};
    h->desk.answers = {platform::Answer::Ok};
    bracket::mnu1a_spi_aufruf(h->ctx(), 3, n, bracket::labelTag(n, 32));
    ASSERT_FALSE(h->spiele().row(11).trimmed("ztx").isEmpty());
    EXPECT_GT(changed.count(), 0);
    EXPECT_TRUE(agrees());
    EXPECT_FALSE(w->model()->index(10, 0).data(ui::Na1Role).toString().trimmed().isEmpty());

    // the match at table 9 back, from the table list page
    h->open();
    changed.clear();
    h->focusCell(9, 1);
    h->button("Command2")->click();
    ASSERT_TRUE(h->spiele().row(9).trimmed("ztx").isEmpty());
    EXPECT_GT(changed.count(), 0);
    EXPECT_TRUE(agrees());

    // the doubles at table 5 moved to free table 7 from the page
    h->open();
    changed.clear();
    const QString na1 = h->spiele().row(5).str("na_1");
    h->focusCell(5, 1);
    h->desk.menuChoices = {6};
    h->button("Command3")->click();
    ASSERT_EQ(h->spiele().row(7).str("na_1"), na1);
    EXPECT_GT(changed.count(), 0);
    EXPECT_TRUE(agrees());
    EXPECT_EQ(w->model()->index(6, 0).data(ui::Na1Role).toString(), na1);
    EXPECT_TRUE(w->model()->index(4, 0).data(ui::Na1Role).toString().trimmed().isEmpty());

    // spiele closed and opened again (the page's grid lets go of it on the way back): the
    // window shows the new one
    h->button("Cmd_Zurück")->click();
    h->tables.close("spiele");
    EXPECT_FALSE(w->model()->bound());
    EXPECT_EQ(w->model()->rowCount(), 0);
    h->tables.open("spiele").row().setStr("na_1", "Neu geöffnet");
    EXPECT_TRUE(w->model()->bound());
    EXPECT_EQ(w->model()->index(0, 0).data(ui::Na1Role).toString().trimmed(), "Neu geöffnet");
    closeWindows();
}

TEST(TableWindows, TheTwoColumnWindowShowsItsLastRefreshWhichFollowsEveryDrawing) {
    std::unique_ptr<Hall> h(hallWithWindow(2));
    ui::Tisch2erBelegung* w = twoColumns();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->xytische_2(), 6);
    const auto before = shownRows(w->xSpiele());
    const QString doubles = h->spiele().row(5).str("na_1");

    // Herren-Doppel at table 5 to free table 7 from the table list page: Herren is shown, so
    // nothing is drawn and the window keeps the old occupancy
    h->open();
    h->focusCell(5, 1);
    h->desk.menuChoices = {6};
    h->button("Command3")->click();
    ASSERT_EQ(h->spiele().row(7).str("na_1"), doubles);
    ASSERT_EQ(h->fs->currentPage(), 2);
    EXPECT_EQ(shownRows(w->xSpiele()), before);
    EXPECT_EQ(w->xSpiele()->index(4, 0).data(ui::Na1Role).toString(), doubles);
    EXPECT_TRUE(w->ySpiele()->index(0, 0).data(ui::Na1Role).toString().trimmed().isEmpty());

    // the next drawing refreshes it
    h->button("Cmd_Zurück")->click();
    h->fs->feld_anzeigen(3);
    EXPECT_EQ(shownRows(w->xSpiele()), spieleRows(*h, 1, 6));
    EXPECT_EQ(shownRows(w->ySpiele()), spieleRows(*h, 7, 12));
    EXPECT_EQ(w->ySpiele()->index(0, 0).data(ui::Na1Role).toString(), doubles);
    // k stays as it was at opening, whatever the table count does meanwhile
    h->spiele().row(h->spiele().appendBlank()).setStr("tisch", "13");
    h->fs->feld_anzeigen(3);
    EXPECT_EQ(w->xytische_2(), 6);
    EXPECT_EQ(shownRows(w->ySpiele()), spieleRows(*h, 7, 13));

    // only the first open two-column window is refreshed by a drawing
    closeWindows();
    EXPECT_NO_FATAL_FAILURE(h->fs->feld_anzeigen(3));
}

// The table menu of both windows: a right click on any part of a row, the table's menu, and
// each change shown in the window at once (the one-column window by itself, the two-column
// window by its own refresh after the change).
TEST(TableWindows, TheMenuOfEachWindowActsOnItsTable) {
    const struct {
        const char* what;
        int m_1er_2er;
        TischAktion op;
        int table;
        int page;  // in front afterwards
    } cases[] = {
        {"one column: table change of another discipline", 1, TischAktion::TischWechseln, 5, 3},
        {"one column: referee change", 1, TischAktion::SchiriWechseln, 5, 3},
        {"two columns: table change of another discipline", 2, TischAktion::TischWechseln, 5, 3},
        {"two columns: referee change of another discipline", 2, TischAktion::SchiriWechseln, 5, 3},
        {"two columns: table change of the shown bracket", 2, TischAktion::TischWechseln, 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Hall> h(hallWithWindow(c.m_1er_2er));
        h->show("E_A");
        h->fs->feld_anzeigen(3);
        // outside the rows nothing opens
        if (ui::TischBelegung* one = oneColumn()) {
            const QPoint below(20, one->grid()->viewport()->height() - 3);
            QContextMenuEvent e(QContextMenuEvent::Mouse, below, one->grid()->viewport()->mapToGlobal(below));
            QApplication::sendEvent(one->grid()->viewport(), &e);
            EXPECT_EQ(h->desk.count("menutree"), 0);
        }
        // the number, a side and the referee line all open the table's menu
        for (const auto& [x, y] : {std::pair{0.05, 0.5}, {0.6, 0.2}, {0.9, 0.95}}) {
            h->desk.shown.clear();
            rightClickTable(c.table, x, y);
            ASSERT_EQ(h->desk.count("menutree"), 1);
            EXPECT_EQ(h->desk.shown.back().title, "Tisch: " + QString::number(c.table));
            EXPECT_EQ(h->tables.cursor("spiele").recno(), c.table);
        }
        const QString moved = h->spiele().row(c.table).str("na_1");
        const QString referee = h->spiele().row(c.table).str("schiri");
        const int bars[] = {0, 2, 5, 6};
        h->desk.treeChoices = {{bars[int(c.op)], -1}};
        h->desk.menuChoices = {6};                   // table 7, free
        h->desk.refereeSteps = {{Step::Choose, 0}};  // the newest free referee
        h->desk.shown.clear();
        rightClickTable(c.table);
        ASSERT_EQ(h->desk.count("menutree"), 1);
        EXPECT_EQ(h->fs->currentPage(), c.page);
        const int changedRow = c.op == TischAktion::TischWechseln ? 7 : c.table;
        if (c.op == TischAktion::TischWechseln) {
            ASSERT_EQ(h->spiele().row(7).str("na_1"), moved);
        } else {
            ASSERT_NE(h->spiele().row(c.table).str("schiri"), referee);
        }
        // the window shows the new occupancy
        const QAbstractItemModel* m;
        int row;
        if (ui::TischBelegung* one = oneColumn()) {
            m = one->model();
            row = changedRow - 1;
        } else {
            ui::Tisch2erBelegung* two = twoColumns();
            ASSERT_NE(two, nullptr);
            const auto [list, r] = twoColumnRow(two, changedRow);
            m = list->model();
            row = r;
        }
        const dbf::Row now = h->spiele().row(changedRow);
        EXPECT_EQ(m->index(row, 0).data(ui::Na1Role).toString(), now.str("na_1"));
        EXPECT_EQ(m->index(row, 0).data(ui::SchiriRole).toString(), now.str("schiri"));
        closeWindows();
    }
}

// A match back from either window's menu while the table list page is in front ends on the
// bracket page with the scanner's pause ended, as the page's back button ends it.
TEST(TableWindows, AMatchBackFromAWindowWhileTheTableListIsInFrontEndsThePause) {
    for (int m_1er_2er : {1, 2}) {
        SCOPED_TRACE(m_1er_2er);
        std::unique_ptr<Hall> h(hallWithWindow(m_1er_2er));
        h->open();
        ASSERT_EQ(h->fs->currentPage(), 2);
        ASSERT_TRUE(h->fs->p.bar_code_pause);
        h->desk.treeChoices = {{2, -1}};  // "Spiel geht zurück"
        rightClickTable(9);
        EXPECT_TRUE(h->spiele().row(9).trimmed("ztx").isEmpty());
        EXPECT_EQ(h->fs->currentPage(), 3);
        EXPECT_FALSE(h->fs->p.bar_code_pause);
        EXPECT_TRUE(h->timer()->isActive());
        EXPECT_EQ(h->timer()->interval(), 150);
        // the window shows table 9 free
        if (ui::TischBelegung* one = oneColumn()) {
            EXPECT_TRUE(one->model()->index(8, 0).data(ui::Na1Role).toString().trimmed().isEmpty());
        } else {
            EXPECT_TRUE(twoColumns()->ySpiele()->index(2, 0).data(ui::Na1Role).toString().trimmed().isEmpty());
        }
        closeWindows();
    }
}

TEST(TableWindows, TischeExternOpensTheConfiguredWindowOnceAndReturnsToTheBracket) {
    const struct {
        const char* what;
        const char* mtisch;
        int m_1er_2er;
        bool alreadyOpen;
        const char* opened;  // "" = none
        int page;
    } cases[] = {
        {"one column", "JA", 1, false, "Tischbelegung", 3},
        {"two columns", "JA", 2, false, "_2er_Tischbelegung", 3},
        {"not wanted", "NEIN", 1, false, "", 3},
        {"not read", "", 2, false, "", 3},
        {"one open", "JA", 1, true, "Tischbelegung", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Hall h;
        closeWindows();
        h.settings.mtisch_form = c.mtisch;
        h.settings.m_1er_2er = c.m_1er_2er;
        QPointer<QWidget> before;
        if (c.alreadyOpen) {
            h.fs->tisch_belegung();
            before = openWindow();
            ASSERT_TRUE(before);
        }
        h.open();
        h.desk.shown.clear();
        h.button("Cmd_Tische_extern")->click();
        EXPECT_EQ(h.fs->currentPage(), c.page);
        QWidget* w = openWindow();
        EXPECT_EQ(w ? w->objectName() : QString(), c.opened);
        if (c.alreadyOpen) {
            EXPECT_EQ(w, before.data());
            ASSERT_EQ(h.desk.messages().size(), 1u);
            const auto m = h.desk.messages()[0];
            EXPECT_EQ(m.text, "Tischbelegung ist schon geöffnet !");
            EXPECT_EQ(m.title, "INFO:");
            EXPECT_EQ(m.icon, platform::Icon::Stop);
            EXPECT_EQ(m.timeoutMs, 1500);
            EXPECT_TRUE(h.fs->p.bar_code_pause);
        } else {
            // the back button's return: the pause ends, the focus timer runs
            EXPECT_TRUE(h.desk.messages().empty());
            EXPECT_FALSE(h.fs->p.bar_code_pause);
            EXPECT_EQ(h.timer()->interval(), 150);
            EXPECT_FALSE(h.page()->model()->bound());
        }
        closeWindows();
    }
}

// mtisch_form over a start, "Beenden" and the next start; the window's close box leaves it.
TEST(TableWindows, BeendenRemembersTheOpenWindowForTheNextStart) {
    Hall h(true, [](store::Settings& s) {
        s.mtisch_form = "JA";
        s.m_1er_2er = 2;
    });
    auto end = [&] { h.fs->bracketPage(3)->button("Cmd_End")->click(); };
    auto start = [&] { h.fs->start_hauptprogramm(); };
    ASSERT_NE(twoColumns(), nullptr);
    end();
    EXPECT_EQ(openWindow(), nullptr);
    EXPECT_EQ(h.settings.mtisch_form, "JA");
    EXPECT_EQ(h.fs->currentPage(), 1);

    start();
    ASSERT_NE(twoColumns(), nullptr);
    // the close box: the window goes (deleted later), mtisch_form stays
    QPointer<QWidget> closed = openWindow();
    closed->close();
    EXPECT_EQ(h.settings.mtisch_form, "JA");
    ASSERT_FALSE(closed.isNull());  // not deleted yet, but no longer found
    EXPECT_EQ(openWindow(), nullptr);
    // "Tische extern" opens it again while the closed one waits for its deletion
    h.open();
    h.button("Cmd_Tische_extern")->click();
    EXPECT_NE(twoColumns(), nullptr);
    EXPECT_NE(openWindow(), closed.data());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());

    // closed by its box, then "Beenden": none was open, so the next start opens none
    openWindow()->close();
    end();
    EXPECT_EQ(h.settings.mtisch_form, "");
    start();
    EXPECT_EQ(openWindow(), nullptr);
    end();
    EXPECT_EQ(h.settings.mtisch_form, "");
}

// Both windows beside the main window: 12 and 13 tables, free and occupied, singles and
// doubles, with and without referees. Each picture is the main window and the table window as
// they stand on a screen just wide enough for both.
TEST(TableWindows, ScreenshotsBesideTheMainWindow) {
    const struct {
        const char* file;
        int m_1er_2er;
        bool iri;
        int tables;
    } cases[] = {
        {"/tmp/tische_1er_12_schiri.png", 1, true, 12},
        {"/tmp/tische_1er_13_ohne.png", 1, false, 13},
        {"/tmp/tische_2er_13_schiri.png", 2, true, 13},
        {"/tmp/tische_2er_12_ohne.png", 2, false, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::unique_ptr<Hall> h(hallWithWindow(c.m_1er_2er, c.iri, c.tables));
        closeWindows();
        // long names at the last table: a doubles side as wide as the field holds it
        dbf::Row last = h->spiele().row(c.tables);
        last.setStr("na_1", "Schwarzenbeck/Überlingen-Mün");
        last.setStr("na_2", "Wolfenbüttel/Grünewald-Hoh");
        last.setStr("schiri", "123-Hohenstein-Ernstthal Maxim");
        last.setStr("ztx", "10:00:00");
        const int mainWidth = h->fs->Form1()->width();
        const int workWidth = mainWidth + (c.m_1er_2er == 1 ? 220 : 421) + 4;
        h->desk.screenMetrics = {workWidth, 800, workWidth, 760};
        h->fs->tisch_belegung();
        QWidget* w = openWindow();
        ASSERT_NE(w, nullptr);
        QApplication::processEvents();
        QImage shot(workWidth, std::max(h->fs->Form1()->height(), w->height()), QImage::Format_RGB32);
        shot.fill(QColor(60, 60, 60));
        QPainter p(&shot);
        p.drawPixmap(0, 0, h->fs->Form1()->grab());
        p.drawPixmap(w->pos(), w->grab());
        p.end();
        EXPECT_TRUE(shot.save(c.file));
        // every row whole: the last one ends inside the window
        const QAbstractItemView* list =
            oneColumn() ? static_cast<QAbstractItemView*>(oneColumn()->grid()) : twoColumns()->grid2();
        const QRect lastRow = list->visualRect(list->model()->index(list->model()->rowCount() - 1, 0));
        EXPECT_LE(list->mapTo(w, lastRow.bottomLeft()).y(), w->height());
        closeWindows();
    }
}

// A row whose names or referee the window cuts to its width shows them whole as its tip.
TEST(TableWindows, ARowsTipHoldsItsWholeTexts) {
    std::unique_ptr<Hall> h(hallWithWindow(1));
    ui::TischBelegung* one = oneColumn();
    ASSERT_NE(one, nullptr);
    const QAbstractItemModel* m = one->grid()->model();
    const dbf::Row table2 = h->spiele().row(2);  // Herren with a referee
    const QString tip = m->index(1, 0).data(Qt::ToolTipRole).toString();
    EXPECT_EQ(tip, table2.trimmed("na_1") + "\n" + table2.trimmed("na_2") + "\n" + table2.trimmed("schiri"));
    EXPECT_FALSE(m->index(0, 0).data(Qt::ToolTipRole).isValid()) << "a free table has no tip";
    closeWindows();
}
