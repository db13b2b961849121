/*
 * Runs the referee slip functions on a temporary tournament and checks the slips, marks, messages
 * and scanner state they leave behind. Slips sets up one selected discipline and routes the
 * context's hooks into page models and recording vectors, so a preview is captured while the call
 * is still in progress. A test first builds a field, then queues the answers and menu choices on
 * the desk, and only then calls the function, because the replies are taken during the call.
 * CollectedLists extends the fixture with three slips already waiting in the list.
 */
#include "calling/slips.h"

#include "bracket/context.h"
#include "bracket/selection.h"
#include "bracket/winning_sets.h"
#include "bracket_pages/pages.h"
#include "dbf/table.h"
#include "referees/barcode_text.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "support/test_support.h"
#include "support/tournament.h"

#include <gtest/gtest.h>

using platform::Answer;
using referees::Slip;

namespace {

// What the preview was given: the layout, the pause flag while it was open and the slips of
// Zettel it showed.
struct Previewed {
    QString layout;
    bool paused;
    // Read out of the table at the moment of the preview, so a later run that fills Zettel again
    // does not change what was recorded.
    std::vector<Slip> slips;
};

// One shown discipline "Herren" (E_A) with calling and scanning on; the hooks write into the
// page models as the windows would.
class Slips : public ::testing::Test {
protected:
    testing_support::TempFolder dir;
    testing_support::Tournament t{dir.path()};
    store::RunState run;
    store::FormsetState view;
    // Built from the objects declared above it, so it has to stay below them; pages in turn needs
    // ctx.
    bracket::Context ctx{t.tables(), t.settings(), run, view, t.desk(), t.clock()};
    bracket_pages::BracketPages pages{ctx, {}, [](const dbf::Table&, const QString&) { return true; }};
    std::vector<Previewed> previews;
    std::vector<int> timer;  // every interval the focus timer was armed with
    // The record before the block's first slot: slot or node k is record anf + k. field() sets it,
    // and a second field() moves it to the newer block.
    int anf = 0;

    void SetUp() override {
        // A field of 16 is drawn on page 4 and every other size on page 3, which is why the tests
        // below pass 4 or 3 as the page.
        ctx.hooks.feld_anzeigen = [this](int a) { pages.feld_anzeigen(a == 16 ? 4 : 3); };
        ctx.hooks.armTimer = [this](int ms) { timer.push_back(ms); };
        // Runs inside the print call, so the pause flag is taken while the preview counts as open.
        // Reading it after the call would show only the final state.
        ctx.hooks.zettelVorschau = [this](const QString& layout) {
            previews.push_back({layout, view.bar_code_pause, referees::readSlips(referees::zettel(ctx).table())});
        };
        // Single slips take their round name from this caption of the page, so their wording can
        // differ from the text passed to a round print.
        ctx.hooks.rundenLabel = [this](int page, int c) { return pages.model(page).roundCaption[size_t(c)]; };
        ctx.hooks.markerLine = [this](int page, int n, bool slip) {
            pages.model(page).V[size_t(n)] = slip ? bracket_pages::kSlipPrinted : bracket_pages::kWhite;
        };
        // Calling and scanning are both on by default; tests of the plain layouts or of the
        // untouched timer switch scanning off themselves.
        t.settings().mit = true;
        view.bar_code_aktiv = true;
    }
    // A singles field of participants; slot k holds players[k - 1].
    void field(int n, const std::vector<int>& players, bool doppel = false, const QString& code = "E_A") {
        // The discipline record comes first, then its block, then the selection, which needs both.
        // A player number 0 leaves the slot empty.
        t.discipline(code, "Herren", n, doppel);
        anf = t.block(code, n, players);
        select(code);
    }
    void select(const QString& code) {
        ASSERT_TRUE(bracket::Disz_x_wahl(ctx, t.tables().cursor("ko_disz"), code));
        // Drops whatever the selection itself put on the desk, so tests can count only what the
        // function under test shows.
        t.desk().shown.clear();
    }
    // Nodes are numbered through the bracket: in a field of 16 the first round has the odd nodes,
    // the second 2, 6, 10 and 14, the semifinals 4 and 12, the final 8, and the third place uses
    // 16.
    dbf::Row node(int k) { return t.zeit().row(anf + k); }
    dbf::Table& einz() { return referees::schizEinz(ctx).table(); }
    std::vector<Slip> collected() { return referees::readSlips(einz()); }
    std::vector<testing_support::Shown> shownOf(const QString& kind) {
        std::vector<testing_support::Shown> out;
        for (const auto& s : t.desk().shown)
            if (s.kind == kind) out.push_back(s);
        return out;
    }
    // The running match of node k (a first-round match) at a table with a referee.
    void running(int k, const QString& tisch, const QString& z1, int schi) {
        // Both players' records are coloured, but table, time and referee go to the upper slot
        // only, since that record is also the match node.
        for (int r : {anf + k, anf + k + 1}) t.zeit().row(r).setStr("farb1", "r+");
        node(k).setStr("t_1", tisch);
        node(k).setStr("z_1", z1);
        node(k).setNum("schi", schi);
    }
};

std::vector<int> upTo(int count) {
    std::vector<int> v;
    for (int i = 1; i <= count; ++i) v.push_back(i);
    return v;
}

}  // namespace

// --- the round print --------------------------------------------------------------------------

// Every ready match of the round gets a slip in bracket order: called, decided and incomplete
// matches none, marked and locked ones again; a number missing among the participants prints
// the bracket's text. Yes marks the printed nodes only.
TEST_F(Slips, RoundPrintSkipsCalledDecidedAndIncompleteMatchesAndRepeatsMarkedOnes) {
    t.participants(15);  // 16 is not a participant
    // The 0 leaves slot 12 empty, so match 11-12 is incomplete. Number 16 stands in the bracket
    // without a participant record.
    field(16, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 13, 14, 15, 16});
    t.decide(anf, 1);             // 1-2 decided
    running(3, " 5", "1420", 0);  // 3-4 called
    node(5).setStr("r1", "#");    // 5-6 printed before
    // Only table and time are set, not the colour of a running match, so 7-8 is still ready and
    // its slip shows the planned values.
    node(7).setStr("t_1", " 3");  // 7-8 planned by the time plan
    node(7).setStr("z_1", "1500");
    t.zeit().row(anf + 14).setLogic("ss", true);  // 13-14: the lower player busy elsewhere
    t.desk().answers = {Answer::Yes};

    calling::schiri_druck(ctx, 1, "1.Runde");

    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0].layout, "fox_schiri3_BarCode");
    EXPECT_TRUE(previews[0].paused);
    const struct {
        // The clubs follow the participant number modulo 5: 6 gives Verein1, 8 gives Verein3 and
        // 10 gives Verein0. A match without a table prints three underscores, one without a time
        // prints nothing.
        int node, nrA, nrB;
        QString nameB, vereinB, zeit, tisch;
    } expected[] = {
        {5, 5, 6, "Name6 Vorname6", "Verein1", "", "___"},
        {7, 7, 8, "Name8 Vorname8", "Verein3", "15:00 Uhr", "  3"},
        {9, 9, 10, "Name10 Vorname10", "Verein0", "", "___"},
        {13, 13, 14, "Name14 Vorname14", "Verein4", "", "___"},
        {15, 15, 16, "16-Name16 Vorname16", "", "", "___"},  // 16: the bracket's text, no club
    };
    const std::vector<Slip>& slips = previews[0].slips;
    ASSERT_EQ(slips.size(), std::size(expected));
    for (size_t i = 0; i < slips.size(); ++i) {
        const auto& e = expected[i];
        const Slip& s = slips[i];
        SCOPED_TRACE(e.node);
        // Each slip keeps the record of its match node, which is how the marking after the Yes
        // finds the nodes to mark.
        EXPECT_EQ(s.srecno, anf + e.node);
        EXPECT_EQ(s.nr_a, e.nrA);
        EXPECT_EQ(s.nr_b, e.nrB);
        EXPECT_EQ(s.name_a, QString("Name%1 Vorname%1").arg(e.nrA));
        EXPECT_EQ(s.name_b, e.nameB);
        EXPECT_EQ(s.verein_b, e.vereinB);
        EXPECT_EQ(s.zeit, e.zeit);
        EXPECT_EQ(s.tisch, e.tisch);
        EXPECT_EQ(s.runde, "1.Runde");
        EXPECT_EQ(s.gruppe.trimmed(), "Herren");
        EXPECT_TRUE(s.schiri_na.isEmpty());
        // "1.Runde" is not a round name of the barcode table
        EXPECT_EQ(s.barcode, referees::schiri_barcode("E_A", e.nrA, e.nrB, QLatin1Char('Z')));
    }

    const auto q = t.desk().messages();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].text, "Sollen die Spiel-Paarungen als ausgedruckt markiert werden ?");
    EXPECT_EQ(q[0].title, "Markierung der Spielpaarung:");
    EXPECT_EQ(q[0].buttons, platform::Buttons::YesNo);
    EXPECT_EQ(q[0].icon, platform::Icon::Question);
    for (int k : {5, 7, 9, 13, 15}) EXPECT_EQ(node(k).str("r1"), "#") << k;
    // The decided, the called and the incomplete match got no slip, so the Yes must leave them
    // unmarked.
    for (int k : {1, 3, 11}) EXPECT_EQ(node(k).str("r1"), " ") << k;
    // the page is drawn again with the new marks, the scanner resumes
    EXPECT_EQ(pages.model(4).V[18], bracket_pages::kSlipPrinted);  // labels 17 and 19: slots 9 and 10
    EXPECT_FALSE(view.bar_code_pause);
    // Checked before back(), which must not be called on an empty vector.
    ASSERT_FALSE(timer.empty());
    EXPECT_EQ(timer.back(), 150);
}

TEST_F(Slips, RoundPrintOfALaterRoundTakesTheFeedersWinnersAndNoLeavesTheMarks) {
    t.participants(16);
    field(16, upTo(16));
    t.playRound(anf, 16, 1);
    // Turns round the result of the second match, so node 2 has to pair 1 with 4 and a slip that
    // simply took the upper slots would show 3.
    t.decide(anf, 3, false);  // 4 beats 3
    // From the quarter-finals on four winning sets are played. In a field of 16 that is round 2,
    // hence the other layout and the four-set flag on the slip.
    bracket::gew_saetze_4ab(t.tables(), "1/4 Finale", "E_A", 16);
    t.desk().answers = {Answer::No};

    calling::schiri_druck(ctx, 2, "1/4 Finale");

    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0].layout, "fox_schiri4_BarCode");
    const std::vector<Slip>& slips = previews[0].slips;
    ASSERT_EQ(slips.size(), 4u);
    // The match between the winners of nodes 1 and 3 has node 2 as its record.
    EXPECT_EQ(slips[0].srecno, anf + 2);
    EXPECT_EQ(slips[0].nr_a, 1);
    EXPECT_EQ(slips[0].nr_b, 4);
    EXPECT_TRUE(slips[0].satz_4);
    EXPECT_EQ(slips[0].barcode, "AAABAAE-H");
    EXPECT_EQ(slips[3].srecno, anf + 14);
    EXPECT_EQ(slips[3].barcode, "AABDABF-H");
    for (int k : {2, 6, 10, 14}) EXPECT_EQ(node(k).str("r1"), " ") << k;
}

TEST_F(Slips, RoundWithoutAPrintableMatchShowsTheInfoBoxOnly) {
    t.participants(16);
    field(16, {1, 2, 3, 4, 0, 0, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    t.decide(anf, 1);
    running(3, " 1", "1400", 0);
    // With these five every match is ruled out: 1 and these are decided, 3 is running and 5 has no
    // players.
    for (int k : {7, 9, 11, 13, 15}) t.decide(anf, k);
    view.bar_code_aktiv = false;

    calling::schiri_druck(ctx, 1, "1.Runde");

    EXPECT_TRUE(previews.empty());
    // One entry on the desk also proves that the question about marking was not asked.
    ASSERT_EQ(t.desk().shown.size(), 1u);
    EXPECT_EQ(t.desk().shown[0].kind, "info");
    EXPECT_EQ(t.desk().shown[0].text, "Keine Schiedsrichter-Zettel !");
    EXPECT_EQ(t.desk().shown[0].timeoutMs, 700);
    // without scanning the pause stays set and the timer is left alone
    EXPECT_TRUE(view.bar_code_pause);
    EXPECT_TRUE(timer.empty());
}

// --- single slips ----------------------------------------------------------------------------

// Side A is the clicked side; the barcode names the upper side first. Time, table and referee
// come from the match node, which is the upper slot's record in the first round.
TEST_F(Slips, SingleSlipFromEitherPlayerOfARunningFirstRoundMatch) {
    // Four more than the field needs, so number 20 can be the referee without playing in it.
    t.participants(20);
    field(16, upTo(16));
    running(1, " 7", "1435", 20);
    const struct {
        // The label is the clicked side and the tag its opponent. In the first round slot k has
        // label 2k - 1, so labels 1 and 3 are slots 1 and 2.
        int label, tag;
        const char* mode;
        int nrA, nrB;
    } cases[] = {
        {3, 1, "direkt", 2, 1},  // the lower player clicked
        {1, 3, "direkt", 1, 2},
        {3, 1, "Liste", 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " label " + std::to_string(c.label));
        previews.clear();
        t.desk().shown.clear();
        // The passes share one tournament, so list, mark and line are reset by hand. A slip left
        // in the list would make the list mode refuse the same match.
        einz().zap();
        node(1).setStr("r1", " ");
        pages.model(4).V[2] = bracket_pages::kWhite;

        calling::schi_direkt_liste(ctx, 4, c.label, c.tag, c.mode);

        const std::vector<Slip> z = referees::readSlips(referees::zettel(ctx).table());
        ASSERT_EQ(z.size(), 1u);
        const Slip& s = z[0];
        EXPECT_EQ(s.nr_a, c.nrA);
        EXPECT_EQ(s.nr_b, c.nrB);
        EXPECT_EQ(s.name_a, QString("Name%1 Vorname%1").arg(c.nrA));
        EXPECT_EQ(s.runde, "1. Runde");
        // The same text is expected for both click directions, although sides A and B change
        // places on the slip.
        EXPECT_EQ(s.barcode, "AAABAAC-B");
        EXPECT_EQ(s.srecno, anf + 1);
        EXPECT_EQ(s.zeit, "14:35 Uhr");
        EXPECT_EQ(s.tisch, "  7");
        EXPECT_EQ(s.schiri_na, "Name20 Vorname20");
        EXPECT_EQ(s.schiri_ve, "Verein0");
        EXPECT_EQ(node(1).str("r1"), "#");
        // The line of a match has the index midway between its two labels: 1 and 3 give 2.
        EXPECT_EQ(pages.model(4).V[2], bracket_pages::kSlipPrinted);
        // Both modes fill Zettel with the one slip. The direct mode previews it and leaves the
        // collecting list alone; the list mode adds it there and confirms with a short notice.
        if (QString(c.mode) == "direkt") {
            ASSERT_EQ(previews.size(), 1u);
            EXPECT_EQ(previews[0].layout, "fox_schiri3_BarCode");
            EXPECT_TRUE(previews[0].paused);
            EXPECT_TRUE(collected().empty());
        } else {
            EXPECT_TRUE(previews.empty());
            ASSERT_EQ(collected().size(), 1u);
            EXPECT_EQ(collected()[0].barcode, s.barcode);
            const auto n = shownOf("notice");
            ASSERT_EQ(n.size(), 1u);
            EXPECT_EQ(n[0].text, "- OK -");
            EXPECT_EQ(n[0].timeoutMs, 600);
        }
        EXPECT_FALSE(view.bar_code_pause);
    }
}

// Ready matches (locks aside) and running unlocked ones get a slip; others are refused, and a
// refused direct print says there is no slip.
TEST_F(Slips, SingleSlipOnlyForReadyOrUnlockedRunningMatches) {
    t.participants(16);
    field(16, upTo(16));
    running(3, " 2", "1400", 0);
    // The same lock is set on two matches: on 3-4, which is running, it refuses the slip, and on
    // 5-6, which is still ready, it does not matter.
    t.zeit().row(anf + 3).setLogic("ss", true);  // running, but the upper player is locked
    t.zeit().row(anf + 6).setLogic("ss", true);  // ready with a locked player
    t.decide(anf, 7);
    const struct {
        int label, tag;
        bool slip;
    } cases[] = {{9, 11, true}, {5, 7, false}, {13, 15, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        previews.clear();
        t.desk().shown.clear();
        calling::schi_direkt_liste(ctx, 4, c.label, c.tag, "direkt");
        EXPECT_EQ(previews.size(), c.slip ? 1u : 0u);
        if (!c.slip) {
            // The refusal comes first and the message about the missing slip second; the order is
            // checked through the indexes.
            ASSERT_EQ(t.desk().shown.size(), 2u);
            EXPECT_EQ(t.desk().shown[0].kind, "notice");
            EXPECT_EQ(t.desk().shown[0].text, "Eingabe nicht zulässig !");
            EXPECT_EQ(t.desk().shown[1].kind, "info");
            EXPECT_EQ(t.desk().shown[1].text, "Kein Schiedsrichter-Zettel !");
        }
    }
    EXPECT_EQ(node(5).str("r1"), "#");
    EXPECT_EQ(node(3).str("r1"), " ");
}

TEST_F(Slips, TheSameMatchEntersTheListOnce) {
    t.participants(16);
    field(16, upTo(16));
    calling::schi_direkt_liste(ctx, 4, 1, 3, "Liste");
    t.desk().shown.clear();
    // Taken away by hand, so the mark found at the end can only come from the second call.
    node(1).setStr("r1", " ");
    // Clicked from the other player, so the sides are swapped. The entry still counts as the same
    // match, and the first slip with 1 as side A stays.
    calling::schi_direkt_liste(ctx, 4, 3, 1, "Liste");
    ASSERT_EQ(collected().size(), 1u);
    EXPECT_EQ(collected()[0].nr_a, 1);
    const auto info = shownOf("info");
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(info[0].text, "Schon in Liste vorhanden.");
    EXPECT_EQ(info[0].timeoutMs, 700);
    EXPECT_TRUE(shownOf("notice").empty());
    // the refused second entry still marks the match
    EXPECT_EQ(node(1).str("r1"), "#");
}

TEST_F(Slips, SingleSlipOfALaterRoundReadsItsColumnCaption) {
    t.participants(32);
    field(32, upTo(32));
    // Two rounds leave eight players, which makes the next round of this field the quarter-final.
    t.playRound(anf, 32, 1).playRound(anf, 32, 2);
    // labels 12 and 4 of the 32-place page: the winners of nodes 6 and 2, match node 4
    calling::schi_direkt_liste(ctx, 3, 12, 4, "direkt");
    ASSERT_EQ(previews.size(), 1u);
    const Slip& s = previews[0].slips.at(0);
    EXPECT_EQ(s.runde, "1/4 Finale");
    EXPECT_EQ(s.srecno, anf + 4);
    // The clicked label 12 belongs to node 6, whose winner is 5, so 5 is side A although 1 stands
    // higher in the bracket.
    EXPECT_EQ(s.nr_a, 5);
    EXPECT_EQ(s.nr_b, 1);
    EXPECT_EQ(s.barcode, "AAABAAF-H");
    // Index 8 is the middle of labels 12 and 4.
    EXPECT_EQ(pages.model(3).V[8], bracket_pages::kSlipPrinted);
}

// --- the name rules ----------------------------------------------------------------------------

TEST_F(Slips, NamesOfSinglesAndDoublesSides) {
    dbf::Table& p = t.tables().use("ko_teiln").table();
    auto person = [&](int nr, const QString& name, const QString& vorname, const QString& verein) {
        dbf::Row r = p.row(p.appendBlank());
        r.setNum("lfd_nr", nr);
        r.setStr("name", name);
        r.setStr("vorname", vorname);
        r.setStr("verein", verein);
    };
    // This surname and the next lie on either side of a limit: with 9 characters the slash gets a
    // blank on both sides, with 10 it gets none.
    person(1, "Schneider", "Anna", "TTC Nord");   // 9 characters
    person(2, "Schneiders", "Bernd", "TTC Süd");  // 10 characters
    person(3, "Meier", "Carla", "SV Ost");
    person(4, "Mustermann-Lüd", "Maximilian", "TV West");
    const struct {
        bool doppel;
        int nr, pnr;
        QString name, verein;
    } cases[] = {
        {false, 1, 0, "Schneider Anna", "TTC Nord"},
        {false, 4, 0, "Mustermann-Lüd Maxi", "TV West"},  // cut to 19
        {false, 77, 0, "77-Im Feld", ""},                 // not a participant: the bracket's text
        {true, 1, 3, "Schneider / Meier", " / 003"},
        {true, 2, 3, "Schneiders/Meier", " / 003"},
        {true, 4, 2, "Mustermann-Lüd/Schn", " / 002"},
        {true, 77, 3, " Meier", " / 003"},  // a surname not found: one blank
        {true, 3, 78, "Meier /  ", " / 078"},
    };
    for (const auto& c : cases) {
        // Switches between the singles rule, surname and first name, and the doubles rule, both
        // surnames with the partner's number in three digits in place of the club.
        view.dopp = c.doppel;
        const referees::SlipNames names(ctx);
        // The last argument is the bracket's text. It is used, trimmed, only for a singles player
        // who is not found; the doubles case with 77 ignores it.
        const referees::SlipNames::Side s = names.side(c.nr, c.pnr, " 77-Im Feld  ");
        EXPECT_EQ(s.name, c.name) << c.nr << "/" << c.pnr;
        EXPECT_EQ(s.verein, c.verein) << c.nr << "/" << c.pnr;
    }
    const referees::SlipNames names(ctx);
    // The last case left doubles switched on, yet a referee is still given with surname and first
    // name, and an unknown number gives an empty name.
    EXPECT_EQ(names.referee(2).name, "Schneiders Bernd");
    EXPECT_TRUE(names.referee(99).name.isEmpty());
}

// --- the mark removal ------------------------------------------------------------------------

TEST_F(Slips, MarkRemovalOnlyForReadyMatches) {
    t.participants(16);
    field(16, upTo(16));
    running(3, " 2", "1400", 0);
    for (int k : {1, 3}) node(k).setStr("r1", "#");
    // Indexes 2 and 6 are the lines of matches 1-2 and 3-4, the middles of labels 1 and 3 and of 5
    // and 7.
    for (int v : {2, 6}) pages.model(4).V[size_t(v)] = bracket_pages::kSlipPrinted;
    view.bar_code_pause = false;

    calling::schi_d_entf(ctx, 4, 5, 7);  // the running match 3-4
    EXPECT_EQ(node(3).str("r1"), "#");
    EXPECT_EQ(pages.model(4).V[6], bracket_pages::kSlipPrinted);

    for (bool platz3 : {false, true}) {
        t.settings().platz_3_spiel = platz3;
        node(1).setStr("r1", "#");
        calling::schi_d_entf(ctx, 4, 3, 1);
        // What replaces the removed mark depends on the setting for the third place: a star when
        // it is played, a blank when it is not.
        EXPECT_EQ(node(1).str("r1"), platz3 ? "*" : " ");
        EXPECT_EQ(pages.model(4).V[2], bracket_pages::kWhite);
    }
    // The refused removal is silent too: neither call shows a message, sets the pause or arms the
    // timer.
    EXPECT_TRUE(t.desk().shown.empty());
    EXPECT_FALSE(view.bar_code_pause);
    EXPECT_TRUE(timer.empty());
}

// --- the collected lists -----------------------------------------------------------------------

class CollectedLists : public Slips {
protected:
    void SetUp() override {
        Slips::SetUp();
        t.participants(16);
        field(16, upTo(16));
        // Makes 5-6 a match to four winning sets, so the list holds both kinds: 1-2 and 7-8 with
        // three sets, 5-6 with four.
        node(5).setLogic("satz_5", true);
        // Labels 1, 9 and 13 are the upper slots 1, 5 and 7, and label + 2 is the opponent in each
        // case.
        for (int label : {1, 9, 13}) calling::schi_direkt_liste(ctx, 4, label, label + 2, "Liste");
        ASSERT_EQ(collected().size(), 3u);
        // Collecting the slips has left notices, timer calls and possibly a changed pause behind;
        // they are cleared so the tests see only their own call.
        t.desk().shown.clear();
        timer.clear();
        view.bar_code_pause = false;
    }
    std::vector<int> listed() {
        std::vector<int> out;
        // The number of side A is enough to tell the three slips apart: 1, 5 and 7.
        for (const Slip& s : collected()) out.push_back(s.nr_a);
        return out;
    }
};

TEST_F(CollectedLists, YesAfterTheThreeSetListKeepsEveryFourSetSlip) {
    t.desk().answers = {Answer::Yes};
    calling::schi_d_liste(ctx, "3");
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0].layout, "fox_schiri3_BarCode");
    ASSERT_EQ(previews[0].slips.size(), 2u);
    EXPECT_EQ(previews[0].slips[0].nr_a, 1);
    EXPECT_EQ(previews[0].slips[1].nr_a, 7);
    // the list print touches neither the pause nor the timer
    EXPECT_FALSE(previews[0].paused);
    EXPECT_TRUE(timer.empty());
    const auto q = t.desk().messages();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].text, "Liste für Neueinträge leeren ?");
    EXPECT_TRUE(q[0].title.isEmpty());
    EXPECT_EQ(q[0].buttons, platform::Buttons::YesNo);
    EXPECT_EQ(q[0].icon, platform::Icon::Question);
    EXPECT_EQ(q[0].defaultButton, 0);
    // The Yes removes only the kind that was printed: 1 and 7 go, and the four-set slip 5 stays.
    EXPECT_EQ(listed(), std::vector<int>{5});
}

TEST_F(CollectedLists, NoKeepsBothListsAndTheSameListPrintsAgain) {
    // Each print asks once whether to empty the list, so two calls need two answers.
    t.desk().answers = {Answer::No, Answer::No};
    calling::schi_d_liste(ctx, "4");
    calling::schi_d_liste(ctx, "4");
    ASSERT_EQ(previews.size(), 2u);
    for (const Previewed& p : previews) {
        EXPECT_EQ(p.layout, "fox_schiri4_BarCode");
        ASSERT_EQ(p.slips.size(), 1u);
        EXPECT_EQ(p.slips[0].nr_a, 5);
        EXPECT_TRUE(p.slips[0].satz_4);
    }
    EXPECT_EQ(listed(), (std::vector<int>{1, 5, 7}));
}

TEST_F(CollectedLists, WithoutScanningThePlainLayouts) {
    view.bar_code_aktiv = false;
    t.desk().answers = {Answer::No, Answer::No};
    calling::schi_d_liste(ctx, "3");
    calling::schi_d_liste(ctx, "4");
    ASSERT_EQ(previews.size(), 2u);
    EXPECT_EQ(previews[0].layout, "fox_schiri3");
    EXPECT_EQ(previews[1].layout, "fox_schiri4");
}

TEST_F(CollectedLists, NoSlipOfTheKindGivesTheInfoBoxAndNoPreview) {
    // One answer is enough: the first call empties the four-set list, and the second finds nothing
    // and must not ask.
    t.desk().answers = {Answer::Yes};
    calling::schi_d_liste(ctx, "4");
    ASSERT_EQ(listed(), (std::vector<int>{1, 7}));
    previews.clear();
    t.desk().shown.clear();
    calling::schi_d_liste(ctx, "4");
    EXPECT_TRUE(previews.empty());
    ASSERT_EQ(t.desk().shown.size(), 1u);
    EXPECT_EQ(t.desk().shown[0].kind, "info");
    EXPECT_EQ(t.desk().shown[0].text, "Kein Schiedsrichter-Zettel !");
    EXPECT_EQ(t.desk().shown[0].timeoutMs, 700);
    EXPECT_EQ(listed(), (std::vector<int>{1, 7}));
}

// The menu's "Liste leeren" entries empty their own kind after a Yes.
TEST_F(CollectedLists, MenuCountsAndEmptiesEachList) {
    // The choices count from 0. For a field of 16 the four rounds are bars 0 to 3, then come a
    // separator, the three-set list at 5 and the four-set list at 6; sub-entry 1 empties the list.
    t.desk().treeChoices = {{6, 1}, {6, 1}};  // "Liste 4-Gew.Satz" > "Liste leeren"
    t.desk().answers = {Answer::No, Answer::Yes};
    calling::schiri_menue(ctx);
    const std::vector<platform::MenuItem>& items = t.desk().menuTrees.at(0);
    ASSERT_EQ(items.size(), 9u);
    EXPECT_EQ(items[5].text, "Liste 3-Gew.Satz");
    // The number is padded to two places, so 2 appears with a blank in front.
    EXPECT_EQ(items[5].sub.at(0).text, "Drucke Liste ( 2)");
    EXPECT_EQ(items[5].sub.at(1).text, "Liste leeren   ( 2)");
    EXPECT_EQ(items[6].sub.at(0).text, "Drucke Liste ( 1)");
    EXPECT_EQ(listed(), (std::vector<int>{1, 5, 7}));  // No
    calling::schiri_menue(ctx);
    EXPECT_EQ(listed(), (std::vector<int>{1, 7}));
    const auto q = t.desk().messages();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[1].text, "Liste für Neueinträge leeren ?");
    EXPECT_TRUE(previews.empty());
    // with the 4-set list empty its bar is disabled
    t.desk().treeChoices = {{6, 0}};
    // The queued choice picks the print entry of the disabled bar, and even then no preview may
    // open.
    calling::schiri_menue(ctx);
    EXPECT_FALSE(t.desk().menuTrees.back()[6].enabled);
    EXPECT_TRUE(previews.empty());
}

// --- the slip menu ---------------------------------------------------------------------------

TEST_F(Slips, MenuBarsByFieldSize) {
    const struct {
        int feld;
        QStringList bars;
    } cases[] = {
        {16, {"1.Runde", "1/4 Finale", "1/2 Finale", "Finale"}},
        {512,
         {"1.Runde", "2.Runde", "3.Runde", "4.Runde", "1/16 Finale", "1/8 Finale", "1/4 Finale", "1/2 Finale",
          "Finale"}},
    };
    t.participants(16);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.feld);
        // Each pass uses a discipline code of its own, so the second field gets its own record and
        // block beside the first.
        const QString code = c.feld == 16 ? "E_A" : "E_B";
        field(c.feld, upTo(16), false, code);
        // Stands for leaving the menu without a choice, so only its entries are looked at.
        t.desk().treeChoices = {{-1, -1}};
        calling::schiri_menue(ctx);
        ASSERT_EQ(t.desk().count("menutree"), 1);
        const testing_support::Shown& shown = t.desk().shown[0];
        EXPECT_EQ(shown.title, "Schiedsrichter-Zettel");
        EXPECT_EQ(shown.place, platform::Place::mouse(2));
        QStringList expected = c.bars;
        expected << "-"
                 << "Liste 3-Gew.Satz"
                 << "Liste 4-Gew.Satz"
                 << "-"
                 << "Ausspielung 3.Platz ";
        EXPECT_EQ(shown.items, expected);
        const std::vector<platform::MenuItem>& items = t.desk().menuTrees.back();
        // With nothing collected and no semifinal decided, only the round bars and the separators
        // are enabled.
        for (size_t i = 0; i < items.size(); ++i)
            EXPECT_EQ(items[i].enabled, i < size_t(c.bars.size()) || items[i].text == "-") << items[i].text;
        // a round bar starts the print run of its round with its own caption
        t.desk().shown.clear();
        // Picks the last round bar, the final. Only the first round has players, so its print run
        // finds no match, shows the info box and leaves Zettel empty.
        t.desk().treeChoices = {{int(c.bars.size()) - 1, -1}};
        calling::schiri_menue(ctx);
        EXPECT_EQ(t.desk().shown.back().text, "Keine Schiedsrichter-Zettel !");
        EXPECT_EQ(referees::zettel(ctx).table().recordCount(), 0);
        t.desk().shown.clear();
    }
}

// The third-place bar is offered once both semifinals have a winner, whether or not the third
// place is played.
TEST_F(Slips, ThirdPlaceBarOnceBothFinalistsAreKnown) {
    t.participants(16);
    t.settings().platz_3_spiel = false;
    field(16, upTo(16));
    t.playRound(anf, 16, 1).playRound(anf, 16, 2);
    // Opens the menu anew on each call, leaves it without a choice and returns its last entry, so
    // the same bar can be compared as the semifinals are decided one by one.
    const auto bar = [&] {
        t.desk().treeChoices = {{-1, -1}};
        calling::schiri_menue(ctx);
        return t.desk().menuTrees.back().back();
    };
    EXPECT_FALSE(bar().enabled);
    t.decide(anf, 4);
    EXPECT_FALSE(bar().enabled);
    t.decide(anf, 12);
    EXPECT_EQ(bar().text, "Ausspielung 3.Platz ");
    EXPECT_TRUE(bar().enabled);
}

// --- the third-place slip ----------------------------------------------------------------------

// The slip's layout follows the third-place match itself: under "1/2 Finale" the semifinals
// play to four winning sets and the third place to three; "von Beginn" plays everything to four.
TEST_F(Slips, ThirdPlaceSlipTakesTheSetsOfTheThirdPlaceMatch) {
    t.participants(32);
    t.settings().platz_3_spiel = true;
    field(32, upTo(32));
    // After three rounds 1, 9, 17 and 25 are left, and they meet in the semifinal nodes 8 and 24.
    for (int round = 1; round <= 3; ++round) t.playRound(anf, 32, round);
    t.decide(anf, 8, false).decide(anf, 24);  // semifinals: 9 and 17 win, 1 and 25 lose
    const struct {
        const char* setting;
        const char* layout;
    } cases[] = {{"1/2 Finale", "fox_schiri3_BarCode"}, {"von Beginn", "fox_schiri4_BarCode"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        bracket::gew_saetze_4ab(t.tables(), c.setting, "E_A", 32);
        previews.clear();
        // Puts back the state of a third-place match without a slip, so the mark checked below
        // comes from this pass. In a field of 32 the third place uses node 32.
        node(32).setStr("r1", "*");
        // A field of 32 has five round bars, 0 to 4, then a separator, the two lists at 6 and 7
        // and another separator, which puts the third place at 9.
        t.desk().treeChoices = {{9, -1}};
        calling::schiri_menue(ctx);
        ASSERT_EQ(previews.size(), 1u);
        EXPECT_EQ(previews[0].layout, c.layout);
        EXPECT_TRUE(previews[0].paused);
        ASSERT_EQ(previews[0].slips.size(), 1u);
        const Slip& s = previews[0].slips[0];
        EXPECT_EQ(s.runde, "um Platz 3.");
        EXPECT_EQ(s.gruppe.trimmed(), "Herren");
        EXPECT_EQ(s.nr_a, 1);
        EXPECT_EQ(s.name_a, "Name1 Vorname1");
        EXPECT_EQ(s.nr_b, 25);
        EXPECT_EQ(s.barcode, "AAABACF-A");
        EXPECT_TRUE(s.zeit.isEmpty());
        EXPECT_TRUE(s.tisch.isEmpty());
        // Stays false even when the four-set layout is used; here the layout alone carries the
        // number of sets. The slip also names no match record.
        EXPECT_FALSE(s.satz_4);
        EXPECT_EQ(s.srecno, 0);
        EXPECT_EQ(node(32).str("r1"), "#");
        EXPECT_FALSE(view.bar_code_pause);
    }
    EXPECT_TRUE(node(24).logic("satz_5"));  // the semifinal under "1/2 Finale" as well
}

TEST_F(Slips, ThirdPlaceSlipBeforeBothSemifinalsAreDecidedDoesNothing) {
    t.participants(16);
    field(16, upTo(16));
    t.playRound(anf, 16, 1).playRound(anf, 16, 2).decide(anf, 4);
    // Called directly, since the menu would not offer the bar yet. With node 12 open there is only
    // one loser, and the function ends without a message, a preview or a mark.
    calling::schiri_platz3(ctx);
    EXPECT_TRUE(previews.empty());
    EXPECT_TRUE(t.desk().shown.empty());
    EXPECT_EQ(node(16).str("r1"), " ");
}

// --- record numbers past 9999 ------------------------------------------------------------------

// On the last of 20 blocks of 512 every node lies above record 9999: the round print marks
// them after its Yes, and the collected list tells two of them apart and refuses one twice.
TEST_F(Slips, NodesAboveRecord9999AreMarkedAndListedOnce) {
    t.participants(512);
    const QStringList codes{"E_A", "E_B", "E_C", "E_D", "E_E", "E_F", "E_G", "E_H", "E_I", "E_J",
                            "E_K", "E_L", "E_M", "E_N", "E_O", "D_A", "D_B", "D_C", "D_D"};
    // Nineteen blocks of 512 come first, the last four of them doubles, so the block under test
    // starts after record 9728.
    for (int i = 0; i < 19; ++i) {
        t.discipline(codes[i], QString("Feld %1").arg(i), 512, i >= 15);
        t.fullBlock(codes[i], 512, 512);
    }
    field(512, upTo(512), true, "D_E");
    ASSERT_EQ(anf, 19 * 512);
    t.desk().answers = {Answer::Yes};
    calling::schiri_druck(ctx, 1, "1.Runde");
    ASSERT_EQ(previews.size(), 1u);
    ASSERT_EQ(previews[0].slips.size(), 256u);
    // The last first-round match has slot 511 as its node, record 10239.
    EXPECT_EQ(previews[0].slips.back().srecno, anf + 511);
    EXPECT_EQ(node(511).str("r1"), "#");
    EXPECT_EQ(node(321).str("r1"), "#");
    // Makes sure the node checked above really needs five digits: 9728 + 321 is 10049.
    ASSERT_GT(anf + 321, 9999);

    // the window of slots 321..352 and 353..384
    t.desk().shown.clear();
    // tStart is the record before the first slot shown, so labels 1 and 3 mean slots 321 and 322,
    // then 353 and 354. The third pass returns to the first window and asks for the same match
    // again.
    for (int tStart : {anf + 320, anf + 352, anf + 320}) {
        view.tStart = tStart;
        calling::schi_direkt_liste(ctx, 3, 1, 3, "Liste");
    }
    const std::vector<Slip> list = collected();
    // Records 10049 and 10081 must count as two matches, while the repeated 10049 adds no third
    // slip and only brings the info box.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].srecno, anf + 321);
    EXPECT_EQ(list[1].srecno, anf + 353);
    ASSERT_EQ(shownOf("info").size(), 1u);
    EXPECT_EQ(shownOf("info")[0].text, "Schon in Liste vorhanden.");
}
