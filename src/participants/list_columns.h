// The columns of the participants list (in_Grid1), each described once: its heading, the field
// of ko_teiln it shows and how, the characters it must have room for (the field's width in the
// table's structure, or more where given), its alignment, and what the release
// of a mouse button over its heading does: run a sort option, filter by the registrations of
// one singles discipline (the headings A to O), or nothing. The list's rules and its view read
// this one table; the sort options' own captions and tags stand with the orders.
#pragma once

#include <QString>
#include <Qt>

#include <array>
#include <optional>

namespace participants {

// The 23 columns: the first 23 fields of ko_teiln in field order.
inline constexpr int kListColumns = 23;
enum ListColumn : int {
    ColLfdNr = 0,
    ColName,
    ColVorname,
    ColVerein,
    ColVerband,
    ColGebJahr,
    ColMaennl,
    ColTtr,
    ColA,  // the registration columns A to O: ColA + 0 .. ColA + 14
};

// The seven sort options in the order of their buttons Option1_lfdnr .. Option7_Geb_Jahr.
enum class SortOption { LfdNr, Name, Verein, Verband, Unsortiert, Ttr, GebJahr };
inline constexpr int kSortOptions = 7;

struct Column {
    QString heading;
    QString field;  // of ko_teiln
    int chars = 1;  // the characters the column must have room for
    Qt::Alignment align;
    bool number = false;             // shows the field's number, not its text
    std::optional<SortOption> sort;  // the option its heading runs
    bool shaded = false;             // its heading shows the order's colours (sortable, or sorted by)
    int position = 0;                // A to O: the discipline position 1..15 its heading filters by
    QString tip;                     // the tooltip of its cells
};

const std::array<Column, kListColumns>& listColumns();
inline const Column& listColumn(int column) { return listColumns()[size_t(column)]; }
inline QString columnHeader(int column) { return listColumn(column).heading; }  // "LfdNr", ... "A" .. "O"
inline QString columnField(int column) { return listColumn(column).field; }     // "lfd_nr", ... "e_a" .. "e_o"

}  // namespace participants
