/*
 * Runs the benchmarks chosen on the command line and exits with 1 on an unknown argument or once
 * Fail was called.
 */
#include <benchmark/benchmark.h>

#include "bench_support.h"

namespace {
bool failed = false;
}  // namespace

namespace bench {
void Fail() { failed = true; }
bool Failed() { return failed; }
}  // namespace bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return bench::Failed() ? 1 : 0;
}
