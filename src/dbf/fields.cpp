// Field values by type: text in the code page, numbers as the table programs write and round
// them, logicals, dates and date-times, blobs; by index on the table and by name on a row.
#include "dbf/table.h"

#include "dbf/codepage.h"
#include "dbf/internal.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace dbf {

using namespace detail;

namespace {

// A number with the given decimals, rounded half away from zero as the table programs round
// (printf rounds 2.5 to 2); never "-0".
QByteArray fixedText(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const double scaled = std::round(value * scale);
    // A small negative value ends here: -0.004 with 2 decimals scales to -0.4, rounds to minus
    // zero, which equals 0.0, and is written "0.00".
    if (scaled == 0.0) return QByteArray::number(0.0, 'f', decimals);
    // Below 9e15 a whole double is exact, so dividing it back gives the double nearest to the
    // rounded decimal. Larger values have no digits to spare for this and are printed as they are.
    if (std::abs(scaled) < 9e15) return QByteArray::number(scaled / scale, 'f', decimals);
    return QByteArray::number(value, 'f', decimals);
}

// fixedText of a whole number below 10^15 whose scaled value stays below 9e15 (it is then
// exact), written into out; 0 for any other value, which fixedText writes.
int wholeNumberText(double value, int decimals, char* out) {
    static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // The range test is written as a negation so that NaN, for which both comparisons are false,
    // is turned away too. The decimals are checked before they index the table of powers.
    if (!(value > -1e15 && value < 1e15) || value != std::trunc(value) || decimals < 0 || decimals > 15 ||
        std::abs(value) * kPow10[decimals] >= 9e15)
        return 0;
    const long long whole = static_cast<long long>(value);
    char digits[24];
    int n = 0;
    unsigned long long v =
        whole < 0 ? 0ull - static_cast<unsigned long long>(whole) : static_cast<unsigned long long>(whole);
    // Digits come out last first and are turned round below: 120 gives 0, 2, 1. The loop runs once
    // even for 0, which needs its one digit.
    do {
        digits[n++] = char('0' + v % 10);
        v /= 10;
    } while (v != 0);
    int len = 0;
    if (whole < 0) out[len++] = '-';  // -0 is written as 0
    while (n > 0) out[len++] = digits[--n];
    // 12 with 2 decimals becomes "12.00", length 5. The limits above keep the result within 18
    // characters, sign and point included; no terminator is written.
    if (decimals > 0) {
        out[len++] = '.';
        for (int d = 0; d < decimals; ++d) out[len++] = '0';
    }
    return len;
}

// A text field's bytes: the text cut or padded with blanks to the width.
void putText(QStringView value, int width, char* out) {
    // The width counts UTF-16 units, each giving one byte. "Abc" in a field of 5 becomes "Abc" and
    // two blanks; no terminator follows, so out needs just the width.
    const qsizetype n = std::min<qsizetype>(value.size(), width);
    const QChar* u = value.constData();
    for (qsizetype i = 0; i < n; ++i) out[i] = cp1252Char(u[i].unicode());
    std::memset(out + n, ' ', size_t(width - n));
}

// A whole number's bytes in a field of N, F or C up to 32 wide (right-aligned; left in text):
// 1 written, -1 too wide for the field, 0 not such a number or field (the general form).
int putWholeNumber(const FieldDef& f, double value, char* out) {
    if (!((f.type == 'N' || f.type == 'F' || f.type == 'C') && f.width <= 32)) return 0;
    char text[48];
    const int n = wholeNumberText(value, f.type == 'C' ? 0 : f.decimals, text);
    if (n == 0) return 0;
    // Nothing has been written to out yet, so the caller decides what a number too wide leaves
    // behind. In a field 6 wide with 2 decimals, -12 fits as "-12.00", but -123 needs 7
    // characters.
    if (n > f.width) return -1;
    const int pad = f.width - n;
    if (f.type == 'C') {
        std::memcpy(out, text, size_t(n));
        std::memset(out + n, ' ', size_t(pad));
    } else {
        std::memset(out, ' ', size_t(pad));
        std::memcpy(out + pad, text, size_t(n));
    }
    return 1;
}

// The common form of a stored number read without the general parser: blanks, an optional
// minus, at most 15 digits with at most one point among them, blanks. Such a number is an
// integer below 2^53 divided by an exact power of ten, and one correctly rounded division
// gives what the parser gives. An empty or blank text is 0 as the parser's failure is.
// false: another form, for the parser.
bool plainNumber(const char* p, int width, double* out) {
    static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    int i = 0;
    while (i < width && p[i] == ' ') ++i;
    if (i == width) {
        *out = 0.0;
        return true;
    }
    const bool negative = p[i] == '-';
    if (negative) ++i;
    long long mantissa = 0;
    int digits = 0, decimals = 0;
    bool point = false;
    for (; i < width && p[i] != ' '; ++i) {
        const char c = p[i];
        if (c >= '0' && c <= '9') {
            // Leading zeros count towards the 15 as well; a longer number goes to the parser even
            // if its value is small.
            if (++digits > 15) return false;
            mantissa = mantissa * 10 + (c - '0');
            // Adds 1 for a digit after the point and 0 for one before it.
            decimals += point;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    // Digits after an inner blank, as in "12 34", are not a plain number.
    for (; i < width; ++i)
        if (p[i] != ' ') return false;
    // A lone minus or point gets this far without a digit and is left to the parser.
    if (digits == 0) return false;
    // "-12.50" arrives as mantissa 1250 with 2 decimals: 1250 / 100 is 12.5, and the sign is put
    // on last.
    const double v = double(mantissa) / kPow10[decimals];
    *out = negative ? -v : v;
    return true;
}

// The whole part of a plain number (as plainNumber reads it), without a double.
bool plainInteger(const char* p, int width, long long* out) {
    int i = 0;
    while (i < width && p[i] == ' ') ++i;
    if (i == width) {
        *out = 0;
        return true;
    }
    const bool negative = p[i] == '-';
    if (negative) ++i;
    long long whole = 0;
    int digits = 0;
    bool point = false;
    for (; i < width && p[i] != ' '; ++i) {
        const char c = p[i];
        if (c >= '0' && c <= '9') {
            if (++digits > 15) return false;
            // Digits past the point are checked and counted but add nothing, which cuts towards
            // zero: "12.99" gives 12 and "-12.99" gives -12. Counting them keeps the accepted
            // forms the same as in plainNumber.
            if (!point) whole = whole * 10 + (c - '0');
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    for (; i < width; ++i)
        if (p[i] != ' ') return false;
    if (digits == 0) return false;
    *out = negative ? -whole : whole;
    return true;
}

}  // namespace

QString Table::str(int recno, int field) const {
    checkRec(recno);
    const FieldDef& f = m_fields.at(size_t(field));
    const char* p = recPtr(recno) + m_offsets[size_t(field)];
    switch (f.type) {
    case 'M':
    case 'W':
    // The field itself holds just a block number; the text is in the side file.
    case 'G': return fromCp1252(blob(recno, field));
    case 'T': {
        QDateTime dt = dateTime(recno, field);
        // The same form that setStr reads back; an empty date-time gives an empty text.
        return dt.isValid() ? dt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) : QString();
    }
    case 'I':
    case 'B':
    case 'Y': return QString::number(number(recno, field));
    // Numbers, logicals and dates are stored as characters too, so they come out as they stand in
    // the record, such as "20240131" for a date.
    default: return fromCp1252Shared(p, f.width);
    }
}

// The view points into the record's own bytes without a copy. Use it before the table changes, or
// copy it as Row::bytes does.
QByteArrayView Table::bytes(int recno, int field) const {
    checkRec(recno);
    return QByteArrayView(recPtr(recno) + m_offsets[size_t(field)], m_fields.at(size_t(field)).width);
}

double Table::number(int recno, int field) const {
    checkRec(recno);
    const FieldDef& f = m_fields.at(size_t(field));
    const char* p = recPtr(recno) + m_offsets[size_t(field)];
    switch (f.type) {
    case 'N':
    case 'F':
    case 'C': {
        double v = 0.0;
        if (plainNumber(p, f.width, &v)) return v;
        bool ok = false;
        // Reached by forms plainNumber declines, such as an exponent, a plus sign or more than 15
        // digits. Text that is no number counts as 0.
        v = QByteArray(p, f.width).trimmed().toDouble(&ok);
        return ok ? v : 0.0;
    }
    // The cast to a signed type comes before the double, so four bytes of FF read as -1 and not as
    // 4294967295.
    case 'I': return double(qint32(le32(p)));
    case 'B': {
        double v;
        // Copied out because a field can start at an odd address within the record.
        std::memcpy(&v, p, 8);
        return std::isfinite(v) ? v : 0.0;
    }
    case 'Y': {
        qint64 v;
        std::memcpy(&v, p, 8);
        // Stored as a whole number of ten-thousandths: 12345 is 1.2345.
        return double(v) / 10000.0;
    }
    case 'L': return logic(recno, field) ? 1.0 : 0.0;
    default: return 0.0;
    }
}

long long Table::integer(int recno, int field) const {
    checkRec(recno);
    const FieldDef& f = m_fields.at(size_t(field));
    if (f.type == 'N' || f.type == 'F' || f.type == 'C') {
        // A plain number of at most 15 digits (see plainNumber) has its whole part exactly in
        // the digits: the double in between cannot round across a whole number.
        long long whole = 0;
        if (plainInteger(recPtr(recno) + m_offsets[size_t(field)], f.width, &whole)) return whole;
    }
    double v = number(recno, field);
    // 9.2e18 lies just below 2^63, so the conversion that follows cannot overflow; numbers beyond
    // it give 0.
    if (v > 9.2e18 || v < -9.2e18) return 0;
    // Cut towards zero like plainInteger, so -2.7 gives -2 on either path.
    return static_cast<long long>(std::llround(std::trunc(v)));
}

bool Table::logic(int recno, int field) const {
    checkRec(recno);
    char c = recPtr(recno)[m_offsets[size_t(field)]];
    // Other marks, blanks included, are false. J is not among them: setStr accepts it but stores
    // T.
    return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}

QDate Table::date(int recno, int field) const {
    checkRec(recno);
    const FieldDef& f = m_fields.at(size_t(field));
    // date and dateTime hand over to each other, but just for the other's type, so the calls end
    // after one step.
    if (f.type == 'T') return dateTime(recno, field).date();
    const char* p = recPtr(recno) + m_offsets[size_t(field)];
    // Eight bytes are read below, which a narrower field does not have. The type is not asked, so
    // a text field holding such digits gives a date too.
    if (f.width < 8) return {};
    return QDate::fromString(QString::fromLatin1(p, 8), QStringLiteral("yyyyMMdd"));
}

QDateTime Table::dateTime(int recno, int field) const {
    checkRec(recno);
    const FieldDef& f = m_fields.at(size_t(field));
    const char* p = recPtr(recno) + m_offsets[size_t(field)];
    if (f.type == 'D') {
        QDate d = date(recno, field);
        return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
    }
    if (f.type != 'T') return {};
    // The first four bytes are the Julian day, the next four the milliseconds since midnight: noon
    // on 1 January 2000 is 2451545 and 43200000.
    const qint32 jd = qint32(le32(p));
    const qint32 ms = qint32(le32(p + 4));
    // empty: zeros, or blanks from writers that fill a new record with blanks
    if (jd <= 0 || std::memcmp(p, "        ", 8) == 0) return {};
    QDate d = QDate::fromJulianDay(jd);
    // A time outside the day loses the time but keeps the date, at midnight; the last millisecond
    // of a day is 86399999.
    if (!d.isValid() || ms < 0 || ms >= 86400000) return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
    return QDateTime(d, QTime::fromMSecsSinceStartOfDay(ms));
}

QByteArray Table::blob(int recno, int field) const {
    checkRec(recno);
    const FieldDef& f = m_fields.at(size_t(field));
    const char* p = recPtr(recno) + m_offsets[size_t(field)];
    // Other types give a copy of their stored bytes, padding included.
    if (!isMemoType(f.type)) return QByteArray(p, f.width);
    return readBlob(memoBlock(p, f.width));
}

bool Table::isEmpty(int recno, int field) const {
    const FieldDef& f = m_fields.at(size_t(field));
    switch (f.type) {
    case 'L': return !logic(recno, field);
    case 'N':
    case 'F':
    case 'I':
    case 'B':
    // Zero and empty are not told apart for numbers, nor are false and empty for logicals.
    case 'Y': return number(recno, field) == 0.0;
    case 'D': return !date(recno, field).isValid();
    case 'T': return !dateTime(recno, field).isValid();
    case 'M':
    case 'W':
    case 'G': return blob(recno, field).isEmpty();
    default: {
        // The other cases check the record number in the accessors they call; this one reads the
        // record directly.
        checkRec(recno);
        return isBlankText(recPtr(recno) + m_offsets[size_t(field)], f.width);
    }
    }
}

// The table's setters in this file store through here, so the write check, rollback, file write
// and follow-up work are kept in one order. The caller must hand over as many bytes as the field
// is wide.
void Table::setRaw(int recno, int field, const char* bytes) {
    requireWritable();
    checkRec(recno);
    const FieldDef& f = m_fields.at(size_t(field));
    char* p = recPtr(recno) + m_offsets[size_t(field)];
    // Storing the same bytes again costs no file write and no rollback copy.
    if (std::memcmp(p, bytes, size_t(f.width)) == 0) return;
    // Must come before the bytes change, as the record is kept for going back to its former state.
    Rollback::keepRecord(*this, recno);
    if (isTemporary() || m_bulk) {  // nothing goes to the file now: no old bytes to put back
        std::memcpy(p, bytes, size_t(f.width));
        afterWrite(recno);
        return;
    }
    QVarLengthArray<char, 256> before;
    before.append(p, f.width);  // one copy, not a character at a time
    std::memcpy(p, bytes, size_t(f.width));
    try {
        writeRecord(recno);
    } catch (const Error&) {
        // The address is worked out afresh after the failed write instead of reusing p.
        std::memcpy(recPtr(recno) + m_offsets[size_t(field)], before.constData(), size_t(f.width));
        throw;  // memory as the file still has it
    }
    // Reached just when the write succeeded; a failed one has put the old bytes back and thrown.
    afterWrite(recno);
}

void Table::setBytes(int recno, int field, const QByteArray& value) {
    const FieldDef& f = m_fields.at(size_t(field));
    if (f.type != 'C')
        throw Error(ErrorKind::NoSuchField,
                    QStringLiteral("Das Feld %1 der Tabelle %2 ist kein Textfeld.").arg(f.name, baseName(m_path)),
                    m_path);
    // The bytes go in without code page conversion. After the cut, the count of blanks below
    // cannot be negative.
    QByteArray b = value.left(f.width);
    b.append(QByteArray(f.width - b.size(), ' '));
    setRaw(recno, field, b.constData());
}

void Table::setStr(int recno, int field, QStringView value) {
    const FieldDef& f = m_fields.at(size_t(field));
    switch (f.type) {
    case 'C': {
        // a field of the usual widths without a heap copy
        char small[256];
        QByteArray large;
        char* b = small;
        // Widths up to 256 use the stack buffer. large must live as long as b points into it,
        // hence its place outside this block.
        if (f.width > int(sizeof small)) {
            large.resize(f.width);
            b = large.data();
        }
        putText(value, f.width, b);
        setRaw(recno, field, b);
        return;
    }
    case 'M':
    case 'W':
    case 'G': setBlob(recno, field, toCp1252(value)); return;
    case 'N':
    case 'F': {
        // Text that is not a number blanks the field instead of storing 0.
        bool ok = false;
        double v = value.trimmed().toDouble(&ok);
        if (ok)
            setNum(recno, field, v);
        else
            blank(recno, field);
        return;
    }
    case 'I':
    case 'B':
    case 'Y': {
        bool ok = false;
        double v = value.trimmed().toDouble(&ok);
        if (ok)
            setNum(recno, field, v);
        else
            blank(recno, field);
        return;
    }
    // Texts starting with T, Y or J in either case are true; others, the empty one included, store
    // F.
    case 'L':
        setLogic(recno, field,
                 value.startsWith('T', Qt::CaseInsensitive) || value.startsWith('Y', Qt::CaseInsensitive) ||
                     value.startsWith('J', Qt::CaseInsensitive));
        return;
    // A text in another form gives an invalid date, which setDate stores as blanks.
    case 'D': setDate(recno, field, QDate::fromString(value.trimmed().toString(), QStringLiteral("yyyyMMdd"))); return;
    case 'T': {
        // the form str() gives, or ISO
        const QString v = value.trimmed().toString();
        QDateTime dt = QDateTime::fromString(v, QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        if (!dt.isValid()) dt = QDateTime::fromString(v, Qt::ISODateWithMs);
        // If neither form fits, dt is invalid and the field becomes empty.
        setDateTime(recno, field, dt);
        return;
    }
    case '0': return;  // the hidden null flags are not text
    default: {
        // For type letters without a case above: converted text, cut or padded like a text field.
        QByteArray b = toCp1252(value).left(f.width);
        b.append(QByteArray(f.width - b.size(), ' '));
        setRaw(recno, field, b.constData());
    }
    }
}

// False means the value was not stored. A number that is too wide or not finite leaves the field
// blank, while a type that takes no number is left untouched.
bool Table::setNum(int recno, int field, double value) {
    const FieldDef& f = m_fields.at(size_t(field));
    {
        // a whole number (most numbers stored are): fixedText's digits without a text in between
        char b[32];
        // The buffer matches the 32 bytes putWholeNumber allows. Result 0 falls through to the
        // general form below, which handles fractions, wide fields and binary types.
        if (const int put = putWholeNumber(f, value, b); put != 0) {
            if (put < 0) {
                blank(recno, field);
                return false;
            }
            setRaw(recno, field, b);
            return true;
        }
    }
    QByteArray b(f.width, '\0');
    switch (f.type) {
    case 'N':
    case 'F':
    case 'C': {
        if (!std::isfinite(value)) {
            blank(recno, field);
            return false;
        }
        const QByteArray t = fixedText(value, f.type == 'C' ? 0 : f.decimals);
        // 1234.5 with 2 decimals is "1234.50", 7 characters, so a field 6 wide is blanked; cutting
        // digits would leave a wrong number.
        if (t.size() > f.width) {
            blank(recno, field);
            return false;
        }
        b = t.rightJustified(f.width, ' ');
        // Numbers in text fields stand on the left, as putWholeNumber puts them.
        if (f.type == 'C') b = t.leftJustified(f.width, ' ');
        break;
    }
    case 'I': {
        const double r = std::round(value);
        // Checked before the cast, because converting a double outside the range of the integer
        // type is undefined.
        if (!std::isfinite(r) || r > 2147483647.0 || r < -2147483648.0) {
            blank(recno, field);
            return false;
        }
        putLe32(b.data(), quint32(qint32(r)));
        break;
    }
    case 'B':
        if (!std::isfinite(value)) {
            blank(recno, field);
            return false;
        }
        std::memcpy(b.data(), &value, 8);
        break;
    case 'Y': {
        // Keeps four decimals, the reverse of number(): 1.2345 is stored as 12345.
        const double r = std::round(value * 10000.0);
        if (!std::isfinite(r) || std::abs(r) >= 9.2e18) {
            blank(recno, field);
            return false;
        }
        const qint64 v = qint64(r);
        std::memcpy(b.data(), &v, 8);
        break;
    }
    case 'L': setLogic(recno, field, value != 0.0); return true;
    default: return false;
    }
    setRaw(recno, field, b.constData());
    return true;
}

void Table::setLogic(int recno, int field, bool value) {
    const char mark = value ? 'T' : 'F';
    // Passes the address of a single byte, so the field must be one byte wide, as the builder L
    // makes it.
    setRaw(recno, field, &mark);
}

void Table::setDate(int recno, int field, const QDate& value) {
    const FieldDef& f = m_fields.at(size_t(field));
    if (f.type == 'T') {
        setDateTime(recno, field, value.isValid() ? QDateTime(value, QTime(0, 0)) : QDateTime());
        return;
    }
    // Years outside 1 to 9999 do not fit the four year digits and are stored as blanks, which
    // date() reads as no date.
    QByteArray b = value.isValid() && value.year() > 0 && value.year() <= 9999
                       ? value.toString(QStringLiteral("yyyyMMdd")).toLatin1()
                       : QByteArray(8, ' ');
    // Pads or cuts to exactly the field's width, which setRaw relies on.
    setRaw(recno, field, b.leftJustified(f.width, ' ', true).constData());
}

void Table::setDateTime(int recno, int field, const QDateTime& value) {
    const FieldDef& f = m_fields.at(size_t(field));
    if (f.type == 'D') {
        // A date field has no room for the time, so it is dropped.
        setDate(recno, field, value.date());
        return;
    }
    // Eight zero bytes are the empty date-time, and an invalid value leaves them so.
    QByteArray b(8, '\0');
    if (value.isValid()) {
        putLe32(b.data(), quint32(qint32(value.date().toJulianDay())));
        putLe32(b.data() + 4, quint32(value.time().msecsSinceStartOfDay()));
    }
    setRaw(recno, field, b.constData());
}

void Table::setBlob(int recno, int field, const QByteArray& value) {
    requireWritable();
    checkRec(recno);
    const FieldDef& f = m_fields.at(size_t(field));
    if (!isMemoType(f.type)) {
        // A field outside the side file takes the bytes as text, so setStr applies the rules of
        // its type; a number field parses them.
        setStr(recno, field, fromCp1252(value));
        return;
    }
    // Equal content keeps its block, so nothing is added to the side file.
    if (blob(recno, field) == value) return;
    QByteArray ptr(f.width, '\0');
    if (!value.isEmpty()) {
        // The blob is written before the field points to it. If that throws, the field still names
        // its old block.
        quint32 block = writeBlob(value, f.type == 'M' ? kBlobTypeText : kBlobTypeBinary);
        // Fields 4 wide hold the block number as a little-endian integer, wider ones as
        // right-aligned digits: block 8 in 10 bytes is nine blanks and "8". Empty is zeros in the
        // first form and blanks in the second.
        if (f.width == 4)
            putLe32(ptr.data(), block);
        else
            ptr = QByteArray::number(block).rightJustified(f.width, ' ');
    } else if (f.width != 4) {
        ptr = QByteArray(f.width, ' ');
    }
    setRaw(recno, field, ptr.constData());
}

void Table::blank(int recno, int field) {
    const FieldDef& f = m_fields.at(size_t(field));
    if (isMemoType(f.type)) {
        setBlob(recno, field, {});
        return;
    }
    // The field's slice of a blank record, so a blanked field looks as it does in a new one.
    QByteArray b = blankRecord().mid(m_offsets[size_t(field)], f.width);
    setRaw(recno, field, b.constData());
}

bool Row::deleted() const { return m_table->isDeleted(m_rec); }
// The name is looked up at each call. A loop over many records can fetch the index once and use
// the table's methods, as structureFromDescription does.
QString Row::str(QAnyStringView f) const { return m_table->str(m_rec, m_table->requireField(f)); }
long long Row::integer(QAnyStringView f) const { return m_table->integer(m_rec, m_table->requireField(f)); }
double Row::number(QAnyStringView f) const { return m_table->number(m_rec, m_table->requireField(f)); }
bool Row::logic(QAnyStringView f) const { return m_table->logic(m_rec, m_table->requireField(f)); }
QDate Row::date(QAnyStringView f) const { return m_table->date(m_rec, m_table->requireField(f)); }
QDateTime Row::dateTime(QAnyStringView f) const { return m_table->dateTime(m_rec, m_table->requireField(f)); }
QByteArray Row::blob(QAnyStringView f) const { return m_table->blob(m_rec, m_table->requireField(f)); }
// Copies the view, so the result outlives later changes to the record.
QByteArray Row::bytes(QAnyStringView f) const { return m_table->bytes(m_rec, m_table->requireField(f)).toByteArray(); }
void Row::setStr(QAnyStringView f, const QString& v) const { m_table->setStr(m_rec, m_table->requireField(f), v); }
bool Row::setNum(QAnyStringView f, double v) const { return m_table->setNum(m_rec, m_table->requireField(f), v); }
void Row::setLogic(QAnyStringView f, bool v) const { m_table->setLogic(m_rec, m_table->requireField(f), v); }
void Row::setDate(QAnyStringView f, const QDate& v) const { m_table->setDate(m_rec, m_table->requireField(f), v); }
void Row::setDateTime(QAnyStringView f, const QDateTime& v) const {
    m_table->setDateTime(m_rec, m_table->requireField(f), v);
}
void Row::setBlob(QAnyStringView f, const QByteArray& v) const { m_table->setBlob(m_rec, m_table->requireField(f), v); }
void Row::setBytes(QAnyStringView f, const QByteArray& v) const {
    m_table->setBytes(m_rec, m_table->requireField(f), v);
}
void Row::blank(QAnyStringView f) const { m_table->blank(m_rec, m_table->requireField(f)); }
bool Row::isEmpty(QAnyStringView f) const { return m_table->isEmpty(m_rec, m_table->requireField(f)); }

// Puts a record together in memory without writing to the table. The blank record is kept beside
// the working bytes, to start afresh and to restore single fields.
RecordBuilder::RecordBuilder(const Table& table)
    : m_table(table), m_blank(table.blankRecord()), m_bytes(m_blank.constData(), m_blank.size()) {}

// Call between records; otherwise fields that are not set again carry over from the one before.
void RecordBuilder::clear() { std::memcpy(m_bytes.data(), m_blank.constData(), size_t(m_blank.size())); }

// The setters below write the form of one type, so another type is refused. F is taken for N
// because both hold right-aligned digits.
char* RecordBuilder::at(int field, char type) {
    const FieldDef& f = m_table.m_fields.at(size_t(field));
    if (f.type != type && !(type == 'N' && f.type == 'F'))
        throw Error(ErrorKind::NoSuchField,
                    QStringLiteral("Das Feld %1 der Tabelle %2 hat nicht die Art, die ein Datensatz hier erhält.")
                        .arg(f.name, baseName(m_table.m_path)),
                    m_table.m_path);
    return m_bytes.data() + m_table.m_offsets[size_t(field)];
}

void RecordBuilder::setStr(int field, QStringView value) {
    putText(value, m_table.m_fields[size_t(field)].width, at(field, 'C'));
}

// An int is whole, but its decimals count as well: 2000000000 with 7 decimals passes the 9e15
// limit of wholeNumberText and throws.
void RecordBuilder::setNum(int field, int value) {
    const FieldDef& f = m_table.m_fields.at(size_t(field));
    char* p = at(field, 'N');
    // too wide leaves the blank as setNum does
    const int put = putWholeNumber(f, value, p);
    // The field may still hold an earlier value, since putWholeNumber writes nothing when the
    // number is too wide.
    if (put < 0) std::memcpy(p, m_blank.constData() + m_table.m_offsets[size_t(field)], size_t(f.width));
    if (put == 0)  // past 32 wide or 15 decimals: the setters' general form, not built here
        throw Error(ErrorKind::NoSuchField,
                    QStringLiteral("Das Feld %1 der Tabelle %2 ist zu breit für eine ganze Zahl.")
                        .arg(f.name, baseName(m_table.m_path)),
                    m_table.m_path);
}

void RecordBuilder::setLogic(int field, bool value) { *at(field, 'L') = value ? 'T' : 'F'; }

}  // namespace dbf
