#include "shell/application.h"

#include "dbf/field.h"
#include "store/guard.h"

#include <QDebug>
#include <QWidget>

namespace shell {

namespace {

// The window the event was meant for, in the operator's words.
// The window the event was meant for (or, for a timer's, the one in front), by its title.
QString whereOf(QObject* receiver) {
    QWidget* w = qobject_cast<QWidget*>(receiver);
    if (!w) w = QApplication::activeModalWidget();
    if (!w) w = QApplication::activeWindow();
    const QString title = w ? w->window()->windowTitle().trimmed() : QString();
    return title.isEmpty() ? QStringLiteral("Hauptprogramm") : title;
}

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    if (!m_lastResort) return QApplication::notify(receiver, event);
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // an error inside the box's own events is not shown twice
        if (m_reporting) return false;
        m_reporting = true;
        m_lastResort(std::current_exception(), whereOf(receiver));
        m_reporting = false;
        return false;
    }
}

void lastResortBox(platform::Desk& desk, std::exception_ptr error, const QString& where) {
    const store::ErrorPlace place = store::ErrorPlace::here(QStringLiteral("Bedienung"), where);
    try {
        std::rethrow_exception(error);
    } catch (const dbf::Error& e) {
        store::error_action(desk, e, place);
    } catch (const std::exception& e) {
        qWarning().noquote()
            << QStringLiteral("Unerwarteter Fehler in %1: %2").arg(where, QString::fromLocal8Bit(e.what()));
        store::error_action(desk, dbf::Error(dbf::ErrorKind(0), QStringLiteral("Unerwarteter Programmfehler.")), place);
    } catch (...) {
        store::error_action(desk, dbf::Error(dbf::ErrorKind(0), QStringLiteral("Unerwarteter Programmfehler.")), place);
    }
}

}  // namespace shell
