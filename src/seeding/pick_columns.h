// The columns of the participant lists from which entrants are picked: the seeding page's pick
// list in_Grid1 over sAuswahl (here) and the doubles page's participant list over dsAuswahl
// (doubles/participant_columns.h), each list described once: a column's heading, the field of
// the participants' copy it shows and how, its width in pixels, its alignment, the page colour
// its cells take, and the sort option (of store::listOrder) a click on its heading runs. The
// page's rules read the fields and the sort options from it, its view everything else.
#pragma once

#include <QString>
#include <Qt>

#include <array>
#include <span>

namespace dbf {
class Table;
}  // namespace dbf

namespace seeding {

struct PickColumn {
    enum class Tint { None, BirthYear, Rating };  // the page's colours of these columns

    const char16_t* heading;
    const char16_t* field;
    int width;  // pixels
    Qt::Alignment align;
    int sort = 0;  // the option 1..7 its heading runs, 0 none
    Tint tint = Tint::None;
    bool stretch = false;  // gives way to the scroll bar
    bool number = false;   // shows the field's number, not its text
};

inline constexpr Qt::Alignment kPickLeft = Qt::AlignLeft | Qt::AlignVCenter;
inline constexpr Qt::Alignment kPickRight = Qt::AlignRight | Qt::AlignVCenter;

inline constexpr std::array<PickColumn, 8> kPickColumns{{
    {u"Lfdnr", u"lfd_nr", 36, kPickRight, 1},
    {u"Name", u"name", 88, kPickLeft, 2},
    {u"Vorname", u"vorname", 76, kPickLeft},
    // the club gives way to the scroll bar, so that a rating keeps its four digits
    {u"Verein", u"verein", 90, kPickLeft, 3, PickColumn::Tint::None, true},
    {u"Bez./Bem", u"verband", 58, kPickLeft, 4},
    {u"geb.J", u"geb_jahr", 38, kPickRight, 7, PickColumn::Tint::BirthYear},
    {u"M", u"MÄ_L", 18, kPickLeft},
    {u"TTR", u"ttr", 36, kPickRight, 6, PickColumn::Tint::Rating},
}};

// What the column's cell of that record shows; `field` is the column's field in the table.
QString pickCellText(const dbf::Table& table, int recno, int field, const PickColumn& column);

// The option a click on the column's heading runs, 0 for a heading that does not sort.
int sortOfColumn(std::span<const PickColumn> columns, int column);
// The column highlighted while the list is in the option's order, -1 none ("unsortiert").
int columnOfSort(std::span<const PickColumn> columns, int option);

}  // namespace seeding
