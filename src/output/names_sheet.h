// The names sheet for certificates ("Langname_Spieler_fuer_Urkunden.xlsx" in the shared folder):
// the players' full names and clubs as the federation writes them, one row per player, for the
// certificates printed elsewhere. Column B holds first name and surname joined, C the club, E and
// F surname and first name apart as stored; the headings in row 1 are bold. The sheet is saved,
// replacing an older one, and not opened; a failure to write leaves the older file as it was.
#pragma once

#include "output/sheet.h"

#include <QString>

namespace dbf {
class Table;
}  // namespace dbf
namespace platform {
class Desk;
}  // namespace platform

namespace output {

inline const QString kNamesSheetFile = QStringLiteral("Langname_Spieler_fuer_Urkunden.xlsx");
QString namesSheetPath(const QString& sharedFolder);

// The sheet of the rows of tmp_Tln_excel (fields vorname, nachname, verein, internalnr), in
// table order.
Sheet namesSheet(const dbf::Table& tmp_Tln_excel);

// excel_urkunden_namen: writes the names sheet into the shared folder and says where it is (a
// box that closes by itself after 4 seconds). A table without rows writes nothing and says
// nothing. True when the sheet was written.
bool excel_urkunden_namen(const dbf::Table& tmp_Tln_excel, const QString& sharedFolder, platform::Desk& desk);

}  // namespace output
