// The computer's own name on the local network and the network paths that may name it. The
// shared folder is shared for reading only, so nothing is ever written through a network path:
// a path "\\computer\share\..." that names this computer is turned into the local path first,
// and one that names another computer is refused by the caller. Only ownNetworkName() asks the
// system; everything else works on the names it is given, so the rules can be tried with any.
#pragma once

#include "platform/system.h"

#include <QString>

namespace platform {

// The computer's own network name; empty when the system gives none.
QString ownNetworkName();

// Whether the path is a network path: it begins with two separators ("\\" or, as Qt's file
// dialogs return them, "//").
bool isNetworkPath(const QString& path);

// The computer part of a network path: everything after the two separators up to the next
// separator (or the end). Empty when the path is no network path.
QString networkComputer(const QString& path);

// The server part of a path as the operator reads it: the path up to and including its third
// separator, with backslashes ("\\PC10\" for "//PC10/EXTERNE_v_ERGEBNISANZEIGE/x.dbf"); a path
// with fewer separators whole.
QString serverPart(const QString& path);

// Whether the network path names this computer: its whole computer part equals the own name,
// letter case aside. False without an own name and for a path that is no network path.
bool pointsToThisComputer(const QString& path, const QString& ownName);

// The local path that a network path to this computer stands for. On Windows "\\" and the
// computer's name are replaced by "C:" ("\\KO-LAPTOP\EXTERNE_v_ERGEBNISANZEIGE\x.dbf" becomes
// "C:\EXTERNE_v_ERGEBNISANZEIGE\x.dbf"). Elsewhere the share, the first folder after the
// computer's name, is the shared folder given, and the rest of the path lies under it (a path
// that climbs out of it with ".." comes back unchanged). Any other path comes back unchanged.
QString localPathOf(const QString& path, const QString& ownName, const QString& sharedFolder,
                    System system = kThisSystem);

}  // namespace platform
