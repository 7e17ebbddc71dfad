/*
 * Lets game code run without a window or a user: most overrides do nothing or return a fixed
 * answer. The constructor creates one folder, which serves for both saved games and temporary
 * files, and the destructor deletes it. Closures given to Post wait in a queue until the benchmark
 * calls RunPosted; nothing else here runs them.
 */
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <string>

#include "bg/play/gamehost.h"
#include "common/random.h"

// A game host for benchmarks: answers every question at once, draws nothing, keeps its
// files in a temporary folder of its own and runs posted closures when asked to, as the
// event loop would.
class QuietGameHost : public GameHost
{
public:
    QuietGameHost(const char* folderName, uint32_t seed)
        : folder(std::filesystem::temp_directory_path() / folderName), generator(seed)
    {
        std::filesystem::create_directories(folder);
    }
    ~QuietGameHost() override
    {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
    // A copy's holder would still point at the first host's generator, and both destructors would
    // remove the same folder.
    QuietGameHost(const QuietGameHost&) = delete;
    QuietGameHost& operator=(const QuietGameHost&) = delete;

    void SetStatusText(const char*) override {}
    void SetIndicatorText(const char*) override {}
    // Reports success, yet no tick ever follows.
    bool StartTimer(int, uint32_t) override { return true; }
    void StopTimer(int) override {}
    // Hands out the address of the pointer, so a caller can put another generator in its place.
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
    void SetHintText(const char*) override {}

    void RunPosted()
    {
        // A closure may post more, and those run in the same call. Each is moved out and popped
        // before it is called, so the queue is already consistent when it posts.
        while (!posted.empty()) {
            auto closure = std::move(posted.front());
            posted.pop_front();
            closure();
        }
    }

private:
    std::filesystem::path folder;
    TRandomMersenne generator;
    TRandomMersenne* holder = &generator;
    std::deque<std::function<void()>> posted;
};
