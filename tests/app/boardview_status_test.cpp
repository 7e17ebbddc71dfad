#include <string>

#include <gtest/gtest.h>

#include "app/boardview.h"
#include "app/boardview_support.h"
#include "bg/board/board.h"
#include "bg/board/rules.h"
#include "bg/play/backgammongame.h"
#include "platform/frame.h"

// The status bar's two fields say what holds now, for the view that is shown.
namespace {

class BoardStatusTest : public BoardViewTest
{
protected:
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
    ASSERT_EQ(GameBoard()->PointAt(12).GetCount(), 5) << "the checker is still in hand";
    Release(TopChecker(6));
    ASSERT_EQ(GameBoard()->PointAt(6).GetCount(), 1) << "the move holds";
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
