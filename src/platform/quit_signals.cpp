/*
 * Carries a termination signal out of the signal handler through a socket pair: the handler writes
 * a byte, a notifier on the other end wakes the event loop, and the stored function is queued
 * there. Descriptors, function and notifier are shared by the whole file, so one installation
 * exists at a time. On Windows both functions do nothing.
 */
#include "platform/quit_signals.h"

#ifndef _WIN32
#include <QCoreApplication>
#include <QSocketNotifier>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <csignal>

#include <memory>
#endif

namespace platform {

#ifdef _WIN32
// Untested: on Windows the system's end-of-session message reaches the application through Qt.
void installQuitSignals(std::function<void()>) {}
void removeQuitSignals() {}
#else
namespace {
int g_fds[2] = {-1, -1};
std::function<void()> g_onQuit;
std::unique_ptr<QSocketNotifier> g_notifier;

// Only write() is called, as it is async-signal-safe; the non-blocking end drops the byte when the
// buffer is full instead of stalling.
void onSignal(int) {
    const char c = 1;
    [[maybe_unused]] auto n = ::write(g_fds[0], &c, 1);
}
}  // namespace

void installQuitSignals(std::function<void()> onQuit) {
    removeQuitSignals();
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_fds) != 0) return;
    ::fcntl(g_fds[0], F_SETFL, O_NONBLOCK);
    g_onQuit = std::move(onQuit);
    g_notifier = std::make_unique<QSocketNotifier>(g_fds[1], QSocketNotifier::Read);
    QObject::connect(g_notifier.get(), &QSocketNotifier::activated, [] {
        char buf[16];
        // Takes up to 16 waiting bytes at once, so signals in quick succession may give one call.
        [[maybe_unused]] auto n = ::read(g_fds[1], buf, sizeof buf);
        // run the handler after this slot: it may switch the notifier off
        auto f = g_onQuit;
        if (f) QMetaObject::invokeMethod(QCoreApplication::instance(), f, Qt::QueuedConnection);
    });
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGHUP, SIGINT}) sigaction(s, &sa, nullptr);
}

void removeQuitSignals() {
    // -1 marks that nothing is installed.
    if (g_fds[0] < 0) return;
    struct sigaction sa {};
    sa.sa_handler = SIG_DFL;
    // Default actions return before the descriptors close, so that no later signal writes to a
    // closed one.
    for (int s : {SIGTERM, SIGHUP, SIGINT}) sigaction(s, &sa, nullptr);
    g_notifier.reset();
    ::close(g_fds[0]);
    ::close(g_fds[1]);
    g_fds[0] = g_fds[1] = -1;
    g_onQuit = nullptr;
}
#endif

}  // namespace platform
