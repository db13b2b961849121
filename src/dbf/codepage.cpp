#include "dbf/codepage.h"

#include <array>
#include <cstring>

namespace dbf {
namespace {

// 0x80..0x9F; 0 marks the five unassigned codes, which read as the C1 control of that value.
constexpr std::array<char16_t, 32> kHigh = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Every byte's character, for a conversion without branches.
constexpr std::array<char16_t, 256> kToUnicode = [] {
    std::array<char16_t, 256> t{};
    for (int c = 0; c < 256; ++c) t[size_t(c)] = char16_t(c);
    for (int c = 0x80; c < 0xA0; ++c)
        if (kHigh[size_t(c - 0x80)] != 0) t[size_t(c)] = kHigh[size_t(c - 0x80)];
    return t;
}();

}  // namespace

QString fromCp1252(const char* bytes, int length) {
    QString out(length, Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    for (int i = 0; i < length; ++i) d[i] = kToUnicode[static_cast<unsigned char>(bytes[i])];
    return out;
}

QString fromCp1252Shared(const char* bytes, int length) {
    if (length > 8) return fromCp1252(bytes, length);
    // Short texts repeat all over the tables (numbers, codes, marks, times, keys): the last text
    // of each of 4,096 byte patterns is kept and handed out shared.
    struct Entry {
        quint64 bytes = 0;
        int length = -1;
        QString text;
    };
    thread_local std::array<Entry, 4096> cache;
    quint64 key = 0;  // byte by byte: a copy through memory would stall the load after it
    for (int i = 0; i < length; ++i) key |= quint64(static_cast<unsigned char>(bytes[i])) << (8 * i);
    Entry& e = cache[size_t(((key + quint64(length)) * 0x9E3779B97F4A7C15ull) >> 52)];
    if (e.length != length || e.bytes != key) {
        e.text = fromCp1252(bytes, length);
        e.bytes = key;
        e.length = length;
    }
    return e.text;
}

bool isBlankText(const char* bytes, int length) {
    // the characters QString::trimmed takes away, by byte
    static const std::array<bool, 256> space = [] {
        std::array<bool, 256> t{};
        for (int c = 0; c < 256; ++c) t[size_t(c)] = QChar(kToUnicode[size_t(c)]).isSpace();
        return t;
    }();
    int i = 0;
    // the fields are padded with blanks: eight of them at a time
    for (quint64 w; i + 8 <= length; i += 8) {
        std::memcpy(&w, bytes + i, 8);
        if (w != 0x2020202020202020ull) break;
    }
    for (; i < length; ++i)
        if (!space[static_cast<unsigned char>(bytes[i])]) return false;
    return true;
}

char cp1252Special(char16_t u) {
    for (int k = 0; k < 32; ++k)
        if (kHigh[size_t(k)] == u) return char(0x80 + k);
    // an unassigned code that came in from a file goes back as it was
    if (u >= 0x80 && u < 0xA0 && kHigh[size_t(u - 0x80)] == 0) return char(u);
    return '?';
}

bool inCp1252(char32_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return true;
    if (u > 0xFFFF) return false;
    for (char16_t h : kHigh)
        if (h != 0 && h == u) return true;
    return false;
}

namespace {

// Letters whose nearest Latin letter is no canonical decomposition.
char16_t strokedLetter(char32_t u) {
    switch (u) {
    case 0x0141: return u'L';  // Ł
    case 0x0142: return u'l';  // ł
    case 0x0110: return u'D';  // Đ
    case 0x0111: return u'd';  // đ
    case 0x0131: return u'i';  // ı
    case 0x0126: return u'H';  // Ħ
    case 0x0127: return u'h';  // ħ
    case 0x0166: return u'T';  // Ŧ
    case 0x0167: return u't';  // ŧ
    default: return 0;
    }
}

QString nearestLetter(char32_t u) {
    if (char16_t s = strokedLetter(u)) return QString(QChar(s));
    const QString nfd = QString::fromUcs4(&u, 1).normalized(QString::NormalizationForm_D);
    if (nfd.isEmpty()) return {};
    const QChar base = nfd.at(0);
    // The base must itself be a letter of the tables; the accents that follow are dropped.
    if (nfd.size() > 1 && base.isLetter() && !base.isSurrogate() && inCp1252(base.unicode())) return QString(base);
    return {};
}

}  // namespace

QString toTableLetters(QStringView text, QList<LetterChange>* changes) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        char32_t u = c.unicode();
        qsizetype len = 1;
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            u = QChar::surrogateToUcs4(c, text[i + 1]);
            len = 2;
        }
        if (inCp1252(u) && !QChar::isSurrogate(u)) {
            out += c;
            continue;
        }
        const QString to = nearestLetter(u);
        out += to;
        if (changes) {
            LetterChange ch{text.mid(i, len).toString(), to};
            if (!changes->contains(ch)) changes->append(ch);
        }
        i += len - 1;
    }
    return out;
}

QString describeLetterChanges(const QList<LetterChange>& changes) {
    QStringList parts;
    for (const LetterChange& c : changes)
        parts << c.from + QStringLiteral(" → ") + (c.to.isEmpty() ? QStringLiteral("entfernt") : c.to);
    return parts.join(QStringLiteral(", "));
}

QByteArray toCp1252(QStringView text) {
    QByteArray out(text.size(), Qt::Uninitialized);
    char* d = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) d[i] = cp1252Char(text[i].unicode());
    return out;
}

}  // namespace dbf
