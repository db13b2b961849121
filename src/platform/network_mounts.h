// Network folders that the system reaches through a mounted network file system. On Windows
// another computer's shared folder is a network path "\\computer\share" (a drive letter mapped
// to a share counts as no network folder); other systems have no such paths and reach it
// through a mount, e.g. of "//PC2/EXTERNE_v_ERGEBNISANZEIGE" on /mnt/pc2. There the system's
// mount table tells whether a folder lies on a network file system (cifs, smb3, nfs, nfs4,
// fuse.sshfs) and which computer it is on. Only mountTable() reads the system; the rules work
// on the table's text they are given.
#pragma once

#include "platform/system.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace platform {

struct Mount {
    QString source;  // "//PC2/share", "PC2:/export", "desk@PC2:/home/desk"
    QString folder;  // where it is mounted
    QString type;    // "cifs", "nfs4", ...
};

// This system's mount table (/proc/self/mounts); empty where there is none.
QByteArray mountTable();
// The entries of a mount table in that format: one mount a line, its fields separated by blanks,
// blanks, tabs, line breaks and backslashes inside a field written as octal escapes ("\040").
std::vector<Mount> parseMountTable(const QByteArray& table);

// A folder on another computer: that computer and the folder as it shares it, the path after
// the computer's name ("/EXTERNE_v_ERGEBNISANZEIGE" for "\\PC2\EXTERNE_v_ERGEBNISANZEIGE" and
// for a mount of "//PC2/EXTERNE_v_ERGEBNISANZEIGE", "/export/ko" for "PC4:/export/ko").
struct NetworkFolder {
    QString computer;  // empty: no network folder
    QString shared;
};

// What a mount's source names: "//PC2/share" and "\\PC2\share" give PC2 and "/share", so do
// "PC2:/share" and "desk@PC2:/share" (a user before "@" aside); "[fe80::2]:/export" gives the
// address. No computer when the source names none ("/dev/sda1", "tmpfs").
NetworkFolder mountSource(const QString& source);

// The network folder the folder is: a network path's computer part and the rest; on systems
// other than Windows also a folder on a network file system, on the computer of the innermost
// mount that holds it, with the folder's part below the mount added to the mount's own path.
// No computer for any other folder.
NetworkFolder networkFolderOf(const QString& folder, const std::vector<Mount>& mounts, System system = kThisSystem);

// The server part of a path in a network folder as the operator reads it, "\\PC2\": a network
// path's own server part (serverPart), or the mount's computer written so. Any other path's
// server part as serverPart gives it.
QString networkServerPart(const QString& path, const std::vector<Mount>& mounts, System system = kThisSystem);

}  // namespace platform
