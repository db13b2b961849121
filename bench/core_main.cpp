// The main of the benchmarks without windows (see bench_main.h).

#include "bench_main.h"
#include "platform/numbers.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    platform::useCNumbers();  // as in the program
    return bench::runBenchmarks(argc, argv);
}
