// The winner entry (gewinner_eintrag) and the match back (spiel_zurueck) of the match in hand
// (s1, s2, s3, farb): the winner into the node, both sides decided, locks released, the table
// row cleared with a line in the referee log, the pool's rows of the match freed and the loser
// entered as a referee when losers umpire, the champion of a final, the redraw. Every other way
// of entering or correcting a winner (table lists, drag and drop, corrections, byes, third
// place) builds on these steps.
//
// When the shared copies follow: a winner entry and a match back mark zeit in the run's change
// log (store/change_log.h) and end with the redraw; that drawing flushes the log, so zeit and
// spiele are copied to the shared folder right after the page is drawn. A copy that failed
// leaves zeit marked, and the next drawing tries again.
#pragma once

#include <QString>

#include <functional>

namespace dbf {
class Row;
}  // namespace dbf

namespace bracket {

struct Context;

// The name menu's "Gewinner eintragen" on label n with tag t of page 3 or 4: the match must be
// running at a table ("r+") with calling, ready ("g+") without; then the winner form.
void mnu2a_gewinner(Context& ctx, int page, int n, int t);
// gew_eintragen1: the winner form for the match in hand, then the result form and the
// bookkeeping. gewinnerFeld: "F" and the number of the label that will show the winner, or " "
// (opened from a table list: no label to write). The lower record becomes s1.
void gew_eintragen1(Context& ctx, const QString& gewinnerFeld);
inline void gewinner_eintrag(Context& ctx, const QString& gewinnerFeld) { gew_eintragen1(ctx, gewinnerFeld); }

// The writes of a winner entry, all or nothing: when one fails, every table is put back and
// the page redrawn before the error goes on to the operation's guard.
void enterWinner(Context& ctx, const std::function<void()>& writes);
// gew_eintragen2: the side in record winnerRec (fields by farb) into node s3, both sides "w",
// the match's locks released, the winner's name at once into the label when one is named.
void gew_eintragen2(Context& ctx, int winnerRec, const QString& gewinnerFeld);
// gew_eintragen3: the match off its table, the occupied tables counted, the pool, on request
// the result question (the winner stays when it is cancelled), the champion, the redraw.
void gew_eintragen3(Context& ctx, int loserRec, bool ergebnisFrage);
// gew_eintragen4: the champion of the discipline when node s3 is the final.
void gew_eintragen4(Context& ctx);

// spiel_entfernen: takes the match of node s3 off its table: the row found by the key gets a
// referee-log line and is cleared; without it (calling on, not a correction) the row at the
// node's table that shows the winner is cleared after a notice, without a log line.
void spiel_entfernen(Context& ctx, bool korrektur);
// schi_eintragen: every pool row tied to node s3's key is free (with korrektur also used up);
// when losers umpire, loser a and in doubles partner b join the pool with their letters.
void schi_eintragen(Context& ctx, int a, int b, bool korrektur);

// The 13 fields of a table row that a match leaves behind; tisch and erl stay.
void clearTableRow(Context& ctx, int recno);

// The name menu's "Spiel geht zurück" on label n with tag t of page 3 or 4.
void mnu3a_spiel_zurueck(Context& ctx, int page, int n, int t);
// spiel_zurueck: the running match in hand goes back (its sides checked by the caller): both
// sides "g+", locks released, the table freed without a log line, the referee's duty back in
// the pool, the node's call data blank, the redraw.
void spiel_zurueck(Context& ctx);

// The spiele row of a called node: by its key, else (after a rebuild of the key index) by its
// table, discipline and call minute; 0 when neither exists.
int tableRowOfMatch(Context& ctx, const dbf::Row& node);
// A match going back gives its referee's duty back: the busy flags of its key cleared, one used
// row of the referee free again, or a fresh row when his row was reused meanwhile.
void refereeBack(Context& ctx, const dbf::Row& node);
// A called match going back leaves its table: its table row cleared without a log line (or, when
// none is found, the operator told to delete it by hand), its referee's duty back, and the
// node's referee, key, call time and table blank. The caller counts the tables and redraws.
void takeOffTable(Context& ctx, dbf::Row& node);

}  // namespace bracket
