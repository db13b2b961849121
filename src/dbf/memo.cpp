// The side file's blocks: a blob read by its block number, a new blob appended behind
// everything stored (the data before the pointer to it), so an old blob is never overwritten.
#include "dbf/table.h"

#include "dbf/internal.h"

#include <algorithm>

namespace dbf {

using namespace detail;

QByteArray Table::readBlob(quint32 block) const {
    if (block == 0 || m_fpt.isEmpty()) return {};
    const qint64 at = qint64(block) * m_blockSize;
    if (at + 8 > m_fpt.size()) return {};
    const quint32 len = be32(m_fpt.constData() + at + 4);
    if (at + 8 + qint64(len) > m_fpt.size()) return {};
    return m_fpt.mid(at + 8, len);
}

namespace detail {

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

}  // namespace detail

quint32 Table::writeBlob(const QByteArray& data, quint32 type) {
    const qsizetype before = m_fpt.size();
    const quint32 block = appendBlock(m_fpt, m_blockSize, data, type);
    if (m_fptFile && !m_bulk) {
        QFile& f = m_fptFile->file;
        // the data before the pointer to it, the pointer last
        if (!writeAt(f, before, m_fpt.constData() + before, m_fpt.size() - before) ||
            !writeAt(f, 0, m_fpt.constData(), 4))
            throw writeError(
                QStringLiteral("Die Memodatei der Tabelle %1 kann nicht geschrieben werden.").arg(baseName(m_path)),
                m_path, f.fileName());
    }
    return block;
}

}  // namespace dbf
