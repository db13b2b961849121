// Field descriptors and the error type of the table engine.
#pragma once

#include <QString>

#include <stdexcept>
#include <vector>

namespace dbf {

// One column of a table as stored in the header.
//  C text, N number, L logical, D date, T date-time (8 bytes), W blob (4 bytes into the .fpt).
//  Read only: M memo, I integer, B double, Y currency, F float, G general.
struct FieldDef {
    QString name;  // upper case in the file; matched without regard to case
    char type = 'C';
    int width = 1;
    int decimals = 0;
};

using Structure = std::vector<FieldDef>;

// Convenience builders for the table definitions.
inline FieldDef C(const QString& n, int w) { return {n, 'C', w, 0}; }
inline FieldDef N(const QString& n, int w, int d = 0) { return {n, 'N', w, d}; }
inline FieldDef L(const QString& n) { return {n, 'L', 1, 0}; }
inline FieldDef D(const QString& n) { return {n, 'D', 8, 0}; }
inline FieldDef T(const QString& n) { return {n, 'T', 8, 0}; }
inline FieldDef W(const QString& n) { return {n, 'W', 4, 0}; }

// Header length this engine writes: 32 + 32 per field + terminator + 263-byte backlink.
inline int headerLengthFor(int fieldCount) { return 32 + 32 * fieldCount + 264; }

// What went wrong; the numbers follow the classic run-time error numbers that the
// error boxes show ("Fehlernummer: ...").
enum class ErrorKind {
    NotFound = 1,      // file does not exist
    NotATable = 15,    // not a table of this format
    Damaged = 2091,    // the file contradicts itself
    MemoMissing = 41,  // side file missing or invalid
    InUse = 1705,      // another program holds the file
    Io = 1104,         // reading or writing failed
    NoSuchField = 12,  // programming error: unknown field name
    NoSuchTag = 1683,  // programming error: unknown tag
    BadRecord = 5,     // record number out of range
};

class Error : public std::runtime_error {
public:
    Error(ErrorKind kind, const QString& message, const QString& file = {})
        : std::runtime_error(message.toStdString()), m_kind(kind), m_message(message), m_file(file) {}
    ErrorKind kind() const { return m_kind; }
    int number() const { return static_cast<int>(m_kind); }
    // German text for the operator.
    const QString& message() const { return m_message; }
    const QString& file() const { return m_file; }

private:
    ErrorKind m_kind;
    QString m_message;
    QString m_file;
};

}  // namespace dbf
