// Names that come from the operator or from tables (a discipline's name, a typed folder) become
// file names only through here, so that a name never leaves the folder it is meant for or
// names a file that Windows cannot hold.
#pragma once

#include <QString>

namespace store {

// Whether the character cannot stand in a file name on Windows (or Linux): control characters
// and / \ : * ? " < > |.
bool isForbiddenInFileName(QChar c);

// The longest name the program builds for a file, extension included.
inline constexpr int kMaxFileNameLength = 200;

// Whether Windows takes the name for a device: its stem (before the first dot, in any case) is
// CON, PRN, AUX, NUL, COM1 to COM9 or LPT1 to LPT9.
bool isReservedName(const QString& name);

// The name, followed by the extension (given with its dot, or empty), as one safe file-name
// component: every forbidden character becomes "_"; trailing dots and blanks, which Windows
// drops, become "_" too (at the end of the name when no extension follows), and "." or ".."
// become "_"; a device name gets "_" after its stem
// ("CON" -> "CON_", "nul.dbf" -> "nul_.dbf"); a name longer than kMaxFileNameLength is cut
// before the extension. Ordinary names come back unchanged.
QString safeFileName(const QString& name, const QString& extension = {});

}  // namespace store
