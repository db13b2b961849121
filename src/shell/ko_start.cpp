#include "shell/ko_start.h"

#include "graphic/pictures.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/quit_signals.h"
#include "shell/application.h"
#include "shell/formset.h"
#include "shell/german_qt_texts.h"
#include "shell/main_window.h"
#include "shell/qt_desk.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/startup.h"
#include "store/tables.h"
#include "store/work_files.h"
#include "ui/controls/window_title.h"

#include <QApplication>
#include <QLocale>

namespace shell {

int ko_start(QApplication& app) { return ko_start(app, platform::workFolder(), platform::sharedFolder()); }

int ko_start(QApplication& app, const QString& work, const QString& shared) {
    // German dates and collation for the whole run
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    installGermanQtTexts(app);  // Qt's file, folder and print dialogs in German too
    app.setQuitOnLastWindowClosed(false);
    app.setWindowIcon(graphic::programIcon());  // the boxes of the start show it too
    // a window without a title of its own shows the program's display name, not the executable's
    app.setApplicationName(ui::programCaption());

    // A quit request from outside only ends the event loop. It is taken from the beginning: a
    // request during the start (while a pause or a box runs a loop of its own) lets the start
    // finish and then ends the program without entering the event loop.
    bool quitRequested = false;
    platform::installQuitSignals([&quitRequested] {
        quitRequested = true;
        platform::removeQuitSignals();
        QCoreApplication::exit(0);  // quit() would ask the windows first, and ours refuses
    });

    QtDesk desk;
    // an error no guard caught shows the general box and the desk goes on
    auto* program = dynamic_cast<Application*>(&app);
    if (program)
        program->setLastResort(
            [&desk](std::exception_ptr e, const QString& where) { lastResortBox(desk, std::move(e), where); });
    platform::SystemClock clock;
    store::Tables tables(work, shared);
    store::Settings settings;
    store::RunState run;
    if (!store::startTables(tables, settings, run, desk, clock)) {
        platform::removeQuitSignals();
        if (program) program->setLastResort({});
        // asked to quit while a box of the start was open: the program ends as asked
        return quitRequested ? 0 : 1;
    }

    // AnzKO16_32: the main window and the event loop
    auto fs = std::make_unique<Formset1>(tables, settings, run, desk, clock);
    desk.setParent(fs->Form1());
    fs->showPage(1);
    fs->p.turnier_name = settings.turnier_name.trimmed();
    fs->p.turnier_datum = settings.turnier_datum;
    fs->Form1()->show();
    fs->Form1()->raise();
    fs->Form1()->activateWindow();
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app, [] { QCoreApplication::exit(0); });
    if (!quitRequested) app.exec();
    platform::removeQuitSignals();
    if (program) program->setLastResort({});
    fs.reset();
    tables.closeAll();
    // the work files of the run go whichever way it ended (after the exit button once more)
    store::deleteWorkFiles(work);
    return 0;
}

}  // namespace shell
