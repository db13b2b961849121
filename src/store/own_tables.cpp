/*
 * Decides whether a table file from elsewhere may replace one of the program's own.
 * withinOwnLimits looks only at the header and the file sizes, while isOwnTable opens the table
 * and tests its fields and structure; both take their limits from ownTableLimits and turn a
 * dbf::Error into false. Neither shows a box: refuseForeignTable does that.
 */
#include "store/own_tables.h"

#include "dbf/names.h"
#include "dbf/table.h"
#include "platform/desk.h"
#include "platform/drive_paths.h"
#include "store/definitions.h"
#include "store/outside_limits.h"
#include "store/struc_test.h"

#include <QFileInfo>

#include <utility>

namespace store {

// The lists are static, so the returned reference stays valid. An unlisted name yields the empty
// list, and hasKeyFields then accepts a table with whatever fields it has.
const std::vector<KeyField>& keyFields(QStringView table) {
    static const std::vector<std::pair<QStringView, std::vector<KeyField>>> keys{
        {u"zeit", {{u"disz", 'C'}, {u"setz_nr", 'N'}, {u"lfd_nr", 'N'}, {u"farb1", 'C'}, {u"farb2", 'C'}}},
        {u"ko_teiln", {{u"lfd_nr", 'N'}, {u"name", 'C'}, {u"vorname", 'C'}}},
        {u"ko_disz", {{u"disz", 'C'}, {u"bemerkung", 'C'}}},
        {u"spiele", {{u"tisch", 'C'}, {u"ztx", 'C'}}},
        {u"schiris", {{u"nrs", 'N'}, {u"name", 'C'}}},
        {u"koconfig", {{u"mit_aufruf", 'L'}, {u"tisch_anz", 'N'}}},
        {u"Doppel_Mldg", {{u"disz", 'C'}, {u"lfdnr1", 'N'}, {u"lfdnr2", 'N'}}},
        {u"Spieler_ttr", {{u"nachname", 'C'}, {u"vorname", 'C'}, {u"internalnr", 'C'}}},
        {u"Tournament", {{u"turn_name", 'C'}, {u"tour_id", 'C'}}},
    };
    static const std::vector<KeyField> none;
    for (const auto& [name, fields] : keys)
        if (table.compare(name, Qt::CaseInsensitive) == 0) return fields;
    return none;
}

// Name and type letter must both match; widths are not compared, so an older structure with
// narrower fields still passes.
bool hasKeyFields(const dbf::Table& t, QStringView table) {
    for (const KeyField& k : keyFields(table)) {
        const int f = t.fieldIndex(QStringView(k.name));
        if (f < 0 || t.field(f).type != k.type) return false;
    }
    return true;
}

dbf::ReadLimits ownTableLimits(QStringView table) {
    constexpr qint64 kOwnMemoBytes = qint64(64) << 20;
    static const std::vector<std::pair<QStringView, int>> records{
        {u"zeit", 65536},    {u"ko_teiln", 10000}, {u"ko_disz", kDisciplineTableLimits.records}, {u"spiele", 1000},
        {u"schiris", 65536}, {u"koconfig", 100},   {u"Doppel_Mldg", kDoublesListLimits.records},
    };
    // The first match decides, in either case of letters; a name not listed gets 100000 records.
    for (const auto& [name, count] : records)
        if (table.compare(name, Qt::CaseInsensitive) == 0) return {count, kOwnMemoBytes};
    return {100000, kOwnMemoBytes};
}

bool fitsLimits(const TableFileSizes& sizes, const dbf::ReadLimits& limits) {
    if (sizes.recordCount > limits.records) return false;
    // what stands behind the records: the end mark, and room for a writer's padding
    constexpr qint64 kTail = 64 * 1024;
    // With a header of 296 bytes and 10 records of 50, up to 296 + 500 + 65536 = 66332 bytes pass.
    // The factors are widened to 64 bits first, since a header's counts could overflow an int.
    const qint64 size = qint64(sizes.headerLength) + qint64(sizes.recordCount) * sizes.recordLength + kTail;
    if (sizes.fileBytes > size) return false;
    // Without a memo file memoBytes is -1, which is below the limit.
    return sizes.memoBytes <= limits.memoBytes;
}

bool withinOwnLimits(const QString& given, const QString& table) {
    const QString path = dbf::resolvePath(given);
    try {
        const dbf::HeaderInfo h = dbf::Table::readHeader(path);
        TableFileSizes sizes{h.recordCount, h.headerLength, h.recordLength, QFileInfo(path).size()};
        if (const QFileInfo fpt(dbf::withExtension(path, QStringLiteral(".fpt"))); fpt.exists())
            sizes.memoBytes = fpt.size();
        return fitsLimits(sizes, ownTableLimits(table));
    } catch (const dbf::Error&) {
        return false;
    }
}

// The upgraded copy is discarded; only whether making it throws matters. findTable is asked first
// because inCurrentStructure dereferences its result.
bool isOwnTable(const QString& path, const QString& table) {
    try {
        dbf::TablePtr t = dbf::Table::open(path, dbf::OpenMode::Shared, ownTableLimits(table));
        if (!hasKeyFields(*t, table)) return false;
        // the upgrade the check would make, in memory: it must go through (the tables the check
        // does not know, the federation's, are taken as they are)
        if (def::findTable(table)) (void)inCurrentStructure(std::move(t), table);
        return true;
    } catch (const dbf::Error&) {
        return false;
    }
}

void refuseForeignTable(platform::Desk& desk, const QString& path) {
    desk.ok(QLatin1Char('\'') + platform::fileNameOf(path) +
                QStringLiteral("' ist keine Tabelle dieses KO-Programms oder beschädigt.\n"
                               "Es wurde nichts ersetzt."),
            QStringLiteral("Datei fehlerhaft !"), platform::Icon::Stop);
    desk.ok(QStringLiteral("Vorgang abgebrochen !"), {}, platform::Icon::Exclamation);
}

}  // namespace store
