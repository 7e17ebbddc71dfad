// Saving and loading a match file of 25 games, each about 60 positions with move
// texts and annotations, a double and the end; the players' chunks and a game in
// progress as the save-match command writes them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bg/board/board.h"
#include "bg/board/rules.h"
#include "bg/play/character.h"
#include "bg/records/bgmatch.h"

namespace {

constexpr int kGames = 25;
constexpr int kTurns = 60;

// Nothing is played: the board keeps its starting position and only the dice change. The number
// varies the second die and the result, so game 1 ends in a single win for Bob and game 2 in a
// gammon for Ann.
std::unique_ptr<BgGame> MakeGame(int number, Character& ann, Character& bob)
{
    auto game = std::make_unique<BgGame>(nullptr, number);
    game->SetPlayers(1000 + number, &ann, &bob, true);
    Board board;
    for (int turn = 0; turn < kTurns; ++turn) {
        // The remainder plus one keeps both dice within 1 to 6: turn 7 of game 3 gives 7 % 6 + 1 =
        // 2 and 38 % 6 + 1 = 3.
        board.GetDice().SetDice(turn % 6 + 1, (turn * 5 + number) % 6 + 1);
        // Turns 0, 10, 20 and so on to 50 carry a note, six in each game; the others pass null.
        game->AddPosition(board, turn % 10 == 0 ? "A turn worth a note" : nullptr, false);
        game->AppendMoveText(turn % 2 ? "Bob moves 13/7 8/7" : "Ann moves 24/18 13/9");
    }
    game->AddEvent(CubeDoubled, &ann, 1);
    game->AddEvent(number % 2 ? GameWonSingle : GameWonGammon, number % 2 ? &bob : &ann, 2);
    return game;
}

// The process id keeps benchmark processes running at the same time from sharing a file.
std::string TempPath()
{
    return (std::filesystem::temp_directory_path() / ("records_bench_" + std::to_string(getpid()) + ".bgm"))
        .string();
}

struct Fixture
{
    Fixture()
    {
        match = BgMatch::ForPlayers(nullptr, "AnnvBob1", &ann, &bob, 25);
        match->SetRules(BackgammonRules().GetRulesString());
        for (int i = 1; i <= kGames; ++i)
            match->AddGame(MakeGame(i, ann, bob));
        // Numbered 26 and kept out of the match; it reaches the file only as a separate argument
        // of SaveFile.
        current = MakeGame(kGames + 1, ann, bob);
    }
    // The players are declared before the match and the game that are given their addresses, so
    // they are built first and destroyed last.
    Character ann{"Ann", true, 0, 0, Hardest};
    Character bob{"Bob", false, 1, 1, Hard};
    std::unique_ptr<BgMatch> match;
    std::unique_ptr<BgGame> current;
};

void BM_SaveMatchFile(benchmark::State& state)
{
    Fixture fixture;
    const std::string path = TempPath();
    for (auto _ : state) {
        const bool ok = fixture.match->SaveFile(path.c_str(), fixture.current.get(), "Ann");
        benchmark::DoNotOptimize(ok);
        if (!ok)
            state.SkipWithError("save failed");
    }
    // Read after the loop but before the removal, so it is the size of the last save.
    state.counters["bytes"] = double(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveMatchFile)->Unit(benchmark::kMillisecond);

void BM_LoadMatchFile(benchmark::State& state)
{
    Fixture fixture;
    const std::string path = TempPath();
    // Saved once outside the loop, so only loading is timed.
    if (!fixture.match->SaveFile(path.c_str(), fixture.current.get(), "Ann")) {
        state.SkipWithError("save failed");
        return;
    }
    int records = 0;
    for (auto _ : state) {
        // A new match for each pass, so no load adds to the games of the one before; its
        // construction and destruction count in the time.
        BgMatch loaded;
        if (!loaded.FromFile(path.c_str())) {
            state.SkipWithError("load failed");
            break;
        }
        // Reset in each pass, so the total is that of one load and does not grow with the number
        // of iterations.
        records = 0;
        for (int i = 0; i < loaded.GameCount(); ++i)
            records += loaded.GetGame(i)->RecordCount();
        benchmark::DoNotOptimize(records);
    }
    // Signature: every record of the 25 games comes back.
    state.counters["records"] = records;
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadMatchFile)->Unit(benchmark::kMillisecond);

} // namespace
