// Numbers in written files keep their decimal point on a machine whose language is German: a
// workbook written after the start's numeric locale holds every number as a spreadsheet
// program reads it, read back from the package's XML.
#include "platform/numbers.h"
#include "output/sheet.h"
#include "output/xlsx_file.h"

#include "support/test_support.h"
#include "support/xlsx_read.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// The locale the application object takes from the environment on a German club PC
// (LANG=de_DE.UTF-8), every category; the locale before is put back afterwards.
class GermanMachine {
public:
    GermanMachine() : m_before(std::setlocale(LC_ALL, nullptr)) {
        m_german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }
    ~GermanMachine() { std::setlocale(LC_ALL, m_before.c_str()); }
    bool german() const { return m_german; }

private:
    std::string m_before;
    bool m_german = false;
};

std::string cFormatted(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Every number of the entry's XML that the test looks at: "element@attribute" (or "element" for
// an element's text) with the text as written, in document order.
std::vector<std::pair<QString, QString>> numbersIn(const QByteArray& xml, const QStringList& wanted) {
    std::vector<std::pair<QString, QString>> out;
    QXmlStreamReader x(xml);
    bool numberCell = false;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement()) continue;
        const QString name = x.name().toString();
        if (name == QLatin1String("c")) numberCell = x.attributes().value(QLatin1String("t")).isEmpty();
        for (const auto& a : x.attributes()) {
            const QString key = name + QLatin1Char('@') + a.name().toString();
            if (wanted.contains(key)) out.emplace_back(key, a.value().toString());
        }
        if (name == QLatin1String("v") && numberCell && wanted.contains(name))
            out.emplace_back(name, x.readElementText());
    }
    return out;
}

}  // namespace

TEST(CNumbers, AWorkbookWrittenOnAGermanMachineHoldsEveryNumberAsWritten) {
    GermanMachine machine;
    if (!machine.german()) GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed (scripts/install-deps.sh)";
    ASSERT_EQ(cFormatted(2.5), "2,5");  // what libxlsxwriter would write without the start's step

    platform::useCNumbers();
    EXPECT_EQ(cFormatted(2.5), "2.5");
    EXPECT_STRNE(std::setlocale(LC_CTYPE, nullptr), "C");  // the other categories stay the machine's

    testing_support::TempFolder dir;
    output::Sheet s;
    s.setNumber(1, 1, 2.5);
    s.setNumber(1, 2, -1.25);
    s.setNumber(1, 3, 1234.5);
    s.setNumber(1, 4, 0.1);
    s.setFontSize(1, 1, 9.5);
    s.setColumnWidth(1, 13.42578125);
    s.setColumnWidth(2, 2.5);
    s.setRowHeight(1, 13.5);
    const QString path = dir.file("zahlen.xlsx");
    QString why;
    ASSERT_TRUE(output::writeXlsx(s, path, &why)) << why.toStdString();

    const auto sheet = numbersIn(testing_support::unzipEntry(path, QStringLiteral("xl/worksheets/sheet1.xml")),
                                 {"v", "col@width", "row@ht", "pageMargins@left", "pageMargins@right",
                                  "pageMargins@top", "pageMargins@bottom", "pageMargins@header", "pageMargins@footer"});
    const auto styles = numbersIn(testing_support::unzipEntry(path, QStringLiteral("xl/styles.xml")), {"sz@val"});
    const std::pair<const char*, double> expected[] = {
        {"col@width", 13.42578125},  // in characters, without the column's margin
        {"col@width", 2.5},
        {"row@ht", 13.5},
        {"v", 2.5},
        {"v", -1.25},
        {"v", 1234.5},
        {"v", 0.1},
        {"pageMargins@left", 0.7},
        {"pageMargins@right", 0.7},
        {"pageMargins@top", 0.75},
        {"pageMargins@bottom", 0.75},
        {"pageMargins@header", 0.3},
        {"pageMargins@footer", 0.3},
    };
    ASSERT_EQ(sheet.size(), std::size(expected));
    for (size_t i = 0; i < sheet.size(); ++i) {
        SCOPED_TRACE(sheet[i].first.toStdString() + " = " + sheet[i].second.toStdString());
        EXPECT_EQ(sheet[i].first, QLatin1String(expected[i].first));
        bool ok = false;
        double value = sheet[i].second.toDouble(&ok);  // the file's own number syntax
        ASSERT_TRUE(ok);
        if (sheet[i].first == QLatin1String("col@width")) {
            value = std::round(value * 7 - 5) / 7.0;  // as the spreadsheet program shows it
            EXPECT_NEAR(value, expected[i].second, 1.0 / 7);
        } else {
            EXPECT_NEAR(value, expected[i].second, 1e-9);
        }
    }
    bool sizeSeen = false;
    for (const auto& [key, text] : styles) {
        bool ok = false;
        const double size = text.toDouble(&ok);
        EXPECT_TRUE(ok) << text.toStdString();
        sizeSeen = sizeSeen || size == 9.5;
    }
    EXPECT_TRUE(sizeSeen);
}
