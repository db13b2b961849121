// Reads a written .xlsx back from its own XML (unpacked with unzip), independent of the writer:
// every cell's value with its font, alignment and border lines as the workbook's styles resolve
// them, the column widths and row heights, and the page set-up of the sheet.
#pragma once

#include <QProcess>
#include <QString>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

namespace testing_support {

// One cell with its format already looked up, so a test needs no style numbers. The defaults are
// those of a cell without a format; only font has to be filled in by the reader.
struct XlsxCell {
    QString value;  // the text, or the number as written in the file
    bool isNumber = false;
    QString font;  // "Calibri" where the cell has no format of its own
    double size = 11;
    bool bold = false;
    bool underline = false;
    QString horizontal;  // "center", or empty
    QString right;       // border styles: "hair", "thin", "medium", "thick" or empty
    QString bottom;
};

struct XlsxSheet {
    bool ok = false;                    // the file could be read
    std::map<QString, XlsxCell> cells;  // by address, "B7"
    std::map<int, double> widths;       // by column from 1: the width as the file holds it
    std::map<int, double> heights;      // by row from 1, in points
    QString orientation;                // "portrait", "landscape"
    bool gridLinesPrinted = false;
    bool horizontalCentered = false;
    QString oddHeader, oddFooter;  // with their codes, "&R27.12.26"
    QString printTitles;           // "Tabelle1!$1:$1"
    QStringList entries;           // the files in the package

    // Null means that the sheet has no such cell. The pointer leads into the map and is good only
    // as long as this sheet lives.
    const XlsxCell* at(const QString& address) const {
        const auto it = cells.find(address);
        return it == cells.end() ? nullptr : &it->second;
    }
    // A missing cell and an empty one both give an empty text; where the difference matters, ask
    // at() instead.
    QString text(const QString& address) const {
        const XlsxCell* c = at(address);
        return c ? c->value : QString();
    }
    // The width as the spreadsheet program shows it (characters without the column's margin);
    // -1 for a column of standard width.
    double characters(int column) const {
        const auto it = widths.find(column);
        if (it == widths.end()) return -1;
        // Turns the stored width into pixels at 7 per character, takes off 5 for the margin and
        // rounds to a whole pixel before going back to characters. A stored 10.7109375 gives 74.98
        // - 5 = 69.98, rounded 70, so 10 characters.
        return std::round(it->second * 7 - 5) / 7.0;
    }
};

// Lets unzip write one entry to its standard output. The result is empty when unzip cannot be
// started, takes longer than 20 seconds or does not find the entry; an XML reader given empty data
// ends at once with an error, so the loops below simply collect nothing.
inline QByteArray unzipEntry(const QString& xlsx, const QString& entry) {
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, entry});
    if (!p.waitForFinished(20000)) return {};
    return p.readAllStandardOutput();
}

// Shared strings and styles are read before the sheet, because its cells refer to both by position
// in their lists. The cells can then be completed in one pass.
inline XlsxSheet readXlsx(const QString& xlsx) {
    XlsxSheet out;
    {
        QProcess p;
        p.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), xlsx});
        // A missing unzip program also ends up here, since a process that never started makes the
        // wait return false. The test is marked as failed and the caller gets a sheet with ok
        // still false.
        if (!p.waitForFinished(20000) || p.exitCode() != 0) {
            ADD_FAILURE() << "unzip cannot read " << xlsx.toStdString();
            return out;
        }
        // With -Z1 unzip lists bare entry names, one to a line; the empty piece after the last
        // line break is skipped.
        out.entries = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }
    auto attr = [](const QXmlStreamReader& x, const char* name) {
        return x.attributes().value(QLatin1String(name)).toString();
    };

    // shared strings
    std::vector<QString> strings;
    {
        QXmlStreamReader x(unzipEntry(xlsx, QStringLiteral("xl/sharedStrings.xml")));
        QString current;
        bool inSi = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("si")) {
                inSi = true;
                current.clear();
            } else if (x.isStartElement() && x.name() == QLatin1String("t") && inSi) {
                // A string with mixed formatting is split into several t elements, so the pieces
                // are joined: "Da" and "men" become "Damen". Reading the text also consumes the
                // closing tag of t.
                current += x.readElementText();
            } else if (x.isEndElement() && x.name() == QLatin1String("si")) {
                // Empty strings are stored too, as leaving one out would shift the index of those
                // that follow.
                strings.push_back(current);
                inSi = false;
            }
        }
    }

    // styles: fonts, borders and the cell formats that join them
    struct Font {
        QString name = QStringLiteral("Calibri");
        double size = 11;
        bool bold = false, underline = false;
    };
    struct Border {
        QString right, bottom;
    };
    // A cell format holds positions in the font and border lists, not the formats themselves.
    struct Xf {
        int font = 0, border = 0;
        QString horizontal;
    };
    std::vector<Font> fonts;
    std::vector<Border> borders;
    std::vector<Xf> xfs;
    {
        QXmlStreamReader x(unzipEntry(xlsx, QStringLiteral("xl/styles.xml")));
        // The list being read. Element names such as font and xf occur in several places of the
        // styles, but a cell's style number counts only the xf entries of cellXfs; those of
        // cellStyleXfs must not get into xfs.
        QString section;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement()) {
                // Details such as sz or bottom belong to the font or border opened last, hence the
                // back() calls.
                const auto n = x.name();
                if (n == QLatin1String("fonts") || n == QLatin1String("borders") || n == QLatin1String("cellXfs") ||
                    n == QLatin1String("cellStyleXfs"))
                    section = n.toString();
                else if (section == QLatin1String("fonts") && n == QLatin1String("font"))
                    fonts.push_back({});
                else if (section == QLatin1String("fonts") && n == QLatin1String("sz"))
                    fonts.back().size = attr(x, "val").toDouble();
                else if (section == QLatin1String("fonts") && n == QLatin1String("name"))
                    fonts.back().name = attr(x, "val");
                else if (section == QLatin1String("fonts") && n == QLatin1String("b"))
                    fonts.back().bold = true;
                else if (section == QLatin1String("fonts") && n == QLatin1String("u"))
                    fonts.back().underline = true;
                else if (section == QLatin1String("borders") && n == QLatin1String("border"))
                    borders.push_back({});
                else if (section == QLatin1String("borders") && n == QLatin1String("right"))
                    borders.back().right = attr(x, "style");
                else if (section == QLatin1String("borders") && n == QLatin1String("bottom"))
                    borders.back().bottom = attr(x, "style");
                else if (section == QLatin1String("cellXfs") && n == QLatin1String("xf"))
                    xfs.push_back({attr(x, "fontId").toInt(), attr(x, "borderId").toInt(), {}});
                else if (section == QLatin1String("cellXfs") && n == QLatin1String("alignment"))
                    xfs.back().horizontal = attr(x, "horizontal");
            } else if (x.isEndElement()) {
                // Leaving a list clears the section, so that font and border elements further on,
                // such as those of conditional formats, do not lengthen the lists and upset the
                // positions.
                const auto n = x.name();
                if (n == QLatin1String("fonts") || n == QLatin1String("borders") || n == QLatin1String("cellXfs") ||
                    n == QLatin1String("cellStyleXfs"))
                    section.clear();
            }
        }
    }

    // the sheet
    {
        QXmlStreamReader x(unzipEntry(xlsx, QStringLiteral("xl/worksheets/sheet1.xml")));
        // These outlive one loop pass: the c element sets them, and the v or t element inside it,
        // met in a later pass, needs them to find its cell and to read its value.
        QString address, type;
        int style = 0;
        while (!x.atEnd()) {
            x.readNext();
            if (!x.isStartElement()) continue;
            const auto n = x.name();
            if (n == QLatin1String("col")) {
                // One col element can cover a range: min 2 and max 4 give the same width to
                // columns 2, 3 and 4.
                for (int c = attr(x, "min").toInt(); c <= attr(x, "max").toInt(); ++c)
                    out.widths[c] = attr(x, "width").toDouble();
            } else if (n == QLatin1String("row")) {
                // A row without ht has the standard height and gets no entry.
                if (!attr(x, "ht").isEmpty()) out.heights[attr(x, "r").toInt()] = attr(x, "ht").toDouble();
            } else if (n == QLatin1String("c")) {
                address = attr(x, "r");
                type = attr(x, "t");
                // A cell without the s attribute gives 0 here, the same as the default format.
                style = attr(x, "s").toInt();
                XlsxCell cell;
                // Style 0 is not looked up: such a cell keeps the defaults of XlsxCell and is
                // given Calibri below. The same goes for a number beyond the list.
                if (style > 0 && size_t(style) < xfs.size()) {
                    const Xf& xf = xfs[size_t(style)];
                    if (size_t(xf.font) < fonts.size()) {
                        const Font& f = fonts[size_t(xf.font)];
                        cell.font = f.name;
                        cell.size = f.size;
                        cell.bold = f.bold;
                        cell.underline = f.underline;
                    }
                    if (size_t(xf.border) < borders.size()) {
                        cell.right = borders[size_t(xf.border)].right;
                        cell.bottom = borders[size_t(xf.border)].bottom;
                    }
                    cell.horizontal = xf.horizontal;
                } else {
                    cell.font = QStringLiteral("Calibri");
                }
                // In this format a missing type means a number. Shared, inline and formula texts
                // have a type of their own.
                cell.isNumber = type.isEmpty() || type == QLatin1String("n");
                out.cells[address] = cell;
            } else if (n == QLatin1String("v")) {
                const QString v = x.readElementText();
                XlsxCell& cell = out.cells[address];
                // For type "s" the value is a position in the shared strings: 3 stands for the
                // fourth one. at() throws if the list is too short, so a wrong index cannot pass
                // as an empty text.
                cell.value = type == QLatin1String("s") ? strings.at(size_t(v.toInt())) : v;
            } else if (n == QLatin1String("t") && type == QLatin1String("inlineStr")) {
                // An inline text stands in the sheet itself and needs no lookup.
                out.cells[address].value = x.readElementText();
                out.cells[address].isNumber = false;
            } else if (n == QLatin1String("pageSetup")) {
                out.orientation = attr(x, "orientation");
            } else if (n == QLatin1String("printOptions")) {
                out.gridLinesPrinted = attr(x, "gridLines") == QLatin1String("1");
                out.horizontalCentered = attr(x, "horizontalCentered") == QLatin1String("1");
            } else if (n == QLatin1String("oddHeader")) {
                out.oddHeader = x.readElementText();
            } else if (n == QLatin1String("oddFooter")) {
                out.oddFooter = x.readElementText();
            }
        }
        // The loop also ends on broken XML, or on an empty reading when the package has no such
        // sheet. Without this check a half-read sheet would look complete.
        if (x.hasError()) {
            ADD_FAILURE() << "the sheet's XML is broken: " << x.errorString().toStdString();
            return out;
        }
    }
    {
        // Rows repeated on each printed page are kept in the workbook as a defined name, not in
        // the sheet.
        QXmlStreamReader x(unzipEntry(xlsx, QStringLiteral("xl/workbook.xml")));
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("definedName") &&
                attr(x, "name") == QLatin1String("_xlnm.Print_Titles"))
                out.printTitles = x.readElementText();
        }
    }
    // Reached only when the package could be listed and the sheet was read to its end.
    out.ok = true;
    return out;
}

}  // namespace testing_support
