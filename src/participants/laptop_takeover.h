// Taking over another laptop's participants or disciplines (tln_disz_extern_laden). Every
// laptop running this program keeps copies of its tables in its shared folder; the operator
// picks a table in the other laptop's shared folder over the network, and that laptop's
// "_Ext_ko_Teiln.dbf" or "_Ext_ko_Disz.dbf" then replaces the own ko_teiln or ko_disz whole:
// nothing is matched or merged.
//
// The other laptop's file is only read. It is taken into memory, checked and brought to the
// current structure there before anything is replaced; a damaged or foreign table is refused
// with a box and the own table stays byte for byte as it was. The own table is replaced in one
// whole-file write (a temporary file and a rename), never half. Afterwards the participant
// indexes, or the disciplines' bracket flags and champions, are made to fit this machine, and
// the copies for the results display, VYK and the other laptops are written again at once.
#pragma once

#include "platform/network_mounts.h"
#include "store/env.h"
#include "store/extern_copy.h"

#include <QString>

#include <functional>

namespace participants {

struct TakeoverContext : store::Env {
    QString ownNetworkName;  // empty: the computer has none, and nothing is taken
    QString& extern_path;    // the other laptop's folder as last accepted (oFSet.extern_path)
    // Where the file behind a network path is read: the path itself where the system reaches
    // network paths (Windows); the tests point it into a folder. Empty = the path itself.
    std::function<QString(const QString& networkPath)> reach = {};
    store::ExternWriter writer = store::writeExternFile;  // the shared copies afterwards
    // The system's mount table, for the folders of network file systems on systems without
    // network paths; the tests give one of their own.
    std::function<QByteArray()> mountTable = platform::mountTable;
};

// The file names the callers give: the participants are meant when the name is
// "_Ext_ko_Teiln.dbf" letter case aside, any other name means the disciplines.
inline const QString kExtTeiln = QStringLiteral("_Ext_ko_teiln.dbf");
inline const QString kExtDisz = QStringLiteral("_Ext_ko_disz.dbf");

// The whole operation: the folder chosen in a file dialog and checked (another computer's
// network share named "EXTERNE_v_ERGEBNISANZEIGE..."), the file found and its date checked,
// then get_ko_teilnehmer or get_ko_disz. Every refusal is a box; nothing is replaced then.
// Where the system has no network paths, a folder on a mounted network file system is a
// network folder too, on the computer the mount comes from (platform/network_mounts.h).
void tln_disz_extern_laden(TakeoverContext& ctx, const QString& fileName);

// The file at the network path replaces ko_teiln (without the records marked as withdrawn),
// after the operator's Yes; the participant indexes are rebuilt. True when replaced.
bool get_ko_teilnehmer(TakeoverContext& ctx, const QString& path);
// The file at the network path replaces ko_disz after the operator's Yes; the bracket flags and
// champions then follow this machine's brackets. True when replaced.
bool get_ko_disz(TakeoverContext& ctx, const QString& path);

}  // namespace participants
