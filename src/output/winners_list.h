// The winners' list: places 1, 2 and 3 of every named discipline with a bracket, with the
// players' full names where the federation's data (Spieler_ttr.dbf) holds them, as a printed
// report or as a new spreadsheet. Place 1 is the discipline's recorded champion; place 2 the
// other finalist; both semifinal losers are "3." (the third-place match is not read). A doubles
// place gives a row for each player of the pair.
//
// Every run that finds a named discipline makes the work table turnier_gew anew in the working
// folder (one whole-file write, an older file replaced) and leaves it there for the report. No
// tournament table changes. A block missing from zeit or shorter than its field gives the
// places it cannot read without names, never a read past it.
#pragma once

#include "dbf/table.h"
#include "output/sheet.h"
#include "store/env.h"

#include <QDate>
#include <QString>

#include <functional>

namespace output {

// The winners' rows in the order of turnier_gew: disciplines in ko_disz order, places 1, 2, 3,
// a pair's first player before the partner. Reads ko_disz and zeit through handles of their
// own (closed again), ko_teiln (opened when needed and left open) and Spieler_ttr.dbf when it
// exists. nullptr when no discipline is named. Throws dbf::Error.
dbf::TablePtr winnerRows(store::Tables& tables);

// The spreadsheet of the rows: the tournament's name (or "Turnier - Sieger") as heading, the
// column headings in row 3, one row per winner's row with the discipline on its first row and
// an empty row between disciplines.
Sheet winnersSheet(const dbf::Table& turnier_gew, const QString& turnier_name, const QDate& today);

struct WinnersContext : store::Env {
    QString turnier_name;
    // Shows the report Turnier_gew on turnier_gew, given at its first row.
    std::function<void(dbf::Cursor& turnier_gew)> report{};
};

// turniersieger_langv: "Bericht" shows the report, any other value writes the spreadsheet and
// opens it. Nothing happens without a named discipline; a table that cannot be read or written
// gets the error box and no output. Returns whether a report or a workbook was shown.
bool turniersieger_langv(WinnersContext& ctx, const QString& art);

}  // namespace output
