// The real desk's file dialogs: the save dialog's prompt, the proposed name, and a name typed without an
// extension getting the first file type; the open dialog's title and labels.
#include "shell/qt_desk.h"
#include "support/test_support.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

TEST(SaveDialog, ATypedNameWithoutExtensionGetsTheFirstType) {
    const struct {
        const char* typed;
        const char* chosen;
    } cases[] = {
        {"meine_felder", "meine_felder.html"},
        {"Felder.htm", "Felder.htm"},
        {"", "HTML_KO-FELDER_gesamt.html"},  // the proposed name taken as it is
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        testing_support::TempFolder dir;
        shell::QtDesk desk;
        QString prompt, proposed;
        // chooseSaveFile returns when the dialog is closed, so the operator's part is queued
        // beforehand and runs inside the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            // These object names belong to Qt's own file dialog; a native one has no such child
            // widgets, so the test needs the desk to open Qt's.
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            // Read before the typed name replaces it.
            proposed = name ? name->text() : QString();
            if (auto* label = dialog->findChild<QLabel*>("fileNameLabel")) prompt = label->text();
            // An empty entry leaves the field alone, which tests accepting the proposal.
            if (name && *c.typed) name->setText(QString::fromUtf8(c.typed));
            // accept is protected in QFileDialog, so it is called by name through the meta object.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        // The first of the two types is the one added: "meine_felder" becomes "meine_felder.html",
        // while "Felder.htm" already has an extension and stays.
        const QString chosen = desk.chooseSaveFile(
            {"Speichern unter", "Dateiname:", dir.path(), "HTML_KO-FELDER_gesamt.html", {"html", "htm"}});
        EXPECT_EQ(chosen, QDir(dir.path()).filePath(c.chosen));
        EXPECT_EQ(proposed, "HTML_KO-FELDER_gesamt.html");
        EXPECT_EQ(prompt, "Dateiname:");
    }
}

TEST(OpenDialog, ShowsItsTitleLabelsAndFileTypes) {
    testing_support::TempFolder dir;
    // The dialog must have an existing file to select and return.
    dir.write("teilnehmer.xml", "<tournament/>");
    shell::QtDesk desk;
    QString title, label, accept;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        // The texts are copied out while the dialog is open, since the checks run after
        // chooseOpenFile has returned.
        title = dialog->windowTitle();
        if (auto* l = dialog->findChild<QLabel*>("fileNameLabel")) label = l->text();
        accept = dialog->labelText(QFileDialog::Accept);
        dialog->resize(640, 400);
        dialog->grab().save("/tmp/i44_open_dialog.png");
        // Selected by its full path, the same one the call is expected to return.
        dialog->selectFile(QDir(dir.path()).filePath("teilnehmer.xml"));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const QString chosen =
        desk.chooseOpenFile({QString::fromUtf8("ÜBERNAHME der Teilnehmer-DownLoad-Datei aus CLICK-TT"), dir.path(),
                             "XML-Datei (*.xml)", "Teiln. \"Click-TT\":", "OK"});
    EXPECT_EQ(chosen, QDir(dir.path()).filePath("teilnehmer.xml"));
    EXPECT_EQ(title, QString::fromUtf8("ÜBERNAHME der Teilnehmer-DownLoad-Datei aus CLICK-TT"));
    EXPECT_EQ(label, "Teiln. \"Click-TT\":");
    EXPECT_EQ(accept, "OK");
}
