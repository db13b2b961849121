// Names that come from the operator or from tables (a discipline's name, a typed folder) become
// file names only through here, so that a name never leaves the folder it is meant for or
// names a file that Windows cannot hold.
#pragma once

#include <QString>

namespace store {

// Whether the character cannot stand in a file name on Windows (or Linux): control characters
// and / \ : * ? " < > |.
bool isForbiddenInFileName(QChar c);

// The name as one safe file-name component: every forbidden character becomes "_"; trailing
// dots and blanks, which Windows drops, become "_" too, and "." or ".." become "_". Ordinary
// names come back unchanged.
QString safeFileName(const QString& name);

}  // namespace store
