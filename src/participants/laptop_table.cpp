#include "participants/laptop_table.h"

#include "store/definitions.h"
#include "store/own_tables.h"
#include "store/struc_test.h"

namespace participants {

namespace {

// The discipline records in their 27 places: the start's check would fix a table that had
// lost them only by guessing, so such a table is no discipline table of this program.
bool codesInPlace(const dbf::Table& t) {
    const auto& rows = store::def::kodiszRows();
    if (t.recordCount() < int(rows.size())) return false;
    const int f = t.requireField(u"disz");
    for (int r = 1; r <= int(rows.size()); ++r)
        if (t.str(r, f).trimmed() != rows[size_t(r - 1)].disz) return false;
    return true;
}

}  // namespace

dbf::TablePtr takenTable(dbf::Table& file, const QString& table) {
    if (!store::hasKeyFields(file, table)) return {};
    const bool disciplines = table == QLatin1String("ko_disz");
    dbf::TablePtr staged = dbf::Table::createTemp(file.fields());
    if (disciplines) {
        // every record in its place, marks and all, whatever the switch for marked records says
        for (int r = 1; r <= file.recordCount(); ++r) staged->appendRow(file.row(r));
    } else {
        staged->appendFrom(file, [](const dbf::Row& row) { return !row.deleted(); });
    }
    // what the structure check would upgrade is upgraded, and so is a table lacking a field of
    // the current structure: the upgrade keeps every record by field name
    staged = store::inCurrentStructure(staged, table);
    if (!disciplines) return staged;
    if (!codesInPlace(*staged)) return {};
    if (staged->recordCount() > 27) {
        // the surplus goes, as the start's check would drop it
        dbf::TablePtr first27 = dbf::Table::createTemp(staged->fields());
        for (int r = 1; r <= 27; ++r) first27->appendRow(staged->row(r));
        staged = first27;
    }
    return staged;
}

}  // namespace participants
