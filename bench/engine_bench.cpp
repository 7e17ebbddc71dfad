// Time the computer takes to choose its play (the move search scored by its engine), over a
// fixed set of positions and rolls taken from self-played games. The "signature" counter is a
// hash of every chosen play: it changes only when the search or the engines choose differently.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "bg/board/board.h"
#include "bg/board/rules.h"
#include "bg/engine/enginemanager.h"

namespace {

class Player : public EnginePlayer
{
public:
    Player(PlayerId side, const Board& current) : side_(side), current_(current) {}
    PlayerId EngineSide() const override { return side_; }
    const Board& CurrentBoard() const override { return current_; }

private:
    PlayerId side_;
    const Board& current_;
};

struct Sample
{
    std::unique_ptr<Board> board;
    PlayerId side;
};

void PlayOn(Board& board, PackedMove play, PlayerId side)
{
    const int die1 = board.Die1Value(), die2 = board.Die2Value();
    for (int i = 0; i < 4; ++i) {
        const uint32_t b = (play >> (8 * i)) & 0xFF;
        if (b == 0xFF)
            continue;
        const int from = (b & 0x7F) == 25 ? -1 : static_cast<int>(b & 0x3F);
        const int die = (b & 0xC0) && die1 != die2 ? die2 : die1;
        const int to = from == -1 ? die - 1 : from + die;
        board.MoveChecker(board.GetPoint(from, side), board.GetPoint(to, side), side, side, false);
    }
}

PackedMove Choose(EngineManager& manager, const Board& board, PlayerId side)
{
    Board work(board, BoardLogical);
    const Player player(side, board);
    EngineMoveEvaluator evaluator(manager, player);
    return work.FindMoves(&evaluator, side, side, false).chosenPlay;
}

// Positions met in games of the Basic engine against the Refined one, from a fixed seed.
const std::vector<Sample>& Samples()
{
    static const std::vector<Sample> samples = [] {
        std::vector<Sample> out;
        std::mt19937 random(20261218);
        // The generator's output is fixed by the standard; a distribution's is not.
        const auto die = [&random] { return static_cast<int>(random() % 6) + 1; };
        EngineManager engines[2] = {EngineManager(Hard), EngineManager(Hardest)};
        for (int game = 0; game < 6; ++game) {
            Board board(BoardLogical);
            PlayerId side = game % 2;
            for (int ply = 0; ply < 300; ++ply) {
                const int die1 = die();
                board.GetDice().SetDice(die1, die());
                out.push_back({std::make_unique<Board>(board, BoardLogical), side});
                const PackedMove play = Choose(engines[side], board, side);
                if (play != kNoPlay)
                    PlayOn(board, play, side);
                if (board.PipCount(side, side) == 0)
                    break;
                side = 1 - side;
            }
        }
        return out;
    }();
    return samples;
}

void ChoosePlays(benchmark::State& state, int32_t level)
{
    const std::vector<Sample>& samples = Samples();
    EngineManager manager(level);
    uint32_t signature = 0;
    for (auto _ : state) {
        signature = 2166136261u;
        for (const Sample& sample : samples) {
            const PackedMove play = Choose(manager, *sample.board, sample.side);
            signature = (signature ^ play) * 16777619u;
        }
        benchmark::DoNotOptimize(signature);
    }
    state.counters["positions"] = static_cast<double>(samples.size());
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

// The evaluation alone, on the positions after the chosen plays.
void BM_RefinedEvaluate(benchmark::State& state)
{
    const std::vector<Sample>& samples = Samples();
    RefinedBasicBackgammonEngine engine;
    int64_t sum = 0;
    for (auto _ : state) {
        sum = 0;
        for (const Sample& sample : samples)
            sum += engine.Evaluate(*sample.board, Player(sample.side, *sample.board));
        benchmark::DoNotOptimize(sum);
    }
    state.counters["scoreSum"] = static_cast<double>(sum);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(samples.size()));
}

} // namespace

BENCHMARK(BM_BasicEngineChoice)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefinedEngineChoice)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefinedEvaluate)->Unit(benchmark::kMicrosecond);
