// One discipline's bracket as a spreadsheet for the operator to print, change or save: slot
// numbers and first-round names, the winners and results of every round, cell borders that draw
// the bracket lines, and the third-place block when the third place is played. The whole field
// is written, whatever the bracket page shows. The bracket is read from the caller's alias (the
// discipline's block in slot order, left at its top); no table changes.
//
// The sheet: row 1 the round captions; row k + 2 slot k, with its number in A, its long name in
// B and, in column i + 2, the winners of round i as stored (the champion in the last column),
// each node's result centred one row below it. The workbook is a new file in the program's
// folder for spreadsheets, opened with the system's default application; nothing is written for
// an empty alias or a field below 16 places.
#pragma once

#include "output/sheet.h"
#include "store/env.h"

#include <QDate>
#include <QString>

namespace dbf {
class Cursor;
}  // namespace dbf

namespace output {

class NameTexts;

// What the sheet needs besides the bracket, and where it reports.
struct BracketSheetContext : store::Env {
    bool platz_3_spiel = false;  // the third place is played: the block "3. Platz"
};

// The sheet of the bracket in alias (read from its top and left at its top) for a field of
// ncount; names from the prepared participants. An empty sheet for an empty alias or a field
// below 16 places.
Sheet bracketSheet(dbf::Cursor& alias, NameTexts& names, const QString& mtitle1, int ncount, bool cdoppel,
                   bool platz_3_spiel, const QDate& today);

// Where the third-place block stands in a field of n: the column of the finalists (c; the
// winner and the caption in c + 1) and the row of the upper semifinal's loser (t; the caption
// one row above).
struct ThirdPlaceBlock {
    int column = 0;
    int row = 0;
};
ThirdPlaceBlock thirdPlaceBlock(int n);

// excel_1: writes the bracket in alias as a new workbook and opens it. mtitle1: the discipline's
// name (the centre header); ncount: the field size; cdoppel: pair texts. Returns the path of the
// workbook, or an empty text when none was written (an empty alias, a field below 16, a
// participants table that could not be read, a failed write; the last two with a message).
QString excel_1(BracketSheetContext& ctx, dbf::Cursor& alias, const QString& mtitle1, int ncount, bool cdoppel);

}  // namespace output
