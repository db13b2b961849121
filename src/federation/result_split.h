// The result of a match as click-TT takes it: the result text ("5,-8,9,7", each set the loser's
// points, "-" where the match winner lost the set) turned into side A's view and split into the
// set cells, the sets and the points of both sides. Pure rules on texts; the export
// (federation/export_matches.h) writes what they give into its rows.
//
// Blanks are no part of a set wherever they stand: ", 5" is the set "5", "- 5" the set "-5".
// A result is digits, "-", "," and blanks; one holding anything else (from another laptop's
// bracket file) is split into what its digits give but is no result click-TT takes, so that it
// stays out of the upload and shows among the matches not taken over.
#pragma once

#include <QString>

#include <array>

namespace federation {

// Tauschen: the text seen from the other side, every set's sign flipped ("5,-8,9,7" ->
// "-5,8,-9,-7"). A character at a set's start that is neither a digit nor "-" is dropped and
// leaves the set without a sign; blanks are dropped.
QString tauschen(const QString& ergebnis);

// Aufteilen: the text (in side A's view) as set cells. A set won by A is the winner's points
// (11, or the loser's points plus 2 above 9) right-aligned in two characters, then the loser's
// points; a set lost by A the other way round ("11 5", " 511"). At most seven cells are kept; a
// set's number is its digits only, so that a cell never holds anything else.
struct SetSplit {
    std::array<QString, 7> cells;  // satz_1 .. satz_7; empty past the last set
    int sets = 0;                  // sets read (also those past the seventh)
    int wonA = 0, wonB = 0;
    bool trailingComma = false;  // the text ends in ","
    bool foreign = false;        // a character other than digits, "-", "," and blanks
    // The sets are counted: no more than seven, no trailing "," and nothing foreign.
    bool counted() const { return sets <= 7 && !trailingComma && !foreign; }
};
SetSplit aufteilen(const QString& ergebnis);

// What a row of ko_Export gets from its result (Satz_Berechn for one row). bWon: side B is the
// node's winner (the text is then turned first).
struct RowResult {
    bool split = false;  // three sets or more: the text was turned and split
    QString ergebnis;    // in side A's view (unchanged when not split)
    std::array<QString, 7> cells;
    int saetze = 0;  // SÄTZE: 10 * satz_a + satz_b; 0 = not uploaded
    int satz_a = 0, satz_b = 0, punkt_a = 0, punkt_b = 0, satz_diff = 0;
};
RowResult satz_berechn(const QString& ergebnis, bool bWon);

}  // namespace federation
