// Time the computer takes to decide its play, over a fixed set of positions and rolls taken
// from self-played games: the quick count that a turn runs first and, when it finds more
// than one play, the full search scored by the engine. The "signature" label is a hash of
// every chosen play: it changes only when the search or the engines choose differently.
// "us_per_decision" is the time of one decision, "vs_plain" that time over the time the
// plain generator (bench/plain_generator.h) takes to list the same positions' plays.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "bg/board/board.h"
#include "bg/board/rules.h"
#include "bg/engine/enginemanager.h"
#include "plain_generator.h"
#include "selfplay.h"

namespace {

using selfplay::Player;
using selfplay::Sample;

const std::vector<Sample>& Samples()
{
    static const std::vector<Sample> samples = selfplay::Games(20261218, 6);
    return samples;
}

// As a computer's turn decides: a quick count, then the engine's search when there is a choice.
PackedMove Decide(EngineManager& manager, const Board& board, PlayerId side)
{
    Board work(board, BoardLogical);
    const MoveSearchResult& quick = work.FindMoves(nullptr, side, side, true);
    if (quick.count == 0)
        return kNoPlay;
    if (quick.count == 1)
        return quick.chosenPlay;
    const Player player(side, board);
    EngineMoveEvaluator evaluator(manager, player);
    return work.FindMoves(&evaluator, side, side, false).chosenPlay;
}

template <class Work> double Seconds(Work&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void ChoosePlays(benchmark::State& state, int32_t level)
{
    const std::vector<Sample>& samples = Samples();
    std::vector<plain::Position> starts;
    for (const Sample& sample : samples)
        starts.push_back(selfplay::PlainOf(SearchPosition::FromBoard(*sample.board, sample.side)));
    EngineManager manager(level);
    plain::Generator generator;
    uint32_t signature = 0;
    double decisions = 0;
    double plainTime = 0;
    for (auto _ : state) {
        decisions += Seconds([&] {
            signature = 2166136261u;
            for (const Sample& sample : samples) {
                const PackedMove play = Decide(manager, *sample.board, sample.side);
                signature = (signature ^ play) * 16777619u;
            }
            benchmark::DoNotOptimize(signature);
        });
        plainTime += Seconds([&] {
            for (size_t i = 0; i < samples.size(); ++i)
                benchmark::DoNotOptimize(
                    generator.Plays(starts[i], samples[i].board->Die1Value(), samples[i].board->Die2Value())
                        .size());
        });
    }
    const double count = static_cast<double>(state.iterations()) * static_cast<double>(samples.size());
    state.counters["positions"] = static_cast<double>(samples.size());
    state.counters["us_per_decision"] = decisions * 1e6 / count;
    state.counters["vs_plain"] = decisions / plainTime;
    char label[32];
    std::snprintf(label, sizeof label, "signature %08X", signature);
    state.SetLabel(label);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(samples.size()));
}

void BM_BasicEngineChoice(benchmark::State& state)
{
    ChoosePlays(state, Hard);
}

void BM_RefinedEngineChoice(benchmark::State& state)
{
    ChoosePlays(state, Hardest);
}

// The evaluation alone, on the positions after the plays chosen in the games, rated against
// the positions before them as the search rates its candidates.
void BM_RefinedEvaluate(benchmark::State& state)
{
    const std::vector<Sample>& samples = Samples();
    std::vector<std::unique_ptr<Board>> after;
    for (const Sample& sample : samples) {
        after.push_back(std::make_unique<Board>(*sample.board, BoardLogical));
        if (sample.played != kNoPlay)
            selfplay::PlayOn(*after.back(), sample.played, sample.side);
    }
    RefinedBasicBackgammonEngine engine;
    int64_t sum = 0;
    for (auto _ : state) {
        sum = 0;
        for (size_t i = 0; i < samples.size(); ++i)
            sum += engine.Evaluate(*after[i], Player(samples[i].side, *samples[i].board));
        benchmark::DoNotOptimize(sum);
    }
    state.counters["scoreSum"] = static_cast<double>(sum);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(samples.size()));
}

} // namespace

BENCHMARK(BM_BasicEngineChoice)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefinedEngineChoice)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefinedEvaluate)->Unit(benchmark::kMicrosecond);
