// Windows-1252, the code page of the tables, converted at the engine's boundary.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace dbf {

QString fromCp1252(const char* bytes, int length);
inline QString fromCp1252(const QByteArray& b) { return fromCp1252(b.constData(), int(b.size())); }
// The same text; one of at most eight bytes is shared with the last equal one converted on this
// thread, so that the short texts read again and again cost no allocation.
QString fromCp1252Shared(const char* bytes, int length);
// True when the text is nothing but what QString::trimmed takes away (none, blanks, tabs, ...).
bool isBlankText(const char* bytes, int length);
// Characters outside the code page become "?".
QByteArray toCp1252(QStringView text);

// One character as toCp1252 gives it; the common ones without a call.
char cp1252Special(char16_t u);
inline char cp1252Char(char16_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return char(u);
    return cp1252Special(u);
}
bool inCp1252(char32_t u);

// Typed or pasted text made fit for the tables: a letter the code page lacks becomes its nearest
// Latin letter (the letter without its accent: "ř" -> "r", "Ł" -> "L", "ı" -> "i"); a character
// without a Latin base letter is left out. Each change is reported once, in order of first use.
struct LetterChange {
    QString from;
    QString to;  // empty: left out
    bool operator==(const LetterChange&) const = default;
};
QString toTableLetters(QStringView text, QList<LetterChange>* changes = nullptr);
// "Ł → L, ř → r, ☺ → entfernt" for the operator.
QString describeLetterChanges(const QList<LetterChange>& changes);

}  // namespace dbf
