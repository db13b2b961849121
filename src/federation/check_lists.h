// The six check lists of the results export: which matches of the last "XML-Datei erstellen"
// went into the click-TT upload file and why the others did not. Five lists read ko_Export as
// the export and the upload run left it (alias EE), the sixth reads Dopp_Fehler, the check of
// the placed doubles pairs. The lists change nothing of either table: the only file they write
// is the work table Tmp__AkV (alias akV) of the lists of players without click-TT data and of
// matches between two age groups, written whole on every run of those lists and left in the
// working folder. Every alias a list opens is closed again when it ends, also after a message
// or an unreadable table; selecting the bracket table, resuming the scanner and the repaint are
// the further-functions menu's, which runs the lists.
#pragma once

#include "platform/desk.h"

#include <QString>

#include <functional>
#include <vector>

namespace dbf {
class Cursor;
}  // namespace dbf
namespace store {
class Tables;
}  // namespace store

namespace federation {

// One list: its choice code in the further-functions menu, its heading, the report layout it is
// shown with, in which preview window, and the box when there is nothing to list.
struct CheckList {
    int code;        // 201..206
    QString prompt;  // the menu entry, also the list's heading
    QString layout;  // Einzelergebn_1, Einzelergebn_2, No_Export_Tln, No_Export_Ak, ...
    bool wide;       // the wide preview window Preview2_Form, else PreviewForm
    platform::Message nothing;
};

// The six lists in menu order.
const std::vector<CheckList>& checkLists();
// The list of a choice code; nullptr for any other code.
const CheckList* checkList(int nWahl);

// Shows a list's rows as a report preview and returns when the operator has closed it. rows is
// the alias the layout is fed (EE, akV or Dopp_Fehler) with the list's filter and order, on its
// first row; it stays open during the call.
using ShowCheckList = std::function<void(const CheckList& list, dbf::Cursor& rows)>;

// Runs the list of a choice code 201..206 (another code does nothing). Without a ko_Export
// table the lists 201 to 205 show nothing, with an empty one they ask for a new export; without
// a Dopp_Fehler table list 206 says so in a box that closes by itself. An unreadable table gets
// the guarded opening's box and no list.
void ctt_pruefliste(store::Tables& tables, platform::Desk& desk, int nWahl, const ShowCheckList& show);

// The fields of Tmp__AkV for the list of players without click-TT data (203) and for the list of
// matches between two age groups (204), spelled as the work table carries them.
const QStringList& ohneDatenFelder();
const QStringList& altersklassenFelder();

}  // namespace federation
