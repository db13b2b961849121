// Windows-1252, the code page of the tables, converted at the engine's boundary.
#pragma once

#include <QByteArray>
#include <QString>

namespace dbf {

QString fromCp1252(const char* bytes, int length);
inline QString fromCp1252(const QByteArray& b) { return fromCp1252(b.constData(), int(b.size())); }
// Characters outside the code page become "?".
QByteArray toCp1252(QStringView text);

// One character as toCp1252 gives it; the common ones without a call.
char cp1252Special(char16_t u);
inline char cp1252Char(char16_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return char(u);
    return cp1252Special(u);
}

}  // namespace dbf
