/*
 * Checks which checker moves a board accepts and what playing them does to points, bar, tray, dice
 * and hit counts. Positions are written from the mover's side: 0 to 23 in the direction of play,
 * positive counts for the mover's checkers and negative ones for the opponent's, with checkers
 * left out of a view counted as borne off. A table of single moves is run for both players through
 * one parameterized test, and the tests after it cover whole rolls, combined moves and moves given
 * as text. Turning positions into points through GetPoint with a side lets one view serve both
 * players.
 */
#include <gtest/gtest.h>

#include "bg/board/board.h"
#include "tests/bg/board_support.h"

namespace {

constexpr int kUnchanged = Board::kOk; // the id set before each case

// One move to judge. The error id is compared for accepted moves too, since entering from the bar
// can succeed and still leave an id behind.
struct LegalityCase
{
    const char* name;
    MoverView view;
    int die1;
    int die2;
    int from; // mover's positions: -1 the bar, 24 the tray
    int to;
    bool expected;
    int expectedError;
    bool fiveCheckerLimit = false;
};

// The starting position, 15 checkers a side. The opponent's points are the mover's mirrored by 23
// minus the position, so the mover's 5 on 18 face the opponent's 5 on 5.
MoverView Standard()
{
    return ViewOf({{0, 2}, {11, 5}, {16, 3}, {18, 5}, {5, -5}, {7, -3}, {12, -5}, {23, -2}});
}

// Two checkers that can each play one die of 6-2 but never both (see the blocks).
MoverView OneDieOnly()
{
    // With 6-2 the checker on 0 is blocked on 2 and 6. The one on 10 can reach 16 or 12, but from
    // either the other die lands on the block on 18. So one die is playable, and the rules then
    // demand the 6.
    return ViewOf({{10, 1}, {0, 1}, {2, -2}, {6, -2}, {18, -2}});
}

// In the "must use both dice" case, 17 to 23 with the 6 strands the 2: 12 to 14 is blocked, and
// nothing bears off while 12 is outside home. Playing 12 to 18 with the 6 leaves 17 to 19 for the
// 2, so that step is accepted. In the bearing-off cases a 5 or 6 takes the checker from 20, which
// needs 4, but not the one on 22 while 20 is held behind it. The last three cases are refused
// without an error id, so callers cannot tell refusal from the id alone.
const LegalityCase kCases[] = {
    {"bar first", ViewOf({{5, 2}}, 1), 3, 4, 5, 8, false, Board::kBarFirst},
    {"enter on a made point", ViewOf({{5, 2}, {2, -2}}, 1), 3, 4, -1, 2, false, Board::kOpponentsPoint},
    {"enter without the die", ViewOf({{5, 2}}, 1), 3, 4, -1, 0, false, Board::kCantMoveThere},
    {"enter leaves its id", ViewOf({{5, 2}}, 1), 3, 4, -1, 2, true, Board::kCantMoveThere},
    {"enter and hit", ViewOf({{5, 2}, {3, -1}}, 1), 3, 4, -1, 3, true, Board::kCantMoveThere},
    {"onto a made point", Standard(), 5, 3, 0, 5, false, Board::kOpponentsPoint},
    {"no such die", Standard(), 5, 3, 0, 4, false, Board::kCantMoveThere},
    {"backwards", Standard(), 5, 3, 16, 11, false, Board::kCantMoveThere},
    {"ordinary step", Standard(), 5, 3, 0, 3, true, kUnchanged},
    {"bear off from outside", ViewOf({{17, 1}, {20, 2}}), 4, 2, 20, 24, false, Board::kCantBearOff},
    {"bear off exactly", ViewOf({{18, 1}, {20, 2}}), 4, 2, 20, 24, true, kUnchanged},
    {"bear off rearmost with larger", ViewOf({{20, 1}, {22, 1}}), 6, 5, 20, 24, true, kUnchanged},
    {"bear off not rearmost", ViewOf({{20, 1}, {22, 1}}), 6, 5, 22, 24, false, Board::kCantMoveThere},
    {"must use both dice", ViewOf({{17, 1}, {12, 1}, {14, -2}}), 6, 2, 17, 23, false, Board::kLargestMove},
    {"the step that lets both play", ViewOf({{17, 1}, {12, 1}, {14, -2}}), 6, 2, 12, 18, true, kUnchanged},
    {"smaller die while larger plays", OneDieOnly(), 6, 2, 10, 12, false, Board::kLargestMove},
    {"larger die when only one plays", OneDieOnly(), 6, 2, 10, 16, true, kUnchanged},
    {"doubles skip the roll rules", ViewOf({{10, 1}, {0, 1}, {2, -2}, {14, -2}, {18, -2}, {4, -2}}), 2, 2, 10,
     12, true, kUnchanged},
    {"sixth checker refused", ViewOf({{13, 1}, {18, 5}}), 5, 3, 13, 18, false, Board::kFiveCheckers, true},
    {"sixth checker without limit", ViewOf({{13, 1}, {18, 5}}), 5, 3, 13, 18, true, kUnchanged, false},
    {"the tray has no limit", ViewOf({{19, 5}, {20, 5}}), 5, 4, 19, 24, true, kUnchanged, true},
    {"from an empty point", Standard(), 5, 3, 1, 4, false, kUnchanged},
    {"from an opposing point", Standard(), 5, 3, 5, 10, false, kUnchanged},
    {"from the bar when not on it", Standard(), 5, 3, -1, 2, false, kUnchanged},
};

// Carries the case type for TEST_P. The plain tests named Legality further down do not derive from
// it.
class Legality : public ::testing::TestWithParam<LegalityCase>
{
};

} // namespace

TEST_P(Legality, CanMoveRefusesWithItsMessage)
{
    const LegalityCase& c = GetParam();
    for (const PlayerId side : {0, 1}) {
        auto board = MakeBoard(c.view, side, c.die1, c.die2);
        BoardRules rules;
        rules.fiveCheckerLimit = c.fiveCheckerLimit;
        board->ApplyRules(rules);
        // Reset right before the call, so that the id read afterwards cannot stem from setting up
        // the board.
        board->SetLastError(Board::kOk);
        const bool result =
            board->CanMove(board->GetPoint(c.from, side), board->GetPoint(c.to, side), side, side, true);
        EXPECT_EQ(result, c.expected) << c.name << " side " << side;
        EXPECT_EQ(board->GetLastError(), c.expectedError) << c.name << " side " << side;
    }
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique, so
// "bar first" becomes "bar_first". Two case names that differ only in punctuation would clash.
INSTANTIATE_TEST_SUITE_P(Cases, Legality, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});

TEST(Legality, OneMoveLeftAndFourteenOffSkipTheRollRules)
{
    // After the first die is used only the single step counts.
    auto board = MakeBoard(OneDieOnly(), 1, 6, 2);
    // This spends the 6 without moving a checker. The step from 10 to 12, refused in the table
    // while the 6 could still be played, is now allowed.
    board->GetDice().UseDie(6);
    ASSERT_EQ(board->GetDice().MovesLeft(), 1);
    EXPECT_TRUE(board->CanMove(board->GetPoint(10, 1), board->GetPoint(12, 1), 1, 1, true));
    // With 14 borne off the last checker may bear off with either reaching die.
    auto last = MakeBoard(ViewOf({{21, 1}, {22, -2}}), 1, 1, 3);
    // The tray is 3 away from 21, so the 3 bears off exactly, while the 1 is blocked on 22.
    EXPECT_TRUE(last->CanMove(last->GetPoint(21, 1), last->GetPoint(24, 1), 1, 1, true));
}

// From the bar a 3 enters on 2 and a 5 on 4. Both points hold five of the mover's checkers, so the
// limit alone decides whether there is a move.
TEST(Legality, CanMoveAnyOnTheBarHonoursTheFiveCheckerLimit)
{
    // Every open entry point holds five of the mover's own checkers.
    MoverView view = ViewOf({{2, 5}, {4, 5}, {0, -2}, {1, -2}, {3, -2}, {5, -2}}, 1);
    for (const bool limit : {false, true}) {
        auto board = MakeBoard(view, 1, 3, 5);
        BoardRules rules;
        rules.fiveCheckerLimit = limit;
        board->ApplyRules(rules);
        EXPECT_EQ(board->CanMoveAny(1, 1), !limit);
        // The move search has to agree with CanMoveAny, or a turn could be passed with moves left
        // or wait for a move that does not exist.
        EXPECT_EQ(board->FindMoves(nullptr, 1, 1, true).count > 0, !limit);
    }
}

TEST(Legality, CanMoveAnyAndWholeRollHelpers)
{
    // The lone checker on 0 finds both 6 and 1 held by two opposing checkers.
    auto blocked = MakeBoard(ViewOf({{0, 1}, {6, -2}, {1, -2}}), 1, 6, 1);
    EXPECT_FALSE(blocked->CanMoveAny(1, 1));
    // The flag names the side: true stands for player 1 here, and false for player 0 below.
    EXPECT_FALSE(blocked->CanMoveAnyForSide(true));
    auto open = MakeBoard(Standard(), 0, 6, 1);
    EXPECT_TRUE(open->CanMoveAnyForSide(false));
    EXPECT_TRUE(open->CanPlayBothDice(0, 0));
    EXPECT_TRUE(open->CanPlayDie(6, 0, 0));
    auto oneDie = MakeBoard(OneDieOnly(), 1, 6, 2);
    EXPECT_FALSE(oneDie->CanPlayBothDice(1, 1));
    EXPECT_TRUE(oneDie->CanPlayDie(6, 1, 1));
}

TEST(Execution, HitSendsTheBlotToItsBarAndCounts)
{
    for (const PlayerId side : {0, 1}) {
        const PlayerId opponent = 1 - side;
        // Made directly in atlas mode, because the turn's hits are expected to count here, unlike
        // on the board from MakeBoard at the end.
        Board board(BoardAtlas);
        SetView(board, ViewOf({{0, 2}, {3, -1}, {8, -1}}), side);
        board.GetDice().SetDice(3, 5);
        board.MoveChecker(board.GetPoint(0, side), board.GetPoint(3, side), side, side, false);
        EXPECT_EQ(board.GetPoint(3, side)->GetCount(), 1);
        EXPECT_EQ(board.GetPoint(3, side)->GetColour(), side);
        EXPECT_EQ(board.BarCount(opponent, opponent), 1);
        EXPECT_EQ(board.GetHits(side), 1);
        EXPECT_EQ(board.GetHits(opponent), 0);
        EXPECT_EQ(board.GetHitsThisTurn(), 1);
        // A spent die reads -1. The move of 3 used the first die and left the 5 for the next hit,
        // from 3 to 8.
        EXPECT_EQ(board.GetDice().Die1Value(), -1);
        EXPECT_EQ(board.GetDice().Die2Value(), 5);
        board.MoveChecker(board.GetPoint(3, side), board.GetPoint(8, side), side, side, false);
        EXPECT_EQ(board.GetHitsThisTurn(), 2);
        EXPECT_EQ(board.BarCount(opponent, opponent), 2);
        EXPECT_FALSE(board.DiceRemain());
        // Checkers are neither made nor lost.
        EXPECT_EQ(board.CheckersInPlay(side) + board.TrayCount(side, side), 15);
        EXPECT_EQ(board.CheckersInPlay(opponent) + board.TrayCount(opponent, opponent), 15);
    }
    // A logical copy counts the game's hits but not the turn's.
    auto logical = MakeBoard(ViewOf({{0, 2}, {3, -1}}), 1, 3, 5);
    logical->MoveChecker(logical->GetPoint(0, 1), logical->GetPoint(3, 1), 1, 1, false);
    EXPECT_EQ(logical->GetHits(1), 1);
    EXPECT_EQ(logical->GetHitsThisTurn(), 0);
}

TEST(Execution, BearOffSpendsTheSmallerDieThatReaches)
{
    // The tray is 4 away from 20, so both dice reach it. The 5 goes and the 6 is kept, whichever
    // of them was rolled first.
    auto board = MakeBoard(ViewOf({{20, 1}, {22, 1}}), 1, 6, 5);
    board->MoveChecker(board->GetPoint(20, 1), board->GetPoint(24, 1), 1, 1, false);
    EXPECT_EQ(board->GetDice().Die1Value(), 6);
    EXPECT_EQ(board->GetDice().Die2Value(), -1);
    EXPECT_EQ(board->TrayCount(1, 1), 14);
    // 2 and 6 from 20: the 2 does not reach, so the 6 goes.
    auto other = MakeBoard(ViewOf({{20, 1}, {22, 1}}), 1, 2, 6);
    other->MoveChecker(other->GetPoint(20, 1), other->GetPoint(24, 1), 1, 1, false);
    EXPECT_EQ(other->GetDice().Die1Value(), 2);
    EXPECT_EQ(other->GetDice().Die2Value(), -1);
}

TEST(Execution, CombinedMoveAvoidsAHitOnTheWay)
{
    for (const PlayerId side : {0, 1}) {
        // The dice are given with the 6 first, the order that would hit the blot on 6. Going by 5
        // reaches 11 without a hit, so the route must not simply follow the order of the dice.
        auto board = MakeBoard(ViewOf({{0, 1}, {6, -1}, {20, 2}}), side, 6, 5);
        Point* from = board->GetPoint(0, side);
        Point* to = board->GetPoint(11, side);
        ASSERT_TRUE(board->CanMoveCombined(from, to, side, side));
        board->MoveCombined(from, to, side, side, false);
        EXPECT_EQ(board->GetPoint(11, side)->GetCount(), 1);
        EXPECT_EQ(board->GetPoint(6, side)->GetCount(), 1) << "the blot on 6 stays";
        EXPECT_EQ(board->BarCount(1 - side, 1 - side), 0);
        EXPECT_FALSE(board->DiceRemain());
    }
}

TEST(Execution, CombinedMovesOfDoublesAndBlockedRoutes)
{
    // A double gives four steps of 3, so 9 takes three of them and 12 takes all four, which leaves
    // no moves.
    auto doubles = MakeBoard(ViewOf({{0, 2}, {23, -2}}), 1, 3, 3);
    EXPECT_TRUE(doubles->CanMoveCombined(doubles->GetPoint(0, 1), doubles->GetPoint(9, 1), 1, 1));
    EXPECT_TRUE(doubles->CanMoveCombined(doubles->GetPoint(0, 1), doubles->GetPoint(12, 1), 1, 1));
    EXPECT_FALSE(doubles->CanMoveCombined(doubles->GetPoint(0, 1), doubles->GetPoint(3, 1), 1, 1))
        << "a single step is not a combined move";
    doubles->MoveCombined(doubles->GetPoint(0, 1), doubles->GetPoint(12, 1), 1, 1, false);
    EXPECT_EQ(doubles->GetPoint(12, 1)->GetCount(), 1);
    EXPECT_EQ(doubles->GetDice().MovesLeft(), 0);

    // Point 11 itself is open, but both ways to it, over 6 and over 5, are blocked.
    auto blocked = MakeBoard(ViewOf({{0, 2}, {6, -2}, {5, -2}}), 1, 6, 5);
    EXPECT_FALSE(blocked->CanMoveCombined(blocked->GetPoint(0, 1), blocked->GetPoint(11, 1), 1, 1));
    EXPECT_FALSE(blocked->CanMoveCombined(blocked->GetPoint(1, 1), blocked->GetPoint(12, 1), 1, 1))
        << "no checker on the source";
}

// 6-2 with checkers on the 7, 4, 3, 2 and 1 points: straight to the tray goes 7/5 5/off.
// By 7/1 the 2 could not bear off from the 1 while the 4, 3 and 2 hold checkers.
TEST(Execution, CombinedBearOffTakesTheRouteWhoseStepsAreLegalAndSpendsBothDice)
{
    // Five of the mover's checkers are on the board, so ten are off already and the tray holds 11
    // after the move.
    const MoverView view = ViewOf({{17, 1}, {20, 1}, {21, 1}, {22, 1}, {23, 1}, {0, -2}});
    for (const PlayerId side : {0, 1})
        for (const auto& [die1, die2] : {std::pair{6, 2}, std::pair{2, 6}}) {
            SCOPED_TRACE(std::to_string(die1) + "-" + std::to_string(die2) + " side " + std::to_string(side));
            auto board = MakeBoard(view, side, die1, die2);
            Point* from = board->GetPoint(17, side);
            Point* tray = board->GetPoint(24, side);
            Board::CombinedRoute route;
            ASSERT_TRUE(board->FindCombinedRoute(from, tray, side, side, route));
            ASSERT_EQ(route.steps, 2);
            // The 2 must come first in both dice orders: 17 to 19, then off with the 6, as 19 is
            // by then the rearmost checker.
            EXPECT_EQ(route.dice[0], 2);
            EXPECT_EQ(route.dice[1], 6);
            ASSERT_TRUE(board->CanMoveCombined(from, tray, side, side));
            board->MoveCombined(from, tray, side, side, false);
            EXPECT_EQ(GetView(*board, side), ViewOf({{20, 1}, {21, 1}, {22, 1}, {23, 1}, {0, -2}}));
            EXPECT_EQ(board->TrayCount(side, side), 11);
            EXPECT_EQ(board->GetDice().MovesLeft(), 0);
            EXPECT_FALSE(board->DiceRemain());
        }
    // With the 6, 5 and 4 points held as well no order bears the checker off.
    auto blocked = MakeBoard(ViewOf({{17, 1}, {18, 1}, {19, 1}, {20, 1}, {0, -2}}), 1, 6, 2);
    EXPECT_FALSE(blocked->CanMoveCombined(blocked->GetPoint(17, 1), blocked->GetPoint(24, 1), 1, 1));
    const MoverView before = GetView(*blocked, 1);
    blocked->MoveCombined(blocked->GetPoint(17, 1), blocked->GetPoint(24, 1), 1, 1, false);
    EXPECT_EQ(GetView(*blocked, 1), before) << "a refused combined move plays nothing";
    EXPECT_EQ(blocked->GetDice().MovesLeft(), 2);
}

// The text gives distances to the tray, so 24 is position 0 and 18 is position 6. A distance of 25
// means the bar and 0 the tray.
TEST(Execution, ApplyMoveTextReadsDistancesAndRefusesBadSources)
{
    struct TextCase
    {
        const char* text;
        bool expected;
    };
    const TextCase cases[] = {
        {"24 18", true},  // the back checker with the 6
        {"24 13", true},  // 6 and 5 combined
        {"23 17", false}, // no checker there
        {"25 20", false}, // not on the bar
        {"0 5", false},   // borne off is no source
        {"26 20", false}, {"24", false},
        {"x y", false},   {"19 13", false}, // an opposing point as source (distance 19 holds B's checkers)
    };
    for (const TextCase& c : cases) {
        // Each case gets a fresh board, so an accepted move cannot change the position the next
        // text is read against.
        Board board;
        board.GetDice().SetDice(6, 5);
        const std::string before = board.GetPointsString();
        EXPECT_EQ(board.ApplyMoveText(c.text, true), c.expected) << c.text;
        if (!c.expected) {
            // A refused text must leave the position as it was, with no first step of it played.
            EXPECT_EQ(board.GetPointsString(), before) << c.text;
        }
        EXPECT_EQ(board.CheckersInPlay(1), 15);
        EXPECT_EQ(board.CheckersInPlay(0), 15);
    }
    // Bearing off is written as 0.
    auto home = MakeBoard(ViewOf({{19, 1}, {22, 1}}), 1, 5, 2);
    EXPECT_TRUE(home->ApplyMoveText("5 0", true));
    EXPECT_EQ(home->TrayCount(1, 1), 14);
}

// The distance of 10 cannot be made with 3-5, which gives 3, 5 or 8, so the placing clearly does
// not go by the dice.
TEST(Execution, PlaceCheckerUsesNoDiceAndHitsNothing)
{
    auto board = MakeBoard(ViewOf({{0, 2}, {3, -1}}), 1, 3, 5);
    board->PlaceChecker(board->GetPoint(0, 1), board->GetPoint(10, 1), 1, false);
    EXPECT_EQ(board->GetPoint(10, 1)->GetCount(), 1);
    EXPECT_EQ(board->GetDice().MovesLeft(), 2);
    EXPECT_EQ(board->GetPoint(3, 1)->GetCount(), 1);
}
