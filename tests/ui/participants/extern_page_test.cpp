// Page5 in the main window: the Start page's import button brings it up with its list, a click
// in the list and a source button take a file in, and the outcome shows on the page; the way
// back; and the one update address of the version tooltip and the wrong-folder box.
#include "participants/extern_page.h"
#include "bracket/model.h"
#include "dbf/table.h"
#include "exchange/bracket_file.h"
#include "participants/laptop_takeover.h"
#include "shell/start_page.h"
#include "store/update_address.h"
#include "support/started_desk.h"
#include "ui/participants/extern_page.h"

#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using testing_support::StartedDesk;

namespace {

// A tournament with three named disciplines, Damen with a bracket, and a participant.
StartedDesk<> tournament() {
    // The hook fills the tables of the desk it is handed. Rows 1 to 3 of ko_disz are written in
    // place and must already exist, while the participant needs a row of its own.
    StartedDesk<>::Options o;
    o.beforeWindow = [](StartedDesk<>& d) {
        dbf::Cursor& disz = d.tables.use("ko_disz");
        const char* names[] = {"Herren A", "Jungen U15", "Damen"};
        // Table rows count from 1 and the array from 0, so r = 2 takes names[1], "Jungen U15".
        for (int r = 1; r <= 3; ++r) disz.table().row(r).setStr("bemerkung", QString::fromUtf8(names[r - 1]));
        // This flag is what the page's filter goes by: with it set, Damen is missing from the
        // filtered list and shows up once the filter is off.
        disz.table().row(3).setLogic("akt", true);
        disz.table().row(3).setNum("feld", 16);
        dbf::Cursor& teiln = d.tables.use("ko_teiln");
        const dbf::Row p = teiln.table().row(teiln.table().appendBlank());
        p.setNum("lfd_nr", 1);
        p.setStr("name", "Meier");
        p.setStr("vorname", "Ute");
        // Must come after the last write, because p and both cursors work on the tables closed
        // here.
        d.tables.closeAll();
    };
    return StartedDesk<>(o);
}

// The point is in viewport coordinates, so the click has to go to t->viewport(). Ask for it anew
// after each change of the list, as rows move up when one leaves.
QPoint cellOf(QTableWidget* t, int row) { return t->visualItemRect(t->item(row, 0)).center(); }

}  // namespace

TEST(Page5Window, TheStartPagesImportButtonBringsUpTheListAndAnImportShowsItsOutcome) {
    StartedDesk<> d = tournament();
    QTest::mouseClick(d.fs->startPage()->button("Start_Cmd4"), Qt::LeftButton);
    EXPECT_EQ(d.fs->currentPage(), 5);
    EXPECT_EQ(d.fs->p.p_page, 5);
    ui::ExternPage* page = d.fs->page5();
    ASSERT_NE(page, nullptr);
    QTableWidget* list = page->list();
    // Stops the test here on a wrong count, because the cells of both rows are dereferenced next.
    ASSERT_EQ(list->rowCount(), 2);  // Damen has its bracket
    EXPECT_EQ(list->item(0, 0)->text(), "Herren A");
    EXPECT_EQ(list->item(1, 1)->text(), "E_B");
    EXPECT_EQ(page->button("Check_EIN")->text(), "AUS");
    EXPECT_FALSE(page->container("Con2")->isVisible());
    EXPECT_FALSE(page->container("Container1")->isVisible());
    QTest::qWait(30);
    d.fs->Form1()->grab().save("/tmp/page5_list.png");

    // the filter off lists Damen too
    QTest::mouseClick(page->button("Check_EIN"), Qt::LeftButton);
    EXPECT_EQ(page->button("Check_EIN")->text(), "EIN");
    EXPECT_EQ(list->rowCount(), 3);
    // Back to the filtered list, on which the row numbers and counts further down rely.
    QTest::mouseClick(page->button("Check_EIN"), Qt::LeftButton);
    ASSERT_EQ(list->rowCount(), 2);
    // the first source names the folder it reads on this system
    const QString vyk = QDir(d.tables.sharedFolder()).filePath("vom__VYK__erzeugte__KO-Endrunden");
    // The expected path is built from the desk's own shared folder, so the check holds wherever
    // that folder lies.
    EXPECT_EQ(page->button("Cmd1_Festplatte")->text(), "KO u. VYK auf dem selben Laptop, direkt aus: " + vyk);
    EXPECT_EQ(page->button("Cmd1_Festplatte")->toolTip(),
              "Das VYK hat die Daten direkt in " + vyk + "   gespeichert. (Neuere VYK Versionen)");

    // Jungen U15 from a stick, with a player this machine does not know
    const QString stick = d.dir.file("stick");
    QDir().mkpath(stick);
    const QString file = QDir(stick).filePath("E_B__JUNGEN_U15.DBF");
    {
        // Sixteen rows, one per Setz_Nr, with mal worked out by the bracket code itself. Row 1
        // alone gets a player. The tournament knows just Ute Meier with number 1, so Schulz with
        // number 7 has to be added by the import.
        dbf::TablePtr t = dbf::Table::create(file, exchange::extKoFeldStructure());
        for (int k = 1; k <= 16; ++k) {
            const dbf::Row r = t->row(t->appendBlank());
            r.setStr("Disz", "E_B");
            r.setNum("Setz_Nr", k);
            r.setNum("mal", bracket::malOf(k));
            r.setStr("Farb1", "g+");
            r.setStr("Farb2", "g+");
            if (k == 1) {
                r.setNum("Lfd_Nr", 7);
                r.setStr("Spi", "  7-Schulz Jan");
                r.setStr("Name", "Schulz");
                r.setStr("Vorname", "Jan");
            }
        }
        // Closed before the time is set, since a later write would change the modification time
        // again.
        t->close();
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The file gets the desk clock's time instead of the machine's. Qt sets a file time on an
        // open file, hence the open above.
        ASSERT_TRUE(f.setFileTime(d.clock.now(), QFileDevice::FileModificationTime));
    }
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cellOf(list, 1));
    EXPECT_TRUE(page->container("Con2")->isVisible());
    EXPECT_EQ(page->label("Lbl_Disz")->text(), "E_B.dbf");
    QTest::qWait(30);
    d.fs->Form1()->grab().save("/tmp/page5_sources.png");
    // Stands in for the operator's choice of file when the stick button is clicked.
    d.desk.files = {file};
    // Emptied so that the search for "INFO:" below sees messages of this import and none from
    // before.
    d.desk.shown.clear();
    QTest::mouseClick(page->button("Cmd_USB"), Qt::LeftButton);
    EXPECT_FALSE(page->container("Con2")->isVisible());
    EXPECT_TRUE(page->label("Label_ok")->isVisible());
    EXPECT_EQ(page->label("Label_ok")->text(), "'Jungen U15'  erledigt !!");
    EXPECT_FALSE(page->label("Label_Abbr")->isVisible());
    // the added player was told, and Jungen U15 left the list
    bool told = false;
    for (const auto& s : d.desk.messages()) told = told || s.title == "INFO:";
    EXPECT_TRUE(told);
    // The import gave Jungen U15 its bracket, so the filter drops it and Herren A moves up to be
    // the one row left.
    ASSERT_EQ(list->rowCount(), 1);
    EXPECT_EQ(list->item(0, 0)->text(), "Herren A");
    QTest::qWait(30);
    d.fs->Form1()->grab().save("/tmp/page5_outcome.png");

    // a wrong file is told on the page
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cellOf(list, 0));
    // The E_B file again, now offered for Herren A, so the page must refuse it and name both the
    // file and the discipline.
    d.desk.files = {file};
    QTest::mouseClick(page->button("Cmd_USB"), Qt::LeftButton);
    EXPECT_TRUE(page->container("Cont_Fehler_Mdg")->isVisible());
    EXPECT_EQ(page->label("Lbl_Fehler_Mdg")->text(),
              "   Datei:   'E_B__JUNGEN_U15.DBF  ist nicht die gesuchte KO-Disziplin 'Herren A'");
    EXPECT_TRUE(page->label("Label_Abbr")->isVisible());
    QTest::qWait(30);
    d.fs->Form1()->grab().save("/tmp/page5_refused.png");

    QTest::mouseClick(page->button("Cmd_Zurueck"), Qt::LeftButton);
    EXPECT_EQ(d.fs->currentPage(), 1);
    // p_page still holds 5 although page 1 is showing, so it cannot be read as the current page.
    EXPECT_EQ(d.fs->p.p_page, 5);
    EXPECT_FALSE(d.tables.isOpen("ko_disz"));
}

TEST(Page5Window, EveryDisciplineWithABracketShowsTheNotice) {
    StartedDesk<> d = tournament();
    dbf::Cursor& disz = d.tables.use("ko_disz");
    // With row 3 already set by tournament(), all three disciplines now have a bracket and the
    // filtered list comes out empty.
    for (int r = 1; r <= 2; ++r) disz.table().row(r).setLogic("akt", true);
    d.tables.closeAll();
    d.fs->start_extern();
    ui::ExternPage* page = d.fs->page5();
    EXPECT_EQ(page->list()->rowCount(), 0);
    EXPECT_TRUE(page->container("Container1")->isVisible());
    QTest::qWait(30);
    d.fs->Form1()->grab().save("/tmp/page5_nothing_missing.png");
}

TEST(Page5Window, TheVersionTooltipAndTheWrongFolderBoxGiveTheSameUpdateAddress) {
    StartedDesk<> d = tournament();
    const QString tip = d.fs->startPage()->versionLabel()->toolTip();
    QString externPath;
    participants::TakeoverContext ctx{
        {d.tables, d.settings, d.run, d.view, d.desk, d.clock}, QStringLiteral("PC1"), externPath};
    // A raw string, so the backslashes of the network path stand as they are.
    d.desk.files = {QStringLiteral(R"(\\PC10\Turnier\_Ext_ko_Teiln.dbf)")};
    d.desk.shown.clear();
    participants::tln_disz_extern_laden(ctx, participants::kExtTeiln);
    ASSERT_EQ(d.desk.messages().size(), 1u);
    const QString box = d.desk.messages()[0].text;
    // Takes the last word after a blank, so the tip has to end with the address.
    const QString fromTip = tip.section(' ', -1);
    // Takes the rest of the box text after the last "Updates unter: ", so anything following the
    // address would fail the comparison.
    const QString fromBox = box.section("Updates unter: ", -1);
    EXPECT_EQ(fromTip, store::kUpdateAddress);
    EXPECT_EQ(fromBox, store::kUpdateAddress);
    // Spells the tip out in full, so a changed constant fails here even though the two comparisons
    // above would still agree.
    EXPECT_EQ(tip, "kostenloses Update unter https://example.org/ko-turnier/update");
}
