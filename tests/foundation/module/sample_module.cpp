// A module as the program's own are made: one factory giving a table of
// functions, the table's size first.
#include "tests/foundation/module/sample_module.h"

namespace {

int Twice(int value) { return 2 * value; }

const SampleFunctions kFunctions{sizeof(SampleFunctions), &Twice};

struct Shorter {
    std::size_t size;
};
const Shorter kShorter{sizeof(Shorter)};

} // namespace

extern "C" __attribute__((visibility("default"))) const void* quen_sample_functions() { return &kFunctions; }

// The factory of a module left from a version whose table was shorter.
extern "C" __attribute__((visibility("default"))) const void* quen_sample_shorter_functions() { return &kShorter; }
