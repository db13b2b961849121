// The program's one set of open tables, addressed by alias, with the working folder and the
// shared folder as paths. One file is opened once; further aliases share its records and each
// has its own record pointer, order and filter. Tables with index tags get them when opened.
#pragma once

#include "dbf/table.h"

#include <QString>

#include <map>
#include <memory>

namespace store {

class Tables {
public:
    Tables(QString workFolder, QString sharedFolder);

    const QString& workFolder() const { return m_work; }
    const QString& sharedFolder() const { return m_shared; }

    // The path of a table in the working folder ("zeit" -> <work>/zeit.dbf), found without
    // regard to case.
    QString pathOf(const QString& table) const;
    bool exists(const QString& table) const;

    // Opens a table of the working folder under an alias (default: the table's name). When
    // the file is open already, the alias shares it. Throws dbf::Error.
    dbf::Cursor& open(const QString& table, const QString& alias = {},
                      dbf::OpenMode mode = dbf::OpenMode::Exclusive);
    // Opens a table file anywhere (another laptop's copy, a bracket file).
    dbf::Cursor& openFile(const QString& path, const QString& alias,
                          dbf::OpenMode mode = dbf::OpenMode::Exclusive);
    // Creates the table empty with the given structure, replacing the file (every alias on it
    // is closed first), and opens it under its name.
    dbf::Cursor& create(const QString& table, const dbf::Structure& fields);

    // The alias when it is open, else the table opened under it (alias default: the table's name).
    dbf::Cursor& use(const QString& table, const QString& alias = {});

    bool isOpen(const QString& alias) const;
    // Whether the table's file is open under any alias.
    bool isTableOpen(const QString& table) const;
    dbf::Cursor* find(const QString& alias);
    dbf::Cursor& cursor(const QString& alias);  // throws dbf::Error when not open

    void close(const QString& alias);
    void closeTable(const QString& table);  // every alias of that file
    void closeAll();

private:
    dbf::TablePtr sharedTable(const QString& path) const;

    QString m_work;
    QString m_shared;
    std::map<QString, std::unique_ptr<dbf::Cursor>> m_aliases;  // key: alias in upper case
};

}  // namespace store
