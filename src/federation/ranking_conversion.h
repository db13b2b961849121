// The ranking-list conversion of the deletion page: the federation's Q-TTR list, a CSV file the
// operator chooses, becomes the ranking table ttr_Tabelle in the working folder, which the
// participant download and the choice by age class read. csv_Dat, the description of the
// file's columns, is rebuilt on the way and stays in the working folder.
//
// A file the reader refuses (unreadable, empty, too large, no text, header without line end,
// quote left open) changes nothing. A header that scores below 400 is refused after csv_Dat
// was rebuilt; ttr_Tabelle stays as it was. Otherwise ttr_Tabelle is replaced whole, through a
// temporary file and a rename, once the whole file has been read. Every table is closed at the
// end, whatever happened.
#pragma once

#include "federation/ranking_list.h"

namespace platform {
class Desk;
}  // namespace platform
namespace store {
class Tables;
}  // namespace store

namespace federation {

// The scores that decide: from 471 the conversion goes on silently, from 400 after a warning.
inline constexpr int kScoreAll = 471;
inline constexpr int kScoreEnough = 400;

// Rebuilds csv_Dat as the description of every column of the list, fillers included (one
// record per column, in column order), and returns the header's score. Closes all tables at its
// start and at its end. Throws dbf::Error when csv_Dat cannot be written.
int csv_structur(store::Tables& tables, const RankingList& list);

// cmd_Convert_csv's click: the file dialog, the reading, the score's warning or refusal, the
// tables and the closing message with the fields taken.
void cmd_convert_csv(store::Tables& tables, platform::Desk& desk);

}  // namespace federation
