// The main of a benchmark that loads the program's modules: the modules of
// this build (QUEN_MODULE_DIR, set by the benchmark's target) unless the
// environment names others.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>

#ifndef QUEN_MODULE_DIR
#error "the benchmark's target sets QUEN_MODULE_DIR"
#endif

int main(int argc, char** argv)
{
    setenv("QUEN_MODULE_DIR", QUEN_MODULE_DIR, 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
