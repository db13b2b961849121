// The window that writes several disciplines into one HTML file, on a started tournament with
// a small discipline table, and the echo window of the pages.
#include "output/html_choice.h"
#include "bracket/block.h"
#include "dbf/codepage.h"
#include "dbf/table.h"
#include "shell/formset.h"
#include "shell/main_window.h"
#include "store/tables.h"
#include "support/html_grid.h"
#include "support/started_desk.h"
#include "ui/output/html_choice_window.h"
#include "ui/output/html_code_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// code finds the ko_disz record, name becomes its bemerkung, and feld decides both akt and whether
// a block is written to zeit.
struct Discipline {
    const char* code;
    const char* name;
    int feld;  // 0: no bracket
};

// Singles row 1 without a name, a name without a bracket in each container, three brackets.
const Discipline kDisciplines[] = {
    {"E_A", "", 0},          {"E_B", "Damen", 32},         {"E_C", "Jugend", 0},
    {"E_D", "Senioren", 64}, {"D_A", "Herren-Doppel", 16}, {"D_B", "Mixed", 0},
};

void writeFixture(store::Tables& tables) {
    // The 64 participants cover the numbers the brackets use: singles go up to 32, and the 16
    // pairs take 1 to 32 as well.
    dbf::Cursor& t = tables.use("ko_teiln");
    for (int i = 1; i <= 64; ++i) {
        dbf::Row r = t.table().row(t.table().appendBlank());
        r.setNum("lfd_nr", i);
        r.setStr("name", QString("Name%1").arg(i));
        r.setStr("vorname", QString("Vorname%1").arg(i));
    }
    dbf::Cursor& k = tables.use("ko_disz");
    dbf::Table& zeit = tables.use("zeit", "dDisz").table();
    for (const Discipline& d : kDisciplines) {
        // The records of ko_disz already exist, so the code is looked up and nothing is appended.
        for (int r = 1; r <= k.table().recordCount(); ++r) {
            dbf::Row row = k.table().row(r);
            if (row.trimmed("disz") != d.code) continue;
            row.setStr("bemerkung", d.name);
            row.setLogic("akt", d.feld > 0);
            row.setNum("feld", d.feld);
        }
        // A discipline without a bracket ends here with its name alone, which gives the window a
        // caption it must show but not let anyone tick.
        if (d.feld == 0) continue;
        std::vector<bracket::Entrant> e;
        const bool doppel = QString(d.code).startsWith("D_");
        // Senioren has a field of 64 but gets 32 entrants, so half its places stay without one. In
        // the doubles, entrant i stands for persons 2i - 1 and 2i: the first pair is 1 and 2, the
        // last of 16 is 31 and 32.
        for (int i = 1; i <= std::min(d.feld, 32); ++i)
            e.push_back(
                doppel ? bracket::Entrant{2 * i - 1, 2 * i,
                                          bracket::pairText(QString("Name%1").arg(2 * i - 1),
                                                            QString("Name%1").arg(2 * i))}
                       : bracket::Entrant{
                             i, 0, bracket::singlesText(i, QString("Name%1").arg(i), QString("Vorname%1").arg(i))});
        bracket::appendBlock(zeit, d.code, d.feld, e, false);
    }
}

struct Desk : testing_support::StartedDesk<> {
    int pagesCalled = 0;
    Desk() : StartedDesk({.demo = false, .beforeWindow = [](StartedDesk& d) { writeFixture(d.tables); }}) {
        fs->p.turnier_name = "Kreismeisterschaft";
        desk.shown.clear();
    }
    // The page callback holds a pointer to this Desk, so the Desk must outlive the window. The
    // tests declare it first, and so it is destroyed last.
    ui::HtmlChoiceWindow::Env env() {
        return {{tables, settings, run, view, desk, clock},
                [this](dbf::Cursor& a, const QString& path, const QString& title, int n, bool dopp, bool append) {
                    // Counted before the call, so a page that fails is counted too.
                    ++pagesCalled;
                    return fs->html_1(a, path, title, n, dopp, append);
                },
                {}};
    }
};

QString pageText(const QString& path) {
    QFile f(path);
    // Opened without text mode, so the carriage returns that a test looks for survive. A file that
    // cannot be opened reads as empty.
    return f.open(QIODevice::ReadOnly) ? dbf::fromCp1252(f.readAll()) : QString();
}

// The pages of a file: each one's title.
QStringList titles(const QString& path) {
    QStringList t;
    // The dot does not match a line break, so each title must stand on its own line; two on one
    // line would be read as one.
    static const QRegularExpression title("<TITLE>(.*)</TITLE>");
    for (auto it = title.globalMatch(pageText(path)); it.hasNext();) t << it.next().captured(1);
    return t;
}

}  // namespace

TEST(HtmlChoiceWindow, BoxesShowTheDisciplinesAndOnlyBracketsCanBeTicked) {
    Desk d;
    ui::HtmlChoiceWindow w(d.env(), output::readHtmlChoice(d.tables));
    EXPECT_EQ(w.windowTitle(), "zum gemeinsamen abspeichern als HTML");
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(d.tables.isOpen("KO_Html"));
    // The sizes are padded to three characters, so 32 has a blank in front. Boxes 5 and 15 of the
    // singles and 12 of the doubles have no discipline in the fixture and must be blank.
    const struct {
        bool doppel;
        int box;
        const char* caption;
        bool enabled;
        const char* size;
    } boxes[] = {
        {false, 1, "", false, ""},
        {false, 2, "Damen", true, " 32"},
        {false, 3, "Jugend", false, ""},
        {false, 4, "Senioren", true, " 64"},
        {false, 5, "", false, ""},
        {false, 15, "", false, ""},
        {true, 1, "Herren-Doppel", true, " 16"},
        {true, 2, "Mixed", false, ""},
        {true, 12, "", false, ""},
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(QString("%1 box %2").arg(b.doppel ? "doubles" : "singles").arg(b.box).toStdString());
        EXPECT_EQ(w.box(b.doppel, b.box)->text(), b.caption);
        EXPECT_EQ(w.box(b.doppel, b.box)->isEnabled(), b.enabled);
        EXPECT_EQ(w.sizeLabel(b.doppel, b.box)->text(), b.size);
        EXPECT_FALSE(w.box(b.doppel, b.box)->isChecked());
    }
    w.allBox()->setChecked(true);
    // The box for all must skip disabled ones, so the tick is compared with enabled: Damen gets
    // one, Jugend does not.
    for (const auto& b : boxes) EXPECT_EQ(w.box(b.doppel, b.box)->isChecked(), b.enabled) << b.box;
    w.allBox()->setChecked(false);
    for (const auto& b : boxes) EXPECT_FALSE(w.box(b.doppel, b.box)->isChecked()) << b.box;

    w.box(false, 2)->setChecked(true);
    w.show();
    QTest::qWait(50);
    w.grab().save("/tmp/html_choice.png");
}

// Every ticked bracket goes into the one chosen file, singles first: the first page creates it
// and is confirmed, the others are appended. The window stays open for another file.
TEST(HtmlChoiceWindow, TickedBracketsBecomeOneFileOfPagesSinglesFirst) {
    const struct {
        const char* what;
        std::vector<std::pair<bool, int>> untick;  // after "Alle Diszipline auswählen !"
        QStringList titles;
    } cases[] = {
        {"all three", {}, {"Damen", "Senioren", "Herren-Doppel"}},
        {"all but one", {{false, 2}}, {"Senioren", "Herren-Doppel"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new Desk for each case brings its own folder, so no page of an earlier case can be
        // counted.
        Desk d;
        ui::HtmlChoiceWindow w(d.env(), output::readHtmlChoice(d.tables));
        w.show();
        w.allBox()->setChecked(true);
        for (auto [doppel, i] : c.untick) w.box(doppel, i)->setChecked(false);
        // the path as chosen, capitals and all
        ASSERT_TRUE(QDir(d.dir.path()).mkdir("Netz"));
        const QString path = d.dir.file("Netz/KO_Felder.html");
        d.desk.saveFiles = {path};
        w.button("Cmd_HTML_erzeugen")->click();

        EXPECT_EQ(titles(path), c.titles);
        const QString text = pageText(path);
        // Only the first page carries the tournament name; an appended page has an empty heading
        // in its place. Three pages give one name and two empty headings.
        EXPECT_EQ(text.count("<B><FONT size='4'> Kreismeisterschaft </FONT></B><BR>"), 1);
        EXPECT_EQ(text.count("<B><FONT size='7'> </FONT></B><BR>"), c.titles.size() - 1);
        EXPECT_EQ(text.count("\r\n<HTML>"), c.titles.size());
        // the doubles page has pair texts
        EXPECT_TRUE(text.contains("(1) Name1  / (2) Name2"));
        // There is one confirmation for the whole file, named after its first page: Damen in the
        // first case, Senioren in the second.
        const auto m = d.desk.messages();
        ASSERT_EQ(m.size(), 1u);
        EXPECT_TRUE(m[0].text.startsWith("E R L E D I G T  !!\n\n" + c.titles[0] + "  als HTML")) << m[0].text;
        EXPECT_TRUE(m[0].text.endsWith(QDir::toNativeSeparators(path)));
        const dbf::Cursor& dDisz = d.tables.cursor("dDisz");
        // Writing the pages must leave dDisz without a filter and standing on record 1.
        EXPECT_FALSE(dDisz.hasFilter());
        EXPECT_EQ(dDisz.recno(), 1);
        EXPECT_TRUE(w.isVisible());
    }
}

TEST(HtmlChoiceWindow, NothingTickedACancelledDialogOrAFailedPageWriteNoMore) {
    const struct {
        const char* what;
        bool tick;
        const char* chosen;  // "" = cancelled
        int pages;           // html_1 called
        int messages;
    } cases[] = {
        {"nothing ticked", false, "alle.html", 0, 0},
        {"dialog cancelled", true, "", 0, 0},
        {"the first page fails: the run stops", true, "fehlt/alle.html", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Desk d;
        ui::HtmlChoiceWindow w(d.env(), output::readHtmlChoice(d.tables));
        if (c.tick) w.allBox()->setChecked(true);
        // With no file queued, the scripted dialog counts as cancelled.
        if (*c.chosen) d.desk.saveFiles = {d.dir.file(c.chosen)};
        w.button("Cmd_HTML_erzeugen")->click();
        // The dialog comes up in each case, even with nothing ticked, so an empty selection shows
        // only in the number of pages.
        ASSERT_EQ(d.desk.saveChoices.size(), 1u);
        const platform::SaveChoice& s = d.desk.saveChoices[0];
        EXPECT_EQ(s.prompt, "Dateiname:");
        EXPECT_EQ(s.proposedName, "HTML_KO-FELDER_gesamt.html");
        EXPECT_EQ(s.types, QStringList({"html", "htm"}));
        EXPECT_EQ(s.folder, d.dir.path());
        // Three brackets are ticked in the last case, but the folder fehlt does not exist, so the
        // first page fails and the other two are not tried.
        EXPECT_EQ(d.pagesCalled, c.pages);
        EXPECT_EQ(int(d.desk.messages().size()), c.messages);
        for (const auto& m : d.desk.messages()) EXPECT_FALSE(m.text.contains("E R L E D I G T"));
        EXPECT_FALSE(d.dir.exists("alle.html"));
    }
}

// Opened from the further-functions menu with the pause set; BEENDEN closes it and its unload
// resumes the focus timer.
TEST(HtmlChoiceWindow, ClosingResumesTheFocusTimer) {
    Desk d;
    d.fs->p.bar_code_aktiv = true;
    d.fs->barcode_anhalten();
    d.fs->armBarCode(0);
    bool shown = false;
    // html_auswahl_speichern returns only when the modal window is closed, so the click is
    // scheduled beforehand and runs inside the window's event loop.
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<ui::HtmlChoiceWindow*>(QApplication::activeModalWidget());
        if (!w) return;
        shown = w->box(false, 2)->text() == "Damen";
        w->button("Cmd_Benden")->click();
    });
    d.fs->html_auswahl_speichern();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(d.fs->p.bar_code_pause);
    EXPECT_TRUE(d.fs->timerBarCode()->isActive());
    EXPECT_EQ(d.fs->timerBarCode()->interval(), 150);
}

// The echo window keeps the last lines it was given and shows them when it flushes.
TEST(HtmlCodeWindow, ShowsTheLinesWrittenLastWithoutTakingTheFocus) {
    // Another window is shown and activated first, so that there is an active window the echo
    // window could take the focus from.
    QWidget main;
    main.show();
    main.activateWindow();
    ui::HtmlCodeWindow w(QRect(100, 60, 500, 300));
    EXPECT_EQ(w.windowTitle(), "HTML CODE");
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.text()->isReadOnly());
    for (int i = 1; i <= 5000; ++i) w.line(QString("<TD>%1</TD>").arg(i));
    w.flush();
    // A line break at the end of the text would add an empty entry and make the count 2001.
    const QStringList shown = w.text()->toPlainText().split('\n');
    EXPECT_EQ(shown.size(), 2000);
    EXPECT_EQ(shown.last(), "<TD>5000</TD>");
    EXPECT_EQ(shown.first(), "<TD>3001</TD>");
    EXPECT_NE(QApplication::focusWidget(), w.text());
}
