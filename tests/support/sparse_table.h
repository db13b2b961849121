// A table file that claims more records than it was written with: its header's count raised
// and the file made that long without writing them, which on most file systems costs no space
// (a sparse file). So a test hands the readers a table of millions of records in no time.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace testing_support {

inline void claimRecords(const QString& path, quint32 count) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << path.toStdString();
    const QByteArray h = f.read(12);
    ASSERT_EQ(h.size(), 12);
    const auto le16 = [&h](int at) { return qint64(quint8(h[at])) | qint64(quint8(h[at + 1])) << 8; };
    QByteArray le32(4, '\0');
    for (int i = 0; i < 4; ++i) le32[i] = char((count >> (8 * i)) & 0xFF);
    ASSERT_TRUE(f.seek(4));
    ASSERT_EQ(f.write(le32), 4);
    ASSERT_TRUE(f.resize(le16(8) + qint64(count) * le16(10) + 1));
}

}  // namespace testing_support
