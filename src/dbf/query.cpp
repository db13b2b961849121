// Queries into temporary result tables: rows chosen by a predicate, ordered by a key, with
// duplicates dropped on request.
#include "dbf/table.h"

#include "dbf/codepage.h"
#include "dbf/internal.h"

#include <algorithm>
#include <set>

namespace dbf {

using namespace detail;

namespace detail {

// The records a cursor would see (deleted switch, condition), in the order of the key: binary
// by code-page bytes, German by collation; equal keys keep record order.
std::vector<int> selectRows(const Table& from, const Predicate& where, const KeyFn& order, Collation collation,
                            bool descending) {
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

}  // namespace detail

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
                const QByteArray v =
                    isMemoType(f.type) ? from.blob(r, s) : QByteArray(rec + from.m_offsets[size_t(s)], f.width);
                sig += QByteArray::number(v.size()) + ':' + v;
            }
            if (seen.insert(sig).second) kept.push_back(r);
        }
        rows.swap(kept);
    }
    return from.extract(fields, rows, false);
}

}  // namespace dbf
