// Records, numbered 1..recordCount(): each change written in place at once (the record before
// the count, so that no reader sees a count past the data), deletion marks and the program-wide
// switch that hides marked records.
#include "dbf/table.h"

#include "dbf/internal.h"

#include <atomic>
#include <cstring>

namespace dbf {

using namespace detail;

namespace {

std::atomic<bool> g_hideDeleted{false};

}  // namespace

void setHideDeleted(bool hide) { g_hideDeleted = hide; }
bool hideDeleted() { return g_hideDeleted; }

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
    if (recPtr(recno)[0] == mark) return;
    recPtr(recno)[0] = mark;
    afterChange(recno);  // a key may show the mark
}

void Table::afterChange(int recno) {
    writeRecord(recno);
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
