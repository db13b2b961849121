// Qt's own dialogs, as the desk opens them, speak German once the start has loaded Qt's German
// texts, whatever the machine's language.
#include "shell/german_qt_texts.h"
#include "shell/qt_desk.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <QTranslator>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Qt's German texts for the length of one test; the other tests keep Qt's own.
class GermanQtTexts : public ::testing::Test {
protected:
    void SetUp() override {
        m_translator = shell::installGermanQtTexts(*qApp);
        ASSERT_NE(m_translator, nullptr) << "Qt's German translations are not installed (qt6-translations-l10n)";
    }
    void TearDown() override {
        if (!m_translator) return;
        QCoreApplication::removeTranslator(m_translator);
        delete m_translator;
    }

private:
    QTranslator* m_translator = nullptr;
};

// The texts of the buttons and labels of the dialog that opens while run() runs; the dialog is
// then cancelled.
QStringList textsOfDialogOpenedBy(const std::function<void()>& run) {
    QStringList texts;
    QTimer::singleShot(100, [&texts] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dlg) return;
        for (auto* b : dlg->findChildren<QAbstractButton*>()) texts << b->text().remove(QLatin1Char('&'));
        for (auto* l : dlg->findChildren<QLabel*>()) texts << l->text().remove(QLatin1Char('&'));
        dlg->reject();
    });
    run();
    return texts;
}

TEST_F(GermanQtTexts, TheFileDialogsOfTheDeskAreGerman) {
    shell::QtDesk desk;
    const QStringList open = textsOfDialogOpenedBy([&] {
        desk.chooseOpenFile({QStringLiteral("Öffnen"), QString(), QStringLiteral("Tabellen (*.dbf)"), {}, {}});
    });
    for (const char* t : {"Suchen in:", "Dateiname:", "Dateien des Typs:", "Öffnen", "Abbrechen"})
        EXPECT_TRUE(open.contains(QString::fromUtf8(t))) << t << "\n" << open.join(" | ").toStdString();
    for (const char* t : {"Look in:", "File name:", "Files of type:", "Open", "Cancel"})
        EXPECT_FALSE(open.contains(QString::fromUtf8(t))) << t;

    const QStringList save = textsOfDialogOpenedBy([&] {
        desk.chooseSaveFile({QStringLiteral("Speichern"), {}, QString(), QStringLiteral("x.xml"), {}});
    });
    EXPECT_TRUE(save.contains(QStringLiteral("Speichern"))) << save.join(" | ").toStdString();
    EXPECT_FALSE(save.contains(QStringLiteral("Save")));
}

TEST_F(GermanQtTexts, ThePrintDialogIsGerman) {
    QPrinter printer;
    const QStringList texts = textsOfDialogOpenedBy([&] {
        QPrintDialog dlg(&printer);
        dlg.exec();
    });
    EXPECT_TRUE(texts.contains(QStringLiteral("Drucken"))) << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Abbrechen")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Print")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Cancel")));
}

}  // namespace
