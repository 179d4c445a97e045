// Every operator new of the process, counted: a test or benchmark that links
// allocation_count.cpp replaces the global operator new with a counting one,
// so it can tell how many heap allocations a stretch of passes makes.
#pragma once

#include <cstdint>

namespace quen::testing {

std::int64_t AllocationCount();
// Those of the calling thread only: a pass beside threads that work on their own.
std::int64_t ThisThreadAllocationCount();

} // namespace quen::testing
