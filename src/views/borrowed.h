// A table the views read in passing. When the table is open under the alias its users keep
// (zeit as dDisz on the bracket pages), the views read it there and leave its position, order
// and filter alone; otherwise they open it under an alias of their own for the reading and
// close that alias again, so that what was open before stays exactly as it was.
#pragma once

#include <QString>

namespace dbf {
class Table;
}  // namespace dbf
namespace store {
class Tables;
}  // namespace store

namespace views {

class Borrowed {
public:
    Borrowed(store::Tables& tables, const QString& table, const QString& usualAlias = {});
    ~Borrowed();
    Borrowed(const Borrowed&) = delete;
    Borrowed& operator=(const Borrowed&) = delete;

    // Null when the table could not be opened (missing, or held by another program).
    dbf::Table* table() const { return m_table; }

private:
    store::Tables& m_tables;
    QString m_own;  // the alias opened here, empty when none
    dbf::Table* m_table = nullptr;
};

}  // namespace views
