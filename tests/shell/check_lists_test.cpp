// The check lists of the results export reached through the further-functions menu of a
// started demo tournament: the preview each list opens, and the scanner and the bracket table
// afterwards.
#include "dbf/table.h"
#include "shell/formset.h"
#include "shell/report.h"
#include "store/tables.h"
#include "support/ko_export_fixture.h"
#include "support/started_desk.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Starts the demo tournament and stands in for the operator: choose() picks one list from the
// menu, the hook records what that list would show, and expectResumedOn() checks the state it left
// behind. The hook keeps a pointer to this object, so a Desk has to stay where it was built.
struct Desk : testing_support::StartedDesk<> {
    Desk() : StartedDesk({true, {}}) {
        fs->start_hauptprogramm();
        fs->p.bar_code_aktiv = true;
        fs->p.turnier_name = "Stadtmeisterschaft 2026";
        desk.shown.clear();
        // The cursor is read inside the hook because the list's table is closed again by the time
        // menu_sonstiges() returns, as expectResumedOn() checks. Whatever a test wants from it,
        // such as the alias or the row count, has to be copied into the Preview here.
        shell::setPreviewHook([this](shell::PreviewKind kind, const QString& layout, const shell::ReportData& data) {
            Preview p{kind,
                      layout,
                      data.values.value("prompt").toString(),
                      data.values.value("turnier").toString(),
                      data.cursor ? data.cursor->alias() : QString(),
                      0,
                      shell::previewHeading(layout, data),
                      shell::proposedPdfName(layout, data)};
            if (data.cursor) data.cursor->forEach([&](const dbf::Row&) { ++p.rows; });
            previews.push_back(p);
        });
    }
    // The hook is set outside this object and captures it, so it is cleared here; left in place, a
    // later preview would call into a destroyed Desk.
    ~Desk() { shell::setPreviewHook({}); }

    // Plain copies of what the list handed over; alias stays empty and rows stays 0 when it came
    // without a cursor.
    struct Preview {
        shell::PreviewKind kind;
        QString layout, prompt, turnier, alias;
        int rows;
        QString heading, pdf;
    };
    std::vector<Preview> previews;

    // The entry of "Click-TT Datei erstellen.(nur KO)" for the list, as its button opens the menu.
    void choose(int code) {
        // Both records start empty for each choice, so the counts a test reads belong to this one
        // list.
        previews.clear();
        desk.shown.clear();
        // Item 17 of the menu, then the list's place in its sub popup: code 201 gives 201 - 199 =
        // 2, and 206 gives 7.
        desk.treeChoices = {{17, code - 199}};
        // The scanner is armed and then halted before the menu runs, so a running timer afterwards
        // can only come from the menu's own resumption.
        fs->armBarCode(0);
        fs->barcode_anhalten();
        fs->menu_sonstiges();
    }
    // The scanner's focus timer runs again, and the bracket pages still have their table where
    // they left it.
    void expectResumedOn(int dDiszRecno) {
        // The assertion on dDisz leaves only this helper, not the test that called it; it stands
        // before the cursor is fetched because the position can be compared only on an open table.
        EXPECT_FALSE(fs->p.bar_code_pause);
        EXPECT_TRUE(fs->timerBarCode()->isActive());
        EXPECT_EQ(fs->timerBarCode()->interval(), 150);
        ASSERT_TRUE(tables.isOpen("dDisz"));
        EXPECT_EQ(tables.cursor("dDisz").recno(), dDiszRecno);
        EXPECT_EQ(fs->p.m_disz, QString("E_A"));
        // None of the three tables the lists read may stay open, whether or not a preview came up.
        for (const char* a : {"EE", "akV", "Dopp_Fehler"}) EXPECT_FALSE(tables.isOpen(a)) << a;
    }
};

// A match that went into the upload file.
testing_support::ExportMatch takenOver() {
    // With both ids set, this match belongs to list 201. The layout test pairs it with a match
    // lacking the first id and expects one row per list, so a changed value here can shift a row
    // into another list.
    testing_support::ExportMatch over;
    over.spiel = 1;
    over.name_a = "Übernommen";
    over.name_b = "Gegner";
    over.saetze = 31;
    over.ok = 3;
    over.ak_tour = 3;
    over.idA().idB();
    return over;
}

}  // namespace

TEST(CheckListWindow, BeforeTheFirstExportAndAfterAnEmptyOneTheMenuResumesScanning) {
    Desk d;
    const int recno = d.tables.cursor("dDisz").recno();
    // The loop ends at 205 because list 206 reads Dopp_Fehler, which the other tests write with a
    // helper of its own.
    for (int code = 201; code <= 205; ++code) {
        SCOPED_TRACE(code);
        d.choose(code);
        EXPECT_TRUE(d.previews.empty());
        EXPECT_EQ(d.desk.count("message"), 0);
        d.expectResumedOn(recno);
    }
    // An export without matches changes the outcome: before it the lists stay silent, after it
    // each of the five answers with one message and still no preview.
    testing_support::writeExport(d.dir.path(), {});
    for (int code = 201; code <= 205; ++code) {
        SCOPED_TRACE(code);
        d.choose(code);
        EXPECT_TRUE(d.previews.empty());
        // Asserted, not just expected, because the next line reads element 0.
        ASSERT_EQ(d.desk.count("message"), 1);
        EXPECT_EQ(d.desk.messages()[0].text, "Bitte XML-Datei neu erstellen !");
        d.expectResumedOn(recno);
    }
}

TEST(CheckListWindow, EachListOpensItsLayoutInItsPreviewWindow) {
    Desk d;
    using K = shell::PreviewKind;
    const testing_support::ExportMatch over = takenOver();
    // The counterpart to takenOver(): only the second player gets an id, which leaves the match
    // out of list 201 and in the list of matches not taken over.
    testing_support::ExportMatch open;
    open.spiel = 2;
    open.name_a = "Ohne Id";
    open.name_b = "Mit Id";
    open.saetze = 30;
    open.idB();
    testing_support::writeExport(d.dir.path(), {over, open});
    testing_support::writeDoppFehler(d.dir.path(), {{"Falsch", "Gepaart", "P1", "P2", true}});
    // The position is noted before any menu opens and compared after each list, so one list moving
    // the cursor shows up under its own code.
    const int recno = d.tables.cursor("dDisz").recno();

    const struct {
        int code;
        K kind;
        const char* layout;
        const char* prompt;
        const char* alias;
    } cases[] = {
        {201, K::Preview2_Form, "Einzelergebn_1", "übernommene Spiele", "EE"},
        {202, K::Preview2_Form, "Einzelergebn_2", "nicht übernommene Spiele", "EE"},
        {203, K::PreviewForm, "No_Export_Tln", "Teiln. ohne Click-TT Daten", "akV"},
        {204, K::PreviewForm, "No_Export_Ak", "verschiedene Altersklassen", "akV"},
        {205, K::Preview2_Form, "Einzelergebn_4", "Altersklasse nicht im Click-tt", "EE"},
        {206, K::PreviewForm, "ctt_Dopp_fehler", "Doppel-Meldefehler Click-tt", "Dopp_Fehler"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        d.choose(c.code);
        ASSERT_EQ(d.previews.size(), 1u);
        const auto& p = d.previews[0];
        EXPECT_EQ(p.kind, c.kind);
        EXPECT_EQ(p.layout, c.layout);
        EXPECT_EQ(p.prompt, QString::fromUtf8(c.prompt));
        EXPECT_EQ(p.turnier, "Stadtmeisterschaft 2026");
        EXPECT_EQ(p.alias, c.alias);
        // The export holds two matches, so a single row also shows that the list filtered them;
        // without a filter an EE list would count 2.
        EXPECT_EQ(p.rows, 1);
        // Heading and file name are both built from the prompt: for 201 they are "Click-TT
        // Prüfliste: übernommene Spiele" and "Prüfliste übernommene Spiele.pdf".
        EXPECT_EQ(p.heading, QStringLiteral("Click-TT Prüfliste: ") + QString::fromUtf8(c.prompt));
        EXPECT_EQ(p.pdf, QStringLiteral("Prüfliste ") + QString::fromUtf8(c.prompt) + QStringLiteral(".pdf"));
        EXPECT_NE(shell::LayoutRegistry::instance().find(c.layout), nullptr);
        EXPECT_EQ(d.desk.count("message"), 0);
        d.expectResumedOn(recno);
    }
}

// The lists open in the program's preview windows, where every other preview opens: at the top
// left of the screen, without a title bar, with the list named in the heading.
TEST(CheckListWindow, ARealPreviewStandsWhereEveryPreviewStandsAndNamesItsList) {
    Desk d;
    const testing_support::ExportMatch over = takenOver();
    testing_support::writeExport(d.dir.path(), {over});
    testing_support::writeDoppFehler(d.dir.path(), {{"Falsch", "Gepaart", "P1", "P2", true}});
    // Desk's constructor has installed the recording hook, so it is removed after that and before
    // choose(); otherwise no real window would open.
    shell::setPreviewHook({});
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const struct {
        int code;
        shell::PreviewKind kind;
        const char *name, *heading;
    } cases[] = {
        {201, shell::PreviewKind::Preview2_Form, "Preview2_Form", "Click-TT Prüfliste: übernommene Spiele"},
        {206, shell::PreviewKind::PreviewForm, "PreviewForm", "Click-TT Prüfliste: Doppel-Meldefehler Click-tt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        bool seen = false;
        // The preview is modal and holds choose() until it closes, so the checks are queued
        // beforehand and run from the preview's own event loop. Closing the window at the end lets
        // choose() return, which also keeps the captured locals alive for the whole callback.
        QTimer::singleShot(100, [&] {
            QWidget* w = QApplication::activeModalWidget();
            ASSERT_NE(w, nullptr);
            seen = true;
            EXPECT_EQ(w->objectName(), c.name);
            EXPECT_EQ(w->geometry(), shell::previewGeometry(c.kind, screen));
            EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
            EXPECT_TRUE(w->isWindow());
            auto* heading = w->findChild<QLabel*>("Lbl_Titel");
            ASSERT_NE(heading, nullptr);
            EXPECT_EQ(heading->text(), QString::fromUtf8(c.heading));
            w->grab().save(QStringLiteral("/tmp/check_list_%1.png").arg(c.code));
            w->close();
        });
        d.choose(c.code);
        // Fails when the callback met no modal window, a case in which its other checks would not
        // have run.
        EXPECT_TRUE(seen);
    }
}
