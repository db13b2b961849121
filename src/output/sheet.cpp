/*
 * Keeps a sheet as a map of cells sorted by row and column, with separate maps for the widths and
 * heights that were set. Writing a value and setting a format both create the cell on first touch
 * and leave each other's part alone, so they can come in either order. fitColumns measures the
 * contents and fonts present when it is called and therefore belongs after both. The address
 * helpers and the font measurements need no sheet.
 */
#include "output/sheet.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <tuple>

namespace output {

bool CellStyle::operator<(const CellStyle& o) const {
    // All fields take part, so two styles count as the same key in an ordered container only when
    // they are equal. A field added to CellStyle has to be added here too.
    return std::tie(font, size, bold, underline, centred, right, bottom) <
           std::tie(o.font, o.size, o.bold, o.underline, o.centred, o.right, o.bottom);
}

QString Cell::shown() const {
    switch (kind) {
    case Kind::Text: return text;
    // German notation, so 2.5 is measured as "2,5", with at most 15 significant digits.
    case Kind::Number: return QLocale(QLocale::German).toString(number, 'g', 15);
    case Kind::Empty: break;
    }
    return {};
}

namespace {

int columnOf(QStringView letters) {
    // 0 stands for "no column". Two letters at most make ZZ, column 702, the highest one that can
    // be parsed.
    if (letters.isEmpty() || letters.size() > 2) return 0;
    int c = 0;
    for (QChar ch : letters) {
        const char16_t u = ch.toUpper().unicode();
        if (u < u'A' || u > u'Z') return 0;
        // Letters act as digits 1 to 26 without a zero: "BC" gives 2 * 26 + 3 = 55.
        c = c * 26 + (u - u'A' + 1);
    }
    return c;
}

// One corner "B7" into (row, column); false when it is not one.
bool corner(QStringView text, int& row, int& column) {
    qsizetype i = 0;
    while (i < text.size() && text[i].isLetter()) ++i;
    column = columnOf(text.left(i));
    bool ok = false;
    row = text.mid(i).toInt(&ok);
    // toInt accepts a sign, so the digit test is what refuses "B+7".
    return column > 0 && ok && row > 0 && i < text.size() && text[i].isDigit();
}

}  // namespace

Range Range::parse(QStringView address) {
    const qsizetype colon = address.indexOf(u':');
    Range r;
    // Without a colon the same address serves as both corners, and "B2" becomes a range of one
    // cell.
    const QStringView first = colon < 0 ? address : address.left(colon);
    const QStringView second = colon < 0 ? address : address.mid(colon + 1);
    // Swapped corners such as "F3:A3" are refused, not reordered.
    if (!corner(first, r.top, r.left) || !corner(second, r.bottom, r.right) || r.bottom < r.top || r.right < r.left)
        throw std::invalid_argument("not a cell range: " + address.toString().toStdString());
    return r;
}

QString columnName(int column) {
    QString name;
    while (column > 0) {
        // Subtracting 1 makes up for the missing zero digit: 55 gives 54 % 26 = 2, "C", then 54 /
        // 26 = 2 gives "B" in front of it.
        const int d = (column - 1) % 26;
        name.prepend(QChar(u'A' + d));
        column = (column - 1) / 26;
    }
    return name;
}

QString cellAddress(int row, int column) { return columnName(column) + QString::number(row); }

void Sheet::setText(int row, int column, const QString& text) {
    Cell& c = m_cells[{row, column}];
    c.kind = Cell::Kind::Text;
    // Only one apostrophe is dropped, so a text starting with two keeps the second. A number
    // written earlier stays in the cell, but kind decides what is shown.
    c.text = text.startsWith(u'\'') ? text.mid(1) : text;
}

void Sheet::setNumber(int row, int column, double value) {
    Cell& c = m_cells[{row, column}];
    c.kind = Cell::Kind::Number;
    c.text.clear();
    c.number = value;
}

// Creates the cell as Empty when it is missing, so cell() returns a cell, not nullptr, for a place
// that was only formatted.
CellStyle& Sheet::format(int row, int column) { return m_cells[{row, column}].style; }

void Sheet::setRowHeight(int row, double points) { m_heights[row] = points; }

template <class F>
void Sheet::forRange(const Range& range, F&& f) {
    for (int r = range.top; r <= range.bottom; ++r)
        for (int c = range.left; c <= range.right; ++c) f(format(r, c));
}

void Sheet::setFontSize(const Range& range, double points) {
    forRange(range, [&](CellStyle& s) { s.size = points; });
}

void Sheet::setFontName(const Range& range, const QString& name) {
    forRange(range, [&](CellStyle& s) { s.font = name; });
}

void Sheet::setBold(const Range& range, bool bold) {
    forRange(range, [&](CellStyle& s) { s.bold = bold; });
}

void Sheet::setBorder(const Range& range, Edge edge, Line weight) {
    // The conditional picks the member itself, so the line on the other edge stays as it was.
    forRange(range, [&](CellStyle& s) { (edge == Edge::Right ? s.right : s.bottom) = weight; });
}

void Sheet::setColumnWidth(int column, double characters) { m_widths[column] = characters; }

void Sheet::fitColumns(const Range& range) {
    std::map<int, double> widest;
    // only the cells written or formatted in the range are visited
    for (auto it = m_cells.lower_bound({range.top, range.left}); it != m_cells.end() && it->first.first <= range.bottom;
         ++it) {
        const int c = it->first.second;
        // The map runs row by row, so cells outside the range's columns turn up between its first
        // and last row.
        if (c < range.left || c > range.right) continue;
        const Cell& cell = it->second;
        const QString shown = cell.shown();
        // A column with nothing but empty formatted cells gets no entry in widest and so keeps its
        // width.
        if (shown.isEmpty()) continue;
        const double px = textPixels(shown, cell.style.fontName(), cell.style.fontSize(), cell.style.bold);
        auto [w, fresh] = widest.try_emplace(c, px);
        if (!fresh) w->second = std::max(w->second, px);
    }
    // The fitted width replaces one set earlier, even a larger one.
    for (const auto& [c, px] : widest) m_widths[c] = widthForPixels(px);
}

const Cell* Sheet::cell(int row, int column) const {
    // find, unlike operator[], does not create the cell that is asked for.
    const auto it = m_cells.find({row, column});
    return it == m_cells.end() ? nullptr : &it->second;
}

std::optional<double> Sheet::columnWidth(int column) const {
    const auto it = m_widths.find(column);
    if (it == m_widths.end()) return std::nullopt;
    return it->second;
}

std::optional<double> Sheet::rowHeight(int row) const {
    const auto it = m_heights.find(row);
    if (it == m_heights.end()) return std::nullopt;
    return it->second;
}

namespace {

// Advance widths of Arial (Helvetica's metrics) in thousandths of the font size, for the
// printable ASCII characters from the blank on.
constexpr short kArial[95] = {
    278, 278, 355, 556, 556, 889, 667,  191, 333, 333, 389, 584, 278, 333, 278, 278,  // ' ' .. '/'
    556, 556, 556, 556, 556, 556, 556,  556, 556, 556,                                // '0' .. '9'
    278, 278, 584, 584, 584, 556, 1015,                                               // ':' .. '@'
    667, 667, 722, 722, 667, 611, 778,  722, 278, 500, 667, 556, 833,                 // 'A' .. 'M'
    722, 778, 667, 778, 722, 667, 611,  722, 667, 944, 667, 667, 611,                 // 'N' .. 'Z'
    278, 278, 278, 469, 556, 333,                                                     // '[' .. '`'
    556, 556, 500, 556, 556, 278, 556,  556, 222, 222, 500, 222, 833,                 // 'a' .. 'm'
    556, 556, 556, 556, 333, 500, 278,  556, 500, 722, 500, 500, 500,                 // 'n' .. 'z'
    334, 260, 334, 584,                                                               // '{' .. '~'
};

// A letter with an accent or umlaut is as wide as its base letter.
QChar baseLetter(QChar c) {
    if (c.unicode() < 128) return c;
    if (c == u'ß') return u'B';  // about as wide
    // Decomposition puts the base letter first: "ä" becomes "a" and a combining mark, so it is
    // measured as "a".
    const QString d = QString(c).normalized(QString::NormalizationForm_D);
    return d.isEmpty() ? c : d.at(0);
}

double arialWidth(QChar c) {
    const QChar b = baseLetter(c);
    const char16_t u = b.unicode();
    if (u >= 32 && u < 127) return kArial[u - 32] / 1000.0;
    return 0.556;  // a character of average width
}

}  // namespace

double textPixels(const QString& text, const QString& font, double points, bool bold) {
    // A point is 1/72 inch and a pixel 1/96, so 11 points make an em of about 14.67 pixels.
    const double em = points * 96.0 / 72.0;
    const QString f = font.toLower();
    // Returns before the bold factor, so bold Courier measures the same as plain.
    if (f.startsWith(QLatin1String("courier"))) return text.size() * 0.6 * em;  // every character alike
    double units = 0;
    for (QChar c : text) units += arialWidth(c);
    // Calibri sets about a tenth narrower than Arial; bold about a fifteenth wider
    if (f == QLatin1String("calibri")) units *= 0.9;
    if (bold) units *= 1.07;
    // "Name" in plain 11-point Calibri: 2.667 * 0.9 * 14.67 is about 35.2 pixels.
    return units * em;
}

// Pixels are rounded up before the division, but the result may be a fraction: 35.2 becomes 36 and
// gives about 5.14 characters. The upper limit is 255.
double widthForPixels(double pixels) {
    // a column's width counts the standard font's widest digit (7 pixels); the margin of 5
    // pixels around the contents comes on top when the file is written
    return std::clamp(std::ceil(pixels) / 7.0, 0.0, 255.0);
}

}  // namespace output
