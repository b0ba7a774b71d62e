/*
 * Replaces the global operator new and delete with malloc and free, and adds each allocation to
 * one shared atomic total when the calling thread has switched on its own flag.
 */
#include "bench/HeapAllocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long long> g_heapAllocations{0};
thread_local bool t_countHeapAllocations = false;

void* CountedAllocation(std::size_t size) {
    if (t_countHeapAllocations)
        g_heapAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc may return null for zero bytes, which would be taken for a failure here, so one byte
    // is asked for instead.
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

}  // namespace

namespace bench {

void CountHeapAllocationsOnThisThread() {
    t_countHeapAllocations = true;
}

long long HeapAllocations() {
    return g_heapAllocations.load(std::memory_order_relaxed);
}

}  // namespace bench

// Every heap allocation of the program goes through here.
void* operator new(std::size_t size) {
    return CountedAllocation(size);
}
void* operator new[](std::size_t size) {
    return CountedAllocation(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
