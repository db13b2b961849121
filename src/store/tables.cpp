/*
 * Keeps a map from upper-case alias to cursor, in which several cursors may stand on the same
 * table object. Opening first looks for the file among the open cursors by path and reads it from
 * disk only when none has it. A file's first opening and last closing run through opened() and
 * closed(), which put on or take off its single engine listener and tell the watchers. Watchers
 * are bound to a path, not to a table object, so they stay registered while the file is closed and
 * hear of its next opening.
 */
#include "store/tables.h"

#include "dbf/names.h"
#include "store/index_tags.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace store {

namespace {
QString key(const QString& alias) { return alias.toUpper(); }
// An absolute path with links left unresolved, so it also works for a file that does not exist
// yet. Paths made here are compared without regard to case.
QString canonical(const QString& path) { return QFileInfo(path).absoluteFilePath(); }
}  // namespace

// The watchers by file, and the engine listener this set has put on each watched open file.
struct Tables::Watchers {
    struct Entry {
        int id;
        QString path;  // canonical
        TableWatcher fn;
    };
    std::vector<Entry> list;
    // Keyed by address, so an entry has to go when its table is closed: a later table at the same
    // address would otherwise count as attached already and get no listener.
    std::map<const dbf::Table*, int> listeners;  // open files with our listener on them
    int nextId = 1;

    bool watched(const QString& path) const {
        return std::any_of(list.begin(), list.end(),
                           [&](const Entry& e) { return e.path.compare(path, Qt::CaseInsensitive) == 0; });
    }
    void notify(const QString& path, const TableNotice& n) const {
        // a copy: a watcher may unwatch (its window closing)
        std::vector<TableWatcher> fns;
        for (const Entry& e : list)
            if (e.path.compare(path, Qt::CaseInsensitive) == 0) fns.push_back(e.fn);
        for (const TableWatcher& fn : fns) fn(n);
    }
};

Tables::Tables(QString workFolder, QString sharedFolder)
    : m_work(std::move(workFolder)), m_shared(std::move(sharedFolder)), m_watchers(std::make_shared<Watchers>()) {}

void Tables::attach(const dbf::TablePtr& t) {
    // A second call for the same table does nothing, so a change is reported once however many
    // watchers and aliases the file has.
    if (t->isTemporary() || m_watchers->listeners.count(t.get())) return;
    const QString path = canonical(t->path());
    if (!m_watchers->watched(path)) return;
    // Held weakly, because a view can keep the table alive after this set is gone; lock() then
    // gives nothing and the change is dropped.
    const std::weak_ptr<Watchers> w = m_watchers;
    m_watchers->listeners[t.get()] = t->addChangeListener([w, path](int recno) {
        if (const auto watchers = w.lock()) {
            if (recno == dbf::Table::kAllRecords)
                watchers->notify(path, {TableNotice::Kind::Records, 0, {}});
            else
                watchers->notify(path, {TableNotice::Kind::Record, recno, {}});
        }
    });
}

void Tables::opened(const dbf::TablePtr& t) {
    if (t->isTemporary()) return;
    // The listener goes on before the notice, so changes made from the notice onward are heard.
    attach(t);
    m_watchers->notify(canonical(t->path()), {TableNotice::Kind::Opened, 0, t});
}

void Tables::closed(const dbf::TablePtr& t) {
    if (t->isTemporary()) return;
    if (auto it = m_watchers->listeners.find(t.get()); it != m_watchers->listeners.end()) {
        t->removeChangeListener(it->second);
        m_watchers->listeners.erase(it);
    }
    // Callers may have closed the table by now; only its path is still needed. The notice carries
    // no table.
    m_watchers->notify(canonical(t->path()), {TableNotice::Kind::Closed, 0, {}});
}

int Tables::watch(const QString& table, TableWatcher watcher) {
    const int id = m_watchers->nextId++;
    // Has to come before attach(), which skips a file that no entry in the list watches.
    m_watchers->list.push_back({id, canonical(pathOf(table)), std::move(watcher)});
    if (dbf::TablePtr t = tableOf(table)) attach(t);
    return id;
}

void Tables::unwatch(int id) {
    std::erase_if(m_watchers->list, [id](const Watchers::Entry& e) { return e.id == id; });
    // listeners on files nobody watches any more go
    for (const auto& [k, c] : m_aliases) {
        const dbf::TablePtr& t = c->tablePtr();
        // Several aliases may lead to the same table; once the first has removed the listener, the
        // others find no entry and pass on.
        auto it = m_watchers->listeners.find(t.get());
        if (it != m_watchers->listeners.end() && !m_watchers->watched(canonical(t->path()))) {
            t->removeChangeListener(it->second);
            m_watchers->listeners.erase(it);
        }
    }
}

dbf::TablePtr Tables::tableOf(const QString& table) const { return sharedTable(pathOf(table)); }

QString Tables::pathOf(const QString& table) const {
    QString name = table;
    // "zeit" and "zeit.dbf" therefore lead to the same file.
    if (!name.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive)) name += QLatin1String(".dbf");
    return dbf::resolvePath(QDir(m_work).filePath(name));
}

bool Tables::exists(const QString& table) const { return QFileInfo::exists(pathOf(table)); }

// Temporary tables never match, so an alias on one is not shared by path.
dbf::TablePtr Tables::sharedTable(const QString& path) const {
    const QString want = canonical(path);
    for (const auto& [k, c] : m_aliases) {
        if (c->table().isOpen() && !c->table().isTemporary() &&
            canonical(c->table().path()).compare(want, Qt::CaseInsensitive) == 0)
            return c->tablePtr();
    }
    return nullptr;
}

dbf::Cursor& Tables::openFile(const QString& rawPath, const QString& alias, dbf::OpenMode mode) {
    const QString path = dbf::resolvePath(rawPath);
    // An alias already on this file comes back with its record pointer, order and filter
    // untouched, and mode is ignored. On another file it is closed first; if the new file then
    // fails to open, the alias stays closed.
    if (auto* c = find(alias)) {
        if (canonical(c->table().path()).compare(canonical(path), Qt::CaseInsensitive) == 0) return *c;
        close(alias);
    }
    dbf::TablePtr t = sharedTable(path);
    const bool anew = !t;
    if (anew) {
        t = dbf::Table::open(path, mode);
        attachTags(*t);
    }
    auto c = std::make_unique<dbf::Cursor>(t, alias);
    auto& ref = *c;
    m_aliases[key(alias)] = std::move(c);
    // Told only after the alias is in the map, so a watcher that asks tableOf() finds the new
    // table.
    if (anew) opened(t);
    return ref;
}

dbf::Cursor& Tables::open(const QString& table, const QString& alias, dbf::OpenMode mode) {
    return openFile(pathOf(table), alias.isEmpty() ? table : alias, mode);
}

dbf::Cursor& Tables::create(const QString& table, const dbf::Structure& fields) {
    closeTable(table);
    dbf::TablePtr t = dbf::Table::create(pathOf(table), fields);
    attachTags(*t);
    auto c = std::make_unique<dbf::Cursor>(t, table);
    auto& ref = *c;
    m_aliases[key(table)] = std::move(c);
    opened(t);
    return ref;
}

dbf::Cursor& Tables::use(const QString& table, const QString& alias) {
    const QString a = alias.isEmpty() ? table : alias;
    // An open alias is returned whatever file it stands on; table counts only when the alias is
    // free. open() instead moves the alias to the named file.
    if (dbf::Cursor* c = find(a)) return *c;
    return open(table, a);
}

bool Tables::isOpen(const QString& alias) const { return m_aliases.count(key(alias)) != 0; }

bool Tables::isTableOpen(const QString& table) const { return sharedTable(pathOf(table)) != nullptr; }

dbf::Cursor* Tables::find(const QString& alias) {
    auto it = m_aliases.find(key(alias));
    return it == m_aliases.end() ? nullptr : it->second.get();
}

dbf::Cursor& Tables::cursor(const QString& alias) {
    if (auto* c = find(alias)) return *c;
    throw dbf::Error(dbf::ErrorKind::NotFound, QStringLiteral("Die Tabelle %1 ist nicht geöffnet.").arg(alias));
}

void Tables::close(const QString& alias) {
    auto it = m_aliases.find(key(alias));
    if (it == m_aliases.end()) return;
    // This copy keeps the table alive past the erase; a use count of 1 further down then means
    // that nobody else holds it.
    dbf::TablePtr t = it->second->tablePtr();
    m_aliases.erase(it);
    const bool last =
        std::none_of(m_aliases.begin(), m_aliases.end(), [&](const auto& a) { return a.second->tablePtr() == t; });
    if (!last) return;
    // the last alias releases the file and its lock (unless a view still holds the table)
    if (t.use_count() == 1) t->close();
    closed(t);
}

void Tables::closeTable(const QString& table) {
    dbf::TablePtr t = sharedTable(pathOf(table));
    if (!t) return;
    for (auto it = m_aliases.begin(); it != m_aliases.end();) {
        if (it->second->tablePtr() == t)
            it = m_aliases.erase(it);
        else
            ++it;
    }
    // Unlike close(), this closes the file even when a view still holds the table, as create()
    // needs before it replaces the file.
    t->close();
    closed(t);
}

void Tables::closeAll() {
    std::vector<dbf::TablePtr> files;
    for (auto& [k, c] : m_aliases) {
        c->table().close();
        // Each file is listed once: three aliases on two files give two Closed notices. They go
        // out after the map is cleared, when tableOf() already returns null.
        if (std::find(files.begin(), files.end(), c->tablePtr()) == files.end()) files.push_back(c->tablePtr());
    }
    m_aliases.clear();
    for (const dbf::TablePtr& t : files) closed(t);
}

}  // namespace store
