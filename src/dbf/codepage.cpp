#include "dbf/codepage.h"

#include <array>

namespace dbf {
namespace {

// 0x80..0x9F; 0 marks the five unassigned codes, which read as the C1 control of that value.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

QString fromCp1252(const char* bytes, int length) {
    QString out(length, Qt::Uninitialized);
    QChar* d = out.data();
    for (int i = 0; i < length; ++i) {
        auto c = static_cast<unsigned char>(bytes[i]);
        char16_t u = c;
        if (c >= 0x80 && c < 0xA0 && kHigh[c - 0x80] != 0) u = kHigh[c - 0x80];
        d[i] = QChar(u);
    }
    return out;
}

char cp1252Special(char16_t u) {
    for (int k = 0; k < 32; ++k)
        if (kHigh[size_t(k)] == u) return char(0x80 + k);
    // an unassigned code that came in from a file goes back as it was
    if (u >= 0x80 && u < 0xA0 && kHigh[size_t(u - 0x80)] == 0) return char(u);
    return '?';
}

QByteArray toCp1252(QStringView text) {
    QByteArray out(text.size(), Qt::Uninitialized);
    char* d = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) d[i] = cp1252Char(text[i].unicode());
    return out;
}

}  // namespace dbf
