#pragma once

#include "platform/HeapTuning.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

// The main of a benchmark program that needs Qt's core event loop only. The
// heap is set up as the launcher's own main does.
#define QL_BENCHMARK_MAIN()                                                                                            \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        HeapTuning::applyForLargeBuffers();                                                                            \
        QCoreApplication app(argc, argv);                                                                              \
        benchmark::Initialize(&argc, argv);                                                                            \
        benchmark::RunSpecifiedBenchmarks();                                                                           \
        benchmark::Shutdown();                                                                                         \
        return 0;                                                                                                      \
    }
