// Importing a text match file of 25 games (945 rolls: hits, entries, dances, doubles,
// passes, resignations and bear-offs written as another program writes them), against
// loading the same match from the program's own match file as the reference.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bg/records/bgmatch.h"
#include "bg/records/matimport.h"

namespace {

const std::string kMatFile = std::string(VARNLEY_TEST_DATA) + "/records/match25.mat";

int Records(const BgMatch& match)
{
    int records = 0;
    for (int i = 0; i < match.GameCount(); ++i)
        records += match.GetGame(i)->RecordCount();
    return records;
}

// Reads the match file as often as the benchmark asks; every record must come back.
void ReadMatch(benchmark::State& state, const std::string& path)
{
    int records = 0;
    for (auto _ : state) {
        BgMatch match;
        if (!match.FromFile(path.c_str()) || match.GameCount() != 25) {
            state.SkipWithError(match.LastError().c_str());
            break;
        }
        records = Records(match);
        benchmark::DoNotOptimize(records);
    }
    state.counters["records"] = records;
    state.SetItemsProcessed(state.iterations() * 25);
}

void BM_ImportMatFile(benchmark::State& state)
{
    ReadMatch(state, kMatFile);
}
BENCHMARK(BM_ImportMatFile)->Unit(benchmark::kMillisecond);

// The reference: the imported match written as a match file and read back.
void BM_LoadSameMatchFile(benchmark::State& state)
{
    BgMatch imported;
    const std::string path =
        (std::filesystem::temp_directory_path() / ("matimport_bench_" + std::to_string(getpid()) + ".bgm"))
            .string();
    if (!imported.FromFile(kMatFile.c_str()) || !imported.SaveFile(path.c_str())) {
        state.SkipWithError("no match to load");
        return;
    }
    ReadMatch(state, path);
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadSameMatchFile)->Unit(benchmark::kMillisecond);

// The part that only splits the file into words.
void BM_TokenizeMatFile(benchmark::State& state)
{
    for (auto _ : state) {
        MatTokens tokens;
        if (!tokens.Open(kMatFile.c_str())) {
            state.SkipWithError("cannot read");
            break;
        }
        benchmark::DoNotOptimize(tokens.AtEnd());
    }
}
BENCHMARK(BM_TokenizeMatFile)->Unit(benchmark::kMillisecond);

} // namespace
