// A bracket as a spreadsheet: the sheet model's cells and lines for fields of every size (names,
// numbers, captions, the winners as stored with their results below, the lines that draw the
// bracket, the third-place block), the cases that make no workbook, and a 512 doubles bracket
// read back from the written file's own XML.
#include "output/bracket_sheet.h"

#include "bracket/block.h"
#include "dbf/table.h"
#include "output/bracket_output_fixture.h"
#include "output/bracket_reader.h"
#include "output/xlsx_file.h"
#include "support/open_recorder.h"
#include "support/xlsx_read.h"

#include <QDir>

#include <gtest/gtest.h>

using output::Line;
using output::Sheet;
using testing_support::BracketOutputDesk;

namespace {

// What a cell of the model shows: its value, bold, centred and its two lines.
struct Look {
    QString text;
    bool bold = false;
    bool centred = false;
    Line right = Line::None;
    Line bottom = Line::None;
    bool operator==(const Look&) const = default;
};
// GoogleTest finds this overload through the namespace of Look and uses it to print readable
// values when a comparison fails. It has to stay in the same namespace as the type.
void PrintTo(const Look& l, std::ostream* os) {
    *os << '"' << l.text.toStdString() << '"' << (l.bold ? " bold" : "") << (l.centred ? " centred" : "")
        << " right=" << int(l.right) << " bottom=" << int(l.bottom);
}

// A cell the sheet does not hold and a cell without text, bold, centring or lines both give the
// default Look. Tests that care about the difference ask for s.cell directly.
Look look(const Sheet& s, const QString& address) {
    const output::Range r = output::Range::parse(address);
    const output::Cell* c = s.cell(r.top, r.left);
    if (!c) return {};
    return {c->shown(), c->style.bold, c->style.centred, c->style.right, c->style.bottom};
}

// Stored winners are 22 characters wide and stored results 24, and the sheet shows them untrimmed.
// A match still open therefore puts blanks in its cell, not an empty text.
const QString kBlank22(22, u' ');
const QString kBlank24(24, u' ');
constexpr Line T = Line::Thin;
constexpr Line H = Line::Hair;
constexpr Line N = Line::None;

struct SheetDesk : BracketOutputDesk {
    // The sheet of the discipline's block, as excel_1 builds it.
    Sheet sheet(const QString& code, int n, bool dopp = false, const QString& title = QStringLiteral("Herren")) {
        // The third-place setting is read at each call, so a test has to change it before it asks
        // for the sheet.
        const output::PreparedTeiln teiln = output::prepareTeiln(t.tables());
        output::NameTexts names(*teiln.cursor);
        return output::bracketSheet(alias(code), names, title, n, dopp, t.settings().platz_3_spiel, t.clock().today());
    }
    QString write(const QString& code, int n, bool dopp = false, const QString& title = QStringLiteral("Herren")) {
        // Unlike sheet(), this goes through excel_1, which writes a file, hands it over for
        // opening and returns its path, or an empty string when nothing was written.
        output::BracketSheetContext ctx{t.env(), t.settings().platz_3_spiel};
        return output::excel_1(ctx, alias(code), title, n, dopp);
    }
    QString workbooks() const { return output::workbookFolder(dir.path()); }
};

TEST(BracketSheet, ASixteenFieldWithoutResults) {
    SheetDesk d;
    d.t.participants(16);
    d.t.settings().platz_3_spiel = false;
    d.t.discipline("E_A", "Herren", 16);
    d.t.fullBlock("E_A", 16, 16);
    const Sheet s = d.sheet("E_A", 16);

    // Slot k stands in row k + 2, below the caption row and the row that carries the top line.
    // Columns A and B hold number and name; position k of the rounds uses the same row in the
    // column of its round, so the final, position 8, is in F10.
    for (int k = 1; k <= 16; ++k) {
        SCOPED_TRACE(k);
        const output::Cell* a = s.cell(k + 2, 1);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->kind, output::Cell::Kind::Number);
        EXPECT_EQ(a->number, k);
        EXPECT_EQ(a->style.bold, k == 1 || k == 8 || k == 9 || k == 16);
        // The number is padded to three digits and the club repeats every five people: slot 7
        // reads "(007) Name7 Vorname7,Verein2".
        EXPECT_EQ(s.cell(k + 2, 2)->text,
                  QString("(%1) Name%2 Vorname%2,Verein%3").arg(k, 3, 10, QChar('0')).arg(k).arg(k % 5));
        EXPECT_EQ(s.rowHeight(k + 2), 13.5);
    }

    const struct {
        const char* cell;
        Look want;
        const char* why;
    } cases[] = {
        {"B1", {"       1.Runde       ", true, true}, "first-round caption"},
        {"C1", {"1/4 Finale", true, true}, "captions by the round played next"},
        {"D1", {"1/2 Finale", true, true}, ""},
        {"E1", {"  Finale   ", true, true}, ""},
        {"F1", {" Gewinner ", true, true}, "the champion's column"},
        {"A1", {}, "no caption over the numbers"},
        {"A2", {"", false, false, N, T}, "the line over the first names"},
        {"B2", {"", false, false, N, T}, ""},
        {"A3", {"1", true, false, N, N}, "an odd slot: no line under its number"},
        {"B3", {"(001) Name1 Vorname1,Verein1", false, false, T, H}, "hairline under an odd slot"},
        {"A4", {"2", false, false, N, T}, "an even slot closes the pair"},
        {"B4", {"(002) Name2 Vorname2,Verein2", false, false, T, T}, ""},
        {"C3", {kBlank22, false, false, N, T}, "node 1, open: its blank winner, upper feeder of node 2"},
        {"C4", {kBlank24, false, true, T, N}, "node 1's result below it, in the join"},
        {"C5", {kBlank22, false, false, T, T}, "node 3, the lower feeder, closes the join"},
        {"C6", {kBlank24, false, true, N, N}, "node 3's result, outside any join"},
        {"C7", {kBlank22, false, false, N, T}, "node 5 opens the next join"},
        {"D4", {kBlank22, false, false, N, T}, "node 2 joins node 6"},
        {"D5", {kBlank24, false, true, T, N}, ""},
        {"D8", {kBlank22, false, false, T, T}, "node 6"},
        {"D9", {kBlank24, false, true, N, N}, ""},
        {"E6", {kBlank22, false, false, N, T}, "the upper semifinal node 4 joins node 12"},
        {"E14", {kBlank22, false, false, T, T}, ""},
        {"E15", {kBlank24, false, true, N, N}, ""},
        {"F10", {kBlank22, false, false, N, T}, "the final's winner with the line under it"},
        {"F11", {kBlank24, false, true, N, N}, "the final's result"},
        {"D3", {"", false, false, N, N}, "nothing else in the round columns"},
        {"F9", {"", false, false, N, N}, ""},
        {"F19", {"", false, false, N, N}, "no third-place block while it is not played"},
        {"B19", {"", false, false, N, N}, "the names end at slot 16"},
    };
    // A join starts with the line under the upper feeder and runs down the right edge to the lower
    // feeder, whose bottom line closes it. Positions 2 and 6 are joined from D4 through D5 to D8.
    for (const auto& c : cases) EXPECT_EQ(look(s, c.cell), c.want) << c.cell << ": " << c.why;

    for (const char* caption : {"B1", "C1", "D1", "E1", "F1"}) {
        const output::Cell* c = s.cell(1, output::Range::parse(QString::fromLatin1(caption)).left);
        EXPECT_EQ(c->style.fontName(), "Courier New") << caption;
        EXPECT_EQ(c->style.fontSize(), 9) << caption;
    }
    // size 9 from row 2 to row N + 5, columns A to Z; nothing below
    EXPECT_EQ(s.cell(21, 26)->style.fontSize(), 9);
    EXPECT_EQ(s.cell(2, 1)->style.fontSize(), 9);
    EXPECT_EQ(s.cell(22, 1), nullptr);
    EXPECT_EQ(s.cell(1, 7), nullptr) << "no caption beyond the champion";
    EXPECT_TRUE(s.columnWidth(2).has_value()) << "widths fitted";
    EXPECT_FALSE(s.columnWidth(7).has_value()) << "an empty column keeps its width";

    // The title passed to sheet() becomes the centre header, and the tournament clock's day, in
    // the form day, month and two-digit year, the right one. Row 1 repeats so that the captions
    // head each printed page.
    EXPECT_EQ(s.page.orientation, output::PageSetup::Orientation::Landscape);
    EXPECT_EQ(s.page.centreHeader, "Herren");
    EXPECT_EQ(s.page.rightHeader, "27.12.26");
    EXPECT_EQ(s.page.rightFooter, "&P of &N");
    EXPECT_FALSE(s.page.printGridlines);
    EXPECT_TRUE(s.page.centredHorizontally);
    EXPECT_EQ(s.page.repeatRows, 1);
}

TEST(BracketSheet, TheDecidedFinalOfAThirtyTwoFieldStandsInGWithItsResultBelow) {
    SheetDesk d;
    d.t.participants(32);
    d.t.settings().platz_3_spiel = false;
    d.t.discipline("E_B", "Damen", 32);
    const int anf = d.t.fullBlock("E_B", 32, 32);
    // Four rounds won by the upper player leave slot 1 and slot 17 as finalists, at positions 8
    // and 24. The final at position 16 can only be decided after that.
    for (int round = 1; round <= 4; ++round) d.t.playRound(anf, 32, round);
    d.t.decide(anf, 16, false, "8,-9,10");  // the lower finalist wins
    const Sheet s = d.sheet("E_B", 32);

    const QString champion = d.t.zeit().row(anf + 16).str("gew");
    // Checking who the champion is comes first; otherwise the comparison of G18 with the stored
    // text would also pass for a wrong winner.
    ASSERT_EQ(champion.trimmed(), "17-Name17 Vorname17");
    EXPECT_EQ(look(s, "G18"), (Look{champion, false, false, N, T}));
    EXPECT_EQ(look(s, "G19"), (Look{QString("8,-9,10").leftJustified(24), false, true}));
    EXPECT_EQ(look(s, "G1"), (Look{" Gewinner ", true, true}));
    EXPECT_EQ(look(s, "C1"), (Look{"  2.Runde  ", true, true}));
    // the finalists in F, joined by the line from F10 down to F26
    EXPECT_EQ(look(s, "F10").text.trimmed(), "1-Name1 Vorname1");
    EXPECT_EQ(look(s, "F26").text.trimmed(), "17-Name17 Vorname17");
    EXPECT_EQ(look(s, "F10").bottom, T);
    // The right edge covers the rows below the upper finalist down to and including the lower one.
    // F27 holds the lower finalist's result and is already outside the join.
    for (int r = 11; r <= 26; ++r) EXPECT_EQ(look(s, QString("F%1").arg(r)).right, T) << r;
    EXPECT_EQ(look(s, "F27").right, N);
    EXPECT_EQ(look(s, "F11").text, QString("5,7,9").leftJustified(24)) << "the semifinal's result below its winner";
    EXPECT_TRUE(look(s, "F11").centred);
}

struct BlockPlace {
    int n;
    const char* c;       // the finalists' column
    const char* beside;  // c + 1
    // The row of the heading "3. Platz", which stands in the column beside the finalists. The
    // block's own first row is the one below it.
    int captionRow;
};
void PrintTo(const BlockPlace& p, std::ostream* os) { *os << "N=" << p.n; }

class ThirdPlaceBlock : public ::testing::TestWithParam<BlockPlace> {};

TEST_P(ThirdPlaceBlock, StandsWhereTheFieldLeavesRoomAndShowsOpenSemifinals) {
    const BlockPlace p = GetParam();
    SheetDesk d;
    d.t.participants(std::min(p.n, 999));
    d.t.discipline("E_A", "Herren", p.n);
    d.t.fullBlock("E_A", p.n, p.n);

    const output::ThirdPlaceBlock at = output::thirdPlaceBlock(p.n);
    EXPECT_EQ(output::columnName(at.column), p.c);
    EXPECT_EQ(output::columnName(at.column + 1), p.beside);
    EXPECT_EQ(at.row - 1, p.captionRow);

    auto cell = [&](const char* column, int row) { return QString::fromLatin1(column) + QString::number(row); };
    // Row of the upper loser. For a field of 16 this is 19, so the heading is in F18, the losers
    // in E19 and E21, the winner in F20 and the result in F21.
    const int t = p.captionRow + 1;
    // the field itself leaves the block's cells empty and without lines
    d.t.settings().platz_3_spiel = false;
    // Built first with the match switched off, on the same data, to show that the block's eight
    // cells are free in the bracket. Only then can later contents be put down to the third-place
    // block.
    const Sheet without = d.sheet("E_A", p.n);
    for (const char* col : {p.c, p.beside})
        for (int r = t - 1; r <= t + 2; ++r)
            EXPECT_EQ(look(without, cell(col, r)), Look{}) << cell(col, r).toStdString();

    // both semifinals open: one blank for the upper loser and the winner, an empty lower loser
    d.t.settings().platz_3_spiel = true;
    const Sheet s = d.sheet("E_A", p.n);
    EXPECT_EQ(look(s, cell(p.beside, t - 1)), (Look{"3. Platz", true, true}));
    EXPECT_EQ(look(s, cell(p.c, t)), (Look{" ", false, false, N, T}));
    EXPECT_EQ(look(s, cell(p.beside, t + 1)), (Look{" ", false, false, N, T}));
    // The cell between the two losers has no text but carries the right edge, which ties the upper
    // loser to the lower one as a join does in the rounds.
    EXPECT_EQ(look(s, cell(p.c, t + 1)), (Look{"", false, false, T, N}));
    EXPECT_EQ(look(s, cell(p.c, t + 2)), (Look{"", false, false, T, T}));
    EXPECT_EQ(look(s, cell(p.beside, t + 2)), (Look{kBlank24, false, true}));
}

// The finalists' column moves one to the right with each doubling of the field, from E for 16 to J
// for 512. The generator's names, such as N16, must be unique and contain only characters that
// GoogleTest accepts in test names.
INSTANTIATE_TEST_SUITE_P(EveryFieldSize, ThirdPlaceBlock,
                         ::testing::Values(BlockPlace{16, "E", "F", 18}, BlockPlace{32, "F", "G", 32},
                                           BlockPlace{64, "G", "H", 62}, BlockPlace{128, "H", "I", 124},
                                           BlockPlace{256, "I", "J", 250}, BlockPlace{512, "J", "K", 504}),
                         [](const auto& info) { return "N" + std::to_string(info.param.n); });

TEST(BracketSheet, ADoublesThirdPlaceShowsBothSemifinalLosersAndTheWinnerAsPairs) {
    SheetDesk d;
    d.t.participants(32);
    d.t.settings().platz_3_spiel = true;
    d.t.discipline("D_A", "Herren-Doppel", 16, true);
    std::vector<std::pair<int, int>> pairs;
    // Slot i + 1 gets the participants 2i + 1 and 2i + 2, so slot 1 is the pair 1 and 2, and slot
    // 13 the pair 25 and 26.
    for (int i = 0; i < 16; ++i) pairs.push_back({2 * i + 1, 2 * i + 2});
    const int anf = d.pairBlock("D_A", 16, pairs);
    d.t.playRound(anf, 16, 1).playRound(anf, 16, 2);
    d.t.decide(anf, 4, false);  // the winner of node 6 beats the winner of node 2
    d.t.decide(anf, 12, true);  // the winner of node 10 beats the winner of node 14
    // The third-place match is the record at position N, outside the tree of rounds, and is filled
    // in by hand here with the lower semifinal's loser as its winner.
    dbf::Row third = d.t.zeit().row(anf + 16);
    third.setNum("g_nr1", 25);
    third.setNum("g_nr2", 26);
    third.setStr("gew", bracket::pairText("Name25", "Name26"));
    third.setStr("ergebnis", "7,-8,9");
    const Sheet s = d.sheet("D_A", 16, true);

    // These pair names come without the padding of the stored 22 characters, while C3 below shows
    // the stored text as it is. The third-place block and the round columns thus take their names
    // in different ways.
    EXPECT_EQ(look(s, "E19"), (Look{"Name1/Name2", false, false, N, T})) << "upper loser, from the left quarterfinal";
    EXPECT_EQ(look(s, "F20"), (Look{"Name25/Name26", false, false, N, T})) << "the third place's winner";
    EXPECT_EQ(look(s, "E21"), (Look{"Name25/Name26", false, false, T, T})) << "lower loser, from the right one";
    EXPECT_EQ(look(s, "F21"), (Look{QString("7,-8,9").leftJustified(24), false, true}));
    EXPECT_EQ(look(s, "B3").text, "(1) Name1  / (2) Name2") << "the long pair form in B";
    EXPECT_EQ(look(s, "C3").text, d.t.zeit().row(anf + 1).str("gew")) << "the stored winner text in the rounds";
}

TEST(BracketSheet, AnEmptyAliasOrAFieldBelowSixteenMakesNoWorkbook) {
    SheetDesk d;
    // Records the files handed over for opening, so the test can tell that nothing was opened.
    testing_support::OpenRecorder open;
    d.t.participants(16);
    d.t.discipline("E_A", "Herren", 16);
    d.t.discipline("E_C", "Jugend", 8);
    d.t.fullBlock("E_A", 16, 16);
    d.t.fullBlock("E_C", 8, 8);
    EXPECT_TRUE(d.write("E_B", 16).isEmpty()) << "no block: an empty alias";
    EXPECT_TRUE(d.write("E_C", 8).isEmpty()) << "a field of 8";
    EXPECT_TRUE(d.write("E_A", 8).isEmpty()) << "a field size below 16 whatever the block holds";
    // The refusal comes before any trace is left: no folder is created, no file is opened and the
    // operator sees no message.
    EXPECT_FALSE(QDir(d.workbooks()).exists());
    EXPECT_TRUE(open.opened.isEmpty());
    EXPECT_TRUE(d.t.desk().shown.empty());
}

// The field of 512 doubles, written as the menu writes it and read back from the file's XML:
// every cell the model holds with its value, font and lines; the page set-up; the widths.
TEST(BracketSheet, A512DoublesWorkbookHoldsWhatTheSheetModelSays) {
    SheetDesk d;
    testing_support::OpenRecorder open;
    d.t.participants(960);
    // Participants 1 and 2 get names with letters outside ASCII, so reading B3 back also checks
    // the text encoding of the file.
    d.person(1, "Müller", "Jürgen", "TSV Grün-Weiß", "BÖ");
    d.person(2, "Strauß", "Ötzi");
    d.t.settings().platz_3_spiel = true;
    d.t.discipline("D_A", "Herren-Doppel", 512, true);
    std::vector<std::pair<int, int>> pairs;
    // 480 pairs use up the 960 participants and leave 32 of the 512 slots without a pair, so the
    // workbook also has to carry empty slots.
    for (int i = 0; i < 480; ++i) pairs.push_back({2 * i + 1, 2 * i + 2});
    const int anf = d.pairBlock("D_A", 512, pairs);
    for (int round = 1; round <= 3; ++round) d.t.playRound(anf, 512, round);
    // Position 8 belongs to round 4, so that round has one decided match among open ones.
    d.t.decide(anf, 8);

    const QString path = d.write("D_A", 512, true, "Herren-Doppel");
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(open.opened, QStringList{path});
    EXPECT_TRUE(path.startsWith(d.workbooks() + "/KO-Feld_Herren-Doppel_"));
    EXPECT_TRUE(d.t.desk().shown.empty());
    EXPECT_EQ(d.t.tables().cursor("dDisz").recno(), anf + 1) << "the alias is left at its top";

    const Sheet model = d.sheet("D_A", 512, true, "Herren-Doppel");
    const testing_support::XlsxSheet file = testing_support::readXlsx(path);
    ASSERT_TRUE(file.ok);
    // Translates the model's line styles into the words used in the file's XML. None gives an
    // empty string, which equals the missing style of a cell without that line.
    auto line = [](Line l) {
        switch (l) {
        case Line::Hair: return QString("hair");
        case Line::Thin: return QString("thin");
        case Line::Medium: return QString("medium");
        case Line::Thick: return QString("thick");
        case Line::None: break;
        }
        return QString();
    };
    for (const auto& [at, c] : model.cells()) {
        const QString address = output::cellAddress(at.first, at.second);
        const testing_support::XlsxCell* f = file.at(address);
        ASSERT_NE(f, nullptr) << address.toStdString();
        if (c.kind == output::Cell::Kind::Number) {
            EXPECT_TRUE(f->isNumber) << address.toStdString();
            EXPECT_EQ(f->value.toDouble(), c.number) << address.toStdString();
        } else {
            EXPECT_EQ(f->value, c.text) << address.toStdString();
        }
        EXPECT_EQ(f->font, c.style.fontName()) << address.toStdString();
        EXPECT_EQ(f->size, c.style.fontSize()) << address.toStdString();
        EXPECT_EQ(f->bold, c.style.bold) << address.toStdString();
        EXPECT_EQ(f->horizontal, c.style.centred ? "center" : "") << address.toStdString();
        EXPECT_EQ(f->right, line(c.style.right)) << address.toStdString();
        EXPECT_EQ(f->bottom, line(c.style.bottom)) << address.toStdString();
        // Stops after the first cell that differs; one wrong style could otherwise repeat the same
        // message for thousands of cells. A failure earlier in this test also ends the loop after
        // one cell.
        if (HasFailure()) break;
    }
    // Each model cell has been found in the file by now, so equal counts mean the file holds no
    // further ones.
    EXPECT_EQ(file.cells.size(), model.cells().size()) << "no cell the model does not hold";
    // a few cells by name, so that the model's own mistakes show too
    EXPECT_EQ(file.text("B3"), "(1) Müller  / (2) Strauß");
    EXPECT_EQ(file.text("K1"), " Gewinner ");
    EXPECT_EQ(file.text("K504"), "3. Platz");
    // Position 128 is the upper semifinal and stands in row 130, position 384 the lower one in row
    // 386. A514 is the number of slot 512, whose line closes the last pair.
    EXPECT_EQ(file.at("J130")->bottom, "thin") << "the upper semifinal opens the last join";
    EXPECT_EQ(file.at("J386")->right, "thin");
    EXPECT_EQ(file.at("A514")->bottom, "thin");
    EXPECT_EQ(file.orientation, "landscape");
    // In the file's header and footer codes, &C and &R start the centre and right sections, while
    // &P and &N stand for the page number and the page count.
    EXPECT_EQ(file.oddHeader, "&CHerren-Doppel&R27.12.26");
    EXPECT_EQ(file.oddFooter, "&R&P of &N");
    EXPECT_FALSE(file.gridLinesPrinted);
    EXPECT_TRUE(file.horizontalCentered);
    EXPECT_TRUE(file.printTitles.endsWith("$1:$1"));
    for (const auto& [column, width] : model.columnWidths())
        EXPECT_NEAR(file.characters(column), width, 0.01) << column;

    // no application takes it: the operator is told where the file lies
    open.answer = false;
    // The workbook is still written and its path returned when opening fails; the message comes in
    // addition. The first write showed none, so the single message below belongs to this call.
    const QString again = d.write("D_A", 512, true, "Herren-Doppel");
    ASSERT_EQ(d.t.desk().messages().size(), 1u);
    EXPECT_TRUE(d.t.desk().messages()[0].text.contains(QDir::toNativeSeparators(again)));
}

}  // namespace
