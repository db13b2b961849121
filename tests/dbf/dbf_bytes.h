// Builders for table files made byte by byte, so that the reader is checked against the
// format itself and not against what the writer happens to produce.
#pragma once

#include "dbf/codepage.h"

#include <QByteArray>
#include <QString>

#include <cstring>
#include <vector>

namespace dbf_bytes {

inline QByteArray le16(quint32 v) {
    QByteArray b(2, '\0');
    b[0] = char(v & 0xFF);
    b[1] = char((v >> 8) & 0xFF);
    return b;
}
inline QByteArray le32(quint32 v) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i) b[i] = char((v >> (8 * i)) & 0xFF);
    return b;
}
inline QByteArray be32(quint32 v) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i) b[i] = char((v >> (8 * (3 - i))) & 0xFF);
    return b;
}
inline QByteArray le64(qint64 v) {
    QByteArray b(8, '\0');
    std::memcpy(b.data(), &v, 8);
    return b;
}
inline QByteArray f64(double v) {
    QByteArray b(8, '\0');
    std::memcpy(b.data(), &v, 8);
    return b;
}
inline quint32 readLe32(const QByteArray& b, int at) {
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16 |
           quint32(quint8(b[at + 3])) << 24;
}
inline quint32 readLe16(const QByteArray& b, int at) {
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8;
}
inline quint32 readBe32(const QByteArray& b, int at) {
    return quint32(quint8(b[at])) << 24 | quint32(quint8(b[at + 1])) << 16 | quint32(quint8(b[at + 2])) << 8 |
           quint32(quint8(b[at + 3]));
}
// Text in the tables' code page, padded or cut to a width.
inline QByteArray text(const QString& s, int width) {
    QByteArray b = dbf::toCp1252(s).left(width);
    return b + QByteArray(width - b.size(), ' ');
}
inline QByteArray right(const QByteArray& s, int width) { return s.rightJustified(width, ' ', true); }

struct Field {
    QString name;
    char type;
    int width;
    int decimals = 0;
};

// A table file. tail: the bytes after the descriptors, 264 for the current format (terminator
// and backlink), 1 for the older ones (terminator only).
struct Dbf {
    quint8 fileType = 0x30;
    std::vector<Field> fields;
    std::vector<QByteArray> records;  // each without its deletion mark
    std::vector<bool> deleted;
    int tail = 264;
    quint8 flags = 0;
    int countOverride = -1;
    int headerLengthOverride = -1;
    int recordLengthOverride = -1;
    bool endMark = true;

    int recordLength() const {
        int n = 1;
        for (const Field& f : fields) n += f.width;
        return n;
    }
    int headerLength() const { return 32 + 32 * int(fields.size()) + tail; }

    QByteArray bytes() const {
        const int hl = headerLength();
        QByteArray h(hl, '\0');
        h[0] = char(fileType);
        h[1] = char(124);  // 2024-05-06
        h[2] = char(5);
        h[3] = char(6);
        h.replace(4, 4, le32(quint32(countOverride >= 0 ? countOverride : int(records.size()))));
        h.replace(8, 2, le16(quint32(headerLengthOverride >= 0 ? headerLengthOverride : hl)));
        h.replace(10, 2, le16(quint32(recordLengthOverride >= 0 ? recordLengthOverride : recordLength())));
        h[28] = char(flags);
        h[29] = char(0x03);
        int pos = 32;
        int offset = 1;
        for (const Field& f : fields) {
            const QByteArray n = dbf::toCp1252(f.name).left(10);
            h.replace(pos, n.size(), n);
            h[pos + 11] = f.type;
            h.replace(pos + 12, 4, le32(quint32(offset)));
            h[pos + 16] = char(f.width);
            h[pos + 17] = char(f.decimals);
            offset += f.width;
            pos += 32;
        }
        if (tail > 0) h[pos] = 0x0D;
        QByteArray out = h;
        for (size_t i = 0; i < records.size(); ++i) {
            out += (i < deleted.size() && deleted[i]) ? '*' : ' ';
            out += records[i];
        }
        if (endMark) out += char(0x1A);
        return out;
    }
};

// A side file: 512-byte header (next free block, block size), then the blocks.
struct Fpt {
    int blockSize = 64;
    QByteArray body;  // everything after the header
    quint32 add(const QByteArray& data, quint32 type = 0) {
        const quint32 block = quint32((512 + body.size()) / blockSize);
        QByteArray chunk = be32(type) + be32(quint32(data.size())) + data;
        const int used = (int(chunk.size()) + blockSize - 1) / blockSize;
        chunk.append(QByteArray(used * blockSize - chunk.size(), '\0'));
        body += chunk;
        return block;
    }
    QByteArray bytes() const {
        QByteArray h(512, '\0');
        h.replace(0, 4, be32(quint32((512 + body.size()) / blockSize)));
        h[6] = char((blockSize >> 8) & 0xFF);
        h[7] = char(blockSize & 0xFF);
        return h + body;
    }
};

}  // namespace dbf_bytes
