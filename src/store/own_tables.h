// Tables that come from elsewhere (a backup, another laptop) to take the place of the program's
// own. Before anything is replaced, each must be a table of this program: it reads as a table,
// holds the fields by which the program finds its records, with their types, and has a
// structure that the start's check brings up to date. A file that fails is refused with two
// boxes and nothing is replaced; looking changes nothing.
#pragma once

#include <QString>
#include <QStringView>

#include <vector>

namespace dbf {
class Table;
struct ReadLimits;
}  // namespace dbf
namespace platform {
class Desk;
}  // namespace platform

namespace store {

struct KeyField {
    const char16_t* name;
    char type;
};

// The key fields of the named table; none for a table the store does not define (ttr_Tabelle,
// whose fields follow the ranking list it was made from).
const std::vector<KeyField>& keyFields(QStringView table);
bool hasKeyFields(const dbf::Table& t, QStringView table);

// Whether the file at path is a table of this program of the named kind: it reads as a table
// (with its memo file) within the limits of its kind, has the key fields, and the structure
// check could bring it to the current structure. Nothing is written.
bool isOwnTable(const QString& path, const QString& table);
// Whether the table file at path (with its memo file) is no larger than a table of the named
// kind can be, by its header and the files' sizes alone: checked before a file from a stick is
// copied, so that a sparse file of millions of records is never copied out.
bool withinOwnLimits(const QString& path, const QString& table);

// The sizes withinOwnLimits judges: the header's counts and what the files hold on disk.
struct TableFileSizes {
    int recordCount = 0, headerLength = 0, recordLength = 0;
    qint64 fileBytes = 0;
    qint64 memoBytes = -1;  // -1: no memo file
};
// Whether a table file of these sizes fits the limits: no more records than its kind may
// hold, no more bytes than its header accounts for (with room for the end mark and a writer's
// padding), and a memo file no larger than its kind's.
bool fitsLimits(const TableFileSizes& sizes, const dbf::ReadLimits& limits);

// The refusal: "'<file>' ist keine Tabelle dieses KO-Programms oder beschädigt." with "Es wurde
// nichts ersetzt.", then "Vorgang abgebrochen !".
void refuseForeignTable(platform::Desk& desk, const QString& path);

}  // namespace store
