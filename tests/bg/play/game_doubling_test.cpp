/*
 * Exercises the doubling cube, resignation and the Crawford rule through a whole BackgammonGame
 * with scripted answers. Start puts up a position with no roll made; the test then clicks the cube
 * or calls the game directly. Replies to offers and resignation levels are set on the TestHost
 * before the call that needs them, and the resulting messages, records and points are compared.
 * After a game ends, the next one waits for the host's RunPosted.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bg/play/backgammongame.h"
#include "bg/play/character.h"
#include "bg/records/bggame.h"
#include "bg/records/bgmatch.h"
#include "tests/bg/board_support.h"
#include "tests/bg/testhost.h"

namespace {

MoverView StartView()
{
    MoverView view;
    view.points[0] = 2;
    view.points[11] = 5;
    view.points[16] = 3;
    view.points[18] = 5;
    view.points[5] = -5;
    view.points[7] = -3;
    view.points[12] = -5;
    view.points[23] = -2;
    return view;
}

// Player 1 far ahead in the race: a computer opponent passes a double.
MoverView RunawayView()
{
    MoverView view;
    // Player 1 needs 15 pips, one for each checker; the opponent needs 45, three for each checker
    // on index 2.
    view.points[23] = 15;
    view.points[2] = -15;
    return view;
}

class GameDoublingTest : public ::testing::Test
{
protected:
    // The side to move has not rolled yet.
    void Start(bool computerOpponent, const MoverView& view, bool player2ToMove = false,
               const char* sameName = nullptr)
    {
        BackgammonRules rules = TestRules(false, computerOpponent, 5, 11);
        rules.manualDice = true;
        if (sameName) {
            rules.SetPlayer1Name(sameName);
            rules.SetPlayer2Name(sameName);
        }
        game = std::make_unique<BackgammonGame>(host, 0);
        game->SetRules(rules);
        game->NewGame(false);
        game->StartNewMatchOrGame(false);
        board = game->GetBoard();
        SetView(*board, view, 0);
        // Blank dice mean that the turn has no roll yet. Doubling belongs to this stage: once dice
        // are set, OfferDouble makes no offer.
        board->GetDice().Blank(false);
        game->ResumeAfterLoad(player2ToMove ? game->Player2() : game->Player1());
        if (expectHumanToAct) {
            ASSERT_TRUE(game->HumanMustAct());
        }
        cube = dynamic_cast<Cube*>(board->GetCube());
        ASSERT_NE(cube, nullptr);
    }
    void ClickCube() { game->MoveClick(cube->X() + 1, cube->Y() + 1, true); }
    // Needs at least one record, since the index is the count minus one.
    int32_t LastEvent() const
    {
        const BgGame* record = game->GetGameRecord();
        return record->EventTypeAt(record->RecordCount() - 1);
    }
    const BgBoard* LastRecord() const
    {
        const BgGame* record = game->GetGameRecord();
        return record->GetRecord(record->RecordCount() - 1);
    }

    // Set to false before Start when the computer is to move, because ResumeAfterLoad has then
    // already played its turn by the time of the check.
    bool expectHumanToAct = true;
    VirtualClock clock;
    TestHost host{"doubling"};
    std::unique_ptr<BackgammonGame> game;
    Board* board = nullptr;
    Cube* cube = nullptr;
};

TEST_F(GameDoublingTest, ComputerTakesAnEvenDouble)
{
    Start(true, StartView());
    ClickCube();
    EXPECT_EQ(host.LastStatus(), "Robot accepts the cube at 2.");
    EXPECT_EQ(cube->Value(), 2);
    EXPECT_EQ(cube->GetOwner(), Cube::kPlayer2);
    EXPECT_EQ(LastEvent(), CubeDoubled);
    // The record keeps the value from before the double, 1, while the cube already shows 2. A
    // beaver is recorded the same way, with 2 in the record and 4 on the cube.
    EXPECT_EQ(LastRecord()->GetValue(), 1);
    ASSERT_FALSE(host.boxes.empty());
    EXPECT_EQ(host.boxes.back(), "Doubling...|Robot accepts the cube at 2.");
    // Still player 1's turn, still to roll; the cube is now the opponent's.
    EXPECT_TRUE(game->HumanMustAct());
    EXPECT_EQ(game->PlayerToMove(), game->Player1());
    ClickCube();
    EXPECT_EQ(host.LastStatus(), "Your opponent holds the cube");
    EXPECT_EQ(cube->Value(), 2);
}

TEST_F(GameDoublingTest, ComputerPassesAndTheGameGoesToTheDoubler)
{
    Start(true, RunawayView());
    ClickCube();
    EXPECT_TRUE(host.SawStatus("Robot declines the cube and resigns."));
    EXPECT_TRUE(game->IsGameOver());
    // A pass costs the stake from before the double, so the doubler gets 1 point and not the 2
    // offered.
    EXPECT_EQ(game->Player1()->GetPoints(), 1);
    EXPECT_EQ(game->Player2()->GetPoints(), 0);
    const BgGame* finished = game->GetMatch()->GetGame(0);
    ASSERT_NE(finished, nullptr);
    EXPECT_EQ(finished->EventTypeAt(finished->RecordCount() - 1), CubePassed);
    // Paused until the next game is set up.
    EXPECT_TRUE(game->IsPaused());
    host.RunPosted();
    EXPECT_FALSE(game->IsPaused());
    // The count is still 1 although the next game is under way.
    EXPECT_EQ(game->GetMatch()->GameCount(), 1);
    EXPECT_TRUE(game->IsPlaying());
}

// The computer, 10 percent ahead in a race (a 70 percent chance), doubles; the human passes.
TEST_F(GameDoublingTest, ComputerDoublesAndTheHumanPasses)
{
    MoverView view;
    view.points[14] = 10; // player 1: 100 pips, five off
    view.points[5] = -15; // the computer: 90 pips
    // Queued before Start, because the computer makes its offer inside Start, while
    // ResumeAfterLoad runs.
    host.cubeAnswers.push_back(CubePass);
    expectHumanToAct = false;
    // The computer is to move without a roll: ResumeAfterLoad plays its turn at once.
    Start(true, view, true);
    ASSERT_EQ(host.offers.size(), 1u);
    EXPECT_EQ(host.offers[0], "Robot offers you the cube at 2\nDo you accept?");
    EXPECT_TRUE(game->IsGameOver());
    EXPECT_EQ(game->Player2()->GetPoints(), 1);
    EXPECT_EQ(game->Player1()->GetPoints(), 0);
    const BgGame* finished = game->GetMatch()->GetGame(0);
    ASSERT_NE(finished, nullptr);
    const BgBoard* last = finished->GetRecord(finished->RecordCount() - 1);
    EXPECT_EQ(last->Type(), CubePassed);
    // The record of the pass names the doubler, not the human who passed.
    EXPECT_STREQ(last->GetPlayerName(), "Robot");
    EXPECT_TRUE(game->IsPaused());
    host.RunPosted();
    EXPECT_FALSE(game->IsPaused());
}

TEST_F(GameDoublingTest, HumanBeaversTheCube)
{
    Start(false, StartView());
    host.cubeAnswers.push_back(CubeBeaver);
    game->OfferDouble();
    ASSERT_EQ(host.offers.size(), 1u);
    EXPECT_EQ(host.offers[0], "Bashful offers you the cube at 2\nDo you accept?");
    EXPECT_TRUE(host.offerBeaver);
    // Bashful's offer takes the cube from 1 to 2, and Dopey's beaver turns it once more to 4.
    EXPECT_EQ(cube->Value(), 4);
    EXPECT_EQ(host.LastStatus(), "Dopey beavers the cube at 4.");
    EXPECT_EQ(LastEvent(), CubeBeavered);
    EXPECT_EQ(LastRecord()->GetValue(), 2);
}

TEST_F(GameDoublingTest, MenuDoubleIsMadeByTheHumanWhoseTurnItIs)
{
    Start(false, StartView(), true);
    // No answer is queued here, and the offer ends as a take. Player 2 is to move, so Dopey
    // doubles and Bashful is asked.
    game->OfferDouble();
    ASSERT_EQ(host.offers.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(host.offers[0].rfind("Dopey offers you", 0), 0u);
    EXPECT_EQ(host.LastStatus(), "Bashful accepts the cube at 2.");
    // The taker holds the cube.
    EXPECT_EQ(cube->GetOwner(), Cube::kPlayer1);
}

TEST_F(GameDoublingTest, PassScoresTheDoublerBySideEvenWithEqualNames)
{
    // With both players named Same, a name cannot tell who doubled, so the point has to follow the
    // side. Player 2 is to move and therefore doubles.
    Start(false, StartView(), true, "Same");
    host.cubeAnswers.push_back(CubePass);
    game->OfferDouble();
    EXPECT_TRUE(game->IsGameOver());
    EXPECT_EQ(game->Player2()->GetPoints(), 1);
    EXPECT_EQ(game->Player1()->GetPoints(), 0);
    EXPECT_TRUE(game->IsPaused());
}

TEST_F(GameDoublingTest, NoDoubleOnceRolledOrBeyondSixtyFour)
{
    Start(false, StartView());
    // Six doublings take the cube from 1 to 64.
    for (int i = 0; i < 6; ++i)
        cube->Double(Cube::kPlayer2);
    ASSERT_EQ(cube->Value(), 64);
    ClickCube();
    EXPECT_EQ(host.LastStatus(), "You can't double beyond 64!");
    // Reset takes the cube off its limit, so that the roll is what stands in the way of the second
    // offer.
    cube->Reset();
    board->GetDice().SetDice(3, 1);
    game->OfferDouble();
    EXPECT_TRUE(host.offers.empty());
}

// Pairs a resignation level with the points it brings the opponent: level 3 with the cube at 2
// gives 6.
struct ResignCase
{
    int level;
    int32_t points; // with the cube at 2
};

// The WithParamInterface mix-in adds a parameter to the existing fixture, so Start and its helpers
// are reused while the tests of GameDoublingTest stay without one.
class ResignTest : public GameDoublingTest, public ::testing::WithParamInterface<ResignCase>
{
};

TEST_P(ResignTest, OpponentReceivesLevelTimesTheCube)
{
    Start(true, StartView());
    cube->Double(Cube::kPlayer2);
    host.resignLevel = GetParam().level;
    game->ResignGame();
    ASSERT_EQ(host.questions.size(), 1u);
    EXPECT_EQ(host.questions[0], "Sure you want to resign with the cube at 2?");
    EXPECT_TRUE(game->IsGameOver());
    // Level 3 gives 6 points in a match to 5: the score is not cut down to the match length.
    EXPECT_EQ(game->Player2()->GetPoints(), GetParam().points);
    EXPECT_EQ(game->Player1()->GetPoints(), 0);
    // The match record gets the points given by the resignation.
    EXPECT_EQ(game->GetMatch()->Player2Points(), GetParam().points);
    const BgGame* finished = game->GetMatch()->GetGame(0);
    ASSERT_NE(finished, nullptr);
    EXPECT_EQ(finished->EventTypeAt(finished->RecordCount() - 1), GameResigned);
}

INSTANTIATE_TEST_SUITE_P(Levels, ResignTest,
                         ::testing::Values(ResignCase{1, 2}, ResignCase{2, 4}, ResignCase{3, 6}));

TEST_F(GameDoublingTest, ResigningToAHumanDoesNothing)
{
    Start(false, StartView());
    // A level is ready to be handed over, so play going on shows that the human opponent is what
    // stops the resignation.
    host.resignLevel = 2;
    EXPECT_FALSE(game->MayResignGame());
    game->ResignGame();
    EXPECT_TRUE(host.questions.empty()) << "no question that would lead nowhere";
    EXPECT_TRUE(game->IsPlaying());
    EXPECT_EQ(game->Player2()->GetPoints(), 0);
    // Against a computer resigning is open, but level 0 gives nothing up and play goes on.
    host.resignLevel = 0;
    Start(true, StartView());
    game->ResignGame();
    EXPECT_TRUE(game->IsPlaying());
}

TEST_F(GameDoublingTest, ConcedingTheMatchToAComputerGivesItWhatItLacks)
{
    Start(true, StartView());
    // Player 2 has 2 of the 5 points needed, so conceding adds 3.
    game->Player2()->SetPoints(2);
    const auto currentGame = std::filesystem::path(host.TempFolder()) / "CurrentGame.bgm";
    // The temporary stream is closed at the end of this statement, so the file is fully written
    // before ResignMatch, which has to delete it.
    std::ofstream(currentGame) << "saved";
    game->ResignMatch();
    EXPECT_EQ(game->Player2()->GetPoints(), 5);
    EXPECT_TRUE(game->IsMatchEnded());
    EXPECT_FALSE(std::filesystem::exists(currentGame));
    EXPECT_EQ(host.nextMatches, 1);
    ASSERT_NE(game->GetMatch()->WinnerName(), nullptr);
    EXPECT_STREQ(game->GetMatch()->WinnerName(), "Robot");
    EXPECT_TRUE(game->GetMatch()->HasEnded());
}

TEST_F(GameDoublingTest, ConcedingTheMatchToAHumanEndsItWithoutAWinner)
{
    Start(false, StartView());
    game->ResignMatch();
    // Against a human no points are handed out and no winner is named, yet the match still counts
    // as ended.
    EXPECT_EQ(game->Player2()->GetPoints(), 0);
    EXPECT_TRUE(game->IsMatchEnded());
    EXPECT_EQ(host.nextMatches, 1);
    EXPECT_EQ(game->GetMatch()->WinnerName(), nullptr);
    EXPECT_TRUE(game->GetMatch()->HasEnded());
}

// Match to 5: the game after a player reaches 4 is the Crawford game, however it
// ends; the trailer may double again in the game after it.
TEST_F(GameDoublingTest, CrawfordGameRefusesTheTrailerOnce)
{
    Start(true, StartView());
    Character* human = game->Player1();
    Character* computer = game->Player2();
    human->SetPoints(3);
    // A single win with the cube at 1 takes the human from 3 to 4, one point short of the match,
    // which makes the next game the Crawford game.
    game->EndGame(EndSingle, -1, human);
    ASSERT_EQ(human->GetPoints(), 4);
    host.RunPosted();
    ASSERT_TRUE(game->HumanMustAct());
    // The answer depends on the player asked about: true for the trailer, who is barred from
    // doubling, and false for the leader.
    EXPECT_TRUE(game->IsCrawfordGame(computer));
    EXPECT_FALSE(game->IsCrawfordGame(human));
    EXPECT_FALSE(computer->CanDouble());
    EXPECT_EQ(computer->GetRefusalId(), 1027);
    EXPECT_EQ(host.MessageText(1027), "You can't turn the cube : Crawford rule applies!");

    // The Crawford game is resigned: it still counts as played.
    host.resignLevel = 1;
    game->ResignGame();
    ASSERT_EQ(computer->GetPoints(), 1);
    host.RunPosted();
    EXPECT_TRUE(game->IsCrawfordGamePlayed());
    EXPECT_FALSE(game->IsCrawfordGame(computer));
    // Whatever the first turn of the new game did with the cube, from the centre the
    // trailer may double again.
    auto* cubeNow = dynamic_cast<Cube*>(game->GetBoard()->GetCube());
    ASSERT_NE(cubeNow, nullptr);
    cubeNow->Reset();
    EXPECT_TRUE(computer->CanDouble()) << computer->GetRefusalId();
}

} // namespace
