// The cost of trace lines when no viewer listens (the usual case): each completed line
// looks for a viewer once and is dropped.
#include <benchmark/benchmark.h>

#include "common/remotedebugger.h"
#include "platform/trace.h"

namespace {

void BM_TraceLineWithoutViewer(benchmark::State& state)
{
    platform::SetTraceSocketName("varnley-bench-no-viewer");
    RemoteDebugger trace(0x00400000);
    for (auto _ : state)
        trace << "\n"
              << "bg/bggame.cpp"
              << " " << 4716 << " medium general "
              << "Turn loop\n";
    platform::SetTraceSocketName(platform::kTraceSocketName);
}
BENCHMARK(BM_TraceLineWithoutViewer);

void BM_TraceLineToListener(benchmark::State& state)
{
    platform::SetTraceSocketName("varnley-bench-viewer");
    auto listener = platform::TraceListener::Bind("varnley-bench-viewer");
    RemoteDebugger trace(0x00400000);
    for (auto _ : state) {
        trace << "\n"
              << "bg/bggame.cpp"
              << " " << 4716 << " medium general "
              << "Turn loop\n";
        while (listener && listener->Receive()) {
        }
    }
    platform::SetTraceSocketName(platform::kTraceSocketName);
}
BENCHMARK(BM_TraceLineToListener);

} // namespace
