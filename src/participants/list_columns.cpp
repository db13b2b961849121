/*
 * Builds the table of columns on the first call of listColumns and hands out that same constant
 * array from then on. The columns before ColA are copied from a literal list, those from ColA on
 * are derived from their letter, and both look up their room in the field definitions of ko_teiln.
 */
#include "participants/list_columns.h"

#include "store/definitions.h"

namespace participants {

namespace {

// The room a column needs: its field's width in the table, at least `least` characters.
int charsOf(const QString& field, int least) {
    for (const dbf::FieldDef& f : store::def::ko_teiln())
        if (f.name.compare(field, Qt::CaseInsensitive) == 0) return std::max(f.width, least);
    // A field missing from the definitions gets just the minimum, which may be 0; the default of 1
    // in Column is overwritten either way.
    return least;
}

std::array<Column, kListColumns> build() {
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignCenter;
    using S = SortOption;
    struct Fixed {
        const char* heading;
        const char* field;
        int least;
        Qt::Alignment align;
        std::optional<SortOption> sort;
        bool shaded;
    };
    // The rows must stand in the order of ListColumn, because entry c is copied to column c.
    const Fixed fixed[ColA] = {
        {"LfdNr", "lfd_nr", 4, right, S::LfdNr, true},
        {"Name", "name", 0, left, S::Name, true},
        {"Vorname", "vorname", 0, left, std::nullopt, false},
        {"Verein", "verein", 0, left, S::Verein, true},
        {"Bezirk/Bem.", "verband", 0, left, S::Verband, true},
        {"Ge.J.", "geb_jahr", 0, left, S::GebJahr, true},
        {"mä", "MÄ_L", 2, centre, S::Ttr, false},  // runs the rating order, but is never coloured
        {"TTR", "ttr", 0, right, S::Ttr, true},
    };
    std::array<Column, kListColumns> columns;
    for (int c = 0; c < ColA; ++c) {
        const Fixed& f = fixed[c];
        Column& col = columns[size_t(c)];
        col.heading = QString::fromUtf8(f.heading);
        col.field = QString::fromUtf8(f.field);
        col.chars = charsOf(col.field, f.least);
        col.align = f.align;
        col.sort = f.sort;
        col.shaded = f.shaded;
    }
    columns[ColLfdNr].number = true;
    columns[ColLfdNr].tip = QStringLiteral("Sortieren: Click auf  Überschrift.");
    // The first pass gives position 1, heading A and field e_a, the last gives 15, O and e_o. The
    // sort option stays empty, so headerReleased goes on to the position and sets the singles
    // filter.
    for (int c = ColA; c < kListColumns; ++c) {
        Column& col = columns[size_t(c)];
        const int position = c - ColA + 1;
        col.heading = QString(QChar(u'A' + (position - 1)));
        col.field = QStringLiteral("e_") + QChar(u'a' + (position - 1));
        col.chars = charsOf(col.field, 0);
        col.align = centre;
        col.position = position;
    }
    return columns;
}

}  // namespace

const std::array<Column, kListColumns>& listColumns() {
    static const std::array<Column, kListColumns> columns = build();
    return columns;
}

}  // namespace participants
