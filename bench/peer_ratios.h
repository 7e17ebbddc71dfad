#pragma once

// Benchmarks measured against a peer in the same run: a benchmark named NAME_PEER (the
// peer's name after the last '_', e.g. BM_LayOutPage_QTextDocument) is the reference of
// NAME. After the run, each pair's ratio (ours / peer) is printed for the real time and
// for every counter (not a rate) that both have.

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include <benchmark/benchmark.h>

namespace bench {

class PeerRatioReporter : public benchmark::ConsoleReporter
{
public:
    // Coloured only on a terminal.
    PeerRatioReporter() : benchmark::ConsoleReporter(::isatty(1) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                results[run.run_name.function_name] = run;
        benchmark::ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const
    {
        for (const auto& [name, peer] : results) {
            const size_t cut = name.rfind('_');
            if (cut == std::string::npos || name.compare(0, 3, "BM_") != 0 || cut < 3)
                continue;
            const auto ours = results.find(name.substr(0, cut));
            if (ours == results.end())
                continue;
            const std::string label = ours->first + " / " + name.substr(cut + 1);
            const double peerTime = peer.GetAdjustedRealTime();
            if (peerTime > 0)
                std::printf("ratio %s: time %.2f\n", label.c_str(),
                            ours->second.GetAdjustedRealTime() / peerTime);
            for (const auto& [counter, value] : ours->second.counters) {
                if (value.flags & benchmark::Counter::kIsRate)
                    continue;
                const auto other = peer.counters.find(counter);
                if (other != peer.counters.end() && double(other->second) > 0)
                    std::printf("ratio %s: %s %.2f\n", label.c_str(), counter.c_str(),
                                double(value) / double(other->second));
            }
        }
    }

private:
    std::map<std::string, Run> results;
};

// Runs the benchmarks given on the command line and prints the pairs' ratios.
inline int RunWithRatios(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    PeerRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
