// Heap allocations counted per thread: a benchmark that links
// loop_allocations.cpp replaces the global operator new, so that what the
// session loop's thread allocates is told apart from the database writer's.
#pragma once

#include <cstdint>

namespace quen::bench {

std::int64_t ThreadAllocations();  // the calling thread's
std::int64_t ProcessAllocations(); // every thread's

} // namespace quen::bench
