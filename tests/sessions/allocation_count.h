// Every operator new of the process, counted: a test or benchmark that links
// allocation_count.cpp replaces the global operator new with a counting one,
// so it can tell how many heap allocations a stretch of passes makes.
#pragma once

#include <cstdint>

namespace quen::testing {

std::int64_t AllocationCount();

} // namespace quen::testing
