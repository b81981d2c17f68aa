#pragma once
// What the benchmarks share: a failure flag that makes the run exit non-zero, the thread's CPU
// clock, a count of heap allocations, a temporary data directory and order statistics.
#include <algorithm>
#include <cstdint>
#include <ctime>
#include <vector>

#include "../tests/test_support.h"

namespace bench {

// Marks the run as failed: the benchmark binary then exits with 1.
void Fail();
bool Failed();

// Heap allocations (operator new) made by this process so far. Bullet's memory comes from the
// physics module's pool, which takes its blocks from operator new: those are counted too.
std::uint64_t Allocations();
// With CRICKET_BENCH_ALLOC_TRACE set in the environment, each allocation made while `on` prints
// its call stack to standard error; `addr2line -f -C -i -e build/cricket_bench ADDRESS...`
// names the frames.
void TraceAllocations(bool on);

inline double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// `q` in [0, 1] of the sorted values, nearest rank.
inline double Quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    size_t rank = static_cast<size_t>(q * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(rank, values.size() - 1)];
}

// The tests' temporary data directory, removed when the benchmark ends.
using TempDir = testing_support::TempDir;

}  // namespace bench
