// The program's one set of open tables, addressed by alias, with the working folder and the
// shared folder as paths. One file is opened once; further aliases share its records and each
// has its own record pointer, order and filter. Tables with index tags get them when opened.
#pragma once

#include "dbf/table.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace store {

// What a watcher of one table hears (see Tables::watch).
struct TableNotice {
    enum class Kind {
        Record,   // the fields or the deletion mark of record recno changed
        Records,  // records were added, removed, renumbered or replaced
        Opened,   // the file was opened anew (also created anew): table is the new one
        Closed,   // no alias is left on the file
    };
    Kind kind;
    int recno = 0;        // Record only
    dbf::TablePtr table;  // Opened only
};
using TableWatcher = std::function<void(const TableNotice&)>;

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
    dbf::Cursor& open(const QString& table, const QString& alias = {}, dbf::OpenMode mode = dbf::OpenMode::Exclusive);
    // Opens a table file anywhere (another laptop's copy, a bracket file).
    dbf::Cursor& openFile(const QString& path, const QString& alias, dbf::OpenMode mode = dbf::OpenMode::Exclusive);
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

    // Change notices of a table of the working folder, whatever alias it is open under, for
    // views that show it as it is: every change of its records (from the engine's notices)
    // and every opening anew and closing of its file, so that a view can follow a table that
    // was closed and opened again (the export, a restore). Plain callbacks; a watcher must not
    // open or close tables itself. The file open now, if any, is tableOf(table).
    int watch(const QString& table, TableWatcher watcher);  // returns its id
    void unwatch(int id);
    dbf::TablePtr tableOf(const QString& table) const;  // null when not open

private:
    struct Watchers;
    dbf::TablePtr sharedTable(const QString& path) const;
    void attach(const dbf::TablePtr& t);  // our engine listener on a watched open file
    void opened(const dbf::TablePtr& t);  // a file opened anew
    void closed(const dbf::TablePtr& t);  // the last alias of a file went

    QString m_work;
    QString m_shared;
    std::map<QString, std::unique_ptr<dbf::Cursor>> m_aliases;  // key: alias in upper case
    // shared with the engine's listeners, which may outlive this set of tables
    std::shared_ptr<Watchers> m_watchers;
};

}  // namespace store
