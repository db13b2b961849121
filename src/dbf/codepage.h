// Windows-1252, the code page of the tables, converted at the engine's boundary.
#pragma once

#include <QByteArray>
#include <QString>

namespace dbf {

QString fromCp1252(const char* bytes, int length);
inline QString fromCp1252(const QByteArray& b) { return fromCp1252(b.constData(), int(b.size())); }
// Characters outside the code page become "?".
QByteArray toCp1252(QStringView text);

}  // namespace dbf
