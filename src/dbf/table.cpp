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
#include <type_traits>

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

// The side file's block a memo or blob pointer names; 0 for none. Some writers leave the
// pointer of a new record blank. ok is false for a text pointer that is no number.
quint32 memoBlock(const char* p, int width, bool* ok = nullptr) {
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
bool usesDbtMemo(quint8 fileType) { return fileType == 0x83 || fileType == 0x8B || fileType == 0x8E || fileType == 0xCB; }

// Field names in upper case, one character for one ("ß" has no capital in the code page).
QString upperName(const QString& name) {
    QString out = name;
    for (QChar& c : out) c = c.toUpper();
    return out;
}

// A name of 1..16 ASCII characters (no NUL) in upper case as upperName gives it, packed into
// two zero-padded words; false for any other name.
template <typename View>
bool packAsciiName(View name, quint64 (&word)[2]) {
    const qsizetype n = name.size();
    if (n < 1 || n > 16) return false;
    quint64 w[2] = {0, 0};
    for (qsizetype i = 0; i < n; ++i) {
        unsigned u;
        if constexpr (std::is_same_v<View, QStringView>) u = name[i].unicode();
        else u = static_cast<unsigned char>(name.data()[i]);
        if (u == 0 || u >= 0x80) return false;
        if (u >= 'a' && u <= 'z') u -= 'a' - 'A';
        w[i / 8] |= quint64(u) << (8 * (i % 8));
    }
    word[0] = w[0];
    word[1] = w[1];
    return true;
}

size_t asciiNameHash(const quint64 (&word)[2]) {
    const quint64 h = (word[0] ^ (word[1] * 0x9E3779B97F4A7C15ull)) * 0xBF58476D1CE4E5B9ull;
    return size_t(h >> 32);
}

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

// A number with the given decimals, rounded half away from zero as the table programs round
// (printf rounds 2.5 to 2); never "-0".
QByteArray fixedText(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const double scaled = std::round(value * scale);
    if (scaled == 0.0) return QByteArray::number(0.0, 'f', decimals);
    if (std::abs(scaled) < 9e15) return QByteArray::number(scaled / scale, 'f', decimals);
    return QByteArray::number(value, 'f', decimals);
}

// The common form of a stored number read without the general parser: blanks, an optional
// minus, at most 15 digits with at most one point among them, blanks. Such a number is an
// integer below 2^53 divided by an exact power of ten, and one correctly rounded division
// gives what the parser gives. An empty or blank text is 0 as the parser's failure is.
// false: another form, for the parser.
bool plainNumber(const char* p, int width, double* out) {
    static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    int i = 0;
    while (i < width && p[i] == ' ') ++i;
    if (i == width) {
        *out = 0.0;
        return true;
    }
    const bool negative = p[i] == '-';
    if (negative) ++i;
    long long mantissa = 0;
    int digits = 0, decimals = 0;
    bool point = false;
    for (; i < width && p[i] != ' '; ++i) {
        const char c = p[i];
        if (c >= '0' && c <= '9') {
            if (++digits > 15) return false;
            mantissa = mantissa * 10 + (c - '0');
            decimals += point;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    for (; i < width; ++i)
        if (p[i] != ' ') return false;
    if (digits == 0) return false;
    const double v = double(mantissa) / kPow10[decimals];
    *out = negative ? -v : v;
    return true;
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
QString rtrim(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s[n - 1].isSpace()) --n;
    return s.left(n);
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

// memo = false: the header and records only, without looking at the side file.
static Table::Parsed parseBytes(const QByteArray& bytes, const QByteArray* fpt, const QString& file,
                                bool memo = true);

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
    for (int i = 0; i < int(m_fields.size()); ++i) m_fieldIndex[upperName(m_fields[size_t(i)].name)] = i;
    size_t size = 4;
    while (size < 2 * m_fieldIndex.size()) size *= 2;
    m_asciiNames.assign(size, AsciiName{});
    for (const auto& [name, index] : m_fieldIndex) {
        AsciiName a;
        a.index = index;
        if (!packAsciiName(QStringView(name), a.word)) continue;
        size_t i = asciiNameHash(a.word) & (size - 1);
        while (m_asciiNames[i].index >= 0) i = (i + 1) & (size - 1);
        m_asciiNames[i] = a;
    }
}

Table::Parsed parseBytes(const QByteArray& bytes, const QByteArray* fpt, const QString& file, bool memo) {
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
    if (!memo) return p;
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
        p.blockSize = (quint8(m[6]) << 8) | quint8(m[7]);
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
        QByteArray n = toCp1252(upperName(f.name)).left(10);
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
            (isMemoType(f.type) && f.width != 4) || f.type == '0' || !seen.insert(upperName(f.name)).second)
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
    QString path = resolvePath(rawPath);
    // a replacement committed before its first rename has left only the journal and new files
    if (!QFile::exists(path) && replacementPending(path)) {
        recoverReplacement(path);
        path = resolvePath(rawPath);
    }
    if (!QFile::exists(path))
        throw Error(ErrorKind::NotFound,
                    QStringLiteral("Die Datei %1 ist nicht vorhanden.").arg(QFileInfo(rawPath).fileName()), path);
    TablePtr t(new Table());
    t->m_path = path;
    t->m_mode = mode;
    t->m_readOnly = mode == OpenMode::Shared;
    t->m_exclusive = mode == OpenMode::Exclusive;
    t->m_file = openHandleAt(path, !t->m_readOnly, mode);
    // An interrupted replacement is finished or rolled back only under the lock, so that one
    // that another program is making right now is never disturbed.
    QStringList renamed;
    try {
        recoverReplacement(path, &renamed);
    } catch (const Error&) {
        if (!t->m_readOnly) throw;  // a reader may lack the right to rename; it reads what is there
    }
    if (renamed.contains(path)) {
        // the lock taken was on the old file
        auto fresh = openHandleAt(path, !t->m_readOnly, mode);
        t->m_file = std::move(fresh);
    }
    QByteArray bytes = readWholeFile(t->m_file->file);
    std::optional<QByteArray> fpt;
    if (needsSideFile(bytes) && !usesDbtMemo(quint8(bytes[0]))) {
        const QString fptPath = withExtension(path, ".fpt");
        if (!QFile::exists(fptPath))
            throw Error(ErrorKind::MemoMissing,
                        QStringLiteral("Zur Tabelle %1 fehlt die Memodatei %2.")
                            .arg(QFileInfo(path).fileName(), QFileInfo(fptPath).fileName()),
                        path);
        t->m_fptFile = openHandleAt(fptPath, !t->m_readOnly, mode);
        fpt = readWholeFile(t->m_fptFile->file);
    }
    t->adopt(parseBytes(bytes, fpt ? &*fpt : nullptr, path));
    // An index file of an older program beside a table flagged for it holds stale keys: away
    // with it, so that no peer reads them. The flag goes first: a flag without its index file
    // would make the older programs refuse the table.
    if (!t->m_readOnly && (t->m_tableFlags & 0x01)) {
        t->m_tableFlags &= quint8(~0x01);
        t->m_header[28] = char(t->m_tableFlags);
        QFile& f = t->m_file->file;
        if (!f.seek(28) || f.write(t->m_header.constData() + 28, 1) != 1 || !platform::syncFile(f.handle()))
            throw Error(ErrorKind::Io,
                        QStringLiteral("Die Tabelle %1 kann nicht geschrieben werden.").arg(baseName(path)), path);
        removeFile(withExtension(path, ".cdx"));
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
    const Parsed p = parseBytes(f.readAll(), nullptr, path, false);
    HeaderInfo h;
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
    // an old file is taken first: a table that another program holds is not replaced under it
    std::unique_ptr<FileHandle> old;
    if (QFile::exists(path)) old = openHandleAt(path, true, OpenMode::Exclusive);
    recoverReplacement(path);
    bool memo = false;
    int len = 1;
    for (const FieldDef& f : fields) {
        memo |= isMemoType(f.type);
        len += f.width;
    }
    const QByteArray dbfBytes = newHeader(fields, 0, len, memo) + QByteArray(1, char(0x1A));
    const QByteArray fptBytes = newFpt(kDefaultBlockSize);
    const QString fptPath = withExtension(path, ".fpt");
    std::vector<NewFile> files{{path, dbfBytes}};
    QStringList deletions;
    if (memo)
        files.push_back({fptPath, fptBytes});
    else if (QFile::exists(fptPath))
        deletions << fptPath;
    const QString cdx = withExtension(path, ".cdx");
    if (QFile::exists(cdx)) deletions << cdx;
    TablePtr t(new Table());
    t->m_path = path;
    t->m_mode = OpenMode::Exclusive;
    t->m_exclusive = true;
    t->adopt(parseBytes(dbfBytes, memo ? &fptBytes : nullptr, path));
    t->replaceOwnFiles(files, deletions, &old);
    t->m_dateTouched = true;
    return t;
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
    quint64 word[2] = {0, 0};
    if (!m_asciiNames.empty() && name.visit([&](auto v) { return packAsciiName(v, word); })) {
        // every ASCII key of the map is in the table, so a miss there is a miss
        const size_t mask = m_asciiNames.size() - 1;
        for (size_t i = asciiNameHash(word) & mask;; i = (i + 1) & mask) {
            const AsciiName& a = m_asciiNames[i];
            if (a.index < 0) return -1;
            if (a.word[0] == word[0] && a.word[1] == word[1]) return a.index;
        }
    }
    auto it = m_fieldIndex.find(upperName(name.toString()));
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
    if (isTemporary() || m_bulk) return;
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
        try {
            writeRecord(m_count);
            if (m_file->file.write("\x1A", 1) != 1)
                throw Error(ErrorKind::Io,
                            QStringLiteral("Die Tabelle %1 kann nicht geschrieben werden.").arg(baseName(m_path)),
                            m_path);
        } catch (const Error&) {
            --m_count;
            m_data.truncate(qsizetype(m_count) * m_recordLength);
            throw;
        }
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
    const char mark = deleted ? '*' : ' ';
    if (recPtr(recno)[0] == mark) return;
    recPtr(recno)[0] = mark;
    afterChange(recno);  // a key may show the mark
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
        double v = 0.0;
        if (plainNumber(p, f.width, &v)) return v;
        bool ok = false;
        v = QByteArray(p, f.width).trimmed().toDouble(&ok);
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
    // empty: zeros, or blanks from writers that fill a new record with blanks
    if (jd <= 0 || std::memcmp(p, "        ", 8) == 0) return {};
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
    return readBlob(memoBlock(p, f.width));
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
    case 'I': case 'B': case 'Y': {
        bool ok = false;
        double v = value.trimmed().toDouble(&ok);
        if (ok) setNum(recno, field, v); else blank(recno, field);
        return;
    }
    case 'L': setLogic(recno, field, value.startsWith('T', Qt::CaseInsensitive) || value.startsWith('Y', Qt::CaseInsensitive) ||
                                         value.startsWith('J', Qt::CaseInsensitive)); return;
    case 'D': setDate(recno, field, QDate::fromString(value.trimmed(), QStringLiteral("yyyyMMdd"))); return;
    case 'T': {
        // the form str() gives, or ISO
        const QString v = value.trimmed();
        QDateTime dt = QDateTime::fromString(v, QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        if (!dt.isValid()) dt = QDateTime::fromString(v, Qt::ISODateWithMs);
        setDateTime(recno, field, dt);
        return;
    }
    case '0': return;  // the hidden null flags are not text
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
        const QByteArray t = fixedText(value, f.type == 'C' ? 0 : f.decimals);
        if (t.size() > f.width) {
            blank(recno, field);
            return false;
        }
        b = t.rightJustified(f.width, ' ');
        if (f.type == 'C') b = t.leftJustified(f.width, ' ');
        break;
    }
    case 'I': {
        const double r = std::round(value);
        if (!std::isfinite(r) || r > 2147483647.0 || r < -2147483648.0) {
            blank(recno, field);
            return false;
        }
        putLe32(b.data(), quint32(qint32(r)));
        break;
    }
    case 'B':
        if (!std::isfinite(value)) {
            blank(recno, field);
            return false;
        }
        std::memcpy(b.data(), &value, 8);
        break;
    case 'Y': {
        const double r = std::round(value * 10000.0);
        if (!std::isfinite(r) || std::abs(r) >= 9.2e18) {
            blank(recno, field);
            return false;
        }
        const qint64 v = qint64(r);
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

namespace {

// Adds a block to the side file's bytes and returns its number. It goes behind everything
// stored, even when the header's next free block says otherwise: a new blob never overwrites
// an old one.
quint32 appendBlock(QByteArray& fpt, int blockSize, const QByteArray& data, quint32 type) {
    const qint64 end = (qint64(fpt.size()) + blockSize - 1) / blockSize;
    const quint32 block = quint32(std::max<qint64>(be32(fpt.constData()), end));
    const qint64 at = qint64(block) * blockSize;
    QByteArray chunk(8, '\0');
    putBe32(chunk.data(), type);
    putBe32(chunk.data() + 4, quint32(data.size()));
    chunk += data;
    const qint64 used = (chunk.size() + blockSize - 1) / blockSize;
    chunk.append(QByteArray(qsizetype(used * blockSize - chunk.size()), '\0'));
    fpt.append(QByteArray(qsizetype(at - fpt.size()), '\0'));
    fpt.append(chunk);
    putBe32(fpt.data(), quint32(block + used));
    return block;
}

}  // namespace

quint32 Table::writeBlob(const QByteArray& data, quint32 type) {
    const qsizetype before = m_fpt.size();
    const quint32 block = appendBlock(m_fpt, m_blockSize, data, type);
    if (m_fptFile && !m_bulk) {
        QFile& f = m_fptFile->file;
        // the data before the pointer to it, the pointer last
        if (!f.seek(before) || f.write(m_fpt.constData() + before, m_fpt.size() - before) != m_fpt.size() - before ||
            !f.seek(0) || f.write(m_fpt.constData(), 4) != 4)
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
    std::vector<NewFile> files;
    if (hasSideFile()) files.push_back({withExtension(m_path, ".fpt"), m_fpt});
    files.push_back({m_path, m_header + m_data + QByteArray(1, char(0x1A))});
    replaceOwnFiles(files, {});
    m_dateTouched = true;
}

// The new files are locked before they replace the old ones, and the old ones stay locked until
// then: no other program can take the table in between.
void Table::replaceOwnFiles(const std::vector<NewFile>& files, const QStringList& deletions,
                            std::unique_ptr<FileHandle>* oldFile) {
    std::unique_ptr<FileHandle> dbfHandle, fptHandle;
    auto lockNew = [&](const std::vector<QString>& temps) {
#ifdef _WIN32
        // Windows renames neither an open file nor over one: the old files are let go here and
        // the new ones taken after the renames (untested, as the whole Windows build)
        (void)temps;
        m_file.reset();
        m_fptFile.reset();
        if (oldFile) oldFile->reset();
#else
        (void)oldFile;
        for (size_t i = 0; i < temps.size(); ++i) {
            auto h = openHandleAt(temps[i], true, OpenMode::Exclusive);
            (files[i].target == m_path ? dbfHandle : fptHandle) = std::move(h);
        }
#endif
    };
    try {
        dbf::replaceFiles(m_path, files, deletions, lockNew);
    } catch (const Error&) {
        if (!replacementPending(m_path)) throw;  // rolled back: the old files are in place
        // committed, not completed: complete it now, so that the files hold what memory holds
        try {
            recoverReplacement(m_path);
        } catch (const Error&) {
            // neither old nor new files can be trusted to match memory: no more writes
            m_file.reset();
            m_fptFile.reset();
            throw;
        }
    }
#ifdef _WIN32
    for (const NewFile& f : files)
        (f.target == m_path ? dbfHandle : fptHandle) = openHandleAt(f.target, true, OpenMode::Exclusive);
#endif
    m_file = std::move(dbfHandle);
    m_fptFile = std::move(fptHandle);
}

void Table::rebuildAfterRenumber() {
    for (auto& tag : m_tags) tag->markStale();  // rebuilt when next read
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
    data.reserve(m_data.size());
    // blobs are carried into a fresh side file so that pack also frees their space
    QByteArray fpt = hasSideFile() ? newFpt(m_blockSize) : QByteArray();
    int count = 0;
    for (int r = 1; r <= m_count; ++r) {
        const char* src = recPtr(r);
        if (src[0] == '*') continue;
        QByteArray rec(src, m_recordLength);
        for (size_t i = 0; i < m_fields.size(); ++i) {
            const FieldDef& f = m_fields[i];
            if (!isMemoType(f.type)) continue;
            char* p = rec.data() + m_offsets[i];
            const quint32 block = memoBlock(p, f.width);
            const qint64 at = qint64(block) * m_blockSize;
            const QByteArray bytes = readBlob(block);
            // an empty blob gets no block (a pointer left blank by another writer becomes 0)
            const quint32 nb = bytes.isEmpty() ? 0 : appendBlock(fpt, m_blockSize, bytes, be32(m_fpt.constData() + at));
            if (nb == 0 && f.width != 4) {
                std::memset(p, ' ', size_t(f.width));
                continue;
            }
            if (f.width == 4)
                putLe32(p, nb);
            else
                std::memcpy(p, QByteArray::number(nb).rightJustified(f.width, ' ').constData(), size_t(f.width));
        }
        data += rec;
        ++count;
    }
    std::swap(data, m_data);
    std::swap(fpt, m_fpt);
    const int savedCount = m_count;
    m_count = count;
    try {
        rewriteFiles();
    } catch (...) {
        std::swap(data, m_data);
        std::swap(fpt, m_fpt);
        m_count = savedCount;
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

namespace {

// Whether a field holds its empty value as another writer would store it.
bool storedEmpty(const Table& t, int recno, int field) {
    const FieldDef& f = t.field(field);
    switch (f.type) {
    case 'C': case 'N': case 'F': case 'D': case 'L': return t.str(recno, field).trimmed().isEmpty();
    case 'T': return !t.dateTime(recno, field).isValid();
    case 'M': case 'W': case 'G': return t.blob(recno, field).isEmpty();
    case '0': return true;
    default: return false;  // I, B, Y: zero is a value like any other
    }
}

bool isNumberType(char t) { return t == 'N' || t == 'F' || t == 'I' || t == 'B' || t == 'Y'; }

}  // namespace

// The records a cursor would see (deleted switch, condition), in the order of the key: binary
// by code-page bytes, German by collation; equal keys keep record order.
static std::vector<int> selectRows(const Table& from, const Predicate& where, const KeyFn& order,
                                   Collation collation, bool descending) {
    Table& t = const_cast<Table&>(from);
    std::vector<int> rows;
    rows.reserve(size_t(from.recordCount()));
    for (int r = 1; r <= from.recordCount(); ++r) {
        if (hideDeleted() && from.isDeleted(r)) continue;
        if (where && !where(Row(&t, r))) continue;
        rows.push_back(r);
    }
    if (!order) return rows;
    std::vector<size_t> idx(rows.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    if (collation == Collation::German) {
        std::vector<QCollatorSortKey> keys;
        keys.reserve(rows.size());
        for (int r : rows) keys.push_back(germanCollator().sortKey(order(Row(&t, r))));
        std::stable_sort(idx.begin(), idx.end(), [&](size_t a, size_t b) {
            const int c = keys[a].compare(keys[b]);
            return descending ? c > 0 : c < 0;
        });
    } else {
        std::vector<QByteArray> keys;
        keys.reserve(rows.size());
        for (int r : rows) keys.push_back(toCp1252(order(Row(&t, r))));
        std::stable_sort(idx.begin(), idx.end(),
                         [&](size_t a, size_t b) { return descending ? keys[b] < keys[a] : keys[a] < keys[b]; });
    }
    std::vector<int> out;
    out.reserve(rows.size());
    for (size_t i : idx) out.push_back(rows[i]);
    return out;
}

int Table::carryFields(int rec, const Table& source, int r, const std::vector<int>& map) {
    int lost = 0;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const int s = map[i];
        if (s < 0) continue;
        const FieldDef& to = m_fields[i];
        const FieldDef& from = source.field(s);
        if (to.type == '0' || storedEmpty(source, r, s)) continue;
        const int fi = int(i);
        if (to.type == 'C') {
            QString text;
            switch (from.type) {
            case 'C': text = source.str(r, s); break;
            case 'N': case 'F': text = source.str(r, s).trimmed(); break;
            case 'D': text = source.date(r, s).toString(QStringLiteral("yyyyMMdd")); break;
            case 'L': text = source.logic(r, s) ? QStringLiteral("T") : QStringLiteral("F"); break;
            case 'I': case 'B': case 'Y': text = QString::number(source.number(r, s)); break;
            default: text = source.str(r, s); break;
            }
            if (text.size() > to.width && !QStringView(text).mid(to.width).trimmed().isEmpty()) ++lost;
            setStr(rec, fi, text);
        } else if (isNumberType(to.type)) {
            bool ok = true;
            double v = 0;
            if (from.type == 'C' || from.type == 'N' || from.type == 'F' || isMemoType(from.type))
                v = source.str(r, s).trimmed().toDouble(&ok);  // through the text
            else if (isNumberType(from.type))
                v = source.number(r, s);
            else
                ok = false;
            if (!ok || !setNum(rec, fi, v)) ++lost;
        } else if (to.type == 'L') {
            if (from.type == 'L') setLogic(rec, fi, source.logic(r, s));
            else ++lost;
        } else if (to.type == 'D' || to.type == 'T') {
            if (from.type == 'D' || from.type == 'T') {
                setDateTime(rec, fi, source.dateTime(r, s));
            } else if (from.type == 'C') {
                const QDate d = QDate::fromString(source.str(r, s).trimmed(), QStringLiteral("yyyyMMdd"));
                if (d.isValid()) setDate(rec, fi, d); else ++lost;
            } else {
                ++lost;
            }
        } else if (isMemoType(to.type)) {
            setBlob(rec, fi, isMemoType(from.type) ? source.blob(r, s) : toCp1252(source.str(r, s)));
        } else {
            ++lost;
        }
    }
    return lost;
}

int Table::appendRecords(const Table& source, const std::vector<int>& rows) {
    requireWritable();
    if (rows.empty()) return 0;
    std::vector<int> map(m_fields.size(), -1);
    for (size_t i = 0; i < m_fields.size(); ++i) map[i] = source.fieldIndex(m_fields[i].name);
    const int first = m_count + 1;
    const qsizetype oldData = m_data.size();
    const qsizetype oldFpt = m_fpt.size();
    const QByteArray oldFptHead = m_fpt.left(4);
    auto rollBack = [&] {
        m_bulk = false;
        m_data.truncate(oldData);
        m_count = first - 1;
        m_fpt.truncate(oldFpt);
        if (!oldFptHead.isEmpty()) m_fpt.replace(0, 4, oldFptHead);
    };
    // records and blobs go to memory first and are written in one piece at the end
    m_bulk = true;
    int lost = 0;
    try {
        const QByteArray blank = blankRecord();
        const qsizetype need = m_data.size() + qsizetype(rows.size()) * m_recordLength;
        if (m_data.capacity() < need) m_data.reserve(std::max(need, m_data.capacity() * 2));
        for (int r : rows) {
            m_data += blank;
            ++m_count;
            if (source.isDeleted(r)) recPtr(m_count)[0] = '*';
            lost += carryFields(m_count, source, r, map);
        }
    } catch (...) {
        rollBack();
        throw;
    }
    m_bulk = false;
    if (!isTemporary()) {
        // the blobs, the side file's header, the records and the end mark, then the count
        touchHeaderDate();
        bool ok = true;
        if (m_fptFile && m_fpt.size() > oldFpt) {
            QFile& mf = m_fptFile->file;
            ok = mf.seek(oldFpt) && mf.write(m_fpt.constData() + oldFpt, m_fpt.size() - oldFpt) == m_fpt.size() - oldFpt &&
                 mf.seek(0) && mf.write(m_fpt.constData(), 4) == 4;
        }
        QFile& f = m_file->file;
        const QByteArray chunk = m_data.mid(oldData) + QByteArray(1, char(0x1A));
        ok = ok && f.seek(qint64(m_headerLength) + oldData) && f.write(chunk) == chunk.size();
        if (!ok) {
            rollBack();
            throw Error(ErrorKind::Io,
                        QStringLiteral("Die Tabelle %1 kann nicht geschrieben werden.").arg(baseName(m_path)), m_path);
        }
    }
    writeHeaderCount();
    for (auto& tag : m_tags) tag->addRecords(first);
    return lost;
}

int Table::appendFrom(const Table& source, const Predicate& where) {
    requireWritable();
    // the rows are chosen before anything is added: a table may append from itself
    std::vector<int> rows;
    const int n = source.recordCount();
    rows.reserve(size_t(n));
    Table& src = const_cast<Table&>(source);
    for (int r = 1; r <= n; ++r) {
        if (hideDeleted() && source.isDeleted(r)) continue;
        if (where && !where(Row(&src, r))) continue;
        rows.push_back(r);
    }
    return appendRecords(source, rows);
}

int Table::appendRow(const Row& source) {
    appendRecords(source.table(), {source.recno()});
    return m_count;
}

// Copies the given records (in that order) of the given fields into a new temporary table:
// same types and widths, so the bytes as they are; blobs re-laid in the new side file.
TablePtr Table::extract(const std::vector<int>& fieldIndexes, const std::vector<int>& rows, bool keepMarks) const {
    Structure fields;
    std::vector<int> src;
    for (int i : fieldIndexes) {
        FieldDef f = m_fields[size_t(i)];
        if (f.type == '0') continue;  // hidden columns of older files are not carried
        if (isMemoType(f.type)) f.width = 4;
        fields.push_back(f);
        src.push_back(i);
    }
    TablePtr out = createTemp(fields);
    out->m_data.reserve(qsizetype(rows.size()) * out->m_recordLength);
    const QByteArray blank = out->blankRecord();
    for (int r : rows) {
        QByteArray rec = blank;
        const char* from = recPtr(r);
        if (keepMarks) rec[0] = from[0] == '*' ? '*' : ' ';
        for (size_t i = 0; i < src.size(); ++i) {
            const int s = src[i];
            char* to = rec.data() + out->m_offsets[i];
            if (isMemoType(fields[i].type)) {
                const QByteArray b = blob(r, s);
                if (!b.isEmpty()) {
                    const quint32 type = fields[i].type == 'M' ? kBlobTypeText : kBlobTypeBinary;
                    putLe32(to, appendBlock(out->m_fpt, out->m_blockSize, b, type));
                }
            } else {
                std::memcpy(to, from + m_offsets[size_t(s)], size_t(fields[i].width));
            }
        }
        out->m_data += rec;
        ++out->m_count;
    }
    putLe32(out->m_header.data() + 4, quint32(out->m_count));
    return out;
}

QByteArray Table::fileImage(QByteArray* fpt) const {
    std::vector<int> all(m_fields.size());
    for (size_t i = 0; i < all.size(); ++i) all[i] = int(i);
    std::vector<int> rows(static_cast<size_t>(m_count));
    for (int r = 1; r <= m_count; ++r) rows[size_t(r - 1)] = r;
    TablePtr copy = extract(all, rows, true);
    const bool memo = copy->hasSideFile();
    if (fpt) *fpt = memo ? copy->m_fpt : QByteArray();
    return newHeader(copy->m_fields, copy->m_count, copy->m_recordLength, memo) + copy->m_data +
           QByteArray(1, char(0x1A));
}

void Table::saveAs(const QString& rawPath) const {
    const QString path = resolvePath(rawPath);
    QByteArray fpt;
    const QByteArray dbfBytes = fileImage(&fpt);
    const bool memo = hasSideFile();
    // a target that another program holds is not replaced under it
    std::unique_ptr<FileHandle> old;
    if (QFile::exists(path)) old = openHandleAt(path, true, OpenMode::Exclusive);
    recoverReplacement(path);
    std::vector<NewFile> files;
    const QString fptPath = withExtension(path, ".fpt");
    QStringList deletions;
    if (memo)
        files.push_back({fptPath, fpt});
    else if (QFile::exists(fptPath))
        deletions << fptPath;
    files.push_back({path, dbfBytes});
    const QString cdx = withExtension(path, ".cdx");
    if (QFile::exists(cdx)) deletions << cdx;
    // Windows renames nothing over an open file: the old one is let go just before
    dbf::replaceFiles(path, files, deletions, [&](const std::vector<QString>&) {
#ifdef _WIN32
        old.reset();
#endif
    });
}

void Table::copyTo(const QString& path, const QStringList& fieldNames, const Predicate& where, const KeyFn& order,
                   Collation collation) const {
    std::vector<int> fields;
    if (fieldNames.isEmpty()) {
        for (int i = 0; i < fieldCount(); ++i) fields.push_back(i);
    } else {
        for (const QString& n : fieldNames) fields.push_back(requireField(n));
    }
    extract(fields, selectRows(*this, where, order, collation, false), true)->saveAs(path);
}

// --- tags ------------------------------------------------------------------------------------

void Table::addTag(const TagDef& def) {
    auto tag = std::make_unique<Tag>(this, def);
    if (m_count > 0) {
        // Built on first read. The key is tried on one record now, so that a key that cannot
        // work (a field missing) fails here and leaves no tag behind.
        (void)tag->keyOf(1);
        tag->markStale();
    } else {
        tag->rebuild();
    }
    for (auto& t : m_tags) {
        if (t->name().compare(def.name, Qt::CaseInsensitive) == 0) {
            t = std::move(tag);
            return;
        }
    }
    m_tags.push_back(std::move(tag));
}

void Table::removeTags() { m_tags.clear(); }

void Table::reindex() {
    for (auto& tag : m_tags) tag->rebuild();
}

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

namespace {

int sign(long long v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// Bytes after the head of two keys longer than eight, then the lengths.
int compareTails(const QByteArray& a, const QByteArray& b) {
    const int c = std::memcmp(a.constData() + 8, b.constData() + 8, size_t(std::min(a.size(), b.size()) - 8));
    return c != 0 ? c : sign(a.size() - b.size());
}

}  // namespace

Tag::Key Tag::makeKey(const QString& text) const {
    Key k;
    if (binary()) {
        const qsizetype n = text.size();
        const QChar* d = text.constData();
        for (qsizetype i = 0; i < 8; ++i)
            k.bin.head = (k.bin.head << 8) | (i < n ? quint8(cp1252Char(d[i].unicode())) : 0u);
        k.bin.length = int(n);
        if (n > 8) k.bin.bytes = toCp1252(text);
    } else {
        k.ger.text = text;
        k.ger.col = germanCollator().sortKey(text);
    }
    return k;
}

void Tag::store(int recno, Key&& key) {
    const size_t i = size_t(recno - 1);
    if (binary()) {
        if (i == m_bin.size()) m_bin.push_back(std::move(key.bin));
        else m_bin[i] = std::move(key.bin);
    } else {
        if (i == m_ger.size()) m_ger.push_back(std::move(key.ger));
        else m_ger[i] = std::move(key.ger);
    }
}

Tag::Entry Tag::entryOf(int recno) const {
    if (!binary()) return {0, recno, 0};
    const BinKey& k = m_bin[size_t(recno - 1)];
    return {k.head, recno, k.length};
}

bool Tag::sameKey(int recno, const Key& k) const {
    if (binary()) {
        const BinKey& a = m_bin[size_t(recno - 1)];
        return a.head == k.bin.head && a.length == k.bin.length && a.bytes == k.bin.bytes;
    }
    return m_ger[size_t(recno - 1)].text == k.ger.text;
}

// Binary keys of two entries, ascending; their bytes are looked at only when both heads are
// equal and both keys longer.
inline int Tag::compareBin(const Entry& a, const Entry& b) const {
    if (a.head != b.head) return a.head < b.head ? -1 : 1;
    // the shorter key is all of the head: it is the other's beginning
    if (a.length <= 8 || b.length <= 8) return sign(a.length - b.length);
    return compareTails(m_bin[size_t(a.recno - 1)].bytes, m_bin[size_t(b.recno - 1)].bytes);
}

int Tag::compare(const Entry& a, const Entry& b) const {
    const int c = binary() ? compareBin(a, b)
                           : m_ger[size_t(a.recno - 1)].col->compare(*m_ger[size_t(b.recno - 1)].col);
    if (c != 0) return m_def.descending ? -c : c;
    return sign(a.recno - b.recno);
}

int Tag::compareTo(const Entry& e, const Key& w) const {
    int c;
    if (binary()) {
        if (e.head != w.bin.head)
            c = e.head < w.bin.head ? -1 : 1;
        else if (e.length <= 8 || w.bin.length <= 8)
            c = sign(e.length - w.bin.length);
        else
            c = compareTails(m_bin[size_t(e.recno - 1)].bytes, w.bin.bytes);
    } else {
        c = m_ger[size_t(e.recno - 1)].col->compare(*w.ger.col);
    }
    return m_def.descending ? -c : c;
}

bool Tag::keyMatches(const Entry& e, const Key& w, Match mode) const {
    if (binary()) {
        const BinKey& wb = w.bin;
        if (mode == Match::Exact)
            return e.head == wb.head && e.length == wb.length &&
                   (e.length <= 8 || m_bin[size_t(e.recno - 1)].bytes == wb.bytes);
        if (wb.length == 0) return true;
        if (e.length < wb.length) return false;
        // the wanted bytes within the head, then any after it
        const quint64 mask = wb.length >= 8 ? ~quint64(0) : ~(~quint64(0) >> (8 * wb.length));
        if (((e.head ^ wb.head) & mask) != 0) return false;
        return wb.length <= 8 || std::memcmp(m_bin[size_t(e.recno - 1)].bytes.constData() + 8,
                                             wb.bytes.constData() + 8, size_t(wb.length - 8)) == 0;
    }
    const GerKey& k = m_ger[size_t(e.recno - 1)];
    const GerKey& wg = w.ger;
    if (mode == Match::Exact) return k.text.size() == wg.text.size() && k.col->compare(*wg.col) == 0;
    if (wg.text.isEmpty()) return true;
    return k.text.size() >= wg.text.size() && germanCollator().compare(k.text.left(wg.text.size()), wg.text) == 0;
}

namespace {

// A stable sort of order entries by their whole key when every key is at most eight bytes
// long: by length, then byte by byte of the head from its end, each a counting pass; bytes
// that are the same in every key need none. Descending sorts the flipped digits. Entries of
// equal keys keep their order.
template <typename Entry>
void sortShortKeys(std::vector<Entry>& v, bool descending) {
    std::vector<Entry> out(v.size());
    const unsigned flip = descending ? 0xFF : 0;
    auto pass = [&](const auto& digit) {
        size_t start[257] = {};
        for (const Entry& e : v) ++start[digit(e) + 1];
        for (int d = 0; d < 256; ++d) start[d + 1] += start[d];
        for (const Entry& e : v) out[start[digit(e)]++] = e;
        v.swap(out);
    };
    int minLength = 8, maxLength = 0;
    quint64 anyBits = 0, allBits = ~quint64(0);
    for (const Entry& e : v) {
        minLength = std::min(minLength, e.length);
        maxLength = std::max(maxLength, e.length);
        anyBits |= e.head;
        allBits &= e.head;
    }
    if (minLength != maxLength) pass([&](const Entry& e) { return unsigned(e.length) ^ flip; });
    for (int b = 0; b < 8; ++b) {
        const int shift = 8 * b;
        if (((anyBits ^ allBits) >> shift & 0xFF) == 0) continue;
        pass([&](const Entry& e) { return unsigned(e.head >> shift & 0xFF) ^ flip; });
    }
}

}  // namespace

void Tag::rebuild() {
    // built aside and taken over at the end: a key that throws leaves the tag as it was
    Tag fresh(m_table, m_def);
    const int n = m_table->recordCount();
    if (binary()) fresh.m_bin.reserve(size_t(n));
    else fresh.m_ger.reserve(size_t(n));
    fresh.m_order.reserve(size_t(n));
    bool shortKeys = true;
    for (int r = 1; r <= n; ++r) {
        fresh.store(r, fresh.makeKey(keyOf(r)));
        fresh.m_order.push_back(fresh.entryOf(r));
        shortKeys &= fresh.m_order.back().length <= 8;
    }
    std::vector<Entry>& order = fresh.m_order;  // in record order
    if (binary() && shortKeys && n >= 256) {
        sortShortKeys(order, m_def.descending);
    } else if (binary()) {
        const bool down = m_def.descending;
        std::sort(order.begin(), order.end(), [&fresh, down](const Entry& a, const Entry& b) {
            const int c = fresh.compareBin(a, b);
            return c != 0 ? (down ? c > 0 : c < 0) : a.recno < b.recno;
        });
    } else {
        std::sort(order.begin(), order.end(), [&fresh](const Entry& a, const Entry& b) { return fresh.less(a, b); });
    }
    m_order.swap(fresh.m_order);
    m_bin.swap(fresh.m_bin);
    m_ger.swap(fresh.m_ger);
    m_stale = false;
}

int Tag::findPosition(int recno) const {
    const Entry probe = entryOf(recno);
    auto it = std::lower_bound(m_order.begin(), m_order.end(), probe,
                               [this](const Entry& a, const Entry& b) { return less(a, b); });
    if (it == m_order.end() || it->recno != recno) return -1;
    return int(it - m_order.begin());
}

int Tag::positionOf(int recno) const {
    ensureBuilt();
    if (recno < 1 || recno > known()) return -1;
    return findPosition(recno);
}

void Tag::insertEntry(int recno) {
    const Entry e = entryOf(recno);
    m_order.insert(std::lower_bound(m_order.begin(), m_order.end(), e,
                                    [this](const Entry& a, const Entry& b) { return less(a, b); }),
                   e);
}

void Tag::update(int recno) {
    if (m_stale) return;  // the build will read the record as it is then
    Key key = makeKey(keyOf(recno));
    if (recno <= known()) {
        if (sameKey(recno, key)) return;
        const int pos = findPosition(recno);  // found by the old key
        store(recno, std::move(key));
        if (pos < 0) {
            insertEntry(recno);
            return;
        }
        // to its new place, moving only the entries in between
        const Entry e = entryOf(recno);
        const auto at = m_order.begin() + pos;
        *at = e;
        auto cmp = [this](const Entry& a, const Entry& b) { return less(a, b); };
        if (at != m_order.begin() && less(e, *(at - 1)))
            std::rotate(std::lower_bound(m_order.begin(), at, e, cmp), at, at + 1);
        else
            std::rotate(at, at + 1, std::lower_bound(at + 1, m_order.end(), e, cmp));
        return;
    }
    // a record appended past the ones known; any between get their keys too
    while (known() < recno - 1) {
        const int r = known() + 1;
        store(r, makeKey(keyOf(r)));
        insertEntry(r);
    }
    store(recno, std::move(key));
    insertEntry(recno);
}

void Tag::addRecords(int firstRecno) {
    if (m_stale) return;
    const int n = m_table->recordCount();
    if (firstRecno != known() + 1 || firstRecno > n + 1) {
        rebuild();
        return;
    }
    auto cmp = [this](const Entry& a, const Entry& b) { return less(a, b); };
    const size_t old = m_order.size();
    for (int r = firstRecno; r <= n; ++r) store(r, makeKey(keyOf(r)));
    if (size_t(n - firstRecno + 1) * 32 < old) {
        // a few: each into its place (a merge would compare every key)
        for (int r = firstRecno; r <= n; ++r) insertEntry(r);
        return;
    }
    // many: sorted by themselves, then merged
    for (int r = firstRecno; r <= n; ++r) m_order.push_back(entryOf(r));
    std::sort(m_order.begin() + qsizetype(old), m_order.end(), cmp);
    std::inplace_merge(m_order.begin(), m_order.begin() + qsizetype(old), m_order.end(), cmp);
}

bool Tag::matches(int position, const QString& wanted, Match mode) const {
    if (position < 0 || position >= size()) return false;
    return keyMatches(m_order[size_t(position)], makeKey(wanted), mode);
}

std::pair<int, int> Tag::candidates(const QString& wanted, Match mode) const {
    ensureBuilt();
    const Key w = makeKey(wanted);
    auto firstWhere = [&](const auto& before) {
        return int(std::partition_point(m_order.begin(), m_order.end(), before) - m_order.begin());
    };
    // first position not before the bound, first position after it
    auto before = [&](const Key& bound) { return firstWhere([&](const Entry& e) { return compareTo(e, bound) < 0; }); };
    auto after = [&](const Key& bound) { return firstWhere([&](const Entry& e) { return compareTo(e, bound) <= 0; }); };
    if (!binary() && mode == Match::Exact) {
        // the keys that collate equal; an equal key of another length does not match
        return {before(w), after(w)};
    }
    if (!binary() && !wanted.isEmpty()) {
        // Keys that begin with the wanted text collate between it and the text followed by
        // U+FFFF (the collator's highest weight). Among them may be keys whose beginning differs
        // from it in accents only ("Mü" between "Mu" and "Muster"), so each needs its test.
        const Key hi = makeKey(wanted + QChar(0xFFFF));
        if (m_def.descending) return {before(hi), after(w)};
        return {before(w), before(hi)};
    }
    // The matching keys form one run in the tag's order, and every key before the run sorts
    // before the wanted value without matching it (in a descending tag the longer keys with
    // the wanted beginning come first, which the same test covers).
    const int first = firstWhere([&](const Entry& e) { return compareTo(e, w) < 0 && !keyMatches(e, w, mode); });
    int end = first;
    while (end < size() && keyMatches(m_order[size_t(end)], w, mode)) ++end;
    return {first, end};
}

int Tag::find(const QString& wanted, Match mode) const {
    const Key w = makeKey(wanted);
    const auto [a, b] = candidates(wanted, mode);
    for (int p = a; p < b; ++p)
        if (keyMatches(m_order[size_t(p)], w, mode)) return p;
    return -1;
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
    if (m_table->isHidden(recno)) return false;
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
    const auto [from, to] = t->candidates(key, mode);
    for (int p = from; p < to; ++p) {
        const int r = t->recnoAt(p);
        if (t->matches(p, key, mode) && visible(r)) {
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
    std::vector<int> fields;
    if (q.fields.isEmpty()) {
        for (int i = 0; i < from.fieldCount(); ++i) fields.push_back(i);
    } else {
        for (const QString& n : q.fields) fields.push_back(from.requireField(n));
    }
    std::vector<int> rows = selectRows(from, q.where, q.order, q.collation, q.descending);
    if (q.distinct) {
        // rows equal in every selected field, blobs by their contents
        std::set<QByteArray> seen;
        std::vector<int> kept;
        for (int r : rows) {
            QByteArray sig;
            const char* rec = from.recPtr(r);
            for (int s : fields) {
                const FieldDef& f = from.field(s);
                if (f.type == '0') continue;
                const QByteArray v = isMemoType(f.type) ? from.blob(r, s)
                                                        : QByteArray(rec + from.m_offsets[size_t(s)], f.width);
                sig += QByteArray::number(v.size()) + ':' + v;
            }
            if (seen.insert(sig).second) kept.push_back(r);
        }
        rows.swap(kept);
    }
    return from.extract(fields, rows, false);
}

}  // namespace dbf
