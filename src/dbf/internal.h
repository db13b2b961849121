// What the engine's own files share and callers never see: the byte order of the file format,
// the side file's pointers, the parse result, the open file handle and the helpers that more
// than one of the engine's files call. Callers include dbf/table.h only.
#pragma once

#include "dbf/table.h"

#include <QFile>

#include <memory>
#include <vector>

namespace dbf {

namespace detail {

inline constexpr int kFptHeader = 512;
inline constexpr int kDefaultBlockSize = 64;
inline constexpr quint32 kBlobTypeBinary = 0;
inline constexpr quint32 kBlobTypeText = 1;

inline quint16 le16(const char* p) { return quint16(quint8(p[0]) | (quint8(p[1]) << 8)); }
inline quint32 le32(const char* p) {
    return quint32(quint8(p[0])) | (quint32(quint8(p[1])) << 8) | (quint32(quint8(p[2])) << 16) |
           (quint32(quint8(p[3])) << 24);
}
inline quint32 be32(const char* p) {
    return (quint32(quint8(p[0])) << 24) | (quint32(quint8(p[1])) << 16) | (quint32(quint8(p[2])) << 8) |
           quint32(quint8(p[3]));
}
inline void putLe16(char* p, quint32 v) {
    p[0] = char(v & 0xFF);
    p[1] = char((v >> 8) & 0xFF);
}
inline void putLe32(char* p, quint32 v) {
    for (int i = 0; i < 4; ++i) p[i] = char((v >> (8 * i)) & 0xFF);
}
inline void putBe32(char* p, quint32 v) {
    for (int i = 0; i < 4; ++i) p[i] = char((v >> (8 * (3 - i))) & 0xFF);
}

inline bool isMemoType(char t) { return t == 'M' || t == 'W' || t == 'G'; }

// The side file's block a memo or blob pointer names; 0 for none. Some writers leave the
// pointer of a new record blank. ok is false for a text pointer that is no number.
inline quint32 memoBlock(const char* p, int width, bool* ok = nullptr) {
    if (ok) *ok = true;
    const QByteArray raw(p, width);
    if (raw.trimmed().isEmpty()) return 0;
    if (width == 4) return le32(p);
    bool good = false;
    const quint32 block = raw.trimmed().toUInt(&good);
    if (ok) *ok = good;
    return good ? block : 0;
}

// Side files in the dBase format (.dbt) instead of the FoxPro one.
inline bool usesDbtMemo(quint8 fileType) {
    return fileType == 0x83 || fileType == 0x8B || fileType == 0x8E || fileType == 0xCB;
}

}  // namespace detail

struct FileHandle {
    QFile file;
};

// The contents of a file after checking.
struct Table::Parsed {
    quint8 fileType = 0x30;
    quint8 tableFlags = 0;
    quint8 codePage = 0x03;
    int headerLength = 0;
    int recordLength = 1;
    int count = 0;
    Structure fields;
    std::vector<int> offsets;
    QByteArray header;
    QByteArray data;
    QByteArray fpt;
    int blockSize = detail::kDefaultBlockSize;
};

namespace detail {

// Field names in upper case, one character for one ("ß" has no capital in the code page).
QString upperName(const QString& name);

// The file name for messages; "(temporär)" for a table held in memory only.
QString baseName(const QString& nameForMessages);

// Today's date into a header's bytes 1..3.
void headerDate(char* h);

// The German collation of tags and queries.
QCollator& germanCollator();

// The format (format.cpp).
// memo = false: the header and records only, without looking at the side file.
Table::Parsed parseBytes(const QByteArray& bytes, const QByteArray* fpt, const QString& file, bool memo = true,
                         const ReadLimits& limits = {});
// The header and field list alone, from the file's first bytes (its header, or the whole file
// when that is shorter), checked against the file's size; the records are not read.
Table::Parsed parseHeader(const QByteArray& head, qint64 fileSize, const QString& file);
// The first bytes of an open file up to the end of the header its bytes 8..9 name.
QByteArray readHeaderBytes(QFile& f);
// Throws Error(NotATable) for a table of more records, or a side file of more bytes, than the
// limits allow.
void checkLimits(const Table::Parsed& p, const ReadLimits& limits, const QString& file);
void checkMemoSize(qint64 size, const ReadLimits& limits, const QString& file);
// Whether a field is a memo or blob column.
bool hasMemoField(const Structure& fields);
// The side file of a parsed header (nullptr: none on disk), checked against the records'
// pointers. Throws Error (MemoMissing, NotATable for dBase memos, Damaged).
void attachSideFile(Table::Parsed& p, const QByteArray* fpt, const QString& file);
QByteArray newHeader(const Structure& fields, int count, int recordLength, bool memo);
QByteArray newFpt(int blockSize);
// Throws Error(Damaged) for a structure this engine does not create.
void validateStructure(const Structure& fields, const QString& file);

// An open file under the operating system's lock (table.cpp). Throws Error (NotFound, InUse).
std::unique_ptr<FileHandle> openHandleAt(const QString& path, bool writable, OpenMode mode);

// Every in-place write of the engine goes through here (records.cpp), a write at a position of
// the file interface (platform/file_io.h). False when the seek or the write failed.
bool writeAt(QFile& f, qint64 pos, const char* data, qint64 length);
// The error of an in-place write of the table at path that failed.
Error tableWriteError(const QString& path);
// The error of a failed in-place write, its sentence followed by the German reason where the
// system gave one ("…: Der Datenträger ist voll."); file is the file written, when not the table.
Error writeError(QString sentence, const QString& table, const QString& file = {});

// Adds a block to the side file's bytes and returns its number (memo.cpp).
quint32 appendBlock(QByteArray& fpt, int blockSize, const QByteArray& data, quint32 type);

// The records a cursor would see, in the order of the key (query.cpp).
std::vector<int> selectRows(const Table& from, const Predicate& where, const KeyFn& order, Collation collation,
                            bool descending);

}  // namespace detail
}  // namespace dbf
