/*
 * Reads the system's local time and pauses by running an event loop, so windows keep repainting.
 */
#include "platform/clock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace platform {

QDateTime SystemClock::now() const { return QDateTime::currentDateTime(); }

void SystemClock::wait(int ms) {
    if (ms <= 0) return;
    if (!QCoreApplication::instance()) {
        QThread::msleep(static_cast<unsigned long>(ms));
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    // Keys and clicks stay queued until the pause ends.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace platform
