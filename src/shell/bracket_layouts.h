// The printed bracket's two report layouts, "16er0" (a tree of up to 16 rows) and "32_256er"
// (pages of 32 rows), drawn with QPainter from one page's feed (output::PrintPage in
// ReportData::feed): headings and page number, the slot or draw numbers, the first-column
// names, each winner in the column of its round with its result below, table and time where
// fed, and the third-place block. Names are never cut: a text too wide for its column is set
// smaller. Also the measurer of the pair narrowing: Arial Narrow 9 point at 96 dots per inch,
// Liberation Sans Narrow (the same metrics) where Arial Narrow is missing.
#pragma once

#include "output/bracket_print.h"

#include <QString>

namespace shell {

// Registers "16er0" and "32_256er" (again: the registry replaces a layout of the same name).
void registerBracketLayouts();

// The family the print sets its names in: "Arial Narrow", else "Liberation Sans Narrow".
QString narrowFamily();
// Pixel width of a text in the narrow family at 12 pixels (9 point at 96 dpi), whatever the
// screen reports.
int narrowTextWidth(const QString& text);

}  // namespace shell
