/*
 * Finds a table already open under its usual alias or opens it under one of its own, which the
 * destructor closes again.
 */
#include "views/borrowed.h"

#include "store/tables.h"

namespace views {

Borrowed::Borrowed(store::Tables& tables, const QString& table, const QString& usualAlias) : m_tables(tables) {
    const QString usual = usualAlias.isEmpty() ? table : usualAlias;
    if (dbf::Cursor* c = tables.find(usual)) {
        m_table = &c->table();
        return;
    }
    try {
        m_own = table + QStringLiteral("_views");
        m_table = &tables.open(table, m_own).table();
    } catch (const dbf::Error&) {
        // An empty alias tells the destructor to close nothing.
        m_own.clear();
        m_table = nullptr;
    }
}

Borrowed::~Borrowed() {
    if (!m_own.isEmpty()) m_tables.close(m_own);
}

}  // namespace views
