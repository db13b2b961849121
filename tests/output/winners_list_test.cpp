// The winners' list: its rows for the states a bracket can be in (one table of cases), the names
// from the federation's long names or the participants table, the work table made anew, the
// report and spreadsheet roads with their empty cases, and the spreadsheet read back from the
// written file's XML.
#include "output/winners_list.h"

#include "bracket/block.h"
#include "dbf/table.h"
#include "output/bracket_output_fixture.h"
#include "output/xlsx_file.h"
#include "store/definitions.h"
#include "support/held_table.h"
#include "support/open_recorder.h"
#include "support/xlsx_read.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>

using testing_support::BracketOutputDesk;

namespace {

// Tests the winners' list from the bracket to the report or the workbook. A test builds a
// discipline, plays its rounds and enters a champion; rows() then looks at the work table alone,
// while run() goes the whole way through turniersieger_langv. The champion is read from ko_disz
// and the other places from the bracket's block in zeit, so a finished discipline needs both
// play() and champion(). The report is a callback that notes how often it was called, with how
// many rows and at which record.
struct WinnersDesk : BracketOutputDesk {
    QString turnier = QStringLiteral("Kreismeisterschaft 2026");
    int reports = 0;        // how often the report was shown
    // Starts at -1 because 0 is a real answer: the report is also shown on an empty table.
    int reportedRows = -1;  // the rows it was given
    int reportedAt = -1;    // the record it was given at

    // 32 are needed because a doubles field of 16 pairs uses the numbers 1 to 32.
    WinnersDesk() { t.participants(32); }

    // Enters the winner by number, with the partner's number for doubles, in the rows of ko_disz
    // that carry the code. The discipline must exist already, otherwise nothing is changed. The
    // name may stay empty, since the list finds names through the numbers.
    void champion(const QString& code, int g1, int g1p = 0, const QString& name = {}) {
        dbf::Cursor& d = t.tables().use(QStringLiteral("ko_disz"));
        for (int r = 1; r <= d.table().recordCount(); ++r) {
            dbf::Row row = d.table().row(r);
            if (row.trimmed("disz") != code) continue;
            row.setNum("g1_nr", g1);
            row.setNum("g1_pnr", g1p);
            row.setStr("gew1_name", name);
        }
    }
    // Returns the start of the block in zeit, which play() and decide() need to find its nodes.
    // Node k of the block is record start + k.
    int singles(const QString& code, int n = 16) {
        t.discipline(code, "Herren", n);
        return t.fullBlock(code, n, n);
    }
    int doubles(const QString& code) {
        t.discipline(code, "Herren-Doppel", 16, true);
        std::vector<std::pair<int, int>> pairs;
        // Pair i consists of 2i + 1 and 2i + 2: pair 0 is 1 and 2, pair 4 is 9 and 10, pair 8 is
        // 17 and 18, pair 12 is 25 and 26.
        for (int i = 0; i < 16; ++i) pairs.push_back({2 * i + 1, 2 * i + 2});
        return pairBlock(code, 16, pairs);
    }
    // Plays rounds 1 to last of a 16 field, the upper side winning.
    void play(int anf, int last) {
        // Each round needs the winners of the one before. In a field of 16, last = 2 fills the
        // semifinals, 3 gives the finalists and 4 decides the final.
        for (int round = 1; round <= last; ++round) t.playRound(anf, 16, round);
    }

    // The rows of turnier_gew as "platz|name" (name trimmed), or all fields joined by "|".
    static QStringList rows(const dbf::Table& gew, bool allFields = false) {
        QStringList out;
        for (int r = 1; r <= gew.recordCount(); ++r) {
            QStringList f{gew.str(r, gew.requireField(u"platz")).trimmed(),
                          gew.str(r, gew.requireField(u"name")).trimmed()};
            // Gives seven parts in the order platz, name, vorname, verein, verband, disz,
            // disziplin. Tests that cut a row with section() count on this order.
            if (allFields)
                for (const char* n : {"vorname", "verein", "verband", "disz", "disziplin"})
                    f << gew.str(r, gew.requireField(QString::fromLatin1(n))).trimmed();
            out << f.join(u'|');
        }
        return out;
    }
    QStringList rows(bool allFields = false) {
        const dbf::TablePtr gew = output::winnerRows(t.tables());
        // Keeps two outcomes apart: "(none)" means that no table was made, an empty list means a
        // table without rows.
        return gew ? rows(*gew, allFields) : QStringList{"(none)"};
    }

    bool run(const QString& art) {
        output::WinnersContext ctx{t.env(), turnier};
        ctx.report = [this](dbf::Cursor& gew) {
            ++reports;
            // Noted before the counting, so that nothing count() does to the cursor can change it.
            reportedAt = gew.recno();
            reportedRows = gew.count();
        };
        return output::turniersieger_langv(ctx, art);
    }
    QString gewPath() { return t.tables().pathOf("turnier_gew"); }
    // Qt gives an empty list for a folder that does not exist, so this also works when no workbook
    // was ever written.
    QStringList workbooks() const { return QDir(output::workbookFolder(dir.path())).entryList(QDir::Files); }
};

// One case of the table: what names the test, setUp brings a fresh desk into the state, and rows
// is the expected result in order.
struct BracketState {
    const char* what;
    std::function<void(WinnersDesk&)> setUp;
    QStringList rows;  // "platz|name"
};
// gtest finds this by its name and argument type and prints the case's text instead of the bytes
// of the struct.
void PrintTo(const BracketState& s, std::ostream* os) { *os << s.what; }

class WinnersRows : public ::testing::TestWithParam<BracketState> {};

// The desk is made here and not in the test class, so each case starts from a new tournament.
TEST_P(WinnersRows, FollowTheBracketsState) {
    WinnersDesk d;
    GetParam().setUp(d);
    EXPECT_EQ(d.rows(), GetParam().rows);
}

// Field of 16 with the upper side winning: round 1 nodes k hold slot k, node 2 holds 1, node 6
// holds 5, node 10 holds 9, node 14 holds 13; the semifinals 4 and 12 hold 1 and 9.
const BracketState kStates[] = {
    {"undecided final, the lower semifinal won from its right quarterfinal",
     [](WinnersDesk& d) {
         const int anf = d.singles("E_A");
         d.play(anf, 2);
         // The semifinalists are 1, 5, 9 and 13. Node 4 goes to 1 and so 5 is third; false lets
         // the lower side win node 12, so 13 goes on and 9 is third. Places 1 and 2 keep their
         // rows without names.
         d.t.decide(anf, 4).decide(anf, 12, false);
     },
     {"1.|", "2.|", "3.|Name5", "3.|Name9"}},
    {"undecided final, one semifinal still open",
     [](WinnersDesk& d) {
         const int anf = d.singles("E_A");
         d.play(anf, 2);
         // Node 4 is still open, so its loser is not known. Its row stays, and stays before that
         // of the lower half.
         d.t.decide(anf, 12);
     },
     {"1.|", "2.|", "3.|", "3.|Name13"}},
    {"champion from the upper half: the lower finalist is second",
     [](WinnersDesk& d) {
         d.play(d.singles("E_A"), 4);
         // The finalists are 1 and 9. With 1 as champion, the other one, 9, takes second place.
         d.champion("E_A", 1);
     },
     {"1.|Name1", "2.|Name9", "3.|Name5", "3.|Name13"}},
    {"champion from the lower half: the upper finalist is second",
     [](WinnersDesk& d) {
         const int anf = d.singles("E_A");
         d.play(anf, 3);
         // Node 8 is the final; false gives it to 9 from the lower half. The third places still
         // come in bracket order, the upper half first.
         d.t.decide(anf, 8, false);
         d.champion("E_A", 9);
     },
     {"1.|Name9", "2.|Name1", "3.|Name5", "3.|Name13"}},
    {"doubles champion: two rows for every place",
     [](WinnersDesk& d) {
         // Pairs 0 and 8 reach the final, pairs 4 and 12 lose the semifinals. Both partners get a
         // row with the same place, which makes eight rows.
         d.play(d.doubles("D_A"), 4);
         d.champion("D_A", 1, 2, "Name1/Name2");
     },
     {"1.|Name1", "1.|Name2", "2.|Name17", "2.|Name18", "3.|Name9", "3.|Name10", "3.|Name25", "3.|Name26"}},
    {"doubles without a champion: two rows for each place without a pair",
     [](WinnersDesk& d) { d.play(d.doubles("D_A"), 2); },
     {"1.|", "1.|", "2.|", "2.|", "3.|", "3.|", "3.|", "3.|"}},
    {"a semifinal won against nobody gives one row",
     [](WinnersDesk& d) {
         d.t.discipline("E_A", "Herren", 16);
         // Slots 5 to 8 are empty, so nobody comes out of node 6 and 1 wins the semifinal without
         // an opponent. The place of the missing loser keeps one row without a name.
         const int anf = d.t.block("E_A", 16, {1, 2, 3, 4, 0, 0, 0, 0, 9, 10, 11, 12, 13, 14, 15, 16});
         d.play(anf, 3);  // node 6 stays empty, node 4 is a walkover
     },
     {"1.|", "2.|", "3.|", "3.|Name13"}},
    {"a doubles semifinal won against nobody gives one row too",
     [](WinnersDesk& d) {
         d.t.discipline("D_A", "Herren-Doppel", 16, true);
         std::vector<std::pair<int, int>> pairs;
         // Pairs 4 to 7 are empty, which leaves the upper semifinal without a loser. An open place
         // in doubles has two rows, but this one has a single row, so seven come out instead of
         // eight.
         for (int i = 0; i < 16; ++i)
             pairs.push_back(i >= 4 && i < 8 ? std::pair{0, 0} : std::pair{2 * i + 1, 2 * i + 2});
         const int anf = d.pairBlock("D_A", 16, pairs);
         d.play(anf, 3);
     },
     {"1.|", "1.|", "2.|", "2.|", "3.|", "3.|Name25", "3.|Name26"}},
    {"third place played and decided: the match is not read",
     [](WinnersDesk& d) {
         d.t.settings().platz_3_spiel = true;
         const int anf = d.singles("E_A");
         d.play(anf, 3);
         // Nodes 1 to 15 are the bracket of 16; the match for third place lies behind them in
         // record 16 of the block.
         dbf::Row third = d.t.zeit().row(anf + 16);
         // 13 has won this match, yet both losers of the semifinals stay third, with 5 before 13
         // as the bracket has them.
         third.setNum("g_nr1", 13);
         third.setStr("gew", "13-Name13 Vorname13");
     },
     {"1.|", "2.|", "3.|Name5", "3.|Name13"}},
    {"third place played and open",
     [](WinnersDesk& d) {
         d.t.settings().platz_3_spiel = true;
         d.play(d.singles("E_A"), 3);
     },
     {"1.|", "2.|", "3.|Name5", "3.|Name13"}},
    {"third place not played",
     [](WinnersDesk& d) {
         // Expects the same rows as the two cases before: the setting makes no difference to the
         // list.
         d.t.settings().platz_3_spiel = false;
         d.play(d.singles("E_A"), 3);
     },
     {"1.|", "2.|", "3.|Name5", "3.|Name13"}},
    {"the block missing from zeit: the champion and places without names",
     [](WinnersDesk& d) {
         d.t.discipline("E_B", "Damen", 16);
         // The name is found through number 3 in the participants table, so the champion does not
         // need the block. The other places do, and stay empty.
         d.champion("E_B", 3);
     },
     {"1.|Name3", "2.|", "3.|", "3.|"}},
    {"a block shorter than its field: what lies beyond it has no names",
     [](WinnersDesk& d) {
         d.play(d.singles("E_A"), 4);
         // With 32 the final moves to node 16 and the semifinals to nodes 8 and 24. Node 8 was won
         // by 1 against 9, so 9 is now third; the other finalist and the other semifinal would be
         // at node 24 and beyond, hence the two empty places.
         d.t.discipline("E_A", "Herren", 32);  // positions 24 and beyond are missing
         d.champion("E_A", 1);
     },
     {"1.|Name1", "2.|", "3.|Name9", "3.|"}},
    {"a named discipline without a bracket gives no rows",
     [](WinnersDesk& d) { d.t.discipline("E_A", "Herren", 0); },
     {}},
    {"no named discipline: no table at all", [](WinnersDesk&) {}, {"(none)"}},
};

// gtest takes only letters, digits and underscores in a test name, so the case's text has to be
// turned into one first.
INSTANTIATE_TEST_SUITE_P(States, WinnersRows, ::testing::ValuesIn(kStates),
                         [](const auto& info) { return testing_support::caseName(info.param.what); });

TEST(WinnersList, DisciplinesFollowEachOtherInTheirTableOrder) {
    WinnersDesk d;
    // The doubles are set up first but expected last, so the order in which the test makes them
    // cannot be what decides.
    d.play(d.doubles("D_A"), 4);
    d.champion("D_A", 1, 2);
    d.t.discipline("E_C", "Jugend", 16);
    d.play(d.t.fullBlock("E_C", 16, 16), 4);
    d.champion("E_C", 1);
    const QStringList rows = d.rows(true);
    // Four rows for the singles, 0 to 3, and eight for the doubles, 4 to 11.
    ASSERT_EQ(rows.size(), 12);
    EXPECT_TRUE(rows[0].endsWith("|E_C|Jugend")) << rows[0];
    EXPECT_TRUE(rows[3].endsWith("|E_C|Jugend"));
    EXPECT_TRUE(rows[4].endsWith("|D_A|Herren-Doppel")) << "the doubles after the singles, as ko_disz holds them";
}

TEST(WinnersList, NamesComeFromTheFederationsLongNamesWhereTheyAreFound) {
    WinnersDesk d;
    const int anf = d.singles("E_A");
    d.play(anf, 4);
    d.champion("E_A", 1);
    dbf::Cursor& teiln = d.t.tables().use("ko_teiln");
    // Looks a participant up by number and falls back to record 1, as it has to return some row.
    // Call it with numbers that exist: after the change below, 13 is no longer one of them.
    auto participant = [&](int nr) {
        for (int r = 1; r <= teiln.table().recordCount(); ++r)
            if (teiln.table().row(r).integer("lfd_nr") == nr) return teiln.table().row(r);
        return teiln.table().row(1);
    };
    participant(1).setStr("internalnr", "NU1001");
    participant(1).setStr("verband", "BY");
    participant(9).setStr("internalnr", "NU1009");  // not in Spieler_ttr
    // The bracket still says 13, so the lookup finds nobody. The name then comes from the text
    // stored in the bracket, and first name, club and association stay empty.
    participant(13).setNum("lfd_nr", 113);          // the bracket's number is in no participant
    // Node 14 is the quarterfinal that 13 won; gew holds the winner's text.
    const QString stored13 = d.t.zeit().row(anf + 14).str("gew");

    // without Spieler_ttr.dbf every name comes from ko_teiln
    const QStringList shortNames{"1.|Name1|Vorname1|Verein1|BY", "2.|Name9|Vorname9|Verein4|",
                                 "3.|Name5|Vorname5|Verein0|", "3.|" + stored13.trimmed() + "|||"};
    QStringList rows = d.rows(true);
    // Cuts off disz and disziplin, leaving the place and the four parts that depend on where the
    // name comes from.
    for (QString& r : rows) r = r.section('|', 0, 4);
    EXPECT_EQ(rows, shortNames);

    dbf::Cursor& ttr = d.t.tables().create("Spieler_ttr", store::def::spieler_ttr());
    auto ttrRow = [&](const QString& id, const QString& nach, const QString& vor, const QString& verein) {
        dbf::Row r = ttr.table().row(ttr.table().appendBlank());
        r.setStr("internalnr", id);
        r.setStr("nachname", nach);
        r.setStr("vorname", vor);
        r.setStr("verein", verein);
    };
    // Participant 5 has no internalnr, so this row must not be used for him; he keeps his name
    // from ko_teiln.
    ttrRow("NU1005", "Nicht", "Gemeint", "der hat keine Nummer in ko_teiln");
    ttrRow("NU1001", "Müller-Lüdenscheidt", "Hans-Jürgen Karl", "TTC Blau-Weiß Großostheim 1950");
    // The same number a second time: the first row found counts.
    ttrRow("NU1001", "Zweiter", "Eintrag", "zählt nicht");
    // Closed again, so that the isOpen check at the end tells whether the list itself left it
    // open.
    d.t.tables().close("Spieler_ttr");
    // the participants list's alias keeps its filter, order and participant
    teiln.setFilter([](const dbf::Row& r) { return r.integer("lfd_nr") > 20; });
    teiln.first();
    const int at = teiln.recno();
    const QString order = teiln.order();

    rows = d.rows(true);
    for (QString& r : rows) r = r.section('|', 0, 4);
    // Name, first name and club come from the long names, but BY is from ko_teiln: the rows above
    // set no association.
    EXPECT_EQ(rows, QStringList({"1.|Müller-Lüdenscheidt|Hans-Jürgen Karl|TTC Blau-Weiß Großostheim 1950|BY",
                                 shortNames[1], shortNames[2], shortNames[3]}));
    EXPECT_TRUE(teiln.hasFilter());
    EXPECT_EQ(teiln.recno(), at);
    EXPECT_EQ(teiln.order(), order);
    EXPECT_FALSE(d.t.tables().isOpen("Spieler_ttr")) << "read through a handle of its own";
    EXPECT_FALSE(d.t.tables().isOpen("Disz_Gew"));
    EXPECT_FALSE(d.t.tables().isOpen("Zeit_Gew"));
}

TEST(WinnersList, EveryRunMakesTheWorkTableAnewAndShowsTheReportOnIt) {
    WinnersDesk d;
    d.play(d.singles("E_A"), 4);
    d.champion("E_A", 1);
    // an older table of another shape is replaced without a question
    d.t.tables().create("turnier_gew", {dbf::FieldDef{"alt", 'C', 5, 0}});
    // Leaves the old table as a file on disk, which the run has to replace.
    d.t.tables().close("turnier_gew");

    EXPECT_TRUE(d.run("Bericht"));
    EXPECT_EQ(d.reports, 1);
    EXPECT_EQ(d.reportedRows, 4);
    EXPECT_EQ(d.reportedAt, 1) << "at its first row";
    EXPECT_FALSE(d.t.tables().isOpen("turnier_gew")) << "closed at the end, left on disk";
    const dbf::TablePtr file = dbf::Table::open(d.gewPath(), dbf::OpenMode::Shared);
    // The old table had the single field alt; a count equal to the definition shows that the file
    // was made anew and not just emptied.
    EXPECT_EQ(size_t(file->fieldCount()), store::def::turnier_gew().size());
    EXPECT_EQ(WinnersDesk::rows(*file), QStringList({"1.|Name1", "2.|Name9", "3.|Name5", "3.|Name13"}));
    EXPECT_TRUE(d.t.desk().shown.empty());
    EXPECT_TRUE(d.workbooks().isEmpty());
}

TEST(WinnersList, WithoutANamedDisciplineNothingHappens) {
    WinnersDesk d;
    testing_support::OpenRecorder open;
    for (const char* art : {"Bericht", "Excel"}) {
        EXPECT_FALSE(d.run(art)) << art;
        // Not even an empty work table may be left behind.
        EXPECT_FALSE(QFile::exists(d.gewPath())) << art;
    }
    EXPECT_EQ(d.reports, 0);
    EXPECT_TRUE(open.opened.isEmpty());
    EXPECT_TRUE(d.workbooks().isEmpty());
    EXPECT_TRUE(d.t.desk().shown.empty());
}

TEST(WinnersList, NamedDisciplinesWithoutBracketsGiveTheEmptyReportAndAHeadedSheet) {
    WinnersDesk d;
    testing_support::OpenRecorder open;
    // A field of 0 is still a named discipline. That is enough for run() to return true, unlike in
    // the test before, where there was none.
    d.t.discipline("E_A", "Herren", 0);
    d.turnier.clear();
    EXPECT_TRUE(d.run("Bericht"));
    // 0 and not -1: the report was shown, on a table without rows.
    EXPECT_EQ(d.reportedRows, 0);
    EXPECT_TRUE(d.run("Excel"));
    ASSERT_EQ(open.opened.size(), 1);
    const testing_support::XlsxSheet s = testing_support::readXlsx(open.opened[0]);
    EXPECT_EQ(s.text("A1"), "") << "an empty tournament name";
    EXPECT_EQ(s.text("B1"), "Turnier - Sieger");
    EXPECT_TRUE(s.at("B1")->bold && s.at("B1")->underline);
    EXPECT_EQ(s.text("B3"), "Platz");
    EXPECT_EQ(s.text("E3"), "Verein");
    for (const char* c : {"A4", "B4", "C4"}) EXPECT_EQ(s.text(c), "") << c;
}

TEST(WinnersList, ATableHeldElsewhereGetsTheBoxAndNoOutput) {
    WinnersDesk d;
    d.play(d.singles("E_A"), 4);
    d.champion("E_A", 1);
    // This first run leaves turnier_gew on disk; without it there would be no file for the other
    // side to hold.
    ASSERT_TRUE(d.run("Bericht"));
    d.t.tables().close("turnier_gew");
    testing_support::HeldElsewhere held(d.gewPath(), dbf::OpenMode::Exclusive);
    ASSERT_TRUE(held.holding());
    // Clears what the first run may have shown, so that the count below belongs to the second one.
    d.t.desk().shown.clear();
    EXPECT_FALSE(d.run("Bericht"));
    EXPECT_EQ(d.reports, 1) << "no second report";
    ASSERT_EQ(d.t.desk().messages().size(), 1u);
    // The helper aliases must be closed on this early way out as well, not just after a full run.
    EXPECT_FALSE(d.t.tables().isOpen("Disz_Gew"));
    EXPECT_FALSE(d.t.tables().isOpen("Zeit_Gew"));
}

// The workbook of two disciplines read back from its XML: title, headings with their thick
// line, one row per winner's row, the discipline on its first row, an empty row between, size 9
// and widths from row 2 on, the page set-up.
TEST(WinnersList, TheSheetHoldsOneRowPerPlaceUnderTheHeadings) {
    WinnersDesk d;
    testing_support::OpenRecorder open;
    // The blanks around the name must be gone in A1, and the umlaut must survive the way through
    // the XML.
    d.turnier = "  Kreismeisterschaft Ü50  ";
    d.t.discipline("E_C", "Jugend", 16);
    d.play(d.t.fullBlock("E_C", 16, 16), 4);
    d.champion("E_C", 1);
    // Changed after the bracket was played, so the new name in C4 shows that it is read from the
    // participants by number. Number 1 also plays in the doubles, which is why the check further
    // down uses the partner's row, Name2.
    d.person(1, "Größer", "Jörg", "SV Überlingen", "BW");
    d.play(d.doubles("D_A"), 4);
    d.champion("D_A", 1, 2);

    ASSERT_TRUE(d.run("Excel"));
    ASSERT_EQ(open.opened.size(), 1);
    EXPECT_TRUE(open.opened[0].startsWith(output::workbookFolder(d.dir.path()) + "/Turnier_Sieger_"));
    const testing_support::XlsxSheet s = testing_support::readXlsx(open.opened[0]);
    ASSERT_TRUE(s.ok);

    EXPECT_EQ(s.text("A1"), "Kreismeisterschaft Ü50");
    const testing_support::XlsxCell* a1 = s.at("A1");
    EXPECT_EQ(a1->font, "Arial");
    EXPECT_EQ(a1->size, 16);
    EXPECT_TRUE(a1->bold && a1->underline);
    EXPECT_EQ(s.at("B1"), nullptr);
    const char* headings[] = {"", "Platz", "Name", "Vorname", "Verein", ""};
    for (int c = 0; c < 6; ++c) {
        // c counts from 0 and columns from 1, so c = 5 is F, the last heading cell, which has the
        // line but no text.
        const QString at = output::cellAddress(3, c + 1);
        const testing_support::XlsxCell* h = s.at(at);
        ASSERT_NE(h, nullptr) << at.toStdString();
        EXPECT_EQ(h->value, headings[c]) << at.toStdString();
        EXPECT_EQ(h->font, "Arial") << at.toStdString();
        EXPECT_TRUE(h->bold) << at.toStdString();
        EXPECT_EQ(h->bottom, "thick") << at.toStdString();
        EXPECT_EQ(h->size, 9) << at.toStdString();
    }
    EXPECT_EQ(s.at("G3")->bottom, "") << "the line ends at F";

    // rows 4 to 7 the singles, row 8 empty, rows 9 to 16 the doubles
    EXPECT_EQ(s.text("A4"), QString("Jugend").leftJustified(17) + "   ");
    EXPECT_TRUE(s.at("A4")->bold);
    EXPECT_EQ(s.text("B4"), "1.");
    EXPECT_TRUE(s.at("B4")->bold);
    EXPECT_EQ(s.text("C4"), QString("Größer").leftJustified(30));
    EXPECT_EQ(s.text("D4"), QString("Jörg").leftJustified(25));
    EXPECT_EQ(s.text("E4"), QString("SV Überlingen").leftJustified(30));
    EXPECT_EQ(s.text("F4"), "BW   ");
    EXPECT_FALSE(s.at("C4")->bold);
    EXPECT_EQ(s.text("A5"), "") << "the discipline on its first row only";
    EXPECT_EQ(s.text("B7"), "3.");
    for (const char* c : {"A8", "B8", "C8"}) EXPECT_EQ(s.text(c), "") << c;
    EXPECT_EQ(s.text("A9"), QString("Herren-Doppel").leftJustified(17) + "   ");
    EXPECT_EQ(s.text("B9"), "1.");
    EXPECT_EQ(s.text("B10"), "1.");
    EXPECT_EQ(s.text("C10").trimmed(), "Name2") << "the partner's row";
    EXPECT_EQ(s.text("B16"), "3.");
    EXPECT_EQ(s.text("B17"), "");
    // Size 9 is set on the rows as far as column Z at least, well beyond the six columns with
    // content.
    EXPECT_EQ(s.at("Z17")->size, 9) << "size 9 down to the row after the last";
    EXPECT_EQ(s.at("A18"), nullptr);
    EXPECT_EQ(s.at("A2")->size, 9);

    // widths from row 2: the title's 16 points do not widen A
    const double titleWidth = output::widthForPixels(output::textPixels("Kreismeisterschaft Ü50", "Arial", 16, true));
    EXPECT_GT(s.characters(1), 0);
    // A title measured at 16 points would be wider than the disciplines below it, so a smaller
    // width shows that row 1 was left out.
    EXPECT_LT(s.characters(1), titleWidth);
    EXPECT_GT(s.characters(3), s.characters(2)) << "the padded names are wider than the places";

    EXPECT_EQ(s.orientation, "portrait");
    EXPECT_EQ(s.oddHeader, "&R27.12.26");
    EXPECT_EQ(s.oddFooter, "&R&P of &N");
    EXPECT_TRUE(s.gridLinesPrinted);
    EXPECT_TRUE(s.horizontalCentered);
    // Row 1 is repeated at the top of each printed page; the part before it names the sheet.
    EXPECT_TRUE(s.printTitles.endsWith("$1:$1"));

    // nothing opens it: the operator is told where it lies
    open.answer = false;
    ASSERT_TRUE(d.run("Excel"));
    // One message in all: the first export, which could be opened, showed none.
    ASSERT_EQ(d.t.desk().messages().size(), 1u);
    // opened[1] is the second workbook. The message gives its path with the separators of the
    // platform, so the expected text is converted too.
    EXPECT_TRUE(d.t.desk().messages()[0].text.contains(QDir::toNativeSeparators(open.opened[1])));
}

}  // namespace
