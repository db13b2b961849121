// Structures of every tournament table and the rows the program writes into new tables.
//
// This is the single place where the stored layout is fixed: the structure check compares
// header sizes against these definitions, so adding, removing or reordering a field here
// changes the file format.
#pragma once

#include "dbf/field.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace store::def {

// --- structures (fields in stored order) ---
const dbf::Structure& koconfig();
const dbf::Structure& ko_teiln();
const dbf::Structure& ko_disz();  // also ko_disz_vyk
const dbf::Structure& zeit();
const dbf::Structure& spiele();
const dbf::Structure& schiris();
const dbf::Structure& schizetl();  // also schiz_einz
const dbf::Structure& schiri_log();
const dbf::Structure& ko_Blocker();
const dbf::Structure& Doppel_Mldg();
const dbf::Structure& Tournament();
const dbf::Structure& gnd_Player();
// The click-TT players with their long names ("Spieler_ttr.dbf"): gnd_Player's fields, then
// ttr_2, bezirk_2 and verein_2 in the widths a reading without ranking table gives them (4, 5,
// 15; with a ranking table they take its widths). Not one of the registered tables: the file
// exists only in tournaments with federation data, and the start neither creates nor checks it.
const dbf::Structure& spieler_ttr();
const dbf::Structure& Players();
const dbf::Structure& ak_code();
const dbf::Structure& gnd_ko_exp();  // template of ko_Export
// The check of the placed doubles pairs against click-TT's registrations, one row per pair
// ("Dopp_Fehler.dbf"): written by the upload run, read by its check list. Not one of the
// registered tables: start-up neither creates nor checks it, a new tournament deletes it.
const dbf::Structure& dopp_fehler();
const dbf::Structure& spi_langtext();  // _Ext_ko_Spi_Langtext in the shared folder
// The winners' list, places 1 to 3 of every discipline, one row per person ("turnier_gew.dbf"):
// made anew by every run of the list and left in the working folder for its report. Not one of
// the registered tables: start-up neither creates nor checks it.
const dbf::Structure& turnier_gew();
const dbf::Structure& ko_fbez();   // round names per field size (work table)
const dbf::Structure& ko_paare();  // matches ready to be called (work table)

// --- built-in rows of a new ko_disz ---
inline constexpr int kWhite = 16777215;  // pap_farbe of every built-in discipline

struct DiszRow {
    QString disz;     // "E_A".."E_O", "D_A".."D_L"
    QString kurzbez;  // one-character mark
    bool doppel;
};

// The 27 disciplines in record order: 15 singles, then 12 doubles.
const std::vector<DiszRow>& kodiszRows();

// --- built-in rows of ak_code ---
struct AkCodeRow {
    QString age_group;
    QString ak;
};

// The 123 age classes in record order (separators and doubled keys included).
const std::vector<AkCodeRow>& akCodeRows();

// --- built-in rows of ko_fbez ---
struct FbezRow {
    int feld;
    std::vector<QString> names;  // rounds 1.. in order; the cells after them stay blank
};

// The six field sizes in record order: 16, 32, 64, 128, 256, 512.
const std::vector<FbezRow>& koFbezRows();

// --- registry of the tournament tables ---
struct TableInfo {
    QString name;  // file name without extension, as the program spells it
    const dbf::Structure* fields;
    std::optional<int> checkedHeader;  // header size by which the structure check recognises it
};

const std::vector<TableInfo>& allTables();

// Table of that name regardless of case, or nullptr.
const TableInfo* findTable(QStringView name);

}  // namespace store::def
