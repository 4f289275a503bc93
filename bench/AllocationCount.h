#pragma once

// Counts every heap allocation made through operator new, so a benchmark can report its
// allocations per item. Include it in exactly one source file of a benchmark executable: it
// replaces the global operator new and delete.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

namespace bench {
inline std::atomic<long> gAllocations{0};
inline long AllocationCount() {
    return gAllocations.load(std::memory_order_relaxed);
}

// Reports allocations per iteration, under `counter`, from a count taken around the timed loop.
class AllocationCounter {
public:
    explicit AllocationCounter(benchmark::State& state, std::string counter = "allocs/iter")
        : state_(state), counter_(std::move(counter)), start_(AllocationCount()) {}
    ~AllocationCounter() {
        const double made = static_cast<double>(AllocationCount() - start_);
        state_.counters[counter_] =
            benchmark::Counter(made / static_cast<double>(state_.iterations()));
    }
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

private:
    benchmark::State& state_;
    std::string counter_;
    long start_;
};
}  // namespace bench

// Not inlined, so GCC does not pair a visible malloc with the operator delete of a caller.
[[gnu::noinline]] void* operator new(std::size_t size) {
    bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
    void* p = std::malloc(size == 0 ? 1 : size);
    if (!p) std::abort();
    return p;
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
