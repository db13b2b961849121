// The federation's ranking list (the Q-TTR list) read from the bytes of its CSV file: a header
// line of column names and one line per player, the cells separated by ";". Only the header's
// names decide which columns are taken; each recognised column becomes one text field of the
// ranking table ttr_Tabelle under a fixed name, every other one is a filler that is read over.
//
// The file is Windows-1252 or UTF-8 (with or without a byte order mark); UTF-16 and anything
// holding NUL bytes is refused. A cell in double quotes may hold ";" and line ends, "" standing
// for one quote; an empty cell between two others reads as "-". A file is read whole or refused
// whole with one German message: nothing here writes a file, the rows are a table in memory.
#pragma once

#include "dbf/table.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <vector>

namespace federation {

// One column of the header: the field it becomes and what it adds to the header's score.
struct RankingColumn {
    QString field;  // "Nachname", "TTR", ...; for a filler "F" and the column's position
    int width = 1;
    int score = 0;  // 0 for a filler
    bool filler() const { return score == 0; }
};

struct RankingList {
    QString refusal;                     // German message; empty when the file was read
    std::vector<RankingColumn> columns;  // every header cell, in file order
    int score = 0;                       // the sum of the columns' scores
    // One record per player line, one field per recognised column (rankingStructure), values
    // cut to their widths. Null when refused.
    dbf::TablePtr rows;
};

// Texts of the refusals.
QString notATextFile();       // UTF-16 or NUL bytes
QString headerTooLong();      // no line end within the header's first 64 KB
QString openQuote(int line);  // a quote still open at the end of the file

// The column that the header cell at position (1, 2, ...) becomes. A cell is compared trimmed and
// case-sensitively: it matches a name that it equals or begins with, followed by a blank. A field
// that an earlier column took already makes this one a filler.
RankingColumn rankingColumn(QStringView cell, int position, const std::vector<RankingColumn>& earlier);

// The text of the file: UTF-8 when it is valid UTF-8 (a leading byte order mark skipped), else
// Windows-1252. Empty with *refusal set for a file that is no text of either kind.
QString rankingText(const QByteArray& bytes, QString* refusal);

// Reads the whole file. The 64 KB limit of the header line is a parameter for the tests.
RankingList readRankingList(const QByteArray& bytes, int headerLimit = 64 * 1024);

// The structure of ttr_Tabelle: the recognised columns in file order, text fields of their widths.
dbf::Structure rankingStructure(const std::vector<RankingColumn>& columns);

// ttr_Tabelle in memory: a table of the given structure filled from rows field by field by name,
// every TTR that begins with "-" blank.
dbf::TablePtr rankingTable(const dbf::Structure& structure, const dbf::Table& rows);
// The same from rows read in memory: the rows themselves, changed, when they have the structure
// already (the copy field by field would give the same bytes).
dbf::TablePtr rankingTable(const dbf::Structure& structure, const dbf::TablePtr& rows);

}  // namespace federation
