/*
 * Lays out a whole bracket as worksheet cells and hands it over as a workbook. excel_1 prepares
 * the participants table, has bracketSheet build the sheet in memory, releases the table and only
 * then writes the file, so no table work is left when the workbook opens. Within the sheet each
 * record fills its own row across all round columns, and the third-place block is written last,
 * over whatever the rows left in its cells. A sheet without cells is the sign that there was
 * nothing to export.
 */
#include "output/bracket_sheet.h"

#include "dbf/table.h"
#include "output/bracket_reader.h"
#include "output/round_columns.h"
#include "output/xlsx_file.h"
#include "platform/clock.h"
#include "platform/desk.h"
#include "store/file_names.h"
#include "store/guard.h"
#include "store/tables.h"

#include <QLocale>

#include <bit>

namespace output {

namespace {

// The position of the highest set bit, so 16 gives 4 and a size between powers of two rounds down
// (24 also gives 4); zero and negative sizes give 0.
int log2Of(int n) { return n > 0 ? std::bit_width(unsigned(n)) - 1 : 0; }

void pageSetup(Sheet& s, const QString& mtitle1, const QDate& today) {
    s.page.orientation = PageSetup::Orientation::Landscape;
    s.page.centreHeader = mtitle1;
    s.page.rightHeader = QLocale(QLocale::German).toString(today, QStringLiteral("dd.MM.yy"));
    // &P and &N are the spreadsheet's own codes for the page number and the page count, filled in
    // when it prints.
    s.page.rightFooter = QStringLiteral("&P of &N");
    s.page.printGridlines = false;
    s.page.centredHorizontally = true;
    s.page.repeatRows = 1;
}

void caption(Sheet& s, int column, const QString& text) {
    s.setText(1, column, text);
    s.setFontName(1, column, QStringLiteral("Courier New"));
    s.setFontSize(1, column, 9);
    s.setBold(1, column);
    s.setCentred(1, column);
}

// Column A has no caption. Round i stands in column i + 2, the same shift slotRow uses, so with im
// = 3 the rounds take C to E and the last caption goes to F.
void captions(Sheet& s, int n, int im) {
    caption(s, 2, firstRoundCaption(Wording::Spreadsheet));
    for (int i = 1; i <= im; ++i) caption(s, i + 2, roundCaption(n, i, Wording::Spreadsheet));
    caption(s, im + 3, lastColumnCaption(Wording::Spreadsheet));
}

// Column indexes looked up once per sheet, so that slotRow does not search for the field names
// again in every row.
struct Fields {
    int setz_nr, mal, gew, ergebnis;
    explicit Fields(const dbf::Table& t)
        : setz_nr(t.requireField(u"setz_nr")),
          mal(t.requireField(u"mal")),
          gew(t.requireField(u"gew")),
          ergebnis(t.requireField(u"ergebnis")) {}
};

// Slot k's row: its number, its name and the lines at the names, then what the round columns
// hold in this row.
void slotRow(Sheet& s, BracketBlock& block, NameTexts& names, const Fields& f, int pos, int n, int im, bool dopp) {
    const dbf::Table& t = block.cursor().table();
    const int rec = block.recno(pos);
    const dbf::Row row = block.cursor().table().row(rec);
    // The row follows the stored slot number, not the position in the block: slot 1 goes to row 3,
    // below the captions and the ruled row 2.
    const int k = int(t.integer(rec, f.setz_nr));
    if (k < 1) return;  // a slot without a number has no row
    const int r = k + 2;
    s.setRowHeight(r, 13.5);
    s.setNumber(r, 1, k);
    if (emphasised(k, n)) s.setBold(r, 1);
    s.setText(r, 2, names.Spi_Daten(row, dopp, QString()));
    if (k % 2 == 1) {
        // The hair line only parts the two opponents of a pair; the thin line under the even slot
        // ends the pair and also runs under the number column.
        s.setBorder(Range::cell(r, 2), Edge::Bottom, Line::Hair);
    } else {
        // closes the first-round pair
        s.setBorder(Range::of(r, 1, r, 2), Edge::Bottom, Line::Thin);
    }
    s.setBorder(Range::cell(r, 2), Edge::Right, Line::Thin);

    const int mal = int(t.integer(rec, f.mal));
    for (int i = 1; i <= im + 1; ++i) {
        const int c = i + 2;
        if (mal == i) {
            s.setText(r, c, t.str(rec, f.gew));  // the stored winner text, blank while open
            if (i == im + 1) s.setBorder(Range::cell(r, c), Edge::Bottom, Line::Thin);
            // Only the upper node of two draws, and it draws for both. Slot 2 in round 2 sits in
            // row 4 and its partner, slot 6, in row 8: the right edge covers rows 5 to 8 and both
            // names are underlined, which leads to slot 4 in row 6 of the next column.
            if (i <= im && upperFeeder(k, i)) {
                // the bracket line joining this node to the lower feeder 2^i rows down
                const int lower = r + (1 << i);
                s.setBorder(Range::of(r + 1, c, lower, c), Edge::Right, Line::Thin);
                s.setBorder(Range::cell(r, c), Edge::Bottom, Line::Thin);
                s.setBorder(Range::cell(lower, c), Edge::Bottom, Line::Thin);
            }
        } else if (resultRow(k, i) && pos > 1) {
            // the result of the node one row up, as stored
            s.setText(r, c, t.str(block.recno(pos - 1), f.ergebnis));
            s.setCentred(r, c);
        }
    }
}

// Platzierung_3Platz: both semifinal losers, the third-place winner and its result.
void thirdPlace(Sheet& s, BracketBlock& block, NameTexts& names, int n, bool dopp) {
    const ThirdPlaceBlock at = thirdPlaceBlock(n);
    const int c = at.column, t = at.row;
    dbf::Table& table = block.cursor().table();
    // Record 0 means the block is too short to hold that match; it must not reach table.row().
    auto side = [&](int rec, const QString& placeholder) {
        return rec == 0 ? placeholder : names.Gew_Daten(table.row(rec), dopp, placeholder);
    };
    const QString oben = side(block.spi1_3Platz(n), QStringLiteral(" "));
    const QString unten = side(block.spi2_3platz(n), QString());
    const int last = block.recno(n);
    const QString sieger = side(last, QStringLiteral(" "));

    s.setText(t - 1, c + 1, QStringLiteral("3. Platz"));
    s.setBold(t - 1, c + 1);
    s.setCentred(t - 1, c + 1);
    s.setText(t, c, oben);
    s.setBorder(Range::cell(t, c), Edge::Bottom, Line::Thin);
    s.setText(t + 1, c + 1, sieger);
    s.setBorder(Range::cell(t + 1, c + 1), Edge::Bottom, Line::Thin);
    s.setText(t + 2, c, unten);
    s.setBorder(Range::cell(t + 2, c), Edge::Bottom, Line::Thin);
    s.setText(t + 2, c + 1, last == 0 ? QString() : table.row(last).str("ergebnis"));
    s.setCentred(t + 2, c + 1);
    // Joins the two losers in the way slotRow joins two feeders, with the winner in the row
    // between them, one column on.
    s.setBorder(Range::of(t + 1, c, t + 2, c), Edge::Right, Line::Thin);
}

}  // namespace

ThirdPlaceBlock thirdPlaceBlock(int n) {
    const int lg = log2Of(n);
    // For n = 16 this is column 5, row 19, directly below the last slot in row 18; for n = 32 it
    // is column 6, row 33, beside the last slots.
    return {lg + 1, (n + 3) + 8 - 2 * lg};
}

Sheet bracketSheet(dbf::Cursor& alias, NameTexts& names, const QString& mtitle1, int ncount, bool cdoppel,
                   bool platz_3_spiel, const QDate& today) {
    Sheet s;
    BracketBlock block = BracketBlock::fromAlias(alias);
    const int im = imax(ncount);
    // These returns come before any cell is written, since excel_1 recognises the case by the
    // empty cell list; fromAlias has already put the alias back at its top.
    if (block.size() == 0 || ncount < 16 || im < 3) return s;
    pageSetup(s, mtitle1, today);
    captions(s, ncount, im);
    s.setBorder(Range::parse(u"A2:B2"), Edge::Bottom, Line::Thin);
    const Fields f(alias.table());
    for (int pos = 1; pos <= block.size(); ++pos) slotRow(s, block, names, f, pos, ncount, im, cdoppel);
    if (platz_3_spiel) thirdPlace(s, block, names, ncount, cdoppel);
    // Slots end at row ncount + 2 and the third-place block at row t + 2, which is 21 = 16 + 5 in
    // a field of 16, so this range takes in both.
    const int last = ncount + 5;
    s.setFontSize(Range::of(2, 1, last, 26), 9);
    s.fitColumns(Range::of(1, 1, last, 26));
    // The search for the semifinal losers has moved the alias.
    alias.first();
    return s;
}

QString excel_1(BracketSheetContext& ctx, dbf::Cursor& alias, const QString& mtitle1, int ncount, bool cdoppel) {
    PreparedTeiln teiln;
    try {
        teiln = prepareTeiln(ctx.tables);
    } catch (const dbf::Error& e) {
        store::error_ko_tln(ctx.desk, e, store::ErrorPlace::here(QStringLiteral("Öffnen von ko_teiln.dbf")));
        return {};
    }
    Sheet sheet;
    try {
        NameTexts names(*teiln.cursor);
        sheet = bracketSheet(alias, names, mtitle1, ncount, cdoppel, ctx.platz_3_spiel, ctx.clock.today());
    } catch (const dbf::Error& e) {
        // The table is released and the alias reset before the message is shown, so both are back
        // in order while the operator reads it. The names object, which refers to the table's
        // cursor, has already gone with the try block.
        releaseTeiln(ctx.tables, teiln);
        alias.first();
        store::error_use_extern(ctx.desk, e, store::ErrorPlace::here(QStringLiteral("KO-Feld nach EXCEL übertragen")));
        return {};
    }
    releaseTeiln(ctx.tables, teiln);
    alias.first();
    if (sheet.cells().empty()) return {};  // an empty alias or a field too small: no workbook
    // A blank title would leave the name ending in a bare underscore, so it is dropped along with
    // it.
    const QString base = mtitle1.trimmed().isEmpty()
                             ? QStringLiteral("KO-Feld")
                             : QStringLiteral("KO-Feld_") + store::safeFileName(mtitle1.trimmed());
    return showWorkbook(sheet, workbookFolder(ctx.tables.workFolder()), base, ctx.desk, ctx.clock);
}

}  // namespace output
