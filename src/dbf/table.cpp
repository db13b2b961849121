#include "dbf/table.h"

#include "dbf/codepage.h"
#include "dbf/names.h"
#include "dbf/replace.h"
#include "platform/files.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <set>

namespace dbf {

struct FileHandle {
    QFile file;
};

namespace {

std::atomic<bool> g_hideDeleted{false};

constexpr int kFptHeader = 512;
constexpr int kDefaultBlockSize = 64;
constexpr quint32 kBlobTypeBinary = 0;
constexpr quint32 kBlobTypeText = 1;

quint16 le16(const char* p) { return quint16(quint8(p[0]) | (quint8(p[1]) << 8)); }
quint32 le32(const char* p) {
    return quint32(quint8(p[0])) | (quint32(quint8(p[1])) << 8) | (quint32(quint8(p[2])) << 16) |
           (quint32(quint8(p[3])) << 24);
}
quint32 be32(const char* p) {
    return (quint32(quint8(p[0])) << 24) | (quint32(quint8(p[1])) << 16) | (quint32(quint8(p[2])) << 8) |
           quint32(quint8(p[3]));
}
void putLe16(char* p, quint32 v) {
    p[0] = char(v & 0xFF);
    p[1] = char((v >> 8) & 0xFF);
}
void putLe32(char* p, quint32 v) {
    for (int i = 0; i < 4; ++i) p[i] = char((v >> (8 * i)) & 0xFF);
}
void putBe32(char* p, quint32 v) {
    for (int i = 0; i < 4; ++i) p[i] = char((v >> (8 * (3 - i))) & 0xFF);
}

bool isMemoType(char t) { return t == 'M' || t == 'W' || t == 'G'; }

QString baseName(const QString& nameForMessages) {
    QString n = QFileInfo(nameForMessages).fileName();
    return n.isEmpty() ? QStringLiteral("(temporär)") : n;
}

[[noreturn]] void damaged(const QString& file, const QString& why) {
    throw Error(ErrorKind::Damaged,
                QStringLiteral("Die Tabelle %1 ist beschädigt: %2").arg(baseName(file), why), file);
}

QByteArray readWholeFile(QFile& f) {
    f.seek(0);
    return f.readAll();
}

QCollator& germanCollator() {
    static QCollator c = [] {
        QCollator k{QLocale(QLocale::German, QLocale::Germany)};
        k.setCaseSensitivity(Qt::CaseInsensitive);
        k.setNumericMode(false);
        k.setIgnorePunctuation(false);
        return k;
    }();
    return c;
}

void headerDate(char* h) {
    QDate d = QDate::currentDate();
    h[1] = char(d.year() - 1900);
    h[2] = char(d.month());
    h[3] = char(d.day());
}

}  // namespace

void setHideDeleted(bool hide) { g_hideDeleted = hide; }
bool hideDeleted() { return g_hideDeleted; }

bool textMatches(QStringView text, QStringView wanted, Match mode) {
    if (mode == Match::Exact) return text == wanted;
    if (wanted.isEmpty()) return true;
    return text.size() >= wanted.size() && text.left(wanted.size()) == wanted;
}

QString rightAligned(long long number, int width) {
    return QString::number(number).rightJustified(width, QLatin1Char(' '));
}
QString zeroPadded(long long number, int width) {
    if (number < 0) return QLatin1Char('-') + QString::number(-number).rightJustified(width - 1, QLatin1Char('0'));
    return QString::number(number).rightJustified(width, QLatin1Char('0'));
}

// ---------------------------------------------------------------------------------------------
// Parsing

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
    int blockSize = kDefaultBlockSize;
};

namespace {

bool knownFileType(quint8 t) {
    switch (t) {
    case 0x02: case 0x03: case 0x04: case 0x05: case 0x30: case 0x31: case 0x32: case 0x43:
    case 0x63: case 0x7B: case 0x83: case 0x8B: case 0x8E: case 0xCB: case 0xE5: case 0xF5:
    case 0xFB:
        return true;
    default:
        return false;
    }
}

bool widthFits(char type, int width) {
    switch (type) {
    case 'C': return width >= 1 && width <= 254;
    case 'N': case 'F': return width >= 1 && width <= 20;
    case 'L': return width == 1;
    case 'D': return width == 8;
    case 'T': case 'B': case 'Y': return width == 8;
    case 'I': return width == 4;
    case 'M': case 'W': case 'G': return width == 4 || width == 10;
    case '0': return width >= 1;  // the hidden null-flags column of newer files
    default: return false;
    }
}

}  // namespace

// Whether the field list names a memo or blob column (a quick look before the full parse).
static bool needsSideFile(const QByteArray& bytes) {
    const int hl = bytes.size() >= 12 ? le16(bytes.constData() + 8) : 0;
    for (int pos = 32; pos + 32 <= std::min<qsizetype>(hl, bytes.size()); pos += 32) {
        if (bytes[pos] == 0x0D) break;
        if (isMemoType(bytes[pos + 11])) return true;
    }
    return false;
}

static Table::Parsed parseBytes(const QByteArray& bytes, const QByteArray* fpt, const QString& file);

// ---------------------------------------------------------------------------------------------
// Table

Table::Table() = default;
Table::~Table() = default;

void Table::adopt(Parsed&& p) {
    m_fileType = p.fileType;
    m_tableFlags = p.tableFlags;
    m_codePage = p.codePage;
    m_headerLength = p.headerLength;
    m_recordLength = p.recordLength;
    m_count = p.count;
    m_fields = std::move(p.fields);
    m_offsets = std::move(p.offsets);
    m_header = std::move(p.header);
    m_data = std::move(p.data);
    m_fpt = std::move(p.fpt);
    m_blockSize = p.blockSize;
    m_fieldIndex.clear();
    for (int i = 0; i < int(m_fields.size()); ++i) m_fieldIndex[m_fields[size_t(i)].name.toUpper()] = i;
}

Table::Parsed parseBytes(const QByteArray& bytes, const QByteArray* fpt, const QString& file) {
    Table::Parsed p;
    if (bytes.size() < 32 + 32 + 1)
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
    if (p.headerLength > bytes.size()) damaged(file, QStringLiteral("der Kopf ist länger als die Datei"));
    int pos = 32;
    int offset = 1;
    while (true) {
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
        if (f.type == 'C' && f.decimals != 0 && p.fileType != 0x30 && p.fileType != 0x31 && p.fileType != 0x32) {
            // older writers keep the high byte of a long text width here
            f.width += f.decimals * 256;
            f.decimals = 0;
        }
        if (f.name.isEmpty()) damaged(file, QStringLiteral("ein Feld hat keinen Namen"));
        if (!widthFits(f.type, f.width) && !(f.type == 'C' && f.width <= 65535 && f.width > 0))
            damaged(file, QStringLiteral("das Feld %1 hat den unbekannten Typ '%2' oder die Breite %3")
                              .arg(f.name, QString(QChar(f.type)))
                              .arg(f.width));
        if ((f.type == 'N' || f.type == 'F') && f.decimals >= f.width && f.decimals != 0)
            damaged(file, QStringLiteral("das Feld %1 hat mehr Nachkommastellen als Stellen").arg(f.name));
        p.offsets.push_back(offset);
        offset += f.width;
        p.fields.push_back(f);
        pos += 32;
    }
    if (p.fields.empty()) damaged(file, QStringLiteral("die Tabelle hat keine Felder"));
    if (offset != p.recordLength)
        damaged(file, QStringLiteral("die Satzlänge %1 passt nicht zu den Feldern (%2)").arg(p.recordLength).arg(offset));
    if (p.headerLength < 32 + 32 * int(p.fields.size()) + 1)
        damaged(file, QStringLiteral("die Kopflänge passt nicht zu den Feldern"));
    const qint64 need = qint64(p.headerLength) + qint64(count) * p.recordLength;
    if (need > bytes.size())
        damaged(file, QStringLiteral("die Satzanzahl %1 reicht über das Dateiende").arg(count));
    p.count = int(count);
    p.header = bytes.left(p.headerLength);
    p.data = bytes.mid(p.headerLength, qsizetype(count) * p.recordLength);

    bool hasMemo = false;
    for (const FieldDef& f : p.fields) hasMemo |= isMemoType(f.type);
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
        p.blockSize = (quint8(m[6]) << 8) | quint8(m[7]);
        if (p.blockSize == 0) p.blockSize = 1;  // some writers store byte-sized blocks so
        // every pointer must lead to a block inside the side file
        for (int r = 0; r < p.count; ++r) {
            const char* rec = p.data.constData() + qsizetype(r) * p.recordLength;
            for (size_t i = 0; i < p.fields.size(); ++i) {
                const FieldDef& f = p.fields[i];
                if (!isMemoType(f.type)) continue;
                quint32 block = 0;
                if (f.width == 4) {
                    block = le32(rec + p.offsets[i]);
                } else {
                    bool ok = false;
                    QByteArray t = QByteArray(rec + p.offsets[i], f.width).trimmed();
                    block = t.isEmpty() ? 0 : t.toUInt(&ok);
                    if (!t.isEmpty() && !ok) damaged(file, QStringLiteral("ein Memoverweis ist keine Zahl"));
                }
                if (block == 0) continue;
                const qint64 at = qint64(block) * p.blockSize;
                if (at < kFptHeader && p.blockSize >= kFptHeader / 8) {
                    // a block inside the header is a contradiction
                    damaged(file, QStringLiteral("ein Memoverweis zeigt in den Kopf der Memodatei"));
                }
                if (at + 8 > p.fpt.size())
                    throw Error(ErrorKind::MemoMissing,
                                QStringLiteral("Die Memodatei der Tabelle %1 ist beschädigt (Satz %2, Feld %3).")
                                    .arg(baseName(file))
                                    .arg(r + 1)
                                    .arg(f.name),
                                file);
                const quint32 len = be32(p.fpt.constData() + at + 4);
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
    return p;
}

namespace {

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
        QByteArray n = toCp1252(f.name.toUpper()).left(10);
        std::memcpy(d + pos, n.constData(), size_t(n.size()));
        d[pos + 11] = f.type;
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

QByteArray newFpt(int blockSize) {
    QByteArray m(kFptHeader, '\0');
    putBe32(m.data(), quint32((kFptHeader + blockSize - 1) / blockSize));
    m[6] = char((blockSize >> 8) & 0xFF);
    m[7] = char(blockSize & 0xFF);
    return m;
}

void validateStructure(const Structure& fields, const QString& file) {
    if (fields.empty())
        throw Error(ErrorKind::Damaged, QStringLiteral("Die Tabelle %1 braucht mindestens ein Feld.").arg(baseName(file)), file);
    std::set<QString> seen;
    for (const FieldDef& f : fields) {
        if (f.name.isEmpty() || toCp1252(f.name).size() > 10 || !widthFits(f.type, f.width) ||
            (isMemoType(f.type) && f.width != 4) || f.type == '0' || !seen.insert(f.name.toUpper()).second)
            throw Error(ErrorKind::Damaged,
                        QStringLiteral("Ungültige Felddefinition %1 für die Tabelle %2.").arg(f.name, baseName(file)),
                        file);
    }
}

}  // namespace

static std::unique_ptr<FileHandle> openHandleAt(const QString& path, bool writable, OpenMode mode) {
    auto h = std::make_unique<FileHandle>();
    h->file.setFileName(path);
    QIODevice::OpenMode om = writable ? (QIODevice::ReadWrite | QIODevice::Unbuffered) : QIODevice::ReadOnly;
    if (!h->file.open(om)) {
        const bool exists = QFile::exists(path);
        if (!exists)
            throw Error(ErrorKind::NotFound,
                        QStringLiteral("Die Datei %1 ist nicht vorhanden.").arg(QFileInfo(path).fileName()), path);
        throw Error(ErrorKind::InUse,
                    QStringLiteral("Zugriff auf die Datei %1 verweigert.").arg(QFileInfo(path).fileName()), path);
    }
    switch (platform::lockFile(h->file.handle(), mode == OpenMode::Exclusive)) {
    case platform::LockResult::Ok: break;
    case platform::LockResult::Busy:
        throw Error(ErrorKind::InUse,
                    QStringLiteral("Zugriff auf die Datei %1 verweigert, sie wird von einem anderen Programm benutzt.")
                        .arg(QFileInfo(path).fileName()),
                    path);
    case platform::LockResult::Failed:
        break;  // a file system without locks: go on unlocked
    }
    return h;
}

TablePtr Table::open(const QString& rawPath, OpenMode mode) {
    const QString path = resolvePath(rawPath);
    if (!QFile::exists(path))
        throw Error(ErrorKind::NotFound,
                    QStringLiteral("Die Datei %1 ist nicht vorhanden.").arg(QFileInfo(rawPath).fileName()), path);
    if (mode == OpenMode::Exclusive) recoverReplacement(path);
    TablePtr t(new Table());
    t->m_path = path;
    t->m_mode = mode;
    t->m_readOnly = mode == OpenMode::Shared;
    t->m_exclusive = mode == OpenMode::Exclusive;
    t->m_file = openHandleAt(path, !t->m_readOnly, mode);
    QByteArray bytes = readWholeFile(t->m_file->file);
    const QString fptPath = withExtension(path, ".fpt");
    std::optional<QByteArray> fpt;
    if (needsSideFile(bytes)) {
        if (!QFile::exists(fptPath))
            throw Error(ErrorKind::MemoMissing,
                        QStringLiteral("Zur Tabelle %1 fehlt die Memodatei.").arg(QFileInfo(path).fileName()), path);
        t->m_fptFile = openHandleAt(fptPath, !t->m_readOnly, mode);
        fpt = readWholeFile(t->m_fptFile->file);
    }
    t->adopt(parseBytes(bytes, fpt ? &*fpt : nullptr, path));
    // An index file of an older program beside a table flagged for it holds stale keys: away
    // with it, so that no peer reads them.
    if (!t->m_readOnly && (t->m_tableFlags & 0x01)) {
        removeFile(withExtension(path, ".cdx"));
        t->m_tableFlags &= quint8(~0x01);
        t->m_header[28] = char(t->m_tableFlags);
        t->m_file->file.seek(28);
        t->m_file->file.write(t->m_header.constData() + 28, 1);
    }
    return t;
}

TablePtr Table::fromBytes(const QByteArray& dbfBytes, const QByteArray& fptBytes, const QString& name) {
    TablePtr t(new Table());
    t->m_readOnly = true;
    t->adopt(parseBytes(dbfBytes, fptBytes.isEmpty() ? nullptr : &fptBytes, name));
    return t;
}

HeaderInfo Table::readHeader(const QString& rawPath) {
    const QString path = resolvePath(rawPath);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QFile::exists(path) ? ErrorKind::InUse : ErrorKind::NotFound,
                    QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(QFileInfo(rawPath).fileName()), path);
    QByteArray bytes = f.readAll();
    HeaderInfo h;
    Parsed p;
    try {
        p = parseBytes(bytes, nullptr, path);
    } catch (const Error& e) {
        if (e.kind() != ErrorKind::MemoMissing) throw;
        QByteArray fpt(kFptHeader, '\0');
        fpt[7] = char(kDefaultBlockSize);
        // the header is all we want: parse again without checking the side file's contents
        QByteArray noRecords = bytes;
        putLe32(noRecords.data() + 4, 0);
        p = parseBytes(noRecords, &fpt, path);
        p.count = int(le32(bytes.constData() + 4));
    }
    h.fileType = p.fileType;
    h.recordCount = p.count;
    h.headerLength = p.headerLength;
    h.recordLength = p.recordLength;
    h.tableFlags = p.tableFlags;
    h.fields = p.fields;
    return h;
}

TablePtr Table::create(const QString& rawPath, const Structure& fields) {
    const QString path = resolvePath(rawPath);
    validateStructure(fields, path);
    recoverReplacement(path);
    TablePtr t(new Table());
    bool memo = false;
    int len = 1;
    for (const FieldDef& f : fields) {
        memo |= isMemoType(f.type);
        len += f.width;
    }
    QByteArray header = newHeader(fields, 0, len, memo);
    QByteArray dbfBytes = header + QByteArray(1, char(0x1A));
    const QString fptPath = withExtension(path, ".fpt");
    std::vector<NewFile> files{{path, dbfBytes}};
    QStringList deletions;
    if (memo)
        files.push_back({fptPath, newFpt(kDefaultBlockSize)});
    else if (QFile::exists(fptPath))
        deletions << fptPath;
    const QString cdx = withExtension(path, ".cdx");
    if (QFile::exists(cdx)) deletions << cdx;
    replaceFiles(path, files, deletions);
    return open(path, OpenMode::Exclusive);
}

TablePtr Table::createTemp(const Structure& fields) {
    validateStructure(fields, {});
    TablePtr t(new Table());
    bool memo = false;
    int len = 1;
    for (const FieldDef& f : fields) {
        memo |= isMemoType(f.type);
        len += f.width;
    }
    const QByteArray fpt = newFpt(kDefaultBlockSize);
    Parsed p = parseBytes(newHeader(fields, 0, len, memo) + QByteArray(1, char(0x1A)), memo ? &fpt : nullptr, {});
    t->adopt(std::move(p));
    return t;
}

void Table::close() {
    m_file.reset();
    m_fptFile.reset();
    m_tags.clear();
}

bool Table::isOpen() const { return isTemporary() || m_file != nullptr; }

QString Table::name() const {
    QString n = QFileInfo(m_path).fileName();
    int dot = n.lastIndexOf('.');
    return dot > 0 ? n.left(dot) : n;
}

bool Table::hasSideFile() const {
    return std::any_of(m_fields.begin(), m_fields.end(), [](const FieldDef& f) { return isMemoType(f.type); });
}

int Table::fieldIndex(QAnyStringView name) const {
    auto it = m_fieldIndex.find(name.toString().toUpper());
    return it == m_fieldIndex.end() ? -1 : it->second;
}

int Table::requireField(QAnyStringView name) const {
    int i = fieldIndex(name);
    if (i < 0)
        throw Error(ErrorKind::NoSuchField,
                    QStringLiteral("Die Tabelle %1 hat kein Feld %2.").arg(baseName(m_path), name.toString()), m_path);
    return i;
}

void Table::checkRec(int recno) const {
    if (recno < 1 || recno > m_count)
        throw Error(ErrorKind::BadRecord,
                    QStringLiteral("Satz %1 liegt außerhalb der Tabelle %2.").arg(recno).arg(baseName(m_path)), m_path);
}

char* Table::recPtr(int recno) { return m_data.data() + qsizetype(recno - 1) * m_recordLength; }
const char* Table::recPtr(int recno) const { return m_data.constData() + qsizetype(recno - 1) * m_recordLength; }

void Table::requireWritable() const {
    if (m_readOnly)
        throw Error(ErrorKind::Io, QStringLiteral("Die Tabelle %1 ist nur zum Lesen geöffnet.").arg(baseName(m_path)),
                    m_path);
    if (!isTemporary() && !m_file)
        throw Error(ErrorKind::Io, QStringLiteral("Die Tabelle %1 ist geschlossen.").arg(baseName(m_path)), m_path);
}

Row Table::row(int recno) {
    checkRec(recno);
    return Row(this, recno);
}

QByteArray Table::rawRecord(int recno) const {
    checkRec(recno);
    return QByteArray(recPtr(recno), m_recordLength);
}

void Table::touchHeaderDate() {
    if (m_dateTouched || isTemporary()) return;
    m_dateTouched = true;
    headerDate(m_header.data());
    m_file->file.seek(1);
    m_file->file.write(m_header.constData() + 1, 3);
}

void Table::writeRecord(int recno) {
    if (isTemporary()) return;
    touchHeaderDate();
    QFile& f = m_file->file;
    if (!f.seek(qint64(m_headerLength) + qint64(recno - 1) * m_recordLength) ||
        f.write(recPtr(recno), m_recordLength) != m_recordLength)
        throw Error(ErrorKind::Io,
                    QStringLiteral("Satz %1 der Tabelle %2 kann nicht geschrieben werden.").arg(recno).arg(baseName(m_path)),
                    m_path);
}

void Table::writeHeaderCount() {
    putLe32(m_header.data() + 4, quint32(m_count));
    if (isTemporary()) return;
    QFile& f = m_file->file;
    f.seek(4);
    f.write(m_header.constData() + 4, 4);
}

QByteArray Table::blankRecord() const {
    QByteArray r(m_recordLength, ' ');
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const FieldDef& f = m_fields[i];
        char* p = r.data() + m_offsets[i];
        switch (f.type) {
        case 'L': p[0] = 'F'; break;
        case 'T': case 'I': case 'B': case 'Y': case '0': std::memset(p, 0, size_t(f.width)); break;
        case 'M': case 'W': case 'G':
            if (f.width == 4) std::memset(p, 0, 4);
            break;
        default: break;
        }
    }
    return r;
}

int Table::appendBlank() {
    requireWritable();
    m_data += blankRecord();
    ++m_count;
    if (!isTemporary()) {
        // the record (and the end mark) before the count, so no reader sees a count past the data
        writeRecord(m_count);
        m_file->file.write("\x1A", 1);
    }
    writeHeaderCount();
    for (auto& tag : m_tags) tag->update(m_count);
    return m_count;
}

bool Table::isDeleted(int recno) const {
    checkRec(recno);
    return recPtr(recno)[0] == '*';
}

void Table::setDeleted(int recno, bool deleted) {
    requireWritable();
    checkRec(recno);
    recPtr(recno)[0] = deleted ? '*' : ' ';
    writeRecord(recno);
}

void Table::afterChange(int recno) {
    writeRecord(recno);
    if (m_bulk) return;
    for (auto& tag : m_tags) tag->update(recno);
}

// --- field reading ---------------------------------------------------------------------------

QString Table::str(int recno, int field) const {
    checkRec(recno);
    const FieldDef& f = m_fields.at(size_t(field));
    const char* p = recPtr(recno) + m_offsets[size_t(field)];
    switch (f.type) {
    case 'M': case 'W': case 'G': return fromCp1252(blob(recno, field));
    case 'T': {
        QDateTime dt = dateTime(recno, field);
        return dt.isValid() ? dt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) : QString();
    }
    case 'I': case 'B': case 'Y': return QString::number(number(recno, field));
    default: return fromCp1252(p, f.width);
    }
}

double Table::number(int recno, int field) const {
    checkRec(recno);
    const FieldDef& f = m_fields.at(size_t(field));
    const char* p = recPtr(recno) + m_offsets[size_t(field)];
    switch (f.type) {
    case 'N': case 'F': case 'C': {
        bool ok = false;
        double v = QByteArray(p, f.width).trimmed().toDouble(&ok);
        return ok ? v : 0.0;
    }
    case 'I': return double(qint32(le32(p)));
    case 'B': {
        double v;
        std::memcpy(&v, p, 8);
        return std::isfinite(v) ? v : 0.0;
    }
    case 'Y': {
        qint64 v;
        std::memcpy(&v, p, 8);
        return double(v) / 10000.0;
    }
    case 'L': return logic(recno, field) ? 1.0 : 0.0;
    default: return 0.0;
    }
}

long long Table::integer(int recno, int field) const {
    double v = number(recno, field);
    if (v > 9.2e18 || v < -9.2e18) return 0;
    return static_cast<long long>(std::llround(std::trunc(v)));
}

bool Table::logic(int recno, int field) const {
    checkRec(recno);
    char c = recPtr(recno)[m_offsets[size_t(field)]];
    return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}

QDate Table::date(int recno, int field) const {
    checkRec(recno);
    const FieldDef& f = m_fields.at(size_t(field));
    if (f.type == 'T') return dateTime(recno, field).date();
    const char* p = recPtr(recno) + m_offsets[size_t(field)];
    if (f.width < 8) return {};
    return QDate::fromString(QString::fromLatin1(p, 8), QStringLiteral("yyyyMMdd"));
}

QDateTime Table::dateTime(int recno, int field) const {
    checkRec(recno);
    const FieldDef& f = m_fields.at(size_t(field));
    const char* p = recPtr(recno) + m_offsets[size_t(field)];
    if (f.type == 'D') {
        QDate d = date(recno, field);
        return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
    }
    if (f.type != 'T') return {};
    const qint32 jd = qint32(le32(p));
    const qint32 ms = qint32(le32(p + 4));
    if (jd <= 0) return {};
    QDate d = QDate::fromJulianDay(jd);
    if (!d.isValid() || ms < 0 || ms >= 86400000) return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
    return QDateTime(d, QTime::fromMSecsSinceStartOfDay(ms));
}

QByteArray Table::readBlob(quint32 block) const {
    if (block == 0 || m_fpt.isEmpty()) return {};
    const qint64 at = qint64(block) * m_blockSize;
    if (at + 8 > m_fpt.size()) return {};
    const quint32 len = be32(m_fpt.constData() + at + 4);
    if (at + 8 + qint64(len) > m_fpt.size()) return {};
    return m_fpt.mid(at + 8, len);
}

QByteArray Table::blob(int recno, int field) const {
    checkRec(recno);
    const FieldDef& f = m_fields.at(size_t(field));
    const char* p = recPtr(recno) + m_offsets[size_t(field)];
    if (!isMemoType(f.type)) return QByteArray(p, f.width);
    quint32 block = 0;
    if (f.width == 4)
        block = le32(p);
    else
        block = QByteArray(p, f.width).trimmed().toUInt();
    return readBlob(block);
}

bool Table::isEmpty(int recno, int field) const {
    const FieldDef& f = m_fields.at(size_t(field));
    switch (f.type) {
    case 'L': return !logic(recno, field);
    case 'N': case 'F': case 'I': case 'B': case 'Y': return number(recno, field) == 0.0;
    case 'D': return !date(recno, field).isValid();
    case 'T': return !dateTime(recno, field).isValid();
    case 'M': case 'W': case 'G': return blob(recno, field).isEmpty();
    default: return str(recno, field).trimmed().isEmpty();
    }
}

// --- field writing ---------------------------------------------------------------------------

void Table::setRaw(int recno, int field, const QByteArray& bytes) {
    requireWritable();
    checkRec(recno);
    const FieldDef& f = m_fields.at(size_t(field));
    char* p = recPtr(recno) + m_offsets[size_t(field)];
    if (std::memcmp(p, bytes.constData(), size_t(f.width)) == 0) return;
    std::memcpy(p, bytes.constData(), size_t(f.width));
    afterChange(recno);
}

void Table::setStr(int recno, int field, const QString& value) {
    const FieldDef& f = m_fields.at(size_t(field));
    switch (f.type) {
    case 'C': {
        QByteArray b = toCp1252(value).left(f.width);
        b.append(QByteArray(f.width - b.size(), ' '));
        setRaw(recno, field, b);
        return;
    }
    case 'M': case 'W': case 'G': setBlob(recno, field, toCp1252(value)); return;
    case 'N': case 'F': {
        bool ok = false;
        double v = value.trimmed().toDouble(&ok);
        if (ok) setNum(recno, field, v); else blank(recno, field);
        return;
    }
    case 'L': setLogic(recno, field, value.startsWith('T', Qt::CaseInsensitive) || value.startsWith('Y', Qt::CaseInsensitive) ||
                                         value.startsWith('J', Qt::CaseInsensitive)); return;
    case 'D': setDate(recno, field, QDate::fromString(value.trimmed(), QStringLiteral("yyyyMMdd"))); return;
    default: {
        QByteArray b = toCp1252(value).left(f.width);
        b.append(QByteArray(f.width - b.size(), ' '));
        setRaw(recno, field, b);
    }
    }
}

bool Table::setNum(int recno, int field, double value) {
    const FieldDef& f = m_fields.at(size_t(field));
    QByteArray b(f.width, '\0');
    switch (f.type) {
    case 'N': case 'F': case 'C': {
        if (!std::isfinite(value)) {
            blank(recno, field);
            return false;
        }
        QByteArray t = QByteArray::number(value, 'f', f.type == 'C' ? 0 : f.decimals);
        if (t == "-0") t = "0";
        if (t.size() > f.width) {
            blank(recno, field);
            return false;
        }
        b = t.rightJustified(f.width, ' ');
        if (f.type == 'C') b = t.leftJustified(f.width, ' ');
        break;
    }
    case 'I': {
        if (value > 2147483647.0 || value < -2147483648.0) {
            blank(recno, field);
            return false;
        }
        putLe32(b.data(), quint32(qint32(std::llround(value))));
        break;
    }
    case 'B': std::memcpy(b.data(), &value, 8); break;
    case 'Y': {
        qint64 v = qint64(std::llround(value * 10000.0));
        std::memcpy(b.data(), &v, 8);
        break;
    }
    case 'L': setLogic(recno, field, value != 0.0); return true;
    default: return false;
    }
    setRaw(recno, field, b);
    return true;
}

void Table::setLogic(int recno, int field, bool value) {
    setRaw(recno, field, QByteArray(1, value ? 'T' : 'F'));
}

void Table::setDate(int recno, int field, const QDate& value) {
    const FieldDef& f = m_fields.at(size_t(field));
    if (f.type == 'T') {
        setDateTime(recno, field, value.isValid() ? QDateTime(value, QTime(0, 0)) : QDateTime());
        return;
    }
    QByteArray b = value.isValid() && value.year() > 0 && value.year() <= 9999
                       ? value.toString(QStringLiteral("yyyyMMdd")).toLatin1()
                       : QByteArray(8, ' ');
    setRaw(recno, field, b.leftJustified(f.width, ' ', true));
}

void Table::setDateTime(int recno, int field, const QDateTime& value) {
    const FieldDef& f = m_fields.at(size_t(field));
    if (f.type == 'D') {
        setDate(recno, field, value.date());
        return;
    }
    QByteArray b(8, '\0');
    if (value.isValid()) {
        putLe32(b.data(), quint32(qint32(value.date().toJulianDay())));
        putLe32(b.data() + 4, quint32(value.time().msecsSinceStartOfDay()));
    }
    setRaw(recno, field, b);
}

quint32 Table::writeBlob(const QByteArray& data, quint32 type) {
    const quint32 block = be32(m_fpt.constData());
    const qint64 at = qint64(block) * m_blockSize;
    QByteArray chunk(8, '\0');
    putBe32(chunk.data(), type);
    putBe32(chunk.data() + 4, quint32(data.size()));
    chunk += data;
    const qint64 used = (chunk.size() + m_blockSize - 1) / m_blockSize;
    chunk.append(QByteArray(qsizetype(used * m_blockSize - chunk.size()), '\0'));
    if (m_fpt.size() < at) m_fpt.append(QByteArray(qsizetype(at - m_fpt.size()), '\0'));
    m_fpt.replace(at, chunk.size(), chunk);
    putBe32(m_fpt.data(), quint32(block + used));
    if (m_fptFile) {
        QFile& f = m_fptFile->file;
        // the data before the pointer to it, the pointer last
        if (!f.seek(at) || f.write(chunk) != chunk.size() || !f.seek(0) || f.write(m_fpt.constData(), 4) != 4)
            throw Error(ErrorKind::Io,
                        QStringLiteral("Die Memodatei der Tabelle %1 kann nicht geschrieben werden.").arg(baseName(m_path)),
                        m_path);
    }
    return block;
}

void Table::setBlob(int recno, int field, const QByteArray& value) {
    requireWritable();
    checkRec(recno);
    const FieldDef& f = m_fields.at(size_t(field));
    if (!isMemoType(f.type)) {
        setStr(recno, field, fromCp1252(value));
        return;
    }
    if (blob(recno, field) == value) return;
    QByteArray ptr(f.width, '\0');
    if (!value.isEmpty()) {
        quint32 block = writeBlob(value, f.type == 'M' ? kBlobTypeText : kBlobTypeBinary);
        if (f.width == 4)
            putLe32(ptr.data(), block);
        else
            ptr = QByteArray::number(block).rightJustified(f.width, ' ');
    } else if (f.width != 4) {
        ptr = QByteArray(f.width, ' ');
    }
    setRaw(recno, field, ptr);
}

void Table::blank(int recno, int field) {
    const FieldDef& f = m_fields.at(size_t(field));
    if (isMemoType(f.type)) {
        setBlob(recno, field, {});
        return;
    }
    QByteArray b = blankRecord().mid(m_offsets[size_t(field)], f.width);
    setRaw(recno, field, b);
}

// --- whole-file operations -------------------------------------------------------------------

// Rewrites the files from the in-memory state (records in m_data, blobs in m_fpt).
void Table::rewriteFiles() {
    putLe32(m_header.data() + 4, quint32(m_count));
    headerDate(m_header.data());
    if (isTemporary()) return;
    QByteArray bytes = m_header + m_data + QByteArray(1, char(0x1A));
    std::vector<NewFile> files;
    const bool memo = hasSideFile() && !m_fpt.isEmpty();
    const QString fptPath = withExtension(m_path, ".fpt");
    if (memo) files.push_back({fptPath, m_fpt});
    files.push_back({m_path, bytes});
    m_file.reset();
    m_fptFile.reset();
    try {
        dbf::replaceFiles(m_path, files);
    } catch (...) {
        // keep the table usable on the old files (or the completed new ones)
        try {
            openHandle();
        } catch (...) {
        }
        throw;
    }
    openHandle();
}

void Table::openHandle() {
    m_file = openHandleAt(m_path, true, m_mode);
    if (hasSideFile()) m_fptFile = openHandleAt(withExtension(m_path, ".fpt"), true, m_mode);
}

void Table::rebuildAfterRenumber() {
    for (auto& tag : m_tags) tag->rebuild();
}

void Table::insertBlank(int afterRecno) {
    requireWritable();
    if (afterRecno < 0 || afterRecno > m_count) checkRec(afterRecno);
    const QByteArray saved = m_data;
    m_data.insert(qsizetype(afterRecno) * m_recordLength, blankRecord());
    ++m_count;
    try {
        rewriteFiles();
    } catch (...) {
        m_data = saved;
        --m_count;
        putLe32(m_header.data() + 4, quint32(m_count));
        throw;
    }
    rebuildAfterRenumber();
}

void Table::pack() {
    requireWritable();
    QByteArray data;
    QByteArray fpt = hasSideFile() ? newFpt(m_blockSize) : QByteArray();
    int count = 0;
    // blobs are carried into a fresh side file so that pack also frees their space
    std::swap(fpt, m_fpt);
    const QByteArray oldFpt = fpt;
    for (int r = 1; r <= m_count; ++r) {
        const char* src = m_data.constData() + qsizetype(r - 1) * m_recordLength;
        if (src[0] == '*') continue;
        QByteArray rec(src, m_recordLength);
        for (size_t i = 0; i < m_fields.size(); ++i) {
            const FieldDef& f = m_fields[i];
            if (!isMemoType(f.type)) continue;
            quint32 block = f.width == 4 ? le32(rec.constData() + m_offsets[i])
                                         : QByteArray(rec.constData() + m_offsets[i], f.width).trimmed().toUInt();
            if (block == 0) continue;
            const qint64 at = qint64(block) * m_blockSize;
            const quint32 type = be32(oldFpt.constData() + at);
            const quint32 len = be32(oldFpt.constData() + at + 4);
            auto keepFile = std::move(m_fptFile);  // write into memory only
            quint32 nb = writeBlob(oldFpt.mid(at + 8, len), type);
            m_fptFile = std::move(keepFile);
            if (f.width == 4)
                putLe32(rec.data() + m_offsets[i], nb);
            else
                rec.replace(m_offsets[i], f.width, QByteArray::number(nb).rightJustified(f.width, ' '));
        }
        data += rec;
        ++count;
    }
    const QByteArray savedData = m_data;
    const int savedCount = m_count;
    m_data = data;
    m_count = count;
    try {
        rewriteFiles();
    } catch (...) {
        m_data = savedData;
        m_count = savedCount;
        m_fpt = oldFpt;
        putLe32(m_header.data() + 4, quint32(m_count));
        throw;
    }
    rebuildAfterRenumber();
}

void Table::zap() {
    requireWritable();
    const QByteArray savedData = m_data, savedFpt = m_fpt;
    const int savedCount = m_count;
    m_data.clear();
    m_count = 0;
    if (hasSideFile()) m_fpt = newFpt(m_blockSize);
    try {
        rewriteFiles();
    } catch (...) {
        m_data = savedData;
        m_fpt = savedFpt;
        m_count = savedCount;
        putLe32(m_header.data() + 4, quint32(m_count));
        throw;
    }
    rebuildAfterRenumber();
}

int Table::appendFrom(const Table& source, const Predicate& where) {
    requireWritable();
    // map each of our fields to the source field of the same name
    std::vector<int> map(m_fields.size(), -1);
    for (size_t i = 0; i < m_fields.size(); ++i) map[i] = source.fieldIndex(m_fields[i].name);
    int lost = 0;
    const int first = m_count + 1;
    const QByteArray savedFpt = m_fpt;
    auto keepFile = std::move(m_fptFile);  // blobs go to memory first and are written with the file
    auto keepData = std::move(m_file);
    const bool wasTemp = m_path.isEmpty();
    const QString path = m_path;
    m_path.clear();  // behave as a temporary table while filling
    m_bulk = true;
    try {
        for (int r = 1; r <= source.recordCount(); ++r) {
            if (where && !where(Row(const_cast<Table*>(&source), r))) continue;
            m_data += blankRecord();
            ++m_count;
            const int rec = m_count;
            if (source.isDeleted(r)) recPtr(rec)[0] = '*';
            for (size_t i = 0; i < m_fields.size(); ++i) {
                const int s = map[i];
                if (s < 0) continue;
                const FieldDef& to = m_fields[i];
                const FieldDef& from = source.field(s);
                if (source.isEmpty(r, s) && from.type != 'L') continue;
                const int fi = int(i);
                if (to.type == 'C') {
                    QString text = from.type == 'C' ? source.str(r, s)
                                   : (from.type == 'N' || from.type == 'F')
                                       ? source.str(r, s).trimmed()
                                   : from.type == 'D' ? source.date(r, s).toString(QStringLiteral("yyyyMMdd"))
                                   : (from.type == 'L') ? QString(source.logic(r, s) ? 'T' : 'F')
                                                        : source.str(r, s);
                    if (text.size() > to.width && !text.mid(to.width).trimmed().isEmpty()) ++lost;
                    setStr(rec, fi, text);
                } else if (to.type == 'N' || to.type == 'F' || to.type == 'I' || to.type == 'B' || to.type == 'Y') {
                    bool ok = true;
                    double v = 0;
                    if (from.type == 'C' || isMemoType(from.type)) {
                        v = source.str(r, s).trimmed().toDouble(&ok);
                    } else if (from.type == 'N' || from.type == 'F' || from.type == 'I' || from.type == 'B' ||
                               from.type == 'Y') {
                        v = source.number(r, s);
                    } else {
                        ok = false;
                    }
                    if (!ok || !setNum(rec, fi, v)) ++lost;
                } else if (to.type == 'L') {
                    if (from.type == 'L') setLogic(rec, fi, source.logic(r, s));
                    else if (!source.isEmpty(r, s)) ++lost;
                } else if (to.type == 'D' || to.type == 'T') {
                    if (from.type == 'D' || from.type == 'T') setDateTime(rec, fi, source.dateTime(r, s));
                    else if (from.type == 'C') {
                        QDate d = QDate::fromString(source.str(r, s).trimmed(), QStringLiteral("yyyyMMdd"));
                        if (d.isValid()) setDate(rec, fi, d); else ++lost;
                    } else ++lost;
                } else if (isMemoType(to.type)) {
                    setBlob(rec, fi, isMemoType(from.type) ? source.blob(r, s) : toCp1252(source.str(r, s)));
                } else {
                    ++lost;
                }
            }
        }
    } catch (...) {
        m_bulk = false;
        m_path = path;
        m_file = std::move(keepData);
        m_fptFile = std::move(keepFile);
        m_fpt = savedFpt;
        m_data.truncate(qsizetype(first - 1) * m_recordLength);
        m_count = first - 1;
        throw;
    }
    m_bulk = false;
    m_path = path;
    m_file = std::move(keepData);
    m_fptFile = std::move(keepFile);
    if (!wasTemp && m_count >= first) {
        // the new records in one write, then the side file, then the count
        touchHeaderDate();
        QFile& f = m_file->file;
        const qint64 at = qint64(m_headerLength) + qint64(first - 1) * m_recordLength;
        const QByteArray chunk = m_data.mid(qsizetype(first - 1) * m_recordLength) + QByteArray(1, char(0x1A));
        bool ok = true;
        if (m_fptFile && m_fpt != savedFpt) {
            QFile& mf = m_fptFile->file;
            ok = mf.seek(0) && mf.write(m_fpt) == m_fpt.size();
        }
        ok = ok && f.seek(at) && f.write(chunk) == chunk.size();
        if (!ok) {
            m_data.truncate(qsizetype(first - 1) * m_recordLength);
            m_count = first - 1;
            throw Error(ErrorKind::Io,
                        QStringLiteral("Die Tabelle %1 kann nicht geschrieben werden.").arg(baseName(m_path)), m_path);
        }
    }
    writeHeaderCount();
    rebuildAfterRenumber();
    return lost;
}

int Table::appendRow(const Row& source) {
    const int before = m_count;
    appendFrom(source.table(), [&](const Row& r) { return r.recno() == source.recno(); });
    return before + 1;
}

void Table::saveAs(const QString& rawPath) const {
    const QString path = resolvePath(rawPath);
    bool memo = hasSideFile();
    int len = 1;
    for (const FieldDef& f : m_fields) len += f.width;
    TablePtr copy = createTemp(m_fields);
    copy->appendFrom(*this);
    QByteArray header = newHeader(m_fields, copy->m_count, len, memo);
    std::vector<NewFile> files;
    const QString fptPath = withExtension(path, ".fpt");
    QStringList deletions;
    if (memo)
        files.push_back({fptPath, copy->m_fpt});
    else if (QFile::exists(fptPath))
        deletions << fptPath;
    files.push_back({path, header + copy->m_data + QByteArray(1, char(0x1A))});
    const QString cdx = withExtension(path, ".cdx");
    if (QFile::exists(cdx)) deletions << cdx;
    recoverReplacement(path);
    dbf::replaceFiles(path, files, deletions);
}

void Table::copyTo(const QString& path, const QStringList& fieldNames, const Predicate& where, const KeyFn& order,
                   Collation collation) const {
    Query q;
    q.fields = fieldNames;
    q.where = where;
    q.order = order;
    q.collation = collation;
    select(*this, q)->saveAs(path);
}

// --- tags ------------------------------------------------------------------------------------

void Table::addTag(const TagDef& def) {
    for (auto& t : m_tags) {
        if (t->name().compare(def.name, Qt::CaseInsensitive) == 0) {
            t = std::make_unique<Tag>(this, def);
            t->rebuild();
            return;
        }
    }
    m_tags.push_back(std::make_unique<Tag>(this, def));
    m_tags.back()->rebuild();
}

void Table::removeTags() { m_tags.clear(); }

void Table::reindex() { rebuildAfterRenumber(); }

const Tag* Table::tag(QAnyStringView name) const {
    for (auto& t : m_tags)
        if (QAnyStringView::compare(t->name(), name, Qt::CaseInsensitive) == 0) return t.get();
    return nullptr;
}

QStringList Table::tagNames() const {
    QStringList l;
    for (auto& t : m_tags) l << t->name();
    return l;
}

Tag::Tag(Table* table, TagDef def) : m_table(table), m_def(std::move(def)) {}

QString Tag::keyOf(int recno) const { return m_def.key(Row(m_table, recno)); }

Tag::Key Tag::makeKey(const QString& text) const {
    Key k;
    if (m_def.collation == Collation::Binary) {
        k.bin = toCp1252(text);
    } else {
        k.text = text;
        k.col = germanCollator().sortKey(text);
    }
    return k;
}

bool Tag::keyLess(const Key& a, const Key& b) const {
    int c;
    if (m_def.collation == Collation::Binary) {
        c = std::memcmp(a.bin.constData(), b.bin.constData(), size_t(std::min(a.bin.size(), b.bin.size())));
        if (c == 0) c = a.bin.size() < b.bin.size() ? -1 : (a.bin.size() > b.bin.size() ? 1 : 0);
    } else {
        c = a.col->compare(*b.col);
    }
    return m_def.descending ? c > 0 : c < 0;
}

bool Tag::less(const Entry& a, const Entry& b) const {
    if (keyLess(a.key, b.key)) return true;
    if (keyLess(b.key, a.key)) return false;
    return a.recno < b.recno;
}

bool Tag::keyMatches(const Key& k, const Key& w, Match mode) const {
    if (m_def.collation == Collation::Binary) {
        if (mode == Match::Exact) return k.bin == w.bin;
        return w.bin.isEmpty() || (k.bin.size() >= w.bin.size() &&
                                   std::memcmp(k.bin.constData(), w.bin.constData(), size_t(w.bin.size())) == 0);
    }
    if (mode == Match::Exact) return k.text.size() == w.text.size() && k.col->compare(*w.col) == 0;
    if (w.text.isEmpty()) return true;
    return k.text.size() >= w.text.size() && germanCollator().compare(k.text.left(w.text.size()), w.text) == 0;
}

void Tag::rebuild() {
    const int n = m_table->recordCount();
    m_entries.clear();
    m_entries.reserve(size_t(n));
    m_byRec.clear();
    m_byRec.reserve(size_t(n));
    for (int r = 1; r <= n; ++r) {
        m_byRec.push_back(makeKey(keyOf(r)));
        m_entries.push_back({m_byRec.back(), r});
    }
    std::sort(m_entries.begin(), m_entries.end(), [this](const Entry& a, const Entry& b) { return less(a, b); });
}

int Tag::positionOf(int recno) const {
    if (recno < 1 || recno > int(m_byRec.size())) return -1;
    Entry probe{m_byRec[size_t(recno - 1)], recno};
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), probe,
                               [this](const Entry& a, const Entry& b) { return less(a, b); });
    if (it == m_entries.end() || it->recno != recno) return -1;
    return int(it - m_entries.begin());
}

void Tag::update(int recno) {
    Key key = makeKey(keyOf(recno));
    if (recno <= int(m_byRec.size())) {
        if (m_byRec[size_t(recno - 1)] == key) return;
        const int pos = positionOf(recno);
        if (pos >= 0) m_entries.erase(m_entries.begin() + pos);
    } else {
        m_byRec.resize(size_t(recno));
    }
    m_byRec[size_t(recno - 1)] = key;
    Entry e{std::move(key), recno};
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), e,
                               [this](const Entry& a, const Entry& b) { return less(a, b); });
    m_entries.insert(it, std::move(e));
}

bool Tag::matches(int position, const QString& wanted, Match mode) const {
    if (position < 0 || position >= size()) return false;
    return keyMatches(m_entries[size_t(position)].key, makeKey(wanted), mode);
}

int Tag::find(const QString& wanted, Match mode) const {
    const Key w = makeKey(wanted);
    // The matching keys form one run in the tag's order, and every key before the run sorts
    // before the wanted value without matching it (in a descending tag the longer keys with
    // the wanted beginning come first, which the same test covers).
    auto it = std::partition_point(m_entries.begin(), m_entries.end(), [&](const Entry& e) {
        return keyLess(e.key, w) && !keyMatches(e.key, w, mode);
    });
    if (it == m_entries.end() || !keyMatches(it->key, w, mode)) return -1;
    return int(it - m_entries.begin());
}

// ---------------------------------------------------------------------------------------------
// Row

bool Row::deleted() const { return m_table->isDeleted(m_rec); }
QString Row::str(QAnyStringView f) const { return m_table->str(m_rec, m_table->requireField(f)); }
long long Row::integer(QAnyStringView f) const { return m_table->integer(m_rec, m_table->requireField(f)); }
double Row::number(QAnyStringView f) const { return m_table->number(m_rec, m_table->requireField(f)); }
bool Row::logic(QAnyStringView f) const { return m_table->logic(m_rec, m_table->requireField(f)); }
QDate Row::date(QAnyStringView f) const { return m_table->date(m_rec, m_table->requireField(f)); }
QDateTime Row::dateTime(QAnyStringView f) const { return m_table->dateTime(m_rec, m_table->requireField(f)); }
QByteArray Row::blob(QAnyStringView f) const { return m_table->blob(m_rec, m_table->requireField(f)); }
void Row::setStr(QAnyStringView f, const QString& v) const { m_table->setStr(m_rec, m_table->requireField(f), v); }
bool Row::setNum(QAnyStringView f, double v) const { return m_table->setNum(m_rec, m_table->requireField(f), v); }
void Row::setLogic(QAnyStringView f, bool v) const { m_table->setLogic(m_rec, m_table->requireField(f), v); }
void Row::setDate(QAnyStringView f, const QDate& v) const { m_table->setDate(m_rec, m_table->requireField(f), v); }
void Row::setDateTime(QAnyStringView f, const QDateTime& v) const {
    m_table->setDateTime(m_rec, m_table->requireField(f), v);
}
void Row::setBlob(QAnyStringView f, const QByteArray& v) const { m_table->setBlob(m_rec, m_table->requireField(f), v); }
void Row::blank(QAnyStringView f) const { m_table->blank(m_rec, m_table->requireField(f)); }
bool Row::isEmpty(QAnyStringView f) const { return m_table->isEmpty(m_rec, m_table->requireField(f)); }

// ---------------------------------------------------------------------------------------------
// Cursor

Cursor::Cursor(TablePtr table, QString alias) : m_table(std::move(table)), m_alias(std::move(alias)) { first(); }

void Cursor::setOrder(const QString& tagName) {
    if (!tagName.isEmpty() && !m_table->tag(tagName))
        throw Error(ErrorKind::NoSuchTag,
                    QStringLiteral("Die Tabelle %1 hat keinen Index %2.").arg(m_table->name(), tagName), m_table->path());
    m_order = tagName;
}

void Cursor::setFilter(Predicate filter) { m_filter = std::move(filter); }

const Tag* Cursor::currentTag() const { return m_order.isEmpty() ? nullptr : m_table->tag(m_order); }

bool Cursor::visible(int recno) const {
    if (recno < 1 || recno > m_table->recordCount()) return false;
    if (hideDeleted() && m_table->isDeleted(recno)) return false;
    return !m_filter || m_filter(Row(m_table.get(), recno));
}

int Cursor::positionOfCurrent() const {
    if (const Tag* t = currentTag()) return t->positionOf(m_rec);
    return m_rec - 1;
}

// Walks from a position in the current order in the given direction to the first visible record.
bool Cursor::moveFrom(int position, int stepDir) {
    const Tag* t = currentTag();
    const int n = t ? t->size() : m_table->recordCount();
    for (int p = position; p >= 0 && p < n; p += stepDir) {
        const int r = t ? t->recnoAt(p) : p + 1;
        if (visible(r)) {
            m_rec = r;
            m_eof = m_bof = false;
            return true;
        }
    }
    if (stepDir > 0) {
        goEof();
    } else {
        // before the beginning: stay on the first visible record, flagged
        const bool any = moveFrom(0, +1);
        m_bof = true;
        if (!any) m_rec = 0;
    }
    return false;
}

bool Cursor::first() { return moveFrom(0, +1); }

bool Cursor::last() {
    const Tag* t = currentTag();
    const int n = t ? t->size() : m_table->recordCount();
    if (moveFrom(n - 1, -1)) return true;
    goEof();
    return false;
}

bool Cursor::next() {
    if (m_eof) return false;
    int pos = positionOfCurrent();
    if (pos < 0) {
        goEof();
        return false;
    }
    return moveFrom(pos + 1, +1);
}

bool Cursor::prev() {
    if (m_eof) return last();
    int pos = positionOfCurrent();
    if (pos <= 0) {
        m_bof = true;
        return false;
    }
    return moveFrom(pos - 1, -1);
}

bool Cursor::skip(int n) {
    bool ok = true;
    for (int i = 0; i < n && ok; ++i) ok = next();
    for (int i = 0; i > n && ok; --i) ok = prev();
    return ok;
}

bool Cursor::go(int recno) {
    if (recno < 1 || recno > m_table->recordCount()) {
        goEof();
        return false;
    }
    m_rec = recno;
    m_eof = m_bof = false;
    return true;
}

void Cursor::goEof() {
    m_rec = m_table->recordCount() + 1;
    m_eof = true;
    m_bof = false;
}

bool Cursor::seek(const QString& key, Match mode) {
    const Tag* t = currentTag();
    if (!t)
        throw Error(ErrorKind::NoSuchTag,
                    QStringLiteral("Für die Tabelle %1 ist kein Index gesetzt.").arg(m_table->name()), m_table->path());
    // the first visible record among the matching keys
    for (int p = t->find(key, mode); p >= 0 && t->matches(p, key, mode); ++p) {
        const int r = t->recnoAt(p);
        if (visible(r)) {
            m_rec = r;
            m_eof = m_bof = false;
            return true;
        }
    }
    goEof();
    return false;
}

bool Cursor::locate(const Predicate& cond) {
    if (!first()) return false;
    do {
        if (!cond || cond(row())) return true;
    } while (next());
    return false;
}

bool Cursor::locateNext(const Predicate& cond) {
    while (next()) {
        if (!cond || cond(row())) return true;
    }
    return false;
}

int Cursor::count(const Predicate& cond) const {
    int n = 0;
    for (int r = 1; r <= m_table->recordCount(); ++r)
        if (visible(r) && (!cond || cond(Row(m_table.get(), r)))) ++n;
    return n;
}

std::vector<int> Cursor::visibleOrder() const {
    std::vector<int> out;
    const Tag* t = currentTag();
    const int n = t ? t->size() : m_table->recordCount();
    for (int p = 0; p < n; ++p) {
        int r = t ? t->recnoAt(p) : p + 1;
        if (visible(r)) out.push_back(r);
    }
    return out;
}

void Cursor::forEach(const std::function<void(const Row&)>& fn) {
    for (int r : visibleOrder()) fn(Row(m_table.get(), r));
}

Row Cursor::row() const {
    if (m_eof || m_rec < 1 || m_rec > m_table->recordCount())
        throw Error(ErrorKind::BadRecord,
                    QStringLiteral("Die Tabelle %1 steht auf keinem Satz (Dateiende).").arg(m_alias), m_table->path());
    return Row(m_table.get(), m_rec);
}

int Cursor::appendBlank() {
    int r = m_table->appendBlank();
    go(r);
    return r;
}

void Cursor::deleteRecord() { m_table->setDeleted(row().recno(), true); }
void Cursor::recall() { m_table->setDeleted(row().recno(), false); }

// ---------------------------------------------------------------------------------------------
// Queries

TablePtr select(const Table& from, const Query& q) {
    Structure fields;
    std::vector<int> src;
    if (q.fields.isEmpty()) {
        fields = from.fields();
        for (int i = 0; i < from.fieldCount(); ++i) src.push_back(i);
    } else {
        for (const QString& n : q.fields) {
            int i = from.requireField(n);
            fields.push_back(from.field(i));
            src.push_back(i);
        }
    }
    // hidden columns of older files are not carried into a result
    for (size_t i = 0; i < fields.size();) {
        if (fields[i].type == '0') {
            fields.erase(fields.begin() + qsizetype(i));
            src.erase(src.begin() + qsizetype(i));
        } else {
            ++i;
        }
    }
    std::vector<int> rows;
    Table& t = const_cast<Table&>(from);
    for (int r = 1; r <= from.recordCount(); ++r) {
        if (hideDeleted() && from.isDeleted(r)) continue;
        if (q.where && !q.where(Row(&t, r))) continue;
        rows.push_back(r);
    }
    if (q.order) {
        std::vector<std::pair<QString, int>> keyed;
        keyed.reserve(rows.size());
        for (int r : rows) keyed.emplace_back(q.order(Row(&t, r)), r);
        std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
            int c = q.collation == Collation::German ? germanCollator().compare(a.first, b.first)
                                                     : QString::compare(a.first, b.first);
            return q.descending ? c > 0 : c < 0;
        });
        rows.clear();
        for (auto& k : keyed) rows.push_back(k.second);
    }
    TablePtr out = Table::createTemp(fields);
    std::set<QByteArray> seen;
    for (int r : rows) {
        if (q.distinct) {
            QByteArray sig;
            for (int s : src) sig += from.rawRecord(r).mid(from.m_offsets[size_t(s)], from.field(s).width) + '\x1F';
            if (!seen.insert(sig).second) continue;
        }
        const int nr = out->appendBlank();
        const char* rec = from.recPtr(r);
        for (size_t i = 0; i < src.size(); ++i) {
            const FieldDef& f = fields[i];
            const int s = src[i];
            if (isMemoType(f.type))
                out->setBlob(nr, int(i), from.blob(r, s));
            else  // same type and width: the bytes as they are
                out->setRaw(nr, int(i), QByteArray(rec + from.m_offsets[size_t(s)], f.width));
        }
    }
    return out;
}

}  // namespace dbf
