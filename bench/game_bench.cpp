// Computing time of computer-against-computer play through the game controller, on the
// virtual clock so that the pacing waits cost nothing: the move searches, the engines, the
// records, the controller's own work and the automatic save that ends every real game.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bg/board/rules.h"
#include "bg/play/backgammongame.h"
#include "bg/play/character.h"
#include "platform/clock.h"
#include "quiet_game_host.h"

namespace {

// One match per iteration, of state.range(0) points, from its own seed.
void BM_ComputerMatch(benchmark::State& state)
{
    platform::UseVirtualClock(true);
    QuietGameHost host("varnley_game_bench", 1);
    uint32_t seed = 1;
    int64_t turns = 0;
    int64_t games = 0;
    for (auto _ : state) {
        BackgammonRules rules;
        rules.soundEffects = false;
        rules.animation = false;
        rules.player1Computer = true;
        rules.player2Computer = true;
        rules.points = static_cast<int32_t>(state.range(0));
        rules.manualSeed = true;
        rules.seed = seed++;
        BackgammonGame game(host, 0);
        game.SetRules(rules);
        game.NewGame(true);
        host.RunPosted();
        turns += game.GetTurnCount();
        games += game.GamesPlayed();
        game.Retire(); // saves the match, as the end of every real game does
    }
    state.counters["games"] =
        benchmark::Counter(static_cast<double>(games), benchmark::Counter::kAvgIterations);
    state.counters["last_game_turns"] =
        benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kAvgIterations);
    platform::UseVirtualClock(false);
}

BENCHMARK(BM_ComputerMatch)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
