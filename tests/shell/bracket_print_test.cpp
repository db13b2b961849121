// The printed bracket in the program: the print button, the main window's method with its
// preview seam, and the two layouts rendered to PDF and read back with pdftotext.
#include "output/bracket_print.h"
#include "bracket/block.h"
#include "bracket/selection.h"
#include "bracket_pages/pages.h"
#include "shell/bracket_layouts.h"
#include "shell/report.h"
#include "store/definitions.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "support/pdf_read.h"
#include "support/started_desk.h"
#include "support/test_support.h"
#include "support/tournament.h"
#include "ui/bracket_pages/bracket_page.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using output::PrintPage;

namespace {

struct Previewed {
    shell::PreviewKind kind;
    QString layout;
    PrintPage page;
    bool paused;  // the focus timer's pause while the page was shown
    QString alias;
    QString heading, pdf;
};

// Records every preview while it lives; the window is back afterwards.
struct PreviewRecorder {
    std::vector<Previewed> shown;
    explicit PreviewRecorder(const bool* pause) {
        shell::setPreviewHook(
            [this, pause](shell::PreviewKind kind, const QString& layout, const shell::ReportData& d) {
                const auto* page = std::any_cast<PrintPage>(&d.feed);
                shown.push_back({kind, layout, page ? *page : PrintPage{}, pause && *pause,
                                 d.cursor ? d.cursor->alias() : QString(), shell::previewHeading(layout, d),
                                 shell::proposedPdfName(layout, d)});
            });
    }
    ~PreviewRecorder() { shell::setPreviewHook({}); }
};

}  // namespace

// The print button of both bracket pages and the four print entries of the further-functions
// menu (reached through its button, as the operator does).
TEST(BracketPrintWindow, ButtonAndMenuPreviewEveryPageAndResumeTheTimer) {
    testing_support::StartedDesk<> d({.demo = true, .beforeWindow = {}});
    d.settings.mbarcode_ein = true;
    d.fs->start_hauptprogramm();
    d.fs->p.bar_code_aktiv = true;
    ASSERT_TRUE(d.fs->brackets().shown());
    PreviewRecorder rec(&d.fs->p.bar_code_pause);
    const struct {
        const char* what;
        int page;
        const char* button;
        platform::MenuChoice entry;  // of the menu, for Cmd_SMenu
        bool ergebnis, uhr, analyse;
    } callers[] = {
        {"print button, 32 places", 3, "Cmd_Druck", {}, true, false, false},
        {"print button, 16 places", 4, "Cmd_Druck", {}, true, false, false},
        {"menu: names only", 3, "Cmd_SMenu", {5, 0}, false, false, false},
        {"menu: with results", 3, "Cmd_SMenu", {5, 1}, true, false, false},
        {"menu: with results, table and time", 4, "Cmd_SMenu", {5, 2}, true, true, false},
        {"menu: all data for analysis", 3, "Cmd_SMenu", {5, 3}, false, false, true},
    };
    for (const auto& c : callers) {
        rec.shown.clear();
        d.fs->armBarCode(0);
        d.desk.treeChoices = {c.entry};
        d.fs->bracketPage(c.page)->button(c.button)->click();
        const int nbild = d.fs->p.m_bild.value_or(0);
        ASSERT_EQ(int(rec.shown.size()), output::pagesFor(nbild)) << c.what;
        for (const Previewed& p : rec.shown) {
            EXPECT_EQ(p.kind, shell::PreviewKind::PreviewForm) << c.what;
            EXPECT_EQ(p.layout, output::layoutFor(nbild)) << c.what;
            EXPECT_EQ(p.alias, "ko_feld") << c.what;
            EXPECT_TRUE(p.paused) << c.what;
            EXPECT_FALSE(p.page.setzen) << c.what;
            EXPECT_EQ(p.page.mit_ergebnis, c.ergebnis) << c.what;
            EXPECT_EQ(p.page.mit_uhr, c.uhr) << c.what;
            EXPECT_EQ(p.page.mit_analyse, c.analyse) << c.what;
            EXPECT_EQ(p.page.ueschr1, d.fs->p.m_bem.value_or("")) << c.what;
        }
        EXPECT_FALSE(d.fs->p.bar_code_pause) << c.what;
        EXPECT_TRUE(d.fs->timerBarCode()->isActive()) << c.what;
        EXPECT_EQ(d.fs->timerBarCode()->interval(), 150) << c.what;
        EXPECT_FALSE(d.tables.isOpen("ko_feld")) << c.what;
    }
}

// A print shown page by page names each page in the preview's heading and in the PDF it
// proposes, so that saving page after page keeps every page; a one-page print names the field.
TEST(BracketPrintWindow, EachPreviewNamesWhatItPrintsAndItsPage) {
    testing_support::StartedDesk<> d({.demo = true, .beforeWindow = {}});
    d.fs->start_hauptprogramm();
    PreviewRecorder rec(nullptr);
    const struct {
        const char* code;
        int page;
        QStringList headings, pdfs;
    } cases[] = {
        {"E_A",
         3,
         {"KO-Feld Herren – Seite 1", "KO-Feld Herren – Seite 2", "KO-Feld Herren – Seite 3",
          "KO-Feld Herren – Seite 4"},
         {"Herren_Seite_01.pdf", "Herren_Seite_02.pdf", "Herren_Seite_03.pdf", "Herren_Seite_04.pdf"}},
        {"E_C", 4, {"KO-Feld Jugend"}, {"Jugend.pdf"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_TRUE(bracket::Disz_x_wahl(d.fs->ctx(), d.tables.cursor("ko_disz"), c.code));
        rec.shown.clear();
        d.fs->bracketPage(c.page)->button("Cmd_Druck")->click();
        QStringList headings, pdfs;
        for (const Previewed& p : rec.shown) {
            headings << p.heading;
            pdfs << p.pdf;
        }
        EXPECT_EQ(headings, c.headings);
        EXPECT_EQ(pdfs, c.pdfs);
    }
}

// The seeding page's popup calls the method with its four kinds (setzen true); the time plan
// with table and time. Every call reaches the print with its arguments and resumes the timer.
TEST(BracketPrintWindow, EveryCallerReachesThePrintWithItsArguments) {
    testing_support::StartedDesk<> d({.demo = true, .beforeWindow = {}});
    d.fs->start_hauptprogramm();
    d.fs->p.bar_code_aktiv = true;
    // a seeding copy of 32 places
    dbf::Table& copy = d.tables.create("SetzDisz", store::def::zeit()).table();
    for (int k = 1; k <= 32; ++k) copy.row(copy.appendBlank()).setNum("setz_nr", k);
    d.fs->p.s_feld = 32;
    d.fs->p.s_bem = "Setzfeld";
    PreviewRecorder rec(&d.fs->p.bar_code_pause);
    const struct {
        bool setzen, ergebnis, uhr, analyse;
    } calls[] = {
        {true, false, false, false}, {true, true, false, false},  {true, true, true, false},
        {true, false, false, true},  {false, false, true, false}, {false, false, false, false},
    };
    for (const auto& c : calls) {
        rec.shown.clear();
        d.fs->armBarCode(0);
        d.fs->barcode_anhalten();
        d.fs->dru16er_feld(c.setzen, c.ergebnis, c.uhr, c.analyse);
        ASSERT_FALSE(rec.shown.empty());
        const PrintPage& p = rec.shown[0].page;
        EXPECT_EQ(p.setzen, c.setzen);
        EXPECT_EQ(p.mit_ergebnis, c.ergebnis);
        EXPECT_EQ(p.mit_uhr, c.uhr);
        EXPECT_EQ(p.mit_analyse, c.analyse);
        EXPECT_EQ(p.ueschr1, c.setzen ? "Setzfeld" : d.fs->p.m_bem.value_or(""));
        EXPECT_EQ(p.nbild, c.setzen ? 32 : d.fs->p.m_bild.value_or(0));
        EXPECT_FALSE(d.fs->p.bar_code_pause);
        EXPECT_EQ(d.fs->timerBarCode()->interval(), 150);
    }
}

namespace {

// Names as long as their fields allow, so the print shows it keeps them whole.
const char* const kNames[] = {"Schmidt-Müller", "Özdemir", "Wagner",     "Hoffmann-Krüger",
                              "Bauer",          "Schulze", "Zimmermann", "Lehmann"};
const char* const kVornamen[] = {"Maximilian", "Anna", "Jörg", "Friederike", "Lu", "Karl-Heinz"};
const char* const kVereine[] = {"TTC Rot-Weiß B", "SV Au", "TSV 1860 Nord", "", "DJK Süd"};
const char* const kVerbaende[] = {"BV Ob", "", "Mfr", "OBB"};

void realisticNames(testing_support::Tournament& t, int n) {
    t.participants(n);
    dbf::Table& teiln = t.tables().cursor("ko_teiln").table();
    for (int i = 1; i <= n; ++i) {
        dbf::Row r = teiln.row(i);
        r.setStr("name",
                 QString::fromUtf8(kNames[i % 8]).left(i % 3 == 0 ? 14 : 9) + (i % 3 == 0 ? "" : QString::number(i)));
        r.setStr("vorname", QString::fromUtf8(kVornamen[i % 6]));
        r.setStr("verein", QString::fromUtf8(kVereine[i % 5]));
        r.setStr("verband", QString::fromUtf8(kVerbaende[i % 4]));
    }
}

// The text of one PDF page as pdftotext reads it, blanks run together.
QString pageText(const QString& pdf, int page) {
    QProcess p;
    p.start("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
    if (!p.waitForFinished(20000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

using testing_support::pdfPages;

// Every text the page was fed that its layout shows.
QStringList fedTexts(const PrintPage& p, bool lastPage) {
    QStringList texts{p.ueschr0.simplified(), p.ueschr1.simplified()};
    if (!p.final_tln.trimmed().isEmpty()) texts << p.final_tln;
    const int first = 32 * (p.nseite - 1);
    for (int r = 1; r <= 32; ++r) {
        const output::PrintRow& row = p.a[size_t(r - 1)];
        texts << row.name.simplified();
        if (first + r == p.nbild) continue;  // the third-place row: in its block
        texts << row.winner.simplified() << row.result.simplified() << row.tisch << row.uhr;
    }
    if (lastPage)
        texts << p.pl3.oben.simplified() << p.pl3.unten.simplified() << p.pl3.sieger.simplified() << p.pl3.ergebnis;
    texts.removeAll(QString());
    return texts;
}

struct Rendered {
    std::vector<PrintPage> pages;
    QString layout;
};

void expectEveryTextOnItsPage(const Rendered& r, const QString& pdf) {
    ASSERT_EQ(pdfPages(pdf), int(r.pages.size()));
    for (size_t i = 0; i < r.pages.size(); ++i) {
        const QString text = pageText(pdf, int(i) + 1);
        ASSERT_FALSE(text.isEmpty()) << "pdftotext read nothing from page " << i + 1;
        for (const QString& fed : fedTexts(r.pages[i], i + 1 == r.pages.size()))
            EXPECT_TRUE(text.contains(fed)) << "page " << i + 1 << " lacks \"" << fed << "\"";
    }
}

struct Shown {
    QString heading, name;
    int n, anf;
    bool dopp;
};

// The discipline shown as the bracket pages show it, printed with results, tables and times
// into a PDF in the test's folder; every fed text is looked for on its page, and the pages are
// rendered as pictures /tmp/<name>-<page>.png to be looked at.
Rendered printToPdf(const testing_support::TempFolder& dir, testing_support::Tournament& t, const Shown& shown,
                    const QString& name) {
    store::FormsetState view;
    store::RunState run;
    view.turnier_name = shown.heading;
    view.m_bem = shown.name;
    view.m_feld = view.m_bild = shown.n;
    view.anf = shown.anf;
    view.dopp = shown.dopp;
    Rendered out;
    output::PrintContext ctx{t.env(run, view), shell::narrowTextWidth, {}, {}};
    ctx.preview = [&out](const QString& layout, const PrintPage& page, dbf::Cursor&) {
        out.layout = layout;
        out.pages.push_back(page);
    };
    output::dru16er_feld(ctx, false, true, true, false);
    shell::registerBracketLayouts();
    shell::ReportData data;
    data.feed = out.pages;
    const QString pdf = dir.file(name + ".pdf");
    EXPECT_TRUE(shell::renderToPdf(out.layout, data, pdf));
    expectEveryTextOnItsPage(out, pdf);
    QProcess::execute("pdftoppm", {"-r", "110", "-png", pdf, "/tmp/" + name});
    return out;
}

}  // namespace

TEST(BracketPrintPdf, A64FieldWithResultsTablesAndTimes) {
    testing_support::TempFolder dir;
    testing_support::Tournament t(dir.path());
    t.settings().platz_3_spiel = true;
    realisticNames(t, 64);
    const int anf = t.fullBlock("E_A", 64, 61);  // three byes
    for (int round = 1; round <= 5; ++round) {
        const int step = 1 << round;
        for (int k = step / 2; k < 64; k += step) t.decide(anf, k, (k / step) % 3 != 1, "5,-7,9,11");
    }
    dbf::Table& z = t.zeit();
    z.row(anf + 32).setStr("t_1", " 3");  // the final at table 3, 16:30
    z.row(anf + 32).setStr("z_1", "1630");
    // the third place decided
    const dbf::Row semiLoser = z.row(anf + 8);
    z.row(anf + 64).setNum("g_nr1", double(semiLoser.integer("g_nr1")));
    z.row(anf + 64).setStr("gew", semiLoser.str("gew"));
    z.row(anf + 64).setStr("ergebnis", "8,-9,10");
    const Rendered r = printToPdf(dir, t, {"Kreismeisterschaft Nord 2026", "Herren A", 64, anf, false}, "ko_print_64");
    EXPECT_EQ(r.pages.size(), 2u);
    EXPECT_EQ(r.layout, "32_256er");
}

TEST(BracketPrintPdf, A512DoublesFieldWithResultsTablesAndTimes) {
    testing_support::TempFolder dir;
    testing_support::Tournament t(dir.path());
    t.settings().platz_3_spiel = true;
    realisticNames(t, 960);
    std::vector<bracket::Entrant> pairs;
    dbf::Table& teiln = t.tables().cursor("ko_teiln").table();
    int pairNo = 0;
    for (int k = 1; k <= 512; ++k) {
        if (k % 16 == 5) {  // 32 byes
            pairs.push_back({});
            continue;
        }
        const int a = ++pairNo, b = a + 480;
        pairs.push_back({a, b, bracket::pairText(teiln.row(a).str("name"), teiln.row(b).str("name"))});
    }
    dbf::Table& z = t.zeit();
    const int anf = bracket::appendBlock(z, "D_A", 512, pairs, true);
    for (int round = 1; round <= 4; ++round) {
        const int step = 1 << round;
        for (int k = step / 2; k < 512; k += step) {
            if (round == 4 && (k / step) % 2 == 1) {  // half of round 4 still open, at a table
                z.row(anf + k).setStr("t_1", QString::number(k % 12 + 1).rightJustified(2));
                z.row(anf + k).setStr("z_1", "1945");
                continue;
            }
            t.decide(anf, k, k % 3 != 0, round == 1 ? "3,4,5" : "-9,11,8,7");
        }
    }
    const Rendered r = printToPdf(dir, t, {"Bezirksmeisterschaft", "Doppel Herren", 512, anf, true}, "ko_print_512d");
    EXPECT_EQ(r.pages.size(), 16u);
}

// The small layout, with the champion and the third place decided.
TEST(BracketPrintPdf, A16FieldOnItsOwnLayout) {
    testing_support::TempFolder dir;
    testing_support::Tournament t(dir.path());
    t.settings().platz_3_spiel = true;
    realisticNames(t, 16);
    const int anf = t.fullBlock("E_A", 16, 15);
    t.playRound(anf, 16, 1).playRound(anf, 16, 2).playRound(anf, 16, 3).decide(anf, 8, false, "-5,8,-9,11,3");
    dbf::Table& z = t.zeit();
    z.row(anf + 6).setStr("t_1", "11");  // table and time of a decided match: only the analysis shows them
    z.row(anf + 6).setStr("z_1", "1015");
    const dbf::Row loser = z.row(anf + 6);
    z.row(anf + 16).setNum("g_nr1", double(loser.integer("g_nr1")));
    z.row(anf + 16).setStr("gew", loser.str("gew"));
    z.row(anf + 16).setStr("ergebnis", "7,7,7");
    z.row(anf + 16).setStr("t_1", " 2");
    const Rendered r = printToPdf(dir, t, {"", "Jugend U15", 16, anf, false}, "ko_print_16");
    EXPECT_EQ(r.pages.size(), 1u);
    EXPECT_EQ(r.layout, "16er0");
    EXPECT_FALSE(pageText(dir.file("ko_print_16.pdf"), 1).contains("T 11"));
}

// Without the narrow face the pair cut would measure in some wide fallback and cut other texts
// than the desk does.
TEST(BracketPrintPdf, TheNarrowFaceIsInstalledAndMeasuresAtTwelvePixels) {
    const QString family = shell::narrowFamily();
    EXPECT_EQ(QFontInfo(QFont(family)).family(), family);
    const int narrow = shell::narrowTextWidth("Schmidt-Müller/Hoffmann");
    QFont wide("DejaVu Sans");
    wide.setPixelSize(12);
    EXPECT_LT(narrow, QFontMetrics(wide).horizontalAdvance("Schmidt-Müller/Hoffmann") * 0.9);
    EXPECT_GT(narrow, 23 * 4);  // 23 characters of about 5 pixels
    EXPECT_LT(narrow, 23 * 6);
}
