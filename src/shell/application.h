// The program's application object with the last resort of the desk: a run-time error that no
// operation's guard caught ends only the event handler that raised it, with the general error
// box, and the program goes on. What an all-or-nothing operation wrote is back in place before
// the box shows; anything else written before the error stays.
#pragma once

#include <QApplication>
#include <QString>

#include <exception>
#include <functional>

namespace platform {
class Desk;
}  // namespace platform

namespace shell {

class Application : public QApplication {
public:
    Application(int& argc, char** argv);

    // Where an error that reaches the event loop goes; without one it goes on as in Qt.
    using LastResort = std::function<void(std::exception_ptr error, const QString& where)>;
    void setLastResort(LastResort handler) { m_lastResort = std::move(handler); }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    LastResort m_lastResort;
    bool m_reporting = false;
};

// The general error box for an error that reached the event loop: a table's error with its
// number and German text, any other with the number 0 and a German text (the platform's own
// words go to the standard error output only). where names the window it happened in.
void lastResortBox(platform::Desk& desk, std::exception_ptr error, const QString& where);

}  // namespace shell
