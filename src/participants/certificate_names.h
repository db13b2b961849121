// The names for certificates, asked for by a right click with Ctrl and Alt held on the participants
// form's spreadsheet button: every participant with a federation number (whatever the list's
// filter, marked ones included), ordered by surname and first name, whose number the federation's
// player table Spieler_ttr.dbf holds, goes with its long names and club into the names sheet of
// the shared folder, after a question. The rows are gathered in memory (the work table
// tmp_Tln_excel, with Spieler_ttr's fields) and nothing else is written. Without Spieler_ttr.dbf
// the operator is told that no file was written.
#pragma once

namespace platform {
class Desk;
}  // namespace platform
namespace store {
class Tables;
}  // namespace store

namespace participants {

// ko_teiln must be open. True when the names sheet was written.
bool certificateNames(store::Tables& tables, platform::Desk& desk);

}  // namespace participants
