// The table list page as rules: which fields of spiele its grid shows, the four labels of the
// focused row, the tips of the player and referee cells, and the table menu with the one call
// of the four table operations. The menu and that call serve the page and both table windows
// alike: each hands in the table number as the two characters of tisch, and the operations act
// on the row of spiele on which the menu (or the page's grid) has put the table list.
#pragma once

#include "platform/desk.h"
#include "store/extern_copy.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace bracket {
struct Context;
}  // namespace bracket
namespace dbf {
class Cursor;
class Row;
}  // namespace dbf
namespace store {
class Tables;
}  // namespace store

namespace calling {

// --- the page --------------------------------------------------------------------------------

// The fields the grid's seven columns show, in order, and the columns' headers.
inline constexpr std::array<const char*, 7> kTableListFields{"tisch", "zeit", "na_1", "na_2", "feld", "schiri", "ztx"};
QStringList tableListHeaders();

// spiele for the page: opened when needed, without order and filter, on its first row.
dbf::Cursor& openTableList(store::Tables& tables);

// Label_Tisch, Label_disz, Label_paar1 and Label_Paar2 for a row.
struct TischLabels {
    QString tisch;
    QString disz;
    QString paar1;
    QString paar2;
};
TischLabels tischLabels(const dbf::Row& row);
// A row of the table list holds a running match when it carries the match's call time (ztx);
// the buttons of Cmdgroup2 and the table change act only on such a row.
bool hasMatch(const dbf::Row& row);
// The table number the buttons of Cmdgroup2 act on: the last two characters of Label_Tisch.
QString cmdgroup2Tisch(const QString& labelTisch);

// The tip of a grid cell in column 3 (first side), 4 (second side) or 6 (referee), counted
// from 1: the participants by number from ko_teiln, the row's own text for a number not found,
// " / ??" for a partner not found. Empty for the other columns.
QString tischTooltip(bracket::Context& ctx, const dbf::Row& row, int column);

// --- the table menu and its operations -------------------------------------------------------

enum class TischAktion {
    Gewinner,        // tab_1a_gewinner
    Zurueck,         // tab_2a_spiel_zurueck
    TischWechseln,   // wechsel_tisch
    SchiriWechseln,  // wechsel_schiri
};

struct TischMenue {
    QString title;
    std::vector<platform::MenuItem> items;
};
// The table menu of the table numbered tisch: spiele is put on that table's row when the
// number lies between 1 and the row count. A free table (no discipline code) has every bar
// disabled; "Schiri wechseln" also without referees. A number outside the rows counts as not
// free: its operations refuse it themselves.
TischMenue tischMenue(dbf::Cursor& spiele, const QString& tisch, bool iri);
// The operation of a chosen bar (index into the items); none for a separator or no choice.
std::optional<TischAktion> tischMenueAktion(int item);
// The right click on a table: the menu at the mouse, and the operation chosen.
std::optional<TischAktion> tischMenueWahl(bracket::Context& ctx, const QString& tisch);

// Runs one table operation for the table on the current row of spiele.
void tischAktion(bracket::Context& ctx, TischAktion op, const QString& tisch,
                 const store::ExternWriter& writer = store::writeExternFile);

}  // namespace calling
