#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "bg/play/backgammongame.h"
#include "bg/records/bgmatch.h"
#include "tests/bg/testhost.h"

namespace {

// Two hundred seeded computer-against-computer games in one process: each match's
// controller is replaced by a new one when the match ends, games follow each other
// from the event loop, and the stack does not grow from game to game. The leak check
// of the sanitizer build covers the replaced controllers.
TEST(GameLongRunTest, TwoHundredGamesKeepTheStackFlatAndReplaceTheirControllers)
{
    VirtualClock clock;
    TestHost host{"longrun"};
    constexpr int kGames = 200;
    int games = 0;
    int matches = 0;
    uint32_t seed = 1;
    std::vector<uintptr_t> depths;
    const char base = 0;
    const auto baseAddress = reinterpret_cast<uintptr_t>(&base);
    std::unique_ptr<BackgammonGame> current;

    const auto startMatch = [&]() {
        current = std::make_unique<BackgammonGame>(host, 0);
        host.current = current.get();
        current->SetRules(TestRules(true, true, 7, seed++));
        current->NewGame(true);
    };
    host.onGameEnd = [&](BackgammonGame&) {
        const char here = 0;
        depths.push_back(baseAddress - reinterpret_cast<uintptr_t>(&here));
        ++games;
    };
    host.onNextMatch = [&](BackgammonGame& finished) {
        ++matches;
        EXPECT_EQ(&finished, current.get());
        // The finished controller is still running below this call: it is replaced
        // from the event loop.
        host.Post([&]() {
            current.reset();
            if (games < kGames)
                startMatch();
        });
    };
    startMatch();
    host.RunPosted();

    ASSERT_GE(games, kGames);
    EXPECT_GE(matches, 2);
    EXPECT_EQ(current, nullptr);
    EXPECT_TRUE(host.timers.empty());
    ASSERT_GE(depths.size(), 40u);
    uintptr_t early = 0;
    uintptr_t late = 0;
    for (size_t i = 0; i < 20; ++i) {
        early = std::max(early, depths[i]);
        late = std::max(late, depths[depths.size() - 1 - i]);
    }
    EXPECT_LE(late, early + 4096) << "the stack grows from game to game";
}

} // namespace
