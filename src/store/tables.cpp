#include "store/tables.h"

#include "dbf/names.h"
#include "store/index_tags.h"

#include <QDir>
#include <QFileInfo>

namespace store {

namespace {
QString key(const QString& alias) { return alias.toUpper(); }
QString canonical(const QString& path) { return QFileInfo(path).absoluteFilePath(); }
}  // namespace

Tables::Tables(QString workFolder, QString sharedFolder)
    : m_work(std::move(workFolder)), m_shared(std::move(sharedFolder)) {}

QString Tables::pathOf(const QString& table) const {
    QString name = table;
    if (!name.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive)) name += QLatin1String(".dbf");
    return dbf::resolvePath(QDir(m_work).filePath(name));
}

bool Tables::exists(const QString& table) const { return QFileInfo::exists(pathOf(table)); }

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
    if (auto* c = find(alias)) {
        if (canonical(c->table().path()).compare(canonical(path), Qt::CaseInsensitive) == 0) return *c;
        close(alias);
    }
    dbf::TablePtr t = sharedTable(path);
    if (!t) {
        t = dbf::Table::open(path, mode);
        attachTags(*t);
    }
    auto c = std::make_unique<dbf::Cursor>(t, alias);
    auto& ref = *c;
    m_aliases[key(alias)] = std::move(c);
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
    return ref;
}

dbf::Cursor& Tables::use(const QString& table, const QString& alias) {
    const QString a = alias.isEmpty() ? table : alias;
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
    throw dbf::Error(dbf::ErrorKind::NotFound,
                     QStringLiteral("Die Tabelle %1 ist nicht geöffnet.").arg(alias));
}

void Tables::close(const QString& alias) {
    auto it = m_aliases.find(key(alias));
    if (it == m_aliases.end()) return;
    dbf::TablePtr t = it->second->tablePtr();
    m_aliases.erase(it);
    if (t.use_count() == 1) t->close();  // the last alias releases the file and its lock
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
    t->close();
}

void Tables::closeAll() {
    for (auto& [k, c] : m_aliases) c->table().close();
    m_aliases.clear();
}

}  // namespace store
