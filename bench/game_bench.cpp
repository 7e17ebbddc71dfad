// Computing time of one computer-against-computer game played through the game
// controller, on the virtual clock so that the pacing waits cost nothing: the move
// searches, the engines, the records and the controller's own work.
#include <benchmark/benchmark.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "bg/backgammongame.h"
#include "bg/character.h"
#include "bg/gamehost.h"
#include "bg/rules.h"
#include "common/random.h"
#include "platform/clock.h"

namespace {

// Answers everything at once and runs posted closures as the event loop.
class BenchHost : public GameHost
{
public:
    BenchHost() : folder(std::filesystem::temp_directory_path() / "varnley_game_bench")
    {
        std::filesystem::create_directories(folder);
    }
    ~BenchHost() override
    {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
    BenchHost(const BenchHost&) = delete;
    BenchHost& operator=(const BenchHost&) = delete;

    void SetStatusText(const char*) override {}
    void SetIndicatorText(const char*) override {}
    bool StartTimer(int, uint32_t) override { return true; }
    void StopTimer(int) override {}
    TRandomMersenne** GeneratorHolder() override { return &holder; }
    void SetCurrentSeed(int32_t) override {}
    std::string SavedGamesFolder() override { return folder.string(); }
    std::string TempFolder() override { return folder.string(); }
    BoardPainter* AttachBoard(Board&) override { return nullptr; }
    Point* PointAt(Board&, int32_t, int32_t) override { return nullptr; }
    CubeResponse AskCubeOffer(const char*, bool) override { return CubeTake; }
    int AskResign(const char*) override { return 0; }
    bool AskYesNo(const char*, const char*) override { return false; }
    void ShowMessageBox(const char*, const char*, const char*, int) override {}
    void ShowMatchSummary(BackgammonGame&, const char*, const char*) override {}
    void Warning(const char*) override {}
    void StartNextMatch(BackgammonGame&) override {}
    bool IsCurrent(const BackgammonGame&) override { return true; }
    void PumpMessages() override {}
    void Post(std::function<void()> closure) override { posted.push_back(std::move(closure)); }

    void RunPosted()
    {
        while (!posted.empty()) {
            auto closure = std::move(posted.front());
            posted.pop_front();
            closure();
        }
    }

private:
    std::filesystem::path folder;
    TRandomMersenne generator{1};
    TRandomMersenne* holder = &generator;
    std::deque<std::function<void()>> posted;
};

// One game per iteration: a one-point match, so the match ends with the game.
void BM_ComputerGame(benchmark::State& state)
{
    platform::UseVirtualClock(true);
    BenchHost host;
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
