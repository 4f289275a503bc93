#pragma once

// Counts every heap allocation made through operator new, so a benchmark can report its
// allocations per item. Include it in exactly one source file of a benchmark executable: it
// replaces the global operator new and delete.

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<long> gAllocations{0};
inline long AllocationCount() {
    return gAllocations.load(std::memory_order_relaxed);
}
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
