/*
 * Lets tests drive a BackgammonGame without a user interface: what the game sends to its host
 * lands in plain public members, which the test reads afterwards or fills beforehand. Dialogs are
 * answered at once from queues or fixed values, and hooks such as onGameEnd and onDialog let a
 * test step in during a call. Closures handed to Post only wait, so deferred work happens when the
 * test calls RunPosted. TestRules and VirtualClock add a chosen seed and a controlled clock to
 * keep runs repeatable.
 */
#pragma once

#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "bg/board/rules.h"
#include "bg/play/backgammongame.h"
#include "bg/play/character.h"
#include "bg/play/gamehost.h"
#include "common/random.h"
#include "platform/clock.h"

// A scripted application around the controller: it records what the controller
// shows, answers its dialogs from queues, runs posted closures as an event loop,
// and lays the board out on a simple grid:
//   point (absolute index) i: x from 20 i to 20 i + 19, y 0-99;
//   dice row y 200-219 (left half from x 600, right half from x 700);
//   cube at x 800, y 300 (player 2), 320 (centre), 340 (player 1).
class TestHost : public GameHost, public DicePrompt
{
public:
    explicit TestHost(const std::string& folderName = "controller")
    {
        // The process id keeps test processes that run at the same time apart. Within one process,
        // two live hosts need different folder names, because the constructor deletes whatever is
        // already at its path.
        folder = std::filesystem::temp_directory_path() /
                 (folderName + "_" + std::to_string(static_cast<long long>(::getpid())));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "SavedGames");
        std::filesystem::create_directories(folder / "Temp");
        generator = std::make_unique<TRandomMersenne>(1);
        holder = generator.get();
    }
    ~TestHost() override
    {
        // The overload with an error code reports failure without throwing, since an exception
        // leaving a destructor would end the process. A failed clean-up is ignored.
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    // Status bar.
    void SetStatusText(const char* text) override { status.push_back(text ? text : ""); }
    void SetIndicatorText(const char* text) override { indicator = text ? text : ""; }
    const std::string& LastStatus() const
    {
        // Static because a reference is returned. When there are lines, the reference points into
        // status and holds only until the next SetStatusText.
        static const std::string none;
        return status.empty() ? none : status.back();
    }
    bool SawStatus(const std::string& text) const
    {
        for (const std::string& line : status)
            if (line == text)
                return true;
        return false;
    }

    bool StartTimer(int id, uint32_t) override
    {
        // Only the id is noted: the interval is dropped and nothing fires by itself. Starting the
        // same id twice keeps one entry, so a single StopTimer removes it.
        timers.insert(id);
        return true;
    }
    void StopTimer(int id) override { timers.erase(id); }

    TRandomMersenne** GeneratorHolder() override { return &holder; }
    void SetCurrentSeed(int32_t value) override { seed = value; }
    std::string SavedGamesFolder() override
    {
        // An empty savedGames stands for the default folder, so setting an empty path goes back to
        // it.
        return savedGames.empty() ? (folder / "SavedGames").string() : savedGames;
    }
    void SetSavedGamesFolder(const std::string& value) override { savedGames = value; }
    std::string TempFolder() override { return (folder / "Temp").string(); }

    BoardPainter* AttachBoard(Board& board) override
    {
        board.GetDice().SetGeometry(600, 200, 20, 20, 700);
        return nullptr;
    }
    std::unique_ptr<Cube> MakeCube(Board&) override
    {
        auto cube = std::make_unique<Cube>();
        cube->SetPlacement(800, 300, 340, 320, 20);
        return cube;
    }
    Point* PointAt(Board& board, int32_t x, int32_t y) override
    {
        // The range is checked before dividing because integer division rounds toward zero: x = -5
        // would otherwise give point 0.
        if (y < 0 || y >= 100 || x < 0 || x >= 20 * kPointCount)
            return nullptr;
        return &board.PointAt(x / 20);
    }
    // Centre of the stack with that absolute index.
    static int32_t PointX(int index) { return index * 20 + 10; }
    // Inside the 0-99 band that PointAt accepts. For index 3, PointX gives 70, and 70 / 20 leads
    // back to point 3.
    static constexpr int32_t kPointY = 50;

    DicePrompt* GetDicePrompt() override { return this; }
    // Manual rolls: the next scripted pair, else a fixed cycle of rolls.
    bool AskForDice(const char*, const char*, int, std::string& answer) override
    {
        if (!rolls.empty()) {
            answer = rolls.front();
            rolls.pop_front();
        } else {
            // From 0 the values run 3, 24, 27, 12, 15, 0 and then repeat, which gives the rolls
            // 1,4 then 5,1 then 5,4 then 3,1 then 3,4 then 1,1. A scripted pair does not advance
            // the cycle.
            cycle = (cycle * 7 + 3) % 36;
            answer = std::to_string(cycle / 6 + 1) + "," + std::to_string(cycle % 6 + 1);
        }
        return true;
    }

    CubeResponse AskCubeOffer(const char* text, bool withBeaver) override
    {
        offers.push_back(text ? text : "");
        offerBeaver = withBeaver;
        // With no scripted answer the cube is taken, so a game can go on without the test
        // preparing for each offer.
        if (cubeAnswers.empty())
            return CubeTake;
        const CubeResponse answer = cubeAnswers.front();
        cubeAnswers.pop_front();
        return answer;
    }
    int AskResign(const char* question) override
    {
        questions.push_back(question ? question : "");
        // Unlike the cube answers, resignLevel and yes are not used up: one value answers each
        // question until the test changes it.
        return resignLevel;
    }
    bool AskYesNo(const char*, const char* text) override
    {
        questions.push_back(text ? text : "");
        return yes;
    }
    void ShowMessageBox(const char* caption, const char* text, const char*, int) override
    {
        boxes.push_back(std::string(caption ? caption : "") + "|" + (text ? text : ""));
    }
    void ShowMatchSummary(BackgammonGame& game, const char*, const char* text) override
    {
        // Count and text are stored before the hook runs, so onGameEnd already finds them up to
        // date.
        ++summaries;
        summary = text ? text : "";
        if (onGameEnd)
            onGameEnd(game);
    }
    void Warning(const char* text) override { warnings.push_back(text ? text : ""); }
    void ShowAnalysisDialog(BackgammonGame& game, AnalysisDialog dialog, const char* caption) override
    {
        dialogs.push_back(std::string(caption ? caption : ""));
        dialogKinds.push_back(dialog);
        if (onDialog)
            onDialog(game, dialog);
    }
    void ShowDiceStats(BackgammonGame&, int32_t seedShown) override { diceStatsSeeds.push_back(seedShown); }
    // Hint lines as "side:from/level-to/level"; drawing one again takes it off.
    void DrawHintLine(Board&, PlayerId side, int from, int fromSlot, int to, int toSlot) override
    {
        const std::string line = std::to_string(side) + ":" + std::to_string(from) + "/" +
                                 std::to_string(fromSlot) + "-" + std::to_string(to) + "/" +
                                 std::to_string(toSlot);
        // erase returns 0 when the line was not there, and only then is it added. Two identical
        // draws leave the set as it was, while hintDraws has counted both.
        if (!hintLines.erase(line))
            hintLines.insert(line);
        ++hintDraws;
    }
    void SetHintText(const char* text) override { hintTexts.push_back(text ? text : ""); }

    void StartNextMatch(BackgammonGame& finished) override
    {
        ++nextMatches;
        if (onNextMatch)
            onNextMatch(finished);
    }
    bool ChallengeMatchFinished(BackgammonGame& game, int32_t localPoints, int32_t opponentPoints) override
    {
        return onChallenge ? onChallenge(game, localPoints, opponentPoints) : false;
    }
    // While current is null every game counts as the current one; once it is set, only that game
    // does.
    bool IsCurrent(const BackgammonGame& game) override { return !current || current == &game; }
    void PumpMessages() override
    {
        // Posted closures are not run here; a test that wants them run during a pump calls
        // RunPosted from onPump.
        ++pumps;
        if (onPump)
            onPump();
    }
    void Post(std::function<void()> closure) override { posted.push_back(std::move(closure)); }
    bool QuitPending() override { return quit; }

    // The event loop: runs what was posted, in order, until nothing waits.
    int RunPosted(int limit = 100000)
    {
        int ran = 0;
        while (!posted.empty() && ran < limit) {
            // Taken off the queue before it runs, because the closure may post more or call
            // RunPosted itself. What it posts goes to the back and runs in this same call, up to
            // the limit, which ends a run whose closures keep posting; the rest stay queued.
            auto closure = std::move(posted.front());
            posted.pop_front();
            closure();
            ++ran;
        }
        return ran;
    }

    std::filesystem::path folder;
    std::string savedGames;
    std::vector<std::string> dialogs;
    std::vector<AnalysisDialog> dialogKinds;
    std::function<void(BackgammonGame&, AnalysisDialog)> onDialog;
    std::vector<int32_t> diceStatsSeeds;
    std::set<std::string> hintLines;
    int hintDraws = 0;
    std::vector<std::string> hintTexts;
    std::unique_ptr<TRandomMersenne> generator;
    // The pointer whose address GeneratorHolder hands out. It starts at the generator owned above,
    // and pointing it elsewhere does not change that ownership.
    TRandomMersenne* holder = nullptr;
    int32_t seed = 0;
    std::vector<std::string> status;
    std::string indicator;
    std::set<int> timers;
    // Each entry is a whole answer such as "3,1" and is passed on unchanged.
    std::deque<std::string> rolls;
    int cycle = 0;
    std::deque<CubeResponse> cubeAnswers;
    std::vector<std::string> offers;
    bool offerBeaver = false;
    int resignLevel = 0;
    bool yes = true;
    std::vector<std::string> questions;
    std::vector<std::string> boxes;
    std::vector<std::string> warnings;
    int summaries = 0;
    std::string summary;
    int nextMatches = 0;
    int pumps = 0;
    bool quit = false;
    const BackgammonGame* current = nullptr;
    std::deque<std::function<void()>> posted;
    std::function<void()> onPump;
    std::function<void(BackgammonGame&)> onGameEnd;
    std::function<void(BackgammonGame&)> onNextMatch;
    std::function<bool(BackgammonGame&, int32_t, int32_t)> onChallenge;
};

// Match rules for tests: no sound, the given players and match length.
inline BackgammonRules TestRules(bool computer1, bool computer2, int32_t points, uint32_t seed)
{
    BackgammonRules rules;
    rules.soundEffects = false;
    rules.animation = false;
    rules.player1Computer = computer1;
    rules.player2Computer = computer2;
    rules.SetPlayer1Name(computer1 ? "Automaton" : "Bashful");
    rules.SetPlayer2Name(computer2 ? "Robot" : "Dopey");
    // Humans get the Basic engine, which makes no remarks in place of the messages.
    rules.player1Level = computer1 ? Hardest : Hard;
    rules.player2Level = computer2 ? Hardest : Hard;
    rules.points = points;
    rules.manualSeed = true;
    rules.seed = seed;
    return rules;
}

// Runs on the virtual clock for the life of the object.
struct VirtualClock
{
    VirtualClock()
    {
        platform::UseVirtualClock(true);
        platform::SetVirtualTicks(1000);
        platform::SeedRandom(7);
    }
    // Switches the virtual clock off outright instead of restoring an earlier setting, so when two
    // of these overlap, the first to go ends it for both.
    ~VirtualClock() { platform::UseVirtualClock(false); }
};
