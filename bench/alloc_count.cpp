// The counting allocator of the benchmarks: every heap allocation of the process is counted, and
// with CRICKET_BENCH_ALLOC_TRACE set, one made while tracing prints its call stack.
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "bench_support.h"

namespace {
std::atomic<std::uint64_t> allocations{0};
const bool traceWanted = std::getenv("CRICKET_BENCH_ALLOC_TRACE") != nullptr;
bool tracing = false;
bool inTrace = false;
bool unwinderLoaded = false;

// Counts one allocation and, while tracing, prints where it came from. Writes straight to the
// file descriptor: nothing here may allocate.
void Count(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (!tracing || inTrace) return;
    inTrace = true;
    char line[64];
    int length = std::snprintf(line, sizeof line, "allocation of %zu bytes:\n", size);
    // Nothing to do if standard error is gone.
    [[maybe_unused]] ssize_t written = write(STDERR_FILENO, line, static_cast<std::size_t>(length));
    void* frames[48];
    backtrace_symbols_fd(frames, backtrace(frames, 48), STDERR_FILENO);
    inTrace = false;
}
}  // namespace

namespace bench {
std::uint64_t Allocations() { return allocations.load(std::memory_order_relaxed); }
void TraceAllocations(bool on) {
    // The unwinder loads on its first use, which allocates: not in a frame being traced.
    if (on && traceWanted && !unwinderLoaded) {
        unwinderLoaded = true;
        void* frame[1];
        backtrace(frame, 1);
    }
    tracing = on && traceWanted;
}
}  // namespace bench

// Every heap allocation of the benchmark process is counted; frees are not needed for that.
void* operator new(std::size_t size) {
    Count(size);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
// The other forms count too, or a container of over-aligned values would allocate unseen.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Count(size);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t align) {
    Count(size);
    std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

