#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/boardview.h"
#include "app/shell_support.h"
#include "bg/board/board.h"
#include "bg/board/cube.h"
#include "bg/board/rules.h"
#include "bg/play/backgammongame.h"
#include "bg/play/character.h"
#include "bg/records/bggame.h"
#include "bg/ui/boarddrawer.h"
#include "common/modal_support.h"
#include "platform/bitmap.h"
#include "platform/clock.h"

// What the board view shows after each step of play must be what a repaint of the whole
// window shows: nothing left behind where a die, the cube or a checker was.
namespace {

class BoardRedrawTest : public ShellTest
{
protected:
    // The computer's busy delays take no time.
    void SetUp() override
    {
        ShellTest::SetUp();
        platform::UseVirtualClock(true);
    }
    void TearDown() override
    {
        ShellTest::TearDown();
        platform::UseVirtualClock(false);
    }

    void StartMatch(bool animation = false)
    {
        BackgammonRules rules;
        rules.soundEffects = false;
        rules.animation = animation;
        rules.SetPlayer1Name("Bashful");
        rules.SetPlayer2Name("Automaton");
        rules.points = 5;
        rules.manualSeed = true;
        rules.seed = 11;
        Start();
        game()->NewMatch(rules.GetRulesString());
        Pump();
        view = game()->GetBoardView();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->GetCurrentGame(), nullptr);
        match = view->GetCurrentGame();
        board = match->GetBoard();
        human = match->Player1();
    }

    // A position to play from: the points text and the dice text; the human to move
    // unless the computer is.
    void LoadPosition(const char* points, const char* dice, bool computerToMove = false)
    {
        Board position;
        ASSERT_TRUE(position.SetFromStrings(points, dice, "0?", nullptr));
        const std::string path = (folder / "position.brd").string();
        ASSERT_TRUE(SaveBoardFile(path.c_str(), position, computerToMove));
        ASSERT_TRUE(view->LoadBoard(path.c_str()));
        Pump();
        board = match->GetBoard();
    }

    void Click(int x, int y)
    {
        view->EvLButtonDown(platform::mk::LButton, platform::Point(x, y));
        view->EvLButtonUp(0, platform::Point(x, y));
        Pump();
    }
    void ClickChecker(const Point& point)
    {
        const int slot = point.GetCount() - 1;
        Click(point.CheckerX(slot) + point.CheckerWidth() / 2,
              point.CheckerY(slot) + point.CheckerHeight() / 2);
    }
    void ClickDie(const Die& die) { Click(die.X() + die.Width() / 2, die.Y() + die.Height() / 2); }

    // Plays single clicks on the human's checkers until the turn has passed.
    void PlayHumansTurn()
    {
        if (match->PlayerToMove() == human && board->GetDice().MovesLeft() == 0)
            ClickDie(board->GetDice().GetDie1());
        for (int round = 0; round < 8 && match->PlayerToMove() == human; ++round)
            for (int i = 0; i < 26 && match->PlayerToMove() == human; ++i) {
                Point& point = board->PointAt(i);
                if (point.GetCount() > 0 && point.GetColour() == human->GetPlayerId())
                    ClickChecker(point);
            }
    }

    std::vector<uint32_t> Pixels() const
    {
        const platform::Bitmap& surface = view->GetSurface();
        std::vector<uint32_t> pixels(size_t(surface.Width()) * size_t(surface.Height()));
        surface.GetBitmapBits(pixels.size() * 4, pixels.data());
        return pixels;
    }

    // What a repaint of the whole view changes on the board: none, or how many pixels
    // and where.
    std::string LeftBehind()
    {
        const std::vector<uint32_t> shown = Pixels();
        view->Invalidate(true);
        view->UpdateWindow();
        const std::vector<uint32_t> repainted = Pixels();
        // The board as far as the players' names, which are drawn beside it.
        const BoardDrawer::Geometry& geometry = view->GetDrawer()->GetGeometry();
        platform::Rect board = geometry.playingArea;
        board.bottom = geometry.bottomStrip[0].top;
        const int width = view->GetSurface().Width();
        int differing = 0;
        platform::Rect where;
        for (size_t i = 0; i < shown.size() && i < repainted.size(); ++i) {
            const platform::Point p(int(i) % width, int(i) / width);
            if (shown[i] != repainted[i] && board.Contains(p)) {
                ++differing;
                where = where.Union(platform::Rect(p.x, p.y, p.x + 1, p.y + 1));
            }
        }
        if (differing == 0)
            return std::string();
        return std::to_string(differing) + " pixels in (" + std::to_string(where.left) + ", " +
               std::to_string(where.top) + ") - (" + std::to_string(where.right) + ", " +
               std::to_string(where.bottom) + ")";
    }

    BoardView* view = nullptr;
    BackgammonGame* match = nullptr;
    Board* board = nullptr;
    Character* human = nullptr;
};

// Answers every dialog that opens while it lives with its default button, as a user who
// reads and presses Enter; first it may look at the board behind.
class PressEnterOnDialogs
{
public:
    PressEnterOnDialogs()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (platform::Dialog* dialog = modaltest::RunningDialog()) {
                captions.push_back(dialog->GetCaption());
                if (look)
                    look(*dialog);
                dialog->PressEnter();
            }
        });
        timer.start(5);
    }
    std::vector<std::string> captions;
    std::function<void(platform::Dialog&)> look;

private:
    QTimer timer;
};

TEST_F(BoardRedrawTest, TheCubeLeavesNothingWhereItStoodBeforeADouble)
{
    StartMatch();
    Cube* cube = dynamic_cast<Cube*>(board->GetCube());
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
    StartMatch();
    // The human to roll: the double comes before the dice.
    LoadPosition("00W2,05B5,07B3,11W5,12B5,16W3,18W5,23B2", "7700L");
    ASSERT_EQ(match->PlayerToMove(), human);
    ASSERT_TRUE(frame()->IsCommandEnabled(106));
    {
        PressEnterOnDialogs answers;
        ASSERT_TRUE(frame()->ChooseMenuItem(106));
        Pump();
        EXPECT_EQ(answers.captions, (std::vector<std::string>{"Doubling..."}));
    }
    EXPECT_EQ(board->GetCube()->GetValue(), 2);
    EXPECT_EQ(LeftBehind(), "");
}

TEST_F(BoardRedrawTest, PlayedDiceGoAndUndoShowsThemAgain)
{
    StartMatch();
    LoadPosition("00W2,05B5,07B3,11W5,12B5,16W3,18W5,23B2", "6120L");
    ASSERT_EQ(board->GetDice().MovesLeft(), 2);
    EXPECT_EQ(LeftBehind(), "");
    // One checker by the larger die: that die goes.
    ClickChecker(board->PointAt(12));
    ASSERT_EQ(board->GetDice().MovesLeft(), 1);
    EXPECT_EQ(LeftBehind(), "") << "after the first step";
    ASSERT_TRUE(frame()->ChooseMenuItem(303));
    ASSERT_EQ(board->GetDice().MovesLeft(), 2);
    EXPECT_EQ(LeftBehind(), "") << "after Undo";
    // Played again after the undo, the die goes again.
    ClickChecker(board->PointAt(12));
    ASSERT_EQ(board->GetDice().MovesLeft(), 1);
    EXPECT_EQ(LeftBehind(), "") << "after the same step again";
}

TEST_F(BoardRedrawTest, EveryTurnLeavesOnlyTheDiceOfThePlayerToMove)
{
    StartMatch();
    PressEnterOnDialogs answers; // the computer may double
    for (int turn = 0; turn < 4; ++turn) {
        PlayHumansTurn();
        ASSERT_EQ(match->PlayerToMove(), human) << "the computer has played its turn";
        EXPECT_EQ(LeftBehind(), "") << "turn " << turn;
    }
}

TEST_F(BoardRedrawTest, NoDiceStayWhenAGameEnds)
{
    StartMatch();
    // The last checker borne off with the larger die.
    LoadPosition("00B1,18W5,19W5,20W5", "6120L");
    PressEnterOnDialogs answers;
    // What shows over the board of the game that has just ended.
    std::string atTheEnd = "nothing shown";
    answers.look = [&](platform::Dialog&) {
        if (answers.captions.size() == 1)
            atTheEnd = LeftBehind();
    };
    ClickChecker(board->PointAt(0));
    ASSERT_GE(human->GetPoints(), 2) << "the game is won";
    EXPECT_EQ(atTheEnd, "");
    EXPECT_EQ(LeftBehind(), "") << "in the next game";
}

TEST_F(BoardRedrawTest, ACheckerEnteringFromTheBarLeavesTheHingeWhole)
{
    // The two halves of the bar meet in the hinge's split line; either may be drawn anew.
    StartMatch(true);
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
        Point& bar = board->PointAt(c.bar);
        if (!c.computerToMove) {
            ASSERT_EQ(bar.GetCount(), 1);
            ClickChecker(bar);
        }
        EXPECT_EQ(bar.GetCount(), 0);
        EXPECT_EQ(LeftBehind(), "");
    }
}

} // namespace
