// Rewrites of the table's own files from memory (insert, pack, zap, all records replaced) through
// the crash-safe replacement; memory is put back when the files could not be replaced.
#include "dbf/table.h"

#include "dbf/internal.h"
#include "dbf/names.h"
#include "dbf/replace.h"

#include <cstring>

namespace dbf {

using namespace detail;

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
    Rollback::rebased(*this);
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
    notifyChange(kAllRecords);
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

void Table::replaceRecords(const Table& source) {
    requireWritable();
    if (&source == this) return;
    const QByteArray savedData = m_data, savedFpt = m_fpt;
    const int savedCount = m_count;
    auto sameField = [](const FieldDef& a, const FieldDef& b) {
        return a.type == b.type && a.width == b.width && a.decimals == b.decimals &&
               a.name.compare(b.name, Qt::CaseInsensitive) == 0;
    };
    const bool sameLayout =
        !hasSideFile() && !source.hasSideFile() && source.m_codePage == m_codePage &&
        source.m_recordLength == m_recordLength &&
        std::equal(m_fields.begin(), m_fields.end(), source.m_fields.begin(), source.m_fields.end(), sameField);
    try {
        if (sameLayout) {
            // the records as they are: one copy of the bytes
            m_data = source.m_data;
            m_count = source.m_count;
        } else {
            std::vector<int> map(m_fields.size(), -1);
            for (size_t i = 0; i < m_fields.size(); ++i) map[i] = source.fieldIndex(m_fields[i].name);
            m_bulk = true;
            m_data.clear();
            m_count = 0;
            if (hasSideFile()) m_fpt = newFpt(m_blockSize);
            const QByteArray blank = blankRecord();
            m_data.reserve(qsizetype(source.recordCount()) * m_recordLength);
            for (int r = 1; r <= source.recordCount(); ++r) {
                m_data += blank;
                ++m_count;
                if (source.isDeleted(r)) recPtr(m_count)[0] = '*';
                carryFields(m_count, source, r, map);
            }
            m_bulk = false;
        }
        rewriteFiles();
    } catch (...) {
        m_bulk = false;
        m_data = savedData;
        m_fpt = savedFpt;
        m_count = savedCount;
        putLe32(m_header.data() + 4, quint32(m_count));
        throw;
    }
    rebuildAfterRenumber();
}

}  // namespace dbf
