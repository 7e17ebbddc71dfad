// The move search and the legality test over a fixed set of seeded random positions.
// The "plays" counter of the search is a signature: a change to move generation shows as
// a different total.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "bg/board/board.h"

namespace {

constexpr int kPositions = 10000;

// Rates a play by the mover's pip count, so that every play is looked at.
class PipEvaluator : public MoveEvaluator
{
public:
    int32_t Evaluate(const Board& candidate, int) override { return 400 - candidate.PipCount(side, side); }
    PlayerId side = 0;
};

struct Sample
{
    std::unique_ptr<Board> board;
    PlayerId side;
};

// Deterministic on every platform: only raw mt19937 words, reduced by modulo.
const std::vector<Sample>& Samples()
{
    static const std::vector<Sample> samples = [] {
        std::mt19937 rng(1218);
        const auto below = [&](uint32_t n) { return static_cast<int>(rng() % n); };
        std::vector<Sample> result;
        result.reserve(kPositions);
        for (int n = 0; n < kPositions; ++n) {
            Sample sample{std::make_unique<Board>(), below(2)};
            Board& board = *sample.board;
            const PlayerId side = sample.side;
            const PlayerId other = 1 - side;
            for (int i = 0; i < kPointCount; ++i)
                board.PointAt(i).Set(1, 0);
            const int kind = below(4); // open play, open play, bearing off, on the bar
            std::vector<int> own(24, 0);
            std::vector<int> opp(24, 0);
            int bar = 0;
            int oppBar = 0;
            for (int i = 0; i < 15; ++i) {
                if (below(100) < 8)
                    continue; // borne off
                if (kind == 3 && below(100) < 20)
                    ++bar;
                else
                    ++own[kind == 2 ? 18 + below(6) : below(24)];
            }
            for (int i = 0; i < 15; ++i) {
                if (below(100) < 4) {
                    ++oppBar;
                    continue;
                }
                const int where = below(100) < 40 ? 18 + below(6) : below(24);
                if (own[where] == 0)
                    ++opp[where];
            }
            for (int p = 0; p < 24; ++p) {
                if (own[p])
                    board.GetPoint(p, side)->Set(side, own[p]);
                else if (opp[p])
                    board.GetPoint(p, side)->Set(other, opp[p]);
            }
            board.GetPoint(-1, side)->Set(side, bar);
            board.GetPoint(-1, other)->Set(other, oppBar);
            board.GetPoint(24, side)->Set(side, board.ComputeTrayCount(side, side));
            board.GetPoint(24, other)->Set(other, board.ComputeTrayCount(other, other));
            board.GetDice().SetDice(1 + below(6), 1 + below(6));
            result.push_back(std::move(sample));
        }
        return result;
    }();
    return samples;
}

void BM_MoveSearch(benchmark::State& state)
{
    const auto& samples = Samples();
    PipEvaluator evaluator;
    int64_t plays = 0;
    int64_t positions = 0;
    int64_t signature = 0;
    for (auto _ : state) {
        signature = 0;
        for (const Sample& sample : samples) {
            evaluator.side = sample.side;
            const MoveSearchResult& result =
                sample.board->FindMoves(&evaluator, sample.side, sample.side, false);
            signature += result.count;
            benchmark::DoNotOptimize(result.chosenPlay);
        }
        plays += signature;
        positions += static_cast<int64_t>(samples.size());
    }
    state.counters["positions/s"] =
        benchmark::Counter(static_cast<double>(positions), benchmark::Counter::kIsRate);
    state.counters["plays/s"] = benchmark::Counter(static_cast<double>(plays), benchmark::Counter::kIsRate);
    state.counters["plays"] = static_cast<double>(signature);
}
BENCHMARK(BM_MoveSearch)->Unit(benchmark::kMillisecond);

void BM_QuickCount(benchmark::State& state)
{
    const auto& samples = Samples();
    int64_t positions = 0;
    for (auto _ : state) {
        for (const Sample& sample : samples)
            benchmark::DoNotOptimize(sample.board->FindMoves(nullptr, sample.side, sample.side, true).count);
        positions += static_cast<int64_t>(samples.size());
    }
    state.counters["positions/s"] =
        benchmark::Counter(static_cast<double>(positions), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_QuickCount)->Unit(benchmark::kMillisecond);

// The legality test alone: every checker of the mover with each die, whole-roll rules on.
void BM_LegalityTest(benchmark::State& state)
{
    const auto& samples = Samples();
    int64_t tests = 0;
    int64_t legal = 0;
    for (auto _ : state) {
        legal = 0;
        for (const Sample& sample : samples) {
            Board& board = *sample.board;
            const PlayerId s = sample.side;
            const int d1 = board.Die1Value();
            const int d2 = board.Die2Value();
            for (int p = -1; p < 24; ++p) {
                const Point* from = board.GetPoint(p, s);
                if (from->GetCount() == 0 || from->GetColour() != s)
                    continue;
                for (const int d : {d1, d2}) {
                    legal += board.CanMove(from, board.GetPoint(p + d, s), s, s, true) ? 1 : 0;
                    ++tests;
                }
            }
        }
    }
    state.counters["tests/s"] = benchmark::Counter(static_cast<double>(tests), benchmark::Counter::kIsRate);
    state.counters["legal"] = static_cast<double>(legal);
}
BENCHMARK(BM_LegalityTest)->Unit(benchmark::kMillisecond);

} // namespace
