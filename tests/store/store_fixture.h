// Shared helpers of the store tests: a working folder with its desk and clock, snapshots of
// every file's bytes, hand-made older structures and a way to compare rows by field name.
#pragma once

#include "dbf/table.h"
#include "store/settings.h"
#include "store/struc_test.h"
#include "store/tables.h"
#include "support/scripted_desk.h"
#include "support/test_support.h"

#include <QDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <map>

namespace store_test {

using Snapshot = std::map<QString, QByteArray>;

// Every file of the folder with its bytes.
inline Snapshot snapshot(const testing_support::TempFolder& dir) {
    Snapshot s;
    for (const QString& f : dir.entries()) s[f] = dir.read(f);
    return s;
}

// The names of the files that differ, appeared or disappeared between two snapshots, as one
// text for a readable failure.
inline std::string changedFiles(const Snapshot& before, const Snapshot& after) {
    QStringList out;
    for (const auto& [name, bytes] : before) {
        auto it = after.find(name);
        if (it == after.end())
            out << name + QStringLiteral(" (gone)");
        else if (it->second != bytes)
            out << name;
    }
    for (const auto& [name, bytes] : after)
        if (!before.count(name)) out << name + QStringLiteral(" (new)");
    return out.join(QStringLiteral(", ")).toStdString();
}

// The header length as stored in bytes 8-9 of a table file.
inline int storedHeaderLength(const QByteArray& file) {
    return file.size() < 10 ? -1 : qFromLittleEndian<quint16>(file.constData() + 8);
}

inline dbf::Structure withoutFields(dbf::Structure s, const QStringList& names) {
    std::erase_if(s, [&](const dbf::FieldDef& f) { return names.contains(f.name, Qt::CaseInsensitive); });
    return s;
}

inline dbf::Structure withWidth(dbf::Structure s, const QString& name, int width) {
    for (dbf::FieldDef& f : s)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0) f.width = width;
    return s;
}

// A value for every field, filling a text field to its whole width, so that a field cut by an
// upgrade shows.
inline void fillRow(const dbf::Row& row, int n) {
    const dbf::Table& t = row.table();
    for (int i = 0; i < t.fieldCount(); ++i) {
        const dbf::FieldDef& f = t.field(i);
        switch (f.type) {
        case 'C': {
            QString text = QStringLiteral("%1%2-").arg(f.name.left(4).toLower()).arg(n);
            while (text.size() < f.width) text += QChar(char16_t(u'a' + (text.size() + n) % 26));
            row.setStr(f.name, text.left(f.width));
            break;
        }
        case 'N': {
            long long limit = 1;
            for (int k = 1; k < f.width; ++k) limit *= 10;
            row.setNum(f.name, double((n * 7 + i) % limit + 1));
            break;
        }
        case 'L': row.setLogic(f.name, (n + i) % 2 == 1); break;
        case 'D': row.setDate(f.name, QDate(2025, 1 + n % 12, 1 + i % 28)); break;
        case 'T': row.setDateTime(f.name, QDateTime(QDate(2025, 6, 1 + n % 28), QTime(n % 24, i % 60, 7))); break;
        case 'W': row.setBlob(f.name, QByteArray("blob ") + QByteArray::number(n) + '\0' + f.name.toLatin1()); break;
        }
    }
}

// A field's value as comparable text, whatever its width.
inline QString valueOf(const dbf::Row& row, const dbf::FieldDef& f) {
    switch (f.type) {
    case 'C': return row.str(f.name).trimmed();
    case 'N': return QString::number(row.integer(f.name));
    case 'L': return row.logic(f.name) ? QStringLiteral("T") : QStringLiteral("F");
    case 'D': return row.date(f.name).toString(Qt::ISODate);
    case 'T': return row.dateTime(f.name).toString(Qt::ISODate);
    default: return QString::fromLatin1(row.blob(f.name).toHex());
    }
}

using RowValues = std::map<QString, QString>;  // field name in upper case -> value

inline std::vector<RowValues> readRows(const QString& path) {
    dbf::TablePtr t = dbf::Table::open(path, dbf::OpenMode::Shared);
    std::vector<RowValues> rows;
    for (int r = 1; r <= t->recordCount(); ++r) {
        RowValues v;
        for (const dbf::FieldDef& f : t->fields()) v[f.name.toUpper()] = valueOf(t->row(r), f);
        rows.push_back(v);
    }
    return rows;
}

// Every value of `before` is found under its field name in `after`, when that field still exists.
inline void expectKeptByName(const std::vector<RowValues>& before, const std::vector<RowValues>& after) {
    ASSERT_EQ(before.size(), after.size());
    for (size_t r = 0; r < before.size(); ++r)
        for (const auto& [field, value] : before[r]) {
            auto it = after[r].find(field);
            if (it == after[r].end()) continue;
            EXPECT_EQ(it->second, value) << "record " << r + 1 << ", field " << field.toStdString();
        }
}

inline void expectStructure(const QString& path, const dbf::Structure& want) {
    const dbf::HeaderInfo h = dbf::Table::readHeader(path);
    ASSERT_EQ(h.fields.size(), want.size()) << path.toStdString();
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(h.fields[i].name.toUpper(), want[i].name.toUpper()) << path.toStdString();
        EXPECT_EQ(h.fields[i].type, want[i].type) << want[i].name.toStdString();
        EXPECT_EQ(h.fields[i].width, want[i].width) << want[i].name.toStdString();
    }
}

// A working folder with the program's tables, a desk that records every box and a set clock.
class StoreFolder : public ::testing::Test {
protected:
    testing_support::TempFolder dir;
    testing_support::ScriptedDesk desk;
    testing_support::FakeClock clock;
    store::Tables tables{dir.path(), dir.file(QStringLiteral("shared"))};
    store::Settings settings;

    bool check() { return store::struc_test(tables, settings, desk, clock); }
    QString path(const QString& table) const { return dir.file(table + QStringLiteral(".dbf")); }

    // A table file written by the test, with the given structure and `rows` filled records.
    dbf::TablePtr writeTable(const QString& table, const dbf::Structure& fields, int rows) {
        dbf::TablePtr t = dbf::Table::create(path(table), fields);
        for (int r = 1; r <= rows; ++r) fillRow(t->row(t->appendBlank()), r);
        return t;
    }

    std::vector<testing_support::Shown> boxes() const { return desk.messages(); }
};

}  // namespace store_test
