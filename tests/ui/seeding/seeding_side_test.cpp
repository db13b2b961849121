// The seeding page's side functions in the window: the five side buttons, the print popup
// through the real bracket print, the HTML page written where it was saved, the doubles form
// sheet in the preview and as a PDF page, the time plan, the doubles button, the pair
// list with its two-line rows and its drag boxes, and the dialog that takes back registrations.
#include "bracket/block.h"
#include "output/bracket_print.h"
#include "seeding/registration_removal.h"
#include "seeding/seeding.h"
#include "shell/formset.h"
#include "shell/main_window.h"
#include "shell/report.h"
#include "shell/seeding_layouts.h"
#include "shell/start_page.h"
#include "store/formset_state.h"
#include "store/work_copies.h"
#include "support/page_mouse.h"
#include "support/seeding_window.h"
#include "support/started_desk.h"
#include "support/test_support.h"
#include "ui/doubles/doubles_page.h"
#include "ui/seeding/registration_removal.h"
#include "ui/seeding/seeding_page.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using testing_support::StartedDesk;

namespace {

// The main window object with the time plan recorded (its form is the calling subsystem's).
class TimePlanRecorded : public shell::Formset1 {
public:
    using Formset1::Formset1;
    QStringList timePlans;
    void zeitplan(const QString& aufgerufen) override { timePlans << aufgerufen; }
};

// Participants 1..40, the men odd; Herren A (E_A, all registered) with a field of 32 holding
// 1..12; Herren-Doppel (D_A) with a field of 32 holding the pairs 1/3 and 5/7; registered
// pairs of D_A and of D_B in Doppel_Mldg.
void tournament(store::Tables& tables) {
    dbf::Cursor& t = tables.use("ko_teiln");
    for (int i = 1; i <= 40; ++i) {
        const dbf::Row r = t.table().row(t.table().appendBlank());
        r.setNum("lfd_nr", i);
        r.setStr("name", QStringLiteral("Name%1").arg(i));
        r.setStr("vorname", QStringLiteral("Vorname%1").arg(i));
        r.setStr("verein", QStringLiteral("TTC Verein%1").arg(i % 5));
        r.setStr("geb_jahr", QString::number(1960 + i));
        r.setStr(u"MÄ_L", i % 2 ? "J" : "");
        r.setStr("ttr", QString::number(1900 - 7 * i));
        r.setStr("e_a", "J");
    }
    dbf::Table& disz = tables.use("ko_disz").table();
    const dbf::Row a = disz.row(1);
    a.setStr("bemerkung", "Herren A");
    a.setNum("feld", 32);
    a.setLogic("akt", true);
    const dbf::Row b = disz.row(16);
    b.setStr("bemerkung", "Herren-Doppel");
    b.setNum("feld", 32);
    b.setLogic("akt", true);
    b.setLogic("doppel", true);
    dbf::Table& z = tables.use("zeit").table();
    std::vector<bracket::Entrant> e;
    for (int i = 1; i <= 12; ++i)
        e.push_back(
            {i, 0, bracket::singlesText(i, QStringLiteral("Name%1").arg(i), QStringLiteral("Vorname%1").arg(i))});
    bracket::appendBlock(z, "E_A", 32, e, false);
    bracket::appendBlock(z, "D_A", 32,
                         {{1, 3, bracket::pairText("Name1", "Name3")}, {5, 7, bracket::pairText("Name5", "Name7")}},
                         false);
    dbf::Table& p = tables.use("Doppel_Mldg").table();
    auto pair = [&p](const char* code, int x, int y) {
        const dbf::Row r = p.row(p.appendBlank());
        r.setStr("disz", code);
        int ttrg = 0;
        for (int k = 1; k <= 2; ++k) {
            const int nr = k == 1 ? x : y;
            if (nr == 0) continue;
            r.setNum(QStringLiteral("lfdnr%1").arg(k), nr);
            r.setStr(QStringLiteral("_name%1").arg(k), QStringLiteral("Name%1").arg(nr));
            r.setStr(QStringLiteral("_vorname%1").arg(k), QStringLiteral("Vorname%1").arg(nr));
            r.setStr(QStringLiteral("_verein%1").arg(k), QStringLiteral("TTC Verein%1").arg(nr % 5));
            r.setStr(QStringLiteral("_geb_jahr%1").arg(k), QString::number(1960 + nr));
            r.setStr(QStringLiteral("_MÄNL%1").arg(k), nr % 2 ? "J" : "");
            r.setStr(QStringLiteral("_ttr%1").arg(k), QString::number(1900 - 7 * nr));
            ttrg += 1900 - 7 * nr;
        }
        r.setStr("_ttrg", dbf::rightAligned(ttrg, 4));
    };
    for (int i = 9; i + 2 <= 40; i += 4) pair("D_A", i, i + 2);
    pair("D_A", 39, 0);  // waiting for a partner
    pair("D_B", 2, 4);
    tables.closeAll();
}

// The discipline of the popup's entries: 0 Herren A, 1 Herren-Doppel.
template <class Window = shell::Formset1>
struct Page : testing_support::SeedingWindow<Window> {
    Page() : testing_support::SeedingWindow<Window>([](StartedDesk<Window>& s) { tournament(s.tables); }) {}
    static void send(QWidget* w, QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons buttons) {
        testing_support::sendMouse(w, type, global, button, buttons);
    }
    static void drag(QWidget* w, QPoint from, QPoint onto) { testing_support::dragMouse(w, from, 8, 8, onto); }
    static QPoint centre(QWidget* w) { return w->mapToGlobal(w->rect().center()); }
};

struct PreviewRecorder {
    struct Previewed {
        QString layout;
        QString alias;
        std::vector<int> nrs;  // anmelde's rows
        std::optional<output::PrintPage> page;
    };
    std::vector<Previewed> shown;
    PreviewRecorder() {
        shell::setPreviewHook([this](shell::PreviewKind, const QString& layout, const shell::ReportData& d) {
            Previewed p{layout, d.cursor ? d.cursor->alias() : QString(), {}, {}};
            if (d.cursor && layout == "anmelde_dopp")
                d.cursor->forEach([&p](const dbf::Row& r) { p.nrs.push_back(int(r.integer("nr"))); });
            if (const auto* page = std::any_cast<output::PrintPage>(&d.feed)) p.page = *page;
            shown.push_back(std::move(p));
        });
    }
    ~PreviewRecorder() { shell::setPreviewHook({}); }
};

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(20000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

// The five side buttons stand free of the other controls, each with its picture and tip; the
// help picture opens the help box.
TEST(SeedingSide, TheSideButtonsStandWithTheirPicturesAndTips) {
    Page<> p;
    p.choose(0);
    const std::pair<const char*, const char*> tips[] = {
        {"Command5", "Ausdruck des KO-Feldes."},
        {"Command2", "Formblatt für Doppelanmeldung."},
        {"Command3", "Eingabe eines Zeitplans, der dann im KO-Ausdruck eingefügt wird."},
        {"Image1", "Klicken für kurze Erklärungen zum Setzen."},
        {"Cmd_Dop_Aufn",
         "Aufnahme der Doppel in Meldeliste., oder laden der Meldeliste vom USB-Stick oder von einem "
         "2.Labtop über LAN/WLAN.   Benötigt  für autom. Setzen der Doppel nach TTR-Wert."},
    };
    std::vector<QRect> taken;
    for (const char* other : {"SStore", "SBeenden", "Cmd_Ext_Speichern", "Cmd_Geb_J", "Cont_FMenu", "SuchName",
                              "OptionG_DoppM", "Cont_FilterEin"})
        taken.push_back(p.pg->control(other)->geometry());
    for (const auto& [name, tip] : tips) {
        QPushButton* b = p.pg->button(name);
        ASSERT_TRUE(b) << name;
        EXPECT_EQ(b->toolTip(), QString::fromUtf8(tip)) << name;
        EXPECT_TRUE(b->isVisibleTo(p.pg)) << name;
        EXPECT_FALSE(b->icon().isNull()) << name;
        for (const QRect& r : taken) EXPECT_FALSE(r.intersects(b->geometry())) << name;
        taken.push_back(b->geometry());
    }
    p.pg->button("Image1")->click();
    ASSERT_EQ(p.d.desk.messages().size(), 1u);
    EXPECT_EQ(p.d.desk.messages()[0].title, "INFO:");
    EXPECT_TRUE(p.d.desk.messages()[0].text.startsWith("Setzen der Spieler durch 'DRAG & DROP'"));
}

// Entry 1 of the print popup, through the real print: the doubles field is printed with its
// pairs although the bracket pages last showed singles, a singles field afterwards with single
// players; each is the work copy from its first slot.
TEST(SeedingSide, ThePrintPopupNamesPairsOnlyForADoublesField) {
    Page<> p;
    PreviewRecorder rec;
    p.d.fs->p.dopp = false;
    p.choose(1);
    p.d.desk.treeChoices = {{0, -1}};
    p.pg->button("Command5")->click();
    ASSERT_EQ(rec.shown.size(), 1u);
    EXPECT_EQ(rec.shown[0].layout, "32_256er");
    ASSERT_TRUE(rec.shown[0].page);
    EXPECT_TRUE(rec.shown[0].page->ueschr1.contains("Herren-Doppel"));
    EXPECT_TRUE(rec.shown[0].page->a[0].name.contains("/")) << rec.shown[0].page->a[0].name.toStdString();
    EXPECT_TRUE(rec.shown[0].page->a[0].name.contains("Name3"));

    p.choose(0);
    p.d.desk.treeChoices = {{0, -1}};
    p.pg->button("Command5")->click();
    ASSERT_EQ(rec.shown.size(), 2u);
    EXPECT_FALSE(rec.shown[1].page->a[0].name.contains("/")) << rec.shown[1].page->a[0].name.toStdString();
    EXPECT_TRUE(rec.shown[1].page->a[0].name.contains("Name1"));
    EXPECT_TRUE(p.d.tables.isOpen("SetzDisz"));
}

// Entry 7 through the real writer: the page lands in the file chosen (its capitals kept), with
// the discipline's name as its title, and the operator is told.
TEST(SeedingSide, TheHtmlPageIsWrittenUnderThePathChosen) {
    Page<> p;
    {
        dbf::Table& disz = p.d.tables.use("ko_disz").table();
        disz.row(1).setStr("bemerkung", "Damen/Herren A");
    }
    p.choose(0);
    QDir(p.d.dir.path()).mkpath("Netz");
    const QString path = p.d.dir.file("Netz/Seeding.HTML");
    p.d.desk.treeChoices = {{6, -1}};
    p.d.desk.saveFiles = {path};
    p.pg->button("Command5")->click();
    ASSERT_EQ(p.d.desk.saveChoices.size(), 1u);
    EXPECT_EQ(p.d.desk.saveChoices[0].proposedName, "Damen_Herren_A.html");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "written as chosen, not lower-cased";
    const QByteArray html = f.readAll();
    EXPECT_TRUE(html.contains("Damen/Herren A")) << html.left(400).toStdString();
    EXPECT_TRUE(html.contains("Name12"));
    EXPECT_FALSE(QFile::exists(path.toLower()));
    const std::vector<testing_support::Shown> m = p.d.desk.messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_TRUE(m[0].text.startsWith("E R L E D I G T  !!")) << m[0].text.toStdString();
    EXPECT_TRUE(p.d.tables.isOpen("SetzDisz"));
}

// The form sheet button previews anmelde_dopp over the 38 rows of anmelde, with or without a
// discipline; rendered to PDF it is one page with the heading, both players' columns and the
// 38 numbered lines.
TEST(SeedingSide, TheFormSheetIsPreviewedAndPrintsAsOnePage) {
    Page<> p;
    p.d.fs->p.turnier_name = "Kreismeisterschaften 2026";
    PreviewRecorder rec;
    p.pg->button("Command2")->click();
    p.choose(1);
    p.pg->button("Command2")->click();
    ASSERT_EQ(rec.shown.size(), 2u);
    std::vector<int> all(38);
    for (int i = 0; i < 38; ++i) all[size_t(i)] = i + 1;
    for (const PreviewRecorder::Previewed& s : rec.shown) {
        EXPECT_EQ(s.layout, "anmelde_dopp");
        EXPECT_EQ(s.alias, "anmelde");
        EXPECT_EQ(s.nrs, all);
    }
    EXPECT_FALSE(p.d.tables.isOpen("anmelde"));

    // the layout on paper
    shell::registerSeedingLayouts();
    dbf::Cursor& a = store::makeAnmelde(p.d.tables);
    const QString pdf = "/tmp/anmelde_dopp.pdf";
    ASSERT_TRUE(
        shell::renderToPdf("anmelde_dopp", shell::ReportData{&a, {{"turnier", p.d.fs->p.turnier_name}}, {}}, pdf));
    p.d.tables.close("anmelde");
    EXPECT_TRUE(run("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+1\\n")));
    const QString text = run("pdftotext", {"-layout", pdf, "-"});
    for (const char* t : {"Kreismeisterschaften 2026", "Doppel-Anmeldung", "Disziplin:", "Datum:", "1. Spieler",
                          "2. Spieler", "Name, Vorname", "Verein", "Bitte in Druckbuchstaben ausfüllen."})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t;
    // the numbers 1..38 each begin a line of the table
    for (int nr = 1; nr <= 38; ++nr)
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("(^|\\n)\\s*%1\\s*(\\n|$)").arg(nr)))) << nr;
    run("pdftoppm", {"-png", "-r", "60", "-singlefile", pdf, "/tmp/anmelde_dopp"});
}

TEST(SeedingSide, TheTimePlanOpensInSetzenModeOnlyWithAField) {
    Page<TimePlanRecorded> p;
    p.pg->button("Command3")->click();
    EXPECT_TRUE(p.d.fs->timePlans.isEmpty());
    ASSERT_EQ(p.d.desk.count("info"), 1);
    p.choose(0);
    p.pg->button("Command3")->click();
    EXPECT_EQ(p.d.fs->timePlans, QStringList{"SETZEN"});
}

// The doubles button with unsaved seeding work: the question, answered No, drops the work and
// clears the mark; the window is 1013 wide with the doubles page in front, the pick list put
// away and dsAuswahl made. Leaving the doubles page without a change there asks nothing.
TEST(SeedingSide, TheDoublesButtonAsksAboutTheFieldAndOpensTheDoublesPage) {
    Page<> p;
    p.choose(0);
    p.d.fs->p.s_speichern = true;  // the field has unsaved work
    const QByteArray zeit = [&] {
        QFile f(p.d.tables.pathOf("zeit"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    p.d.desk.answers = {platform::Answer::No};
    p.pg->button("Cmd_Dop_Aufn")->click();
    QApplication::processEvents();
    ASSERT_EQ(p.d.desk.messages().size(), 1u);
    EXPECT_TRUE(p.d.desk.messages()[0].text.endsWith("  wurde nicht gespeichert !!\n\n   Jetzt speichern ?"));
    EXPECT_EQ(p.d.fs->p.s_speichern, false);
    EXPECT_EQ(p.d.fs->currentPage(), 10);
    EXPECT_EQ(*p.d.fs->p.s_disz, "") << "no doubles discipline chosen in the fields yet";
    EXPECT_EQ(p.d.fs->Form1()->width(), 1013);
    EXPECT_EQ(p.d.fs->Form1()->maximumWidth(), 1013);
    EXPECT_EQ(p.d.fs->Form1()->pageFrame()->width(), 1013);
    EXPECT_FALSE(p.d.tables.isOpen("sAuswahl"));
    EXPECT_TRUE(p.d.tables.isOpen("dsAuswahl"));
    EXPECT_EQ(p.pg->pickList()->rowCount(), 0);
    QFile f(p.d.tables.pathOf("zeit"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), zeit);

    p.d.desk.shown.clear();
    p.d.fs->doublesPage()->button("SBeenden")->click();
    EXPECT_TRUE(p.d.desk.messages().empty());
    EXPECT_EQ(p.d.fs->currentPage(), 1);
    EXPECT_FALSE(p.d.tables.isOpen("SetzDisz"));
}

// The pair list in place of the pick list: the header in Courier New, one 32-pixel row per
// pair with both players, the drag from a number, name or club box onto a slot, a press on
// another box choosing the row only, and the box a pair search puts the focus on.
TEST(SeedingSide, ThePairListShowsPairsAndStartsTheirDrag) {
    Page<> p;
    p.choose(1);
    p.d.fs->seeding().option_gemeinsam();
    QTableWidget* g = p.pg->pairList();
    ASSERT_TRUE(g->isVisibleTo(p.pg));
    EXPECT_FALSE(p.pg->pickList()->isVisibleTo(p.pg));
    EXPECT_EQ(g->horizontalHeaderItem(0)->text(), "LfdNr   Name         Vorname     Verein      geb.J. mä    TTR");
    EXPECT_TRUE(QFontInfo(g->horizontalHeaderItem(0)->font()).fixedPitch());
    ASSERT_EQ(g->rowCount(), 9) << "the eight pairs and the waiting player of Herren-Doppel";
    EXPECT_EQ(g->rowHeight(0), 32);
    const QStringList first = g->item(0, 0)->data(Qt::UserRole).toStringList();
    EXPECT_EQ(first[seeding::Tx_Name1], "Name9");
    EXPECT_EQ(first[seeding::Tx_Name2], "Name11");
    EXPECT_EQ(first[seeding::Tx_TTRg], QString::number(2 * 1900 - 7 * 20));
    EXPECT_EQ(g->item(8, 0)->data(Qt::UserRole).toStringList()[seeding::Tx_Name1], "Name39");
    EXPECT_EQ(g->currentRow(), 0);
    QApplication::processEvents();
    p.d.fs->Form1()->grab().save("/tmp/seeding_pair_list.png");
    g->grab().save("/tmp/seeding_pair_rows.png");

    dbf::Cursor& pairs = p.d.tables.cursor("Dopp_Mldg");
    auto boxAt = [&](int row, int box) {
        const QRect r = g->visualRect(g->model()->index(row, 0));
        return g->viewport()->mapToGlobal(r.topLeft() + p.pg->pairBoxRect(box).center());
    };
    std::vector<std::pair<seeding::DropEnd, seeding::DropEnd>> drops;
    QObject::connect(p.pg, &ui::SeedingPage::dropRequested,
                     [&drops](const seeding::DropEnd& a, const seeding::DropEnd& b) {
                         drops.push_back({a, b});
                     });
    const int recno = p.pg->pairRecno(2);
    Page<>::drag(g->viewport(), boxAt(2, seeding::Tx_Verein2), Page<>::centre(p.pg->slotLabel(5)));
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].first, seeding::DropEnd::pairCell(seeding::Tx_Verein2, recno));
    EXPECT_EQ(drops[0].second, seeding::DropEnd::slot(5));
    // the dragged pair was the current one: it stands on slot 3 and has left the list
    EXPECT_EQ(p.d.tables.cursor("SetzDisz").table().row(3).integer("lfd_nr"),
              pairs.table().row(recno).integer("lfdnr1"));
    EXPECT_EQ(p.pg->slotLabel(5)->text(), p.d.fs->seeding().model().F[5].caption);
    EXPECT_EQ(g->rowCount(), 8);

    Page<>::drag(g->viewport(), boxAt(3, seeding::Tx_TTR1), Page<>::centre(p.pg->slotLabel(7)));
    EXPECT_EQ(drops.size(), 1u) << "the rating boxes start no drag";
    EXPECT_EQ(pairs.recno(), p.pg->pairRecno(3));

    p.pg->focusOn(seeding::Focus::PairName2);
    EXPECT_EQ(p.pg->pairFocusBox(), seeding::Tx_Name2);

    // choosing the discipline again takes the list away
    p.choose(1);
    EXPECT_FALSE(g->isVisibleTo(p.pg));
    EXPECT_EQ(g->rowCount(), 0);
}

// The removal dialog through the filter menu's button: the candidates, rows moved with the
// buttons, by dragging and by double clicks, Esc and a close request refused, the action, and
// "Abbruch"; afterwards the pick list no longer offers the removed, the counters stay.
TEST(SeedingRemovalDialog, MovesRowsAndTakesBackTheChosenRegistrations) {
    Page<> p;
    p.choose(0);
    p.pg->button("Check_FMenu")->click();
    ASSERT_TRUE(p.pg->button("Cmd_Tln_Mld_aus")->isEnabled());
    const QString tlnAnz = p.pg->control("TlnAnz")->property("text").toString();
    ASSERT_EQ(p.pg->pickList()->rowCount(), 28);

    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<ui::RegistrationRemovalDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(w);
        seen = true;
        EXPECT_EQ(w->objectName(), "e_mld_loe");
        EXPECT_TRUE(w->windowTitle().isEmpty());
        EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_EQ(w->heading()->text(), "Auswahl der Teiln. zum Entfernen der Einzel-Markierung  (Herren A)");
        QListWidget* l1 = w->list(1);
        QListWidget* l2 = w->list(2);
        ASSERT_EQ(l1->count(), 28);
        EXPECT_EQ(l1->item(0)->text(), " 13 Name13         Vorname13  TTC Verein3   ");
        EXPECT_FALSE(w->button("Cmd_EMld_loe")->isEnabled());

        // ">" with two rows marked
        l1->item(0)->setSelected(true);
        l1->item(2)->setSelected(true);
        w->button("cmdAdd")->click();
        EXPECT_EQ(l2->count(), 2);
        EXPECT_TRUE(w->button("Cmd_EMld_loe")->isEnabled());
        // two rows dragged from the left list onto the right one
        l1->clearSelection();
        l1->item(3)->setSelected(true);
        l1->item(4)->setSelected(true);
        const QPoint from = l1->viewport()->mapToGlobal(l1->visualItemRect(l1->item(3)).center());
        Page<>::drag(l1->viewport(), from, Page<>::centre(l2));
        ASSERT_EQ(l2->count(), 4);
        EXPECT_TRUE(l2->item(2)->text().startsWith(" 18 ")) << l2->item(2)->text().toStdString();
        EXPECT_TRUE(l2->item(3)->text().startsWith(" 19 "));
        // a double click in the right list sends its row back
        const QPoint back = l2->viewport()->mapToGlobal(l2->visualItemRect(l2->item(1)).center());
        QTest::mouseClick(l2->viewport(), Qt::LeftButton, {}, l2->viewport()->mapFromGlobal(back));
        QTest::mouseDClick(l2->viewport(), Qt::LeftButton, {}, l2->viewport()->mapFromGlobal(back));
        EXPECT_EQ(l2->count(), 3);
        EXPECT_EQ(l1->count(), 25);
        EXPECT_TRUE(l1->item(24)->text().startsWith(" 15 "));
        w->grab().save("/tmp/e_mld_loe.png");

        // Esc and a close request leave it open
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w, &esc);
        w->close();
        EXPECT_TRUE(w->isVisible());

        w->button("Cmd_EMld_loe")->click();
        EXPECT_EQ(l2->count(), 0);
        EXPECT_TRUE(w->button("Cmd_EMld_loe")->isEnabled());
        w->button("Cmd_Abbr")->click();
    });
    p.pg->button("Cmd_Tln_Mld_aus")->click();
    ASSERT_TRUE(seen);
    EXPECT_EQ(p.pg->pickList()->rowCount(), 25) << "13, 18 and 19 no longer offered";
    for (int r = 0; r < p.pg->pickList()->rowCount(); ++r)
        for (int nr : {13, 18, 19}) EXPECT_NE(p.pg->pickList()->item(r, 0)->text().toInt(), nr);
    EXPECT_EQ(p.pg->control("TlnAnz")->property("text").toString(), tlnAnz) << "the counters stay";
    dbf::Table& teiln = p.d.tables.cursor("ko_teiln").table();
    for (int r = 1; r <= teiln.recordCount(); ++r) {
        const int nr = int(teiln.row(r).integer("lfd_nr"));
        EXPECT_EQ(teiln.row(r).str("e_a"), nr == 13 || nr == 18 || nr == 19 ? " " : "J") << nr;
    }
}
