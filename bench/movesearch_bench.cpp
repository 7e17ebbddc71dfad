// The move search and the legality test over a fixed set of seeded random positions and
// over positions of computer-against-computer games, against a plain generator of the same
// legal plays (bench/plain_generator.h) timed in the same run. The counters "orders" (move
// orders the search offers to the evaluator) and "distinct" (distinct plays) are
// signatures: a change to move generation shows as a different total.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "bg/board/board.h"
#include "plain_generator.h"
#include "selfplay.h"

namespace {

constexpr int kPositions = 10000;
constexpr int kGames = 100;

// Rates a play by the mover's pip count, so that every play is looked at.
class PipEvaluator : public MoveEvaluator
{
public:
    int32_t Evaluate(const Board& candidate, int) override { return 400 - candidate.PipCount(side, side); }
    int32_t EvaluateCandidate(const SearchCandidate& candidate, int) override
    {
        return 400 - candidate.Position().pips;
    }
    PlayerId side = 0;
};

struct Sample
{
    std::unique_ptr<Board> board;
    PlayerId side;
};

using selfplay::PlainOf;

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

// Positions of games between the two engines, with the rolls they were played with.
const std::vector<Sample>& GameSamples()
{
    static const std::vector<Sample> samples = [] {
        std::vector<Sample> result;
        for (selfplay::Sample& s : selfplay::Games(4242, kGames))
            result.push_back({std::move(s.board), s.side});
        return result;
    }();
    return samples;
}

// Keeps the positions of every class that the search offers, as the plain generator writes them.
class Collector : public MoveEvaluator
{
public:
    int32_t Evaluate(const Board&, int) override { return 0; }
    int32_t EvaluateCandidate(const SearchCandidate& candidate, int playClass) override
    {
        seen[playClass].insert(PlainOf(candidate.Position()).n);
        return 0;
    }
    std::set<std::array<int8_t, 26>> seen[6];
};

// What the plain generator must agree on, and the signatures: move orders offered, and
// distinct plays of the chosen class. Fails when the generator disagrees with the search.
struct Totals
{
    int64_t orders = 0;
    int64_t distinct = 0;
    bool agree = true;
};

Totals Check(const std::vector<Sample>& samples)
{
    Totals totals;
    plain::Generator generator;
    for (const Sample& sample : samples) {
        Board board(*sample.board, BoardLogical);
        Collector collector;
        const MoveSearchResult& result = board.FindMoves(&collector, sample.side, sample.side, false);
        totals.orders += result.count;
        const auto& plays = collector.seen[result.chosenClass];
        totals.distinct += static_cast<int64_t>(plays.size());
        const SearchPosition root = SearchPosition::FromBoard(board, sample.side);
        std::set<std::array<int8_t, 26>> expected;
        for (const plain::Position& p : generator.Plays(PlainOf(root), board.Die1Value(), board.Die2Value()))
            expected.insert(p.n);
        if (expected != plays)
            totals.agree = false;
    }
    return totals;
}

template <class Work> double Seconds(Work&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The legal plays of every position, rated by the search, against the plain generator's
// list of them; "ratio" is the search's time over the generator's.
void LegalPlaysAgainstPlain(benchmark::State& state, const std::vector<Sample>& samples)
{
    const Totals totals = Check(samples);
    if (!totals.agree) {
        state.SkipWithError("the plain generator disagrees with the search");
        return;
    }
    std::vector<plain::Position> starts;
    std::vector<std::pair<int, int>> rolls;
    for (const Sample& sample : samples) {
        starts.push_back(PlainOf(SearchPosition::FromBoard(*sample.board, sample.side)));
        rolls.emplace_back(sample.board->Die1Value(), sample.board->Die2Value());
    }
    PipEvaluator evaluator;
    plain::Generator generator;
    double ours = 0;
    double theirs = 0;
    for (auto _ : state) {
        ours += Seconds([&] {
            for (const Sample& sample : samples) {
                evaluator.side = sample.side;
                benchmark::DoNotOptimize(
                    sample.board->FindMoves(&evaluator, sample.side, sample.side, false).chosenPlay);
            }
        });
        theirs += Seconds([&] {
            for (size_t i = 0; i < starts.size(); ++i)
                benchmark::DoNotOptimize(generator.Plays(starts[i], rolls[i].first, rolls[i].second).size());
        });
    }
    const double perPosition = 1e6 / static_cast<double>(state.iterations() * samples.size());
    state.counters["us_search"] = ours * perPosition;
    state.counters["us_plain"] = theirs * perPosition;
    state.counters["ratio"] = ours / theirs;
    state.counters["positions"] = static_cast<double>(samples.size());
    state.counters["orders"] = static_cast<double>(totals.orders);
    state.counters["distinct"] = static_cast<double>(totals.distinct);
}

void BM_LegalPlaysRandom(benchmark::State& state)
{
    LegalPlaysAgainstPlain(state, Samples());
}
BENCHMARK(BM_LegalPlaysRandom)->Unit(benchmark::kMillisecond);

void BM_LegalPlaysGames(benchmark::State& state)
{
    LegalPlaysAgainstPlain(state, GameSamples());
}
BENCHMARK(BM_LegalPlaysGames)->Unit(benchmark::kMillisecond);

void MoveSearch(benchmark::State& state, const std::vector<Sample>& samples)
{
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
    state.counters["orders/s"] = benchmark::Counter(static_cast<double>(plays), benchmark::Counter::kIsRate);
    state.counters["orders"] = static_cast<double>(signature);
}

void BM_MoveSearch(benchmark::State& state)
{
    MoveSearch(state, Samples());
}
BENCHMARK(BM_MoveSearch)->Unit(benchmark::kMillisecond);

void BM_MoveSearchGames(benchmark::State& state)
{
    MoveSearch(state, GameSamples());
}
BENCHMARK(BM_MoveSearchGames)->Unit(benchmark::kMillisecond);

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
