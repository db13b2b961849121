/*
 * Runs the benchmarks between two lists of steps that other files register through beforeRun and
 * afterRun. Both return true, so a static constant can hold the call and register before main
 * starts. Each list runs in the order of registration.
 */
#include "bench_main.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace bench {

namespace {

// Function-local, so a registration from another file's static initialiser finds them built.
std::vector<std::function<void()>>& beforeSteps() {
    static std::vector<std::function<void()>> steps;
    return steps;
}

std::vector<std::function<void()>>& afterSteps() {
    static std::vector<std::function<void()>> steps;
    return steps;
}

}  // namespace

bool beforeRun(std::function<void()> fn) {
    beforeSteps().push_back(std::move(fn));
    return true;
}

bool afterRun(std::function<void()> fn) {
    afterSteps().push_back(std::move(fn));
    return true;
}

int runBenchmarks(int& argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Leaves before any step has run, so a mistyped option does not cost the building of test
    // data; the steps registered with afterRun are not run either.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    for (const auto& step : beforeSteps()) step();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& step : afterSteps()) step();
    return 0;
}

}  // namespace bench
