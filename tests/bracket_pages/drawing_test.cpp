/*
 * Checks what the bracket pages draw for fields of 16 to 512 slots, and the text helpers for
 * participants and table tooltips. A typical drawing test writes a block of records into the zeit
 * table, changes single fields by hand, selects the discipline through bracket::Disz_x_wahl and
 * then reads the PageModel. Selecting runs the feld_anzeigen hook, which leads into BracketPages.
 * Records are addressed as anf plus a node number and labels as F[n], so the expected values
 * follow from how labels map to nodes. Tests that change records after the first drawing call
 * redraw before they look at the model again.
 */
#include "bracket_pages/drawing.h"
#include "bracket/context.h"
#include "bracket/selection.h"
#include "bracket_pages/pages.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "support/test_support.h"
#include "support/tournament.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace bracket_pages;

namespace {

// A tournament whose disciplines are shown through the bracket pages' operations, with the
// pages' hooks and the shared-folder writer recorded.
struct Drawing : ::testing::Test {
    // Members are built in this order and destroyed in reverse: the tournament needs the folder's
    // path, the context needs the tournament, run and view, and pages needs the context and the
    // vectors its hooks write to. Moving pages up would hand it references to members not yet
    // built.
    testing_support::TempFolder dir;
    testing_support::Tournament t{dir.path()};
    store::RunState run;
    store::FormsetState view;
    bracket::Context ctx{t.tables(), t.settings(), run, view, t.desk(), t.clock()};
    std::vector<int> fronts, renders, armed;
    QStringList written;
    bool writeFails = false;
    // The writer notes the file name before it reports success or failure, so a failed attempt is
    // recorded too and a retry shows as the same name twice.
    BracketPages pages{ctx, hooks(), [this](const dbf::Table&, const QString& target) {
                           written << QFileInfo(target).fileName();
                           return !writeFails;
                       }};

    PageHooks hooks() {
        PageHooks h;
        h.showPage = [this](int n) { fronts.push_back(n); };
        h.render = [this](int n) { renders.push_back(n); };
        h.armTimer = [this](int ms) { armed.push_back(ms); };
        return h;
    }
    // The value 16 leads to Page4 and every other value to Page3. The 512 participants are enough
    // to fill each slot of the largest field used here.
    Drawing() {
        ctx.hooks.feld_anzeigen = [this](int a) { pages.feld_anzeigen(a == 16 ? 4 : 3); };
        t.participants(512);
    }
    // Returns anf, the base to which the tests add node numbers. A negative count fills the whole
    // field, while field("E_A", 128, 100) leaves the last 28 slots empty.
    int field(const QString& code, int n, int count = -1) {
        t.discipline(code, code == "E_A" ? QStringLiteral("Herren") : code, n);
        return t.fullBlock(code, n, count < 0 ? n : count);
    }
    // Must return void, because ASSERT_TRUE leaves the enclosing function with a plain return.
    void show(const QString& code) { ASSERT_TRUE(bracket::Disz_x_wahl(ctx, t.tables().cursor("ko_disz"), code)); }
    // The row is a handle on the table: what a test sets through it is what the next drawing
    // reads.
    dbf::Row rec(int r) { return t.zeit().row(r); }
    // Both sides of a match called to a table: the feeders' states and the node's table.
    void call(int anf, int node, const char* table) {
        // The lowest set bit of a node tells its round: 1 is the first round, 2 the second, 4 the
        // third. Node 12 has p = 4, so its feeders are nodes 10 and 14, p / 2 to either side.
        const int p = node & -node;
        if (p == 1) {
            // A first-round match has no feeder nodes. Its sides are two slots whose states are in
            // farb1 of their own records, so node 5 marks records 5 and 6.
            rec(anf + node).setStr("farb1", "r+");
            rec(anf + node + 1).setStr("farb1", "r+");
        } else {
            // From the second round on, a side is the winner of a feeder match, and its state is
            // in farb2 of the feeder's record. Node 2 marks records 1 and 3.
            rec(anf + node - p / 2).setStr("farb2", "r+");
            rec(anf + node + p / 2).setStr("farb2", "r+");
        }
        rec(anf + node).setStr("t_1", table);
    }
    PageModel& p3() { return pages.page3(); }
    PageModel& p4() { return pages.page4(); }
};

// The number is right-aligned to three places, so slot(1) starts with two blanks. The second arg
// call fills both %2 markers at once.
QString slot(int nr) { return QStringLiteral("%1-Name%2 Vorname%2").arg(nr, 3).arg(nr); }

}  // namespace

// With no round cut off, the odd label F[2k - 1] is slot k and the even label F[2n] is node n. The
// final of a 16 field is node 8, so the champion is expected in F[16].
TEST_F(Drawing, SixteenFieldWholeOnPage4WithChampionAndThirdPlace) {
    t.settings().platz_3_spiel = true;
    t.settings().mit = false;
    const int anf = field("E_C", 16);
    for (int round = 1; round <= 4; ++round) t.playRound(anf, 16, round);
    // The mark is set on the final's record and must come out at V[16]. V[8] belongs to node 4 and
    // stays white.
    rec(anf + 8).setStr("r1", "#");
    // The nodes of a 16 field run from 1 to 15, and slot 16 uses farb1 of its record. That leaves
    // farb2 and t_1 of record 16 to carry the state and table of the third-place match.
    rec(anf + 16).setStr("farb2", "g+");
    show("E_C");
    EXPECT_EQ(fronts, std::vector<int>{4});
    EXPECT_EQ(renders, std::vector<int>{4});
    EXPECT_EQ(view.p_page, 4);
    PageModel& m = p4();
    EXPECT_EQ(m.disz_txt, "E_C");
    EXPECT_EQ(m.feld_gr, "  16-er Feld");
    EXPECT_EQ(m.tische_belegt, " ");
    for (int k = 1; k <= 16; ++k) {
        EXPECT_EQ(m.F[size_t(2 * k - 1)].caption, slot(k).trimmed().prepend(k < 10 ? "  " : " ")) << k;
        EXPECT_EQ(m.snr[size_t(k)], QStringLiteral("%1").arg(k, 10));
    }
    EXPECT_EQ(m.F[1].colour, kOther);  // decided
    EXPECT_EQ(m.F[2].caption, slot(1));
    EXPECT_EQ(m.E[2], "5,7,9");
    EXPECT_EQ(m.F[16].caption, slot(1));
    EXPECT_EQ(m.F[16].colour, kYellow);
    EXPECT_EQ(m.V[16], kSlipPrinted);
    EXPECT_EQ(m.V[8], kWhite);
    EXPECT_EQ(m.snrTip[1], "1 Name1 Vorname1 ,Verein1 1001");
    // the losers of the semifinals 4 and 12 are players 5 and 13
    EXPECT_TRUE(m.platz3);
    EXPECT_EQ(m.F[65].caption, slot(5));
    EXPECT_EQ(m.F[65].tag, "5");
    EXPECT_EQ(m.F[65].comment, "0");
    EXPECT_EQ(m.F[67].tag, "13");
    EXPECT_EQ(m.F[65].colour, kReady);
    EXPECT_EQ(view.platz3_spi_nr1, 5);
    EXPECT_EQ(view.platz3_spi_nr2, 13);
    EXPECT_EQ(view.platz3_spi2.trimmed(), slot(13).trimmed());
    EXPECT_FALSE(view.platz3_sperre);
    // the third-place match called: its table in F66
    rec(anf + 16).setStr("farb2", "r+");
    rec(anf + 16).setStr("t_1", "11");
    // Player 13 won node 14, the match between the winners of nodes 13 and 15, so a lock on that
    // winner reaches his side of the third-place match. One locked side is enough to set
    // platz3_sperre, and its colour wins over the called one.
    rec(anf + 14).setLogic("sg", true);  // player 13's side
    pages.redraw();
    EXPECT_EQ(m.F[66].caption, "< Tisch 11");
    EXPECT_EQ(m.F[65].colour, kCalled);
    EXPECT_EQ(m.F[67].colour, kLocked);
    EXPECT_TRUE(view.platz3_sperre);
}

TEST_F(Drawing, TableMarkersOnTheNodeBetweenCalledFeeders) {
    const int anf = field("E_C", 16);
    t.playRound(anf, 16, 1);
    call(anf, 2, "7");                    // second round: feeders 1 and 3 called, node 2 between them
    rec(anf + 11).setStr("farb1", "r+");  // a first-round slot side alone does not mark
    show("E_C");
    PageModel& m = p4();
    // Node 2 is drawn at F[4], between its feeders at F[2] and F[6]. The label of the open match
    // gives the table, while the feeders keep their winners' names.
    EXPECT_EQ(m.F[4].caption, "< Tisch 7");
    EXPECT_EQ(m.F[4].colour, kYellow);
    EXPECT_EQ(m.F[2].colour, kCalled);
    EXPECT_EQ(m.F[6].colour, kCalled);
    EXPECT_EQ(m.F[2].caption, slot(1));
    // These labels are nodes 4, 6, 8, 10, 12 and 14, the later matches apart from node 2. Nodes 10
    // and 12 matter most, as they lie next to record 11, where only farb1 was set.
    for (int n : {8, 12, 16, 20, 24, 28}) EXPECT_FALSE(showsTable(m.F[size_t(n)].caption)) << n;
    EXPECT_TRUE(showsTable(m.F[4].caption));
}

TEST_F(Drawing, FirstRoundMatchRunningAndALockedSideWithItsTable) {
    t.settings().mit = true;
    t.settings().iri = false;
    // The count of occupied tables comes from ct and is shown only while mit is on, as the last
    // lines of this test check.
    run.ct = 1;
    const int anf = field("E_C", 16);
    call(anf, 5, "3");  // slots 5 and 6
    // ss locks the slot side that goes with farb1, whereas sg, used in other tests, locks the
    // winner side that goes with farb2.
    rec(anf + 6).setLogic("ss", true);
    dbf::Cursor& sp = t.tables().open("spiele");
    for (int i = 1; i <= 3; ++i) {
        sp.appendBlank();
        sp.setStr("tisch", QStringLiteral("%1").arg(i, 2));
    }
    // Player 6 is entered as nrs at table 2 while his match is marked for table 3. The tooltip
    // follows the spiele row and so names table 2, and for this role it leaves out feld and adds
    // the word Schiedsrichter only when iri is on.
    sp.go(2);
    sp.setNum("nrs", 6);
    sp.setStr("feld", "Damen");
    show("E_C");
    PageModel& m = p4();
    EXPECT_EQ(m.F[10].caption, "< Tisch 3");
    EXPECT_EQ(m.F[10].colour, kYellow);
    EXPECT_EQ(m.F[9].colour, kCalled);
    EXPECT_EQ(m.F[11].colour, kLocked);  // locked wins over called
    EXPECT_EQ(m.tische_belegt, "  1 Tisch belegt.");
    EXPECT_EQ(m.snrTip[6], "6 Name6 Vorname6 ,Verein1 1006 ( Tisch 2 )");
    t.settings().iri = true;
    pages.redraw();
    EXPECT_EQ(m.snrTip[6], "6 Name6 Vorname6 ,Verein1 1006 ( Tisch 2  Schiedsrichter )");
    t.settings().mit = false;
    pages.redraw();
    EXPECT_EQ(m.snrTip[6], "6 Name6 Vorname6 ,Verein1 1006");
    EXPECT_EQ(m.tische_belegt, " ");
}

TEST_F(Drawing, ByeAndEmptySlot) {
    // The 0 leaves slot 2 empty, which must give an empty caption and an empty tooltip.
    const int anf = t.block("E_C", 16, {1, 0, 3, 4});
    t.discipline("E_C", "Jugend", 16);
    t.decide(anf, 1);  // player 1 through on a bye
    show("E_C");
    PageModel& m = p4();
    EXPECT_EQ(m.F[3].caption, "");
    EXPECT_EQ(m.snrTip[2], "");
    EXPECT_EQ(m.F[2].caption, slot(1));
    EXPECT_EQ(m.F[2].colour, kReady);
    EXPECT_EQ(m.F[1].colour, kOther);
}

TEST_F(Drawing, ThirtyTwoFieldOnPage3) {
    // The page has room for 32 slots, the last one at F[2 * 32 - 1] = F[63], so this field fits
    // whole: there is nothing to scroll to and no line is drawn above or below.
    field("E_A", 32);
    show("E_A");
    PageModel& m = p3();
    EXPECT_EQ(view.p_page, 3);
    EXPECT_FALSE(m.arrows);
    EXPECT_TRUE(m.label6);
    EXPECT_FALSE(m.linieOben);
    EXPECT_FALSE(m.linieUnten);
    EXPECT_EQ(m.roundCaption,
              (std::array<QString, 6>{"", "1. Runde", "2. Runde", "1/4 Finale", "1/2 Finale", "Finale"}));
    EXPECT_EQ(m.F[63].caption, slot(32));
    EXPECT_EQ(m.F[63].colour, kReady);
    EXPECT_FALSE(m.platz3);
}

TEST_F(Drawing, SixtyFourFieldInBothWindows) {
    const int anf = field("E_A", 64);
    // Five rounds leave just the final open. Its node 32 would be label F[64], one past the
    // window, while F[32] holds node 16, the upper semifinal.
    for (int round = 1; round <= 5; ++round) t.playRound(anf, 64, round);
    call(anf, 32, "9");  // the final runs: its node lies outside both windows
    show("E_A");
    PageModel& m = p3();
    EXPECT_TRUE(m.arrows);
    EXPECT_TRUE(m.linieUnten);
    EXPECT_FALSE(m.linieOben);
    EXPECT_FALSE(m.label6);
    EXPECT_EQ(m.roundCaption[3], "1/8 Finale");
    EXPECT_EQ(m.F[32].caption, slot(1));  // winner of the upper semifinal
    EXPECT_EQ(m.F[32].colour, kCalled);   // not the champion: the final is not in view
    for (int n = 2; n < 64; n += 2) EXPECT_FALSE(showsTable(m.F[size_t(n)].caption)) << n;

    pages.v_tief();
    // The lower window starts 32 records further on, so F[32] now stands for record 48, the lower
    // semifinal, won by player 33.
    EXPECT_EQ(view.tStart, anf + 32);
    EXPECT_TRUE(m.linieOben);
    EXPECT_FALSE(m.linieUnten);
    EXPECT_FALSE(m.label6);
    EXPECT_EQ(m.F[1].caption, slot(33));
    EXPECT_EQ(m.F[32].caption, slot(33));
    EXPECT_EQ(m.F[32].colour, kCalled);
    EXPECT_EQ(m.snr[1], QStringLiteral("%1").arg(33, 10));

    // one round cut off: the final is in view and carries its table
    pages.cmd_v_rechts();
    EXPECT_EQ(run.tversatz, 1);
    // With one round cut off a window spans 64 records, so the start at anf + 32 falls back to
    // anf.
    EXPECT_EQ(view.tStart, anf);
    // After the cut F[j] stands for record tStart + j. The final at record 32 moves into F[32],
    // and its feeders 16 and 48 become F[16] and F[48].
    EXPECT_EQ(m.F[32].caption, "< Tisch 9");
    EXPECT_EQ(m.F[32].colour, kYellow);
    EXPECT_EQ(m.F[16].colour, kCalled);
    EXPECT_EQ(m.F[48].colour, kCalled);
    EXPECT_TRUE(m.label6);
    EXPECT_EQ(m.roundCaption[1], "2. Runde");
}

TEST_F(Drawing, HundredTwentyEightWithOneRoundCutOff) {
    const int anf = field("E_A", 128, 100);
    t.playRound(anf, 128, 1);
    // Both marks concern winners of first-round nodes. Uncut they would belong to F[10] and V[12];
    // after the cut they are expected at F[5] and V[6].
    rec(anf + 5).setLogic("sg", true);
    rec(anf + 6).setStr("r1", "#");
    show("E_A");
    pages.cmd_v_rechts();
    PageModel& m = p3();
    // One cut gives tskip = 2 and leaves 128 / 2 = 64 entries in view.m_bild. Four cuts of a 512
    // field give 16 and 512 / 16 = 32.
    EXPECT_EQ(run.tskip, 2);
    EXPECT_EQ(view.m_bild, 64);
    // every label shows a winner side: F(j) = record tStart + j
    EXPECT_EQ(m.F[1].caption, slot(1));
    EXPECT_EQ(m.F[3].caption, slot(3));
    EXPECT_EQ(m.F[5].colour, kLocked);
    EXPECT_EQ(m.F[2].caption, "");
    EXPECT_EQ(m.V[6], kSlipPrinted);
    // The second line on the left is now the winner of node 3 and not slot 2, so number and
    // tooltip are those of player 3.
    EXPECT_EQ(m.snr[2], QStringLiteral("%1").arg(3, 10));
    EXPECT_EQ(m.snrTip[2], "3 Name3 Vorname3 ,Verein3 1003");
    EXPECT_EQ(m.roundCaption,
              (std::array<QString, 6>{"", "2. Runde", "3. Runde", "1/8 Finale", "1/4 Finale", "1/2 Finale"}));
    EXPECT_TRUE(m.linieUnten);
    EXPECT_FALSE(m.label6);
    // the lower half: the slots beyond 100 are empty, their winners too
    pages.v_tief();
    EXPECT_EQ(view.tStart, anf + 64);
    EXPECT_EQ(m.F[1].caption, slot(65));
    EXPECT_EQ(m.snr[32], " ");  // s_nr 0: no winner
}

TEST_F(Drawing, FiveHundredTwelveWithFourRoundsCutOffShowsTheChampion) {
    const int anf = field("E_A", 512);
    for (int round = 1; round <= 9; ++round) t.playRound(anf, 512, round);
    show("E_A");
    for (int i = 0; i < 5; ++i) pages.cmd_v_rechts();  // the fifth press only redraws
    // With tskip = 16 a label stands for record tStart + j * 8: F[1] is node 8, F[3] is node 24
    // and F[32] is node 256, the final.
    PageModel& m = p3();
    EXPECT_EQ(run.tversatz, 4);
    EXPECT_EQ(run.tskip, 16);
    EXPECT_EQ(view.m_bild, 32);
    EXPECT_EQ(view.tStart, anf);
    EXPECT_EQ(m.roundCaption,
              (std::array<QString, 6>{"", "1/16 Finale", "1/8 Finale", "1/4 Finale", "1/2 Finale", "Finale"}));
    EXPECT_EQ(m.F[32].caption, slot(1));
    EXPECT_EQ(m.F[32].colour, kYellow);
    EXPECT_EQ(m.F[1].caption, slot(1));   // winner of node 8: round-of-32 player
    EXPECT_EQ(m.F[3].caption, slot(17));  // winner of node 24
    EXPECT_TRUE(m.label6);
    EXPECT_FALSE(m.linieUnten);
    EXPECT_FALSE(m.linieOben);
    // One drawing comes from the selection and five from the presses, including the last, which
    // cuts nothing.
    EXPECT_EQ(renders.size(), 6u);
}

TEST_F(Drawing, ClearingPage3) {
    t.settings().mit = true;
    for (int ct : {0, 1, 2}) {
        run.ct = ct;
        // The model is filled with leftovers in each pass, so that clearing has something to undo;
        // arrows goes to false because clearing has to switch it back on.
        p3().F[5].caption = "x";
        p3().V[4] = kSlipPrinted;
        p3().snrTip[1] = "tip";
        p3().arrows = false;
        pages.feldanzeige_leeren();
        EXPECT_EQ(p3().disz_txt, "Disziplin auswählen !");
        EXPECT_EQ(p3().feld_gr, "");
        EXPECT_EQ(p3().F[5].caption, "");
        EXPECT_EQ(p3().V[4], kWhite);
        EXPECT_EQ(p3().snr[7], "  7");
        EXPECT_EQ(p3().snrTip[1], "tip");  // left as it is
        EXPECT_TRUE(p3().arrows);
        EXPECT_EQ(p3().roundCaption[3], "1/4 Finale");
    }
    EXPECT_EQ(tischeBelegt(true, 0), "  0 Tische belegt.");
    EXPECT_EQ(tischeBelegt(true, 1), "  1 Tisch belegt.");
    EXPECT_EQ(tischeBelegt(true, 2), "  2 Tische belegt.");
    EXPECT_EQ(view.p_page, 3);
}

TEST_F(Drawing, SharedFolderCopyClearsTheFlagOnlyWhenBothCopiesSucceed) {
    field("E_C", 16);
    show("E_C");
    EXPECT_TRUE(written.isEmpty());  // nothing changed
    // Drawing writes the copies only while a change is marked, which is why the first show left
    // written empty.
    run.changes.mark(store::Changed::Zeit);
    writeFails = true;
    pages.redraw();
    // Each file is tried twice with a wait of 50 ms in between, giving two names per file and two
    // waits. A failed Zeit copy does not keep the ko_Tisch copy from being tried.
    EXPECT_EQ(written, QStringList({"_Ext_Zeit.dbf", "_Ext_Zeit.dbf", "_Ext_ko_Tisch.dbf", "_Ext_ko_Tisch.dbf"}));
    EXPECT_EQ(t.clock().waits, (std::vector<int>{50, 50}));
    EXPECT_TRUE(run.changes.marked(store::Changed::Zeit));  // tried again at the next drawing
    // A failed copy shows no message; the flag that stays set is what brings the next attempt.
    EXPECT_EQ(t.desk().count("message"), 0);
    written.clear();
    writeFails = false;
    pages.redraw();
    EXPECT_EQ(written, QStringList({"_Ext_Zeit.dbf", "_Ext_ko_Tisch.dbf"}));
    EXPECT_FALSE(run.changes.marked(store::Changed::Zeit));
    written.clear();
    pages.redraw();
    EXPECT_TRUE(written.isEmpty());
}

TEST(ParticipantText, SinglesDoublesAndMissing) {
    testing_support::TempFolder dir;
    testing_support::Tournament t{dir.path()};
    t.participants(12);
    dbf::Table& teiln = t.tables().cursor("ko_teiln").table();
    // Row 3 gains an association and row 4 loses its club, to cover the optional parts of the
    // text.
    teiln.row(3).setStr("verband", "WTTV");
    teiln.row(4).setStr("verein", "");
    ParticipantIndex idx(&teiln);
    struct Case {
        int nr, pnr;
        bool dopp;
        const char* text;
    };
    // Number 0 gives an empty text, but a number beyond the 12 participants gives the fallback. In
    // doubles an unknown partner replaces the whole text with the fallback, even though player 1
    // is known.
    const Case cases[] = {
        {0, 0, false, ""},
        {1, 0, false, "  1 Name1 Vorname1 ,Verein1 1001"},
        {3, 0, false, "  3 Name3 Vorname3 ,Verein3  (WTTV) 1003"},
        {99, 0, false, "own"},
        {1, 12, true, "  1 Name1 Vorname1,Verein1  /   12 Name12 Vorname12,Verein2"},
        {4, 2, true, "  4 Name4 Vorname4  /    2 Name2 Vorname2,Verein2"},
        {1, 99, true, "own"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(participantText(idx, c.nr, c.pnr, c.dopp, "own"), QString::fromUtf8(c.text)) << c.nr << "/" << c.pnr;
}

TEST(TischTooltip, WherePlayersAndPartnersAre) {
    testing_support::TempFolder dir;
    testing_support::Tournament t{dir.path()};
    dbf::Cursor& sp = t.tables().open("spiele");
    for (int i = 1; i <= 12; ++i) {
        sp.appendBlank();
        sp.setStr("tisch", QStringLiteral("%1").arg(i, 2));
    }
    auto row = [&](int r) { return sp.table().row(r); };
    // Players 10 and 11 share row 3 in different columns, while 50 and 51 stand at two tables.
    // Number 41 is entered without 40, and 30 is looked up with partner 0, so one half of the pair
    // is missing in those cases.
    row(3).setNum("nr1", 10);
    row(3).setNum("nr2p", 11);
    row(3).setStr("feld", "Herren   ");
    row(12).setNum("nrs", 20);
    row(5).setNum("nr2", 30);
    row(11).setNum("nr1p", 41);
    row(7).setNum("nr1", 50);
    row(8).setNum("nr2p", 51);
    struct Case {
        int nr, pnr;
        bool dopp, iri;
        const char* in;
        const char* out;
    };
    // A singles text is trimmed only when a table is found: " txt " comes back with its blanks for
    // 99. Doubles keep a trailing blank, pad each table to two places and put -- for the one not
    // found; if neither is found the text stays unchanged.
    const Case cases[] = {
        {10, 0, false, false, " txt ", "txt ( Tisch 3  Herren )"},
        {20, 0, false, true, "txt", "txt ( Tisch 12  Schiedsrichter )"},
        {20, 0, false, false, "txt", "txt ( Tisch 12 )"},
        {99, 0, false, true, " txt ", " txt "},
        {10, 11, true, false, "txt", "txt ( Tisch 3/ 3 )"},
        {40, 41, true, false, "txt ", "txt  ( Tisch --/11 )"},
        {30, 0, true, false, "txt", "txt ( Tisch 5/-- )"},
        {50, 51, true, false, "txt", "txt ( Tisch 7/ 8 )"},
        {98, 97, true, false, "txt", "txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tisch_tooltip(sp.table(), c.in, c.nr, c.pnr, c.dopp, c.iri), QString::fromUtf8(c.out)) << c.nr;
}
