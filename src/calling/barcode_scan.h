// Reading a scanned referee slip back. The hand scanner types the slip's nine characters into
// the scanner field of the bracket page in front; the evaluation then refuses slips of the
// sibling program VYK and damaged codes with the short popup barcode_mldg, opens the winner
// entry of a match running at a table, calls a ready match to a table (the call by scan, one
// variant of the one call routine), and tells the operator how to correct a decided match.
// A refused or unknown code changes no table; only a call or a winner entry writes, through
// their own routines. The focus timer of the bracket pages is stopped while the evaluation
// runs and re-armed when it ends (200 ms after a VYK slip, 150 ms otherwise; stopped while the
// pause flag is still set). Emptying the scanner field is the caller's.
#pragma once

#include "referees/barcode_text.h"

#include <QChar>
#include <QString>

namespace dbf {
class Cursor;
class Table;
}  // namespace dbf
namespace bracket {
struct Context;
}  // namespace bracket
namespace store {
struct FormsetState;
}  // namespace store

namespace calling {

// --- the searches --------------------------------------------------------------------------

// The match of a slip's two numbers among the table's rows.
enum class PairResult { OK, KorrGewinner, Sperre, Nein };

// paare_barcode: the rows the cursor shows (its filter, record order), two at a time from the
// current row on, each pair a match of the round searched, upper side first. farb, name and
// lock name the sides' fields ("farb1", "spi", "ss" for the slot sides, "farb2", "gew", "sg"
// for the winner sides); the number is lfd_nr or g_nr1. OK: both sides ready with the numbers,
// in this order; KorrGewinner: both decided; Sperre: a ready side with its number is locked.
// OK and KorrGewinner write the pair's records into bar_code_sp1recno and bar_code_sp2recno.
PairResult paare_barcode(dbf::Cursor& rows, const char* farb, const char* name, const char* lock, int nr1, int nr2,
                         store::FormsetState& view);

// The bracket of the slip's discipline searched round by round: the first round on the slot
// sides, then rounds 2 to 10 on the winner sides of the nodes one level below, until a round
// gives a result other than Nein. The bracket cursor is left without filter and order.
PairResult searchBracket(bracket::Context& ctx, const referees::SlipCode& slip);

// The table list's row of the slip's running match: the first row in record order of the
// slip's discipline (compared exactly) that holds the two numbers as nr1 and nr2, in either
// order (a call from the lower player's label holds them swapped). 0 when there is none.
int runningTableRow(const dbf::Table& spiele, const referees::SlipCode& slip);

// --- the evaluation ------------------------------------------------------------------------

// barcode_auswert: the whole evaluation of a scanned text (the field's text as it stood).
void barcode_auswert(bracket::Context& ctx, const QString& text);

// barcode_aufruf: the call by scan of the match in hand (s1, s2, s3, farb of the shown
// discipline), or of the third-place match when s3 is its record, with the scan display
// showing the pair and the round of the letter while the table is chosen.
void barcode_aufruf(bracket::Context& ctx, QChar runde);

}  // namespace calling
