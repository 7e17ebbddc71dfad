// The human's presses, moves and releases on the board view in the running program:
// whatever their order, no checker moves that the rules or the player's own press do
// not allow.
#include <string>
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
    OpenEntry,    // position 4: the 5 enters there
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
    bool dominoes;
    std::vector<Step> steps;
    bool enters; // the bar checker ends on the open entry point
};

class InputSequenceTest : public BoardViewTest, public ::testing::WithParamInterface<SequenceCase>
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
        start = ViewOf({{0, -2}, {5, -5}, {7, -3}, {12, -5}, {11, 4}, {16, 3}, {18, 3}, {19, 2}}, 1);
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

TEST_P(InputSequenceTest, OnlyTheBarCheckerMovesWhileItIsOnTheBar)
{
    const SequenceCase& c = GetParam();
    StartPosition(c.dominoes);
    const Board& board = *GameBoard();
    std::string done;
    for (const Step& step : c.steps) {
        Do(step);
        done += std::string(done.empty() ? "" : ", ") + step.action + " " + NameOf(step.place);
        const MoverView now = GetView(board, side);
        if (now.bar == 1) {
            EXPECT_EQ(now, start) << "after " << done;
        } else {
            // Entered with the 5: the rest of the position is as it was.
            MoverView entered = start;
            entered.bar = 0;
            entered.points[4] = 1;
            EXPECT_EQ(now, entered) << "after " << done;
        }
    }
    EXPECT_EQ(GetView(board, side).bar, c.enters ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, InputSequenceTest,
    ::testing::Values(
        // A refused drop keeps the bar checker lifted: the press on the 6 point picks up
        // nothing, and the release on the 5 point is the bar checker's refused drop.
        SequenceCase{"RefusedDropThenDragFromTheSix",
                     false,
                     {{'P', Bar},
                      {'M', BlockedEntry},
                      {'R', BlockedEntry},
                      {'P', SixPoint},
                      {'M', FivePoint},
                      {'R', FivePoint}},
                     false},
        SequenceCase{"DominoRefusedDropThenDragFromTheSix",
                     true,
                     {{'P', Bar},
                      {'M', BlockedEntry},
                      {'R', BlockedEntry},
                      {'P', SixPoint},
                      {'M', FivePoint},
                      {'R', FivePoint}},
                     false},
        SequenceCase{
            "DominoDropOverNoPointThenDragFromTheSix",
            true,
            {{'P', Bar}, {'M', Nowhere}, {'R', Nowhere}, {'P', SixPoint}, {'M', FivePoint}, {'R', FivePoint}},
            false},
        SequenceCase{"DominoRefusedDropThenClickOnTheSix",
                     true,
                     {{'P', Bar}, {'M', Three}, {'R', Three}, {'P', SixPoint}, {'R', SixPoint}},
                     false},
        // Back on the bar after a drag: put back; then the 6 point is refused outright.
        SequenceCase{"DominoRefusedDropBackOnTheBarThenTheSix",
                     true,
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
        SequenceCase{"DominoTheSixFirst",
                     true,
                     {{'P', SixPoint}, {'M', FivePoint}, {'R', FivePoint}, {'P', SixPoint}, {'R', SixPoint}},
                     false},
        // The lifted checker follows the mouse with the button up; the next release
        // anywhere is its drop.
        SequenceCase{"DominoRefusedDropFollowsTheMouseToTheOpenEntry",
                     true,
                     {{'P', Bar},
                      {'M', BlockedEntry},
                      {'R', BlockedEntry},
                      {'H', SixPoint},
                      {'P', SixPoint},
                      {'M', OpenEntry},
                      {'R', OpenEntry}},
                     true},
        SequenceCase{"DominoRefusedDropsThenTheOpenEntry",
                     true,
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
        SequenceCase{"DominoClickOnTheBar", true, {{'P', Bar}, {'R', Bar}}, true},
        SequenceCase{"DominoPressOnTheBarReleaseOnTheSix",
                     true,
                     {{'P', Bar}, {'R', SixPoint}, {'P', Bar}, {'R', OpenEntry}},
                     true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
