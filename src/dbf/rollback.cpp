// All or nothing for an operation over several tables: the old bytes of each record it writes,
// kept by every living Rollback, and written back when the operation fails.
#include "dbf/table.h"

#include "dbf/internal.h"

#include <algorithm>
#include <cstring>

namespace dbf {

using detail::writeAt;

namespace {

// The innermost living Rollback; the program is one thread.
Rollback* g_current = nullptr;

}  // namespace

Rollback::Rollback() : m_outer(g_current) { g_current = this; }

Rollback::~Rollback() {
    // scopes end in the order they began
    if (g_current == this) g_current = m_outer;
}

Rollback::Kept& Rollback::kept(const Table& t) {
    for (Kept& k : m_tables)
        if (k.table == &t) return k;
    Kept& k = m_tables.emplace_back();
    k.table = const_cast<Table*>(&t);
    return k;
}

void Rollback::keepRecord(const Table& t, int recno) {
    if (t.isTemporary()) return;
    for (Rollback* r = g_current; r; r = r->m_outer) {
        Kept& k = r->kept(t);
        if (k.count >= 0 && recno > k.count) continue;  // appended meanwhile: cut off anyway
        const auto known =
            std::find_if(k.records.begin(), k.records.end(), [recno](const auto& e) { return e.first == recno; });
        if (known != k.records.end()) continue;
        k.records.emplace_back(recno, k.bytes.size());
        k.bytes.append(t.recPtr(recno), t.m_recordLength);
    }
}

void Rollback::keepCount(const Table& t) {
    if (t.isTemporary()) return;
    for (Rollback* r = g_current; r; r = r->m_outer) {
        Kept& k = r->kept(t);
        if (k.count < 0) k.count = t.m_count;
    }
}

void Rollback::keepDate(const Table& t) {
    if (t.isTemporary()) return;
    for (Rollback* r = g_current; r; r = r->m_outer) {
        Kept& k = r->kept(t);
        if (k.date.isEmpty()) k.date = t.m_header.mid(1, 3);
    }
}

void Rollback::rebased(const Table& t) {
    for (Rollback* r = g_current; r; r = r->m_outer) {
        for (Kept& k : r->m_tables)
            if (k.table == &t) k = Kept{k.table, -1, {}, {}, {}};
    }
}

void Rollback::forget(const Table& t) {
    for (Rollback* r = g_current; r; r = r->m_outer)
        std::erase_if(r->m_tables, [&t](const Kept& k) { return k.table == &t; });
}

void Rollback::undo(Kept& k) {
    Table& t = *k.table;
    if (k.count >= 0) t.cutBack(k.count);
    for (const auto& [recno, at] : k.records) {
        if (recno > t.m_count) continue;
        const QByteArray now(t.recPtr(recno), t.m_recordLength);
        std::memcpy(t.recPtr(recno), k.bytes.constData() + at, size_t(t.m_recordLength));
        try {
            t.writeRecord(recno);
        } catch (const Error&) {
            // memory as the file has it; the others still go back
            std::memcpy(t.recPtr(recno), now.constData(), size_t(t.m_recordLength));
        }
    }
    if (!k.date.isEmpty() && t.m_file) {
        // the date of the last change as it was; the next change touches it again
        t.m_header.replace(1, 3, k.date);
        if (writeAt(t.m_file->file, 1, t.m_header.constData() + 1, 3)) t.m_dateTouched = false;
    }
    t.rebuildAfterRenumber();  // the tags rebuilt when next read, the listeners told
}

void Rollback::rollBack() {
    // what was kept goes back once; a later failure of the same scope has nothing to undo
    std::vector<Kept> tables;
    std::swap(tables, m_tables);
    for (Kept& k : tables) undo(k);
}

}  // namespace dbf
