// One spreadsheet, built cell by cell the way the program's outputs fill a sheet: values (texts
// and numbers), the format of each cell (font, size, bold, underline, centred, a line on its
// right or bottom edge), formats and lines set on whole ranges by their address ("A3:F3"), row
// heights, column widths fitted to the contents of a range, and the page set-up for printing
// (orientation, header and footer texts, grid lines, centring, rows repeated on every page).
// Rows and columns count from 1, as the addresses do. The model knows no file: xlsx_file.h
// writes it as a workbook.
//
// A format set on a range reaches every cell of it, empty ones included, and combines with
// what the cell already had (a bold caption keeps its bold when its size is set on the range).
#pragma once

#include <QString>
#include <QStringView>

#include <map>
#include <optional>
#include <utility>

namespace output {

// A line's weight as the spreadsheet program counts it: 1 hairline, 2 thin, 3 medium, 4 thick.
enum class Line { None = 0, Hair = 1, Thin = 2, Medium = 3, Thick = 4 };
// The two cell edges the outputs draw on (border index 2 = right, 4 = bottom).
enum class Edge { Right, Bottom };

// The workbook's standard font, which a cell without a font of its own shows.
inline const QString kStandardFont = QStringLiteral("Calibri");
inline constexpr double kStandardSize = 11;
// The width of a column nobody set, in characters of the standard font.
inline constexpr double kStandardWidth = 8.43;

struct CellStyle {
    QString font;     // empty: the standard font
    double size = 0;  // 0: the standard size
    bool bold = false;
    bool underline = false;
    bool centred = false;  // horizontal alignment 3
    Line right = Line::None;
    Line bottom = Line::None;

    QString fontName() const { return font.isEmpty() ? kStandardFont : font; }
    double fontSize() const { return size > 0 ? size : kStandardSize; }
    bool isPlain() const { return *this == CellStyle{}; }
    bool operator==(const CellStyle&) const = default;
    bool operator<(const CellStyle& o) const;
};

struct Cell {
    enum class Kind { Empty, Text, Number };
    Kind kind = Kind::Empty;
    QString text;
    double number = 0;
    CellStyle style;

    // What the cell shows, as its width is measured: the text, or the number in general format.
    QString shown() const;
};

// A cell range by its corners, both included.
struct Range {
    int top = 1, left = 1, bottom = 1, right = 1;

    static Range cell(int row, int column) { return {row, column, row, column}; }
    static Range of(int top, int left, int bottom, int right) { return {top, left, bottom, right}; }
    // "A3:F3", "B2", "AA1:AZ9" (columns A to Z, then AA to ZZ). Throws std::invalid_argument
    // for anything else: the addresses are the program's own.
    static Range parse(QStringView address);
    bool operator==(const Range&) const = default;
};

// "A" for column 1, "Z" for 26, "AA" for 27, "BC" for 55.
QString columnName(int column);
// The address of one cell, "B7".
QString cellAddress(int row, int column);

struct PageSetup {
    enum class Orientation { Portrait = 1, Landscape = 2 };
    Orientation orientation = Orientation::Portrait;
    // Texts of the header's centre and right part and the footer's right part. The codes "&P"
    // (page number) and "&N" (page count) stand for themselves; any other "&" is a character.
    QString centreHeader;
    QString rightHeader;
    QString rightFooter;
    bool printGridlines = false;
    bool centredHorizontally = false;
    int repeatRows = 0;  // rows 1 to n printed at the top of every page; 0 none
};

class Sheet {
public:
    // Values. A text that begins with an apostrophe is stored as text without it.
    void setText(int row, int column, const QString& text);
    void setNumber(int row, int column, double value);

    // The format of one cell.
    void setFontSize(int row, int column, double points) { format(row, column).size = points; }
    void setFontName(int row, int column, const QString& name) { format(row, column).font = name; }
    void setBold(int row, int column, bool bold = true) { format(row, column).bold = bold; }
    void setUnderline(int row, int column, bool underline = true) { format(row, column).underline = underline; }
    void setCentred(int row, int column, bool centred = true) { format(row, column).centred = centred; }
    void setRowHeight(int row, double points);

    // Formats and lines on every cell of a range.
    void setFontSize(const Range& range, double points);
    void setFontName(const Range& range, const QString& name);
    void setBold(const Range& range, bool bold = true);
    void setBorder(const Range& range, Edge edge, Line weight);
    // Fits the width of each column of the range to the widest content of the range's cells in
    // it, measured in each cell's own font; a column without content in the range keeps its width.
    void fitColumns(const Range& range);
    void setColumnWidth(int column, double characters);

    // Reading back.
    const Cell* cell(int row, int column) const;  // nullptr: never written nor formatted
    const std::map<std::pair<int, int>, Cell>& cells() const { return m_cells; }  // by (row, column)
    std::optional<double> columnWidth(int column) const;                          // nullopt: the standard width
    const std::map<int, double>& columnWidths() const { return m_widths; }
    std::optional<double> rowHeight(int row) const;  // nullopt: the standard height
    const std::map<int, double>& rowHeights() const { return m_heights; }

    PageSetup page;

private:
    CellStyle& format(int row, int column);
    template <class F>
    void forRange(const Range& range, F&& f);

    std::map<std::pair<int, int>, Cell> m_cells;
    std::map<int, double> m_widths;
    std::map<int, double> m_heights;
};

// The width in pixels (at 96 dots per inch) of a text in a font, as the spreadsheet program
// lays it out: the metrics of Arial (which stands in for a font it does not know), Calibri or
// Courier New.
double textPixels(const QString& text, const QString& font, double points, bool bold);
// The column width (in characters of the standard font, without the column's margin) that
// shows a content this wide.
double widthForPixels(double pixels);

}  // namespace output
