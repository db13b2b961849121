/*
 * Follows a slip print from the operator's click to the preview and watches the scanner's pause on
 * the way. A test first sets the answers the desk will give to menus and questions, then clicks;
 * the whole path runs before the click returns, so the checks can follow directly. A hook catches
 * the preview and notes the data and the pause flag at that moment, and afterwards the flag must
 * be off again. The last test goes without the desk: it renders the layouts to PDF and reads texts
 * and barcodes back with outside tools.
 */
#include "bracket/lookup.h"
#include "bracket_pages/pages.h"
#include "calling/slips.h"
#include "dbf/table.h"
#include "referees/barcode_text.h"
#include "shell/barcode.h"
#include "shell/formset.h"
#include "shell/main_window.h"
#include "shell/report.h"
#include "shell/slip_layouts.h"
#include "store/run_state.h"
#include "store/startup.h"
#include "support/started_desk.h"
#include "support/test_support.h"
#include "support/tournament.h"
#include "ui/bracket_pages/bracket_page.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// What reached the preview: its layout, the scanner pause while it was open, whether Return
// would print, the slips and whether the barcode generator came with them.
struct Seen {
    QString layout;
    // A copy of the flag from the moment the preview opened, since the flag is off again by the
    // time the test looks.
    bool paused = false;
    bool enterPrints = true;
    size_t slips = 0;
    bool barcode = false;
};

// Holds the preview hook for its own lifetime. The hook keeps this and a reference to the pause
// flag, so declare the recorder after the object that owns the flag; it is then destroyed first.
class PreviewRecorder {
public:
    // The flag comes by reference because its value is wanted when a preview opens, not when the
    // recorder is made.
    explicit PreviewRecorder(const bool& pause) {
        shell::setPreviewHook(
            [this, &pause](shell::PreviewKind kind, const QString& layout, const shell::ReportData& d) {
                EXPECT_EQ(kind, shell::PreviewKind::PreviewForm);
                Seen s{layout, pause, d.enterPrints, 0, false};
                // The pointer form of any_cast gives null for a feed of another type instead of
                // throwing; the record then keeps 0 slips and no barcode.
                if (const auto* sheet = std::any_cast<shell::SlipSheet>(&d.feed)) {
                    s.slips = sheet->slips.size();
                    s.barcode = sheet->barcode != nullptr;
                }
                seen.push_back(s);
            });
    }
    // Takes the hook out again, so that a later preview does not write into a recorder that is
    // gone.
    ~PreviewRecorder() { shell::setPreviewHook({}); }
    std::vector<Seen> seen;
};

// Sends the event straight to the label. sendEvent returns when the handler is through, with menu,
// choice and preview behind it.
void rightClick(QLabel* l) {
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(3, 3), l->mapToGlobal(QPoint(3, 3)));
    QApplication::sendEvent(l, &e);
}

// A started desk with scanning switched on after the program's start.
struct Desk : testing_support::StartedDesk<> {
    Desk() : StartedDesk({true, [](StartedDesk& d) { d.settings.mit = true; }}) {
        fs->start_hauptprogramm();
        fs->p.bar_code_aktiv = true;
        // Forgets what the start displayed, so shown[0] is the first thing the test itself brings
        // up.
        desk.shown.clear();
    }
};

}  // namespace

// The slip entries of a label's name menu: "Direkt drucken" previews the slip under the pause
// with Return disarmed, "In Liste aufnehmen" collects it, "Markierung entfernen" takes the
// mark back; the marker line follows at once.
TEST(SlipWindows, NameMenuSlipEntries) {
    Desk d;
    PreviewRecorder rec(d.fs->p.bar_code_pause);
    const int n = d.readyUpperLabel();
    // 0 means that no match is ready, and the rest would have no label to click.
    ASSERT_GT(n, 0);
    // The mark is kept at the label midway between the match's two: for labels 1 and 3 that would
    // be (1 + 3) / 2 = 2.
    const int w = (n + bracket::labelTag(n, 32)) / 2;
    // A reference, so the later checks see what each click has changed in the model.
    const bracket_pages::PageModel& m = d.fs->brackets().model(3);
    QLabel* label = d.fs->bracketPage(3)->nameLabel(n);
    // The argument differs from the 150 expected after the print, so that interval should come
    // from the print and not from here.
    d.fs->armBarCode(0);

    // The pair is the menu entry and its sub-entry: under entry 8, sub-entry 0 prints, 1 collects
    // and 3 removes the mark.
    d.desk.treeChoices = {{8, 0}};
    rightClick(label);
    ASSERT_EQ(rec.seen.size(), 1u);
    EXPECT_TRUE(rec.seen[0].layout.startsWith("fox_schiri")) << rec.seen[0].layout;
    EXPECT_TRUE(rec.seen[0].layout.endsWith("_BarCode"));
    EXPECT_TRUE(rec.seen[0].paused);
    EXPECT_FALSE(rec.seen[0].enterPrints);
    EXPECT_EQ(rec.seen[0].slips, 1u);
    EXPECT_TRUE(rec.seen[0].barcode);
    // Once the preview is closed the pause is lifted and the timer runs again.
    EXPECT_FALSE(d.fs->p.bar_code_pause);
    EXPECT_TRUE(d.fs->timerBarCode()->isActive());
    EXPECT_EQ(d.fs->timerBarCode()->interval(), 150);
    EXPECT_EQ(m.V[size_t(w)], bracket_pages::kSlipPrinted);

    d.desk.treeChoices = {{8, 1}};
    rightClick(label);
    // Still the one preview from before: collecting a slip adds a record to the list and shows
    // nothing.
    EXPECT_EQ(rec.seen.size(), 1u);
    EXPECT_EQ(d.tables.cursor("schiz_einz").table().recordCount(), 1);

    d.desk.treeChoices = {{8, 3}};
    rightClick(label);
    EXPECT_EQ(m.V[size_t(w)], bracket_pages::kWhite);
    // With the mark removed, the field goes back to "*" where a third-place match is played and to
    // a blank where it is not.
    EXPECT_EQ(d.tables.cursor("dDisz").table().row(d.run.s3).str("r1"), d.settings.platz_3_spiel ? "*" : " ");

    // without scanning the plain layout, and Return prints as usual
    d.fs->p.bar_code_aktiv = false;
    d.desk.treeChoices = {{8, 0}};
    rightClick(label);
    ASSERT_EQ(rec.seen.size(), 2u);
    EXPECT_FALSE(rec.seen[1].layout.endsWith("_BarCode"));
    EXPECT_TRUE(rec.seen[1].enterPrints);
    EXPECT_FALSE(rec.seen[1].barcode);
}

// The slip button opens the slip menu without pausing the scanner; a round bar then prints
// under the pause.
TEST(SlipWindows, SlipButtonOpensTheMenu) {
    Desk d;
    PreviewRecorder rec(d.fs->p.bar_code_pause);
    // Cleared explicitly, so the pause recorded below must have been set by the print.
    d.fs->p.bar_code_pause = false;
    // the bar of the round of a ready match
    const int n = d.readyUpperLabel();
    ASSERT_GT(n, 0);
    int round = d.run.tversatz + 1;
    // The distance between a match's two labels doubles from round to round, so halving it down to
    // 2 counts the rounds. A distance of 2 leaves tversatz + 1; a distance of 8 goes 8, 4, 2 and
    // adds two more.
    for (int dist = bracket::labelTag(n, 32) - n; dist > 2; dist /= 2) ++round;
    // The menu counts from 0 and starts with "1.Runde", hence one less than the round.
    d.desk.treeChoices = {{round - 1, -1}};
    d.desk.answers = {platform::Answer::No};
    d.fs->bracketPage(3)->button(QStringLiteral("Cmd_SZetl"))->click();
    // Fatal, because the next lines read shown[0].
    ASSERT_EQ(d.desk.count("menutree"), 1);
    EXPECT_EQ(d.desk.shown[0].title, "Schiedsrichter-Zettel");
    EXPECT_EQ(d.desk.shown[0].items.value(0), "1.Runde");
    EXPECT_EQ(d.desk.shown[0].place, platform::Place::mouse(2));
    ASSERT_EQ(rec.seen.size(), 1u);
    EXPECT_TRUE(rec.seen[0].paused);
    EXPECT_GT(rec.seen[0].slips, 0u);
    EXPECT_FALSE(d.fs->p.bar_code_pause);
}

// "Direkt drucken" of the third-place box shows its slip before the scanner resumes.
TEST(SlipWindows, ThirdPlaceBoxPrintsUnderThePause) {
    testing_support::TempFolder dir;
    testing_support::Tournament t(dir.path());
    t.participants(16).discipline("E_A", "Herren", 16);
    const int anf = t.fullBlock("E_A", 16, 16);
    // Three rounds bring 16 players down to 8, 4 and 2. The semi-finals are then played, so both
    // players for third place are known.
    t.playRound(anf, 16, 1).playRound(anf, 16, 2).playRound(anf, 16, 3);
    // Closed first, because the start below works on the same tables.
    t.closeAll();
    store::RunState run;
    ASSERT_TRUE(store::startTables(t.tables(), t.settings(), run, t.desk(), t.clock()));
    t.settings().platz_3_spiel = true;
    t.settings().mit = true;
    shell::Formset1 fs(t.tables(), t.settings(), run, t.desk(), t.clock());
    fs.Form1()->show();
    fs.start_hauptprogramm();
    fs.p.bar_code_aktiv = true;
    // The label clicked below belongs to page 4, so the test stops if another page is in front.
    ASSERT_EQ(fs.currentPage(), 4);
    PreviewRecorder rec(fs.p.bar_code_pause);
    // In this box's menu the slip entries hang under entry 6, not 8 as on the label in the first
    // test.
    t.desk().treeChoices = {{6, 0}};
    rightClick(fs.bracketPage(4)->nameLabel(65));
    ASSERT_EQ(rec.seen.size(), 1u);
    EXPECT_EQ(rec.seen[0].layout, "fox_schiri3_BarCode");
    EXPECT_TRUE(rec.seen[0].paused);
    EXPECT_FALSE(rec.seen[0].enterPrints);
    EXPECT_EQ(rec.seen[0].slips, 1u);
    EXPECT_FALSE(fs.p.bar_code_pause);
    // The print's mark is kept in the table, in the record sixteen after the block's start.
    EXPECT_EQ(t.tables().cursor("dDisz").table().row(anf + 16).str("r1"), "#");
}

// A page of each layout as a PDF file: the texts come out whole.
TEST(SlipWindows, EveryLayoutRendersToPdf) {
    // No formset is built here, so the test registers the layouts itself.
    shell::registerSlipLayouts();
    testing_support::TempFolder dir;
    referees::Slip s;
    s.runde = QStringLiteral("um Platz 3.");
    s.gruppe = QStringLiteral("Damen B");
    s.name_a = QStringLiteral("Schneider Anna");
    s.name_b = QStringLiteral("Meier Carla");
    s.verein_a = QStringLiteral("TTC Nord");
    s.nr_a = 1;
    s.nr_b = 25;
    s.tisch = QStringLiteral("___");
    s.barcode = QStringLiteral("AAABACF-A");
    for (const char* layout : {"fox_schiri3", "fox_schiri4", "fox_schiri3_BarCode", "fox_schiri4_BarCode"}) {
        shell::SlipSheet sheet;
        // The sheet is given no barcode generator in this loop, yet the codes are expected further
        // down: the _BarCode layouts must manage without one.
        for (int i = 1; i <= 9; ++i) {  // eight to a page, the ninth on the second
            // push_back copies the slip, so one object can be reused with a new code each time; it
            // leaves the loop with the ninth code.
            s.barcode = referees::schiri_barcode("E_A", i, 100 + i, QLatin1Char('A'));
            sheet.slips.push_back(s);
        }
        shell::ReportData data;
        // The feed holds a copy of the sheet, so the slips must be complete before this line.
        data.feed = sheet;
        const QString file = dir.file(QString::fromLatin1(layout) + ".pdf");
        ASSERT_TRUE(shell::renderToPdf(QString::fromLatin1(layout), data, file)) << layout;
        EXPECT_TRUE(dir.read(QString::fromLatin1(layout) + ".pdf").startsWith("%PDF")) << layout;
        // QFile::copy does not overwrite, so a file from an earlier run has to go first.
        QFile::remove(QStringLiteral("/tmp/%1.pdf").arg(QString::fromLatin1(layout)));
        QFile::copy(file, QStringLiteral("/tmp/%1.pdf").arg(QString::fromLatin1(layout)));
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
        ASSERT_TRUE(text.waitForFinished(20000)) << "pdftotext missing: scripts/install-deps.sh installs poppler-utils";
        const QString out = QString::fromUtf8(text.readAllStandardOutput());
        for (const char* whole : {"Damen B", "um Platz 3.", "Schneider Anna", "Meier Carla", "TTC Nord", "Tisch:___",
                                  "Schiedsrichter:", "Sieger:"})
            EXPECT_EQ(out.count(QString::fromUtf8(whole)), 9) << layout << " " << whole;
        // pdftotext ends each page with a form feed, so two pages give two.
        EXPECT_EQ(out.count(QLatin1Char('\f')), 2) << layout << ": two pages";
        const bool four = QString::fromLatin1(layout).contains('4');
        EXPECT_EQ(out.count(four ? "4 Gewinnsätze" : "3 Gewinnsätze"), 9) << layout;

        // the first page as a 300 dpi printer gets it: every barcode on it reads back
        QProcess ppm;
        // pdftoppm adds the page number to the name it is given, which is why the next call reads
        // a file ending in -1.png.
        ppm.start(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-f"), QStringLiteral("1"),
                   QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-gray"), QStringLiteral("-png"), file,
                   dir.file(QString::fromLatin1(layout))});
        ASSERT_TRUE(ppm.waitForFinished(20000));
        QProcess z;
        z.start(QStringLiteral("zbarimg"),
                {QStringLiteral("--quiet"), dir.file(QString::fromLatin1(layout) + "-1.png")});
        ASSERT_TRUE(z.waitForFinished(20000));
        QStringList codes = QString::fromLatin1(z.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        // The reader reports codes in the order it finds them. Just this side is sorted, so the
        // expected texts for 1 to 8 must already come in rising order.
        codes.sort();
        QStringList expected;
        // For the plain layouts the list stays empty, so a barcode printed there by mistake would
        // fail too.
        if (QString::fromLatin1(layout).endsWith("_BarCode"))
            for (int i = 1; i <= 8; ++i)
                expected << "CODE-39:" + referees::schiri_barcode("E_A", i, 100 + i, QLatin1Char('A'));
        EXPECT_EQ(codes, expected) << layout;
    }
    // the preview window as the operator sees it
    shell::SlipSheet sheet;
    // Three slips, fewer than the eight that fit, so one page is expected.
    sheet.slips.assign(3, s);
    shell::Barcode39 coder;
    // The sheet keeps a pointer. The coder is declared before the window and so outlives it.
    sheet.barcode = &coder;
    shell::ReportData data;
    data.feed = sheet;
    shell::PreviewWindow w(shell::PreviewKind::PreviewForm,
                           *shell::LayoutRegistry::instance().find("fox_schiri4_BarCode"), data);
    w.show();
    w.preview()->updatePreview();
    EXPECT_EQ(w.preview()->pageCount(), 1);
    w.grab().save(QStringLiteral("/tmp/slip_preview.png"));
}
