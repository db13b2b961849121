// The window "Click-tt  Auswahl" with the operator's clicks: the class list's double-click, the
// "+" and "-" cells, a header double-click and the filters; and the whole road from the
// participants form's button through the real window to the numbered participants.
#include "ui/federation/age_class_window.h"

#include "support/age_class_fixture.h"
#include "ui/participants/participants_form_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using federation::Grid;
using testing_support::PickerDesk;

namespace {

// Finds a control by its name and casts it to the expected widget type. A wrong name or type is
// recorded as a failure with the name, but null is still returned, because EXPECT does not leave
// the function.
template <class W>
W* named(const ui::AgeClassWindow& w, const char* name) {
    W* c = qobject_cast<W*>(w.control(QString::fromLatin1(name)));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Chooses a class by the exact text in the list's first column. The plain click comes before the
// double click, as with a real mouse, and both go to the viewport because the position is measured
// there.
void doubleClickClass(ui::AgeClassWindow& w, const QString& ak) {
    auto* list = named<QTableWidget>(w, "Ak_Wahl");
    for (int r = 0; r < list->rowCount(); ++r) {
        if (list->item(r, 0)->text() != ak) continue;
        const QPoint at = list->visualItemRect(list->item(r, 0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        return;
    }
    ADD_FAILURE() << "no class " << ak.toStdString();
}

// A click on the first cell of the grid row that shows this surname.
void clickFirstCell(ui::AgeClassWindow& w, Grid g, const QString& surname) {
    QTableView* v = w.grid(g);
    ui::PickerGridModel* m = w.gridModel(g);
    for (int r = 0; r < m->rowCount(); ++r) {
        // Column 1 holds the surname, a comma and what follows; the part before the first comma is
        // compared. With equal surnames the first row is taken.
        if (m->index(r, 1).data().toString().section(',', 0, 0) != surname) continue;
        // Scrolling has to come before visualRect(), since a row outside the view has no position
        // that can be clicked.
        v->scrollTo(m->index(r, 0));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(m->index(r, 0)).center());
        return;
    }
    ADD_FAILURE() << "not in the grid: " << surname.toStdString();
}

// The surnames in the order the grid shows them, so one comparison checks content, filter and
// sorting together.
QStringList shownSurnames(ui::AgeClassWindow& w, Grid g) {
    QStringList out;
    ui::PickerGridModel* m = w.gridModel(g);
    for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, 1).data().toString().section(',', 0, 0);
    return out;
}

// Aims at the middle of a section in the header's own viewport; the position follows the column
// widths and needs no fixed numbers.
void doubleClickHeader(ui::AgeClassWindow& w, Grid g, int section) {
    QHeaderView* h = w.grid(g)->horizontalHeader();
    const QPoint at(h->sectionViewportPosition(section) + h->sectionSize(section) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(h->viewport(), Qt::LeftButton, {}, at);
}

// One window is used from start to end, and each step builds on the last: the chosen grid fills,
// is sorted, loses a player, and is finally discarded by closing.
TEST(AgeClassWindow, ClicksChooseTakeSortAndGiveBack) {
    PickerDesk d;
    d.singles(1, "Herren", "Herren");
    d.singles(2, "Damen", "Damen");
    federation::AgeClassPicker& p = d.open();
    platform::ScreenMetrics screen;
    // A fixed screen height makes the window's height predictable: 1024 gives 924, which is 100
    // less.
    screen.height = 1024;
    ui::AgeClassWindow w(p, screen);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.windowTitle(), "Click-tt  Auswahl");
    EXPECT_TRUE(w.isModal());
    EXPECT_EQ(w.height(), 924);
    EXPECT_LE(w.width(), 850);
    EXPECT_EQ(named<QPushButton>(w, "Cmd_Speichern")->text(), "Speichern und Benden");
    EXPECT_EQ(named<QPushButton>(w, "Cmd_Abrechen")->text(), "Abbruch");
    EXPECT_EQ(named<QLabel>(w, "Lbl_Def_Anz")->text(), " 2");
    EXPECT_FALSE(named<QCheckBox>(w, "Check_Auswahl")->isChecked());
    EXPECT_TRUE(named<QCheckBox>(w, "Check_Auswahl")->isEnabled());
    EXPECT_EQ(named<QComboBox>(w, "Cb_Bezirk")->currentText(), "-OHNE");
    EXPECT_EQ(w.gridModel(Grid::Ranking)->marker(), 1) << "opened sorted by name";
    // marker() is the column a grid is sorted by, and -1 means that none is.
    EXPECT_EQ(w.gridModel(Grid::Chosen)->marker(), -1);
    EXPECT_EQ(w.gridModel(Grid::Ranking)->headerData(7, Qt::Horizontal, Qt::DisplayRole), "Click-tt  Int.Nr.");

    // taking over before a class is chosen
    clickFirstCell(w, Grid::Ranking, "Meier");
    // Without a class the click brings this message. The later comparison expects a single other
    // box, so boxes() gives those shown since it was last read.
    EXPECT_EQ(d.boxes(), QStringList({"INFO:: Noch keine Altesklasse-Disziplin ausgewählt !"}));

    doubleClickClass(w, "Herren");
    EXPECT_EQ(named<QLabel>(w, "Lbl_Disziplin")->text(), "Herren");
    EXPECT_EQ(named<QFrame>(w, "Cont_Disziplin")->palette().color(QPalette::Window), QColor(255, 255, 0));
    clickFirstCell(w, Grid::Ranking, "Meier");
    clickFirstCell(w, Grid::Ranking, "Meier");  // the same row again is a new arrival
    clickFirstCell(w, Grid::Ranking, "Huber");
    clickFirstCell(w, Grid::Ranking, "Zeller");
    EXPECT_EQ(d.boxes(), QStringList({"Spieler schon vorhanden ! "}));
    // Players stand in order of arrival, and Meier stands there once although he was clicked
    // twice.
    EXPECT_EQ(shownSurnames(w, Grid::Chosen), QStringList({"Meier", "Huber", "Zeller"}));
    EXPECT_EQ(w.grid(Grid::Ranking)->currentIndex().column(), 8) << "the cursor waits in the ninth column";
    // The class list counts its players, right-aligned to three characters.
    EXPECT_EQ(named<QTableWidget>(w, "Ak_Wahl")->item(0, 1)->text(), "  3");

    doubleClickHeader(w, Grid::Chosen, 6);
    EXPECT_EQ(shownSurnames(w, Grid::Chosen), QStringList({"Huber", "Zeller", "Meier"}));
    EXPECT_EQ(w.gridModel(Grid::Chosen)->marker(), 6);
    doubleClickHeader(w, Grid::Chosen, 4);  // "m/w" does not sort
    EXPECT_EQ(w.gridModel(Grid::Chosen)->marker(), 6);

    // district and birth year
    auto* bezirk = named<QComboBox>(w, "Cb_Bezirk");
    ASSERT_EQ(bezirk->itemText(4), "Oberbayern-Süd       2");
    // Setting the index from code does not emit activated(), which Qt keeps for the user's choice,
    // so the signal is sent by hand.
    bezirk->setCurrentIndex(4);
    emit bezirk->activated(4);
    // Two rows, as the entry's count of 2 says. Huber is still offered here although he has
    // already been taken.
    EXPECT_EQ(shownSurnames(w, Grid::Ranking), QStringList({"Berger", "Huber"}));
    EXPECT_EQ(named<QComboBox>(w, "Cb_Verein")->count(), 5) << "-OHNE and the clubs of the districts agreeing";
    named<QToolButton>(w, "Check_Ein_Aus")->click();
    // The birth year filter works on top of the district: neither Berger nor Huber passes both.
    // The second click below lifts it again before the screenshot.
    EXPECT_EQ(shownSurnames(w, Grid::Ranking), QStringList()) << "youth from 2008";

    named<QToolButton>(w, "Check_Ein_Aus")->click();
    w.grab().save("/tmp/age_class_window.png");

    // The first cell of the chosen grid gives a player back, and the class list's count drops with
    // him.
    clickFirstCell(w, Grid::Chosen, "Zeller");
    EXPECT_EQ(shownSurnames(w, Grid::Chosen), QStringList({"Huber", "Meier"}));
    EXPECT_EQ(named<QTableWidget>(w, "Ak_Wahl")->item(0, 1)->text(), "  2");

    // the close box acts as "Abbruch"
    w.close();
    // Closing discards the choice: nothing is reported as saved, the working table is closed, and
    // no participant has been written.
    EXPECT_FALSE(w.result().saved);
    EXPECT_FALSE(d.tables().isOpen("tmp_Tln"));
    EXPECT_EQ(d.teiln().recordCount(), 0);
}

// Fills a ranking table, opens the window from the form's button, and compares the participants
// before and after saving.
TEST(AgeClassWindow, FromTheParticipantsFormTheSavedPlayersGetNumbers) {
    testing_support::FormDesk d;
    dbf::Table& r = d.tables.create("ttr_Tabelle", testing_support::rankingTableStructure()).table();
    for (const auto& pl : testing_support::kRanking()) {
        const int n = r.appendBlank();
        const QString v[] = {pl.nachname, pl.vorname, pl.verein, pl.bezirk, pl.ttr, pl.sex, pl.geb_jahr, pl.internalnr};
        // Fields are set by position, so the order of v has to match the table structure's first
        // eight fields.
        for (int f = 0; f < 8; ++f) r.setStr(n, f, v[f]);
    }
    d.tables.close("ttr_Tabelle");
    d.openForForm();
    const int before = d.teiln().recordCount();
    // The demo brings its own participants. New numbers continue from the highest one in use,
    // which need not equal the number of records, so both are noted.
    long long high = 0;
    for (int i = 1; i <= before; ++i) high = std::max(high, d.teiln().row(i).integer("lfd_nr"));

    auto f = d.form([&] { return d.fs->ctt_tln_wahl_ko(); });
    f->show();
    bool seen = false;
    // The button's click below blocks while the modal window is open. The timer therefore has to
    // be set beforehand; it fires inside the window's event loop and operates it from there.
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<ui::AgeClassWindow*>(QApplication::activeModalWidget());
        // A failed assertion leaves just this lambda, so seen stays false and the test itself
        // stops at the check after the click.
        ASSERT_NE(w, nullptr);
        seen = true;
        // the demo's disciplines are named only: opening gave them their age groups
        EXPECT_EQ(named<QLabel>(*w, "Lbl_Def_Anz")->text(), " 4");
        doubleClickClass(*w, "Herren");
        clickFirstCell(*w, Grid::Ranking, "Meier");
        clickFirstCell(*w, Grid::Ranking, "Huber");
        named<QCheckBox>(*w, "Check_Auswahl")->click();
        doubleClickClass(*w, "Mäd. 15");
        clickFirstCell(*w, Grid::Ranking, "Müller");
        w->grab().save("/tmp/age_class_window_form.png");
        // Saving closes the window, which ends its event loop and lets the form button's click
        // return.
        named<QPushButton>(*w, "Cmd_Speichern")->click();
    });
    testing_support::find<QPushButton>(*f, "Cmd_ctt_Tln")->click();
    ASSERT_TRUE(seen);
    dbf::Table& t = d.teiln();
    ASSERT_EQ(t.recordCount(), before + 3);
    EXPECT_EQ(t.row(before + 1).trimmed("name"), "Meier");
    EXPECT_EQ(t.row(before + 1).integer("lfd_nr"), high + 1);
    EXPECT_EQ(t.row(before + 2).integer("lfd_nr"), high + 2);
    EXPECT_EQ(t.row(before + 3).integer("lfd_nr"), high + 3);
    // The third player was taken for the fifth discipline: its mark is in e_e and its age group in
    // agegroup5, written in full although the window shows "Mäd. 15".
    EXPECT_EQ(t.row(before + 3).trimmed("e_e"), "J");
    EXPECT_EQ(t.row(before + 3).trimmed("agegroup5"), "Mädchen 15");
    EXPECT_FALSE(d.tables.cursor("ko_teiln").hasFilter());
    EXPECT_EQ(testing_support::find<QCheckBox>(*f, "disz_e")->text(), "Mädchen 15");
    EXPECT_TRUE(d.run.changes.marked(store::Changed::KoTeiln));
    EXPECT_FALSE(d.tables.isOpen("ctt_Wahl"));
}

}  // namespace
