// Records, numbered 1..recordCount(): each change written in place at once (the record before
// the count, so that no reader sees a count past the data), deletion marks and the program-wide
// switch that hides marked records.
#include "dbf/table.h"

#include "dbf/internal.h"
#include "platform/file_errors.h"
#include "platform/file_io.h"

#include <atomic>
#include <cstring>

namespace dbf {

using namespace detail;

namespace {

std::atomic<bool> g_hideDeleted{false};

// The system's error number of the last in-place write that failed (0: none given).
int g_lastWriteCode = 0;

}  // namespace

Error detail::writeError(QString sentence, const QString& table, const QString& file) {
    // the operator reads why (a full disk, no rights) where the system told it
    if (g_lastWriteCode != 0 && sentence.endsWith(u'.')) {
        sentence.chop(1);
        sentence += QStringLiteral(": ") + platform::writeFailureReason(file.isEmpty() ? table : file, g_lastWriteCode);
    }
    return Error(ErrorKind::Io, sentence, table);
}

Error detail::tableWriteError(const QString& path) {
    return writeError(QStringLiteral("Die Tabelle %1 kann nicht geschrieben werden.").arg(baseName(path)), path);
}

bool detail::writeAt(QFile& f, qint64 pos, const char* data, qint64 length) {
    g_lastWriteCode = 0;
    if (platform::fileIo().write(f, pos, data, length)) return true;
    g_lastWriteCode = platform::lastFileError();
    return false;
}

void setHideDeleted(bool hide) { g_hideDeleted = hide; }
bool hideDeleted() { return g_hideDeleted; }

void Table::badRecord(int recno) const {
    throw Error(ErrorKind::BadRecord,
                QStringLiteral("Satz %1 liegt außerhalb der Tabelle %2.").arg(recno).arg(baseName(m_path)), m_path);
}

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
    Rollback::keepDate(*this);
    const QByteArray before = m_header.mid(1, 3);
    headerDate(m_header.data());
    if (!writeAt(m_file->file, 1, m_header.constData() + 1, 3)) {
        m_header.replace(1, 3, before);
        throw tableWriteError(m_path);
    }
    m_dateTouched = true;
}

void Table::writeRecord(int recno) {
    if (isTemporary() || m_bulk) return;
    touchHeaderDate();
    if (!writeAt(m_file->file, qint64(m_headerLength) + qint64(recno - 1) * m_recordLength, recPtr(recno),
                 m_recordLength))
        throw writeError(
            QStringLiteral("Satz %1 der Tabelle %2 kann nicht geschrieben werden.").arg(recno).arg(baseName(m_path)),
            m_path);
}

void Table::writeHeaderCount() {
    putLe32(m_header.data() + 4, quint32(m_count));
    if (isTemporary()) return;
    if (!writeAt(m_file->file, 4, m_header.constData() + 4, 4)) throw tableWriteError(m_path);
}

void Table::cutBack(int count) noexcept {
    if (count < 0 || count >= m_count) return;
    m_count = count;
    m_data.truncate(qsizetype(count) * m_recordLength);
    putLe32(m_header.data() + 4, quint32(count));
    for (auto& tag : m_tags) tag->markStale();
    if (isTemporary() || !m_file) return;
    // the count first, so that no reader sees a count past the data; then the end mark where
    // it stood and the file as long as before
    QFile& f = m_file->file;
    const qint64 end = qint64(m_headerLength) + qint64(count) * m_recordLength;
    if (writeAt(f, 4, m_header.constData() + 4, 4) && writeAt(f, end, "\x1A", 1)) platform::fileIo().resize(f, end + 1);
}

QByteArray Table::blankRecord() const {
    QByteArray r(m_recordLength, ' ');
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const FieldDef& f = m_fields[i];
        char* p = r.data() + m_offsets[i];
        switch (f.type) {
        case 'L': p[0] = 'F'; break;
        case 'T':
        case 'I':
        case 'B':
        case 'Y':
        case '0': std::memset(p, 0, size_t(f.width)); break;
        case 'M':
        case 'W':
        case 'G':
            if (f.width == 4) std::memset(p, 0, 4);
            break;
        default: break;
        }
    }
    return r;
}

int Table::appendBlank() { return appendBytes(blankRecord()); }

int Table::appendRecord(const RecordBuilder& record) {
    if (&record.m_table != this)
        throw Error(ErrorKind::NoSuchField, QStringLiteral("Der Datensatz gehört zu einer anderen Tabelle."), m_path);
    return appendBytes(record.bytes());
}

int Table::appendBytes(const QByteArray& record) {
    requireWritable();
    Rollback::keepCount(*this);
    m_data.append(record.constData(), record.size());  // bytes, never shared with the caller's
    ++m_count;
    if (!isTemporary()) {
        // the record (and the end mark) before the count, so no reader sees a count past the data
        try {
            writeRecord(m_count);
            if (!writeAt(m_file->file, qint64(m_headerLength) + qint64(m_count) * m_recordLength, "\x1A", 1))
                throw tableWriteError(m_path);
            writeHeaderCount();
        } catch (const Error&) {
            cutBack(m_count - 1);
            throw;
        }
    } else {
        writeHeaderCount();
    }
    for (auto& tag : m_tags) tag->update(m_count);
    notifyChange(kAllRecords);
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
    char& at = recPtr(recno)[0];
    if (at == mark) return;
    Rollback::keepRecord(*this, recno);
    const char before = at;
    at = mark;
    try {
        writeRecord(recno);
    } catch (const Error&) {
        recPtr(recno)[0] = before;  // memory as the file still has it
        throw;
    }
    afterWrite(recno);  // a key may show the mark
}

void Table::afterWrite(int recno) {
    if (m_bulk) return;
    for (auto& tag : m_tags) tag->update(recno);
    notifyChange(recno);
}

int Table::addChangeListener(ChangeListener listener) {
    const int id = m_nextListener++;
    m_listeners.emplace_back(id, std::move(listener));
    return id;
}

void Table::removeChangeListener(int id) {
    std::erase_if(m_listeners, [id](const auto& l) { return l.first == id; });
}

void Table::notifyChange(int recno) {
    if (m_listeners.empty()) return;
    // a copy: a listener may remove itself (a window closing)
    const auto listeners = m_listeners;
    for (const auto& [id, fn] : listeners) fn(recno);
}

}  // namespace dbf
