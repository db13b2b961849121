// The program's list reports: one row per record of the alias they are fed (its filter and order
// as the caller set them), drawn as a table with QPainter over as many pages as the rows need.
// Every page carries the title, the subtitle, a small text in the top right corner, the column
// captions and "Seite n von m"; the last page ends with the number of rows. Each column is as
// wide as its widest text; a table too wide for its page is set smaller, so no text is cut.
// Rows may be grouped: a bold heading line opens each group, with the group's row count, and a
// heading never stands alone at the foot of a page.
#pragma once

#include <QString>

#include <functional>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace dbf {
class Cursor;
class Row;
}  // namespace dbf

namespace shell {

// What one record shows in a column: its line and, smaller below it, a second one.
struct ReportCell {
    QString top;
    QString bottom;
};
using ReportCellOf = std::function<ReportCell(const dbf::Row&)>;

struct ReportColumn {
    QString caption;
    QString caption2;  // the caption of the second lines
    ReportCellOf cell;
    bool right = false;  // numbers
};

struct TableReport {
    QString title;
    QString subtitle;
    QString corner;    // the small text at the top right
    QString rowsWord;  // "Spiele": the count at the end reads "24 Spiele"
    std::vector<ReportColumn> columns;
    // The group a record belongs to (its heading text, compared without regard to case: the
    // first spelling met heads the group); empty function: no groups. Records of one group
    // follow each other in the alias's order.
    std::function<QString(const dbf::Row&)> group{};
    // false: no counts, neither after a group's heading nor at the end (a list of places)
    bool counts = true;
};

// Draws the report from the records of rows (none: an empty list); calls device.newPage()
// between the pages.
void drawTableReport(QPainter& painter, QPagedPaintDevice& device, const TableReport& report, dbf::Cursor* rows);

}  // namespace shell
