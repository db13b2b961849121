/*
 * Formats a cell's text and translates between a column's position and its sort option by looking
 * in the column table.
 */
#include "seeding/pick_columns.h"

#include "dbf/table.h"

namespace seeding {

QString pickCellText(const dbf::Table& table, int recno, int field, const PickColumn& column) {
    if (column.number) return QString::number(table.integer(recno, field));
    return table.str(recno, field).trimmed();
}

int sortOfColumn(std::span<const PickColumn> columns, int column) {
    return column >= 0 && column < int(columns.size()) ? columns[size_t(column)].sort : 0;
}

int columnOfSort(std::span<const PickColumn> columns, int option) {
    // Option 0 would otherwise match the first column without a sort, such as Vorname.
    if (option < 1) return -1;
    for (size_t c = 0; c < columns.size(); ++c)
        if (columns[c].sort == option) return int(c);
    return -1;
}

}  // namespace seeding
