// The round columns of a bracket written whole (the HTML page and the spreadsheet): for a field
// of N places one row per slot, the first-round column of slot sides, then imax + 1 columns of
// winners, the last one the champion's. Which rows of a column hold winners, results and the
// joins of two feeders, which slot numbers stand out, and what each column is captioned in the
// HTML page's and the spreadsheet's own wording.
#pragma once

#include <QString>

namespace output {

// log2 N − 1: 3 for a field of 16 up to 8 for 512; below 3 for a field too small to write.
int imax(int n);

// The group size: 8 for 16, 16 for 32 and 64, 32 for 128, 64 for 256 and 512 (and larger).
int nteiler(int n);
// Slot k is set off when it is the first or last slot of its group.
bool emphasised(int k, int n);

// Node k's winner stands in round column i when its mal is i; its result one row lower: the
// rows k with k ≡ 2^(i−1) + 1 (mod 2^i). Position N never enters a round column.
bool resultRow(int k, int i);
// Node k is the upper of the two round-i nodes that feed one node of round i + 1 (the lower one
// is k + 2^i): k ≡ 2^(i−1) (mod 2^(i+1)).
bool upperFeeder(int k, int i);

enum class Wording { Html, Spreadsheet };

QString firstRoundCaption(Wording w);  // "1.Runde" with its blanks
QString lastColumnCaption(Wording w);  // "Gewinner" with its blanks
// Round column i (1..imax) of a field of n, captioned by the round its players play next; empty
// outside the table (n not 16..512, i out of range). The HTML page puts "&nbsp;" around it as well.
QString roundCaption(int n, int i, Wording w);

}  // namespace output
