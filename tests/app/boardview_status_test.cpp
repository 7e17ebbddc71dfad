#include <string>

#include <gtest/gtest.h>

#include "app/boardview.h"
#include "app/shell_support.h"
#include "bg/board/board.h"
#include "bg/board/rules.h"
#include "bg/play/backgammongame.h"
#include "bg/records/bggame.h"
#include "platform/frame.h"

// The status bar's two fields say what holds now, for the view that is shown.
namespace {

class BoardStatusTest : public ShellTest
{
protected:
    void StartMatch()
    {
        BackgammonRules rules;
        rules.soundEffects = false;
        rules.animation = false;
        rules.SetPlayer1Name("Bashful");
        rules.SetPlayer2Name("Automaton");
        rules.manualSeed = true;
        rules.seed = 11;
        Start();
        game()->NewMatch(rules.GetRulesString());
        Pump();
        view = game()->GetBoardView();
        ASSERT_NE(view, nullptr);
        board = view->GetCurrentGame()->GetBoard();
    }

    void LoadPosition(const char* points, const char* dice)
    {
        Board position;
        ASSERT_TRUE(position.SetFromStrings(points, dice, "0?", nullptr));
        const std::string path = (folder / "position.brd").string();
        ASSERT_TRUE(SaveBoardFile(path.c_str(), position, false));
        ASSERT_TRUE(view->LoadBoard(path.c_str()));
        Pump();
        board = view->GetCurrentGame()->GetBoard();
    }

    platform::Point TopChecker(int index) const
    {
        const Point& point = board->PointAt(index);
        const int slot = std::max(0, point.GetCount() - 1);
        return platform::Point(point.CheckerX(slot) + point.CheckerWidth() / 2,
                               point.CheckerY(slot) + point.CheckerHeight() / 2);
    }
    void Press(const platform::Point& at)
    {
        view->EvLButtonDown(platform::mk::LButton, at);
        Pump();
    }
    void Release(const platform::Point& at)
    {
        view->EvLButtonUp(0, at);
        Pump();
    }

    std::string Shown() const { return frame()->GetStatusBar().GetShownText(); }
    std::string Indicator() const { return frame()->GetStatusBar().GetIndicatorText(); }

    BoardView* view = nullptr;
    Board* board = nullptr;
};

TEST_F(BoardStatusTest, ARefusedDropIsNoLongerShownOnceAMoveHolds)
{
    StartMatch();
    // Bashful to play 6-1; his checkers on 12 may go to 6 but not to 9.
    LoadPosition("00W2,05B5,07B3,11W5,12B5,16W3,18W5,23B2", "6120L");
    const std::string before = Shown();
    Press(TopChecker(12));
    Release(TopChecker(9));
    ASSERT_EQ(Shown(), "You can't move there!");
    ASSERT_EQ(board->PointAt(12).GetCount(), 5) << "the checker is still in hand";
    Release(TopChecker(6));
    ASSERT_EQ(board->PointAt(6).GetCount(), 1) << "the move holds";
    EXPECT_EQ(Shown(), before);
}

TEST_F(BoardStatusTest, TheBoardAndTheBrowserEachShowTheirOwnTexts)
{
    StartMatch();
    const std::string boardsText = Shown();
    ASSERT_EQ(Indicator().rfind("R:", 0), 0u) << "the pip counts";
    const std::string pips = Indicator();
    // Help, from the board's menu: the browser's page and no pip counts.
    ASSERT_TRUE(frame()->ChooseMenuItem(602));
    Pump();
    ASSERT_EQ(game()->GetCurrentViewType(), HtmlView);
    EXPECT_EQ(Shown().rfind("Browsing ", 0), 0u) << Shown();
    EXPECT_EQ(Indicator(), "");
    // Play, from the browser's tool bar: the board's own texts again.
    frame()->UpdateToolBarState();
    platform::ButtonGadget* play = frame()->GetToolBar().FindButton(110);
    ASSERT_NE(play, nullptr);
    play->Click();
    Pump();
    ASSERT_EQ(game()->GetCurrentViewType(), BoardViewType);
    EXPECT_EQ(Shown(), boardsText);
    EXPECT_EQ(Indicator(), pips);
}

} // namespace
