#pragma once

// The main function of a benchmark whose fonts and windows need the toolkit's
// application object: include it once, after the benchmarks, in place of
// benchmark_main. Pairs with a peer print their ratios (peer_ratios.h).

#include <cstdlib>

#include <benchmark/benchmark.h>

#include "peer_ratios.h"
#include "platform/application.h"

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    platform::Application app(argc, argv, "varnley_bench");
    return bench::RunWithRatios(argc, argv);
}
