// Computing time of one computer-against-computer game played through the game
// controller, on the virtual clock so that the pacing waits cost nothing: the move
// searches, the engines, the records and the controller's own work.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bg/board/rules.h"
#include "bg/play/backgammongame.h"
#include "bg/play/character.h"
#include "platform/clock.h"
#include "quiet_game_host.h"

namespace {

// One game per iteration: a one-point match, so the match ends with the game.
void BM_ComputerGame(benchmark::State& state)
{
    platform::UseVirtualClock(true);
    QuietGameHost host("varnley_game_bench", 1);
    uint32_t seed = 1;
    int64_t turns = 0;
    for (auto _ : state) {
        BackgammonRules rules;
        rules.soundEffects = false;
        rules.animation = false;
        rules.player1Computer = true;
        rules.player2Computer = true;
        rules.points = 1;
        rules.manualSeed = true;
        rules.seed = seed++;
        BackgammonGame game(host, 0);
        game.SetRules(rules);
        game.NewGame(true);
        host.RunPosted();
        turns += game.GetTurnCount();
        state.PauseTiming();
        game.Retire(); // the automatic save is not part of the game
        state.ResumeTiming();
    }
    state.counters["turns_per_game"] =
        benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kAvgIterations);
    platform::UseVirtualClock(false);
}

BENCHMARK(BM_ComputerGame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
