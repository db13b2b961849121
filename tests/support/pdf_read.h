// Reads a written PDF back with poppler's tools: its page count, the text of a page, and its
// first page as a picture.
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace testing_support {

// The number of pages as pdfinfo reads them; 0 when it cannot.
inline int pdfPages(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(20000);
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// The text of one page (0 = all) as pdftotext reads it; layout keeps the columns in place.
inline QString pdfText(const QString& pdf, int page = 0, bool layout = false) {
    QStringList args;
    if (layout) args << QStringLiteral("-layout");
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    args << pdf << QStringLiteral("-");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    if (!p.waitForFinished(20000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Page 1 drawn as "<base>.png" at that resolution by pdftoppm, for looking at it.
inline bool pdfFirstPageToPng(const QString& pdf, const QString& base, int dpi = 70) {
    return QProcess::execute(QStringLiteral("pdftoppm"),
                             {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                              QStringLiteral("-singlefile"), pdf, base}) == 0;
}

}  // namespace testing_support
