// File names without regard to case: the one resolver used for open, create, rename and delete,
// so that a folder never holds two spellings of one table.
#pragma once

#include <QString>

namespace dbf {

// The path of a file in its folder as spelled on disk; when no spelling exists, the path as given.
QString resolvePath(const QString& path);
// The same file with another extension (".fpt", ".cdx"), resolved the same way.
QString withExtension(const QString& path, const QString& extension);
// Deletes a file found without regard to case; true when it is gone afterwards.
bool removeFile(const QString& path);
bool fileExists(const QString& path);  // without regard to case
// Renames a file found without regard to case. A target present in another spelling keeps its
// spelling and is replaced; a target that differs from the source only in case is the source
// itself (nothing happens). False when the source is missing or the rename fails.
bool renameFile(const QString& from, const QString& to);

}  // namespace dbf
