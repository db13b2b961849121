// The file format: the header and its field descriptors read and checked before anything is
// trusted (a file that contradicts itself is refused whole), the side file's header and
// pointers checked against its size, and the bytes of a new table's header and side file.
#include "dbf/table.h"

#include "dbf/codepage.h"
#include "dbf/internal.h"
#include "dbf/names.h"
#include "platform/file_io.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <set>

namespace dbf {

using namespace detail;

namespace {

// For a file that passed as a table but contradicts itself; NotATable is kept for files refused by
// their kind or size. It never returns, so the checks below carry on without an else.
[[noreturn]] void damaged(const QString& file, const QString& why) {
    throw Error(ErrorKind::Damaged, QStringLiteral("Die Tabelle %1 ist beschädigt: %2").arg(baseName(file), why), file);
}

// Tests the first byte only. The list includes 0x83, 0x8B, 0x8E and 0xCB, whose memo fields
// attachSideFile refuses later, so the header of such a table can still be read.
bool knownFileType(quint8 t) {
    switch (t) {
    case 0x02:
    case 0x03:
    case 0x04:
    case 0x05:
    case 0x30:
    case 0x31:
    case 0x32:
    case 0x43:
    case 0x63:
    case 0x7B:
    case 0x83:
    case 0x8B:
    case 0x8E:
    case 0xCB:
    case 0xE5:
    case 0xF5:
    case 0xFB: return true;
    default: return false;
    }
}

// Shared by reading and creating, so a change here affects both. parseHeader accepts wider text
// fields on top of this, and validateStructure narrows memo fields further. The two memo widths
// are the two pointer forms memoBlock decodes: 4 bytes binary or 10 characters of text.
bool widthFits(char type, int width) {
    switch (type) {
    case 'C': return width >= 1 && width <= 254;
    case 'N':
    case 'F': return width >= 1 && width <= 20;
    case 'L': return width == 1;
    case 'D': return width == 8;
    case 'T':
    case 'B':
    case 'Y': return width == 8;
    case 'I': return width == 4;
    case 'M':
    case 'W':
    case 'G': return width == 4 || width == 10;
    case '0': return width >= 1;  // the hidden null-flags column of newer files
    default: return false;
    }
}

}  // namespace

namespace detail {

// The year goes into one byte as the years since 1900, so 2024 is stored as 124.
void headerDate(char* h) {
    QDate d = QDate::currentDate();
    h[1] = char(d.year() - 1900);
    h[2] = char(d.month());
    h[3] = char(d.day());
}

// Walks the 32-byte descriptors up to the 0x0D mark, adding up the widths as it goes, then holds
// the sum against the stored record length and the record count against fileSize. fileSize is
// passed separately because bytes may hold the header alone.
Table::Parsed parseHeader(const QByteArray& bytes, qint64 fileSize, const QString& file) {
    Table::Parsed p;
    // The smallest possible table: 32 bytes of header, one descriptor of 32 and the end mark, 65
    // in all. The fixed positions read below rely on it.
    if (fileSize < 32 + 32 + 1 || bytes.size() < 32 + 32 + 1)
        throw Error(ErrorKind::NotATable,
                    QStringLiteral("Die Datei %1 ist keine Tabelle (zu kurz).").arg(baseName(file)), file);
    const char* b = bytes.constData();
    p.fileType = quint8(b[0]);
    if (!knownFileType(p.fileType))
        throw Error(ErrorKind::NotATable,
                    QStringLiteral("Die Datei %1 ist keine Tabelle (unbekannte Kennung %2).")
                        .arg(baseName(file))
                        .arg(p.fileType, 2, 16, QLatin1Char('0')),
                    file);
    const quint32 count = le32(b + 4);
    p.headerLength = le16(b + 8);
    p.recordLength = le16(b + 10);
    p.tableFlags = quint8(b[28]);
    p.codePage = quint8(b[29]);
    // The second test covers a header that was read short; without it the field loop could run
    // past the end of bytes.
    if (p.headerLength > fileSize || p.headerLength > bytes.size())
        damaged(file, QStringLiteral("der Kopf ist länger als die Datei"));
    int pos = 32;
    // Fields start at byte 1 of a record because byte 0 holds the deletion mark.
    int offset = 1;
    while (true) {
        // Checked before b[pos] is read. The second check below makes sure that a whole descriptor
        // lies inside the header before its bytes are used.
        if (pos >= p.headerLength) damaged(file, QStringLiteral("die Feldliste ist nicht abgeschlossen"));
        if (b[pos] == 0x0D) break;
        if (pos + 32 > p.headerLength) damaged(file, QStringLiteral("die Feldliste ist nicht abgeschlossen"));
        const char* d = b + pos;
        int nameLen = 0;
        while (nameLen < 11 && d[nameLen] != 0) ++nameLen;
        FieldDef f;
        f.name = fromCp1252(d, nameLen).trimmed();
        f.type = d[11];
        f.width = quint8(d[16]);
        f.decimals = quint8(d[17]);
        // Width 44 with decimals 1 becomes 44 + 1 * 256 = 300. For types 0x30 to 0x32 the byte is
        // left as a decimals count.
        if (f.type == 'C' && f.decimals != 0 && p.fileType != 0x30 && p.fileType != 0x31 && p.fileType != 0x32) {
            // older writers keep the high byte of a long text width here
            f.width += f.decimals * 256;
            f.decimals = 0;
        }
        if (f.name.isEmpty()) damaged(file, QStringLiteral("ein Feld hat keinen Namen"));
        // The extra condition lets through the long text widths built above, which widthFits would
        // refuse beyond 254. Their largest value is 255 + 255 * 256 = 65535.
        if (!widthFits(f.type, f.width) && !(f.type == 'C' && f.width <= 65535 && f.width > 0))
            damaged(file, QStringLiteral("das Feld %1 hat den unbekannten Typ '%2' oder die Breite %3")
                              .arg(f.name, QString(QChar(f.type)))
                              .arg(f.width));
        // Zero decimals pass at any width, so a number of width 1 is fine, while width 5 with 5
        // decimals is refused.
        if ((f.type == 'N' || f.type == 'F') && f.decimals >= f.width && f.decimals != 0)
            damaged(file, QStringLiteral("das Feld %1 hat mehr Nachkommastellen als Stellen").arg(f.name));
        p.offsets.push_back(offset);
        offset += f.width;
        p.fields.push_back(f);
        pos += 32;
    }
    if (p.fields.empty()) damaged(file, QStringLiteral("die Tabelle hat keine Felder"));
    // A text field of 10 and a number of 8 give 1 + 10 + 8 = 19. Any other stored length would
    // make the offsets and the step from record to record disagree.
    if (offset != p.recordLength)
        damaged(file,
                QStringLiteral("die Satzlänge %1 passt nicht zu den Feldern (%2)").arg(p.recordLength).arg(offset));
    if (p.headerLength < 32 + 32 * int(p.fields.size()) + 1)
        damaged(file, QStringLiteral("die Kopflänge passt nicht zu den Feldern"));
    // Computed in 64 bits, since a 32-bit count times the record length can exceed an int. A
    // header of 296 bytes and 1000 records of 19 need 19296 bytes; a longer file is accepted.
    const qint64 need = qint64(p.headerLength) + qint64(count) * p.recordLength;
    if (need > fileSize) damaged(file, QStringLiteral("die Satzanzahl %1 reicht über das Dateiende").arg(count));
    p.count = int(count);
    p.header = bytes.left(p.headerLength);
    return p;
}

void checkLimits(const Table::Parsed& p, const ReadLimits& limits, const QString& file) {
    if (p.count > limits.records)
        throw Error(ErrorKind::NotATable,
                    QStringLiteral("Die Datei %1 ist keine Tabelle dieser Art: sie hat %2 Sätze, höchstens %3 sind "
                                   "möglich.")
                        .arg(baseName(file))
                        .arg(p.count)
                        .arg(limits.records),
                    file);
}

// Takes the size instead of the bytes, so it can be asked before the contents are copied.
void checkMemoSize(qint64 size, const ReadLimits& limits, const QString& file) {
    if (size > limits.memoBytes)
        throw Error(ErrorKind::NotATable,
                    QStringLiteral("Die Memodatei der Tabelle %1 ist zu groß: %2 Bytes, höchstens %3 sind möglich.")
                        .arg(baseName(file))
                        .arg(size)
                        .arg(limits.memoBytes),
                    file);
}

// The order matters: the limits are checked before records or side file are copied, and
// attachSideFile comes last because it follows the pointers in p.data.
Table::Parsed parseBytes(const QByteArray& bytes, const QByteArray* fpt, const QString& file, bool memo,
                         const ReadLimits& limits) {
    Table::Parsed p = parseHeader(bytes, bytes.size(), file);
    checkLimits(p, limits, file);
    // A side file next to a table without memo fields is ignored, whatever its size.
    if (fpt && memo && hasMemoField(p.fields)) checkMemoSize(fpt->size(), limits, file);
    p.data = bytes.mid(p.headerLength, qsizetype(p.count) * p.recordLength);
    if (memo) attachSideFile(p, fpt, file);
    return p;
}

QByteArray readHeaderBytes(QFile& f) {
    QByteArray head = platform::fileIo().read(f, 0, 32);
    // A stored header length of 296 asks for 264 more bytes. qMax keeps a length below 32 from
    // turning negative; parseHeader then refuses the short result.
    if (head.size() == 32) head += platform::fileIo().read(f, -1, qMax(0, int(le16(head.constData() + 8)) - 32));
    return head;
}

bool hasMemoField(const Structure& fields) {
    return std::any_of(fields.begin(), fields.end(), [](const FieldDef& f) { return isMemoType(f.type); });
}

// Needs p.data filled, as it checks the pointers of all records, deleted ones included. Without
// memo fields it leaves p.fpt empty and the block size at its default.
void attachSideFile(Table::Parsed& p, const QByteArray* fpt, const QString& file) {
    const bool hasMemo = hasMemoField(p.fields);
    // Tested before the missing side file, so a dBase memo table is reported as unsupported and
    // not as lacking its memo file.
    if (hasMemo && usesDbtMemo(p.fileType))
        throw Error(ErrorKind::NotATable,
                    QStringLiteral("Die Tabelle %1 hat Memofelder im dBase-Format (.dbt), die nicht gelesen werden.")
                        .arg(baseName(file)),
                    file);
    if (hasMemo) {
        if (!fpt)
            throw Error(ErrorKind::MemoMissing,
                        QStringLiteral("Zur Tabelle %1 fehlt die Memodatei.").arg(baseName(file)), file);
        p.fpt = *fpt;
        if (p.fpt.size() < kFptHeader)
            throw Error(ErrorKind::MemoMissing,
                        QStringLiteral("Die Memodatei der Tabelle %1 ist beschädigt (zu kurz).").arg(baseName(file)),
                        file);
        const char* m = p.fpt.constData();
        // Stored high byte first, unlike the numbers in the table's header.
        p.blockSize = (quint8(m[6]) << 8) | quint8(m[7]);
        // With a block size of 1 a pointer is simply a byte position.
        if (p.blockSize == 0) p.blockSize = 1;  // some writers store byte-sized blocks so
        // every pointer must lead to a block inside the side file
        for (int r = 0; r < p.count; ++r) {
            const char* rec = p.data.constData() + qsizetype(r) * p.recordLength;
            for (size_t i = 0; i < p.fields.size(); ++i) {
                const FieldDef& f = p.fields[i];
                if (!isMemoType(f.type)) continue;
                bool ok = true;
                const quint32 block = memoBlock(rec + p.offsets[i], f.width, &ok);
                if (!ok) damaged(file, QStringLiteral("ein Memoverweis ist keine Zahl"));
                // Zero, or a blank pointer, means an empty memo.
                if (block == 0) continue;
                const qint64 at = qint64(block) * p.blockSize;
                // With blocks of 64 bytes, block 7 starts at 448 and is refused, while block 8
                // starts at 512, right behind the header.
                if (at < kFptHeader && p.blockSize >= kFptHeader / 8) {
                    // a block inside the header is a contradiction
                    damaged(file, QStringLiteral("ein Memoverweis zeigt in den Kopf der Memodatei"));
                }
                // A block begins with 8 bytes, type and length, which must be present before the
                // length is read. Table::readBlob returns an empty blob for a pointer that fails
                // these tests, so damage missed here would look like an empty memo.
                if (at + 8 > p.fpt.size())
                    throw Error(ErrorKind::MemoMissing,
                                QStringLiteral("Die Memodatei der Tabelle %1 ist beschädigt (Satz %2, Feld %3).")
                                    .arg(baseName(file))
                                    .arg(r + 1)
                                    .arg(f.name),
                                file);
                const quint32 len = be32(p.fpt.constData() + at + 4);
                // Block 8 of 64 bytes with length 100 needs 512 + 8 + 100 = 620 bytes. The 64-bit
                // sum cannot wrap for a huge length.
                if (at + 8 + qint64(len) > p.fpt.size())
                    throw Error(ErrorKind::MemoMissing,
                                QStringLiteral("Die Memodatei der Tabelle %1 ist beschädigt (Satz %2, Feld %3).")
                                    .arg(baseName(file))
                                    .arg(r + 1)
                                    .arg(f.name),
                                file);
            }
        }
    }
}

// Expects a structure that passed validateStructure, and a recordLength of 1 plus all widths;
// parseHeader refuses the file otherwise. Bytes not set here stay zero.
QByteArray newHeader(const Structure& fields, int count, int recordLength, bool memo) {
    QByteArray h(headerLengthFor(int(fields.size())), '\0');
    char* d = h.data();
    d[0] = char(0x30);
    headerDate(d);
    putLe32(d + 4, quint32(count));
    putLe16(d + 8, quint32(h.size()));
    putLe16(d + 10, quint32(recordLength));
    d[28] = memo ? 0x02 : 0x00;
    d[29] = 0x03;
    int pos = 32;
    int offset = 1;
    for (const FieldDef& f : fields) {
        // Ten bytes at most, so the eleventh stays zero and ends the name for parseHeader.
        QByteArray n = toCp1252(upperName(f.name)).left(10);
        std::memcpy(d + pos, n.constData(), size_t(n.size()));
        d[pos + 11] = f.type;
        // parseHeader does not read this offset but adds up the widths itself, so both must count
        // from 1 in field order.
        putLe32(d + pos + 12, quint32(offset));
        d[pos + 16] = char(f.width);
        d[pos + 17] = char(f.decimals);
        if (isMemoType(f.type)) d[pos + 18] = 0x04;  // binary column
        offset += f.width;
        pos += 32;
    }
    d[pos] = 0x0D;
    return h;
}

// The first four bytes hold the next free block, rounded up past the header: 512 / 64 gives 8, and
// blocks of 100 give 6. appendBlock starts from this number. blockSize must not be zero and must
// fit in 16 bits.
QByteArray newFpt(int blockSize) {
    QByteArray m(kFptHeader, '\0');
    putBe32(m.data(), quint32((kFptHeader + blockSize - 1) / blockSize));
    m[6] = char((blockSize >> 8) & 0xFF);
    m[7] = char(blockSize & 0xFF);
    return m;
}

// Stricter than reading: text stops at 254, memo pointers must be 4 bytes wide and the hidden type
// '0' is refused. Names are compared in upper case, so "Name" and "NAME" count as duplicates.
void validateStructure(const Structure& fields, const QString& file) {
    if (fields.empty())
        throw Error(ErrorKind::Damaged,
                    QStringLiteral("Die Tabelle %1 braucht mindestens ein Feld.").arg(baseName(file)), file);
    std::set<QString> seen;
    for (const FieldDef& f : fields) {
        if (f.name.isEmpty() || toCp1252(f.name).size() > 10 || !widthFits(f.type, f.width) ||
            (isMemoType(f.type) && f.width != 4) || f.type == '0' || !seen.insert(upperName(f.name)).second)
            throw Error(ErrorKind::Damaged,
                        QStringLiteral("Ungültige Felddefinition %1 für die Tabelle %2.").arg(f.name, baseName(file)),
                        file);
    }
}

}  // namespace detail

// Neither records nor side file are read and no limits apply, so a table whose memo file is
// missing can still be inspected.
HeaderInfo Table::readHeader(const QString& rawPath) {
    const QString path = resolvePath(rawPath);
    QFile f(path);
    // Any failed open of an existing file is reported as InUse.
    if (!platform::fileIo().open(f, QIODevice::ReadOnly))
        throw Error(QFile::exists(path) ? ErrorKind::InUse : ErrorKind::NotFound,
                    QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(QFileInfo(rawPath).fileName()), path);
    const Parsed p = parseHeader(readHeaderBytes(f), f.size(), path);
    HeaderInfo h;
    h.fileType = p.fileType;
    h.recordCount = p.count;
    h.headerLength = p.headerLength;
    h.recordLength = p.recordLength;
    h.tableFlags = p.tableFlags;
    h.fields = p.fields;
    return h;
}

}  // namespace dbf
