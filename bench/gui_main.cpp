// The main of the benchmarks of pages and windows (see bench_main.h): off screen unless
// QT_QPA_PLATFORM says otherwise. The application stays when a benchmark closes its last window
// (the mini-bracket benchmark deletes its windows between runs).

#include "bench_main.h"
#include "platform/numbers.h"

#include <QApplication>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::useCNumbers();  // as in the program
    app.setQuitOnLastWindowClosed(false);
    return bench::runBenchmarks(argc, argv);
}
