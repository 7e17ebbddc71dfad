/*
 * Checks a backgammon player object against a real board, cube and game record, with a test host
 * standing in for the screen. The fixture links a human called Zed (player 0) and a computer
 * called Robot (player 1) as opponents, so an action on one can be observed on the other, in the
 * shared record, and in the status lines and boxes the host collects. Time comes from a virtual
 * clock that the tests advance by hand. Parameterised suites build lone players to test engine
 * choice, step distances and loading from a document chunk.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bg/board/cube.h"
#include "bg/play/character.h"
#include "bg/records/bggame.h"
#include "common/idf.h"
#include "tests/bg/board_support.h"
#include "tests/bg/testhost.h"

namespace {

// Two players on a drawn board with a cube, without a controller.
class CharacterTest : public ::testing::Test
{
protected:
    CharacterTest()
    {
        board.SetCube(std::make_unique<Cube>());
        Attach(*red, 0);
        Attach(*white, 1);
        red->SetOpponent(white.get());
        white->SetOpponent(red.get());
        red->SetLocal(true);
    }
    void Attach(Character& player, PlayerId id)
    {
        player.Attach(&host, &board, id, id, nullptr);
        player.SetGameRecord(&record);
    }
    // The cast yields null when the board has no cube or one of another type, so call this only
    // while a Cube is set.
    Cube& TheCube() { return *dynamic_cast<Cube*>(board.GetCube()); }

    // Members are built in this order and destroyed in reverse: the clock exists before anything
    // that may read it, and the players go before the board, host and record they were given.
    VirtualClock clock;
    TestHost host{"character"};
    Board board{BoardAtlas, nullptr};
    BgGame record{nullptr, 1};
    std::unique_ptr<Character> red = std::make_unique<Character>("Zed", true, 0, 0, Hard);
    std::unique_ptr<Character> white = std::make_unique<Character>("Robot", false, 1, 1, Hardest);
};

struct LevelCase
{
    int32_t level;
    const char* engine;
};

class CharacterLevelTest : public ::testing::TestWithParam<LevelCase>
{
};

TEST_P(CharacterLevelTest, EachLevelGetsItsEngine)
{
    const Character player("P", false, 0, 0, GetParam().level);
    EXPECT_STREQ(player.EngineName(), GetParam().engine);
    EXPECT_EQ(player.GetRating(), 1500);
}

// Of these levels only 1 selects the basic engine. Level 42, far outside the others, shows that an
// unknown number still yields a usable engine.
INSTANTIATE_TEST_SUITE_P(Levels, CharacterLevelTest,
                         ::testing::Values(LevelCase{0, "RefinedBasicEngine"}, LevelCase{1, "BasicEngine"},
                                           LevelCase{2, "RefinedBasicEngine"},
                                           LevelCase{3, "RefinedBasicEngine"},
                                           LevelCase{42, "RefinedBasicEngine"}));

TEST_F(CharacterTest, MessageGoesThroughTheEngineFirst)
{
    red->ShowMessage(1007, red->GetName());
    EXPECT_EQ(host.LastStatus(), "Sorry Zed, you can't move!");
    // The Refined engine has a remark of its own, even for a human using it.
    white->ShowMessage(1007, white->GetName());
    EXPECT_EQ(host.LastStatus(), "I can't move!");
    // This text takes no name, so null is passed; 1011 below puts the given name into its
    // sentence.
    white->ShowMessage(1009, nullptr);
    EXPECT_EQ(host.LastStatus(), "You gotta play from the bar first.");
    white->ShowMessage(1011, "Robot");
    EXPECT_EQ(host.LastStatus(), "Robot wins this game!");
}

TEST_F(CharacterTest, DoubleIsRefusedWithItsReason)
{
    EXPECT_TRUE(red->CanDouble());
    TheCube().Double(1); // white doubled: red holds the cube
    EXPECT_FALSE(white->CanDouble());
    EXPECT_EQ(white->GetRefusalId(), 1023);
    EXPECT_TRUE(red->CanDouble());
    // The first double left the cube at 2, so five more take it through 4, 8, 16 and 32 to 64.
    // There even the holder is refused, with reason 1024 instead of the 1023 given to a player who
    // does not hold the cube.
    for (int i = 0; i < 5; ++i)
        TheCube().Double(TheCube().GetOwner() == 0 ? 1 : 0);
    ASSERT_EQ(TheCube().Value(), 64);
    const PlayerId holder = TheCube().GetOwner();
    Character& owner = holder == 0 ? *red : *white;
    EXPECT_FALSE(owner.CanDouble());
    EXPECT_EQ(owner.GetRefusalId(), 1024);
    // Removing the cube comes last because TheCube() dereferences it.
    board.SetCube(nullptr);
    EXPECT_FALSE(red->CanDouble());
}

TEST_F(CharacterTest, CubeResponsesRecordTheirEventsAndMoveTheCube)
{
    // The response is applied to the player who doubled, while the answer is the opponent's: red
    // doubles, so the status line names Robot as accepting. The event stores half of the resulting
    // value, here 1 for a cube at 2.
    red->ApplyCubeResponse(CubeTake);
    EXPECT_EQ(host.LastStatus(), "Robot accepts the cube at 2.");
    EXPECT_EQ(TheCube().Value(), 2);
    EXPECT_EQ(record.EventTypeAt(record.RecordCount() - 1), CubeDoubled);
    EXPECT_EQ(record.GetRecord(record.RecordCount() - 1)->GetValue(), 1);
    ASSERT_EQ(host.boxes.size(), 1u); // the human doubler sees the box
    // White doubles from 2 to 4 and Zed beavers at once, giving 8. The event holds 4, the value
    // between those two steps.
    white->ApplyCubeResponse(CubeBeaver);
    EXPECT_EQ(host.LastStatus(), "Zed beavers the cube at 8.");
    EXPECT_EQ(TheCube().Value(), 8);
    EXPECT_EQ(record.EventTypeAt(record.RecordCount() - 1), CubeBeavered);
    EXPECT_EQ(record.GetRecord(record.RecordCount() - 1)->GetValue(), 4);
    EXPECT_EQ(host.boxes.size(), 1u); // a computer doubler sees none
    white->ApplyCubeResponse(CubePass);
    EXPECT_EQ(host.LastStatus(), "Zed declines the cube and resigns.");
    EXPECT_TRUE(white->IsWonByResignation());
    EXPECT_TRUE(white->HasWon());
    EXPECT_EQ(host.boxes.size(), 2u); // a pass is always shown
}

TEST_F(CharacterTest, HumanAnswersTheOfferThroughTheDialog)
{
    // The host answers cube offers from this queue, so the reply must be in it before the question
    // is asked. The offer quotes the value after the double, 2 for a cube still at 1.
    host.cubeAnswers.push_back(CubePass);
    EXPECT_EQ(red->GetCubeResponse(TheCube()), CubePass);
    ASSERT_EQ(host.offers.size(), 1u);
    EXPECT_EQ(host.offers[0], "Robot offers you the cube at 2\nDo you accept?");
}

TEST_F(CharacterTest, ResignationGivesLevelTimesTheCubeOnlyToAComputer)
{
    TheCube().Double(0);
    TheCube().Double(1);
    ASSERT_EQ(TheCube().Value(), 4);
    // Resigning at level 2 with the cube at 4 gives the opponent 2 x 4 = 8 points.
    EXPECT_TRUE(red->Resign(2));
    EXPECT_EQ(white->GetPoints(), 8);
    EXPECT_EQ(white->GetLastResignationValue(), 8);
    EXPECT_TRUE(white->HasWon());
    EXPECT_EQ(record.EventTypeAt(record.RecordCount() - 1), GameResigned);
    // To a human nothing happens.
    const int events = record.RecordCount();
    EXPECT_FALSE(white->Resign(1));
    EXPECT_EQ(red->GetPoints(), 0);
    EXPECT_EQ(record.RecordCount(), events);
}

TEST_F(CharacterTest, ClockCountsTheTurnAndMarksTheLossAtTheLimit)
{
    red->SetTimed(true);
    red->SetTimeLimit(1);
    red->ShowLabel(true);
    red->PlaceLabel(10, 100, false);
    EXPECT_EQ(red->LabelText(), "0 - Zed - 1:00");
    // The flag mirrors the label: the clock moves from the last place to the first.
    red->PlaceLabel(600, 100, true);
    EXPECT_EQ(red->LabelText(), "1:00 - Zed - 0");
    red->StartClock();
    // The limit is one minute and the clock advances in milliseconds. After 15500 the whole
    // seconds used are 15, while the 44.5 seconds left are shown as 0:44, so the two displayed
    // figures need not add up to 60.
    platform::AdvanceVirtualClock(15500);
    red->StopClock();
    EXPECT_EQ(red->GetClockUsed(), 15);
    EXPECT_EQ(red->LabelText(), "0:44 - Zed - 0");
    // Pacing waits are not charged.
    red->StartClock();
    red->Wait(10);
    red->TickClock();
    EXPECT_EQ(red->GetClockUsed(), 15);
    EXPECT_FALSE(red->HasLostOnTime());
    // 15.5 seconds already used plus 50 more pass the limit. The time used is held at 60 and does
    // not run on to 65, and setting it directly to 61 is capped the same way.
    platform::AdvanceVirtualClock(50000);
    red->TickClock();
    EXPECT_TRUE(red->HasLostOnTime());
    EXPECT_EQ(red->GetClockUsed(), 60);
    EXPECT_EQ(red->LabelText(), "0:00 - Zed - 0");
    red->SetClockUsed(61);
    EXPECT_EQ(red->GetClockUsed(), 60);
}

TEST_F(CharacterTest, UntimedLabelHasNoClock)
{
    white->PlaceLabel(10, 100, false);
    white->AddPoints(3);
    EXPECT_EQ(white->LabelText(), "3 - Robot");
}

struct DistanceCase
{
    // Positions count in the mover's direction from -1, the bar, to 24, off the board. A step from
    // 20 to 26 therefore covers 4 and wastes the 2 beyond 24.
    int from;
    int to;
    int traversed;
    int wasted;
};

class CharacterDistanceTest : public ::testing::TestWithParam<DistanceCase>
{
};

TEST_P(CharacterDistanceTest, StepLengthAndOvershoot)
{
    Character player("P", true, 0, 0, Hard);
    player.CountDistance(GetParam().from, GetParam().to);
    EXPECT_EQ(player.GetDistanceTraversed(), GetParam().traversed);
    EXPECT_EQ(player.GetDistanceWasted(), GetParam().wasted);
}

INSTANTIATE_TEST_SUITE_P(Steps, CharacterDistanceTest,
                         ::testing::Values(DistanceCase{-1, 3, 4, 0}, DistanceCase{5, 9, 4, 0},
                                           DistanceCase{20, 24, 4, 0}, DistanceCase{20, 26, 4, 2}));

TEST_F(CharacterTest, PositionQueriesOfTheStartPosition)
{
    EXPECT_EQ(red->PipCount(), 167);
    EXPECT_EQ(white->PipCount(), 167);
    EXPECT_EQ(red->WinningChance(), 50);
    EXPECT_EQ(red->CheckersInPlay(), 15);
    EXPECT_EQ(red->BorneOff(), 0);
    EXPECT_EQ(red->RearmostPoint(), 0);
    EXPECT_EQ(red->HomePointsMade(), 1);
    EXPECT_EQ(red->OpenHomePoints(), 5);
    // With one of six entry points closed, at least one die enters in 35 of 36 rolls (97%), and
    // both do in 25 of 36 (69%).
    EXPECT_EQ(red->EntryChance(), 97);
    EXPECT_EQ(red->DoubleEntryChance(), 69);
    EXPECT_EQ(red->Wasted(), 0);
    EXPECT_STREQ(red->StrategyName(board), "Middle Game");
    EXPECT_EQ(Character::PointName(board.GetPoint(-1, 0), 0), "bar");
    EXPECT_EQ(Character::PointName(board.GetPoint(24, 0), 0), "off");
    EXPECT_EQ(Character::PointName(board.GetPoint(11, 0), 0), "12");
}

TEST_F(CharacterTest, EntryChanceFollowsTheOpponentsOpenPoints)
{
    // With n open points, one checker enters with chance 1 - ((6 - n) / 6)^2 and two enter with (n
    // / 6)^2, rounded to the nearest percent. For n = 2 that is 20/36 = 56 and 4/36 = 11.
    constexpr int kOne[7] = {0, 31, 56, 75, 89, 97, 100};
    constexpr int kTwo[7] = {0, 3, 11, 25, 44, 69, 100};
    for (int open = 0; open <= 6; ++open) {
        // A new view for each count matters: fewer points are closed each time round, so an old
        // view would keep points closed that should now be open.
        MoverView view; // red's view: white's home is red's positions 0-5
        for (int p = 0; p < 6 - open; ++p)
            view.points[p] = -2;
        view.points[12] = 3;
        SetView(board, view, 0);
        EXPECT_EQ(red->EntryChance(), kOne[open]) << open;
        EXPECT_EQ(red->DoubleEntryChance(), kTwo[open]) << open;
    }
}

TEST_F(CharacterTest, ForfeitCountsTheUnplayedDiceAndSaysWhetherAnythingWasPlayed)
{
    // A double gives four moves, and forfeiting before any is played counts all four as unused. In
    // the second round one 2 has been used, so three more are added to the running total and the
    // message speaks of completing the move.
    board.GetDice().SetDice(2, 2);
    red->ForfeitRemainingMoves(true);
    EXPECT_EQ(host.LastStatus(), "Sorry Zed, you can't move!");
    EXPECT_EQ(red->GetDiceUnused(), 4);
    EXPECT_EQ(board.GetDice().MovesLeft(), 0);
    board.GetDice().SetDice(2, 2);
    board.GetDice().UseDie(2);
    red->ForfeitRemainingMoves(true);
    EXPECT_EQ(host.LastStatus(), "Sorry Zed, you can't complete your move!");
    EXPECT_EQ(red->GetDiceUnused(), 4 + 3);
}

TEST_F(CharacterTest, CompositeMoveTakesTheLargerDieFirstWhenBothOrdersWork)
{
    // Both 0-1-4 and 0-3-4 are open here, so the result shows which order is preferred. A distance
    // of 5 cannot be made from 1 and 3, which yields kNoPlay and not a partial play.
    board.GetDice().SetDice(1, 3);
    const PackedMove play = red->FindCompositeMove(board.GetPoint(0, 0), board.GetPoint(4, 0), 4);
    ASSERT_NE(play, kNoPlay);
    EXPECT_EQ(play & 0xFF, 0x80u);     // from position 0 with die 2, the 3
    EXPECT_EQ((play >> 8) & 0xFF, 3u); // then from 3 with die 1
    EXPECT_EQ(red->FindCompositeMove(board.GetPoint(0, 0), board.GetPoint(5, 0), 5), kNoPlay);
}

// A computer on the bar against a closed board may double first, but does not roll.
TEST_F(CharacterTest, BlockedComputerDoesNotRoll)
{
    MoverView view; // white's view
    for (int p = 0; p < 6; ++p)
        view.points[p] = -2;
    view.bar = 1;
    view.points[20] = 14;
    SetView(board, view, 1);
    BackgammonRules rules;
    // With this option off, the computer's decision not to roll is shown not to depend on it.
    rules.noRollWhenBlocked = false;
    rules.soundEffects = false;
    white->SetRules(&rules);
    red->SetRules(&rules);
    EXPECT_FALSE(white->TakeTurn(true));
    EXPECT_TRUE(host.SawStatus("I'm blocked"));
    EXPECT_EQ(board.GetDice().MovesLeft(), 0);
    const BgBoard* last = record.GetRecord(record.RecordCount() - 1);
    ASSERT_NE(last, nullptr);
    ASSERT_NE(last->GetAnnotation(), nullptr);
    EXPECT_STREQ(last->GetAnnotation(), "Robot can't move.");
}

TEST_F(CharacterTest, ComputerWithOneLegalPlayPlaysIt)
{
    // Playing the 1 first would land on 11, held by two opposing checkers, so the checker must go
    // 10 to 16 and then 16 to 17. The final check looks for it on 17 with both dice used.
    MoverView view; // white: one checker, only the 6 then the 1 playable
    view.points[10] = 1;
    view.points[11] = -2;
    view.points[22] = -13;
    SetView(board, view, 1);
    board.GetDice().SetDice(6, 1);
    EXPECT_FALSE(white->PlayEngineMove());
    EXPECT_EQ(board.GetPoint(17, 1)->GetCount(), 1);
    EXPECT_EQ(board.GetDice().MovesLeft(), 0);
}

struct ChunkCase
{
    const char* type;
    const char* name; // null: missing
    bool loads;
};

class CharacterChunkTest : public ::testing::TestWithParam<ChunkCase>
{
};

TEST_P(CharacterChunkTest, PlayerChunkLoadsOnlyAKnownTypeWithAName)
{
    IDF document;
    IDF::Chunk* chunk = document.Root();
    ASSERT_NE(chunk, nullptr);
    chunk->SetStringAttribute("type", GetParam().type);
    if (GetParam().name)
        chunk->SetStringAttribute("name", GetParam().name);
    // An unknown colour must not make the load fail: the first two rows carry it too and still
    // load.
    chunk->SetStringAttribute("colour", "purple");
    // A new player does not start with a rating of -1, so finding -1 after a refused load proves
    // that the numbers are read even when the type or name is rejected.
    Character player("Old", false, 0, 0, Hard);
    EXPECT_EQ(player.Load(chunk), GetParam().loads);
    // Missing rating and points read as -1 whatever else happened.
    EXPECT_EQ(player.GetRating(), -1);
    EXPECT_EQ(player.GetPoints(), -1);
}

INSTANTIATE_TEST_SUITE_P(Chunks, CharacterChunkTest,
                         ::testing::Values(ChunkCase{"HUMAN", "Ann", true}, ChunkCase{"bot", "Bob", true},
                                           ChunkCase{"alien", "Cy", false},
                                           ChunkCase{"human", nullptr, false}));

TEST(CharacterChunkRoundTrip, SavedPlayerReadsBack)
{
    Character saved("Zed", true, 0, 0, Hard);
    saved.SetLocal(true);
    saved.SetPoints(4);
    saved.SetRating(1620);
    IDF document;
    ASSERT_TRUE(saved.Save(document.Root(), nullptr));
    // The reader starts as a computer in the other seat with another name and engine, so the
    // matches below come from the document and not from its own starting values.
    Character read("x", false, 1, 1, Hardest);
    ASSERT_TRUE(read.Load(document.Root()));
    EXPECT_STREQ(read.GetName(), "Zed");
    EXPECT_TRUE(read.IsHuman());
    EXPECT_TRUE(read.IsLocal());
    EXPECT_EQ(read.GetPoints(), 4);
    EXPECT_EQ(read.GetRating(), 1620);
    EXPECT_STREQ(read.EngineName(), "BasicEngine");
}

} // namespace
