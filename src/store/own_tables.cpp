#include "store/own_tables.h"

#include "dbf/table.h"
#include "platform/desk.h"
#include "platform/drive_paths.h"
#include "store/definitions.h"
#include "store/struc_test.h"

#include <utility>

namespace store {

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

bool hasKeyFields(const dbf::Table& t, QStringView table) {
    for (const KeyField& k : keyFields(table)) {
        const int f = t.fieldIndex(QStringView(k.name));
        if (f < 0 || t.field(f).type != k.type) return false;
    }
    return true;
}

bool isOwnTable(const QString& path, const QString& table) {
    try {
        dbf::TablePtr t = dbf::Table::open(path, dbf::OpenMode::Shared);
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
