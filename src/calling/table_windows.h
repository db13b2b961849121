// The table windows beside the bracket as rules: where each stands and how high it is, from
// the screen's work area, the number of tables and whether referees are assigned, and the rows
// a window shows. The one-column window shows spiele itself; the two-column window shows two
// read-only snapshots of it, the tables up to k and those after k, with k fixed when it opens,
// so it shows the occupancy of its last refresh.
#pragma once

#include "platform/screen.h"

#include <QString>

#include <vector>

namespace dbf {
class Row;
class Table;
}  // namespace dbf

namespace calling {

// The names the windows are found by among the top-level windows, compared in capitals.
inline constexpr const char* kTischBelegungName = "TISCHBELEGUNG";
inline constexpr const char* kTisch2erBelegungName = "_2ER_TISCHBELEGUNG";
bool isTableWindowName(const QString& objectName);

// --- place and size -------------------------------------------------------------------------

// Rows are 47 pixels high when referees are assigned (the referee has a line), else 32.
int tableWindowRowHeight(bool iri);

struct TableWindowGeometry {
    int left = 0;
    int top = 0;
    int width = 0;
    int maxWidth = 0;
    int height = 0;  // the window's inner height
    int rowHeight = 0;
    int rows = 0;  // the rows of the (first) list
    bool operator==(const TableWindowGeometry&) const = default;
};
// One column: all tables in one list, right at the work area's edge.
TableWindowGeometry oneColumnGeometry(const platform::ScreenMetrics& screen, int tables, bool iri);
// Two columns: k = tables / 2 rounded up in the first list, the rest in the second.
TableWindowGeometry twoColumnGeometry(const platform::ScreenMetrics& screen, int tables, bool iri);
int xytische_2(int tables);  // k

// --- rows -----------------------------------------------------------------------------------

// The four fields a row of a table window shows, as stored.
struct TableWindowRow {
    QString tisch;
    QString na_1;
    QString na_2;
    QString schiri;
    bool operator==(const TableWindowRow&) const = default;
};
TableWindowRow tableWindowRow(const dbf::Row& row);
// The snapshot of the tables with record numbers first..last (clipped to the table).
std::vector<TableWindowRow> tableWindowRows(dbf::Table& spiele, int first, int last);

}  // namespace calling
