// The table the sample module gives.
#pragma once

#include <cstddef>

struct SampleFunctions {
    std::size_t size;
    int (*twice)(int);
};
