// An operation with each of its in-place writes failing in turn, as a full disk makes one fail:
// the tables as a peer reads them and as the program holds them, compared before and after.
#pragma once

#include "dbf/table.h"
#include "store/tables.h"
#include "support/file_faults.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <functional>
#include <map>

namespace testing_support {

// Every table file of the working folder without the date of its last change (header bytes 1
// to 3), and the records and record count of each table the set holds open.
struct TablesImage {
    std::map<QString, QByteArray> files, held;
};

inline TablesImage tablesImage(store::Tables& tables) {
    TablesImage image;
    const QDir dir(tables.workFolder());
    for (const QFileInfo& f : dir.entryInfoList({QStringLiteral("*.dbf"), QStringLiteral("*.DBF")}, QDir::Files)) {
        QFile file(f.filePath());
        if (!file.open(QIODevice::ReadOnly)) continue;
        QByteArray bytes = file.readAll();
        if (bytes.size() > 4) bytes.replace(1, 3, "   ");
        image.files[f.fileName()] = bytes;
        if (const dbf::TablePtr t = tables.tableOf(f.completeBaseName())) {
            QByteArray held = QByteArray::number(t->recordCount()) + ':';
            for (int r = 1; r <= t->recordCount(); ++r) held += t->rawRecord(r);
            image.held[f.fileName()] = held;
        }
    }
    return image;
}

// The tables that differ between two images ("zeit.dbf", "zeit.dbf (held)"); empty when none.
// A table opened meanwhile counts by its file only.
inline QStringList changedTables(const TablesImage& before, const TablesImage& after) {
    QStringList out;
    auto compare = [&out](const std::map<QString, QByteArray>& a, const std::map<QString, QByteArray>& b,
                          const QString& suffix) {
        for (const auto& [name, bytes] : a) {
            const auto it = b.find(name);
            if (it == b.end() || it->second != bytes) out << name + suffix;
        }
    };
    compare(before.files, after.files, QString());
    for (const auto& [name, bytes] : after.files)
        if (!before.files.count(name)) out << name;
    std::map<QString, QByteArray> heldAfter;
    for (const auto& [name, bytes] : after.held)
        if (before.held.count(name)) heldAfter[name] = bytes;
    compare(before.held, heldAfter, QStringLiteral(" (held)"));
    return out;
}

// How many in-place writes f makes.
inline int writesOf(const std::function<void()>& f) {
    FileFaults faults;
    f();
    return faults.inPlaceWrites();
}

// An operator's action on a fixture with a tournament `t`: once on a fresh fixture to count its
// writes, then on another with each of them failing in turn. After each failure the action's
// box names the program and every table is as before, on disk and in the program, so that the
// next attempt starts from the same tables; `also` checks the rest. At the end the action goes
// through there with the same writes. `action` returns whether it went through (the guard's
// answer).
template <class Fixture>
void failEachWrite(const std::function<void(Fixture&)>& prepare, const std::function<bool(Fixture&)>& action,
                   const QString& program, const std::function<void(Fixture&)>& also = {}) {
    int writes = 0;
    {
        Fixture f;
        prepare(f);
        writes = writesOf([&] { ASSERT_TRUE(action(f)); });
    }
    ASSERT_GT(writes, 0);
    Fixture f;
    prepare(f);
    const TablesImage before = tablesImage(f.t.tables());
    for (int n = 1; n <= writes; ++n) {
        SCOPED_TRACE(QStringLiteral("write %1 of %2 fails").arg(n).arg(writes).toStdString());
        f.t.desk().shown.clear();
        {
            FileFaults faults;
            faults.failInPlaceWrite(n);
            EXPECT_FALSE(action(f));
        }
        EXPECT_EQ(changedTables(before, tablesImage(f.t.tables())), QStringList{});
        const auto msgs = f.t.desk().messages();
        ASSERT_FALSE(msgs.empty());
        EXPECT_TRUE(msgs.back().text.startsWith(QStringLiteral("Fehlernummer: 1104\nFehlermeldung: ")))
            << msgs.back().text;
        EXPECT_TRUE(msgs.back().text.endsWith(QStringLiteral("Programm mit Fehler: ") + program)) << msgs.back().text;
        if (also) also(f);
    }
    f.t.desk().shown.clear();
    EXPECT_EQ(writesOf([&] { EXPECT_TRUE(action(f)); }), writes);
}

}  // namespace testing_support
