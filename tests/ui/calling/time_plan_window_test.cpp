// The time plan window on the started demo tournament with fields of its own: opened from the
// further-functions menu on the shown bracket and directly on the seeding copy, what its boxes
// write back, its print, its label events and its one way out.
#include "ui/calling/time_plan_window.h"
#include "bracket/block.h"
#include "bracket/selection.h"
#include "bracket_pages/pages.h"
#include "calling/slips.h"
#include "dbf/table.h"
#include "output/bracket_print.h"
#include "seeding/work_copy.h"
#include "shell/formset.h"
#include "shell/report.h"
#include "shell/slip_layouts.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/tables.h"
#include "support/started_desk.h"
#include "ui/seeding/seeding_page.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A discipline of the demo's participants 1..filled in a field of n places, with its block at
// the end of zeit; the first `round1` first-round matches and the round-2 nodes given decided.
void addField(testing_support::StartedDesk<>& d, int disziplinRecord, const QString& name, int n, int filled,
              int round1, const std::vector<int>& round2) {
    dbf::Cursor& teiln = d.tables.use("ko_teiln");
    std::vector<bracket::Entrant> entrants(static_cast<size_t>(n), bracket::Entrant{});
    for (int k = 1; k <= filled; ++k) {
        teiln.locate([k](const dbf::Row& r) { return r.integer("lfd_nr") == k; });
        entrants[size_t(k - 1)] = {k, 0, bracket::singlesText(k, teiln.str("name"), teiln.str("vorname"))};
    }
    dbf::Cursor& disz = d.tables.use("ko_disz");
    dbf::Row r = disz.table().row(disziplinRecord);
    r.setStr("bemerkung", name);
    r.setStr("auswahl", r.str("kurzbez").trimmed() + " " + name);
    r.setLogic("akt", true);
    r.setNum("feld", n);
    dbf::Table& zeit = d.tables.use("zeit").table();
    const int anf = bracket::appendBlock(zeit, r.str("disz"), n, entrants, d.settings.platz_3_spiel);
    for (int i = 0; i < round1; ++i) bracket::writeDecision(zeit, anf, 2 * i + 1, true, "5,7,9");
    for (int k : round2) bracket::writeDecision(zeit, anf, k, true, "5,7,9");
    d.tables.closeAll();
}

struct Desk : testing_support::StartedDesk<> {
    int anf = 0;  // of "Test 32" (E_F)

    explicit Desk(bool mit = true)
        : StartedDesk({true, [mit](StartedDesk& d) {
                           d.settings.mit = mit;
                           d.settings.iri = false;
                           // places 1 to 8 played to the quarterfinal of node 4
                           addField(d, 6, "Test 32", 32, 32, 4, {2, 6});
                           dbf::Table& zeit = d.tables.use("zeit").table();
                           const int a = zeit.recordCount() - 32;
                           // node 9 called to table 7 at 14:30, node 13 planned for table 12 at 9:30
                           for (int k : {9, 10}) zeit.row(a + k).setStr("farb1", "r+");
                           zeit.row(a + 9).setStr("t_1", " 7");
                           zeit.row(a + 9).setStr("z_1", "1430");
                           zeit.row(a + 9).setStr("ztx", "14:30:00");
                           zeit.row(a + 13).setStr("t_1", "12");
                           zeit.row(a + 13).setStr("z_1", "0930");
                           addField(d, 7, "Test 64", 64, 64, 32, {2, 6, 10, 14, 18, 22});
                           d.tables.closeAll();
                       }}) {
        fs->start_hauptprogramm();
        fs->p.bar_code_aktiv = true;
        show("E_F");
        anf = *fs->p.anf;
        desk.shown.clear();
    }
    void show(const QString& code) {
        for (int k = 0; k < 10 && fs->p.m_disz.value_or(QString()) != code; ++k) fs->brackets().cmd_vorwaerts();
        ASSERT_EQ(fs->p.m_disz, code);
    }
    dbf::Table& zeit() { return tables.cursor("dDisz").table(); }
    QByteArray zeitFile() {
        QFile f(tables.pathOf("zeit"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Runs inspect while the time plan is up; opened by the menu's choice 45, or by open.
    // inspect leaves with Cmd_Beenden; the test fails when the window is still open after it.
    bool whileOpen(const std::function<void(ui::TimePlanWindow&)>& inspect, const std::function<void()>& open = {}) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<ui::TimePlanWindow*>(QApplication::activeModalWidget());
            if (!w) return;
            seen = true;
            w->activateWindow();
            if (!QTest::qWaitForWindowActive(w)) ADD_FAILURE() << "window not active";
            inspect(*w);
            if (w->isVisible()) {
                ADD_FAILURE() << "the time plan is still open";
                w->beendenButton()->click();
            }
        });
        if (open) {
            open();
        } else {
            desk.treeChoices = {{12, -1}};
            fs->armBarCode(0);
            fs->barcode_anhalten();
            fs->menu_sonstiges();
        }
        return seen;
    }
    bool resumed() const {
        return !fs->p.bar_code_pause && fs->timerBarCode()->isActive() && fs->timerBarCode()->interval() == 150;
    }
};

void rightClick(QWidget* w) {
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(3, 3), w->mapToGlobal(QPoint(3, 3)));
    QApplication::sendEvent(w, &e);
}

// Drags label source onto label target with the left button.
void drag(ui::TimePlanWindow& w, int source, int target) {
    QLabel* s = w.nameLabel(source);
    QTest::mousePress(s, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(s, Qt::LeftButton, {}, s->mapFromGlobal(w.nameLabel(target)->mapToGlobal(QPoint(5, 5))));
}

// Types text from the box's first position, over what it held.
void type(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->setCursorPosition(0);
    QTest::keyClicks(box, text);
}

// Every printed page and the slips of every slip preview.
struct Previews {
    std::vector<output::PrintPage> pages;
    std::vector<referees::Slip> slips;
    Previews() {
        shell::setPreviewHook([this](shell::PreviewKind, const QString&, const shell::ReportData& d) {
            if (const auto* p = std::any_cast<output::PrintPage>(&d.feed)) pages.push_back(*p);
            if (const auto* s = std::any_cast<shell::SlipSheet>(&d.feed))
                slips.insert(slips.end(), s->slips.begin(), s->slips.end());
        });
    }
    ~Previews() { shell::setPreviewHook({}); }
};

}  // namespace

TEST(TimePlanWindow, FromTheMenuOpenAndClosedItLeavesZeitByteForByte) {
    Desk d;
    const QByteArray before = d.zeitFile();
    ASSERT_FALSE(before.isEmpty());
    const bool opened = d.whileOpen([&](ui::TimePlanWindow& w) {
        EXPECT_EQ(w.windowTitle(), "Zeitplan:");
        EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_LE(w.width(), 793);
        EXPECT_LE(w.height(), 580);
        EXPECT_EQ(w.diszText()->text(), "Test 32");
        EXPECT_EQ(w.feldGr()->text(), "  32-er Feld");
        EXPECT_EQ(w.caption(3)->text(), "1/4 Finale");
        EXPECT_EQ(w.beendenButton()->accessibleName(), "    Eingabe beenden.     Zurück zum KO-Feld");
        EXPECT_EQ(w.printButton()->toolTip(), "Ausdruck dieses KO-Feldes mit Tisch und Uhrzeit.");
        EXPECT_EQ(w.arrow("V_Links")->toolTip(), "Feld zurück.");
        // the called match, the empty one and the planned one, as the boxes show them
        EXPECT_EQ(w.tischBox(18)->displayText(), " 7");
        EXPECT_EQ(w.zeitBox(18)->displayText(), "14:30");
        EXPECT_EQ(w.tischBox(22)->displayText(), "  ");
        EXPECT_EQ(w.zeitBox(22)->displayText(), "  :  ");
        EXPECT_EQ(w.zeitBox(26)->displayText(), "09:30");
        EXPECT_EQ(w.nameLabel(1)->property("Tag").toString(), "3");
        // Esc and a close request leave it open
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_TRUE(w.isVisible());
        w.close();
        EXPECT_TRUE(w.isVisible());
        w.beendenButton()->click();
        EXPECT_FALSE(w.isVisible());
    });
    ASSERT_TRUE(opened);
    EXPECT_EQ(d.zeitFile(), before);
    EXPECT_TRUE(d.resumed());
}

TEST(TimePlanWindow, TypedBoxesGoInByPositionAndThePrintShowsThemAfterTheNextSave) {
    Desk d;
    Previews previews;
    const bool opened = d.whileOpen([&](ui::TimePlanWindow& w) {
        type(w.tischBox(22), "3");
        type(w.zeitBox(22), "1430");
        EXPECT_EQ(w.zeitBox(22)->displayText(), "14:30");
        // an emptied time box stores blanks
        w.zeitBox(26)->selectAll();
        QTest::keyClick(w.zeitBox(26), Qt::Key_Delete);
        EXPECT_EQ(w.zeitBox(26)->displayText(), "  :  ");

        // a print right after typing finds the table as it was
        w.printButton()->click();
        ASSERT_EQ(previews.pages.size(), 1u);
        const output::PrintRow& row11 = previews.pages[0].a[10];  // node 11
        EXPECT_TRUE(row11.tisch.isEmpty());
        EXPECT_TRUE(row11.uhr.isEmpty());
        EXPECT_EQ(previews.pages[0].a[12].uhr, "09:30 Uhr");
        EXPECT_TRUE(previews.pages[0].mit_uhr);
        EXPECT_FALSE(previews.pages[0].mit_ergebnis);
        // the print resumed the focus timer; the window takes the pause back
        EXPECT_TRUE(d.fs->p.bar_code_pause);

        // a move saves: the next print shows them
        w.arrow("V_Tief")->click();
        w.arrow("V_Hoch")->click();
        EXPECT_EQ(w.zeitBox(22)->displayText(), "14:30");
        w.printButton()->click();
        ASSERT_EQ(previews.pages.size(), 2u);
        EXPECT_EQ(previews.pages[1].a[10].tisch, "T 3");
        EXPECT_EQ(previews.pages[1].a[10].uhr, "14:30 Uhr");
        EXPECT_TRUE(previews.pages[1].a[12].uhr.isEmpty());
        w.beendenButton()->click();
    });
    ASSERT_TRUE(opened);
    const dbf::Row node11 = d.zeit().row(d.anf + 11), node13 = d.zeit().row(d.anf + 13);
    EXPECT_EQ(node11.str("t_1"), "3 ");
    EXPECT_EQ(node11.str("z_1"), "1430");
    EXPECT_EQ(node13.str("t_1"), "12");
    EXPECT_EQ(node13.str("z_1"), "    ");
    EXPECT_TRUE(d.resumed());
}

TEST(TimePlanWindow, ASlipFromTheSecondColumnAfterARoundIsCutNamesTheQuarterfinal) {
    Desk d;
    Previews previews;
    const bool opened = d.whileOpen([&](ui::TimePlanWindow& w) {
        w.arrow("V_Rechts")->click();
        EXPECT_EQ(w.caption(2)->text(), "1/4 Runde");
        ASSERT_FALSE(w.nameLabel(2)->text().isEmpty());
        ASSERT_FALSE(w.nameLabel(6)->text().isEmpty());
        d.desk.treeChoices = {{8, 0}};  // "Schieri-Zettel", "Direkt drucken"
        rightClick(w.nameLabel(2));
        ASSERT_EQ(previews.slips.size(), 1u);
        EXPECT_EQ(previews.slips[0].runde, "1/4 Finale");
        EXPECT_TRUE(previews.slips[0].barcode.endsWith("-H")) << previews.slips[0].barcode.toStdString();
        EXPECT_EQ(previews.slips[0].srecno, d.anf + 4);
        EXPECT_TRUE(d.fs->p.bar_code_pause);
        // the root offers no menu
        rightClick(w.nameLabel(16));
        EXPECT_EQ(d.desk.count("menutree"), 2);  // the further-functions menu and the one above
        w.beendenButton()->click();
    });
    ASSERT_TRUE(opened);
    // the bracket page keeps its own view
    EXPECT_EQ(d.run.tversatz, 0);
    EXPECT_EQ(d.fs->p.tStart, std::optional<int>(d.anf));
    EXPECT_EQ(d.fs->p.p_page, std::optional<int>(3));
}

TEST(TimePlanWindow, LabelEventsAfterAMoveReachTheRecordsShown) {
    Desk d(false);  // without calling: winners are entered straight away
    const bool opened = d.whileOpen([&](ui::TimePlanWindow& w) {
        w.arrow("V_Tief")->click();
        const QString slot17 = w.nameLabel(1)->text(), slot19 = w.nameLabel(5)->text();
        ASSERT_FALSE(slot17.isEmpty());
        // the winner form from the name menu of F1 (place 17)
        d.desk.treeChoices = {{1, -1}};
        d.desk.winnerChoices = {0};
        d.desk.results = {"5,7,9"};
        rightClick(w.nameLabel(1));
        EXPECT_EQ(dbf::rtrim(d.zeit().row(d.anf + 17).str("gew")), slot17);
        EXPECT_EQ(w.nameLabel(2)->text(), slot17);
        // the winner form resumed the timer; the window takes the pause back
        EXPECT_TRUE(d.fs->p.bar_code_pause);
        // F5 (place 19) dropped on its winner label
        d.desk.results = {"6,6,6"};
        drag(w, 5, 6);
        EXPECT_EQ(dbf::rtrim(d.zeit().row(d.anf + 19).str("gew")), slot19);
        EXPECT_EQ(d.zeit().row(d.anf + 19).trimmed("ergebnis"), "6,6,6");
        EXPECT_EQ(w.nameLabel(6)->text(), slot19);
        EXPECT_TRUE(d.fs->p.bar_code_pause);
        w.beendenButton()->click();
    });
    ASSERT_TRUE(opened);
    // the bracket page was drawn with its own first place
    EXPECT_EQ(d.fs->p.tStart, std::optional<int>(d.anf));
    EXPECT_TRUE(d.resumed());
}

// A call from a label writes the real table and time; the window is drawn again before its
// boxes are saved, so closing it keeps them and drops what was typed before the call.
TEST(TimePlanWindow, ACallFromALabelKeepsItsTableAndTime) {
    Desk d;
    const bool opened = d.whileOpen([&](ui::TimePlanWindow& w) {
        type(w.zeitBox(22), "0900");
        d.desk.treeChoices = {{0, -1}};  // "Spiel aufrufen !"
        d.desk.menuChoices = {0};        // the first free table
        d.desk.answers = {platform::Answer::Ok};
        rightClick(w.nameLabel(21));
        EXPECT_EQ(w.tischBox(22)->displayText(), " 1");
        EXPECT_EQ(w.zeitBox(22)->displayText(), "14:35");
        w.beendenButton()->click();
    });
    ASSERT_TRUE(opened);
    const dbf::Row node = d.zeit().row(d.anf + 11);
    EXPECT_EQ(node.str("farb1"), "r+ ");
    EXPECT_EQ(node.str("t_1"), " 1");
    EXPECT_EQ(node.str("z_1"), "1435");
    EXPECT_EQ(d.tables.cursor("spiele").table().row(1).str("ztx"), node.str("ztx"));
}

// From the seeding page's copy of "Test 32": the labels offer nothing, the plan goes into the
// copy and marks it unsaved, zeit stays as it was.
TEST(TimePlanWindow, OnTheSeedingCopyTheLabelsOfferNothing) {
    Desk d;
    d.fs->brackets().cmd_end();
    d.fs->start_setzen();
    d.desk.menuChoices = {4};  // the fifth named discipline, "Test 32"
    d.fs->seedingPage()->button("SAuswahl")->click();
    ASSERT_TRUE(seeding::workCopyOpen(d.tables));
    ASSERT_EQ(d.fs->p.s_bem.value_or(QString()).trimmed(), "Test 32");
    d.desk.shown.clear();
    const QByteArray before = d.zeitFile();
    const bool opened = d.whileOpen(
        [&](ui::TimePlanWindow& w) {
            EXPECT_EQ(w.beendenButton()->accessibleName(), "    Eingabe beenden.     Zurück zum Setzprogramm");
            EXPECT_EQ(w.diszText()->text(), "Test 32");
            EXPECT_EQ(w.tischBox(18)->displayText(), " 7");
            rightClick(w.nameLabel(1));
            drag(w, 1, 2);
            EXPECT_EQ(d.desk.count("menutree"), 0);
            type(w.zeitBox(2), "0815");
            w.beendenButton()->click();
        },
        [&] { d.fs->zeitplan("SETZEN"); });
    ASSERT_TRUE(opened);
    EXPECT_EQ(d.zeitFile(), before);
    EXPECT_EQ(d.fs->p.s_speichern, std::optional<bool>(true));
    EXPECT_EQ(seeding::workCopy(d.tables)->table().row(1).str("z_1"), "0815");
    EXPECT_EQ(d.fs->currentPage(), 7);
}

TEST(TimePlanWindow, ScreenshotOfA64FieldWithOneRoundCut) {
    Desk d;
    d.show("E_G");
    const int anf = *d.fs->p.anf;
    // tables and times planned for the second round and beyond
    for (int k = 2; k < 64; k += 2) {
        d.zeit().row(anf + k).setStr("t_1", dbf::rightAligned(k % 12 + 1, 2));
        d.zeit().row(anf + k).setStr("z_1",
                                     QStringLiteral("%1%2").arg(10 + k / 16).arg(k % 4 * 15, 2, 10, QLatin1Char('0')));
    }
    const bool opened = d.whileOpen([&](ui::TimePlanWindow& w) {
        w.arrow("V_Rechts")->click();
        EXPECT_EQ(w.caption(1)->text(), "2. Runde");
        EXPECT_TRUE(w.linieUnten()->isVisible());
        w.grab().save("/tmp/zeitplan_64_cut1.png");
        w.beendenButton()->click();
    });
    ASSERT_TRUE(opened);
}
