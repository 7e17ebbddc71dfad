/*
 * Checks FScroller's thumb geometry, line and page scrolling, dragging and button layout against a
 * shown window. The fixture makes an atlas, a target window and a bar that is the target's child,
 * then throws away whatever setup sent. Tests call the bar's handlers directly and compare its
 * position with the scroll codes the target collected. Codes are read through Posted, which pumps
 * the message queue first, and thumb edges are read only after a repaint.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "common/fscroller.h"
#include "common/graphics.h"
#include "display_support.h"
#include "platform/application.h"
#include "platform/dc.h"
#include "platform/window.h"

using namespace display_test;
using platform::Application;
using platform::ClientDC;
namespace sb = platform::sb;

namespace {

// The bar's target: writes down the scroll codes that reach it.
class Target : public platform::Window
{
public:
    Target() : platform::Window(nullptr, "target") {}
    void EvVScroll(unsigned code, unsigned, platform::Window*) override { codes.push_back(code); }
    std::vector<unsigned> codes;
};

class ScrollerTest : public DisplayTest
{
protected:
    // A bar of the given height in a shown window, range 100 and page 20.
    void MakeBar(int height, int range = 100, int page = 20)
    {
        atlas = MakeTestAtlas();
        target = std::make_unique<Target>();
        ShowWindow(*target, 100, 400);
        bar = new FScroller(target.get(), target.get(), atlas.get());
        bar->MoveWindow(0, 0, 16, height);
        ASSERT_TRUE(bar->Create());
        bar->Show();
        // The page goes in before the range because SetRange raises a range smaller than the
        // current page. The -1 leaves the line step as it is.
        bar->SetPage(page);
        bar->SetRange(range, -1);
        Application::PumpWaitingMessages();
        Repaint();
        // Anything sent during setup is dropped here, so a test's first Posted holds only what the
        // test caused.
        target->codes.clear();
    }
    void Repaint()
    {
        // Paint is called directly instead of waiting for a paint message, so the surface and
        // thumb edges are current on return.
        ClientDC dc(*bar);
        bar->Paint(dc, false, bar->GetClientRect());
    }
    std::vector<unsigned> Posted()
    {
        Application::PumpWaitingMessages();
        // Taking the codes also empties the list, so each call reports only what came since the
        // previous one.
        return std::exchange(target->codes, {});
    }

    // Declared before the target so that it is destroyed after it: the bar holds a plain pointer
    // to this atlas.
    std::unique_ptr<GraphicsLoader> atlas;
    std::unique_ptr<Target> target;
    FScroller* bar = nullptr; // a child of the target
};

TEST_F(ScrollerTest, ThumbFollowsPositionPageAndRange)
{
    MakeBar(232); // a track of 200
    struct Case
    {
        int range, page, position;
        int top, bottom;
    };
    // With 16-pixel buttons the top is 16 + position * 200 / range, so position 40 gives 96. The
    // bottom adds the page's share less 7: 40 - 7 = 33, giving 129. Page 1 would leave a negative
    // length, so 7 is the least (36 and 43). Position 99 would start at 214, so the thumb is
    // pushed up to end at 209. Page 150 raises the range to 150 and the thumb fills the track.
    const Case cases[] = {
        {100, 20, 40, 96, 129}, {100, 20, 0, 16, 49},   {100, 20, 80, 176, 209}, {100, 100, 0, 16, 209},
        {100, 1, 10, 36, 43},   {100, 1, 99, 202, 209}, {100, 150, 30, 16, 209},
    };
    for (const Case& c : cases) {
        bar->SetPage(c.page);
        bar->SetRange(c.range, -1);
        // Writing the field skips SetPosition, which lets the last case use position 30 although a
        // page of 150 leaves no room to scroll.
        bar->position = c.position;
        Repaint();
        EXPECT_EQ(bar->ThumbTop(), c.top) << c.range << "/" << c.page << "/" << c.position;
        EXPECT_EQ(bar->ThumbBottom(), c.bottom) << c.range << "/" << c.page << "/" << c.position;
    }
    // Drawn from the pieces: caps at the ends, middles between, the background around.
    bar->SetPage(20);
    bar->SetRange(100, -1);
    bar->position = 40;
    Repaint();
    const Bitmap& surface = bar->GetSurface();
    EXPECT_EQ(surface.GetPixel(1, 96), Color(0, 0, 255)) << "top cap of \"Scroll\"";
    // Blue is a byte that wraps: 255 + 20 gives 19 here, and 255 + 40 gives 39 for the bottom cap.
    EXPECT_EQ(surface.GetPixel(1, 103), Color(0, 0, 255 - 256 + 20)) << "a middle piece";
    EXPECT_EQ(surface.GetPixel(1, 129), Color(0, 0, (255 + 40) & 0xFF)) << "bottom cap";
    EXPECT_EQ(surface.GetPixel(1, 60), Color(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(surface.GetPixel(0, 100), Color(0xC0, 0xC0, 0xC0)) << "pieces start one pixel in";
}

TEST_F(ScrollerTest, RangeNeverBelowThePage)
{
    MakeBar(232, 100, 4);
    bar->SetRange(10, 7);
    EXPECT_EQ(bar->lineStep, 7);
    bar->SetRange(3, -1);
    EXPECT_EQ(bar->GetRange(), 4);
    EXPECT_EQ(bar->lineStep, 7) << "-1 keeps the step";
    bar->SetThumbLength(15);
    EXPECT_EQ(bar->thumbLength, 15);
    // 15 is accepted, while 16 and -1 are ignored and leave the earlier length in place.
    bar->SetThumbLength(16);
    bar->SetThumbLength(-1);
    EXPECT_EQ(bar->thumbLength, 15);
}

TEST_F(ScrollerTest, LinesPostBeforeMovingAndClampAtTheEnds)
{
    MakeBar(232);
    bar->LineUp();
    EXPECT_TRUE(Posted().empty()) << "at the top nothing is posted";
    bar->lineStep = 16;
    bar->LineDown();
    EXPECT_EQ(bar->GetPosition(), 16);
    EXPECT_EQ(Posted(), std::vector<unsigned>{sb::LineDown});
    // The last position is range less page, 100 - 20 = 80. SetPosition posts nothing, and LineDown
    // posts its code even here, unlike LineUp at 0.
    bar->SetPosition(80);
    bar->LineDown();
    EXPECT_EQ(bar->GetPosition(), 80) << "moves by a step, then clamps back";
    EXPECT_EQ(Posted(), std::vector<unsigned>{sb::LineDown});
    // 5 - 16 would be -11, so the position stops at 0.
    bar->SetPosition(5);
    bar->LineUp();
    EXPECT_EQ(bar->GetPosition(), 0);
    EXPECT_EQ(Posted(), std::vector<unsigned>{sb::LineUp});
    // The arrow buttons send their commands to the bar.
    EXPECT_TRUE(bar->EvCommand(FScroller::kDownButtonId, 0, nullptr));
    EXPECT_EQ(bar->GetPosition(), 16);
    EXPECT_TRUE(bar->EvCommand(FScroller::kUpButtonId, 0, nullptr));
    EXPECT_EQ(bar->GetPosition(), 0);
    EXPECT_EQ(Posted(), (std::vector<unsigned>{sb::LineDown, sb::LineUp}));
}

TEST_F(ScrollerTest, ClicksPageAndDragsStayWithinTheLastPage)
{
    MakeBar(232);
    // A click on the thumb starts a drag without moving it.
    bar->EvLButtonDown(platform::mk::LButton, platform::Point(5, bar->ThumbTop() + 3));
    EXPECT_TRUE(bar->IsDragging());
    EXPECT_EQ(bar->GetPosition(), 0);
    EXPECT_TRUE(Posted().empty());
    EXPECT_EQ(platform::Window::GetCapture(), bar);

    // Dragged to the very bottom: the last page, not past it.
    bar->EvMouseMove(platform::mk::LButton, platform::Point(5, 10000));
    EXPECT_EQ(bar->GetPosition(), 80);
    EXPECT_EQ(Posted(), std::vector<unsigned>{sb::ThumbPosition});
    // Still clamped to 80, so the position doesn't change.
    bar->EvMouseMove(platform::mk::LButton, platform::Point(5, 20000));
    EXPECT_TRUE(Posted().empty()) << "no change, no message";
    bar->EvLButtonUp(0, platform::Point(5, 200));
    EXPECT_FALSE(bar->IsDragging());
    EXPECT_EQ(platform::Window::GetCapture(), nullptr);

    // Below and above the thumb: a page by the thumb's length.
    Repaint();
    // The thumb now covers the end of the track from 176, so row 20 lies above it and pages up.
    bar->EvLButtonDown(platform::mk::LButton, platform::Point(5, 20));
    EXPECT_LT(bar->GetPosition(), 80);
    EXPECT_EQ(Posted(), std::vector<unsigned>{sb::ThumbPosition});
    Repaint();
    const int before = bar->GetPosition();
    bar->EvLButtonDown(platform::mk::LButton, platform::Point(5, bar->ThumbBottom() + 1));
    EXPECT_GT(bar->GetPosition(), before);
}

TEST_F(ScrollerTest, LostCaptureEndsTheDrag)
{
    MakeBar(232);
    bar->EvLButtonDown(platform::mk::LButton, platform::Point(5, bar->ThumbTop() + 1));
    ASSERT_TRUE(bar->IsDragging());
    bar->EvCancelMode();
    EXPECT_FALSE(bar->IsDragging());
    // The button flag is still set, so only the ended drag keeps this move from scrolling.
    bar->EvMouseMove(platform::mk::LButton, platform::Point(5, 150));
    EXPECT_EQ(bar->GetPosition(), 0) << "passing over the bar scrolls nothing";

    bar->EvLButtonDown(platform::mk::LButton, platform::Point(5, bar->ThumbTop() + 1));
    ASSERT_TRUE(bar->IsDragging());
    bar->EvMouseMove(0, platform::Point(5, 150)); // the release went elsewhere
    EXPECT_FALSE(bar->IsDragging());
    EXPECT_EQ(bar->GetPosition(), 0);
    EXPECT_TRUE(Posted().empty());
}

TEST_F(ScrollerTest, BarNoTallerThanItsButtonsHasNoTrack)
{
    // Two 16-pixel buttons need 32 rows, so a height of 30 leaves nothing to divide positions by.
    MakeBar(30);
    bar->MoveThumbTo(25);
    bar->PageDown();
    EXPECT_EQ(bar->GetPosition(), 0);
    EXPECT_TRUE(Posted().empty());
    // No expectation follows: it is enough that painting a zero range without a track completes.
    bar->SetRange(0, -1);
    Repaint();
}

TEST_F(ScrollerTest, ButtonsSitAtTheEnds)
{
    MakeBar(232);
    EXPECT_EQ(bar->GetUpButton()->GetWindowRect(), Rect(0, 0, 16, 16));
    EXPECT_EQ(bar->GetDownButton()->GetWindowRect(), Rect(0, 216, 16, 232));
    bar->MoveWindow(0, 0, 16, 100);
    // The down button is checked after the queue is pumped; it keeps its size and follows the
    // bar's new lower end, 100 - 16 = 84.
    Application::PumpWaitingMessages();
    EXPECT_EQ(bar->GetDownButton()->GetWindowRect(), Rect(0, 84, 16, 100));
    EXPECT_EQ(bar->backgroundColour, Color(0xC0, 0xC0, 0xC0));
}

} // namespace
