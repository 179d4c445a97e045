#include "tests/sessions/allocation_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::int64_t> g_allocations{0};
thread_local std::int64_t t_allocations = 0;

} // namespace

std::int64_t quen::testing::AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }
std::int64_t quen::testing::ThisThreadAllocationCount() { return t_allocations; }

// The replaced operators pair malloc with free; the compiler, seeing only the
// standard names, would take them for a mismatched pair. The array forms
// call these.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    ++t_allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
