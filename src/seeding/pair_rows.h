// The rows of the pair lists Grid3, on the seeding page and on the doubles page alike: one row
// per pair of the work copy Dopp_Mldg as its cursor shows them (filter and order), each the
// panel Cont_Dopp with a box per field. Reading the rows leaves the cursor where it stood.
#pragma once

#include <QString>

#include <array>
#include <vector>

namespace dbf {
class Cursor;
}  // namespace dbf

namespace seeding {

// The boxes of a pair row: each player's number, surname, first name, club, birth year, sex
// mark and rating, and the pair's rating sum.
enum PairBox {
    Tx_LNr1,
    Tx_Name1,
    Tx_VName1,
    Tx_Verein1,
    Tx_GebJ1,
    Tx_Sex1,
    Tx_TTR1,
    Tx_LNr2,
    Tx_Name2,
    Tx_Vname2,
    Tx_Verein2,
    Tx_GebJ2,
    Tx_Sex2,
    Tx_TTr2,
    Tx_TTRg,
    kPairBoxes,
};
// The boxes a pair is dragged by: number, surname, first name and club of either player.
constexpr bool dragsPair(int box) {
    return (box >= Tx_LNr1 && box <= Tx_Verein1) || (box >= Tx_LNr2 && box <= Tx_Verein2);
}

// One row of a pair list: the record of Dopp_Mldg and the text of each box, trimmed; a missing
// partner shows no number.
struct PairRow {
    int recno = 0;
    std::array<QString, kPairBoxes> boxes;
};

// The pairs the cursor on Dopp_Mldg shows, in its order; the current pair stays current.
std::vector<PairRow> pairRowsOf(dbf::Cursor& pairs);

// After a list's rows were read: back on the record that was current, at the end when it was
// there (a search that found nothing), else on the first row.
void keepPosition(dbf::Cursor& c, bool atEnd, int current);

}  // namespace seeding
