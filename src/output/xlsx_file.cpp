/*
 * Turns a Sheet into an .xlsx file and reports the outcome to the operator. showWorkbook and
 * saveWorkbook both go through writeXlsx, which has libxlsxwriter build the workbook in a scratch
 * folder, lets fill transfer page setup, sizes and cells, and only after a clean close copies the
 * bytes to the final path. Errors travel upwards as lxw_error codes, become German text in reason,
 * and end in the message box of writeFailed. Sheet counts rows and columns from 1, the library
 * from 0, so fill subtracts 1 wherever it passes a position on.
 */
#include "output/xlsx_file.h"

#include "platform/clock.h"
#include "platform/desk.h"
#include "platform/open_file.h"
#include "platform/whole_file.h"
#include "store/file_names.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <map>

namespace output {

// Only builds the path; showWorkbook creates the folder.
QString workbookFolder(const QString& workFolder) {
    return QDir(workFolder).filePath(QStringLiteral("EXCEL_TABELLEN"));
}

QString newWorkbookPath(const QString& folder, const QString& baseName, const QDateTime& now) {
    const QDir dir(folder);
    // within the longest name the program builds, with the time, a counter and the extension
    const QString stem =
        baseName.left(store::kMaxFileNameLength - 32) + u'_' + now.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    QString path = dir.filePath(stem + QStringLiteral(".xlsx"));
    // The plain name counts as the first, so the first counter is 2.
    for (int n = 2; QFileInfo::exists(path); ++n) path = dir.filePath(stem + QStringLiteral("_%1.xlsx").arg(n));
    return path;
}

namespace {

// A header or footer part: "&P" and "&N" stay codes, every other "&" is a character.
QString headerText(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == u'&' && !(i + 1 < text.size() && (text[i + 1] == u'P' || text[i + 1] == u'N'))) out += u'&';
    }
    return out;
}

// The parts joined, within the 255 characters a header or footer may hold.
QByteArray headerFooter(const QString& centre, const QString& right) {
    QString s;
    if (!centre.isEmpty()) s += QStringLiteral("&C") + headerText(centre);
    if (!right.isEmpty()) s += QStringLiteral("&R") + headerText(right);
    QByteArray bytes = s.toUtf8();
    // The length is measured in UTF-8 bytes, where an "ü" counts as two, so the result never has
    // more than 255 characters either. Cutting starts at the end, so the right part loses text
    // before the centre part does.
    while (bytes.size() > 255) {
        s.chop(1);
        bytes = s.toUtf8();
    }
    return bytes;
}

uint8_t borderStyle(Line l) {
    switch (l) {
    case Line::None: return LXW_BORDER_NONE;
    case Line::Hair: return LXW_BORDER_HAIR;
    case Line::Thin: return LXW_BORDER_THIN;
    case Line::Medium: return LXW_BORDER_MEDIUM;
    case Line::Thick: return LXW_BORDER_THICK;
    }
    // Reached only by a value outside the enumeration, since the switch handles each named line.
    return LXW_BORDER_NONE;
}

// The library's error in the operator's words; its own texts are English.
QString reason(lxw_error e) {
    switch (e) {
    case LXW_ERROR_CREATING_XLSX_FILE: return QStringLiteral("Die Datei kann nicht angelegt werden.");
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE: return QStringLiteral("Eine Zwischendatei kann nicht angelegt werden.");
    case LXW_ERROR_MEMORY_MALLOC_FAILED: return QStringLiteral("Der Arbeitsspeicher reicht nicht aus.");
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
    case LXW_ERROR_ZIP_PARAMETER_ERROR: return QStringLiteral("Die Datei kann nicht vollständig geschrieben werden.");
    case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE:
        return QStringLiteral("Die Liste hat mehr Zeilen oder Spalten, als ein Excel-Blatt fasst.");
    case LXW_ERROR_32_STRING_LENGTH_EXCEEDED:
    case LXW_ERROR_128_STRING_LENGTH_EXCEEDED:
    case LXW_ERROR_255_STRING_LENGTH_EXCEEDED:
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED: return QStringLiteral("Ein Text ist zu lang für eine Excel-Zelle.");
    default: break;
    }
    // Codes without a text of their own still reach the operator as a number that can be passed
    // on.
    return QStringLiteral("Die Excel-Datei kann nicht erstellt werden (Fehler %1).").arg(int(e));
}

// Fills one worksheet from the sheet; the first error ends it.
lxw_error fill(lxw_workbook* wb, lxw_worksheet* ws, const Sheet& sheet) {
    const PageSetup& p = sheet.page;
    if (p.orientation == PageSetup::Orientation::Landscape)
        worksheet_set_landscape(ws);
    else
        worksheet_set_portrait(ws);
    lxw_error e = LXW_NO_ERROR;
    // The assignments inside the conditions are intended: LXW_NO_ERROR is 0, so any other result
    // leaves the function at once with that code.
    if (!p.centreHeader.isEmpty() || !p.rightHeader.isEmpty())
        if ((e = worksheet_set_header(ws, headerFooter(p.centreHeader, p.rightHeader).constData()))) return e;
    if (!p.rightFooter.isEmpty())
        if ((e = worksheet_set_footer(ws, headerFooter({}, p.rightFooter).constData()))) return e;
    worksheet_gridlines(ws, p.printGridlines ? LXW_SHOW_ALL_GRIDLINES : LXW_SHOW_SCREEN_GRIDLINES);
    if (p.centredHorizontally) worksheet_center_horizontally(ws);
    // The library wants the first and last row counted from 0, so repeatRows = 1 becomes the range
    // 0 to 0, the top row alone.
    if (p.repeatRows > 0)
        if ((e = worksheet_repeat_rows(ws, 0, lxw_row_t(p.repeatRows - 1)))) return e;

    // Columns and rows get a size but no format; fonts and borders come only from the cells.
    for (const auto& [c, w] : sheet.columnWidths())
        if ((e = worksheet_set_column(ws, lxw_col_t(c - 1), lxw_col_t(c - 1), w, nullptr))) return e;
    for (const auto& [r, h] : sheet.rowHeights())
        if ((e = worksheet_set_row(ws, lxw_row_t(r - 1), h, nullptr))) return e;

    // one format per distinct cell style
    std::map<CellStyle, lxw_format*> formats;
    // Returns the format for a style and creates it on first use. A plain style gives nullptr, the
    // workbook's default format. The workbook owns the formats and frees them when it is closed,
    // so the map must not outlive it.
    auto formatOf = [&](const CellStyle& s) -> lxw_format* {
        if (s.isPlain()) return nullptr;
        // Inserts a null entry if the style is new; fresh then tells that the format still has to
        // be made and stored in it.
        auto [it, fresh] = formats.try_emplace(s, nullptr);
        if (fresh) {
            lxw_format* f = workbook_add_format(wb);
            if (!s.font.isEmpty()) format_set_font_name(f, s.font.toUtf8().constData());
            if (s.size > 0) format_set_font_size(f, s.size);
            if (s.bold) format_set_bold(f);
            if (s.underline) format_set_underline(f, LXW_UNDERLINE_SINGLE);
            if (s.centred) format_set_align(f, LXW_ALIGN_CENTER);
            if (s.right != Line::None) format_set_right(f, borderStyle(s.right));
            if (s.bottom != Line::None) format_set_bottom(f, borderStyle(s.bottom));
            it->second = f;
        }
        return it->second;
    };
    for (const auto& [at, cell] : sheet.cells()) {
        const lxw_row_t r = lxw_row_t(at.first - 1);
        const lxw_col_t c = lxw_col_t(at.second - 1);
        lxw_format* f = formatOf(cell.style);
        switch (cell.kind) {
        case Cell::Kind::Text:
            // an empty text leaves the cell empty, with its format
            e = cell.text.isEmpty() ? worksheet_write_blank(ws, r, c, f)
                                    : worksheet_write_string(ws, r, c, cell.text.toUtf8().constData(), f);
            break;
        case Cell::Kind::Number: e = worksheet_write_number(ws, r, c, cell.number, f); break;
        // Writing a blank matters only for its format, such as a border on an empty cell; without
        // a format the library ignores it.
        case Cell::Kind::Empty: e = worksheet_write_blank(ws, r, c, f); break;
        }
        if (e) return e;
    }
    return LXW_NO_ERROR;
}

}  // namespace

// The final path is touched only in the last step, after the workbook was built, closed and read
// back without error. why may be null when the caller does not need the reason.
bool writeXlsx(const Sheet& sheet, const QString& path, QString* why) {
    auto fail = [&](const QString& text) {
        if (why) *why = text;
        return false;
    };
    // The library writes the workbook by name: into a folder of this run's own, which no one
    // else can put anything into, and from there whole into place.
    QTemporaryDir scratch;
    if (!scratch.isValid()) return fail(reason(LXW_ERROR_CREATING_TMPFILE));
    const QString built = scratch.filePath(QStringLiteral("Mappe.xlsx"));
    // Sends the library's own intermediate files to the scratch folder too. The option is a plain
    // char pointer, so the bytes stay in a named variable that outlives the workbook.
    QByteArray tmpdir = QDir::toNativeSeparators(scratch.path()).toLocal8Bit();
    lxw_workbook_options options{};
    options.tmpdir = tmpdir.data();
    lxw_workbook* wb = workbook_new_opt(QFile::encodeName(built).constData(), &options);
    if (!wb) return fail(reason(LXW_ERROR_MEMORY_MALLOC_FAILED));
    lxw_error e = LXW_NO_ERROR;
    if (lxw_worksheet* ws = workbook_add_worksheet(wb, "Tabelle1"))
        e = fill(wb, ws, sheet);
    else
        e = LXW_ERROR_MEMORY_MALLOC_FAILED;
    // closing writes the file and frees the workbook, also after an error
    const lxw_error closed = workbook_close(wb);
    // An error from fill is kept in preference to one from closing, because it came first and is
    // nearer the cause.
    if (!e) e = closed;
    if (e) return fail(reason(e));
    QFile in(built);
    if (!in.open(QIODevice::ReadOnly)) return fail(reason(LXW_ERROR_READING_TMPFILE));
    const QByteArray bytes = in.readAll();
    in.close();
    const platform::WriteOutcome written = platform::replaceWholeFile(path, bytes);
    if (!written) return fail(platform::reasonOf(path, written));
    return true;
}

namespace {

void writeFailed(platform::Desk& desk, const QString& path, const QString& why) {
    desk.stop(QStringLiteral("Die Excel-Datei konnte nicht geschrieben werden:\n\n") + QDir::toNativeSeparators(path) +
                  QStringLiteral("\n\n") + why,
              QStringLiteral("Excel:"));
}

}  // namespace

// An empty result means that nothing was written. Failing to open the finished file is only an
// information, and the path is still returned.
QString showWorkbook(const Sheet& sheet, const QString& folder, const QString& baseName, platform::Desk& desk,
                     platform::Clock& clock) {
    // the box names the file as it would have been written, with its date and time
    const QString path = newWorkbookPath(folder, baseName, clock.now());
    // mkpath also succeeds when the folder already exists, so this fails only if it cannot be
    // made.
    if (!QDir().mkpath(folder)) {
        writeFailed(desk, path, QStringLiteral("Der Ordner kann nicht angelegt werden."));
        return {};
    }
    QString why;
    if (!writeXlsx(sheet, path, &why)) {
        writeFailed(desk, path, why);
        return {};
    }
    if (!platform::openWithDefaultApp(path))
        desk.information(
            QStringLiteral("Die Excel-Datei wurde gespeichert, ließ sich aber mit keinem Programm öffnen:\n\n") +
                QDir::toNativeSeparators(path) +
                QStringLiteral("\n\nBitte die Datei mit einem Tabellenprogramm öffnen."),
            QStringLiteral("Excel:"));
    return path;
}

bool saveWorkbook(const Sheet& sheet, const QString& path, platform::Desk& desk) {
    // The result is not checked here: if the folder is missing, the write below fails and its
    // reason goes into the message.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString why;
    if (writeXlsx(sheet, path, &why)) return true;
    writeFailed(desk, path, why);
    return false;
}

}  // namespace output
