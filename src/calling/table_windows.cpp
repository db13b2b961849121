/*
 * Computes place and size of the one-column and two-column table windows and copies out the rows
 * they show. Both geometries share the row height and the cap at the work area's height; they
 * differ in width and in how many tables the first list holds.
 */
#include "calling/table_windows.h"

#include "dbf/table.h"

#include <algorithm>

namespace calling {

namespace {

constexpr int kOneColumnWidth = 215;  // inside the 220 pixels left to it at the edge
constexpr int kOneColumnMaxWidth = 225;
constexpr int kTwoColumnWidth = 406;
constexpr int kTwoColumnGap = 15;  // between the window and the work area's edge
constexpr int kSpare = 20;         // below the last row

}  // namespace

bool isTableWindowName(const QString& objectName) {
    // Both constants are in capitals, so raising the name makes the comparison ignore case.
    const QString name = objectName.toUpper();
    return name == QLatin1String(kTischBelegungName) || name == QLatin1String(kTisch2erBelegungName);
}

int tableWindowRowHeight(bool iri) { return iri ? 47 : 32; }

// Adding 1 before halving rounds up: 7 tables give 4, and 0 or a negative count gives 0.
int xytische_2(int tables) { return (std::max(tables, 0) + 1) / 2; }

TableWindowGeometry oneColumnGeometry(const platform::ScreenMetrics& screen, int tables, bool iri) {
    TableWindowGeometry g;
    g.rowHeight = tableWindowRowHeight(iri);
    g.rows = std::max(tables, 0);
    g.left = screen.workWidth - 220;
    g.width = kOneColumnWidth;
    g.maxWidth = kOneColumnMaxWidth;
    // Ten tables with referees need 10 * 47 + 20 = 490 pixels; a lower work area limits the
    // height. top keeps its default of 0.
    g.height = std::min(g.rows * g.rowHeight + kSpare, screen.workHeight);
    return g;
}

TableWindowGeometry twoColumnGeometry(const platform::ScreenMetrics& screen, int tables, bool iri) {
    TableWindowGeometry g;
    g.rowHeight = tableWindowRowHeight(iri);
    g.rows = xytische_2(tables);
    // The window and its gap take 421 pixels: a work area 1920 wide puts left at 1499.
    g.left = screen.workWidth - (kTwoColumnWidth + kTwoColumnGap);
    g.width = kTwoColumnWidth;
    g.maxWidth = kTwoColumnWidth;
    g.height = std::min(g.rows * g.rowHeight + kSpare, screen.workHeight);
    return g;
}

TableWindowRow tableWindowRow(const dbf::Row& row) {
    return {row.str("tisch"), row.str("na_1"), row.str("na_2"), row.str("schiri")};
}

std::vector<TableWindowRow> tableWindowRows(dbf::Table& spiele, int first, int last) {
    std::vector<TableWindowRow> rows;
    // After clipping, a first beyond last yields an empty list.
    first = std::max(first, 1);
    last = std::min(last, spiele.recordCount());
    for (int r = first; r <= last; ++r) rows.push_back(tableWindowRow(spiele.row(r)));
    return rows;
}

}  // namespace calling
