// The table as an open file: opening (after finishing an interrupted replacement, under the
// operating system's lock), creating, closing, and the field names looked up without allocation.
#include "dbf/table.h"

#include "dbf/internal.h"
#include "dbf/names.h"
#include "dbf/replace.h"
#include "platform/file_errors.h"
#include "platform/file_io.h"
#include "platform/files.h"

#include <QFileInfo>

#include <algorithm>
#include <optional>
#include <type_traits>

namespace dbf {

using namespace detail;

namespace {

// A name of 1..16 ASCII characters (no NUL) in upper case as upperName gives it, packed into
// two zero-padded words; false for any other name.
template <typename View>
bool packAsciiName(View name, quint64 (&word)[2]) {
    const qsizetype n = name.size();
    if (n < 1 || n > 16) return false;
    quint64 w[2] = {0, 0};
    for (qsizetype i = 0; i < n; ++i) {
        unsigned u;
        if constexpr (std::is_same_v<View, QStringView>)
            u = name[i].unicode();
        else
            u = static_cast<unsigned char>(name.data()[i]);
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

// Exactly length bytes from the position, or the reason why not.
QByteArray readExactly(QFile& f, qint64 from, qint64 length, const QString& path) {
    const QByteArray out = platform::fileIo().read(f, from, length);
    if (out.size() != length)
        throw Error(ErrorKind::Io,
                    QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(QFileInfo(path).fileName()), path);
    return out;
}

// The side file, after its size and the size its header names have passed the limits.
QByteArray readSideFile(QFile& f, const ReadLimits& limits, const QString& tablePath) {
    const qint64 size = f.size();
    checkMemoSize(size, limits, tablePath);
    const QByteArray head = readExactly(f, 0, qMin<qint64>(size, kFptHeader), tablePath);
    if (head.size() >= 8) {
        const qint64 block = qMax(1, (quint8(head[6]) << 8) | quint8(head[7]));
        checkMemoSize(qint64(be32(head.constData())) * block, limits, tablePath);
    }
    return readExactly(f, 0, size, tablePath);
}

}  // namespace

namespace detail {

QString upperName(const QString& name) {
    QString out = name;
    for (QChar& c : out) c = c.toUpper();
    return out;
}

QString baseName(const QString& nameForMessages) {
    QString n = QFileInfo(nameForMessages).fileName();
    return n.isEmpty() ? QStringLiteral("(temporär)") : n;
}

std::unique_ptr<FileHandle> openHandleAt(const QString& path, bool writable, OpenMode mode) {
    auto h = std::make_unique<FileHandle>();
    h->file.setFileName(path);
    QIODevice::OpenMode om = writable ? (QIODevice::ReadWrite | QIODevice::Unbuffered) : QIODevice::ReadOnly;
    if (!platform::fileIo().open(h->file, om)) {
        const int code = platform::lastFileError();
        const bool exists = QFile::exists(path);
        if (!exists)
            throw Error(ErrorKind::NotFound,
                        QStringLiteral("Die Datei %1 ist nicht vorhanden.").arg(QFileInfo(path).fileName()), path);
        // "in use" only when a lock test shows it: a read-only file or folder is another matter
        const platform::FileFacts facts = platform::lookAt(path, code);
        const QString name = QFileInfo(path).fileName();
        if (facts.held)
            throw Error(ErrorKind::InUse, QStringLiteral("Zugriff auf die Datei %1 verweigert.").arg(name), path);
        throw Error(ErrorKind::Io,
                    writable
                        ? QStringLiteral("Die Datei %1 kann nicht geöffnet werden: %2")
                              .arg(name, platform::reasonText(path, facts))
                        : QStringLiteral("Die Datei %1 kann nicht gelesen werden (Fehler %2).").arg(name).arg(code),
                    path);
    }
    switch (platform::lockFile(h->file.handle(), mode == OpenMode::Exclusive)) {
    case platform::LockResult::Ok: break;
    case platform::LockResult::Busy:
        throw Error(ErrorKind::InUse,
                    QStringLiteral("Zugriff auf die Datei %1 verweigert, sie wird von einem anderen Programm benutzt.")
                        .arg(QFileInfo(path).fileName()),
                    path);
    case platform::LockResult::Failed: break;  // a file system without locks: go on unlocked
    }
    return h;
}

}  // namespace detail

Table::Table() = default;
Table::~Table() { Rollback::forget(*this); }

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

TablePtr Table::open(const QString& rawPath, OpenMode mode, const ReadLimits& limits) {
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
    // The header and its field list first: a file that is no table is reported as that, never
    // as a table whose side file is missing; and one past the limits before its records are read.
    QFile& file = t->m_file->file;
    Parsed parsed = parseHeader(readHeaderBytes(file), file.size(), path);
    checkLimits(parsed, limits, path);
    parsed.data = readExactly(file, parsed.headerLength, qint64(parsed.count) * parsed.recordLength, path);
    std::optional<QByteArray> fpt;
    if (hasMemoField(parsed.fields) && !usesDbtMemo(parsed.fileType)) {
        const QString fptPath = withExtension(path, ".fpt");
        if (!QFile::exists(fptPath))
            throw Error(ErrorKind::MemoMissing,
                        QStringLiteral("Zur Tabelle %1 fehlt die Memodatei %2.")
                            .arg(QFileInfo(path).fileName(), QFileInfo(fptPath).fileName()),
                        path);
        t->m_fptFile = openHandleAt(fptPath, !t->m_readOnly, mode);
        fpt = readSideFile(t->m_fptFile->file, limits, path);
    }
    attachSideFile(parsed, fpt ? &*fpt : nullptr, path);
    t->adopt(std::move(parsed));
    // An index file of an older program beside a table flagged for it holds stale keys: away
    // with it, so that no peer reads them. The flag goes first: a flag without its index file
    // would make the older programs refuse the table.
    if (!t->m_readOnly && (t->m_tableFlags & 0x01)) {
        t->m_tableFlags &= quint8(~0x01);
        t->m_header[28] = char(t->m_tableFlags);
        QFile& f = t->m_file->file;
        if (!platform::fileIo().write(f, 28, t->m_header.constData() + 28, 1) || !platform::fileIo().sync(f))
            throw tableWriteError(path);
        removeFile(withExtension(path, ".cdx"));
    }
    return t;
}

TablePtr Table::fromBytes(const QByteArray& dbfBytes, const QByteArray& fptBytes, const QString& name,
                          const ReadLimits& limits) {
    TablePtr t(new Table());
    t->m_readOnly = true;
    t->adopt(parseBytes(dbfBytes, fptBytes.isEmpty() ? nullptr : &fptBytes, name, true, limits));
    return t;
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
    Rollback::forget(*this);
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

bool Table::hasSideFile() const { return hasMemoField(m_fields); }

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

}  // namespace dbf
