// Structures kept as tables: what the ranking-list conversion builds its tables from.
#include "dbf/table.h"

namespace dbf {

// Keeps a structure as a table with one record per field, and reads such a table back. describe
// fills the columns by index in the order given here, while structureFromDescription finds them by
// name. Decimals are not written, so they come back as 0 unless a table brings its own field_dec.
Structure descriptionStructure() {
    return {C(QStringLiteral("field_name"), 10), C(QStringLiteral("field_type"), 1), N(QStringLiteral("field_len"), 3)};
}

Structure structureFromDescription(const Table& description) {
    const int name = description.requireField(u"field_name");
    const int type = description.requireField(u"field_type");
    const int len = description.requireField(u"field_len");
    const int dec = description.fieldIndex(u"field_dec");
    Structure fields;
    for (int r = 1; r <= description.recordCount(); ++r) {
        if (description.isDeleted(r)) continue;
        const QString t = description.str(r, type).trimmed().toUpper();
        // The first letter of the type counts; a blank type becomes '?' so that the field keeps
        // its place.
        fields.push_back({description.str(r, name).trimmed(), t.isEmpty() ? '?' : char(t.front().unicode()),
                          int(description.integer(r, len)), dec >= 0 ? int(description.integer(r, dec)) : 0});
    }
    return fields;
}

TablePtr describe(const Structure& fields) {
    TablePtr d = Table::createTemp(descriptionStructure());
    for (const FieldDef& f : fields) {
        const int r = d->appendBlank();
        d->setStr(r, 0, f.name);
        d->setStr(r, 1, QString(QChar(f.type)));
        d->setNum(r, 2, f.width);
    }
    return d;
}

}  // namespace dbf
