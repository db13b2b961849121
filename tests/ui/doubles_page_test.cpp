// The doubles page in the main window: reached from the seeding page, its fields, the pairs
// formed by double clicks and dissolved by dragging a pair row onto the participant list through
// the page's own mouse events on the offscreen platform, the header and spinner, leaving back to
// the Start page, and the page with pairs, a waiting pair and marked names as a screenshot.
#include "doubles/doubles.h"
#include "shell/formset.h"
#include "shell/main_window.h"
#include "store/formset_state.h"
#include "support/page_mouse.h"
#include "support/started_desk.h"
#include "support/test_support.h"
#include "ui/doubles_page.h"
#include "ui/pair_grid.h"
#include "ui/participants_form.h"
#include "ui/seeding_page.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using testing_support::StartedDesk;

namespace {

// Participants 1..30, odd numbers men, born 1970 + i, ratings 1900 - 13 i; "Herren-Doppel"
// (D_A), "Damen-Doppel" (D_B) and "Mixed" (D_C) with stored pairs: men 1/3, 5/7 in D_A,
// women 2/4 in D_B, mixed 1/2, 3/4, 5/6, 13/8 in D_C; participant 9 is withdrawn.
void doublesTournament(StartedDesk<>& d) {
    // Records are appended in number order to a table taken to be empty, so lfd_nr i is also
    // record i. The pair loop below counts on this when it fetches a person with row(nr).
    dbf::Cursor& t = d.tables.use("ko_teiln");
    for (int i = 1; i <= 30; ++i) {
        const dbf::Row r = t.table().row(t.table().appendBlank());
        r.setNum("lfd_nr", i);
        // 11 comes first among the men free for D_A whichever order is used: the lowest number,
        // "Hohenzollern-M" before the "Name..." entries, and the highest rating of those left. The
        // tests expect him at the top of the list.
        r.setStr("name", i == 11 ? QStringLiteral("Hohenzollern-M") : QStringLiteral("Name%1").arg(i));
        r.setStr("vorname", i == 11 ? QStringLiteral("Maximilian") : QStringLiteral("Vorname%1").arg(i));
        r.setStr("verein", QStringLiteral("TTC Verein%1").arg(i % 5));
        r.setStr("verband", i % 3 == 0 ? QStringLiteral("BzN") : QString());
        r.setStr("geb_jahr", QString::number(1970 + i));
        r.setStr(u"MÄ_L", i % 2 ? "J" : "");
        // Ratings fall as numbers rise, from 1887 for participant 1 to 1510 for participant 30, so
        // the strongest free player is the one with the lowest number.
        r.setStr("ttr", QString::number(1900 - 13 * i));
        // The record just appended is the last one, hence recordCount(). A deletion mark leaves
        // the record in place, so the record numbers after 9 do not shift.
        if (i == 9) t.table().setDeleted(t.table().recordCount(), true);
    }
    // The discipline records 16 to 18 are filled in without being appended, so the table has to
    // hold them already. They are the ones the page knows as D_A, D_B and D_C.
    dbf::Table& disz = d.tables.use("ko_disz").table();
    struct D {
        int rec;
        const char* name;
        bool diff, men;
    };
    // With diff set the page lists one sex, chosen by the men flag; Mixed has it cleared and lists
    // both.
    for (const D& x : {D{16, "Herren-Doppel", true, true}, D{17, "Damen-Doppel", true, false}, D{18, "Mixed", false, false}}) {
        const dbf::Row r = disz.row(x.rec);
        r.setStr("bemerkung", QString::fromUtf8(x.name));
        r.setLogic("doppel", true);
        r.setLogic("diff", x.diff);
        r.setLogic(u"MÄ_L", x.men);
    }
    dbf::Table& s = d.tables.use("Doppel_Mldg").table();
    struct P {
        const char* disz;
        int a, b;
    };
    // 13/8 gives D_A a man who is still free there but already stands in a mixed pair; the check
    // on the list's ninth column needs such a man.
    for (const P& p : {P{"D_A", 1, 3}, P{"D_A", 5, 7}, P{"D_B", 2, 4}, P{"D_C", 1, 2}, P{"D_C", 3, 4}, P{"D_C", 5, 6},
                       P{"D_C", 13, 8}}) {
        const dbf::Row r = s.row(s.appendBlank());
        r.setStr("disz", QString::fromLatin1(p.disz));
        int sum = 0;
        // k is the suffix of the field names: each player's data is copied into the pair record
        // under his own set of fields, _name1 or _name2 and so on.
        for (int k : {1, 2}) {
            const int nr = k == 1 ? p.a : p.b;
            const dbf::Row person = t.table().row(nr);
            r.setNum(QStringLiteral("lfdnr%1").arg(k), nr);
            r.setStr(QStringLiteral("_name%1").arg(k), person.str("name"));
            r.setStr(QStringLiteral("_vorname%1").arg(k), person.str("vorname"));
            r.setStr(QStringLiteral("_verein%1").arg(k), person.str("verein"));
            r.setStr(QStringLiteral("_geb_jahr%1").arg(k), person.str("geb_jahr"));
            r.setStr(QStringLiteral("_MÄNL%1").arg(k), person.str(u"MÄ_L"));
            r.setStr(QStringLiteral("_ttr%1").arg(k), person.str("ttr"));
            sum += person.trimmed("ttr").toInt();
        }
        // The sum of both ratings as text of width 4: for 1/3 it is 1887 + 1861 = 3748, for 5/7 it
        // is 1835 + 1809 = 3644. That makes 1/3 the first row of the pair list.
        r.setStr("_ttrg", dbf::rightAligned(sum, 4));
    }
    d.tables.closeAll();
}

// Drives the page through real widgets and mouse events. The desk has to be declared before the
// page pointer, because members are initialised in declaration order and pg is read from d.
struct Page {
    StartedDesk<> d{StartedDesk<>::Options{false, doublesTournament}};
    ui::DoublesPage* pg = d.fs->doublesPage();

    // The Start page's seeding button, then the seeding page's doubles button.
    void enter() {
        // Takes the operator's road instead of opening the page directly, so the seeding page is
        // the one left. The events are processed at the end because later clicks are aimed at
        // positions taken from the finished layout.
        d.fs->start_setzen();
        d.fs->seedingPage()->button("Cmd_Dop_Aufn")->click();
        d.fs->Form1()->resize(1013, 872);
        QApplication::processEvents();
    }
    // The field's arrow pressed (its list opens), the entry chosen from the list.
    void chooseInField(int k, int entry) {
        // The press lands 8 pixels from the right edge, on the arrow. The list is then closed, and
        // the choice is reported by emitting activated() by hand, which leaves the combo box's own
        // current index as it was.
        QComboBox* c = pg->field(k);
        QTest::mousePress(c, Qt::LeftButton, Qt::NoModifier, QPoint(c->width() - 8, c->height() / 2));
        c->hidePopup();
        emit c->activated(entry);
    }
    static void send(QWidget* w, QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons buttons) {
        testing_support::sendMouse(w, type, global, button, buttons);
    }
    // Both from and onto are global positions, as pairBox() gives them; dx and dy are the first
    // movement, which decides whether the press becomes a drag.
    static void drag(QWidget* w, QPoint from, int dx, int dy, QPoint onto) {
        testing_support::dragMouse(w, from, dx, dy, onto);
    }
    QTableWidget* list() { return pg->participantList(); }
    // The list row showing this participant number, or -1 if he is not listed; the tests use -1 as
    // proof of absence. Ask again after each change, since forming or dissolving a pair moves the
    // rows.
    int row(int nr) {
        for (int r = 0; r < list()->rowCount(); ++r)
            if (list()->item(r, 0)->text().toInt() == nr) return r;
        return -1;
    }
    std::vector<int> listed() {
        std::vector<int> out;
        for (int r = 0; r < list()->rowCount(); ++r) out.push_back(list()->item(r, 0)->text().toInt());
        return out;
    }
    void dblclick(int nr, int column = 1) {
        const int r = row(nr);
        // ASSERT leaves this helper but not the calling test, which goes on after the failure is
        // recorded.
        ASSERT_GE(r, 0) << nr;
        // as the mouse does it: the first click, then the second one reported as a double click
        const QPoint at = list()->visualItemRect(list()->item(r, column)).center();
        // visualItemRect() gives viewport coordinates, so the events go to the viewport and not to
        // the table. Nothing scrolls here, so the row has to be in view.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    // A pair row is one cell in which several boxes are laid out; boxRect() finds one of them
    // inside the viewport, and the result is made global for the drag helpers.
    QPoint pairBox(int row, int box) {
        ui::PairGrid* g = pg->pairList();
        return g->viewport()->mapToGlobal(g->boxRect(row, box).center());
    }
    QPoint centre(QWidget* w) { return testing_support::centreOf(w); }
};

}  // namespace

TEST(DoublesPage, OpensFromTheSeedingPageAndLeavesToTheStartPage) {
    Page p;
    p.enter();
    EXPECT_EQ(p.d.fs->currentPage(), 10);
    EXPECT_EQ(p.d.fs->Form1()->width(), 1013);
    EXPECT_EQ(p.d.fs->Form1()->maximumWidth(), 1013);
    EXPECT_EQ(p.d.fs->Form1()->pageFrame()->width(), 1013);
    EXPECT_TRUE(p.pg->control("Cont_Info3")->isVisibleTo(p.pg)) << "the first opening in the run";
    // a press on a field's face is no press on its arrow
    QTest::mouseClick(p.pg->face(2), Qt::LeftButton);
    EXPECT_TRUE(p.pg->control("Cont_Info3")->isVisibleTo(p.pg));
    EXPECT_EQ(p.list()->rowCount(), 0) << "no discipline yet";
    EXPECT_EQ(p.list()->columnCount(), 9);
    EXPECT_EQ(p.pg->field(1)->count(), 3);
    // An entry is the name padded to 22 characters, a bar and the discipline's code. The other
    // tests write combo_dop in the same form.
    EXPECT_EQ(p.pg->field(1)->itemText(2), "Mixed                 |D_C");
    EXPECT_EQ(p.pg->pairList()->horizontalHeaderItem(0)->text(),
              "LfdNr   Name         Vorname     Verein      geb.J. mä    TTR");

    // field 5 remembers, field 1 opens at once
    p.chooseInField(5, 2);
    EXPECT_FALSE(p.pg->control("Cont_Info3")->isVisibleTo(p.pg));
    EXPECT_EQ(p.list()->rowCount(), 0);
    p.chooseInField(1, 0);
    EXPECT_EQ(qobject_cast<QLabel*>(p.pg->control("Lbl_Disziplin"))->text(), "Herren-Doppel");
    // Stored pairs of D_A: 1/3 and 5/7.
    EXPECT_EQ(qobject_cast<QLabel*>(p.pg->control("Mldg_Anz"))->text(), "2");
    EXPECT_EQ(p.listed().front(), 11) << "the men not in a pair: 1, 3, 5, 7 are, 9 is withdrawn";
    EXPECT_EQ(p.list()->item(p.row(13), 8)->text(), "1") << "13 stands in a mixed pair";
    EXPECT_EQ(p.list()->item(0, 8)->text(), "0");
    EXPECT_EQ(p.pg->pairList()->rowCount(), 2);
    // Yellow marks the field whose discipline is open; field 5 holds a choice too but stays white.
    EXPECT_EQ(p.pg->field(1)->palette().color(QPalette::Button), QColor(255, 255, 0));
    EXPECT_EQ(p.pg->field(5)->palette().color(QPalette::Button), QColor(255, 255, 255));

    // the face of field 5 (Mixed): the arrow part does not open it, the face does
    QTest::mouseClick(p.pg->face(5), Qt::LeftButton);
    EXPECT_EQ(*p.d.fs->p.s_disz, "D_C");
    EXPECT_EQ(p.pg->pairList()->rowCount(), 4);
    EXPECT_EQ(p.row(9), -1) << "the withdrawn participant is not listed";
    // 2 is missing because she is already in the mixed pair 1/2, whereas 10 is in no pair at all.
    EXPECT_EQ(p.row(2), -1);
    EXPECT_GE(p.row(10), 0) << "both sexes";

    p.pg->button("SBeenden")->click();
    EXPECT_EQ(p.d.fs->currentPage(), 1);
    EXPECT_EQ(p.d.fs->p.p_page, 10);
    // Leaving has to undo both the size and the width limit of 1013, or the Start page would keep
    // the doubles page's frame.
    EXPECT_EQ(p.d.fs->Form1()->width(), 793);
    EXPECT_EQ(p.d.fs->Form1()->height(), 580);
    EXPECT_EQ(p.d.fs->Form1()->maximumWidth(), 793);
    EXPECT_FALSE(p.d.tables.isOpen("dsAuswahl"));
    EXPECT_FALSE(p.d.tables.isOpen("Dopp_Mldg"));
    EXPECT_TRUE(p.d.desk.messages().empty()) << "nothing to save";

    // the next visit opens field 1's discipline at once
    p.enter();
    EXPECT_FALSE(p.pg->control("Cont_Info3")->isVisibleTo(p.pg));
    // Field 1 decides, although Mixed from field 5 was the last discipline shown before leaving.
    EXPECT_EQ(*p.d.fs->p.s_disz, "D_A");
}

TEST(DoublesPage, PairsAreFormedByDoubleClicksAndDissolvedByDraggingThemBack) {
    Page p;
    // Index 0 belongs to field 1. Filled before entering, it makes the page open Herren-Doppel
    // without a choice in the field.
    p.d.fs->p.combo_dop[0] = "Herren-Doppel         |D_A";
    p.enter();
    ASSERT_EQ(p.listed().front(), 11);
    p.dblclick(11, 1);
    // The first double click already takes the player off the list and raises the count from 2 to
    // 3 while he waits; the second one completes that pair, so the count does not rise again.
    EXPECT_EQ(p.row(11), -1);
    EXPECT_EQ(qobject_cast<QLabel*>(p.pg->control("Mldg_Anz"))->text(), "3");
    p.dblclick(13, 2);
    ui::PairGrid* g = p.pg->pairList();
    ASSERT_EQ(g->rowCount(), 3);
    EXPECT_EQ(g->currentRow(), 2) << "the new pair at the end, current";
    // The row's texts lie in one string list under UserRole, and the Tx_ constants index that list
    // as well as the boxes on screen.
    const QStringList boxes = g->item(2, 0)->data(Qt::UserRole).toStringList();
    EXPECT_EQ(boxes[seeding::Tx_Name1], "Hohenzollern-M");
    EXPECT_EQ(boxes[seeding::Tx_LNr2], "13");
    // 1757 + 1731 = 3488, the lowest of the three sums, which fits the new pair's place at the
    // end.
    EXPECT_EQ(boxes[seeding::Tx_TTRg], QString::number(1900 - 13 * 11 + 1900 - 13 * 13));
    // a double click on another cell forms nothing
    p.dblclick(15, 3);
    EXPECT_GE(p.row(15), 0);

    // a rating box starts no drag; 4 pixels are a click
    p.drag(g->viewport(), p.pairBox(0, seeding::Tx_TTR1), 10, 0, p.centre(p.list()));
    EXPECT_EQ(g->rowCount(), 3);
    // This global point stays valid for the following attempts, because none of them changes the
    // rows until the last drag succeeds.
    const QPoint name = p.pairBox(0, seeding::Tx_Name2);
    p.send(g->viewport(), QEvent::MouseButtonPress, name, Qt::LeftButton, Qt::LeftButton);
    // Sent step by step, since the movement has to stay at 4 pixels while the release still lands
    // on the participant list. A move event carries no button of its own, just the ones held down.
    p.send(g->viewport(), QEvent::MouseMove, name + QPoint(4, 4), Qt::NoButton, Qt::LeftButton);
    p.send(g->viewport(), QEvent::MouseButtonRelease, p.centre(p.list()), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(g->rowCount(), 3);
    // dropped on the pair list itself: nothing
    p.drag(g->viewport(), name, 10, 0, p.pairBox(1, seeding::Tx_Name1));
    EXPECT_EQ(g->rowCount(), 3);
    // the first pair (1/3, the highest sum) dragged by its partner's name onto the list
    p.drag(g->viewport(), name, 10, 0, p.centre(p.list()));
    EXPECT_EQ(g->rowCount(), 2);
    EXPECT_GE(p.row(1), 0);
    EXPECT_GE(p.row(3), 0);
    EXPECT_EQ(p.list()->currentRow(), p.row(1)) << "the list stands on the first player";
    EXPECT_EQ(qobject_cast<QLabel*>(p.pg->control("Mldg_Anz"))->text(), "2");
    EXPECT_TRUE(*p.d.fs->p.s_speichern);

    // leaving asks; No leaves the stored list
    p.d.desk.answers = {platform::Answer::No};
    p.pg->button("SBeenden")->click();
    ASSERT_EQ(p.d.desk.messages().size(), 1u);
    EXPECT_EQ(p.d.desk.messages()[0].text, "'Doppel_Mldg.dbf'  wurde nicht gespeichert !!\n\n   Jetzt speichern ?");
    EXPECT_EQ(p.d.fs->currentPage(), 1);
}

TEST(DoublesPage, TheHeadersSpinnerAndSearchesReachTheirOperations) {
    Page p;
    p.d.fs->p.combo_dop[0] = "Mixed                 |D_C";
    p.enter();
    QTableWidget* l = p.list();
    QHeaderView* h = l->horizontalHeader();
    // The header cell in viewport coordinates, built from the section's position and size, so its
    // centre is a point that can be clicked.
    const QRect ttr(h->sectionViewportPosition(7), 0, h->sectionSize(7), h->height());
    QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier, ttr.center());
    EXPECT_EQ(p.d.fs->doubles().model().sortOption, 6);
    EXPECT_EQ(l->horizontalHeaderItem(7)->background().color(), QColor(128, 255, 255));
    EXPECT_EQ(l->horizontalHeaderItem(1)->background().color(), QColor(192, 192, 192));
    // 1 to 6, 8 and 13 are in mixed pairs, which leaves 7 with 1900 - 91 = 1809 as the strongest.
    EXPECT_EQ(l->item(0, 0)->text(), "7") << "the highest rating not in a mixed pair";

    // the spinner at 1: everyone in a pair of another discipline magenta
    p.pg->spinner()->setValue(1);
    EXPECT_EQ(l->item(p.row(7), 1)->foreground().color(), QColor(255, 0, 255));
    EXPECT_NE(l->item(p.row(7), 0)->foreground().color(), QColor(255, 0, 255)) << "only the names";
    EXPECT_EQ(l->item(p.row(10), 1)->foreground().color(), QColor(0, 0, 0));
    // 7 stands in one pair outside Mixed, 5/7 of D_A, so he is marked at 1 and no longer at 2. 10
    // stands in none and is black even at 1.
    p.pg->spinner()->setValue(2);
    EXPECT_EQ(l->item(p.row(7), 1)->foreground().color(), QColor(0, 0, 0));

    QLineEdit* name = p.pg->searchBox("SuchName");
    name->setFocus();
    QTest::keyClicks(name, "name2");
    EXPECT_EQ(name->text(), "NAME2");
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(p.d.fs->doubles().model().sortOption, 2);
    // Name2 would also match but is in the mixed pair 1/2 and so not listed; of the free names
    // with this beginning, Name20 comes first.
    EXPECT_EQ(l->item(l->currentRow(), 0)->text(), "20") << "Name20 comes before Name21 in name order";
    EXPECT_TRUE(l->hasFocus());
    EXPECT_EQ(l->currentColumn(), 1);

    QLineEdit* pairName = p.pg->searchBox("SuDoName");
    pairName->setFocus();
    QTest::keyClicks(pairName, "name4");
    QTest::keyClick(pairName, Qt::Key_Return);
    ui::PairGrid* g = p.pg->pairList();
    // 4 is the second player of the pair 3/4, so the search has to look at both names of a pair
    // and put the focus on the partner's box.
    EXPECT_EQ(g->item(g->currentRow(), 0)->data(Qt::UserRole).toStringList()[seeding::Tx_LNr2], "4");
    EXPECT_EQ(g->focusBox(), seeding::Tx_Name2);
}

TEST(DoublesPage, AWithdrawnParticipantStaysHiddenAfterTheParticipantsFormShowedHim) {
    Page p;
    {
        // the participants form shows withdrawn participants while it is open
        p.d.tables.closeAll();
        p.d.tables.use("ko_teiln");
        p.d.tables.use("ko_disz");
        // Hiding deleted records is a setting outside the form, and opening the form switches it
        // off. The block ends the form's life before the doubles page opens, and the assertion
        // makes sure the setting really was changed.
        ui::ParticipantsForm form(ui::ParticipantsFormEnv{p.d.tables, p.d.run, p.d.desk, p.d.clock, "Test", {}});
        ASSERT_FALSE(dbf::hideDeleted());
    }
    p.d.tables.closeAll();
    p.d.fs->p.combo_dop[0] = "Herren-Doppel         |D_A";
    p.enter();
    EXPECT_EQ(p.row(9), -1);
    // Opening the discipline again through the field's face reads the list a second time; 9 has to
    // stay hidden on this path as well.
    QTest::mouseClick(p.pg->face(1), Qt::LeftButton);
    EXPECT_EQ(p.row(9), -1);
    EXPECT_GE(p.row(11), 0);
}

TEST(DoublesPage, Screenshot) {
    Page p;
    p.d.fs->p.combo_dop[0] = "Herren-Doppel         |D_A";
    p.d.fs->p.combo_dop[1] = "Damen-Doppel          |D_B";
    p.d.fs->p.combo_dop[2] = "Mixed                 |D_C";
    p.enter();
    p.pg->spinner()->setValue(1);
    p.dblclick(11);
    p.dblclick(15);
    p.dblclick(17);  // waits for a partner
    QApplication::processEvents();
    p.d.fs->Form1()->grab().save("/tmp/doubles_page.png");
    // The two stored pairs, the new pair 11/15 and the row in which 17 waits for a partner.
    EXPECT_EQ(p.pg->pairList()->rowCount(), 4);
}
