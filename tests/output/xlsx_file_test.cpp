// The sheet model written as an .xlsx workbook and read back from the package's own XML: values,
// fonts, lines, widths, heights and page set-up as the sheet held them; the file only ever
// appears whole under its final name; new names for every export, and the messages when writing
// or opening fails.
#include "output/xlsx_file.h"
#include "output/sheet.h"

#include "support/failing_writes.h"
#include "support/open_recorder.h"
#include "support/scripted_desk.h"
#include "support/test_support.h"
#include "support/xlsx_read.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using output::Edge;
using output::Line;
using output::Range;
using output::Sheet;
using testing_support::readXlsx;

using testing_support::OpenRecorder;

// Range::of takes first row, first column, last row, last column, while an address puts the column
// letters first, so A3:F3 is of(3, 1, 3, 6). Letters count in 26s: AZ is 1 * 26 + 26 = 52, and
// lower-case bc is 2 * 26 + 3 = 55.
TEST(SheetAddress, RangesAndColumnNamesAsTheOutputsWriteThem) {
    const struct {
        const char* address;
        Range range;
    } ranges[] = {
        {"A3:F3", Range::of(3, 1, 3, 6)},         {"B2", Range::cell(2, 2)},
        {"A2:Z517", Range::of(2, 1, 517, 26)},    {"AA1:AZ9", Range::of(1, 27, 9, 52)},
        {"a1:bc1000", Range::of(1, 1, 1000, 55)},
    };
    for (const auto& c : ranges) EXPECT_EQ(Range::parse(QString::fromLatin1(c.address)), c.range) << c.address;
    // In turn: nothing, no row, no column, row 0, corners the wrong way round, a missing second
    // corner, a letter outside A to Z, four column letters. Parsing must throw here rather than
    // return some range.
    for (const char* bad : {"", "A", "3", "A0", "B2:A1", "A1:", "ÄA1", "AAAA1"})
        EXPECT_THROW(Range::parse(QString::fromUtf8(bad)), std::invalid_argument) << bad;
    const std::pair<int, const char*> names[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {38, "AL"}, {52, "AZ"}, {55, "BC"}};
    for (const auto& [c, name] : names) EXPECT_EQ(output::columnName(c), QString::fromLatin1(name));
    EXPECT_EQ(output::cellAddress(18, 7), "G18");
}

// A format given to a range has to create the cells that have no content yet, and it may change
// just its own attribute in cells that already have a style.
TEST(SheetModel, RangeFormatsReachEmptyCellsAndCombineWithTheCellsOwn) {
    Sheet s;
    s.setText(1, 1, "Kopf");
    s.setBold(1, 1);
    s.setFontName(1, 1, "Courier New");
    s.setFontSize(Range::parse(u"A1:C2"), 9);
    // B1 lies in both border ranges: the first gives it the bottom line, the second the right one.
    // The checks want both, so the second call must not reset the first.
    s.setBorder(Range::parse(u"A1:B1"), Edge::Bottom, Line::Medium);
    s.setBorder(Range::parse(u"B1:B2"), Edge::Right, Line::Hair);

    const output::Cell* a1 = s.cell(1, 1);
    ASSERT_NE(a1, nullptr);
    EXPECT_EQ(a1->text, "Kopf");
    EXPECT_TRUE(a1->style.bold);
    EXPECT_EQ(a1->style.font, "Courier New");
    EXPECT_EQ(a1->style.size, 9);
    EXPECT_EQ(a1->style.bottom, Line::Medium);
    const output::Cell* b1 = s.cell(1, 2);
    ASSERT_NE(b1, nullptr);
    EXPECT_EQ(b1->kind, output::Cell::Kind::Empty);
    EXPECT_EQ(b1->style.bottom, Line::Medium);
    EXPECT_EQ(b1->style.right, Line::Hair);
    EXPECT_EQ(s.cell(2, 3)->style.size, 9);
    EXPECT_EQ(s.cell(3, 1), nullptr);
    // a leading apostrophe makes a text of what looks like a number, and is not shown
    s.setText(4, 1, "'0815");
    EXPECT_EQ(s.cell(4, 1)->text, "0815");
}

// fitColumns measures the cells inside the given range in their own font and keeps the widest per
// column. The columns separate the influences: the longest text, wide against narrow letters, the
// font, a number, content outside the range, and bold.
TEST(SheetModel, FittedWidthsFollowTheWidestContentInItsOwnFont) {
    Sheet s;
    s.setText(1, 1, "Name");
    s.setText(2, 1, "Schmidt-Überlinger");
    s.setText(1, 2, QString(10, u'M'));
    s.setText(2, 2, QString(10, u'i'));
    s.setText(1, 3, "1234567890");
    s.setFontName(1, 3, "Courier New");
    s.setText(1, 4, "1234567890");  // Calibri 11 digits
    s.setNumber(1, 5, 999);
    // Row 5 is below A1:G3 while column F is inside it, so the column has nothing to measure and
    // must stay without a width.
    s.setText(5, 6, "weit unten, außerhalb");
    s.setText(1, 7, "fett");
    s.setText(2, 7, "fett");
    s.setBold(2, 7);
    s.fitColumns(Range::parse(u"A1:G3"));

    const double name = output::widthForPixels(output::textPixels("Schmidt-Überlinger", "Calibri", 11, false));
    EXPECT_DOUBLE_EQ(*s.columnWidth(1), name);
    EXPECT_GT(*s.columnWidth(2),
              2.5 * output::widthForPixels(output::textPixels(QString(10, u'i'), "Calibri", 11, false)))
        << "ten capitals M are far wider than ten i";
    // Courier New 11 point: 0.6 of 14.67 pixels a character
    EXPECT_NEAR(*s.columnWidth(3), 10 * 0.6 * 11 * 96 / 72 / 7, 1.0 / 7);
    EXPECT_LT(*s.columnWidth(4), *s.columnWidth(3));
    EXPECT_GT(*s.columnWidth(5), 0);
    EXPECT_FALSE(s.columnWidth(6)) << "content below the range does not count";
    // The column holds the same word in normal and in bold type and must be at least as wide as
    // the normal one needs. The 1e-9 lets equal widths pass.
    EXPECT_GT(*s.columnWidth(7), output::widthForPixels(output::textPixels("fett", "Calibri", 11, false)) - 1e-9);
    EXPECT_GE(output::textPixels("fett", "Calibri", 11, true), output::textPixels("fett", "Calibri", 11, false));
    EXPECT_FALSE(s.columnWidth(8));
}

TEST(XlsxFile, TheWorkbookHoldsWhatTheSheetHeld) {
    testing_support::TempFolder dir;
    Sheet s;
    s.page.orientation = output::PageSetup::Orientation::Landscape;
    // An ampersand starts a code in Excel's header and footer strings, so this literal one has to
    // be doubled in the file: A&&B. The &P and &N of the footer are such codes, page number and
    // page count, and must arrive unchanged.
    s.page.centreHeader = "Herren A&B";
    s.page.rightHeader = "27.12.26";
    s.page.rightFooter = "&P of &N";
    s.page.printGridlines = true;
    s.page.centredHorizontally = true;
    s.page.repeatRows = 1;
    s.setText(1, 2, "       1.Runde       ");
    s.setFontName(1, 2, "Courier New");
    s.setFontSize(1, 2, 9);
    s.setBold(1, 2);
    s.setCentred(1, 2);
    s.setText(3, 1, "  1");
    s.setNumber(3, 3, 42);
    s.setNumber(3, 4, -1.5);
    s.setText(3, 2, "Müller Jörg / Weiß Änne");
    s.setUnderline(3, 2);
    s.setText(4, 2, "");  // an empty text: an empty cell with its format
    s.setBorder(Range::parse(u"B3:B4"), Edge::Right, Line::Thin);
    s.setBorder(Range::parse(u"A4:B4"), Edge::Bottom, Line::Hair);
    s.setBorder(Range::parse(u"C5"), Edge::Bottom, Line::Thick);
    s.setRowHeight(3, 13.5);
    s.fitColumns(Range::parse(u"A1:D4"));
    const QString path = dir.file("mappe.xlsx");
    QString why;
    ASSERT_TRUE(output::writeXlsx(s, path, &why)) << why;

    const testing_support::XlsxSheet x = readXlsx(path);
    ASSERT_TRUE(x.ok);
    EXPECT_EQ(x.orientation, "landscape");
    EXPECT_EQ(x.oddHeader, "&CHerren A&&B&R27.12.26");
    EXPECT_EQ(x.oddFooter, "&R&P of &N");
    EXPECT_TRUE(x.gridLinesPrinted);
    EXPECT_TRUE(x.horizontalCentered);
    EXPECT_EQ(x.printTitles, "Tabelle1!$1:$1");

    const struct {
        const char* at;
        const char* value;
        bool number;
        const char* font;
        double size;
        bool bold, underline;
        const char* horizontal;
        const char* right;
        const char* bottom;
    } cells[] = {
        {"B1", "       1.Runde       ", false, "Courier New", 9, true, false, "center", "", ""},
        {"A3", "  1", false, "Calibri", 11, false, false, "", "", ""},
        {"B3", "Müller Jörg / Weiß Änne", false, "Calibri", 11, false, true, "", "thin", ""},
        {"C3", "42", true, "Calibri", 11, false, false, "", "", ""},
        {"D3", "-1.5", true, "Calibri", 11, false, false, "", "", ""},
        {"A4", "", true, "Calibri", 11, false, false, "", "", "hair"},
        {"B4", "", true, "Calibri", 11, false, false, "", "thin", "hair"},
        {"C5", "", true, "Calibri", 11, false, false, "", "", "thick"},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(c.at);
        const testing_support::XlsxCell* cell = x.at(QString::fromLatin1(c.at));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->value, QString::fromUtf8(c.value));
        // For a cell without a value the number flag says nothing, so the true in the rows for A4,
        // B4 and C5 is not compared.
        if (*c.value) {
            EXPECT_EQ(cell->isNumber, c.number);
        }
        EXPECT_EQ(cell->font, QString::fromLatin1(c.font));
        EXPECT_EQ(cell->size, c.size);
        EXPECT_EQ(cell->bold, c.bold);
        EXPECT_EQ(cell->underline, c.underline);
        EXPECT_EQ(cell->horizontal, QString::fromLatin1(c.horizontal));
        EXPECT_EQ(cell->right, QString::fromLatin1(c.right));
        EXPECT_EQ(cell->bottom, QString::fromLatin1(c.bottom));
    }
    EXPECT_EQ(x.at("E3"), nullptr);
    EXPECT_EQ(x.heights.at(3), 13.5);
    // A width in the file may differ from the sheet's by one pixel, 1/7 of a character; the 1e-6
    // takes up floating-point noise. A column without a width reads as -1, as column 5 does.
    for (int c = 1; c <= 4; ++c) EXPECT_NEAR(x.characters(c), *s.columnWidth(c), 1.0 / 7 + 1e-6) << c;
    EXPECT_EQ(x.characters(5), -1);
    // Hidden files are listed as well, so a temporary file with a hidden name would be noticed
    // too.
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(path).fileName()})
        << "no temporary file is left";
}

// Two entry points are tried: saveWorkbook tells the operator through the desk, writeXlsx hands
// the reason back in a string. With both, a failure must leave the final name as it was found.
TEST(XlsxFile, AFailedWriteLeavesNoFileAndTheOlderOneAsItWas) {
    testing_support::TempFolder dir;
    testing_support::ScriptedDesk desk;
    Sheet s;
    s.setText(1, 1, "neu");
    const QString path = dir.file("Langname.xlsx");
    dir.write("Langname.xlsx", "die alte Datei");

    // the disk refuses the new file, at each step of its write
    using platform::testing::WriteStep;
    // A full disk may be reported as late as the close, so the failure is placed at different
    // steps. Clearing the desk in each round makes the single message counted below belong to this
    // step alone.
    for (WriteStep step : {WriteStep::Create, WriteStep::LastBlock, WriteStep::Flush, WriteStep::Close}) {
        desk.shown.clear();
        {
            // The failure lasts for the inner block, so the checks that follow read the folder
            // with working file access again.
            testing_support::FailingWrites full(step, "Langname");
            EXPECT_FALSE(output::saveWorkbook(s, path, desk));
        }
        EXPECT_EQ(dir.read("Langname.xlsx"), "die alte Datei");
        EXPECT_EQ(dir.entries(), QStringList({"Langname.xlsx"}));
        ASSERT_EQ(desk.messages().size(), 1u);
        EXPECT_TRUE(desk.messages()[0].text.startsWith("Die Excel-Datei konnte nicht geschrieben werden:"));
        EXPECT_TRUE(desk.messages()[0].text.contains(QDir::toNativeSeparators(path)));
        EXPECT_TRUE(desk.messages()[0].text.endsWith("\n\nDer Datenträger ist voll.")) << desk.messages()[0].text;
        EXPECT_EQ(desk.messages()[0].icon, platform::Icon::Stop);
    }

    // the rename cannot replace what stands under the final name: the workbook is not left behind
    const QString blocked = dir.file("ordner.xlsx");
    ASSERT_TRUE(QDir().mkpath(blocked));
    QString why;
    EXPECT_FALSE(output::writeXlsx(s, blocked, &why));
    EXPECT_FALSE(why.isEmpty());

    // the library's refusal in German, never its own English text
    Sheet tooLong;
    // A sheet in this format ends at row 1048576. The model takes the row one past it without
    // complaint; it is the writer that refuses, and no file may appear.
    tooLong.setText(1048577, 1, "eine Zeile zu viel");
    EXPECT_FALSE(output::writeXlsx(tooLong, dir.file("lang.xlsx"), &why));
    EXPECT_EQ(why, "Die Liste hat mehr Zeilen oder Spalten, als ein Excel-Blatt fasst.");
    EXPECT_FALSE(QFile::exists(dir.file("lang.xlsx")));
    EXPECT_TRUE(QFileInfo(blocked).isDir());

    // and when all is well, the older file is replaced
    EXPECT_TRUE(output::saveWorkbook(s, path, desk));
    EXPECT_EQ(readXlsx(path).text("A1"), "neu");
    EXPECT_EQ(dir.entries(), QStringList({"Langname.xlsx"})) << "files only: no temporary file is left";
}

// The file name is built from the title and the clock's date and time, and the clock stands still
// until the test moves it. A second export therefore meets a name already taken, which has to lead
// to a new file with _2 and not to overwriting the first.
TEST(XlsxFile, EveryExportIsANewFileInTheProgramsFolderOpenedForTheOperator) {
    testing_support::TempFolder dir;
    testing_support::ScriptedDesk desk;
    testing_support::FakeClock clock;
    OpenRecorder open;
    Sheet s;
    s.setText(1, 1, "x");
    const QString folder = output::workbookFolder(dir.path());
    EXPECT_EQ(folder, dir.file("EXCEL_TABELLEN"));

    const QString first = output::showWorkbook(s, folder, "Teilnehmer", desk, clock);
    const QString second = output::showWorkbook(s, folder, "Teilnehmer", desk, clock);  // the same second
    clock.current = clock.current.addSecs(1);
    const QString third = output::showWorkbook(s, folder, "Teilnehmer", desk, clock);
    EXPECT_EQ(first, QDir(folder).filePath("Teilnehmer_2026-12-27_14-35-00.xlsx"));
    EXPECT_EQ(second, QDir(folder).filePath("Teilnehmer_2026-12-27_14-35-00_2.xlsx"));
    EXPECT_EQ(third, QDir(folder).filePath("Teilnehmer_2026-12-27_14-35-01.xlsx"));
    EXPECT_EQ(open.opened, QStringList({first, second, third}));
    EXPECT_EQ(desk.shown.size(), 0u);
    for (const QString& p : {first, second, third}) EXPECT_EQ(readXlsx(p).text("A1"), "x");

    // nothing opens it: the file stays and the operator is told where it lies
    open.answer = false;
    const QString fourth = output::showWorkbook(s, folder, "Teilnehmer", desk, clock);
    EXPECT_TRUE(QFile::exists(fourth));
    ASSERT_EQ(desk.messages().size(), 1u);
    EXPECT_TRUE(desk.messages()[0].text.contains(QDir::toNativeSeparators(fourth)));
    EXPECT_TRUE(desk.messages()[0].text.contains("ließ sich aber mit keinem Programm öffnen"));

    // the folder cannot be made: a message, no file, nothing opened
    desk.shown.clear();
    // A plain file stands where the parent folder would have to be, so the export folder cannot be
    // created and the returned path is empty.
    dir.write("blockiert", "eine Datei");
    EXPECT_TRUE(output::showWorkbook(s, dir.file("blockiert/EXCEL_TABELLEN"), "Teilnehmer", desk, clock).isEmpty());
    ASSERT_EQ(desk.messages().size(), 1u);
    EXPECT_TRUE(desk.messages()[0].text.startsWith("Die Excel-Datei konnte nicht geschrieben werden:"));
    // it names the file that was tried, with its date and time as every export has them
    EXPECT_TRUE(desk.messages()[0].text.contains(
        QDir::toNativeSeparators(dir.file("blockiert/EXCEL_TABELLEN/Teilnehmer_2026-12-27_14-35-01.xlsx"))))
        << desk.messages()[0].text.toStdString();
    // Three successful openings and the one that was answered with false; the export without a
    // folder did not get as far as opening.
    EXPECT_EQ(open.opened.size(), 4);
}
