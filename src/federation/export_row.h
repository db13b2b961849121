// One row of ko_Export while the export collects it: a decided match with its sides, its result
// split and the click-TT ids found for it. The rows are held in memory in their final order and
// written into the table in one step (writeExportTable).
#pragma once

#include "dbf/table.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <vector>

namespace federation {

struct ExportRow {
    QString bemerkung;  // the discipline: its name (singles) or click-TT age group (doubles)
    QString gruppe;     // click-TT's group label of the round, or "Platz 3"
    int spiel = 0;      // match number within the discipline
    int runde = 0;
    int nr_a = 0, nr_b = 0;      // participant numbers (doubles: the pair's first player)
    int pnr_a2 = 0, pnr_b2 = 0;  // the partners
    QString name_a, name_b;
    int g_nr = 0;  // the winner's number
    QString gewinner;
    QString ergebnis;
    int saetze = 0;  // SÄTZE
    int satz_a = 0, satz_b = 0, punkt_a = 0, punkt_b = 0, satz_diff = 0;
    std::array<QString, 7> sets;  // satz_1 .. satz_7
    QString verein_a, verein_b;
    QString ak_group_a, ak_group_b;
    QByteArray player_a, player_b;  // click-TT ids as the download gave them (or "Partn.fehlt")
    QString internr_a, internr_b, internr_a2, internr_b2;
    int ok = 0;
    QString type0;  // "Einzel", "Doppel" or "Mixed"
};

// The mark of a pair side whose partner click-TT knows with another partner.
inline const QByteArray kPartnFehlt = QByteArrayLiteral("Partn.fehlt");

// The rows as a table of ko_Export's structure, in memory.
dbf::TablePtr writeExportTable(const std::vector<ExportRow>& rows);

}  // namespace federation
