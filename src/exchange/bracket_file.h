// The bracket exchange file ext_ko_feld: one discipline's block of zeit with the players' own
// data beside every slot, so that the machine that takes it in can find or add the players in
// its own participants. The seeding page of a second laptop writes it, and so does the sibling
// program VYK; the import reads it. This unit holds what both sides must agree on: the fields,
// the file's name, the folders, the fill rules of the writer and the version signs a reader
// takes from the field names. A file is never changed by a reader.
#pragma once

#include "dbf/field.h"

#include <QString>

#include <memory>

namespace dbf {
class Table;
using TablePtr = std::shared_ptr<Table>;
}  // namespace dbf

namespace exchange {

// The subfolder of the shared folder where the export and newer VYK versions put their files.
// The program never creates it.
inline const QString kVykSubfolder = QStringLiteral("vom__VYK__erzeugte__KO-Endrunden");
// The subfolder of the working folder where older VYK versions put them.
inline const QString kVykWorkSubfolder = QStringLiteral("vyk__n__ko");
// The working copy of the file last taken in, in the working folder (deleted at the end).
inline const QString kDatCopy = QStringLiteral("Dat_Copy");

// VYK's path table in the shared folder: VYK records there where it last wrote its files. This
// program only reads it.
inline const QString kVykPathTable = QStringLiteral("Ext_Pfad__z__KO.dbf");
// VYK's path: Daten, trimmed, of the first record whose KO_VYK is exactly "VYK" and whose Zweck
// is exactly "PFAD" (both trimmed). Empty when the table or the record is missing, or the table
// cannot be read (VYK has named no path then).
QString vykPath(const QString& sharedFolder);

// The 40 fields in stored order: the 22 slot fields of zeit, then the player and partner data.
const dbf::Structure& extKoFeldStructure();

// The name part of a discipline's file: its name without surrounding blanks, in capitals, with
// every blank and every character that cannot stand in a file name ("/" among them) as "_".
// "Herren A/B" gives "HERREN_A_B".
QString bracketFileNamePart(const QString& disciplineName);
// The file's name: code, "__", the name part and ".DBF" ("E_C__JUNGEN_U15.DBF").
QString bracketFileName(const QString& code, const QString& disciplineName);
// The older form, still read and never written: the code alone ("E_C.DBF").
QString olderBracketFileName(const QString& code);

// What a file carries beyond the fields every file has, read from its field names (letter case
// aside): a field beginning "TTR" (ratings, birth years and the partner's federation number),
// one beginning "PNAME" (the sex mark and the partner fields: this program's seeding page) and
// one beginning "NACHNAME" (the surname alone: a newer VYK).
struct VersionSigns {
    bool ratings = false;
    bool partners = false;
    bool surname = false;
};
VersionSigns versionSigns(const dbf::Table& file);

// The file's rows for a field: one record per slot of the work copy (zeit's first 22 fields,
// any further fields ignored), in record order, free slots included. The player fields of a slot
// with a number come from the participant of that number in teiln (marked participants too):
// surname (the slot's text when the surname is empty), first name, club, association (its first
// four characters), sex mark, federation number, rating, birth year, and the discipline's age
// group; a number that no participant bears gives only the slot's text as the surname. A
// partner's fields likewise when the slot has a partner number and the partner is found.
// Returns a temporary table (held in memory only).
dbf::TablePtr buildBracketFile(const dbf::Table& work, const dbf::Table& teiln, const QString& disciplineName);

}  // namespace exchange
