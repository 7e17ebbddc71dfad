/*
 * Plays games and matches through a real BackgammonGame whose surroundings are played by a
 * TestHost, then checks records, scores, clocks and save files. NewGame plays computer turns
 * directly, while work the controller posts to the host waits until the test calls RunPosted.
 * Tests look inside a running match through the host's callbacks: onGameEnd, onChallenge and
 * onPump, the last running between turns. Destroying a controller is a tested step too, because it
 * stops the timer and saves the match as LastMatch0.bgm. The fixtures keep a VirtualClock alive
 * around it all, so time moves without real waiting.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bg/play/backgammongame.h"
#include "bg/play/character.h"
#include "bg/records/bggame.h"
#include "bg/records/bgmatch.h"
#include "tests/bg/play/game_replay.h"
#include "tests/bg/testhost.h"

namespace {

// Every position text of every game of the match, with its dice, in order.
std::vector<std::string> MatchTrace(const BgMatch& match)
{
    std::vector<std::string> trace;
    for (int g = 0; g < match.GameCount(); ++g) {
        const BgGame* game = match.GetGame(g);
        for (int n = 0; n < game->RecordCount(); ++n) {
            const BgBoard* record = game->GetRecord(n);
            // A record without a points string still adds a line with its type, so two traces also
            // differ when such records differ in number or order.
            std::string line = std::to_string(record->Type()) + " ";
            if (record->GetPointsString())
                line += std::string(record->GetPointsString()) + " " + record->GetDiceString();
            trace.push_back(line);
        }
    }
    return trace;
}

// Holds copies of what the tests compare, because the controller and its match are gone once
// PlayComputerMatch returns.
struct FinishedMatch
{
    std::vector<std::string> trace;
    int32_t points1 = 0;
    int32_t points2 = 0;
    int games = 0;
    bool decided = false;
    std::string winner;
    // Gathered from inside the game-end callback; the calling test turns each entry into a
    // failure.
    std::vector<std::string> faults;
};

// Plays a whole computer-against-computer match through the real controller.
FinishedMatch PlayComputerMatch(int32_t length, uint32_t seed)
{
    // Declared before the controller, so it is destroyed after it and is still there for whatever
    // the controller does in its destructor.
    TestHost host;
    FinishedMatch result;
    auto game = std::make_unique<BackgammonGame>(host, 0);
    game->SetRules(TestRules(true, true, length, seed));
    // At each game's end the board shows how it was won.
    host.onGameEnd = [&](BackgammonGame& g) {
        // A side with 15 checkers in its tray has borne off everything. Unless a resignation
        // decided the game, one of the two trays must therefore show 15.
        const Character* p1 = g.Player1();
        const Character* p2 = g.Player2();
        const bool resigned = p1->IsWonByResignation() || p2->IsWonByResignation();
        if (!resigned && p1->TrayCount() != 15 && p2->TrayCount() != 15)
            result.faults.push_back("a game ended with no side borne off");
        const BgGame* record = g.GetGameRecord();
        // CheckGameRecord returns an empty string for a sound record, so a missing record needs a
        // text of its own to count as a fault.
        const std::string fault = record ? CheckGameRecord(*record, 15) : "no record";
        if (!fault.empty())
            result.faults.push_back(fault);
    };
    game->NewGame(true);
    // The games that follow the first are started from posted work, so the match reaches its end
    // here and not in NewGame.
    host.RunPosted();
    EXPECT_EQ(host.nextMatches, 1);
    // A depth of 1 means the turn loop was never entered again from within itself, even though one
    // game led to the next.
    EXPECT_EQ(game->MaxLoopDepth(), 1);
    const BgMatch* match = game->GetMatch();
    EXPECT_NE(match, nullptr);
    // The ASSERT macros return without a value and cannot be used in a function that returns a
    // result, so a plain test guards the null match.
    if (match) {
        result.trace = MatchTrace(*match);
        result.games = match->GameCount();
        result.decided = match->IsDecided();
        // Building a std::string from a null pointer is undefined, so an undecided match gives an
        // empty name.
        result.winner = match->WinnerName() ? match->WinnerName() : "";
        EXPECT_EQ(match->GameCount(), game->GamesPlayed());
        // The record's score is the players' score, and the games' values add up to it.
        EXPECT_EQ(match->Player1Points(), game->Player1()->GetPoints());
        EXPECT_EQ(match->Player2Points(), game->Player2()->GetPoints());
        // Sums the value of the last record of each game. A match that ends 5 to 2, for instance,
        // needs values that add up to 7.
        int32_t values = 0;
        for (int g = 0; g < match->GameCount(); ++g) {
            const BgGame* record = match->GetGame(g);
            const BgBoard* last = record->GetRecord(record->RecordCount() - 1);
            EXPECT_TRUE(last && last->IsEvent()) << "game " << g << " has no final event";
            if (last)
                values += last->GetValue();
        }
        EXPECT_EQ(values, game->Player1()->GetPoints() + game->Player2()->GetPoints());
    }
    result.points1 = game->Player1()->GetPoints();
    result.points2 = game->Player2()->GetPoints();
    return result;
}

class GameMatchTest : public ::testing::Test
{
protected:
    VirtualClock clock;
};

TEST_F(GameMatchTest, ComputerMatchToFivePlaysToItsEndWithLegalRecords)
{
    const FinishedMatch match = PlayComputerMatch(5, 4242);
    for (const std::string& fault : match.faults)
        ADD_FAILURE() << fault;
    EXPECT_TRUE(match.points1 >= 5 || match.points2 >= 5);
    // The match stops as soon as one side reaches 5, so both sides at 5 would mean that play went
    // on after the end.
    EXPECT_FALSE(match.points1 >= 5 && match.points2 >= 5);
    EXPECT_GE(match.games, 1);
    // The finished match keeps its result.
    EXPECT_TRUE(match.decided);
    EXPECT_EQ(match.winner, match.points1 >= 5 ? "Automaton" : "Robot");
}

TEST_F(GameMatchTest, SameSeedPlaysTheSameMatchTwice)
{
    const FinishedMatch first = PlayComputerMatch(3, 99);
    const FinishedMatch second = PlayComputerMatch(3, 99);
    // Two empty traces would compare equal and prove nothing.
    ASSERT_FALSE(first.trace.empty());
    EXPECT_EQ(first.trace, second.trace);
    EXPECT_EQ(first.points1, second.points1);
    EXPECT_EQ(first.points2, second.points2);
    // A neighbouring seed must give another match; otherwise the equality above could come from
    // the seed having no effect.
    const FinishedMatch other = PlayComputerMatch(3, 100);
    EXPECT_NE(first.trace, other.trace);
}

TEST_F(GameMatchTest, NewMatchGetsItsIdentifierFromBothNames)
{
    TestHost host;
    BackgammonGame game(host, 0);
    BackgammonRules rules = TestRules(false, true, 5, 1);
    rules.SetPlayer2Name("Automaton");
    game.SetRules(rules);
    game.NewGame(true);
    ASSERT_NE(game.GetMatch(), nullptr);
    // The first name, a "v", the second name and a 1 make up the identifier.
    EXPECT_STREQ(game.GetMatch()->Identifier(), "BashfulvAutomaton1");
    // Just the prefix is compared, since player 2 is a computer and may already have moved inside
    // NewGame, which changes the count.
    EXPECT_EQ(game.PipCountText().substr(0, 2), "R:");
}

TEST_F(GameMatchTest, PipCountTextOfTheStartPosition)
{
    TestHost host;
    BackgammonGame game(host, 0);
    game.SetRules(TestRules(false, false, 5, 1));
    game.NewGame(true);
    // Both humans: nothing has moved yet.
    EXPECT_EQ(game.PipCountText(), "R:167 W:167");
    EXPECT_EQ(host.indicator, "R:167 W:167");
}

// A timed match: a human who does not move loses on time; the computer's pacing
// waits are not charged to its clock.
TEST_F(GameMatchTest, HumanWhoDoesNotMoveLosesOnTime)
{
    TestHost host;
    BackgammonGame game(host, 0);
    // Player 1 is the computer and player 2 the human, so NewGame returns once it is the human's
    // turn to act.
    BackgammonRules rules = TestRules(true, false, 5, 7);
    rules.SetPlayer1Name("A computer player with a name well beyond thirty-two characters");
    rules.blitz = true;
    rules.blitzMinutes = 1;
    game.SetRules(rules);
    game.NewGame(true);
    EXPECT_TRUE(game.IsTimerOn());
    EXPECT_EQ(host.timers.count(GameHost::kBlitzTimerId), 1u);
    ASSERT_TRUE(game.HumanMustAct());
    Character* human = game.Player2();
    Character* computer = game.Player1();
    ASSERT_EQ(game.PlayerToMove(), human);
    // The computer has played at least its opening with waits of 750 ms a step.
    EXPECT_LE(computer->GetClockUsed(), 1);
    human->PlaceLabel(0, 0, false);
    // The label shows points, name and time left. One blitz minute with nothing used reads 1:00,
    // and after 30 seconds it reads 0:30.
    EXPECT_EQ(human->LabelText(), "0 - Dopey - 1:00");

    platform::AdvanceVirtualClock(30000);
    game.TimerTick();
    EXPECT_EQ(human->GetClockUsed(), 30);
    EXPECT_EQ(human->LabelText(), "0 - Dopey - 0:30");
    EXPECT_TRUE(game.IsPlaying());

    // 30 and 31 seconds make 61, just past the minute allowed. The test calls TimerTick itself,
    // and that call notices the overrun and ends the game.
    platform::AdvanceVirtualClock(31000);
    game.TimerTick();
    EXPECT_TRUE(game.IsGameOver());
    EXPECT_EQ(human->GetPoints(), 0);
    // Scored to the other side, whatever the length of its name.
    EXPECT_GE(computer->GetPoints(), 1);
    const BgGame* record = game.GetMatch()->GetGame(0);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->EventTypeAt(record->RecordCount() - 1), LostOnTime);
}

TEST_F(GameMatchTest, DominoMatchPlaysToItsEnd)
{
    TestHost host;
    BackgammonGame game(host, 0);
    BackgammonRules rules = TestRules(true, true, 3, 5);
    rules.dominoes = true;
    game.SetRules(rules);
    std::vector<std::string> faults;
    host.onGameEnd = [&](BackgammonGame& g) {
        // The same check fits dominoes, because it replays the roll stored with each position and
        // does not ask how the roll was drawn.
        const std::string fault = CheckGameRecord(*g.GetGameRecord(), 15);
        if (!fault.empty())
            faults.push_back(fault);
    };
    game.NewGame(true);
    host.RunPosted();
    for (const std::string& fault : faults)
        ADD_FAILURE() << fault;
    EXPECT_EQ(host.nextMatches, 1);
    EXPECT_TRUE(game.Player1()->GetPoints() >= 3 || game.Player2()->GetPoints() >= 3);
}

// A challenge match that ends hands over to the challenge without the summary, its
// record finished first.
TEST_F(GameMatchTest, FinishedChallengeMatchIsRecordedBeforeTheChallengeGoesOn)
{
    TestHost host;
    BackgammonGame game(host, 0);
    // In a match to 1, the first game that scores a point ends the match.
    BackgammonRules rules = TestRules(true, true, 1, 5);
    rules.challenge = true;
    game.SetRules(rules);
    int handovers = 0;
    host.onChallenge = [&](BackgammonGame& g, int32_t local, int32_t opponent) {
        ++handovers;
        // Checked inside the callback because the order matters: looking after RunPosted could not
        // tell whether the record was finished before the handover or after it.
        EXPECT_TRUE(g.GetMatch()->HasEnded());
        EXPECT_NE(g.GetMatch()->WinnerName(), nullptr);
        EXPECT_EQ(local + opponent >= 1, true);
        // With true returned here, the test expects neither a next match nor a summary from the
        // host.
        return true;
    };
    game.NewGame(true);
    host.RunPosted();
    EXPECT_EQ(handovers, 1);
    EXPECT_EQ(host.nextMatches, 0);
    EXPECT_EQ(host.summaries, 0);
}

// What the messages pumped between computer turns may do to the running loop.
class GameLoopGuardTest : public GameMatchTest
{
protected:
    void SetUp() override
    {
        game = std::make_unique<BackgammonGame>(host, 0);
        game->SetRules(TestRules(true, true, 5, 21));
    }
    TestHost host;
    // Held by pointer so that a test can destroy the controller in the middle of its loop.
    // Declared after host, it is otherwise destroyed first.
    std::unique_ptr<BackgammonGame> game;
};

TEST_F(GameLoopGuardTest, ClicksEditsAndNewGameDuringTheLoopNeitherPlayNorNest)
{
    int pumps = 0;
    host.onPump = [&]() {
        ++pumps;
        game->MoveClick(TestHost::PointX(12), TestHost::kPointY, true);
        game->EditBoardClick(TestHost::PointX(12), TestHost::kPointY, true);
        EXPECT_FALSE(game->Player1()->IsLifting());
        EXPECT_FALSE(game->Player2()->IsLifting());
        // Asks for a new game while the loop is running, once, at the third pump.
        if (pumps == 3)
            game->NewGame(true);
    };
    game->NewGame(true);
    // More than three pumps show that the running loop carried on after the NewGame call made
    // inside it.
    EXPECT_GT(pumps, 3);
    EXPECT_EQ(game->MaxLoopDepth(), 1);
    EXPECT_FALSE(game->IsBusy());
    host.onPump = nullptr;
    host.RunPosted();
    EXPECT_EQ(game->MaxLoopDepth(), 1);
    EXPECT_EQ(host.nextMatches, 1);
    // Had the inner NewGame slipped an extra game into the record, these two counts would differ.
    EXPECT_EQ(game->GetMatch()->GameCount(), game->GamesPlayed());
}

TEST_F(GameLoopGuardTest, RetiredDuringTheLoopPlaysNoMore)
{
    // -1 means not retired yet. It makes Retire run once, and the comparison below fails if the
    // sixth turn never came.
    int turnsAtRetire = -1;
    host.onPump = [&]() {
        if (turnsAtRetire < 0 && game->GetTurnCount() >= 6) {
            turnsAtRetire = game->GetTurnCount();
            game->Retire();
        }
    };
    game->NewGame(true);
    EXPECT_EQ(game->GetTurnCount(), turnsAtRetire);
    EXPECT_TRUE(game->IsRetired());
    // Work posted before the retirement must not start play again either.
    host.RunPosted();
    EXPECT_EQ(game->GetTurnCount(), turnsAtRetire);
}

TEST_F(GameLoopGuardTest, QuitStopsTheLoopAfterThePump)
{
    host.onPump = [&]() {
        if (game->GetTurnCount() >= 4)
            host.quit = true;
    };
    game->NewGame(true);
    // The count stands at 4 when the pump sets quit, so a loop that looked at quit any later would
    // have played a fifth turn.
    EXPECT_EQ(game->GetTurnCount(), 4);
    EXPECT_FALSE(game->IsGameOver());
    EXPECT_FALSE(game->IsBusy());
}

TEST_F(GameLoopGuardTest, ControllerDestroyedDuringThePumpIsNotTouchedAgain)
{
    host.onPump = [&]() {
        // The callback belongs to the host, so it outlives the controller it destroys; the null
        // test covers a pump that comes after that.
        if (game && game->GetTurnCount() >= 5)
            game.reset();
    };
    // The controller is destroyed while this call is still on the stack, so NewGame has to return
    // without using its members.
    game->NewGame(true);
    EXPECT_EQ(game, nullptr);
    host.RunPosted();
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(host.SavedGamesFolder()) / "LastMatch0.bgm"));
}

TEST_F(GameMatchTest, RetiredControllerStopsItsTimerAndSavesItsMatch)
{
    TestHost host;
    auto game = std::make_unique<BackgammonGame>(host, 0);
    BackgammonRules rules = TestRules(false, false, 5, 7);
    rules.blitz = true;
    game->SetRules(rules);
    game->NewGame(true);
    // Without a running timer here, the empty timer list after the reset would prove nothing.
    ASSERT_EQ(host.timers.count(GameHost::kBlitzTimerId), 1u);
    game.reset();
    EXPECT_TRUE(host.timers.empty());
    const auto saved = std::filesystem::path(host.SavedGamesFolder()) / "LastMatch0.bgm";
    ASSERT_TRUE(std::filesystem::exists(saved));
    BgMatch reread;
    EXPECT_TRUE(reread.FromFile(saved.string().c_str())) << reread.LastError();
    EXPECT_TRUE(reread.HasGameInProgress());
}

class AutoSaveTest : public GameMatchTest
{
protected:
    std::filesystem::path Save(int n)
    {
        return std::filesystem::path(host.SavedGamesFolder()) / ("LastMatch" + std::to_string(n) + ".bgm");
    }
    void WriteSaves(int count)
    {
        for (int n = 0; n < count; ++n)
            std::ofstream(Save(n)) << "old " << n;
    }
    // Gives the first line of the save, or an empty string when the file cannot be opened.
    std::string Read(int n)
    {
        std::ifstream in(Save(n));
        std::string text;
        std::getline(in, text);
        return text;
    }
    // The match is saved when the local controller goes out of scope, so the rotation has happened
    // by the time this returns. With two human players the game simply waits after NewGame.
    void PlayAndRetire()
    {
        BackgammonGame game(host, 0);
        game.SetRules(TestRules(false, false, 5, 7));
        game.NewGame(true);
    }

    TestHost host{"autosave"};
};

TEST_F(AutoSaveTest, NineSavesBecomeTenWithTheNewestFirst)
{
    WriteSaves(9);
    PlayAndRetire();
    // Slots 0 to 8 have moved to 1 to 9, so slot 1 reads "old 0" and slot 9 reads "old 8".
    for (int n = 1; n <= 9; ++n)
        EXPECT_EQ(Read(n), "old " + std::to_string(n - 1)) << n;
    EXPECT_NE(Read(0).substr(0, 3), "old");
}

TEST_F(AutoSaveTest, TenSavesDropTheOldest)
{
    WriteSaves(10);
    PlayAndRetire();
    EXPECT_EQ(Read(9), "old 8");
    EXPECT_EQ(Read(1), "old 0");
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(host.SavedGamesFolder()))
        ++files;
    // "old 9" is gone and the new match took slot 0; an eleventh file would mean the oldest was
    // moved on instead of dropped.
    EXPECT_EQ(files, 10);
}

TEST_F(AutoSaveTest, FailedRotationKeepsTheNewestEarlierSave)
{
    WriteSaves(3);
    // A folder in place of the oldest save cannot be deleted: the rotation stops.
    std::filesystem::create_directories(Save(9) / "inside");
    PlayAndRetire();
    // Nothing may have moved when the rotation fails, and the new match must not be written over
    // slot 0.
    EXPECT_EQ(Read(0), "old 0");
    EXPECT_EQ(Read(1), "old 1");
    const std::string newest = (std::filesystem::path(host.SavedGamesFolder()) / "LastMatch0.bgm").string();
    EXPECT_TRUE(host.SawStatus("This match could not be saved as \"" + newest +
                               "\": the earlier saves there (LastMatch0.bgm to LastMatch9.bgm) could not be "
                               "moved along."));
}

TEST_F(AutoSaveTest, RotationMovesEveryFileOneUp)
{
    WriteSaves(2);
    EXPECT_TRUE(BackgammonGame::RotateLastMatches(host.SavedGamesFolder()));
    // Rotation just makes room: slot 0 stays empty until a save fills it.
    EXPECT_FALSE(std::filesystem::exists(Save(0)));
    EXPECT_EQ(Read(1), "old 0");
    EXPECT_EQ(Read(2), "old 1");
}

} // namespace
