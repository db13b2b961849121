// The possible-matches page without its widgets: the tree, the clicks and buttons, and the
// calls made from it.
#include "calling/possible_matches.h"

#include "bracket/context.h"
#include "bracket/selection.h"
#include "dbf/table.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "support/test_support.h"
#include "support/tournament.h"

#include <gtest/gtest.h>

using calling::PaarRow;
using calling::PossibleMatches;
using platform::Answer;
using Step = testing_support::ScriptedDesk::RefereeStep;

namespace {

// Builds a row with the column widths that the tree relies on: 11 for the round, 17 for the
// discipline, 16 for each side. leftJustified pads short text but does not cut long text, so
// callers must stay within these widths.
PaarRow row(const QString& disz, const QString& runde, const QString& ruBez, const QString& disziplin, int count,
            const QString& s1, const QString& s2) {
    PaarRow r;
    r.disz = disz;
    r.runde = runde;
    r.ruBez = ruBez.leftJustified(11);
    r.disziplin = disziplin.leftJustified(17);
    r.paCount = count;
    r.spieler1 = s1.leftJustified(16);
    r.spieler2 = s2.leftJustified(16);
    r.tisch = QStringLiteral("  ");
    r.zeit = QStringLiteral("    ");
    // The sort key puts the round first and the discipline's code behind it, which is what lets
    // the tree group by round before discipline.
    r.sort0 = runde + calling::sortCode(disz);
    return r;
}

struct Node {
    QString key, text, image;
    // The parent is a node number counted from 1, with 0 for a round at the top level. Node n is
    // therefore nodes[n - 1] throughout these tests.
    int parent;
    bool expanded;
};

void expectNodes(const PossibleMatches& page, const std::vector<Node>& want) {
    // A wrong size has to stop here, otherwise the loop would read past the end of page.nodes. The
    // ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(page.nodes.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(page.nodes[i].key, want[i].key);
        EXPECT_EQ(page.nodes[i].text, want[i].text);
        EXPECT_EQ(page.nodes[i].image, want[i].image);
        EXPECT_EQ(page.nodes[i].parent, want[i].parent);
        EXPECT_EQ(page.nodes[i].expanded, want[i].expanded);
    }
}

}  // namespace

TEST(PossibleMatchesTree, RoundsThenDisciplinesThenMatchesWithTheirKeys) {
    // in the order the walks found them: round 2 before the doubles of round 1 is no matter
    std::vector<PaarRow> rows{
        row("E_A", "_1", "1. Runde", "Herren", 2, "A1", "A2"),
        row("E_A", "_1", "1. Runde", "Herren", 0, "A3", "A4"),
        row("E_A", "_2", "1/4 Finale", "Herren", 1, "A5", "A6"),
        row("D_B", "_1", "1. Runde", "Mixed", 1, "B1/B2", "B3/B4"),
    };
    // The lock on this row shows up on its discipline node, which gets the image "sper" instead of
    // "tbr". The match node below it keeps an empty image.
    rows[3].sperre = true;
    PossibleMatches page;
    store::FormsetState view;
    calling::buildTree(page, rows, view, {});
    const QString m = QStringLiteral("  -  ");
    // An unplanned match still has blanks where the table and time would stand: 3 + 4 + 2
    // characters after the second name.
    auto match = [&](const char* a, const char* b) {
        return QString::fromLatin1(a).leftJustified(16) + m + QString::fromLatin1(b).leftJustified(16) + "   " +
               "    " + "  ";
    };
    expectNodes(page, {
                          {"1_", "R:_1", "opt", 0, true},
                          {"2_", "1. Runde     Herren             (2)", "tbr", 1, false},
                          {"3_", match("A1", "A2"), "", 2, false},
                          {"4_", match("A3", "A4"), "", 2, false},
                          {"5_", "1. Runde     Mixed              (1)", "sper", 1, false},
                          {"6_", match("B1/B2", "B3/B4"), "", 5, false},
                          {"7_", "R:_2", "opt", 0, true},
                          {"8_", "1/4 Finale   Herren             (1)", "tbr", 7, false},
                          {"9_", match("A5", "A6"), "", 8, false},
                      });
    EXPECT_EQ(page.selected, 8);  // the last discipline node added
    // The keys are written back into the caller's rows, which are looked up here at the places
    // they had on input. The Mixed row was given last but sits under round 1, so it gets "6_"
    // while the row before it gets "9_".
    EXPECT_EQ(rows[0].key0, "3_");
    EXPECT_EQ(rows[1].key0, "4_");
    EXPECT_EQ(rows[2].key0, "9_");
    EXPECT_EQ(rows[3].key0, "6_");
    // Nine nodes were built, so the next free key is 10.
    EXPECT_EQ(view.paare_nextkey, "10_");
    // the level-2 text is read back by position
    EXPECT_EQ(page.nodes[7].text.mid(0, 11), rows[2].ruBez);
    // The round fills positions 0 to 10, two blanks follow, and the discipline starts at 13.
    // Changing a width in the node text would break whatever reads it back by position.
    EXPECT_EQ(page.nodes[7].text.mid(13, 17), rows[2].disziplin);

    // the discipline of the last call opens again, compared exactly
    for (const auto& [last, open] : std::vector<std::pair<QString, int>>{
             {"1/4 Finale   Herren           ", 8}, {"1/4 Finale  Herren", 0}, {"", 0}}) {
        // The first text has the full 30 characters (11 + 2 + 17) and opens node 8. The second
        // lacks the padding and opens nothing, and neither does the empty one; an open value of 0
        // fits no node because they count from 1.
        calling::buildTree(page, rows, view, last);
        for (size_t i = 0; i < page.nodes.size(); ++i) {
            const bool disciplineNode = page.nodes[i].image == "tbr" || page.nodes[i].image == "sper";
            if (disciplineNode) {
                EXPECT_EQ(page.nodes[i].expanded, int(i + 1) == open) << last;
            }
        }
        EXPECT_EQ(page.nodes[0].key, "1_") << "the keys start again";
    }
}

TEST(PossibleMatchesTree, MatchTextWithPlannedTableTimeAndPrintedSlip) {
    // This name has 18 characters and is not cut by leftJustified, so the 16 characters expected
    // in the text show that matchNodeText does the cutting itself.
    PaarRow r = row("E_A", "_1", "1. Runde", "Herren", 1, "  7-Name7 Vorname7", " 12-Name12 Vorna");
    r.tisch = " 7";
    r.zeit = "1430";
    r.schizetl = true;
    EXPECT_EQ(calling::matchNodeText(r), "  7-Name7 Vornam  -   12-Name12 Vorna   T  7  14:30");
    std::vector<PaarRow> rows{r};
    PossibleMatches page;
    store::FormsetState view;
    calling::buildTree(page, rows, view, {});
    // One row makes three nodes, namely round, discipline and match, so the match with its printed
    // slip is nodes[2].
    ASSERT_EQ(page.nodes.size(), 3u);
    EXPECT_EQ(page.nodes[2].image, "cker");
    r.tisch = "  ";
    r.zeit = "    ";
    EXPECT_EQ(calling::matchNodeText(r), "  7-Name7 Vornam  -   12-Name12 Vorna         ");

    // With no rows the tree is not left empty: it gets a single node carrying the notice, so code
    // that walks or clicks nodes must expect one that belongs to no match.
    rows.clear();
    calling::buildTree(page, rows, view, {});
    ASSERT_EQ(page.nodes.size(), 1u);
    EXPECT_EQ(page.nodes[0].text, "z.Z. keine Spielpaarungen vorhanden !!");
    EXPECT_EQ(page.nodes[0].image, "");
}

TEST(PossibleMatchesTree, NextOpensTheDisciplinesOneByOneAndStartsAgainAfterTheLast) {
    std::vector<PaarRow> rows{
        row("E_A", "_1", "1. Runde", "Herren", 2, "A1", "A2"), row("E_A", "_1", "1. Runde", "Herren", 0, "A3", "A4"),
        row("E_B", "_1", "1. Runde", "Damen", 1, "B1", "B2"),  row("E_B", "_2", "2. Runde", "Damen", 1, "B3", "B4"),
        row("E_C", "_Z", "3.Platz", "Jugend", 1, "C1", "C2"),
    };
    PossibleMatches page;
    store::FormsetState view;
    calling::buildTree(page, rows, view, {});
    // 1 R:_1, 2 Herren, 3, 4, 5 Damen, 6, 7 R:_2, 8 Damen, 9, 10 R:_Z, 11 3.Platz Jugend, 12
    ASSERT_EQ(page.nodes.size(), 12u);
    // Rounds have parent 0 and are open from the start, so they are left out here. What remains is
    // what the buttons opened.
    auto opened = [&] {
        std::vector<int> out;
        for (size_t i = 0; i < page.nodes.size(); ++i)
            if (page.nodes[i].expanded && page.nodes[i].parent > 0) out.push_back(int(i + 1));
        return out;
    };
    // After a press the tag holds the number behind the opened node, where the next search begins:
    // opening 2 leaves "3". The fourth press starts at 9, finds only the third place at 11, keeps
    // node 8 open and sets the tag back to "1", so the fifth opens node 2 again.
    const struct {
        std::vector<int> open;
        int selected;
        const char* tag;
    } presses[] = {
        {{2}, 2, "3"}, {{5}, 5, "6"},
        {{8}, 8, "9"}, {{8}, 8, "1"},  // the third place is passed over; the search starts again at the top
        {{2}, 2, "3"},
    };
    for (size_t i = 0; i < std::size(presses); ++i) {
        calling::cmdNext(page);
        EXPECT_EQ(opened(), presses[i].open) << i;
        EXPECT_EQ(page.selected, presses[i].selected) << i;
        EXPECT_EQ(page.nextTag, presses[i].tag) << i;
    }
    EXPECT_TRUE(page.focusTree);

    calling::cmdAuf(page);
    // Twelve nodes less the three rounds make nine.
    EXPECT_EQ(opened().size(), 9u);  // every node, the matches included
    EXPECT_EQ(page.nextTag, "1");
    calling::cmdZu(page);
    EXPECT_TRUE(opened().empty());
    // Closing everything spares the rounds at 1, 7 and 10, so the disciplines stay visible.
    for (int r : {1, 7, 10}) EXPECT_TRUE(page.nodes[size_t(r - 1)].expanded);
    EXPECT_EQ(page.nextComment, "1");
}

namespace {

// A tournament with calling and referees: Herren 16 and Senioren 32 singles, Doppel 16 doubles
// (partners 60 + slot), four tables, three pool rows; the bracket page shows Senioren, and the
// possible-matches page is open.
struct PageCalls : ::testing::Test {
    testing_support::TempFolder dir;
    testing_support::Tournament t{dir.path()};
    store::RunState run;
    store::FormsetState view;
    bracket::Context ctx{t.tables(), t.settings(), run, view, t.desk(), t.clock()};
    PossibleMatches page;
    // The hooks fill these two lists, so a test can check how often a page was drawn and which
    // delay was asked for without a window or a running timer.
    std::vector<int> drawn, armed;
    int anfA = 0, anfB = 0, anfD = 0;
    int row7 = 0, row12 = 0, row40used = 0, row61 = 0;

    PageCalls() {
        // the pages' drawing remembers the page drawn
        ctx.hooks.feld_anzeigen = [this](int a) {
            drawn.push_back(a);
            // Field size 16 goes to page 4 and the others to page 3; the tests use p_page to tell
            // which kind of page was drawn last.
            view.p_page = a == 16 ? 4 : 3;
        };
        ctx.hooks.armTimer = [this](int ms) { armed.push_back(ms); };
        t.settings().mit = true;
        t.settings().iri = true;
        t.participants(130);
        t.discipline("E_A", "Herren", 16).discipline("E_B", "Senioren", 32).discipline("D_B", "Doppel", 16, true);
        // The block's slots start at the record after the returned number, so anfA + 1 and anfA +
        // 2 hold 12 and 40, the first match. Players 7, 40 and 20 also stand in a second
        // discipline, which the lock checks need.
        anfA = t.block("E_A", 16, {12, 40, 7, 8});
        anfB = t.block("E_B", 32, {7, 61, 40, 2, 20});
        anfD = t.block("D_B", 16, {20, 21, 22, 23});
        // The partners become 61 to 64. Number 61 is thus a doubles partner, a Senioren player and
        // a referee in the pool at once, which lets one call test all three.
        for (int k = 1; k <= 4; ++k) t.zeit().row(anfD + k).setNum("p_nr", 60 + k);
        t.playingTables(4);
        const QDateTime now = t.clock().current;
        row7 = t.poolRow(7, now.addSecs(-1800), 3, "Senioren");
        row12 = t.poolRow(12, now.addSecs(-600), 1, "Senioren");
        row40used = t.poolRow(40, now.addSecs(-3000), 2, "Senioren", true);
        row61 = t.poolRow(61, now.addSecs(-900), 2, "Senioren");
        // Senioren is shown first on purpose: a call from another discipline then has to change
        // m_disz, and a cancelled one has to leave it at "E_B".
        EXPECT_TRUE(bracket::Disz_x_wahl(ctx, t.tables().cursor("ko_disz"), "E_B"));
        view.bar_code_aktiv = true;
        view.bar_code_pause = true;  // set by the button that opened the page
        open();
    }
    // Opening the page may itself draw, arm a timer or show something. These traces are cleared so
    // that a test sees only what its own action caused.
    void open() {
        calling::paare_oletree(ctx, page);
        drawn.clear();
        armed.clear();
        t.desk().shown.clear();
    }
    dbf::Row zeit(int r) { return t.zeit().row(r); }
    dbf::Table& spiele() { return t.tables().cursor("spiele").table(); }
    dbf::Table& pool() { return t.tables().cursor("schiris").table(); }
    // Joins the raw bytes of every record, so two equal snapshots mean that no field changed and
    // no record was added or removed.
    QByteArray snapshot(dbf::Table& tab) {
        QByteArray all;
        for (int r = 1; r <= tab.recordCount(); ++r) all += tab.rawRecord(r);
        return all;
    }
    // The tree node of the row whose first side is record recno1.
    int nodeOf(int recno1) {
        dbf::Table& p = t.tables().cursor("ko_paare").table();
        // A key such as "3_" loses its last character and becomes node number 3. A record that is
        // not in the list gives 0, which no node uses.
        for (int r = 1; r <= p.recordCount(); ++r)
            if (p.row(r).integer("Recno1") == recno1) return p.row(r).trimmed("key0").chopped(1).toInt();
        return 0;
    }
    void call(int recno1) {
        const int n = nodeOf(recno1);
        // Stops before a click on node 0 would reach outside the tree. As in any helper, the
        // ASSERT leaves only call(), so the test's later checks still run.
        ASSERT_GT(n, 0) << recno1;
        calling::nodeClick(t.tables(), page, n);
        calling::cmdAufruf(ctx, page);
    }
};

}  // namespace

TEST_F(PageCalls, ClickMarksOnlyMatchNodesAndEnablesTheJump) {
    const int match = nodeOf(anfA + 1);
    const int discipline = page.nodes[size_t(match - 1)].parent;
    const int round = page.nodes[size_t(discipline - 1)].parent;
    EXPECT_FALSE(page.diszEnabled);
    // The match is clicked first, so the two clicks that follow also prove that a discipline or
    // round node clears the earlier mark instead of leaving it callable.
    for (const auto& [index, marks] :
         std::vector<std::pair<int, bool>>{{match, true}, {discipline, false}, {round, false}}) {
        calling::nodeClick(t.tables(), page, index);
        EXPECT_EQ(page.selectTag, marks ? page.nodes[size_t(index - 1)].key : QString()) << index;
        EXPECT_EQ(page.selectCaption, marks ? page.nodes[size_t(index - 1)].text : QString()) << index;
        EXPECT_EQ(page.nextTag, QString::number(index));
        EXPECT_EQ(page.diszTag, QString::number(index));
        EXPECT_TRUE(page.diszEnabled);
    }
    // "Spiel aufrufen" with no match marked does nothing, not even end the pause
    calling::cmdAufruf(ctx, page);
    EXPECT_TRUE(t.desk().shown.empty());
    EXPECT_TRUE(view.bar_code_pause);
}

TEST_F(PageCalls, JumpShowsTheDisciplineOfTheMarkedMatchOrDisciplineNode) {
    const int match = nodeOf(anfD + 1);
    const int discipline = page.nodes[size_t(match - 1)].parent;
    const int round = page.nodes[size_t(discipline - 1)].parent;
    struct Case {
        int node;
        const char* shown;  // nullptr: nothing happens
    };
    // The round comes first and must change nothing. The other cases reach the discipline from a
    // doubles match, from a singles match and from a discipline node, where no match is marked.
    for (const Case& c : {Case{round, nullptr}, Case{match, "D_B"}, Case{nodeOf(anfA + 1), "E_A"},
                          Case{page.nodes[size_t(nodeOf(anfB + 1) - 1)].parent, "E_B"}}) {
        view.bar_code_pause = true;
        drawn.clear();
        calling::nodeClick(t.tables(), page, c.node);
        const bool shown = calling::cmdDisz(ctx, page);
        EXPECT_EQ(shown, c.shown != nullptr) << c.node;
        if (!c.shown) {
            EXPECT_TRUE(drawn.empty());
            EXPECT_TRUE(page.diszEnabled);
            EXPECT_TRUE(view.bar_code_pause);
            continue;
        }
        EXPECT_EQ(view.m_disz, QString(c.shown));
        EXPECT_EQ(drawn.size(), 1u);
        EXPECT_FALSE(page.diszEnabled);
        EXPECT_FALSE(view.bar_code_pause);
        EXPECT_EQ(armed.back(), 150);
    }
    // the empty list's node: the jump does nothing
    t.zeit().zap();
    // With the bracket records gone, reopening leaves only the notice node. A click on it still
    // enables the button, so cmdDisz itself has to turn the jump down.
    open();
    ASSERT_EQ(page.nodes.size(), 1u);
    calling::nodeClick(t.tables(), page, 1);
    EXPECT_TRUE(page.selectTag.isEmpty());
    EXPECT_TRUE(page.diszEnabled);
    EXPECT_FALSE(calling::cmdDisz(ctx, page));
}

TEST_F(PageCalls, CallOfASinglesMatchSelectsItsDisciplineAndWritesTheCall) {
    // A mark is placed here beforehand so that the check for a blank r1 after the call proves that
    // the call clears it.
    zeit(anfA + 1).setStr("r1", "#");
    t.desk().menuChoices = {1};  // table " 2"
    // The answers are scripted in the order of the questions: table, referee, confirmation. Both
    // choices count from 0, so 1 means table " 2" and 0 means the top line of the referee list.
    t.desk().refereeSteps = {{Step::Choose, 0}};
    t.desk().answers = {Answer::Ok};
    call(anfA + 1);

    ASSERT_GE(t.desk().shown.size(), 1u);
    EXPECT_EQ(t.desk().shown[0].title, "Tisch:");
    EXPECT_EQ(t.desk().shown[0].place, platform::Place::mainWindow(3, 3));
    EXPECT_EQ(t.desk().shown[0].items, (QStringList{" 1", " 2", " 3", " 4"}));
    // neither player is offered; the used row of 40 was not tied
    ASSERT_EQ(t.desk().refereeLists.size(), 1u);
    std::vector<int> offered;
    for (const auto& l : t.desk().refereeLists[0]) offered.push_back(l.recno);
    // Players 12 and 40 are left out, and the rest is newest first: 61 is 15 minutes old, 7 is 30.
    EXPECT_EQ(offered, (std::vector<int>{row61, row7}));
    // This is the clock's time at the call. The same key goes to the player's pool row, the
    // bracket record and the table row, and so ties the three together.
    const QString key = "14:35:00";
    EXPECT_EQ(pool().row(row12).str("ztx"), key);
    EXPECT_TRUE(pool().row(row12).logic("spielt"));
    EXPECT_NE(pool().row(row40used).str("ztx"), key);
    EXPECT_TRUE(pool().row(row61).logic("erl"));  // the newest free row, the top line
    EXPECT_EQ(t.tables().cursor("schiris").order(), "name");

    const QString n12 = zeit(anfA + 1).str("spi"), n40 = zeit(anfA + 2).str("spi");
    const auto msgs = t.desk().messages();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].text,
              "Tisch: 2   Herren\n\n" + n12 + " - " + n40 + "\n\nSchiedsrichter: 61-Name61 Vorname61,Verein1");
    EXPECT_EQ(msgs[0].defaultButton, 1);

    // the match's discipline is shown, drawn at OK and after the call
    EXPECT_EQ(view.m_disz, QString("E_A"));
    // The page number 16 appears twice because the bracket is drawn when the discipline is
    // selected and again once the call has been written.
    EXPECT_EQ(drawn, (std::vector<int>{16, 16}));
    EXPECT_EQ(view.p_page, 4);
    dbf::Row node = zeit(anfA + 1);
    EXPECT_EQ(node.str("r1"), " ");
    EXPECT_EQ(node.str("t_1"), " 2");
    EXPECT_EQ(node.integer("schi"), 61);
    EXPECT_EQ(node.str("ztx"), key);
    EXPECT_TRUE(zeit(anfA + 1).str("farb1").startsWith("r+"));
    EXPECT_TRUE(zeit(anfA + 2).str("farb1").startsWith("r+"));
    // The tables' records are numbered like the tables, so the choice of " 2" is found in record
    // 2.
    dbf::Row tab = spiele().row(2);
    EXPECT_EQ(tab.str("ztx"), key);
    EXPECT_EQ(tab.trimmed("feld"), "Herren");
    EXPECT_EQ(tab.str("disz"), "E_A");
    EXPECT_EQ(tab.integer("nr1"), 12);
    EXPECT_EQ(tab.integer("nr2"), 40);
    EXPECT_EQ(tab.integer("nrs"), 61);
    EXPECT_EQ(tab.trimmed("na_1"), n12.trimmed());
    // locks: the referee in every discipline, the players in the others
    EXPECT_EQ(zeit(anfB + 2).integer("ns1"), 61);
    // Player 40 also stands on slot 3 of Senioren and is locked there under his own number. The
    // match being called must not lock itself, hence the check on his Herren record.
    EXPECT_EQ(zeit(anfB + 3).integer("ns1"), 40);
    EXPECT_FALSE(zeit(anfA + 2).logic("ss"));
    EXPECT_EQ(run.ct, 1);
    EXPECT_TRUE(run.changes.marked(store::Changed::Zeit));
    // These are the first 30 characters of the discipline node's text, blanks included, without
    // the count behind them. The count may change after a call, so it must not be part of the
    // comparison when the page is opened again.
    EXPECT_EQ(run.last_disz_aufruf, "1. Runde     Herren           ");
    EXPECT_FALSE(view.bar_code_pause);
    EXPECT_EQ(armed, std::vector<int>{150});

    // reopened, the discipline of the call is the one open node
    open();
    int opened = 0;
    for (const calling::TreeNode& n : page.nodes) {
        if (n.image != "tbr") continue;
        EXPECT_EQ(n.expanded, n.text.left(30) == run.last_disz_aufruf) << n.text;
        // Adds 1 for an open node and 0 for a closed one, so the total shows that exactly one is
        // open.
        opened += n.expanded;
    }
    EXPECT_EQ(opened, 1);
}

TEST_F(PageCalls, CallOfADoublesMatchLeavesBothPartnersOutAndLocksThem) {
    t.desk().menuChoices = {0};
    t.desk().refereeSteps = {{Step::Choose, 0}};
    t.desk().answers = {Answer::Ok};
    call(anfD + 1);  // 20/61 against 21/62, while Senioren is shown
    ASSERT_EQ(t.desk().refereeLists.size(), 1u);
    for (const auto& l : t.desk().refereeLists[0]) EXPECT_NE(l.recno, row61);
    EXPECT_EQ(t.desk().refereeLists[0].front().recno, row12);
    EXPECT_EQ(view.m_disz, QString("D_B"));
    // An unset dopp counts as false here, so the check fails unless the call really set it to
    // doubles.
    EXPECT_TRUE(view.dopp.value_or(false));
    dbf::Row tab = spiele().row(1);
    EXPECT_EQ(tab.integer("nr1p"), 61);
    EXPECT_EQ(tab.integer("nr2p"), 62);
    // 61 stands on slot 2 of Senioren, 20 on slot 5: both locked there
    EXPECT_EQ(zeit(anfB + 2).integer("ns1"), 61);
    EXPECT_TRUE(zeit(anfB + 2).logic("ss"));
    EXPECT_TRUE(zeit(anfB + 5).logic("ss"));
    EXPECT_EQ(zeit(anfA + 1).integer("ns1"), 12);  // the referee 12, in every discipline
}

TEST_F(PageCalls, CancelAtEachQuestionLeavesBracketsTablesAndPoolAsBefore) {
    struct Case {
        const char* what;
        std::deque<int> table;
        // The cases break off one question later each time. An empty queue stands for a popup that
        // was dismissed, and NoReferee goes on to the confirmation without a chosen line.
        std::deque<Step> referee;
        std::deque<Answer> confirm;
    };
    const Case cases[] = {
        {"table popup dismissed", {}, {}, {}},
        {"confirmation cancelled after a referee", {1}, {{Step::Choose, 0}}, {Answer::Cancel}},
        {"confirmation cancelled without a referee", {1}, {{Step::NoReferee, -1}}, {Answer::Cancel}},
    };
    for (const Case& c : cases) {
        // Taken anew for each case, but the cases share one fixture: a mark that the first failed
        // to give back would still be in the pool for the next.
        const QByteArray z0 = snapshot(t.zeit()), s0 = snapshot(spiele());
        t.desk().menuChoices = c.table;
        t.desk().refereeSteps = c.referee;
        t.desk().answers = c.confirm;
        armed.clear();
        view.bar_code_pause = true;
        call(anfA + 1);
        EXPECT_EQ(snapshot(t.zeit()), z0) << c.what;
        EXPECT_EQ(snapshot(spiele()), s0) << c.what;
        EXPECT_TRUE(drawn.empty()) << c.what;
        EXPECT_EQ(view.m_disz, QString("E_B")) << c.what;
        // The players' pool rows are marked busy while the questions run; after a cancel none of
        // these marks may be left.
        for (int r : {row7, row12, row40used, row61}) EXPECT_FALSE(pool().row(r).logic("spielt")) << c.what << r;
        for (int r : {row7, row12, row61}) EXPECT_FALSE(pool().row(r).logic("erl")) << c.what << r;
        // Row 40 was used before the call, so giving the pool back must not turn it into a free
        // row.
        EXPECT_TRUE(pool().row(row40used).logic("erl")) << c.what;
        // the page stays in front; the pause ends all the same
        EXPECT_FALSE(view.bar_code_pause) << c.what;
        EXPECT_EQ(armed, std::vector<int>{150}) << c.what;
        // The discipline is remembered even when the call is cancelled, so the page can open at
        // the same place next time.
        EXPECT_EQ(run.last_disz_aufruf, "1. Runde     Herren           ") << c.what;
    }
}

TEST_F(PageCalls, ADisciplineThatCannotBeShownAtOkGivesThePoolBackAndWritesNothing) {
    // a third place ready in Jugend as well
    t.settings().platz_3_spiel = true;
    t.discipline("E_C", "Jugend", 16);
    const int anfC = t.fullBlock("E_C", 16, 16);
    // Three rounds take 16 players down to two finalists, and the losers of the semifinals are
    // then ready for the third place, whose record is the block's start plus 16.
    for (int round = 1; round <= 3; ++round) t.playRound(anfC, 16, round);
    open();
    dbf::Table& disz = t.tables().cursor("ko_disz").table();
    const struct {
        const char* what;
        int diszRecord;
        // Both faults are made after the page was opened, so the tree still lists the match. The
        // call gets through all its questions and fails only when the discipline has to be shown.
        bool gone;  // the bracket is gone; otherwise its field size no longer fits the block
        int recno1;
        const char* title;
        bool pauseKept;
    } cases[] = {
        {"a match whose discipline is gone", 1, true, anfA + 1, "Fehler:", false},
        {"a third place whose discipline is gone", 3, true, anfC + 16, "Fehler:", true},
        {"a match whose block has the wrong size", 1, false, anfA + 1, "Disziplin-Daten-Fehler:", false},
    };
    for (const auto& c : cases) {
        const QByteArray z0 = snapshot(t.zeit()), s0 = snapshot(spiele());
        // changed since the page was opened
        if (c.gone)
            disz.row(c.diszRecord).setLogic("akt", false);
        else
            disz.row(c.diszRecord).setNum("feld", 32);
        // The messages and lists are counted for each case, so whatever the previous case showed
        // has to be cleared first.
        t.desk().shown.clear();
        t.desk().menuChoices = {0};
        t.desk().refereeSteps = {{Step::Choose, 0}};
        t.desk().answers = {Answer::Ok};
        armed.clear();
        view.bar_code_pause = true;
        call(c.recno1);
        const auto msgs = t.desk().messages();
        // The first message is the confirmation, the second the error. Two messages show that the
        // failure comes after OK, when the pool already holds marks that have to be taken back.
        ASSERT_EQ(msgs.size(), 2u) << c.what;
        EXPECT_EQ(msgs[1].title, c.title) << c.what;
        EXPECT_EQ(msgs[1].icon, platform::Icon::Stop);
        if (c.gone) {
            EXPECT_EQ(msgs[1].text, "Disziplin nicht gefunden !\n\nBitte Korrekturprogramm aufrufen !!");
        }
        EXPECT_EQ(snapshot(t.zeit()), z0) << c.what;
        EXPECT_EQ(snapshot(spiele()), s0) << c.what;
        EXPECT_TRUE(drawn.empty()) << c.what;
        EXPECT_EQ(view.m_disz, QString("E_B")) << c.what;
        // the chosen referee's duty and every busy mark are given back
        ASSERT_EQ(t.desk().refereeLists.size(), 1u);
        t.desk().refereeLists.clear();
        for (int r = 1; r <= pool().recordCount(); ++r) {
            EXPECT_FALSE(pool().row(r).logic("spielt")) << c.what << r;
            // Only the fixture's row of 40 was used beforehand. Every other row, the chosen
            // referee's included, has to be free again.
            const bool usedBefore = pool().row(r).integer("nrs") == 40;
            EXPECT_EQ(pool().row(r).logic("erl"), usedBefore) << c.what << r;
        }
        // only the third-place call whose discipline is gone leaves the pause on
        EXPECT_EQ(view.bar_code_pause, c.pauseKept) << c.what;
        // Both fields are set back whichever of them was changed, so the next case starts from a
        // discipline that can be shown.
        disz.row(c.diszRecord).setLogic("akt", true);
        disz.row(c.diszRecord).setNum("feld", 16);
    }
}

TEST_F(PageCalls, ThirdPlaceCallWritesItsOneStateAndTheListedNames) {
    t.settings().platz_3_spiel = true;
    const int anf = t.fullBlock("E_C", 16, 16);
    t.discipline("E_C", "Jugend", 16);
    for (int round = 1; round <= 3; ++round) t.playRound(anf, 16, round);
    const QDateTime now = t.clock().current;
    // 8000 seconds are a little over two hours and thirteen minutes. The fixture's used row of 40
    // is only 50 minutes old and stays, which is why exactly one record disappears.
    const int old = t.poolRow(90, now.addSecs(-8000), 1, "Jugend", true);  // used long ago: tidied away
    // The players of the third place are read from the semifinal records at 6 and 14 in the block,
    // not from the record at 16 that is called.
    const int loser = int(zeit(anf + 6).integer("g_nr1"));
    t.poolRow(loser, now.addSecs(-60), 1, "Jugend", true);  // a used row of a player: tied all the same
    (void)old;
    open();
    t.desk().menuChoices = {2};
    t.desk().refereeSteps = {{Step::Choose, 0}};
    t.desk().answers = {Answer::Ok};
    // Counted after the page was opened, so the missing record can only have been removed by the
    // call itself.
    const int before = pool().recordCount();
    call(anf + 16);
    EXPECT_EQ(pool().recordCount(), before - 1);
    for (int r = 1; r <= pool().recordCount(); ++r) EXPECT_NE(pool().row(r).integer("nrs"), 90);
    // A call for the third place leaves the pool cursor without an order, whereas the singles call
    // above leaves it ordered by "name".
    EXPECT_EQ(t.tables().cursor("schiris").order(), "");
    EXPECT_EQ(t.desk().shown[0].place, platform::Place::mainWindow(3, 3));

    dbf::Row node = zeit(anf + 16);
    // The state of this match is kept in farb2 of one record. An ordinary match marks farb1 on
    // both of its sides instead.
    EXPECT_EQ(node.trimmed("farb2"), "r+");
    EXPECT_EQ(node.str("t_1"), " 3");
    // the final between the semifinals' winners is still ready
    EXPECT_EQ(zeit(anf + 4).trimmed("farb2"), "g+");
    EXPECT_EQ(zeit(anf + 12).trimmed("farb2"), "g+");
    dbf::Row tab = spiele().row(3);
    // The name is cut to the 16 characters shown in the tree and then padded to 28 for the table
    // field; the confirmation message uses the same cut.
    EXPECT_EQ(tab.str("na_1"), zeit(anf + 6).str("gew").left(16).leftJustified(28));
    EXPECT_EQ(tab.integer("nr1"), loser);
    EXPECT_EQ(tab.integer("nr2"), int(zeit(anf + 14).integer("g_nr1")));
    EXPECT_EQ(tab.str("disz"), "E_C");
    EXPECT_EQ(view.m_disz, QString("E_C"));
    EXPECT_EQ(drawn, (std::vector<int>{16, 16}));
    const auto msgs = t.desk().messages();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_TRUE(msgs[0].text.contains(zeit(anf + 6).str("gew").left(16) + " - " + zeit(anf + 14).str("gew").left(16)));
    EXPECT_FALSE(view.bar_code_pause);
    EXPECT_EQ(run.last_disz_aufruf, "3.Platz      Jugend           ");
}

TEST(PageCallView, TheMatchComesIntoViewWithRoundsCutByItsLevel) {
    struct Case {
        const char* what;
        // The number of rounds played sets the level of the match that is ready: 6 decided rounds
        // leave the final at level 7, and 2 leave a match at level 3.
        int rounds;  // rounds decided before
        int slot;    // first side of the match (position in the block)
        // Slots 69 and 70 lie behind two full blocks of 32, so the window starts at 2 * 32 = 64.
        int tStart;  // window start after the call (position)
        int tversatz;
    };
    const Case cases[] = {
        {"slot 70: the third block of 32, no cut", 0, 69, 64, 0},
        {"the final, level 7: two cuts", 6, 32, 0, 2},
        {"a level-3 match: one cut", 2, 2, 0, 1},
    };
    for (const Case& c : cases) {
        // The rounds played and the window position would carry over, so each case builds its own
        // tournament and state.
        testing_support::TempFolder dir;
        testing_support::Tournament t{dir.path()};
        store::RunState run;
        store::FormsetState view;
        bracket::Context ctx{t.tables(), t.settings(), run, view, t.desk(), t.clock()};
        ctx.hooks.feld_anzeigen = [&](int a) { view.p_page = a == 16 ? 4 : 3; };
        t.settings().mit = true;
        t.participants(128).discipline("E_A", "Herren", 128);
        const int anf = t.fullBlock("E_A", 128, 128);
        for (int round = 1; round <= c.rounds; ++round) t.playRound(anf, 128, round);
        PossibleMatches page;
        calling::paare_oletree(ctx, page);
        dbf::Table& p = t.tables().cursor("ko_paare").table();
        int key = 0;
        for (int r = 1; r <= p.recordCount(); ++r)
            if (p.row(r).integer("Recno1") == anf + c.slot) key = p.row(r).trimmed("key0").chopped(1).toInt();
        ASSERT_GT(key, 0) << c.what;
        t.playingTables(1);
        // Unlike the fixture above, iri is not set here, so only the table and the confirmation
        // are scripted and no referee step is needed.
        t.desk().menuChoices = {0};
        t.desk().answers = {Answer::Ok};
        calling::nodeClick(t.tables(), page, key);
        calling::cmdAufruf(ctx, page);
        EXPECT_EQ(view.tStart, anf + c.tStart) << c.what;
        EXPECT_EQ(run.tversatz, c.tversatz) << c.what;
        // Each cut round halves the picture: 128 stays 128 without a cut, becomes 64 after one and
        // 32 after two.
        EXPECT_EQ(view.m_bild, 128 >> c.tversatz) << c.what;
        EXPECT_EQ(view.p_page, 3) << c.what;
    }
}
