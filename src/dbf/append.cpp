// Appending the rows of another table by field name, converting between types; records and
// blobs go to memory first and are written in one piece, or not at all.
#include "dbf/table.h"

#include "dbf/codepage.h"
#include "dbf/internal.h"

#include <algorithm>
#include <cstring>

namespace dbf {

using namespace detail;

namespace {

// Whether a field holds its empty value as another writer would store it.
bool storedEmpty(const Table& t, int recno, int field) {
    const FieldDef& f = t.field(field);
    switch (f.type) {
    case 'C':
    case 'N':
    case 'F':
    case 'D':
    case 'L': {
        const QByteArrayView b = t.bytes(recno, field);
        return isBlankText(b.data(), int(b.size()));
    }
    case 'T': return !t.dateTime(recno, field).isValid();
    case 'M':
    case 'W':
    case 'G': return t.blob(recno, field).isEmpty();
    case '0': return true;
    default: return false;  // I, B, Y: zero is a value like any other
    }
}

bool isNumberType(char t) { return t == 'N' || t == 'F' || t == 'I' || t == 'B' || t == 'Y'; }

}  // namespace

int Table::carryFields(int rec, const Table& source, int r, const std::vector<int>& map) {
    int lost = 0;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const int s = map[i];
        if (s < 0) continue;
        const FieldDef& to = m_fields[i];
        const FieldDef& from = source.field(s);
        if (to.type == '0' || storedEmpty(source, r, s)) continue;
        const int fi = int(i);
        if (to.type == 'C' && from.type == 'C') {
            // text to text: the code page's bytes as they are, cut or padded to the width
            const QByteArrayView b = source.bytes(r, s);
            const int n = std::min(int(b.size()), to.width);
            if (b.size() > to.width && !isBlankText(b.data() + to.width, int(b.size()) - to.width)) ++lost;
            char small[256];
            QByteArray large;
            char* out = small;
            if (to.width > int(sizeof small)) {
                large.resize(to.width);
                out = large.data();
            }
            std::memcpy(out, b.data(), size_t(n));
            std::memset(out + n, ' ', size_t(to.width - n));
            setRaw(rec, fi, out);
        } else if (to.type == 'C') {
            QString text;
            switch (from.type) {
            case 'C': text = source.str(r, s); break;
            case 'N':
            case 'F': text = source.str(r, s).trimmed(); break;
            case 'D': text = source.date(r, s).toString(QStringLiteral("yyyyMMdd")); break;
            case 'L': text = source.logic(r, s) ? QStringLiteral("T") : QStringLiteral("F"); break;
            case 'I':
            case 'B':
            case 'Y': text = QString::number(source.number(r, s)); break;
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
            if (from.type == 'L')
                setLogic(rec, fi, source.logic(r, s));
            else
                ++lost;
        } else if (to.type == 'D' || to.type == 'T') {
            if (from.type == 'D' || from.type == 'T') {
                setDateTime(rec, fi, source.dateTime(r, s));
            } else if (from.type == 'C') {
                const QDate d = QDate::fromString(source.str(r, s).trimmed(), QStringLiteral("yyyyMMdd"));
                if (d.isValid())
                    setDate(rec, fi, d);
                else
                    ++lost;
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
    Rollback::keepCount(*this);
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
            ok = writeAt(mf, oldFpt, m_fpt.constData() + oldFpt, m_fpt.size() - oldFpt) &&
                 writeAt(mf, 0, m_fpt.constData(), 4);
        }
        const QByteArray chunk = m_data.mid(oldData) + QByteArray(1, char(0x1A));
        ok = ok && writeAt(m_file->file, qint64(m_headerLength) + oldData, chunk.constData(), chunk.size());
        try {
            if (!ok) throw tableWriteError(m_path);
            writeHeaderCount();
        } catch (const Error&) {
            // the count still names the old records; the end mark goes back behind them
            cutBack(first - 1);
            rollBack();
            throw;
        }
    } else {
        writeHeaderCount();
    }
    for (auto& tag : m_tags) tag->addRecords(first);
    notifyChange(kAllRecords);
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

}  // namespace dbf
