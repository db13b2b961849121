// Copies of a table: chosen rows and fields into a temporary table, the bytes of a new file
// without index, and new files written through the crash-safe replacement.
#include "dbf/table.h"

#include "dbf/internal.h"
#include "dbf/names.h"
#include "dbf/replace.h"

#include <algorithm>
#include <cstring>

namespace dbf {

using namespace detail;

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
    // every field in its place (a copy of the whole table's columns): the records are copied whole
    bool whole = out->m_recordLength == m_recordLength && src.size() == m_fields.size();
    for (size_t i = 0; whole && i < src.size(); ++i)
        whole = src[i] == int(i) && !isMemoType(fields[i].type) && out->m_offsets[i] == m_offsets[size_t(i)];
    for (int r : rows) {
        const char* from = recPtr(r);
        const qsizetype at = out->m_data.size();
        if (whole)
            out->m_data.append(from, m_recordLength);
        else
            out->m_data += blank;
        char* rec = out->m_data.data() + at;
        rec[0] = keepMarks ? (from[0] == '*' ? '*' : ' ') : blank[0];
        for (size_t i = 0; !whole && i < src.size(); ++i) {
            const int s = src[i];
            char* to = rec + out->m_offsets[i];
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
        ++out->m_count;
    }
    putLe32(out->m_header.data() + 4, quint32(out->m_count));
    return out;
}

QByteArray Table::fileImage(QByteArray* fpt) const {
    const bool plain = std::none_of(m_fields.begin(), m_fields.end(),
                                    [](const FieldDef& f) { return f.type == '0' || isMemoType(f.type); });
    if (plain) {
        // Every field is carried with its width, so the records are this table's own bytes: no
        // record-by-record copy (the shared copies of zeit are written after every change).
        if (fpt) fpt->clear();
        QByteArray out = newHeader(m_fields, m_count, m_recordLength, false);
        const qsizetype start = out.size();
        out.append(m_data.constData(), qsizetype(m_count) * m_recordLength);
        out.append(char(0x1A));
        char* d = out.data() + start;
        for (int r = 0; r < m_count; ++r) {
            char& mark = d[qsizetype(r) * m_recordLength];
            if (mark != '*') mark = ' ';
        }
        return out;
    }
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

}  // namespace dbf
