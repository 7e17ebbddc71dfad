// Time of the analysis texts and the hint on a game record of many positions: the
// game summary walks every position for its pip counts, the position report rates
// both sides, the hint runs the full move search.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bg/board/rules.h"
#include "bg/play/backgammongame.h"
#include "bg/play/character.h"
#include "bg/records/bggame.h"
#include "platform/clock.h"
#include "quiet_game_host.h"

namespace {

// A human to move at the start position with a game record of `positions` entries.
struct AnalysisSetup
{
    explicit AnalysisSetup(int positions) : host("varnley_analysis_bench", 5), game(host, 0)
    {
        platform::UseVirtualClock(true);
        BackgammonRules rules;
        rules.soundEffects = false;
        rules.animation = false;
        rules.player1Computer = false;
        rules.player2Computer = false;
        rules.SetPlayer1Name("Bashful");
        rules.SetPlayer2Name("Dopey");
        rules.points = 5;
        game.SetRules(rules);
        game.NewGame(false);
        game.StartNewMatchOrGame(false);
        Board& board = *game.GetBoard();
        for (int i = 0; i < positions; ++i) {
            board.GetDice().SetDice(i % 6 + 1, (i / 6) % 6 + 1);
            game.GetGameRecord()->AddPosition(board, nullptr, true);
        }
        board.GetDice().SetDice(6, 5);
        game.ResumeAfterLoad(game.Player1());
    }
    ~AnalysisSetup() { platform::UseVirtualClock(false); }
    AnalysisSetup(const AnalysisSetup&) = delete;
    AnalysisSetup& operator=(const AnalysisSetup&) = delete;

    QuietGameHost host;
    BackgammonGame game;
};

void BM_GameSummaryText(benchmark::State& state)
{
    AnalysisSetup setup(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(setup.game.GetText(GameSummaryTextKind, 0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GameSummaryText)->Arg(50)->Arg(400)->Complexity();

void BM_PositionReportText(benchmark::State& state)
{
    AnalysisSetup setup(50);
    for (auto _ : state)
        benchmark::DoNotOptimize(setup.game.GetText(PositionReportTextKind, 0));
}
BENCHMARK(BM_PositionReportText);

void BM_CubeAnalysisText(benchmark::State& state)
{
    AnalysisSetup setup(50);
    for (auto _ : state)
        benchmark::DoNotOptimize(setup.game.GetText(CubeAnalysisTextKind, 0));
}
BENCHMARK(BM_CubeAnalysisText);

// Shown and taken off again in the game's first turn, where the opening book answers.
void BM_HintShownAndTakenOff(benchmark::State& state)
{
    AnalysisSetup setup(1);
    for (auto _ : state) {
        setup.game.ShowHint();
        setup.game.ShowHint();
    }
}
BENCHMARK(BM_HintShownAndTakenOff);

} // namespace
