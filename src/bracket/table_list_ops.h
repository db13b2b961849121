// The winner entry and the match back for the match running at a table, started from the
// table lists (table list page, table windows, scanner): the discipline and the match are
// found from the current row of spiele, the bracket page is moved onto the match, then the
// winner form or the match back follows.
#pragma once

#include <QString>

#include <optional>

namespace bracket {

struct Context;

// Where the match of a table row stands: its node and, for a bracket match, its two sides.
struct TischSpiel {
    int s3 = 0;
    bool platz3 = false;
};

// Finds the discipline and the running match of the current spiele row and brings it into
// view. caseSensitive: the match back compares the discipline name with regard to case, the
// winner entry without. Empty result: nothing more to do (a message has been shown where one
// is due). Sets the match in hand for a bracket match.
std::optional<TischSpiel> tab_spiel_finden(Context& ctx, const QString& mThisTisch, bool caseSensitive);

// "Gewinner eintragen" for the table mThisTisch (two characters; the row is the current
// record of spiele).
void tab_1a_gewinner(Context& ctx, const QString& mThisTisch);
// "Spiel geht zurück" for the table mThisTisch.
void tab_2a_spiel_zurueck(Context& ctx, const QString& mThisTisch);

}  // namespace bracket
