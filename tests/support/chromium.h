// Headless Chromium for the tests that load written pages in a real browser: printing a page to
// PDF (read back with pdftotext) and taking a screenshot. Every run gets a fresh profile folder,
// since ctest runs tests in parallel. A missing browser skips the test, but fails it under
// CI=true, where scripts/install-deps.sh has installed it.
#pragma once

#include <QProcess>
#include <QSize>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <unistd.h>

namespace testing_support {

struct Chromium {
    static QString binary() { return QStandardPaths::findExecutable(QStringLiteral("chromium")); }

    // Loads the page and writes what the browser made of it; extra: further switches (--lang=ja).
    // False, with the browser's output in log, when it did not finish well.
    static bool run(const QString& page, const QString& output, const QStringList& extra, QString* log = nullptr) {
        QTemporaryDir profile;
        QStringList args{QStringLiteral("--headless"),
                         QStringLiteral("--disable-gpu"),
                         QStringLiteral("--no-first-run"),
                         QStringLiteral("--disable-background-networking"),
                         QStringLiteral("--disable-component-update"),
                         QStringLiteral("--disable-sync"),
                         QStringLiteral("--user-data-dir=") + profile.path()};
        // its sandbox refuses to start as root
        if (geteuid() == 0) args << QStringLiteral("--no-sandbox");
        args << extra << output << QUrl::fromLocalFile(page).toString();
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(binary(), args);
        const bool done = p.waitForFinished(90000);
        if (log) *log = QString::fromLocal8Bit(p.readAll());
        return done && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    static bool printToPdf(const QString& page, const QString& pdf, const QStringList& extra = {},
                           QString* log = nullptr) {
        return run(page, QStringLiteral("--print-to-pdf=") + pdf,
                   QStringList{QStringLiteral("--no-pdf-header-footer")} + extra, log);
    }
    static bool screenshot(const QString& page, const QString& png, QSize window, QString* log = nullptr) {
        return run(page, QStringLiteral("--screenshot=") + png,
                   {QStringLiteral("--window-size=%1,%2").arg(window.width()).arg(window.height()),
                    QStringLiteral("--hide-scrollbars")},
                   log);
    }

    // The text of a PDF as pdftotext reads it (UTF-8), with the page's layout kept: a table row
    // stays on one line.
    static QString pdfText(const QString& pdf) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"),
                {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

}  // namespace testing_support

// At the start of a test that needs the browser.
#define KO_REQUIRE_CHROMIUM()                                                              \
    do {                                                                                   \
        if (testing_support::Chromium::binary().isEmpty()) {                               \
            if (qEnvironmentVariable("CI") == QLatin1String("true"))                       \
                FAIL() << "chromium is not on PATH (scripts/install-deps.sh installs it)"; \
            GTEST_SKIP() << "chromium is not on PATH";                                     \
        }                                                                                  \
    } while (0)
