/*
 * Converts a chosen ranking CSV into ttr_Tabelle, with csv_Dat as the description in between. The
 * file is read and parsed first; its columns go to csv_Dat, unrecognised ones are removed there,
 * and the remaining description gives the structure of the final table. Tables are closed before
 * files are saved over them.
 */
#include "federation/ranking_conversion.h"

#include "dbf/table.h"
#include "federation/outside_file.h"
#include "platform/desk.h"
#include "store/guard.h"
#include "store/tables.h"

#include <QStringList>

namespace federation {

namespace {

void stop(platform::Desk& desk, const QString& text, const QString& title) { desk.stop(text, title); }

// Removes the fillers from csv_Dat (a filler is named "F" and its own record number) and returns
// the names of the fields left, in record order.
QStringList keepRecognised(store::Tables& tables) {
    dbf::Table& d = tables.open(QStringLiteral("csv_Dat")).table();
    const int name = d.requireField(u"field_name");
    QStringList kept;
    // Records are only marked here and packed after the loop. A filler is known by matching its
    // own number, such as "F4" in record 4; packing earlier would move "F5" to record 4 and it
    // would be kept.
    for (int r = 1; r <= d.recordCount(); ++r) {
        const QString n = d.str(r, name).trimmed();
        if (n == QStringLiteral("F") + QString::number(r))
            d.setDeleted(r, true);
        else
            kept << n;
    }
    d.pack();
    return kept;
}

}  // namespace

// Writes one csv_Dat record per column, fillers included, and passes the list's score through. It
// must run before keepRecognised, which opens the table saved here.
int csv_structur(store::Tables& tables, const RankingList& list) {
    tables.closeAll();
    dbf::Structure all;
    for (const RankingColumn& c : list.columns) all.push_back(dbf::C(c.field, c.width));
    dbf::describe(all)->saveAs(tables.pathOf(QStringLiteral("csv_Dat")));
    tables.closeAll();
    return list.score;
}

void cmd_convert_csv(store::Tables& tables, platform::Desk& desk) {
    const QString path =
        desk.chooseFile(QStringLiteral("Q-TTR csv-Datei"), tables.workFolder(), QStringLiteral("csv-Datei (*.csv)"));
    if (path.isEmpty()) return;
    tables.closeAll();
    const QString abbruch = QStringLiteral("ABBRUCH:");
    const OutsideFile file = readOutsideFile(path);
    if (!file) {
        stop(desk, file.refusal, abbruch);
        return;
    }
    const RankingList list = readRankingList(file.bytes);
    if (!list.refusal.isEmpty()) {
        stop(desk, list.refusal, abbruch);
        return;
    }
    try {
        const int score = csv_structur(tables, list);
        // By now csv_Dat has been replaced, but ttr_Tabelle is still untouched. A score from
        // kScoreEnough up to just below kScoreAll only warns and goes on.
        if (score < kScoreEnough) {
            stop(desk, QStringLiteral("Falsches oder Fehlerhaftes File gewählt !"), abbruch);
            return;
        }
        if (score < kScoreAll)
            stop(desk, QStringLiteral("Nicht alle Felder gefunden. Allerdings die Wichtigsten !"),
                 QStringLiteral("ACHTUNG:"));
        QStringList kept = keepRecognised(tables);
        // Read after the fillers are packed away, so the final table has only the recognised
        // fields.
        const dbf::Structure structure =
            dbf::structureFromDescription(tables.cursor(QStringLiteral("csv_Dat")).table());
        tables.closeAll();
        rankingTable(structure, list.rows)->saveAs(tables.pathOf(QStringLiteral("ttr_Tabelle")));
        // the closing message names the federation number as the file's header does
        for (QString& k : kept)
            if (k == QLatin1String("InternalNr")) k = QStringLiteral("InterneNr");
        desk.information(QStringLiteral(" ERLEDIGT:  QTTR csv-Datei umgewandelt nach 'ttr_Tabelle.dbf' ! \n\n( ") +
                             kept.join(QStringLiteral(", ")) + QStringLiteral(" )"),
                         QStringLiteral("INFO:"));
    } catch (const dbf::Error& e) {
        // Closes the tables before the error box appears, so none stays open while it waits.
        tables.closeAll();
        store::error_use_extern(desk, e, store::ErrorPlace::here(QStringLiteral("Umwandeln der Q-TTR csv-Datei")));
    }
    tables.closeAll();
}

}  // namespace federation
