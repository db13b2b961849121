// The possible-matches page in the window: opened by the command bar, its tree and controls,
// clicks and typed keys, the way back, the help and the window's height.
#include "ui/calling/possible_matches_page.h"
#include "bracket/lookup.h"
#include "calling/possible_matches.h"
#include "shell/formset.h"
#include "shell/main_window.h"
#include "shell/report.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/tables.h"
#include "support/started_desk.h"
#include "ui/bracket_pages/bracket_page.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using Desk = testing_support::StartedDesk<>;

// Both settings are switched on in the beforeWindow hook. A test that needs one of them off
// changes it on the running desk before it opens the page, as the caption test does with mit and
// the call test with iri.
Desk::Options demo() {
    Desk::Options o;
    o.demo = true;
    o.beforeWindow = [](Desk& d) {
        d.settings.mit = true;
        d.settings.iri = true;
    };
    return o;
}

// The demo tournament in the main program, its first discipline shown.
struct Page6 {
    // The member initialiser builds the desk before the constructor body runs, so fs is there to
    // start the main program on.
    Desk d{demo()};
    Page6() {
        d.fs->start_hauptprogramm();
        // Keyboard focus in Qt belongs to the active window, so the main window is made active
        // before a test sets focus or types.
        d.fs->Form1()->activateWindow();
        QApplication::setActiveWindow(d.fs->Form1());
    }
    ui::PossibleMatchesPage* page() const { return d.fs->possibleMatchesPage(); }
    calling::PossibleMatches& model() const { return d.fs->paare(); }
    void open(int from = 3) { d.fs->bracketPage(from)->button(QStringLiteral("Cmd_mSpiele"))->click(); }
    // the index of the first node whose text begins with the text
    int nodeStarting(const QString& text) const {
        // Node numbers are one higher than the vector index: a hit at nodes[0] gives 1, which
        // leaves 0 free to mean that nothing was found.
        for (size_t i = 0; i < model().nodes.size(); ++i)
            if (model().nodes[i].text.startsWith(text)) return int(i + 1);
        return 0;
    }
    // A match sits on the third level, under a discipline under a round, so it is the first node
    // whose parent has a parent itself.
    int firstMatchNode() const {
        // The first half of the condition must stay first: a round has parent 0, and node() is to
        // be asked for numbers from 1 up.
        for (size_t i = 0; i < model().nodes.size(); ++i)
            if (model().nodes[i].parent > 0 && model().node(model().nodes[i].parent)->parent > 0) return int(i + 1);
        return 0;
    }
    // Takes the node number counted from 1. A missing item ends only this helper, since ASSERT_NE
    // returns from the function it stands in; the calling test runs on with the failure recorded.
    void click(int index) {
        QTreeWidgetItem* it = page()->item(index);
        ASSERT_NE(it, nullptr);
        // visualItemRect gives viewport coordinates for the current scroll position, so the
        // scrolling has to come first. Otherwise the centre of a row far down would lie outside
        // the viewport and the click would miss it.
        page()->tree()->scrollToItem(it);
        const QRect r = page()->tree()->visualItemRect(it);
        QTest::mouseClick(page()->tree()->viewport(), Qt::LeftButton, {}, r.center());
    }
};

}  // namespace

TEST(PossibleMatchesPage, ScreenshotWithRoundsDisciplinesALockAndAPrintedSlip) {
    Page6 p;
    // a slip printed from the name menu of a ready match on the shown bracket page (Herren)
    shell::setPreviewHook([](shell::PreviewKind, const QString&, const shell::ReportData&) {});
    const int label = p.d.readyUpperLabel();
    ASSERT_GT(label, 0);
    // Prints the slip through the direct list while an empty preview function is in place. The
    // slip is what gives one node the image "cker", counted below.
    p.d.fs->schi_direkt_liste(3, label, bracket::labelTag(label, 32), "direkt");
    shell::setPreviewHook({});
    // a planned table and time on another match, a locked discipline (Damen)
    dbf::Table& zeit = p.d.tables.cursor("dDisz").table();
    // A match takes two neighbouring records, the upper name at an odd number and the lower one
    // after it. Stopping below recordCount keeps r + 1 valid: with 64 records the last pair is 63
    // and 64.
    for (int r = 1; r < zeit.recordCount(); r += 2) {
        dbf::Row a = zeit.row(r), b = zeit.row(r + 1);
        if (a.str("disz") == "E_D" && a.str("farb1").startsWith("g+") && !a.trimmed("spi").isEmpty() &&
            !b.trimmed("spi").isEmpty()) {
            // The padded table " 7" and the time "1430" come out in the node's text as "T  7
            // 14:30". The break after the first fitting pair is why exactly one planned node is
            // expected.
            a.setStr("t_1", " 7");
            a.setStr("z_1", "1430");
            break;
        }
    }
    // The lock is set before the page opens, so that the signs counted below belong to the tree as
    // it first appears.
    p.d.tables.cursor("ko_disz").table().row(2).setLogic("sperre", true);
    p.open();
    ASSERT_EQ(p.d.fs->currentPage(), 6);

    // as it opens: the rounds open, the disciplines closed; a locked one carries its sign
    calling::PossibleMatches& m = p.model();
    int locked = 0, slips = 0, planned = 0;
    for (const calling::TreeNode& n : m.nodes) {
        // Each comparison adds 1 or 0, so the three counters hold the number of nodes with that
        // sign or text.
        locked += n.image == "sper";
        slips += n.image == "cker";
        planned += n.text.contains("T  7  14:30");
        if (n.image == "sper") {
            EXPECT_TRUE(n.text.contains("Damen"));
        }
    }
    EXPECT_EQ(locked, 2);  // Damen in rounds 2 and 3
    EXPECT_EQ(slips, 1);
    EXPECT_EQ(planned, 1);
    p.d.fs->Form1()->grab().save("/tmp/page6_opened.png");

    // every branch open, the printed slip's match marked
    p.page()->button("Cmd_auf")->click();
    int slip = 0;
    for (size_t i = 0; i < m.nodes.size() && !slip; ++i)
        if (m.nodes[i].image == "cker") slip = int(i + 1);
    // The branches were opened first: a row inside a closed branch has no place on the screen to
    // click.
    p.click(slip);
    EXPECT_EQ(p.page()->labelSelect()->text(), m.node(slip)->text);
    p.d.fs->Form1()->grab().save("/tmp/page6_marked.png");
    // the lower part of the list, with the later rounds
    p.page()->tree()->scrollToItem(p.page()->item(int(m.nodes.size())));
    p.d.fs->Form1()->grab().save("/tmp/page6_end.png");
    p.d.fs->paare_hilfe(true);
    p.d.fs->Form1()->grab().save("/tmp/page6_help.png");
}

TEST(PossibleMatchesPage, OpensTallUnlessAMiniBracketIsOpenAndGoesBackAt580) {
    for (const bool mini : {false, true}) {
        SCOPED_TRACE(mini);
        Page6 p;
        std::unique_ptr<QWidget> miniWindow;
        if (mini) {
            // A bare visible widget with this object name is enough to count as an open mini
            // bracket; the main window then keeps its 580.
            miniWindow = std::make_unique<QWidget>();
            miniWindow->setObjectName("Mini_E_A");
            miniWindow->show();
        }
        QWidget* w = p.d.fs->Form1();
        ASSERT_EQ(w->height(), 580);
        QTest::keyClick(w, Qt::Key_F5);
        ASSERT_EQ(p.d.fs->currentPage(), 6);
        EXPECT_TRUE(p.d.fs->p.bar_code_pause);
        EXPECT_EQ(p.d.fs->p.p_page, 3);
        // The expected height comes from the same function and the screen's free height, so the
        // test holds on screens of different size.
        const int tall = shell::Formset1::seedingHeight(QGuiApplication::primaryScreen()->availableGeometry().height());
        EXPECT_EQ(w->height(), mini ? 580 : tall);
        // The tree takes up whatever the window gains over 580: at a window height of 700 it would
        // be 620. The help panel costs it 165, which gives 335 as the base further down.
        EXPECT_EQ(p.page()->tree()->height(), 500 + w->height() - 580);
        EXPECT_FALSE(p.page()->helpPanel()->isVisible());
        p.page()->helpIcon()->click();
        EXPECT_TRUE(p.page()->helpPanel()->isVisible());
        EXPECT_EQ(p.page()->tree()->height(), 335 + w->height() - 580);
        p.page()->button("Cmd_help")->click();
        EXPECT_EQ(p.page()->tree()->height(), 500 + w->height() - 580);

        // Esc is "Beenden Zurück": the bracket page again, 580 high, the pause over
        p.d.fs->armBarCode(0);
        // The timer was set to 0 just before, so the 150 found after Esc must come from the way
        // back and not from an earlier arming.
        p.d.fs->p.bar_code_aktiv = true;
        QTest::keyClick(w, Qt::Key_Escape);
        EXPECT_EQ(p.d.fs->currentPage(), 3);
        EXPECT_EQ(w->height(), 580);
        EXPECT_FALSE(p.d.fs->p.bar_code_pause);
        EXPECT_EQ(p.d.fs->timerBarCode()->interval(), 150);
    }
}

TEST(PossibleMatchesPage, OnlyAClickMarksAMatchNotKeysTypedIntoTheTree) {
    Page6 p;
    p.open();
    p.page()->button("Cmd_auf")->click();
    const int match = p.firstMatchNode();
    ASSERT_GT(match, 0);
    p.page()->tree()->setFocus();
    // a scanned slip typed into the tree, ended by its key
    QTest::keyClicks(p.page()->tree(), "ABCDEFG-B");
    // In a plain item view Down moves the current row and Return activates it. Here the tag, the
    // label and the discipline button must all stay as they were, since a scan also ends with a
    // key.
    QTest::keyClick(p.page()->tree(), Qt::Key_Down);
    QTest::keyClick(p.page()->tree(), Qt::Key_Return);
    EXPECT_TRUE(p.model().selectTag.isEmpty());
    EXPECT_TRUE(p.page()->labelSelect()->text().isEmpty());
    EXPECT_FALSE(p.page()->button("Cmd_Disz")->isEnabled());
    p.click(match);
    // The mark is kept as the node's key, while the label shows its text; both come from the one
    // click.
    EXPECT_EQ(p.model().selectTag, p.model().node(match)->key);
    EXPECT_EQ(p.page()->labelSelect()->text(), p.model().node(match)->text);
    EXPECT_TRUE(p.page()->button("Cmd_Disz")->isEnabled());
}

TEST(PossibleMatchesPage, ControlsCarryTheirCaptionsAndTipsAndFollowTheCallingSetting) {
    const struct {
        const char* name;
        const char* caption;
        const char* tip;
    } buttons[] = {
        {"Cmd_Beenden", "&Beenden Zurück", "Zurück zum KO-Feld"},
        {"Cmd_auf", " \"&AUF\"   (gesamt)", "Anzeige aller Paarungen öffnen."},
        {"Cmd_zu", "   \"&ZU\"   (gesamt)", "Anzeige aller Paarungen schließen."},
        {"Cmd_Next", " &Next  Disziplin", "Paarung der nexten Disziplin anzeigen."},
        {"Cmd_Disz", "zum KO-Feld der markierten Disziplin", "Wechsel zum ausgewählten KO-Feld."},
        {"Cmd_Aufruf", "&Spiel aufrufen", "nur aktiv bei   'normalem Turnier '   (kein Zeitplanturnier)"},
        {"Cmd_help", "&Hilfe beenden.", ""},
    };
    for (const bool mit : {true, false}) {
        SCOPED_TRACE(mit);
        Page6 p;
        // The setting changes after the window was built and before the page opens, so the states
        // checked after open() show that opening reads it afresh.
        p.d.settings.mit = mit;
        p.d.run.ct = 3;
        for (const auto& b : buttons) {
            QPushButton* pb = p.page()->button(b.name);
            ASSERT_NE(pb, nullptr) << b.name;
            // The literals hold umlauts in UTF-8, so they are decoded explicitly before the
            // comparison.
            EXPECT_EQ(pb->text(), QString::fromUtf8(b.caption));
            EXPECT_EQ(pb->toolTip(), QString::fromUtf8(b.tip));
        }
        EXPECT_EQ(p.page()->helpIcon()->toolTip(), "Klicken für  kurze Erklärung");
        p.open();
        EXPECT_EQ(p.page()->button("Cmd_Aufruf")->isEnabled(), mit);
        EXPECT_EQ(p.page()->tischeBelegt()->text(), mit ? "  3 Tische belegt." : "");
        // isVisible() is true only when the parents are visible as well, so this can be asked only
        // after the page is in front.
        EXPECT_EQ(p.page()->infoAufruf()->isVisible(), !mit);
        if (!mit) p.d.fs->Form1()->grab().save("/tmp/page6_without_calling.png");
        EXPECT_FALSE(p.page()->button("Cmd_Disz")->isEnabled());
    }
}

TEST(PossibleMatchesPage, ACallFromThePageShowsTheMatchOnItsBracketPage) {
    Page6 p;
    // With iri off the call needs no referee, so a table choice and one confirmation are all that
    // is scripted.
    p.d.settings.iri = false;
    p.open();
    // the quarterfinal of the 32 field "Damen"
    calling::PossibleMatches& m = p.model();
    int match = 0;
    // Looks for a node on the match level whose parent is the Damen branch of the quarterfinal.
    // The !match in the loop condition keeps the first hit.
    for (size_t i = 0; i < m.nodes.size() && !match; ++i)
        if (m.nodes[i].parent > 0 && m.node(m.nodes[i].parent)->text.startsWith("1/4 Finale   Damen") &&
            m.node(m.nodes[i].parent)->parent > 0)
            match = int(i + 1);
    ASSERT_GT(match, 0);
    p.page()->button("Cmd_auf")->click();
    p.click(match);
    // The answers must be laid out before the click, because the whole call runs inside it. Choice
    // 0 is the first entry, and the page later shows it as "Tisch 1".
    p.d.desk.menuChoices = {0};
    p.d.desk.answers = {platform::Answer::Ok};
    p.page()->button("Cmd_Aufruf")->click();
    EXPECT_EQ(p.d.fs->currentPage(), 3);
    EXPECT_EQ(p.d.fs->Form1()->height(), 580);
    EXPECT_EQ(p.d.fs->p.m_disz, QString("E_B"));
    EXPECT_EQ(p.d.run.ct, 1);
    EXPECT_FALSE(p.d.fs->p.bar_code_pause);
    // the called match's table shows on the page
    bool shown = false;
    // The null test comes before the text is read, so a number without a label is passed over.
    for (int n = 1; n <= 31; ++n)
        if (QLabel* l = p.d.fs->bracketPage(3)->nameLabel(n); l && l->text().contains("Tisch 1")) shown = true;
    EXPECT_TRUE(shown);
}
