/*
 * Checks a report's way from its registered layout to a PDF or to the preview window. A layout is
 * a named draw function in the LayoutRegistry; renderToPdf looks it up by name, while
 * PreviewWindow is handed the layout found, and both pass it the ReportData. The tests that draw
 * share one small layout whose page count follows from a number in that data, and each of them
 * registers it first. The window tests reach the buttons and labels by object name, so renaming a
 * widget breaks them.
 */
#include "shell/report.h"
#include "support/test_support.h"

#include <QApplication>
#include <QLabel>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using shell::PreviewKind;

// The height in the table is the screen's less 85, as in 768 - 85 = 683. The width stops growing
// at 850 for PreviewForm and at 1160 for Preview2_Form; a screen 800 wide gives 790 for both.
TEST(Preview, GeometryFollowsTheScreen) {
    struct Case {
        QSize screen;
        QRect form, form2;
    };
    const Case cases[] = {
        {{1024, 768}, {0, 0, 850, 683}, {0, 0, 1022, 683}}, {{1280, 1024}, {0, 0, 850, 939}, {0, 0, 1160, 939}},
        {{800, 600}, {0, 0, 790, 515}, {0, 0, 790, 515}},   {{850, 700}, {0, 0, 850, 615}, {0, 0, 848, 615}},
        {{1160, 900}, {0, 0, 850, 815}, {0, 0, 1160, 815}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shell::previewGeometry(PreviewKind::PreviewForm, c.screen), c.form) << c.screen.width();
        EXPECT_EQ(shell::previewGeometry(PreviewKind::Preview2_Form, c.screen), c.form2) << c.screen.width();
    }
}

namespace {

// 32 numbered rows a page, as the bracket prints have.
void registerRows() {
    // The registry is one shared instance and several tests call this, so the same name may be
    // added more than once in a run.
    shell::LayoutRegistry::instance().add(
        {"test_rows", QPageLayout::Portrait, [](QPainter& p, QPagedPaintDevice& dev, const shell::ReportData& d) {
             // Without a "rows" value this is 0, and the layout draws nothing on its single page.
             const int rows = d.values.value("rows").toInt();
             for (int i = 0; i < rows; ++i) {
                 // The page is turned before a row, not after one, so 32 rows leave no empty page
                 // behind: row 33 (i = 32) opens page 2.
                 if (i > 0 && i % 32 == 0) dev.newPage();
                 // The row's place starts again at the top of each page, running from 100 down to
                 // 100 + 31 * 80 = 2580.
                 p.drawText(100, 100 + (i % 32) * 80, QString("Zeile %1").arg(i + 1));
             }
         }});
}

}  // namespace

TEST(Preview, LayoutRendersToPdfWithItsPages) {
    registerRows();
    testing_support::TempFolder dir;
    // The values lie on both sides of the page limit: 32 rows just fill one page, 33 need a
    // second, and 70 make 32 + 32 + 6. The first element names the pair type, from which the bare
    // braces after it take theirs.
    for (auto [rows, pages] : {std::pair{10, 1}, {32, 1}, {33, 2}, {70, 3}}) {
        shell::ReportData data;
        data.values["rows"] = rows;
        const QString file = dir.file(QString("r%1.pdf").arg(rows));
        ASSERT_TRUE(shell::renderToPdf("TEST_ROWS", data, file));  // names match without regard to case
        const QByteArray pdf = dir.read(QString("r%1.pdf").arg(rows));
        ASSERT_TRUE(pdf.startsWith("%PDF"));
        // Counts the page objects in the raw file; [^s] leaves out the /Pages node that holds them
        // together.
        const QRegularExpression re("/Type\\s*/Page[^s]");
        int n = 0;
        for (auto it = re.globalMatch(QString::fromLatin1(pdf)); it.hasNext(); it.next()) ++n;
        EXPECT_EQ(n, pages) << rows;
    }
    // An unknown layout is reported by the return value.
    EXPECT_FALSE(shell::renderToPdf("gibt_es_nicht", {}, dir.file("x.pdf")));
}

TEST(Preview, WindowIsFramelessAtTheTopLeftAndNamed) {
    registerRows();
    shell::ReportData data;
    // 40 rows make 32 + 8, hence the two pages expected below.
    data.values["rows"] = 40;
    const shell::ReportLayout* layout = shell::LayoutRegistry::instance().find("test_rows");
    ASSERT_NE(layout, nullptr);
    shell::PreviewWindow w(PreviewKind::PreviewForm, *layout, data);
    w.show();
    EXPECT_EQ(w.objectName(), "PreviewForm");
    EXPECT_EQ(w.windowTitle(), "Vorschau Fenster");
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(w.geometry().topLeft(), QPoint(0, 0));
    // Makes the preview lay out its pages now, so that the count can be read without waiting for
    // the event loop.
    w.preview()->updatePreview();
    EXPECT_EQ(w.preview()->pageCount(), 2);
    w.grab().save("/tmp/preview.png");
}

// A hand scanner ends its code with Return. Where the preview is told so, Return and Enter
// press nothing; otherwise Return presses "Drucken", which opens the print dialog.
TEST(Preview, ReturnPrintsOnlyWhereAScannerCannotType) {
    registerRows();
    const shell::ReportLayout* layout = shell::LayoutRegistry::instance().find("test_rows");
    ASSERT_NE(layout, nullptr);
    for (bool enterPrints : {false, true}) {
        shell::ReportData data;
        data.values["rows"] = 3;
        data.enterPrints = enterPrints;
        shell::PreviewWindow w(PreviewKind::PreviewForm, *layout, data);
        w.show();
        // Keyboard focus needs an active window; without it the button could not take the focus
        // and the key would miss it.
        QApplication::setActiveWindow(&w);
        auto* print = w.findChild<QPushButton*>("Cmd_Drucken");
        ASSERT_NE(print, nullptr);
        print->setFocus();
        QStringList opened;
        // Return on the main block and Enter on the number pad are different keys to Qt, so both
        // are tried.
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            // a dialog opened by the key is recorded and closed from inside its own loop
            QTimer::singleShot(300, [&opened, &w] {
                // The preview itself does not count as a dialog opened by the key.
                if (QWidget* m = QApplication::activeModalWidget(); m && m != &w) {
                    opened << m->metaObject()->className();
                    m->close();
                }
            });
            // A modal dialog keeps this call from returning until it is closed, which is why the
            // timer is started first.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, key);
            // Longer than the timer's 300 ms, so where no dialog opened the timer has still fired
            // before the next key.
            QTest::qWait(400);
        }
        if (enterPrints)
            EXPECT_FALSE(opened.isEmpty()) << "Return prints in an ordinary preview";
        else
            EXPECT_TRUE(opened.isEmpty()) << opened.join(", ").toStdString();
        // Closing the print dialog must not take the preview with it.
        EXPECT_TRUE(w.isVisible());
    }
}

// The preview's heading names what is printed and its PDF is proposed under that name, made
// safe for a file; the window keeps its caption.
TEST(Preview, TheHeadingAndThePdfNameSayWhatIsPrinted) {
    registerRows();
    const shell::ReportLayout* layout = shell::LayoutRegistry::instance().find("test_rows");
    ASSERT_NE(layout, nullptr);
    // The first pair goes into the data, the second is expected back. The PDF is named after
    // pdfName, then after the heading, and at last after the layout.
    const struct {
        const char *heading, *pdfName;
        const char *shown, *pdf;
    } cases[] = {
        {"KO-Feld Herren A – Seite 3", "Herren A_Seite_03", "KO-Feld Herren A – Seite 3", "Herren A_Seite_03.pdf"},
        {"Schiedsrichterzettel", "", "Schiedsrichterzettel", "Schiedsrichterzettel.pdf"},
        {"KO-Feld U15/U18", "U15/U18", "KO-Feld U15/U18", "U15_U18.pdf"},  // one file, not a folder
        {"", "", "test_rows", "test_rows.pdf"},                            // nothing named: the layout
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heading);
        shell::ReportData data;
        data.heading = QString::fromUtf8(c.heading);
        data.pdfName = QString::fromUtf8(c.pdfName);
        EXPECT_EQ(shell::proposedPdfName("test_rows", data), QString::fromUtf8(c.pdf));
        shell::PreviewWindow w(PreviewKind::PreviewForm, *layout, data);
        auto* heading = w.findChild<QLabel*>("Lbl_Titel");
        ASSERT_NE(heading, nullptr);
        EXPECT_EQ(heading->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(w.windowTitle(), "Vorschau Fenster");
    }
}
