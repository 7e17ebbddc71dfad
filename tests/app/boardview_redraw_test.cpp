#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/boardview.h"
#include "app/boardview_support.h"
#include "bg/board/board.h"
#include "bg/board/cube.h"
#include "bg/board/rules.h"
#include "bg/play/backgammongame.h"
#include "bg/play/character.h"

// What the board view shows after each step of play must be what a repaint of the whole
// window shows: nothing left behind where a die, the cube or a checker was.
namespace {

class BoardRedrawTest : public BoardViewTest
{
protected:
    void StartMatchWith(bool animation = false)
    {
        BackgammonRules rules = QuietRules("Bashful", 5);
        rules.animation = animation;
        StartMatch(rules.GetRulesString());
        human = Match()->Player1();
    }

    Character* human = nullptr;
};

TEST_F(BoardRedrawTest, TheCubeLeavesNothingWhereItStoodBeforeADouble)
{
    StartMatchWith();
    Cube* cube = dynamic_cast<Cube*>(GameBoard()->GetCube());
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(LeftBehind(), "");
    // In the board editor a click on the cube doubles it; each double moves it.
    ASSERT_TRUE(frame()->ChooseMenuItem(205));
    for (int value : {2, 4, 8}) {
        const int oldY = cube->Y();
        Click(cube->X() + cube->Width() / 2, cube->Y() + cube->Height() / 2);
        ASSERT_EQ(cube->Value(), value);
        EXPECT_NE(cube->Y(), oldY);
        EXPECT_EQ(LeftBehind(), "") << "after the double to " << value;
    }
    ASSERT_TRUE(frame()->ChooseMenuItem(206));
}

TEST_F(BoardRedrawTest, ADoubleTakenByTheComputerShowsOneCube)
{
    StartMatchWith();
    // The human to roll: the double comes before the dice.
    LoadPosition("00W2,05B5,07B3,11W5,12B5,16W3,18W5,23B2", "7700L");
    ASSERT_EQ(Match()->PlayerToMove(), human);
    ASSERT_TRUE(frame()->IsCommandEnabled(106));
    {
        PressEnterOnDialogs answers;
        ASSERT_TRUE(frame()->ChooseMenuItem(106));
        Pump();
        EXPECT_EQ(answers.captions, (std::vector<std::string>{"Doubling..."}));
    }
    EXPECT_EQ(GameBoard()->GetCube()->GetValue(), 2);
    EXPECT_EQ(LeftBehind(), "");
}

TEST_F(BoardRedrawTest, PlayedDiceGoAndUndoShowsThemAgain)
{
    StartMatchWith();
    LoadPosition("00W2,05B5,07B3,11W5,12B5,16W3,18W5,23B2", "6120L");
    ASSERT_EQ(GameBoard()->GetDice().MovesLeft(), 2);
    EXPECT_EQ(LeftBehind(), "");
    // One checker by the larger die: that die goes.
    ClickTopChecker(12);
    ASSERT_EQ(GameBoard()->GetDice().MovesLeft(), 1);
    EXPECT_EQ(LeftBehind(), "") << "after the first step";
    ASSERT_TRUE(frame()->ChooseMenuItem(303));
    ASSERT_EQ(GameBoard()->GetDice().MovesLeft(), 2);
    EXPECT_EQ(LeftBehind(), "") << "after Undo";
    // Played again after the undo, the die goes again.
    ClickTopChecker(12);
    ASSERT_EQ(GameBoard()->GetDice().MovesLeft(), 1);
    EXPECT_EQ(LeftBehind(), "") << "after the same step again";
}

// After the opening roll the human takes a step back with Edit > Undo: the two dice
// stand where they stood, each with its own value, and nothing is left behind.
TEST_F(BoardRedrawTest, UndoAfterTheOpeningRollKeepsTheDiceInTheirPlaces)
{
    // A seed with which the human wins the opening roll.
    BackgammonRules rules = QuietRules("Bashful", 5);
    for (rules.seed = 1; rules.seed < 40; ++rules.seed) {
        StartMatch(rules.GetRulesString());
        if (Match()->PlayerToMove() == Match()->Player1() && GameBoard()->GetDice().MovesLeft() == 2)
            break;
    }
    ASSERT_EQ(Match()->PlayerToMove(), Match()->Player1());
    const Dice& dice = GameBoard()->GetDice();
    ASSERT_EQ(dice.GetPlace(), 2);
    const auto places = [&dice] {
        return std::to_string(dice.GetDie1().Value()) + " at " + std::to_string(dice.GetDie1().X()) + ", " +
               std::to_string(dice.GetDie2().Value()) + " at " + std::to_string(dice.GetDie2().X());
    };
    const std::string rolled = places();
    // One step by the larger die, then back.
    for (int index = 0; index < 24 && dice.MovesLeft() == 2; ++index) {
        const Point& point = GameBoard()->PointAt(index);
        if (point.GetCount() > 0 && point.GetColour() == Match()->Player1()->GetPlayerId())
            ClickTopChecker(index);
    }
    ASSERT_EQ(dice.MovesLeft(), 1);
    ASSERT_TRUE(frame()->ChooseMenuItem(303));
    ASSERT_EQ(dice.MovesLeft(), 2);
    EXPECT_EQ(places(), rolled);
    EXPECT_EQ(LeftBehind(), "");
}

TEST_F(BoardRedrawTest, EveryTurnLeavesOnlyTheDiceOfThePlayerToMove)
{
    StartMatchWith();
    PressEnterOnDialogs answers; // the computer may double
    for (int turn = 0; turn < 4; ++turn) {
        PlayHumanTurn();
        ASSERT_EQ(Match()->PlayerToMove(), human) << "the computer has played its turn";
        EXPECT_EQ(LeftBehind(), "") << "turn " << turn;
    }
}

TEST_F(BoardRedrawTest, NoDiceStayWhenAGameEnds)
{
    StartMatchWith();
    // The last checker borne off with the larger die.
    LoadPosition("00B1,18W5,19W5,20W5", "6120L");
    PressEnterOnDialogs answers;
    // What shows over the board of the game that has just ended.
    std::string atTheEnd = "nothing shown";
    answers.look = [&](platform::Dialog&) {
        if (answers.captions.size() == 1)
            atTheEnd = LeftBehind();
    };
    ClickTopChecker(0);
    ASSERT_GE(human->GetPoints(), 2) << "the game is won";
    EXPECT_EQ(atTheEnd, "");
    EXPECT_EQ(LeftBehind(), "") << "in the next game";
}

TEST_F(BoardRedrawTest, ACheckerEnteringFromTheBarLeavesTheHingeWhole)
{
    // The two halves of the bar meet in the hinge's split line; either may be drawn anew.
    StartMatchWith(true);
    PressEnterOnDialogs answers;
    const struct
    {
        const char* name;
        const char* points;
        const char* dice;
        bool computerToMove;
        uint32_t bar;
    } cases[] = {
        {"the human's", "00W2,05B4,07B3,11W5,12B5,16W3,18W5,23B2,25B1", "6120L", false, kBarOfPlayer0},
        {"the computer's", "00W1,05B5,07B3,11W5,12B5,16W3,18W5,23B2,24W1", "7700L", true, kBarOfPlayer1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoadPosition(c.points, c.dice, c.computerToMove);
        const Point& bar = GameBoard()->PointAt(c.bar);
        if (!c.computerToMove) {
            ASSERT_EQ(bar.GetCount(), 1);
            ClickTopChecker(int(c.bar));
        }
        EXPECT_EQ(bar.GetCount(), 0);
        EXPECT_EQ(LeftBehind(), "");
    }
}

} // namespace
