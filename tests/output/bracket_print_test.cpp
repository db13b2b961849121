/*
 * Checks the pages that dru16er_feld feeds to a print layout. PrintDesk sets up a tournament, the
 * shown discipline and the cut-off rounds, runs the print and keeps the pages its preview callback
 * receives. The parameterised test walks a table of trees from 16 to 512 slots and compares chosen
 * cells; the single tests cover the kinds of print, sources that give no page, the width of pair
 * names and the state of the tables afterwards. Build the block first, then call show, cut and
 * print in that order: show resets the cut, and cut reads the field size that show stored.
 */
#include "output/bracket_print.h"

#include "store/definitions.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "support/held_table.h"
#include "support/test_support.h"
#include "support/tournament.h"

#include <gtest/gtest.h>

#include <functional>

using output::PrintPage;

namespace {

// A tournament whose print goes to a recorder: the layout and feed of every page, and how often
// the focus timer was resumed. The measurer gives every character the same width.
struct PrintDesk {
    testing_support::TempFolder dir;
    testing_support::Tournament t{dir.path()};
    store::FormsetState view;
    store::RunState run;
    int charWidth = 5;
    std::vector<std::pair<QString, PrintPage>> pages;
    int resumed = 0;
    // Combined with && on each page, so one page fed while another table is current turns it false
    // for the rest of the test.
    bool koFeldWasCurrent = true;

    PrintDesk() {
        t.participants(600);
        view.turnier_name = "Stadtmeisterschaft";
    }

    // The discipline shown on the bracket pages, as the discipline choice leaves it.
    void show(int anf, int n, bool dopp = false) {
        // anf is the record before the block's first, as fullBlock returns it, so slot k is record
        // anf + k. Nothing is cut off yet: m_bild equals m_feld and tskip is 1.
        view.m_disz = dopp ? "D_A" : "E_A";
        view.m_feld = n;
        view.m_bild = n;
        view.m_bem = dopp ? "Doppel" : "Herren";
        view.anf = view.tStart = anf;
        view.dopp = dopp;
        run.tversatz = 0;
        run.tskip = 1;
    }
    // Rounds cut off at the left, as the page's right arrow does it.
    void cut(int rounds) {
        // A cut round halves the tree: 256 slots with 3 rounds cut give tskip 8 and m_bild 32. The
        // division starts from m_feld, not from the last m_bild, so a second call replaces the
        // first. show() has to come before it, because m_feld needs a value.
        run.tversatz = rounds;
        run.tskip = 1 << rounds;
        view.m_bild = *view.m_feld / run.tskip;
    }

    void print(bool setzen, bool ergebnis, bool uhr, bool analyse) {
        pages.clear();
        // The measurer takes the place of a font: a text of 20 characters at charWidth 7 is 140
        // pixels wide.
        output::PrintContext ctx{
            t.env(run, view), [this](const QString& s) { return int(s.size()) * charWidth; }, {}, {}};
        ctx.preview = [this](const QString& layout, const PrintPage& page, dbf::Cursor& c) {
            koFeldWasCurrent = koFeldWasCurrent && c.alias() == "ko_feld";
            pages.emplace_back(layout, page);
        };
        ctx.barcode_fortsetzen = [this] { ++resumed; };
        output::dru16er_feld(ctx, setzen, ergebnis, uhr, analyse);
    }

    dbf::Row rec(int r) { return t.zeit().row(r); }
};

// The participant as the first column shows it: 33 gives "(033) Name33 Vorname33,Verein3", the
// last number being nr % 5. It has to agree with the texts that Tournament gives its participants.
QString longName(int nr) {
    return QString("(%1) Name%2 Vorname%2,Verein%3").arg(nr, 3, 10, QChar('0')).arg(nr).arg(nr % 5);
}
QString shortName(int nr) { return QString("(%1) Name%2 Vorname%2").arg(nr, 3, 10, QChar('0')).arg(nr); }
QString stored(const QString& s, int width) { return s.leftJustified(width); }

// One cell of a fed page: page p (1..), row r (1..32), column c (1..7; column 5 as a number).
struct Cell {
    int page, row, col;
    QString text;
};

// Rows count from 1 here and from 0 in p.a, hence row - 1. An unknown column gives an empty
// string.
QString cellOf(const PrintPage& p, int row, int col) {
    const output::PrintRow& r = p.a[size_t(row - 1)];
    switch (col) {
    case 1: return r.name;
    case 2: return r.winner;
    case 3: return r.result;
    case 4: return r.col4;
    case 5: return QString::number(r.nr);
    case 6: return r.tisch;
    case 7: return r.uhr;
    }
    return {};
}

// setup also starts the print, exactly once, because the test expects resumed to be 1. more is
// optional and runs after the cells, for checks that do not fit a cell.
struct FeedCase {
    const char* what;
    std::function<void(PrintDesk&)> setup;  // builds the source and the view, then prints
    QString layout;
    QStringList finalTln;  // one per page
    std::vector<Cell> cells;
    std::function<void(PrintDesk&)> more = {};
};

void printWithResults(PrintDesk& d) { d.print(false, true, false, false); }

// The nodes of round r start at 2^(r-1) and repeat at steps of 2^r: in a 16 field round 1 has 1,
// 3, 5 up to 15, round 2 has 2, 6, 10 and 14, the semifinals are 4 and 12, the final is 8. Row 16
// is left for the third-place match. A cell is page, row, column and text; in an uncut tree, row r
// of page p shows slot 32 * (p - 1) + r.
const FeedCase kFeeds[] = {
    {"16 field: rows 17 to 32 numbered and empty, row 16 the third place",
     [](PrintDesk& d) {
         d.t.settings().platz_3_spiel = true;
         const int anf = d.t.fullBlock("E_A", 16, 16);
         d.t.playRound(anf, 16, 1).playRound(anf, 16, 2).decide(anf, 4).decide(anf, 12);
         // Number 6 is neither of the semifinal losers 5 and 13, so the expected winner has to
         // come from this record and not from the tree.
         d.rec(anf + 16).setNum("g_nr1", 6);  // the third-place match decided
         d.rec(anf + 16).setStr("gew", "  6-Name6 Vorname6");
         d.rec(anf + 16).setStr("ergebnis", "3,4,5");
         d.show(anf, 16);
         printWithResults(d);
     },
     "16er0",
     {"GEWINNER"},
     {{1, 1, 1, longName(1)},
      {1, 1, 2, shortName(1)},
      {1, 1, 3, stored("5,7,9", 24)},
      {1, 16, 1, longName(16)},
      {1, 16, 2, shortName(6)},
      {1, 16, 3, stored("3,4,5", 24)},
      {1, 17, 1, ""},
      {1, 17, 5, "17"},
      {1, 32, 5, "32"},
      {1, 32, 2, ""},
      {1, 8, 2, ""}},
     [](PrintDesk& d) {
         // The upper side wins in decide(): node 4 puts 1 over 5 and node 12 puts 9 over 13, which
         // leaves 5 and 13 as the third-place pair.
         const output::Platz3Texts& pl3 = d.pages[0].second.pl3;
         EXPECT_EQ(pl3.sieger, stored("  6-Name6 Vorname6", 22));
         EXPECT_EQ(pl3.ergebnis, "3,4,5");
         EXPECT_EQ(pl3.oben, stored("  5-Name5 Vorname5", 22));  // the semifinal 4 was won from node 2
         EXPECT_EQ(pl3.unten, stored(" 13-Name13 Vorname13", 22));
     }},
    {"32 field: one page of 32 rows",
     [](PrintDesk& d) {
         d.show(d.t.fullBlock("E_A", 32, 30), 32);
         printWithResults(d);
     },
     "32_256er",
     {"GEWINNER"},
     {{1, 30, 1, longName(30)}, {1, 31, 1, ""}, {1, 32, 5, "32"}}},
    {"64 field: two pages, semifinal winners in row 16, the champion in row 32 of page 1",
     [](PrintDesk& d) {
         // Six rounds play out 64 slots. The semifinals are nodes 16 and 48, so both fall on row
         // 16 of their pages, and the final, node 32, is the last row of page 1. Row 32 of page 2
         // is slot 64, the third-place row, which was not played.
         const int anf = d.t.fullBlock("E_A", 64, 64);
         for (int round = 1; round <= 6; ++round) d.t.playRound(anf, 64, round);
         d.show(anf, 64);
         printWithResults(d);
     },
     "32_256er",
     {"1.Final-Teiln.", "2.Final-Teiln."},
     {{1, 16, 2, shortName(1)},
      {2, 16, 2, shortName(33)},
      {1, 32, 2, shortName(1)},
      {2, 1, 1, longName(33)},
      {2, 1, 5, "33"},
      {2, 32, 2, ""}}},
    {"512 field: 16 pages",
     [](PrintDesk& d) {
         d.show(d.t.fullBlock("E_A", 512, 512), 512);
         printWithResults(d);
     },
     "32_256er",
     QStringList(16, " "),
     {{1, 1, 1, longName(1)}, {9, 1, 5, "257"}, {16, 32, 1, longName(512)}, {16, 32, 5, "512"}}},
    {"256 field, three rounds cut off: round-3 winners with their draw numbers, 0 where open",
     [](PrintDesk& d) {
         const int anf = d.t.fullBlock("E_A", 256, 256);
         d.t.playRound(anf, 256, 1).playRound(anf, 256, 2);
         // The round-3 nodes 4, 12 up to 252 become the 32 rows of the cut page: row r is node 8 *
         // r - 4. Node 20 is skipped and leaves row 3 open with number 0, while row 2 shows the
         // winner of node 12, who was drawn at 9.
         for (int k = 4; k < 256; k += 8)
             if (k != 20) d.t.decide(anf, k);
         d.t.decide(anf, 8);                   // a round-4 node: in row 1's column 2
         d.rec(anf + 20).setStr("t_1", " 5");  // open: its table and time
         d.rec(anf + 20).setStr("z_1", "0930");
         d.rec(anf + 24).setStr("t_1", " 7");  // the next node open as well: its table wins, its blank time does not
         d.show(anf, 256);
         d.cut(3);
         d.print(false, true, true, false);
     },
     "32_256er",
     {"GEWINNER"},
     {{1, 1, 1, longName(1)},
      {1, 1, 5, "1"},
      {1, 1, 2, shortName(1)},
      {1, 1, 3, stored("5,7,9", 24)},
      {1, 2, 5, "9"},
      {1, 3, 1, ""},
      {1, 3, 5, "0"},
      {1, 3, 6, "T 7"},
      {1, 3, 7, "09:30 Uhr"},
      {1, 32, 1, longName(249)},
      {1, 32, 5, "249"}}},
    {"512 field cut: row 32 of the last page stays empty, the third place comes from pl3",
     [](PrintDesk& d) {
         d.t.settings().platz_3_spiel = true;
         const int anf = d.t.fullBlock("E_A", 512, 512);
         // One round cut leaves 256 rows on 8 pages, row r showing the winner of node 2 * r - 1.
         // The last row, 256, therefore names 511. Its column 2 would fall on node 512, the
         // third-place record, whose winner and result must not appear there.
         d.t.playRound(anf, 512, 1);
         d.rec(anf + 512).setStr("gew", "  9-Name9 Vorname9");
         d.rec(anf + 512).setNum("g_nr1", 9);
         d.rec(anf + 512).setStr("ergebnis", "3,4,5");
         d.show(anf, 512);
         d.cut(1);
         printWithResults(d);
     },
     "32_256er",
     QStringList(8, " "),
     {{8, 32, 1, longName(511)}, {8, 32, 5, "511"}, {8, 32, 2, ""}, {8, 32, 3, ""}, {8, 31, 1, longName(509)}},
     [](PrintDesk& d) { EXPECT_EQ(d.pages.back().second.pl3.sieger, stored("  9-Name9 Vorname9", 22)); }},
    {"the seeding copy from round 1 while the bracket page cuts rounds",
     [](PrintDesk& d) {
         d.show(d.t.fullBlock("E_A", 256, 256), 256);
         d.cut(2);
         dbf::Structure s;
         for (const dbf::FieldDef& f : store::def::zeit()) {
             s.push_back(f);
             if (f.name.compare("satz_5", Qt::CaseInsensitive) == 0) break;
         }
         s.push_back(dbf::C("verein1", 14));
         s.push_back(dbf::C("verein2", 14));
         dbf::Table& copy = d.t.tables().create("SetzDisz", s).table();
         for (int k = 1; k <= 64; ++k) {
             dbf::Row r = copy.row(copy.appendBlank());
             r.setNum("setz_nr", k);
             // The numbers start at 101 so that row and participant differ: row 2 must show
             // participant 102 beside the number 2.
             r.setNum("lfd_nr", 100 + k);
             r.setStr("spi", "x");
         }
         d.view.s_feld = 64;
         d.view.s_bem = "Damen";
         d.view.dopp = false;
         d.print(true, false, false, false);
     },
     "32_256er",
     {"1.Final-Teiln.", "2.Final-Teiln."},
     {{1, 1, 1, longName(101)}, {1, 2, 1, longName(102)}, {1, 2, 5, "2"}, {2, 32, 1, longName(164)}, {2, 32, 5, "64"}},
     [](PrintDesk& d) {
         EXPECT_EQ(d.pages[0].second.ueschr1, "Damen");
         EXPECT_TRUE(d.pages[0].second.setzen);
     }},
};

// googletest finds this by argument-dependent lookup and prints the description instead of the raw
// bytes of the struct, so it has to stay in the namespace of FeedCase.
void PrintTo(const FeedCase& c, std::ostream* os) { *os << c.what; }

class Feeds : public ::testing::TestWithParam<FeedCase> {};

}  // namespace

TEST_P(Feeds, FillThePagesOfTheTree) {
    const FeedCase& c = GetParam();
    PrintDesk d;
    c.setup(d);
    ASSERT_EQ(int(d.pages.size()), c.finalTln.size()) << c.what;
    for (size_t p = 0; p < d.pages.size(); ++p) {
        const PrintPage& page = d.pages[p].second;
        EXPECT_EQ(d.pages[p].first, c.layout) << c.what;
        EXPECT_EQ(page.final_tln, c.finalTln[int(p)]) << c.what;
        EXPECT_EQ(page.nseite, int(p) + 1) << c.what;
        EXPECT_EQ(page.nbild, page.setzen ? *d.view.s_feld : *d.view.m_bild) << c.what;
        EXPECT_EQ(page.ueschr0, " Stadtmeisterschaft ") << c.what;
        for (const output::PrintRow& row : page.a) EXPECT_EQ(row.col4, "") << c.what;
    }
    for (const Cell& cell : c.cells)
        EXPECT_EQ(cellOf(d.pages[size_t(cell.page - 1)].second, cell.row, cell.col), cell.text)
            << c.what << ": page " << cell.page << " row " << cell.row << " column " << cell.col;
    if (c.more) c.more(d);
    EXPECT_EQ(d.resumed, 1) << c.what;
    EXPECT_TRUE(d.koFeldWasCurrent) << c.what;
    EXPECT_FALSE(d.t.tables().isOpen("ko_feld")) << c.what;
    EXPECT_EQ(d.t.desk().shown.size(), 0u) << c.what;
}

INSTANTIATE_TEST_SUITE_P(BracketPrint, Feeds, ::testing::ValuesIn(kFeeds));

// The five kinds of print on a decided match and an open one, both with table and time.
TEST(BracketPrint, EachKindShowsItsResultsTablesAndTimes) {
    // The last three flags are the expected outcome. A decided match shows its result with
    // ergebnis or analyse, but its table and time just with analyse; an open match shows table and
    // time with uhr or analyse.
    struct Kind {
        const char* what;
        bool ergebnis, uhr, analyse;
        bool decidedResult, decidedTable, openTable;
    };
    const Kind kinds[] = {
        {"names only", false, false, false, false, false, false},
        {"with results", true, false, false, true, false, false},
        {"with results, table and time", true, true, false, true, false, true},
        {"all data for analysis", false, false, true, true, true, true},
        {"table and time", false, true, false, false, false, true},
    };
    PrintDesk d;
    const int anf = d.t.fullBlock("E_A", 16, 16);
    d.t.decide(anf, 1);
    for (int k : {1, 3}) {
        d.rec(anf + k).setStr("t_1", "12");
        d.rec(anf + k).setStr("z_1", "1405");
    }
    d.show(anf, 16);
    for (const Kind& k : kinds) {
        d.print(false, k.ergebnis, k.uhr, k.analyse);
        ASSERT_EQ(d.pages.size(), 1u);
        const PrintPage& p = d.pages[0].second;
        EXPECT_EQ(p.a[0].winner, shortName(1)) << k.what;
        EXPECT_EQ(p.a[0].result, k.decidedResult ? stored("5,7,9", 24) : "") << k.what;
        EXPECT_EQ(p.a[0].tisch, k.decidedTable ? "T 12" : "") << k.what;
        EXPECT_EQ(p.a[0].uhr, k.decidedTable ? "14:05 Uhr" : "") << k.what;
        EXPECT_EQ(p.a[2].winner, "") << k.what;
        EXPECT_EQ(p.a[2].tisch, k.openTable ? "T 12" : "") << k.what;
        EXPECT_EQ(p.a[2].uhr, k.openTable ? "14:05 Uhr" : "") << k.what;
        EXPECT_EQ(p.mit_ergebnis, k.ergebnis);
        EXPECT_EQ(p.mit_uhr, k.uhr);
        EXPECT_EQ(p.mit_analyse, k.analyse);
        EXPECT_EQ(p.pl3, output::Platz3Texts{}) << "third place not played";
    }
}

// There are two ways to get no page: a source that is absent or has no rows passes in silence, and
// a tree of an unsuitable size shows a notice. Either way the timer must be resumed and ko_feld
// closed.
TEST(BracketPrint, PrintsNothingFromAnEmptySourceOrATreeTooLarge) {
    struct Case {
        const char* what;
        std::function<void(PrintDesk&)> setup;
        bool notice;
    };
    const Case cases[] = {
        {"empty seeding copy",
         [](PrintDesk& d) {
             d.t.tables().create("SetzDisz", store::def::zeit());
             d.view.s_feld = 32;
             d.print(true, true, false, false);
         },
         false},
        {"no seeding copy", [](PrintDesk& d) { d.print(true, false, false, false); }, false},
        {"empty bracket table",
         [](PrintDesk& d) {
             d.show(0, 16);
             d.print(false, true, false, false);
         },
         false},
        {"no discipline shown", [](PrintDesk& d) { d.print(false, true, false, false); }, false},
        {"a tree of 1024 rows",
         [](PrintDesk& d) {
             d.show(d.t.fullBlock("E_A", 512, 20), 512);
             d.view.m_bild = 1024;
             d.print(false, true, false, false);
         },
         true},
        {"a tree of 48 rows",
         [](PrintDesk& d) {
             d.show(d.t.fullBlock("E_A", 64, 20), 64);
             d.view.m_bild = 48;
             d.print(false, false, false, false);
         },
         true},
    };
    for (const Case& c : cases) {
        PrintDesk d;
        c.setup(d);
        EXPECT_TRUE(d.pages.empty()) << c.what;
        EXPECT_EQ(d.resumed, 1) << c.what;
        EXPECT_FALSE(d.t.tables().isOpen("ko_feld")) << c.what;
        if (c.notice) {
            ASSERT_EQ(d.t.desk().shown.size(), 1u) << c.what;
            const testing_support::Shown& s = d.t.desk().shown[0];
            EXPECT_EQ(s.kind, "notice");
            EXPECT_EQ(s.text, "Feld zu groß. Max = 512");
            EXPECT_EQ(s.timeoutMs, 2000);
            EXPECT_EQ(s.place, platform::Place::mouse(5));
        } else {
            EXPECT_TRUE(d.t.desk().shown.empty()) << c.what;
        }
    }
}

// A pair's winner text is cut while it is wider than 116 pixels and longer than 18 characters;
// a single player's is not.
TEST(BracketPrint, NarrowsPairsToTheWinnerColumn) {
    struct Case {
        int charWidth;
        bool dopp;
        QString winner;
    };
    // The pair text has 20 characters, and both limits must be exceeded for a cut. At width 7 it
    // stops at 18 characters although 18 * 7 = 126 is still above 116.
    const Case cases[] = {
        {7, true, "Abcdefghij/Klmnopq"},          // 140 pixels: cut to 18 characters
        {6, true, "Abcdefghij/Klmnopqr"},         // 120: one character goes, 114 are left
        {5, true, "Abcdefghij/Klmnopqrs"},        // 100: whole
        {9, false, "(001) Abcdefghij Vorname1"},  // singles stay whole
    };
    for (const Case& c : cases) {
        PrintDesk d;
        d.charWidth = c.charWidth;
        dbf::Table& teiln = d.t.tables().cursor("ko_teiln").table();
        teiln.row(1).setStr("name", "Abcdefghij");
        teiln.row(2).setStr("name", "Klmnopqrs");
        teiln.row(2).setStr("vorname", "");
        const int anf = d.t.fullBlock("E_A", 16, 16);
        // p_nr names the partner, so slot 1 holds participants 1 and 2. It is set for the singles
        // case too, where the view's dopp is false and the partner must not show.
        d.rec(anf + 1).setNum("p_nr", 2);
        d.rec(anf + 2).setNum("p_nr", 3);
        d.t.decide(anf, 1);
        d.show(anf, 16, c.dopp);
        d.print(false, false, false, false);
        ASSERT_EQ(d.pages.size(), 1u);
        EXPECT_EQ(d.pages[0].second.a[0].winner, c.winner) << c.charWidth;
    }
}

TEST(BracketPrint, LeavesTheParticipantsWithoutFilterAndKeepsHeadingsOfTheView) {
    PrintDesk d;
    const int anf = d.t.fullBlock("E_A", 16, 16);
    d.show(anf, 16);
    d.view.turnier_name = "   ";
    dbf::Cursor& teiln = d.t.tables().cursor("ko_teiln");
    // Hides participant 1, whom row 1 needs. The print has to drop this filter and go by lfd_nr,
    // and it leaves the table that way instead of restoring what was set here.
    teiln.setFilter([](const dbf::Row& r) { return r.integer("lfd_nr") > 500; });
    teiln.setOrder("name");
    d.print(false, false, false, false);
    ASSERT_EQ(d.pages.size(), 1u);
    EXPECT_EQ(d.pages[0].second.ueschr0, "");
    EXPECT_EQ(d.pages[0].second.ueschr1, "Herren");
    EXPECT_EQ(d.pages[0].second.a[0].name, longName(1));  // found although the filter hid it
    EXPECT_FALSE(teiln.hasFilter());
    EXPECT_EQ(teiln.order(), "lfd_nr");
    EXPECT_TRUE(d.t.tables().isOpen("ko_teiln"));
    EXPECT_TRUE(d.t.tables().isOpen("dDisz"));
}

// Another program holds the participants: its box, nothing printed, the timer resumed.
TEST(BracketPrint, AParticipantsTableHeldElsewhereGetsItsBoxAndPrintsNothing) {
    PrintDesk d;
    d.show(d.t.fullBlock("E_A", 16, 16), 16);
    // The desk has to let go of the table first, or the exclusive opening below could fail on its
    // own handle. held must live until the print is over.
    d.t.tables().close("ko_teiln");
    testing_support::HeldElsewhere held(d.t.tables().pathOf("ko_teiln"), dbf::OpenMode::Exclusive);
    ASSERT_TRUE(held.holding());
    d.print(false, true, false, false);
    EXPECT_TRUE(d.pages.empty());
    ASSERT_EQ(d.t.desk().messages().size(), 1u);
    EXPECT_EQ(d.t.desk().messages()[0].title, "ACHTUNG:");
    EXPECT_TRUE(d.t.desk().messages()[0].text.contains("(KO-Teilnehmer Daten)"));
    EXPECT_EQ(d.resumed, 1);
    EXPECT_FALSE(d.t.tables().isOpen("ko_feld"));
}
