// The human's presses, moves and releases on the board view in the running program:
// whatever their order, no checker moves that the rules or the player's own press do
// not allow.
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "app/boardview.h"
#include "app/boardview_support.h"
#include "bg/board/board.h"
#include "bg/board/rules.h"
#include "bg/play/backgammongame.h"
#include "bg/play/character.h"
#include "bg/records/bggame.h"
#include "tests/bg/board_support.h"

namespace {

// Where the mouse is: the human's bar, points of its path, or over no point at all.
enum Place
{
    Bar,
    BlockedEntry, // position 0: the 1 would enter there; two of the opponent's hold it
    OpenEntry,    // position 4: the 5 enters there, hitting the opponent's blot
    Three,        // position 2: no die takes the bar checker there
    SixPoint,     // position 18
    FivePoint,    // position 19
    Nowhere,      // the middle strip beside the dice
};

const char* NameOf(Place place)
{
    static const char* const names[] = {"bar",     "blocked entry", "open entry", "3",
                                        "6 point", "5 point",       "nowhere"};
    return names[place];
}

struct Step
{
    char action; // 'P' press, 'M' move with the button held, 'H' move with it up, 'R' release
    Place place;
};

struct SequenceCase
{
    const char* name;
    std::vector<Step> steps;
    bool enters; // the bar checker ends on the open entry point
};

// Each sequence in the game with dice and in the domino game.
class InputSequenceTest : public BoardViewTest,
                          public ::testing::WithParamInterface<std::tuple<SequenceCase, bool>>
{
protected:
    // The human (player 1) to move with one checker on its bar and 5-1 to play: in the
    // domino game the 5-1 is its only domino, taken with a click.
    void StartPosition(bool dominoes)
    {
        BackgammonRules rules = QuietRules();
        rules.dominoes = dominoes;
        StartMatch(rules.GetRulesString());
        BackgammonGame* match = Match();
        Character* human = match->Player1();
        side = human->GetSide();
        Board& board = *GameBoard();
        start = ViewOf({{0, -2}, {4, -1}, {5, -4}, {7, -3}, {12, -5}, {11, 4}, {16, 3}, {18, 3}, {19, 2}}, 1);
        SetView(board, start, side);
        board.GetDice().SetDice(-1, -1);
        if (dominoes) {
            for (int i = 0; i < 12; ++i) {
                board.SetDomino(0, i, -1);
                board.SetDomino(1, i, -1);
            }
            board.SetDomino(side, 0, 4); // 5 and 1
            board.SetDomino(1 - side, 0, 7);
        } else {
            board.GetDice().SetDice(5, 1);
        }
        match->GetGameRecord()->AddPosition(board, nullptr, false);
        match->ResumeAfterLoad(human);
        view->Invalidate(true);
        Pump();
        ASSERT_EQ(match->PlayerToMove(), human);
        if (dominoes) {
            const Dominoes& hands = board.GetDominoes();
            Click(board.DominoRowX(side) + hands.dominoWidth / 2, hands.top + hands.dominoHeight / 2);
        }
        ASSERT_EQ(board.GetDice().MovesLeft(), 2);
        ASSERT_EQ(board.Die1Value() * board.Die2Value(), 5);
    }

    platform::Point Where(Place place) const
    {
        const Board& board = *GameBoard();
        const auto onTop = [&](int position) {
            const Point& p = *board.GetPoint(position, side);
            const int slot = p.GetCount() > 0 ? p.GetCount() - 1 : 0;
            return platform::Point(p.CheckerX(slot) + p.CheckerWidth() / 2,
                                   p.CheckerY(slot) + p.CheckerHeight() / 2);
        };
        switch (place) {
        case Bar:
            return onTop(-1);
        case BlockedEntry:
            return onTop(0);
        case OpenEntry:
            return onTop(4);
        case Three:
            return onTop(2);
        case SixPoint:
            return onTop(18);
        case FivePoint:
            return onTop(19);
        case Nowhere:
            break;
        }
        const Die& die = board.GetDice().GetDie1();
        return platform::Point(die.X() - die.Width(), die.Y() + die.Height() / 2);
    }

    void Do(const Step& step)
    {
        const platform::Point at = Where(step.place);
        switch (step.action) {
        case 'P':
            view->EvLButtonDown(platform::mk::LButton, at);
            break;
        case 'M':
            view->EvMouseMove(platform::mk::LButton, at);
            break;
        case 'H':
            view->EvMouseMove(0, at);
            break;
        default:
            view->EvLButtonUp(0, at);
            break;
        }
        Pump();
    }

    PlayerId side = 0;
    MoverView start;
};

// After every step the position is the start or the bar checker entered, and the screen
// is what a repaint shows: the lifted checker where the mouse is, its marks, and nothing
// left where a checker, a mark or the bar checker's edge was.
TEST_P(InputSequenceTest, OnlyTheBarCheckerMovesWhileItIsOnTheBar)
{
    const auto& [c, dominoes] = GetParam();
    StartPosition(dominoes);
    const Board& board = *GameBoard();
    // Entered with the 5, hitting: the rest of the position is as it was.
    MoverView entered = start;
    entered.bar = 0;
    entered.points[4] = 1;
    entered.opponentBar = 1;
    std::string done;
    for (const Step& step : c.steps) {
        Do(step);
        done += std::string(done.empty() ? "" : ", ") + step.action + " " + NameOf(step.place);
        const MoverView now = GetView(board, side);
        EXPECT_EQ(now, now.bar == 1 ? start : entered) << "after " << done;
        EXPECT_EQ(LeftBehind(), "") << "after " << done;
    }
    EXPECT_EQ(GetView(board, side).bar, c.enters ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, InputSequenceTest,
    ::testing::Combine(
        ::testing::Values(
            // A refused drop keeps the bar checker lifted: the press on the 6 point picks
            // up nothing, and the release on the 5 point is the bar checker's refused drop.
            SequenceCase{"RefusedDropThenDragFromTheSix",
                         {{'P', Bar},
                          {'M', BlockedEntry},
                          {'R', BlockedEntry},
                          {'P', SixPoint},
                          {'M', FivePoint},
                          {'R', FivePoint}},
                         false},
            SequenceCase{"DropOverNoPointThenDragFromTheSix",
                         {{'P', Bar},
                          {'M', Nowhere},
                          {'R', Nowhere},
                          {'P', SixPoint},
                          {'M', FivePoint},
                          {'R', FivePoint}},
                         false},
            SequenceCase{"RefusedDropThenClickOnTheSix",
                         {{'P', Bar}, {'M', Three}, {'R', Three}, {'P', SixPoint}, {'R', SixPoint}},
                         false},
            // Back on the bar after a drag: put back; then the 6 point is refused outright.
            SequenceCase{"RefusedDropBackOnTheBarThenTheSix",
                         {{'P', Bar},
                          {'M', Three},
                          {'R', Three},
                          {'M', Bar},
                          {'P', Bar},
                          {'R', Bar},
                          {'P', SixPoint},
                          {'M', FivePoint},
                          {'R', FivePoint}},
                         false},
            SequenceCase{
                "TheSixFirst",
                {{'P', SixPoint}, {'M', FivePoint}, {'R', FivePoint}, {'P', SixPoint}, {'R', SixPoint}},
                false},
            // The lifted checker follows the mouse with the button up; the next release
            // anywhere is its drop.
            SequenceCase{"RefusedDropFollowsTheMouseToTheOpenEntry",
                         {{'P', Bar},
                          {'M', BlockedEntry},
                          {'R', BlockedEntry},
                          {'H', SixPoint},
                          {'P', SixPoint},
                          {'M', OpenEntry},
                          {'R', OpenEntry}},
                         true},
            SequenceCase{"RefusedDropsThenTheOpenEntry",
                         {{'P', Bar},
                          {'M', BlockedEntry},
                          {'R', BlockedEntry},
                          {'P', FivePoint},
                          {'R', FivePoint},
                          {'P', Nowhere},
                          {'R', Nowhere},
                          {'M', OpenEntry},
                          {'R', OpenEntry}},
                         true},
            // A click on the bar checker enters it with the larger die.
            SequenceCase{"ClickOnTheBar", {{'P', Bar}, {'R', Bar}}, true},
            SequenceCase{"PressOnTheBarReleaseOnTheSix",
                         {{'P', Bar}, {'R', SixPoint}, {'P', Bar}, {'R', OpenEntry}},
                         true}),
        ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Dominoes" : "");
    });

// ---- the marks of a lift --------------------------------------------------------------

struct MarkStep
{
    char action; // 'P' press, 'M' move with the button held, 'R' release
    int index;   // the stack, by the board's own index (27 the human's tray)
};

struct MarkCase
{
    const char* name;
    const char* points;
    const char* dice;
    std::vector<MarkStep> steps;
    int borneOff; // checkers in the human's tray at the end
};

class LiftMarksTest : public BoardViewTest, public ::testing::WithParamInterface<std::tuple<MarkCase, bool>>
{
protected:
    void Do(const MarkStep& step)
    {
        const platform::Point at = TopChecker(step.index);
        if (step.action == 'P')
            view->EvLButtonDown(platform::mk::LButton, at);
        else if (step.action == 'M')
            view->EvMouseMove(platform::mk::LButton, at);
        else
            view->EvLButtonUp(0, at);
        Pump();
    }
};

// Refused drops and bear-offs, by drag and by click, with and without the animation of
// a click: the destination marks and the lifted checker go when the lift ends, and no
// step leaves anything a repaint would not show.
TEST_P(LiftMarksTest, NoMarkStaysWhenTheLiftEnds)
{
    const auto& [c, animation] = GetParam();
    BackgammonRules rules = QuietRules();
    rules.animation = animation;
    StartMatch(rules.GetRulesString());
    LoadPosition(c.points, c.dice);
    ASSERT_EQ(Match()->PlayerToMove(), Match()->Player1());
    std::string done;
    for (const MarkStep& step : c.steps) {
        Do(step);
        done += std::string(done.empty() ? "" : ", ") + step.action + std::to_string(step.index);
        EXPECT_EQ(LeftBehind(), "") << "after " << done;
    }
    EXPECT_FALSE(Match()->Player1()->IsLifting());
    EXPECT_EQ(GameBoard()->PointAt(kTrayOfPlayer0).GetCount(), c.borneOff);
}

const char* const kHome = "00B2,01B2,02B2,03B3,04B3,05B3,18W5,19W5,20W5";
const char* const kStart = "00W2,05B5,07B3,11W5,12B5,16W3,18W5,23B2";

INSTANTIATE_TEST_SUITE_P(
    Lifts, LiftMarksTest,
    ::testing::Combine(
        ::testing::Values(
            MarkCase{"RefusedDropThenBearOffByDrag",
                     kHome,
                     "6220L",
                     {{'P', 5}, {'M', 19}, {'R', 19}, {'M', 27}, {'R', 27}},
                     1},
            MarkCase{"RefusedBearOffThenBackOnItsPoint",
                     "00B2,01B2,02B2,03B3,04B3,08B3,18W5,19W5,20W5",
                     "6220L",
                     {{'P', 3}, {'M', 27}, {'R', 27}, {'M', 3}, {'R', 3}},
                     0},
            MarkCase{"BearOffByClicks", kHome, "6220L", {{'P', 5}, {'R', 5}, {'P', 1}, {'R', 1}}, 2},
            MarkCase{"RefusedDropThenALegalOne",
                     kStart,
                     "6120L",
                     {{'P', 12}, {'M', 11}, {'R', 11}, {'M', 6}, {'R', 6}},
                     0},
            MarkCase{"RefusedDropsThenBackOnItsPoint",
                     kStart,
                     "6120L",
                     {{'P', 23}, {'M', 20}, {'R', 20}, {'P', 23}, {'M', 18}, {'R', 18}, {'M', 23}, {'R', 23}},
                     0}),
        ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Animated" : "");
    });

// The window painted anew while a checker hangs on the mouse after a refused drop (the
// window made larger): the checker and its marks show again on the new board, and the
// drop that follows leaves nothing of the old board behind.
TEST_F(LiftMarksTest, ALiftOutlivesARepaintOfTheWindow)
{
    StartMatch();
    LoadPosition(kStart, "6120L");
    for (const MarkStep& step : std::vector<MarkStep>{{'P', 12}, {'M', 11}, {'R', 11}})
        Do(step);
    ASSERT_TRUE(Match()->Player1()->IsLifting());
    const platform::Rect frameRect = frame()->GetWindowRect();
    frame()->MoveWindow(frameRect.left, frameRect.top, frameRect.Width() + 60, frameRect.Height() + 40);
    Pump();
    EXPECT_EQ(LeftBehind(), "") << "after the repaint";
    for (const MarkStep& step : std::vector<MarkStep>{{'M', 8}, {'M', 6}, {'R', 6}})
        Do(step);
    EXPECT_FALSE(Match()->Player1()->IsLifting());
    EXPECT_EQ(GameBoard()->PointAt(6).GetCount(), 1) << "the drop was taken";
    EXPECT_EQ(LeftBehind(), "") << "after the drop";
}

} // namespace
