/*
 * Counts allocations made through the replaced operator new, once for the calling thread and once
 * for the process; callers read the totals before and after a stretch of work and subtract.
 */
#include "bench/club/loop_allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::int64_t> g_process{0};
thread_local std::int64_t t_thread = 0;

} // namespace

std::int64_t quen::bench::ThreadAllocations() { return t_thread; }
std::int64_t quen::bench::ProcessAllocations() { return g_process.load(std::memory_order_relaxed); }

// The replaced operators pair malloc with free; the array forms call these.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size)
{
    ++t_thread;
    g_process.fetch_add(1, std::memory_order_relaxed);
    // malloc may return null for size 0, which would wrongly throw, so one byte is asked for.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
