/*
 * Runs the real window on the demo tournament and compares what the bracket pages show with the
 * models behind them. DemoDesk writes the files, starts the tables and enters the main program;
 * the tests then click buttons or press keys and look at the current page, the run values and the
 * widgets. expectShowsModel is the common check after a redraw and goes through names, colours,
 * tags, results and captions. Page 3 shows the larger fields in sections of 32 places, page 4 the
 * field of 16.
 */
#include "ui/bracket_pages/bracket_page.h"
#include "bracket_pages/pages.h"
#include "demo/demo_tournament.h"
#include "shell/formset.h"
#include "shell/main_window.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/startup.h"
#include "store/tables.h"
#include "support/scripted_desk.h"
#include "support/test_support.h"

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using testing_support::FakeClock;
using testing_support::ScriptedDesk;
using testing_support::TempFolder;

namespace {

// The demo tournament, started, with the main program entered from the Start page.
struct DemoDesk {
    TempFolder dir;
    ScriptedDesk desk;
    FakeClock clock;
    store::Tables tables{dir.path(), dir.file("shared")};
    store::Settings settings;
    store::RunState run;
    // Declared last and so destroyed first, while the tables, settings and desk it was built with
    // still exist.
    std::unique_ptr<shell::Formset1> fs;

    DemoDesk() {
        // The order matters: the files must be there before the tables are started, and the form
        // set is built on the started tables.
        EXPECT_TRUE(demo::writeDemoTournament(dir.path()));
        EXPECT_TRUE(store::startTables(tables, settings, run, desk, clock));
        fs = std::make_unique<shell::Formset1>(tables, settings, run, desk, clock);
        fs->showPage(1);
        // The window has to be shown, because isVisible() is false for children of a hidden one.
        fs->Form1()->show();
        fs->start_hauptprogramm();
    }
    ui::BracketPage* page(int n) { return fs->bracketPage(n); }
    // Some button names contain umlauts, as in Cmd_vorwärts, hence the conversion from UTF-8.
    QToolButton* button(int n, const char* name) { return page(n)->button(QString::fromUtf8(name)); }
};

// Every label of the page shows what its model says.
void expectShowsModel(ui::BracketPage* page, const bracket_pages::PageModel& m) {
    // Labels and model arrays both count from 1.
    for (int n = 1; n <= m.nameCount(); ++n) {
        QLabel* l = page->nameLabel(n);
        // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
        ASSERT_NE(l, nullptr) << n;
        EXPECT_EQ(l->objectName(), QStringLiteral("F%1").arg(n));
        EXPECT_EQ(l->text(), m.F[size_t(n)].caption) << "F" << n;
        const QColor c = l->palette().color(QPalette::WindowText);
        EXPECT_EQ(c, QColor(m.F[size_t(n)].colour.r, m.F[size_t(n)].colour.g, m.F[size_t(n)].colour.b)) << "F" << n;
        EXPECT_EQ(l->property("Tag").toString(), m.F[size_t(n)].tag) << "F" << n;
        // In the tree an odd label is a starting place and an even one the winner of a match, as 2
        // is between 1 and 3. Results and marker lines are therefore compared for even numbers
        // only.
        if (n % 2 == 0) {
            EXPECT_EQ(page->resultLabel(n)->text(), m.E[size_t(n)]) << "E" << n;
            const bracket_pages::Rgb v = m.V[size_t(n)];
            EXPECT_EQ(page->markerLine(n)->palette().color(QPalette::Window), QColor(v.r, v.g, v.b)) << "V" << n;
        }
    }
    // The model says how many draw numbers its section has, so the same loop serves both pages.
    for (int k = 1; k <= m.ausschnitt; ++k) {
        EXPECT_EQ(page->drawNumber(k)->text(), m.snr[size_t(k)]) << "SNr" << k;
        EXPECT_EQ(page->drawNumber(k)->toolTip(), m.snrTip[size_t(k)]) << "SNr" << k;
    }
    EXPECT_EQ(page->findChild<QLineEdit*>("disz_txt")->text(), m.disz_txt);
    EXPECT_EQ(page->findChild<QLineEdit*>("Feld_gr")->text(), m.feld_gr);
    for (int c = 1; c <= 5; ++c)
        EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("Label%1").arg(c))->text(), m.roundCaption[size_t(c)]);
}

}  // namespace

TEST(BracketPage, MainProgramShowsTheFirstDisciplineAndStepsThroughTheDemo) {
    DemoDesk d;
    // Herren, 128 places, comes first in table order
    EXPECT_EQ(d.fs->currentPage(), 3);
    EXPECT_EQ(d.fs->p.m_disz, "E_A");
    EXPECT_EQ(d.fs->p.p_page, 3);
    ui::BracketPage* p3 = d.page(3);
    expectShowsModel(p3, d.fs->brackets().page3());
    EXPECT_EQ(p3->findChild<QLineEdit*>("disz_txt")->text(), "Herren");
    EXPECT_EQ(p3->findChild<QLineEdit*>("Feld_gr")->text(), " 128-er Feld");
    EXPECT_TRUE(p3->findChild<QWidget*>("Container1")->isVisible());
    // The page shows the top section of the 128 field: the lower line is visible as more follows
    // below, the upper one is not.
    EXPECT_TRUE(p3->findChild<QFrame*>("Linie_unten")->isVisible());
    EXPECT_FALSE(p3->findChild<QFrame*>("Linie_oben")->isVisible());
    EXPECT_FALSE(p3->findChild<QLabel*>("Label6")->isVisible());
    // Gives pending events time to be handled before the picture is taken. The picture is only
    // saved, not compared.
    QTest::qWait(20);
    d.fs->Form1()->grab().save("/tmp/page3.png");

    // two rounds cut off: the final is in view
    d.button(3, "V_Rechts")->click();
    d.button(3, "V_Rechts")->click();
    // Each cut round halves the places left: 128, 64, 32. After two cuts the rest of the field
    // fits on the page, and its first column is the third round.
    EXPECT_EQ(d.run.tversatz, 2);
    expectShowsModel(p3, d.fs->brackets().page3());
    EXPECT_TRUE(p3->findChild<QLabel*>("Label6")->isVisible());
    EXPECT_EQ(p3->findChild<QLabel*>("Label1")->text(), "3. Runde");
    QTest::qWait(20);
    d.fs->Form1()->grab().save("/tmp/page3_cut.png");

    // next: Damen (32), then Jugend (16) on Page4
    d.button(3, "Cmd_vorwärts")->click();
    EXPECT_EQ(d.fs->p.m_disz, "E_B");
    // The cut belongs to the discipline just left, so the next one starts again with its first
    // round.
    EXPECT_EQ(d.run.tversatz, 0);
    // A field of 32 fits on the page as a whole, so the controls for moving the section are
    // hidden.
    EXPECT_FALSE(p3->findChild<QWidget*>("Container1")->isVisible());
    QTest::qWait(20);
    d.fs->Form1()->grab().save("/tmp/page3_32.png");
    d.button(3, "Cmd_vorwärts")->click();
    EXPECT_EQ(d.fs->p.m_disz, "E_C");
    EXPECT_EQ(d.fs->currentPage(), 4);
    EXPECT_EQ(d.fs->p.p_page, 4);
    expectShowsModel(d.page(4), d.fs->brackets().page4());
    QTest::qWait(20);
    d.fs->Form1()->grab().save("/tmp/page4.png");

    // previous goes back to the 32 field on Page3
    d.button(4, "Cmd_Rückw")->click();
    // One step back from Jugend leads to Damen, and the page changes along with the field size.
    EXPECT_EQ(d.fs->p.m_disz, "E_B");
    EXPECT_EQ(d.fs->currentPage(), 3);
}

TEST(BracketPage, EscLeavesToTheStartPageAndArrowsRedrawTheLabels) {
    DemoDesk d;
    ui::BracketPage* p3 = d.page(3);
    d.button(3, "V_Tief")->click();
    // One section down is 32 records: the 31 matches of a 32-place section and the match that
    // joins it to its neighbour.
    EXPECT_EQ(*d.fs->p.tStart - *d.fs->p.anf, 32);
    expectShowsModel(p3, d.fs->brackets().page3());
    EXPECT_TRUE(p3->findChild<QFrame*>("Linie_oben")->isVisible());
    d.button(3, "V_Hoch")->click();
    EXPECT_EQ(d.fs->p.tStart, d.fs->p.anf);
    d.fs->Form1()->activateWindow();
    // The window is made active before the key is sent to it.
    QApplication::setActiveWindow(d.fs->Form1());
    QTest::keyClick(d.fs->Form1(), Qt::Key_Escape);
    EXPECT_EQ(d.fs->currentPage(), 1);
    // The page that was left stays noted although the Start page is now in front.
    EXPECT_EQ(d.fs->p.p_page, 3);
    // Leaving also closes the discipline's table and stops the scanner timer, with the pause flag
    // set.
    EXPECT_FALSE(d.tables.isOpen("dDisz"));
    EXPECT_FALSE(d.fs->timerBarCode()->isActive());
    EXPECT_TRUE(d.fs->p.bar_code_pause);
    // Esc on the Start page does nothing more
    QTest::keyClick(d.fs->Form1(), Qt::Key_Escape);
    EXPECT_EQ(d.fs->currentPage(), 1);
}

TEST(BracketPage, ScannerFieldsFollowTheScanningSwitch) {
    DemoDesk d;
    for (bool on : {true, false}) {
        d.fs->scannerfelder(on);
        for (int n : {3, 4}) {
            // Only one of the two pages is in front, and isVisible() would be false on the other.
            // isVisibleTo() asks whether the field would show if its page did.
            EXPECT_EQ(d.page(n)->scannerField()->isVisibleTo(d.page(n)), on);
            EXPECT_EQ(d.page(n)->barcodeButton()->text(), on ? "Ein" : "");
            // the switch shows its bars in both states, so it is never an empty button
            const QImage shown = d.page(n)->barcodeButton()->grab().toImage();
            // The bars are a drawing and not a text, so the picture of the button is searched for
            // dark pixels; 20 are enough.
            int dark = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x) dark += qGray(shown.pixel(x, y)) < 60;
            EXPECT_GE(dark, 20) << "page " << n << (on ? " on" : " off");
            EXPECT_FALSE(d.page(n)->scanCallBox()->isVisibleTo(d.page(n)));
        }
    }
    d.fs->armBarCode(150);
    EXPECT_TRUE(d.fs->timerBarCode()->isActive());
    EXPECT_TRUE(d.fs->timerBarCode()->isSingleShot());
    // An interval of 0 stops the timer instead of firing at once.
    d.fs->armBarCode(0);
    EXPECT_FALSE(d.fs->timerBarCode()->isActive());
}

// A discipline text longer than its field shows its beginning: the 16-place page's design text
// "Bitte Disziplin auswählen !" is wider than the field in that page's font.
TEST(BracketPage, TheDisciplineFieldShowsTheBeginningOfItsText) {
    DemoDesk d;
    d.fs->showPage(4);
    d.fs->feldanzeige_leeren();
    auto* f = d.page(4)->findChild<QLineEdit*>("disz_txt");
    ASSERT_NE(f, nullptr);
    f->setText(QStringLiteral("Bitte Disziplin auswählen !"));
    // With a text that fits, the field would show its beginning wherever the cursor stood.
    ASSERT_GT(f->fontMetrics().horizontalAdvance(f->text()), f->contentsRect().width()) << "the text must not fit";
    // A line edit puts its cursor at the end on setText() and scrolls there, so the page has to
    // move it back to 0.
    EXPECT_EQ(f->cursorPosition(), 0);
    // and after a drawing
    d.fs->cmd_vorwaerts();
    auto* shown = d.page(d.fs->currentPage())->findChild<QLineEdit*>("disz_txt");
    // An empty text would also have its cursor at 0 and prove nothing.
    EXPECT_FALSE(shown->text().isEmpty());
    EXPECT_EQ(shown->cursorPosition(), 0);
}
