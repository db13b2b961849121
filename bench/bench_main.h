// The one main() of every benchmark executable, in two kinds: bench/core_main.cpp (a
// QCoreApplication, for the rules and the tables) and bench/gui_main.cpp (a QApplication on the
// offscreen platform unless QT_QPA_PLATFORM names another, for pages and windows). A benchmark
// file holds only its set-up and its measurements; what has to happen around the run is handed
// in from the file with the two registrations below, at namespace scope:
//
//     const bool kTablesFirst = bench::beforeRun([] { folder(); });
//
// Unknown command-line arguments end the run with an error before anything is measured.
#pragma once

#include <functional>
#include <memory>

namespace bench {

// fn runs once the application exists, before the first measurement (say, to write the tables
// every benchmark reads, so that the first one measured does not pay for them). Returns true.
bool beforeRun(std::function<void()> fn);

// fn runs after the last measurement while the application still exists (pages and windows a
// benchmark keeps must be gone before it). Returns true.
bool afterRun(std::function<void()> fn);

// The one T of the executable (a full tournament, a page on it), made on first use, so that only
// the benchmarks that run pay for it, and released after the last measurement, before the
// application: a set-up that holds pages or windows must not outlive it.
template <class T>
T& once() {
    static std::unique_ptr<T> held;
    if (!held) {
        held = std::make_unique<T>();
        afterRun([] { held.reset(); });
    }
    return *held;
}

// The run itself: Google Benchmark's flags read from argc/argv, the registered steps around the
// measurements. Called by the two mains once their application exists.
int runBenchmarks(int& argc, char** argv);

}  // namespace bench
