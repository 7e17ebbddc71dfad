/*
 * Tests a scrolling, optionally double-buffered view by drawing into it and reading pixels back
 * from its three surfaces: the window, the back buffer and the work bitmap. Most tests paint a
 * surface in a known colour, perform one operation and then look for pixels that changed, or count
 * those of one colour. Scrolling tests follow scrollY and the bar's position, which may differ
 * until posted messages are pumped. Others cover buffer allocation, backgrounds, filters, sprites
 * and atlas ownership. The window has to be shown before pixel checks, because its size sets the
 * view's size.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/flexivp.h"
#include "common/fscroller.h"
#include "common/graphics.h"
#include "display_support.h"
#include "platform/application.h"
#include "platform/dc.h"
#include "platform/window.h"

using namespace display_test;
using platform::Application;
using platform::ClientDC;
using platform::Size;
namespace sb = platform::sb;
namespace vk = platform::vk;

namespace {

const Color kBackground(0, 0, 128);
// The colour handed to Touched as the untouched state; tests fill a surface with it first, so that
// a pixel of another colour means something was drawn there.
const Color kPaper(200, 200, 200);

// ---------------------------------------------------------------- scrolling

class ScrollTest : public DisplayTest
{
protected:
    // A double-buffered 300 x 400 view over a canvas of the given height.
    void MakeView(int canvas, bool withScroller = false)
    {
        view = std::make_unique<TestViewPort>(nullptr, withScroller);
        // The bar's width is added to the window, so the view itself stays 300 wide with or
        // without a bar.
        ShowWindow(*view, 300 + view->scrollerWidth, 400);
        view->CreateBackBuffer(300, canvas, true);
        view->SetCanvasHeight(canvas);
        // Setting up may paint as well; starting from zero lets a test count the paints of its own
        // actions.
        view->paints = 0;
    }

    // Null until a test calls MakeView; a second call would replace the view.
    std::unique_ptr<TestViewPort> view;
};

// The furthest scroll position is canvas less view, 1000 - 400 = 600. A page moves by the view
// height of 400 and a line by 20, and a move that ends where it began must not repaint.
TEST_F(ScrollTest, PagesAndLinesStopAtTheCanvasEnds)
{
    MakeView(1000);
    struct Step
    {
        unsigned code;
        int expected;
        bool repaints;
    };
    // The steps build on one another, so their order matters. The second page down would reach 800
    // and stops at 600; a line up gives 580, a page up 180, and the next page up would be -220 and
    // stops at 0.
    const Step steps[] = {
        {sb::PageDown, 400, true},  {sb::PageDown, 600, true}, {sb::PageDown, 600, false},
        {sb::LineDown, 600, false}, {sb::LineUp, 580, true},   {sb::PageUp, 180, true},
        {sb::PageUp, 0, true},      {sb::LineUp, 0, false},    {sb::ThumbTrack, 0, false},
    };
    for (const Step& s : steps) {
        const int before = view->paints;
        view->EvVScroll(s.code, 0, nullptr);
        EXPECT_EQ(view->scrollY, s.expected) << "code " << s.code;
        // Only whether a paint happened is compared, so a scroll may paint more than once without
        // failing here.
        EXPECT_EQ(view->paints > before, s.repaints) << "code " << s.code;
    }
    // Start less than a line from the top: 5 - 20 is -15, which has to become 0 and not stay at 5.
    view->scrollY = 5;
    view->EvVScroll(sb::LineUp, 0, nullptr);
    EXPECT_EQ(view->scrollY, 0);
}

// Canvas less view is 300 - 400 = -100 here. The limit has to be held at 0, or scrolling down
// would move the view to a negative position.
TEST_F(ScrollTest, CanvasShorterThanTheViewDoesNotScroll)
{
    MakeView(300, true);
    // Give the bar a position other than 0, so that a thumb message which followed it would show
    // up in scrollY.
    view->GetScroller()->position = 100;
    for (unsigned code : {sb::LineDown, sb::PageDown, sb::ThumbPosition}) {
        view->EvVScroll(code, 0, nullptr);
        EXPECT_EQ(view->scrollY, 0) << code;
    }
    EXPECT_EQ(view->paints, 0);
}

// Without a bar there is nothing to post a message, so each key changes scrollY before EvKeyDown
// returns: 0, 400, 420, then back by 20 and 400 to 0.
TEST_F(ScrollTest, KeysWithoutScrollerScrollAtOnce)
{
    MakeView(1000);
    view->EvKeyDown(vk::Next, 1, 0);
    EXPECT_EQ(view->scrollY, 400);
    view->EvKeyDown(vk::Down, 1, 0);
    EXPECT_EQ(view->scrollY, 420);
    view->EvKeyDown(vk::Up, 1, 0);
    view->EvKeyDown(vk::Prior, 1, 0);
    EXPECT_EQ(view->scrollY, 0);
    view->EvKeyDown(vk::Home, 1, 0);
    EXPECT_EQ(view->scrollY, 0);
}

// With a bar the key moves the bar first, and the view follows when the bar's posted message is
// handled. Each check of scrollY after a key therefore needs the queue pumped beforehand.
TEST_F(ScrollTest, KeysWithScrollerScrollOneMessageLater)
{
    MakeView(1000, true);
    FScroller* bar = view->GetScroller();
    // An assertion, not an expectation, since the pointer is dereferenced from here on.
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetRange(), 1000);
    EXPECT_EQ(bar->GetPage(), 400);
    view->EvKeyDown(vk::Down, 1, 0);
    EXPECT_EQ(bar->GetPosition(), 20);
    EXPECT_EQ(view->scrollY, 0) << "the bar posts; the view has not moved yet";
    Application::PumpWaitingMessages();
    EXPECT_EQ(view->scrollY, 20);

    // The thumb dragged past the end: both the bar and the view stop at the last page.
    bar->MoveThumbTo(10000);
    EXPECT_EQ(bar->GetPosition(), 600);
    Application::PumpWaitingMessages();
    EXPECT_EQ(view->scrollY, 600);
    // If the bar had kept the 10000 it was given, one line up would leave it at 9980 and the view
    // would stay at 600. Because the bar itself was limited to 600, the key gives 580 at once.
    view->EvKeyDown(vk::Up, 1, 0);
    Application::PumpWaitingMessages();
    EXPECT_EQ(bar->GetPosition(), 580);
    EXPECT_EQ(view->scrollY, 580);
    view->EvKeyDown(vk::Down, 1, 0);
    Application::PumpWaitingMessages();
    EXPECT_EQ(view->scrollY, 600) << "the down key works again at once";
}

// With a canvas of 500 and a view of 400 the scroll messages would stop at 100, but ScrollTo takes
// 300 as it is. Window row y then shows canvas row y + 300, so rows 0 to 199 hold the canvas and
// row 200 is the first below it.
TEST_F(ScrollTest, ScrollToIsNotClampedAndFillsBelowTheCanvas)
{
    MakeView(500, true);
    {
        // Mark the canvas so that its copy can be told apart.
        view->FillRect(0, 0, 300, 500, Color(255, 0, 0));
    }
    view->ScrollTo(300);
    EXPECT_EQ(view->scrollY, 300);
    EXPECT_EQ(view->GetScroller()->GetPosition(), 300);
    const Bitmap& surface = view->GetSurface();
    EXPECT_EQ(surface.GetPixel(10, 10), Color(255, 0, 0)) << "canvas rows 300..499";
    EXPECT_EQ(surface.GetPixel(10, 199), Color(255, 0, 0));
    EXPECT_TRUE(surface.GetPixel(10, 200).SameRgb(view->backgroundColour)) << "below the canvas";
    EXPECT_TRUE(surface.GetPixel(299, 399).SameRgb(view->backgroundColour));
    // Going to the present position and going to a negative one are both ignored: neither paints,
    // and scrollY stays at 300.
    const int paints = view->paints;
    view->ScrollTo(300);
    view->ScrollTo(-5);
    EXPECT_EQ(view->paints, paints);
    EXPECT_EQ(view->scrollY, 300);
    view->SetScrollY(40);
    EXPECT_EQ(view->paints, paints) << "SetScrollY does not repaint";
    EXPECT_EQ(view->GetScroller()->GetPosition(), 40);
}

// ---------------------------------------------------------------- back buffer

TEST_F(DisplayTest, BackBufferCreation)
{
    TestViewPort view;
    ShowWindow(view, 200, 100);

    // The width selects what happens: -1 works with the buffer that is already there, 0 drops it,
    // and a positive width asks for one of that size. Here there is no buffer yet, so -1 has
    // nothing to work with.
    view.CreateBackBuffer(-1, 500, true);
    EXPECT_FALSE(view.doubleBuffered) << "-1 without a buffer";
    EXPECT_EQ(view.GetBackBuffer(), nullptr);

    view.CreateBackBuffer(200, 800, true);
    ASSERT_NE(view.GetBackBuffer(), nullptr);
    EXPECT_TRUE(view.doubleBuffered);
    EXPECT_EQ(view.canvasHeight, 800);
    // The last pixel of the last row is read, so clearing only the visible 100 rows would not
    // pass.
    EXPECT_TRUE(view.GetBackBuffer()->GetPixel(199, 799).SameRgb(view.backgroundColour)) << "cleared";

    // A smaller request keeps the buffer, takes the height as the canvas and clears it all.
    Bitmap* const buffer = view.GetBackBuffer();
    buffer->Fill(Color(9, 9, 9));
    // Forget the attempts of the first creation; an empty list afterwards shows that no new bitmap
    // was tried.
    view.triedHeights.clear();
    view.CreateBackBuffer(-1, 300, false);
    EXPECT_EQ(view.GetBackBuffer(), buffer);
    EXPECT_TRUE(view.triedHeights.empty());
    EXPECT_EQ(view.canvasHeight, 300);
    // The flag follows the third argument even when the buffer itself is kept.
    EXPECT_FALSE(view.graphicsToBackBuffer);
    EXPECT_TRUE(view.GetBackBuffer()->GetPixel(100, 700).SameRgb(view.backgroundColour));

    view.CreateBackBuffer(0, 300, false);
    EXPECT_FALSE(view.doubleBuffered);
    EXPECT_EQ(view.GetBackBuffer(), nullptr);
}

// Each retry takes off a quarter of the height first asked for, not of the last attempt: 5000,
// 5000 - 1250 = 3750, then 2500. Repeated multiplication by three quarters would have tried 2812
// instead. The canvas height becomes the height obtained, so callers cannot assume they got what
// they asked for.
TEST_F(DisplayTest, BackBufferRetriesLowerHeights)
{
    TestViewPort view;
    ShowWindow(view, 200, 100);
    view.failFromHeight = 3000;
    view.CreateBackBuffer(200, 5000, true);
    EXPECT_EQ(view.triedHeights, (std::vector<int>{5000, 3750, 2500}));
    ASSERT_NE(view.GetBackBuffer(), nullptr);
    EXPECT_EQ(view.GetBackBuffer()->Height(), 2500);
    EXPECT_EQ(view.canvasHeight, 2500);
    EXPECT_TRUE(view.doubleBuffered);
}

TEST_F(DisplayTest, BackBufferThatNeverFitsLeavesTheWindowUnbuffered)
{
    TestViewPort view;
    ShowWindow(view, 200, 100);
    view.CreateBackBuffer(200, 400, true);
    // From now on every height fails. The wider request of 300 cannot be met by the existing
    // 200-wide buffer, so a new one has to be tried.
    view.failFromHeight = 1;
    // The fifth height of 8 would be 0: never a buffer without rows.
    view.CreateBackBuffer(300, 8, true);
    // The steps are a quarter of 8, giving 8, 6, 4 and 2. The list still holds the 400 of the
    // first, successful call, which is why only its end is compared.
    EXPECT_EQ(view.triedHeights.back(), 2);
    for (int h : view.triedHeights)
        EXPECT_GE(h, 1);
    EXPECT_EQ(view.GetBackBuffer(), nullptr);
    EXPECT_FALSE(view.doubleBuffered);
    view.FillRect(0, 0, 10, 10, Color(255, 0, 0));
    EXPECT_EQ(view.GetSurface().GetPixel(5, 5), Color(255, 0, 0)) << "drawing goes to the window again";
}

// The canvas can never be taller than the buffer that holds it. Asking for 900 with a 600-row
// buffer returns false and leaves canvas and bar range at 600, while 450 fits and is accepted.
TEST_F(DisplayTest, CanvasHeightIsLimitedByTheBuffer)
{
    TestViewPort view(nullptr, true);
    // 216 is a view of 200 plus the 16 pixels of the bar.
    ShowWindow(view, 216, 100);
    EXPECT_FALSE(view.SetCanvasHeight(50)) << "no buffer";
    EXPECT_EQ(view.canvasHeight, 0);
    view.CreateBackBuffer(200, 600, true);
    EXPECT_FALSE(view.SetCanvasHeight(900));
    EXPECT_EQ(view.canvasHeight, 600);
    EXPECT_EQ(view.GetScroller()->GetRange(), 600);
    EXPECT_TRUE(view.SetCanvasHeight(450));
    EXPECT_EQ(view.canvasHeight, 450);
}

// Each dimension grows on its own. A client of 260 x 120 widens the 200 x 150 buffer to 260 but
// keeps its 150 rows, as 120 is less. The work bitmap is widened as well and keeps its height of
// 30.
TEST_F(DisplayTest, ResizeGrowsBuffersButNeverShrinksThem)
{
    TestViewPort view;
    ShowWindow(view, 200, 100);
    view.CreateBackBuffer(200, 150, true);
    view.CreateWorkBitmap(120, 30);
    view.SetClientSize(260, 120);
    Application::PumpWaitingMessages();
    EXPECT_EQ(view.viewWidth, 260);
    ASSERT_NE(view.GetBackBuffer(), nullptr);
    EXPECT_EQ(view.GetBackBuffer()->Width(), 260);
    EXPECT_EQ(view.GetBackBuffer()->Height(), 150);
    EXPECT_EQ(view.canvasHeight, 150);
    EXPECT_EQ(view.GetWorkBitmap()->Width(), 260);
    EXPECT_EQ(view.GetWorkBitmap()->Height(), 30);

    // Comparing the pointer shows that the smaller size did not even reallocate the buffer, so its
    // contents need not be drawn again.
    Bitmap* const buffer = view.GetBackBuffer();
    view.SetClientSize(100, 50);
    Application::PumpWaitingMessages();
    EXPECT_EQ(view.GetBackBuffer(), buffer);
    EXPECT_EQ(view.GetBackBuffer()->Width(), 260);

    // A client narrower than the scroll bar strip, or none at all, leaves an empty view.
    view.EvSize(platform::size::Minimized, Size(0, 0));
    EXPECT_EQ(view.viewWidth, 0);
    EXPECT_EQ(view.GetBackBuffer(), buffer);
    // Painting a view of no width has no result to compare; the call only has to return without
    // failing.
    ClientDC dc(view);
    view.Paint(dc, false, view.GetClientRect());
}

// Client less bar would be 10 - 16 = -6. The width is held at 0, and the buffer survives, so that
// the canvas is still there when the window grows again.
TEST_F(DisplayTest, ScrollerNarrowerClientGivesNoNegativeView)
{
    TestViewPort view(nullptr, true);
    ShowWindow(view, 100, 100);
    view.CreateBackBuffer(84, 200, true);
    view.EvSize(platform::size::Restored, Size(10, 100));
    EXPECT_EQ(view.viewWidth, 0);
    EXPECT_NE(view.GetBackBuffer(), nullptr);
}

TEST_F(DisplayTest, PaintBeforeAnySizeMeasuresTheViewAndPlacesTheScroller)
{
    TestViewPort view(nullptr, true);
    ShowWindow(view, 216, 120);
    // Put the view back into the state before any size message: no measured size, and a bar that
    // sits in the wrong place. Paint has to repair both by itself.
    view.viewWidth = 0;
    view.viewHeight = 0;
    view.GetScroller()->MoveWindow(0, 0, 5, 5);
    ClientDC dc(view);
    view.Paint(dc, false, view.GetClientRect());
    EXPECT_EQ(view.viewWidth, 200);
    EXPECT_EQ(view.viewHeight, 120);
    // The bar takes the right-hand 16 of the 216 pixels over the full height, starting where the
    // view ends.
    EXPECT_EQ(view.GetScroller()->GetWindowRect(), Rect(200, 0, 216, 120));
}

TEST_F(DisplayTest, PaintShowsTheCanvasOnlyWhenDoubleBuffered)
{
    TestViewPort view;
    ShowWindow(view, 100, 100);
    view.ClearWindowColour(kPaper);
    ClientDC dc(view);
    view.Paint(dc, false, view.GetClientRect());
    EXPECT_EQ(view.GetSurface().GetPixel(50, 90), kPaper) << "unbuffered: nothing painted";

    view.backgroundColour = kBackground;
    view.CreateBackBuffer(100, 200, true);
    view.SetCanvasHeight(60);
    // Red is drawn over all 200 rows of the buffer, well past the canvas of 60. Row 60 showing the
    // background colour proves that Paint stops copying at the canvas height and fills the rest of
    // the view.
    view.FillRect(0, 0, 100, 200, Color(255, 0, 0));
    view.Paint(dc, false, view.GetClientRect());
    EXPECT_EQ(view.GetSurface().GetPixel(50, 59), Color(255, 0, 0));
    EXPECT_EQ(view.GetSurface().GetPixel(50, 60), kBackground) << "the band below the canvas";
}

// A width of 0 removes the work bitmap and must clear workActive with it. If the flag stayed set,
// later drawing would be swallowed instead of reaching the back buffer.
TEST_F(DisplayTest, WorkBitmapOfNoWidthLeavesNothingBehind)
{
    TestViewPort view;
    ShowWindow(view, 100, 100);
    view.CreateBackBuffer(100, 100, true);
    view.CreateWorkBitmap(50, 20);
    EXPECT_TRUE(view.workActive);
    view.CreateWorkBitmap(0, 20);
    EXPECT_FALSE(view.workActive);
    EXPECT_EQ(view.GetWorkBitmap(), nullptr);
    // A resize widens an existing work bitmap; it must not bring back one that was removed.
    view.SetClientSize(160, 100);
    Application::PumpWaitingMessages();
    EXPECT_EQ(view.GetWorkBitmap(), nullptr);
    view.FillRect(0, 0, 10, 10, Color(255, 0, 0));
    EXPECT_EQ(view.GetBackBuffer()->GetPixel(5, 5), Color(255, 0, 0));
}

TEST_F(DisplayTest, ClearWindowColourLeavesTheScrollerStrip)
{
    TestViewPort view(nullptr, true);
    ShowWindow(view, 116, 50);
    view.ClearWindowColour(Color(0, 255, 0));
    EXPECT_EQ(view.clearColour, Color(0, 255, 0));
    // The view is 116 - 16 = 100 wide, so column 99 is its last and column 100 the first of the
    // bar's strip.
    EXPECT_EQ(view.GetSurface().GetPixel(99, 49), Color(0, 255, 0));
    // The bar is a child window with its own surface; the parent's strip is left alone.
    EXPECT_NE(view.GetSurface().GetPixel(100, 49), Color(0, 255, 0));
}

// ---------------------------------------------------------------- where drawing lands

enum Landing : unsigned
{
    // One bit for each surface, so that a drawing which reaches several can be told in one number:
    // back buffer and work bitmap together give 2 + 4 = 6.
    kNone = 0,
    kWindow = 1,
    kBack = 2,
    kWork = 4,
};

// One drawing call with the surfaces it must reach under each combination of work drawing and
// double buffering. The four results are stored in the order the mode table reads them.
struct RouteCase
{
    const char* name;
    std::function<void(FlexiViewPort&)> draw;
    unsigned workAndDouble; // workActive with a back buffer
    unsigned doubleOnly;    // back buffer, no work drawing
    unsigned workOnly;      // work bitmap, no back buffer
    unsigned plain;         // neither
};

// Supplies views whose surfaces are all filled with kPaper, and a way to tell which of them a
// drawing has changed. Prepare has to run before the drawing and Landed after it.
class RoutingTest : public DisplayTest
{
protected:
    // The point must lie inside the work bitmap as Prepare places it: 60 x 40 at (100, 50) covers
    // canvas columns 100 to 159 and rows 50 to 89. The point (110, 60) thus becomes (10, 10) in
    // that bitmap.
    static constexpr int kX = 110; // canvas coordinates of every drawing
    static constexpr int kY = 60;
    static constexpr int kOriginX = 100;
    static constexpr int kOriginY = 50;

    // Creates the requested surfaces first and paints them afterwards, since a fresh bitmap does
    // not start out in kPaper. The bitmaps are filled directly and not through the view, whose
    // routing is the thing under test. Calling it again on the same view wipes earlier marks.
    void Prepare(TestViewPort& view, bool work, bool buffered, bool through = false)
    {
        view.backgroundColour = kPaper;
        if (buffered)
            view.CreateBackBuffer(200, 200, true);
        if (work) {
            view.CreateWorkBitmap(60, 40);
            view.SetWorkOrigin(kOriginX, kOriginY);
        }
        view.drawThrough = through;
        view.ClearWindowColour(kPaper);
        if (view.GetBackBuffer())
            view.GetBackBuffer()->Fill(kPaper);
        if (view.GetWorkBitmap())
            view.GetWorkBitmap()->Fill(kPaper);
    }

    // Looks at the 20 x 20 area from (kX, kY) on each surface, shifted by the origin for the work
    // bitmap. Marks outside that area go unnoticed, so a drawing has to be placed at kX, kY to
    // count.
    unsigned Landed(TestViewPort& view)
    {
        unsigned where = kNone;
        const Rect area(kX, kY, kX + 20, kY + 20);
        if (Touched(view.GetSurface(), area, kPaper))
            where |= kWindow;
        if (view.GetBackBuffer() && Touched(*view.GetBackBuffer(), area, kPaper))
            where |= kBack;
        if (view.GetWorkBitmap() && Touched(*view.GetWorkBitmap(), area.Offset(-kOriginX, -kOriginY), kPaper))
            where |= kWork;
        return where;
    }
};

// Eight operations run under four modes, each on a fresh view so that no mark carries over. Fills
// and text use the work bitmap whenever it is active, but DrawBitmap does so only with a back
// buffer too. Lines and circles pass the work bitmap by, and triangles and window clearing go
// straight to the window.
TEST_F(RoutingTest, EachOperationLandsWhereItsRouteSays)
{
    auto atlas = MakeTestAtlas();
    auto box = std::make_shared<Bitmap>(20, 20);
    box->Fill(Color(255, 0, 0));
    const RouteCase cases[] = {
        {"FillRect", [](FlexiViewPort& v) { v.FillRect(kX, kY, 10, 10, Color(255, 0, 0)); }, kWork, kBack,
         kWork, kWindow},
        {"WriteText", [](FlexiViewPort& v) { v.WriteText("Wg", kX, kY); }, kWork, kBack, kWork, kWindow},
        {"WriteTextBox", [](FlexiViewPort& v) { v.WriteTextBox("x", kX, kY, 12, 12); }, kWork, kBack, kWork,
         kWindow},
        {"DrawBitmap", [&](FlexiViewPort& v) { v.DrawBitmap(box.get(), kX, kY); }, kWork, kBack, kWindow,
         kWindow},
        {"DrawLine", [](FlexiViewPort& v) { v.DrawLine(kX, kY + 2, kX + 10, kY + 2, Color(255, 0, 0)); },
         kBack, kBack, kWindow, kWindow},
        {"DrawCircle", [](FlexiViewPort& v) { v.DrawCircle(kX, kY, 10, Color(255, 0, 0)); }, kBack, kBack,
         kWindow, kWindow},
        {"DrawTriangle",
         [](FlexiViewPort& v) { v.DrawTriangle(kX, kY, kX + 10, kY, kX, kY + 10, Color(255, 0, 0)); },
         kWindow, kWindow, kWindow, kWindow},
        {"ClearWindowColour", [](FlexiViewPort& v) { v.ClearWindowColour(Color(255, 0, 0)); }, kWindow,
         kWindow, kWindow, kWindow},
    };
    for (const RouteCase& c : cases) {
        const struct
        {
            bool work, buffered;
            unsigned expected;
        } modes[] = {{true, true, c.workAndDouble},
                     {false, true, c.doubleOnly},
                     {true, false, c.workOnly},
                     {false, false, c.plain}};
        for (const auto& m : modes) {
            TestViewPort view(atlas.get());
            ShowWindow(view, 200, 200);
            Prepare(view, m.work, m.buffered);
            c.draw(view);
            EXPECT_EQ(Landed(view), m.expected) << c.name << " work " << m.work << " buffered " << m.buffered;
        }
    }
}

// With drawThrough set, a drawing goes to the back buffer and to the window as well, so it shows
// without waiting for a paint.
TEST_F(RoutingTest, DrawThroughRepeatsBufferedDrawingOnTheWindow)
{
    auto atlas = MakeTestAtlas();
    const std::pair<const char*, std::function<void(FlexiViewPort&)>> throughs[] = {
        {"FillRect", [](FlexiViewPort& v) { v.FillRect(kX, kY, 10, 10, Color(255, 0, 0)); }},
        {"WriteText", [](FlexiViewPort& v) { v.WriteText("Wg", kX, kY); }},
        {"DrawLine", [](FlexiViewPort& v) { v.DrawLine(kX, kY + 2, kX + 10, kY + 2, Color(255, 0, 0)); }},
    };
    for (const auto& [name, draw] : throughs) {
        TestViewPort view(atlas.get());
        ShowWindow(view, 200, 200);
        Prepare(view, false, true, true);
        draw(view);
        EXPECT_EQ(Landed(view), unsigned(kBack | kWindow)) << name;
    }
    // These never draw through.
    TestViewPort view(atlas.get());
    // Both calls share one view and one check: if either had drawn through, the window bit would
    // be set.
    ShowWindow(view, 200, 200);
    Prepare(view, false, true, true);
    view.DrawCircle(kX, kY, 10, Color(255, 0, 0));
    view.WriteTextBox("x", kX, kY, 12, 12);
    EXPECT_EQ(Landed(view), unsigned(kBack));
}

TEST_F(RoutingTest, AtlasPicturesFollowTheGraphicsFlagAndTheWorkOrigin)
{
    auto atlas = MakeTestAtlas();
    TestViewPort view(atlas.get());
    ShowWindow(view, 200, 200);
    Prepare(view, true, true);

    // Into the work bitmap, at the coordinates less the origin.
    view.graphicsToBackBuffer = false;
    // With both buffers present, graphicsToBackBuffer decides where atlas pictures go, whatever
    // workActive says. The point (110, 60) less the origin (100, 50) lands at (10, 10).
    view.DrawGraphic("Red", kX, kY);
    EXPECT_EQ(Landed(view), unsigned(kWork));
    EXPECT_EQ(view.GetWorkBitmap()->GetPixel(kX - kOriginX, kY - kOriginY), Color(255, 0, 0));

    // Into the back buffer, where the origin is subtracted too.
    Prepare(view, true, true);
    view.graphicsToBackBuffer = true;
    // The origin is added here because the call takes it off again: (210, 110) lands at (110, 60).
    // A size of 0 by 0 stands for the piece's own size, and 2, 3 is the offset inside the piece,
    // so the pixel 17 across and 16 down shows (19, 19).
    view.DrawGraphic("Pattern", kX + kOriginX, kY + kOriginY, 0, 0, 2, 3);
    EXPECT_EQ(Landed(view), unsigned(kBack));
    EXPECT_EQ(view.GetBackBuffer()->GetPixel(kX, kY), PositionColour(2, 3));
    EXPECT_EQ(view.GetBackBuffer()->GetPixel(kX + 17, kY + 16), PositionColour(19, 19));
    EXPECT_EQ(view.GetBackBuffer()->GetPixel(kX + 20, kY), kPaper) << "the piece's own size";
    EXPECT_EQ(view.GetBackBuffer()->GetPixel(kX, kY + 20), kPaper);

    // Unbuffered: onto the window.
    TestViewPort plain(atlas.get());
    ShowWindow(plain, 200, 200);
    Prepare(plain, false, false);
    plain.DrawGraphic("Green", kX, kY, 4, 4);
    EXPECT_EQ(Landed(plain), unsigned(kWindow));
    // An explicit size of 4 by 4 overrides the piece's own: 16 green pixels on the whole window.
    EXPECT_EQ(CountColour(plain.GetSurface(), Rect(0, 0, 200, 200), Color(0, 255, 0)), 16);
}

TEST_F(RoutingTest, MissingPiecesAndMissingBuffersDrawNothing)
{
    auto atlas = MakeTestAtlas();
    TestViewPort view(atlas.get());
    ShowWindow(view, 200, 200);
    Prepare(view, false, false);
    // An unknown name must stop the call. Should it fall back to an empty position at (0, 0), the
    // picture in the atlas corner would appear in its place.
    view.DrawGraphic("NoSuchPiece", kX, kY, 20, 20);
    view.DrawMaskedGraphic("NoSuchPiece", kX, kY, 20, 20);
    view.DrawGraphicToWork("NoSuchPiece", kX, kY, 20, 20);
    EXPECT_EQ(Landed(view), unsigned(kNone)) << "not the atlas's top-left corner";

    // Work drawing without a work bitmap is swallowed.
    view.workActive = true;
    view.FillRect(kX, kY, 10, 10, Color(255, 0, 0));
    view.WriteText("Wg", kX, kY);
    EXPECT_EQ(Landed(view), unsigned(kNone));

    TestViewPort noAtlas;
    ShowWindow(noAtlas, 200, 200);
    Prepare(noAtlas, false, false);
    noAtlas.DrawGraphic("Red", kX, kY);
    EXPECT_FALSE(noAtlas.StretchGraphic("Red", kX, kY, 10, 10));
    EXPECT_EQ(Landed(noAtlas), unsigned(kNone));
}

TEST_F(RoutingTest, BlitWorkCopiesIntoTheBackBufferOrOntoTheWindow)
{
    TestViewPort view;
    ShowWindow(view, 200, 200);
    Prepare(view, true, true);
    // Fills the work bitmap completely, as origin and size match it. The kWork bit expected below
    // comes from this fill and not from the blit.
    view.FillRect(kOriginX, kOriginY, 60, 40, Color(255, 0, 0));
    // A width of 5 with a height of 0 copies five columns over all 40 rows: column kX + 4 is red
    // down to row kY + 39, and column kX + 5 is untouched.
    view.BlitWork(kX, kY, 5, 0);
    EXPECT_EQ(Landed(view), unsigned(kBack | kWork));
    EXPECT_EQ(view.GetBackBuffer()->GetPixel(kX + 4, kY + 39), Color(255, 0, 0));
    EXPECT_EQ(view.GetBackBuffer()->GetPixel(kX + 5, kY), kPaper);

    TestViewPort plain;
    ShowWindow(plain, 200, 200);
    Prepare(plain, true, false);
    plain.FillRect(kOriginX, kOriginY, 60, 40, Color(255, 0, 0));
    // Without a size the whole 60 x 40 bitmap is copied, so the last red pixel is at (kX + 59, kY
    // + 39).
    plain.BlitWork(kX, kY);
    EXPECT_EQ(Landed(plain), unsigned(kWindow | kWork));
    EXPECT_EQ(plain.GetSurface().GetPixel(kX + 59, kY + 39), Color(255, 0, 0));
}

TEST_F(RoutingTest, ShadowIsDrawnOutsideTheWorkBitmapOnly)
{
    const Color text(255, 0, 0);
    const Color shadow(0, 0, 255);
    for (bool work : {false, true}) {
        TestViewPort view;
        ShowWindow(view, 200, 200);
        Prepare(view, work, true);
        view.SetTextColour(text);
        view.SetShadowColour(shadow);
        view.WriteText("WWW", kX, kY);
        const Bitmap& target = work ? *view.GetWorkBitmap() : *view.GetBackBuffer();
        // The work bitmap has its own coordinates, hence the search from (0, 0). On the back
        // buffer the search starts two pixels left of the text, so that a shadow on that side is
        // counted too.
        const Rect area = work ? Rect(0, 0, 60, 40) : Rect(kX - 2, kY, kX + 60, kY + 40);
        EXPECT_GT(CountColour(target, area, text), 0) << work;
        EXPECT_EQ(CountColour(target, area, shadow) > 0, !work) << work;
    }
}

// ---------------------------------------------------------------- text

TEST_F(DisplayTest, TextLinesAreCutAtNewlinesAndAfterAHundredCharacters)
{
    TestViewPort view;
    ShowWindow(view, 800, 200);
    view.ClearWindowColour(kPaper);
    // Without the shadow only the letters themselves can mark a band.
    view.shadowOn = false;
    const int h = view.TextHeight();
    ASSERT_GT(h, 0);
    // Three lines with an empty one in the middle: the empty line still takes up its height, so b
    // lands in band 2 and not in band 1.
    view.WriteTextLinesCentred("a\n\nb", 400, 0);
    // Tells whether anything was drawn in the given text line, which covers rows line * h up to
    // but not including (line + 1) * h.
    const auto band = [&](int line) {
        return Touched(view.GetSurface(), Rect(0, line * h, 800, (line + 1) * h), kPaper);
    };
    EXPECT_TRUE(band(0));
    EXPECT_FALSE(band(1));
    EXPECT_TRUE(band(2));
    EXPECT_FALSE(band(3));

    view.ClearWindowColour(kPaper);
    view.WriteTextLinesCentred(std::string(150, 'i').c_str(), 400, 0);
    EXPECT_TRUE(band(0));
    EXPECT_TRUE(band(1)) << "the last 50 characters";
    EXPECT_FALSE(band(2));
    // The first line is 100 characters wide, centred; the second half as wide.
    const int wide = view.TextWidth(std::string(100, 'i').c_str());
    const int narrow = view.TextWidth(std::string(50, 'i').c_str());
    // Left of where 50 centred characters begin, the second line must be blank while the first,
    // with twice as many, must not be. The 2 pixels leave room for rounding and for letters that
    // overhang.
    EXPECT_FALSE(Touched(view.GetSurface(), Rect(0, h, 400 - (narrow >> 1) - 2, 2 * h), kPaper));
    EXPECT_TRUE(Touched(view.GetSurface(), Rect(0, 0, 400 - (narrow >> 1) - 2, h), kPaper));
    EXPECT_GT(wide, narrow);
}

// Both sides have to reach 11. Boxes of 11 x 10 and 10 x 40 draw nothing at all, while 11 x 11
// fills exactly 121 pixels with the box colour.
TEST_F(DisplayTest, TextBoxNeedsElevenPixels)
{
    TestViewPort view;
    ShowWindow(view, 100, 100);
    view.ClearWindowColour(kPaper);
    view.WriteTextBox("", 10, 10, 11, 10);
    view.WriteTextBox("", 10, 10, 10, 40);
    EXPECT_FALSE(Touched(view.GetSurface(), Rect(0, 0, 100, 100), kPaper));
    view.WriteTextBox("", 10, 10, 11, 11);
    EXPECT_EQ(CountColour(view.GetSurface(), Rect(0, 0, 100, 100), Color(100, 200, 100)), 121);
}

// Sizes beyond what a bitmap can have must end quietly: no exception, nothing drawn, and null from
// the functions that return a bitmap. Callers therefore have to check for null.
TEST_F(DisplayTest, SizesNoBitmapCanHaveMakeNothing)
{
    TestViewPort view;
    ShowWindow(view, 100, 100);
    view.ClearWindowColour(kPaper);
    Bitmap source(4, 4);
    EXPECT_NO_THROW(view.WriteTextBox("big", 0, 0, 100000, 50));
    EXPECT_FALSE(Touched(view.GetSurface(), Rect(0, 0, 100, 100), kPaper));
    EXPECT_EQ(view.ScaleBitmap(&source, 100000, 100000), nullptr);
    EXPECT_EQ(view.FilterBitmap(&source, 0, 0, 70000, 70000, 0, 0, 0, 0, 0), nullptr);
    EXPECT_EQ(view.CopyBitmapPart(&source, 0, 0, 70000, 1), nullptr);
}

// ---------------------------------------------------------------- backgrounds

class BackgroundTest : public DisplayTest
{
protected:
    // Holds the pictures a test writes. Views find them by bare name once SetImageDirectory points
    // here.
    TempFolder folder;
};

// The tile pattern is anchored to the window and not to the area being drawn: pixel (x, y) shows
// tile pixel (x % 64, y % 64). Repainting any part then matches what surrounds it. At (100, 30)
// that is (36, 30).
TEST_F(BackgroundTest, TilesJoinWithoutSeamsHoweverTheAreaIsSplit)
{
    WriteBmp(folder.File("tile.bmp"), 64, 64, [](int x, int y) { return PositionColour(x, y); });
    TestViewPort view;
    ShowWindow(view, 300, 200);
    view.SetImageDirectory(folder.Folder().c_str());
    view.SetBackgroundBitmap("tile.bmp", FlexiViewPort::TiledBackground);
    ASSERT_EQ(view.backgroundMode, FlexiViewPort::TiledBackground);
    view.DrawBackground(100, 30, 50, 50);
    EXPECT_EQ(view.GetSurface().GetPixel(100, 30), PositionColour(36, 30));
    // The same area drawn in pieces.
    TestViewPort split;
    ShowWindow(split, 300, 200);
    split.SetImageDirectory(folder.Folder().c_str());
    split.SetBackgroundBitmap("tile.bmp", FlexiViewPort::AutoTiledBackground);
    EXPECT_EQ(split.backgroundMode, FlexiViewPort::TiledBackground) << "asked as 4, stored as 1";
    // The three pieces cover the same 50 x 50 area: 17 + 33 columns, with the right-hand part cut
    // into 21 + 29 rows. None of the cuts falls on a tile edge.
    split.DrawBackground(100, 30, 17, 50);
    split.DrawBackground(117, 30, 33, 21);
    split.DrawBackground(117, 51, 33, 29);
    for (int y = 30; y < 80; ++y)
        for (int x = 100; x < 150; ++x) {
            ASSERT_EQ(view.GetSurface().GetPixel(x, y), PositionColour(x % 64, y % 64)) << x << "," << y;
            ASSERT_EQ(split.GetSurface().GetPixel(x, y), PositionColour(x % 64, y % 64)) << x << "," << y;
        }
    // A negative position never reads outside the tile.
    split.DrawBackground(-5, -5, 10, 10);
    EXPECT_EQ(split.GetSurface().GetPixel(0, 0), PositionColour(0, 0));
    EXPECT_EQ(split.GetSurface().GetPixel(4, 4), PositionColour(4, 4));
}

// A 200 x 100 picture in a 600 x 400 view starts at ((600 - 200) / 2, (400 - 100) / 2) = (200,
// 150) and ends at (399, 249). The pixels checked lie just inside and just outside those corners.
TEST_F(BackgroundTest, CentredPictureAndItsSurround)
{
    WriteSolidBmp(folder.File("middle.bmp"), 200, 100, Color(255, 0, 0));
    TestViewPort view;
    ShowWindow(view, 600, 400);
    view.backgroundColour = kBackground;
    view.SetImageDirectory(folder.Folder().c_str());
    view.SetBackgroundBitmap("middle.bmp", FlexiViewPort::CentredBackground);
    view.ClearWindowColour(kPaper);
    // This strip ends left of the picture, so it is filled with the background colour alone, and
    // nothing to the right of it may change.
    view.DrawBackground(0, 0, 100, 400);
    EXPECT_EQ(CountColour(view.GetSurface(), Rect(0, 0, 100, 400), kBackground), 100 * 400);
    EXPECT_FALSE(Touched(view.GetSurface(), Rect(100, 0, 600, 400), kPaper));
    view.DrawBackground();
    EXPECT_EQ(view.GetSurface().GetPixel(200, 150), Color(255, 0, 0));
    EXPECT_EQ(view.GetSurface().GetPixel(399, 249), Color(255, 0, 0));
    EXPECT_EQ(view.GetSurface().GetPixel(199, 150), kBackground);
    EXPECT_EQ(view.GetSurface().GetPixel(200, 149), kBackground);
    EXPECT_EQ(view.GetSurface().GetPixel(400, 250), kBackground);
    EXPECT_EQ(CountColour(view.GetSurface(), Rect(0, 0, 600, 400), Color(255, 0, 0)), 200 * 100);
}

TEST_F(BackgroundTest, SameNameAndModeChangeNothingAnotherModeRereads)
{
    WriteSolidBmp(folder.File("chips.bmp"), 8, 8, Color(0, 255, 0));
    TestViewPort view;
    ShowWindow(view, 100, 100);
    view.SetImageDirectory(folder.Folder().c_str());
    view.SetBackgroundBitmap("chips.bmp", FlexiViewPort::TiledBackground);
    Bitmap* const first = view.GetBackgroundBitmap();
    ASSERT_NE(first, nullptr);
    // With the file gone, a second read would fail and lose the picture. The unchanged pointer
    // below thus proves that no read took place, also when the name differs only in case.
    std::filesystem::remove(folder.File("chips.bmp"));
    view.SetBackgroundBitmap("chips.bmp", FlexiViewPort::TiledBackground);
    view.SetBackgroundBitmap("CHIPS.BMP", FlexiViewPort::TiledBackground);
    EXPECT_EQ(view.GetBackgroundBitmap(), first) << "taken as unchanged: the file is not read";

    // Another mode drops the picture and reads the file again, which is gone now.
    view.SetBackgroundBitmap("chips.bmp", FlexiViewPort::CentredBackground);
    EXPECT_EQ(view.GetBackgroundBitmap(), nullptr);
    EXPECT_EQ(view.backgroundMode, FlexiViewPort::PlainBackground);
    // The failed load leaves nothing in the cache, which is why the same name can be loaded as
    // soon as the file is back.
    EXPECT_EQ(view.CachedCount(), 0);

    WriteSolidBmp(folder.File("chips.bmp"), 8, 8, Color(0, 255, 0));
    view.SetBackgroundBitmap("chips.bmp", FlexiViewPort::RedBackground);
    EXPECT_NE(view.GetBackgroundBitmap(), nullptr);
    view.DrawBackground(0, 0, 10, 10);
    EXPECT_EQ(view.GetSurface().GetPixel(5, 5), Color(255, 0, 0)) << "light red whatever the picture";

    // The plain colour forgets the picture, its name and its mode.
    view.SetBackgroundColour(kBackground);
    EXPECT_EQ(view.GetBackgroundBitmap(), nullptr);
    EXPECT_EQ(view.backgroundMode, FlexiViewPort::PlainBackground);
    view.SetBackgroundBitmap("chips.bmp", FlexiViewPort::RedBackground);
    EXPECT_NE(view.GetBackgroundBitmap(), nullptr) << "asked again, loaded again";
}

// The text holds a name, a mode letter and three hexadecimal colour parts with spaces between
// them, so a space inside the name is written as a star. Letters depend on case: c is plain and C
// is centred.
TEST_F(DisplayTest, BackgroundTextRoundTrip)
{
    TestViewPort view;
    view.SetBackground("my tiles.bmp", Color(192, 192, 192), FlexiViewPort::TiledBackground);
    // The picture does not exist, so the mode falls back to plain; the text says so.
    EXPECT_EQ(view.GetBackgroundText(), "my*tiles.bmp c C0 C0 C0");
    EXPECT_EQ(FlexiViewPort::BackgroundToText("my tiles.bmp", 1, Color(192, 192, 192)),
              "my*tiles.bmp t C0 C0 C0");
    // A null name and a mode without a letter still give a complete text, with markers in their
    // places.
    EXPECT_EQ(FlexiViewPort::BackgroundToText(nullptr, 9, Color(1, 2, 3)), "<void> * 01 02 03");

    struct Case
    {
        const char* text;
        bool ok;
        const char* name;
        int mode;
        uint32_t colour;
    };
    // The first colour part is red and sits in the lowest byte, so 01 02 03 becomes 0x030201.
    // Parts are cut to eight bits: 1FF gives FF. A star in the text reads as a space, and the byte
    // A3 reads as a star.
    const Case cases[] = {
        {"my*tiles.bmp t C0 C0 C0", true, "my tiles.bmp", 1, 0xC0C0C0},
        {"a\xA3.bmp C 01 02 03", true, "a*.bmp", 2, 0x030201},
        {"x a 1FF 0 0", true, "x", 4, 0x0000FF},
        {"x s 0 0 0", true, "x", 3, 0},
        {"x c 0 0 0", true, "x", 0, 0},
        {"x q 10 20 30", false, "x", -1, 0x302010},
        {"onlyaname", false, "onlyaname", -1, 0},
        {"", false, "", -1, 0},
    };
    for (const Case& c : cases) {
        std::string name;
        // Reset for each case, as a failed parse may still hand back what it read: the unknown
        // letter q returns false, yet name and colour are filled in. Callers have to look at the
        // result before using them.
        int mode = -1;
        Color colour;
        EXPECT_EQ(FlexiViewPort::ParseBackgroundText(c.text, name, mode, colour), c.ok) << c.text;
        EXPECT_EQ(name, c.name) << c.text;
        EXPECT_EQ(mode, c.mode) << c.text;
        EXPECT_EQ(colour.Value(), c.colour) << c.text;
    }
    view.backgroundColour = kBackground;
    EXPECT_FALSE(view.SetBackgroundFromText("onlyaname"));
    EXPECT_FALSE(view.SetBackgroundFromText(nullptr));
    EXPECT_EQ(view.backgroundColour, kBackground) << "no change";
    // The return value speaks for the text and not for the picture: none.bmp does not exist, but
    // the text is well formed, so the colour is taken over.
    EXPECT_TRUE(view.SetBackgroundFromText("none.bmp t 10 20 30"));
    EXPECT_EQ(view.backgroundColour.Value(), 0x302010u);
}

// ---------------------------------------------------------------- filters and copies

TEST_F(DisplayTest, FilterModes)
{
    TestViewPort view;
    ShowWindow(view, 50, 50);
    Bitmap source(6, 1);
    // Bytes blue, green, red in memory order: Color(r, g, b).
    source.SetPixel(0, 0, Color(30, 20, 10));
    source.SetPixel(1, 0, Color(240, 220, 200));
    source.SetPixel(2, 0, Color(250, 250, 250));
    source.SetPixel(3, 0, Color(255, 255, 255));
    source.SetPixel(4, 0, Color(100, 100, 100));
    source.SetPixel(5, 0, Color(101, 101, 101));

    auto grey = view.FilterBitmap(&source, 0, 0, 6, 1, 0, 0, 0, 0, 0);
    ASSERT_NE(grey, nullptr);
    // The grey values do not rise with brightness: 100 gives 192, 250 stays as it is and 255 drops
    // to 206. A plain average would fail this table, so any change to the formula has to keep
    // these exact results.
    const Color greys[] = {Color(128, 128, 128), Color(192, 192, 192), Color(250, 250, 250),
                           Color(206, 206, 206), Color(192, 192, 192), Color(192, 192, 192)};
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(grey->GetPixel(x, 0), greys[x]) << x;

    auto bright = view.FilterBitmap(&source, 0, 0, 6, 1, 1, 100, 1, 2, 3);
    ASSERT_NE(bright, nullptr);
    EXPECT_EQ(bright->GetPixel(4, 0), Color(100, 100, 100)) << "average 100 is not above 100";
    EXPECT_EQ(bright->GetPixel(5, 0), Color(3, 2, 1)) << "colour bytes in pixel order";
    EXPECT_EQ(bright->GetPixel(0, 0), Color(30, 20, 10)) << "a pixel that fails keeps its colour";

    // Mode 2 works the other way round from mode 1: averages below the limit are replaced, so 100
    // turns black and 101 stays. The coordinates are edges, not sizes, so columns 4 to 6 give a
    // width of 2.
    auto dark = view.FilterBitmap(&source, 4, 0, 6, 1, 2, 101, 0, 0, 0);
    ASSERT_NE(dark, nullptr);
    EXPECT_EQ(dark->Width(), 2);
    EXPECT_EQ(dark->GetPixel(0, 0), Color(0, 0, 0));
    EXPECT_EQ(dark->GetPixel(1, 0), Color(101, 101, 101));

    // Equal left and right edges leave no width, so there is no bitmap to return.
    EXPECT_EQ(view.FilterBitmap(&source, 4, 0, 4, 1, 0, 0, 0, 0, 0), nullptr);
    EXPECT_EQ(view.FilterBitmap(&source, 5, 1, 0, 0, 0, 0, 0, 0, 0), nullptr) << "turned over";
    EXPECT_EQ(view.FilterBitmap(nullptr, 0, 0, 2, 2, 0, 0, 0, 0, 0), nullptr);
}

// Right and bottom edges lie outside a rectangle, so two that merely touch have nothing in common
// and give the empty Rect().
TEST_F(DisplayTest, IntersectionsAndClippedCopies)
{
    EXPECT_EQ(FlexiViewPort::IntersectRect(0, 0, 10, 10, 10, 0, 20, 10), Rect()) << "touching";
    EXPECT_EQ(FlexiViewPort::IntersectRect(0, 0, 10, 10, 5, -5, 20, 5), Rect(5, 0, 10, 5));
    EXPECT_EQ(FlexiViewPort::IntersectRect(0, 0, 10, 10, 0, 10, 10, 20), Rect());

    TestViewPort view;
    ShowWindow(view, 100, 100);
    view.ClearWindowColour(kPaper);
    Bitmap source(20, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            source.SetPixel(x, y, PositionColour(x, y));
    view.CopyBitmapRectClipped(&source, 0, 0, 20, 20, 0, 0, 20, 0, 30, 30);
    EXPECT_FALSE(Touched(view.GetSurface(), Rect(0, 0, 100, 100), kPaper)) << "empty intersection";
    // The clip from (5, 5) and the 20 x 20 target share columns and rows 5 to 19. Pixels keep
    // their own place: (5, 5) shows source pixel (5, 5), so clipping must move the source along
    // with the target.
    view.CopyBitmapRectClipped(&source, 0, 0, 20, 20, 0, 0, 5, 5, 100, 100);
    EXPECT_EQ(view.GetSurface().GetPixel(5, 5), PositionColour(5, 5));
    EXPECT_EQ(view.GetSurface().GetPixel(19, 19), PositionColour(19, 19));
    EXPECT_EQ(view.GetSurface().GetPixel(4, 4), kPaper);
    EXPECT_EQ(view.GetSurface().GetPixel(4, 10), kPaper);
    EXPECT_EQ(view.GetSurface().GetPixel(20, 10), kPaper);
}

TEST_F(DisplayTest, MaskedPicturesKeepWhatLiesUnderTheirBlack)
{
    auto atlas = MakeTestAtlas();
    TestViewPort view(atlas.get());
    ShowWindow(view, 100, 100);
    view.ClearWindowColour(kPaper);
    view.DrawMaskedGraphic("Masked", 10, 10);
    // Of the piece's 100 pixels 16 are white; the other 84 are black, and the paper shows through
    // them.
    EXPECT_EQ(CountColour(view.GetSurface(), Rect(10, 10, 20, 20), Color(255, 255, 255)), 16);
    EXPECT_EQ(CountColour(view.GetSurface(), Rect(10, 10, 20, 20), kPaper), 100 - 16);

    ClientDC dc(view);
    // The last argument selects masking. With true the same 84 pixels stay paper, with false they
    // are copied as black.
    view.DrawBitmapToDC(dc, 20, 0, atlas->GetBitmap(), 40, 40, 50, 50, true);
    EXPECT_EQ(CountColour(view.GetSurface(), Rect(40, 40, 50, 50), kPaper), 100 - 16);
    view.DrawBitmapToDC(dc, 20, 0, atlas->GetBitmap(), 60, 60, 70, 70, false);
    EXPECT_EQ(CountColour(view.GetSurface(), Rect(60, 60, 70, 70), Color(0, 0, 0)), 100 - 16);
}

TEST_F(DisplayTest, StretchesPreviewsAndScaledCopies)
{
    auto atlas = MakeTestAtlas();
    TestViewPort view(atlas.get());
    ShowWindow(view, 200, 200);
    view.ClearWindowColour(kPaper);
    Bitmap small(3, 2);
    small.Fill(Color(255, 0, 0));
    view.PreviewBitmap(&small, 0, 0, 3, 2);
    // However small the source is, the preview fills 100 x 100 pixels.
    EXPECT_EQ(CountColour(view.GetSurface(), Rect(0, 0, 200, 200), Color(255, 0, 0)), 100 * 100);

    EXPECT_TRUE(view.StretchGraphic("Green", 150, 150, 20, 30));
    EXPECT_EQ(CountColour(view.GetSurface(), Rect(0, 0, 200, 200), Color(0, 255, 0)), 20 * 30);

    auto scaled = view.ScaleBitmap(atlas->GetBitmap(), 64, 48);
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(scaled->GetSize(), Size(64, 48));
    EXPECT_EQ(scaled->GetPixel(0, 0), Color(255, 0, 0));
    EXPECT_EQ(view.ScaleBitmap(nullptr, 5, 5), nullptr);

    Bitmap target(30, 30);
    view.CopyGraphicToBitmap("Pattern", &target, 5, 5, 1, 2, 10, 10);
    EXPECT_EQ(target.GetPixel(5, 5), PositionColour(1, 2));
    // Source and target advance together from (1, 2) and (5, 5): nine pixels on, target (14, 14)
    // shows (10, 11). With a size of 10, (15, 15) is the first pixel past the copy.
    EXPECT_EQ(target.GetPixel(14, 14), PositionColour(10, 11));
    EXPECT_EQ(target.GetPixel(15, 15), Color(0, 0, 0));
}

TEST_F(DisplayTest, ShrinkingStaysInsideThePicture)
{
    auto atlas = MakeTestAtlas();
    // A piece of known size laid over the atlas; drawn at (50, 40) it covers columns 50 to 149 and
    // rows 40 to 99.
    atlas->AddRect("Wide", 0, 0, 100, 60);
    TestViewPort view(atlas.get());
    ShowWindow(view, 300, 200);
    view.ClearWindowColour(kPaper);
    view.backgroundColour = kBackground;
    const uint32_t start = platform::TickCount();
    view.ShrinkGraphic("Wide", 50, 40);
    // Strips of 10, 15, 22 and 33 pixels: four steps of one tick each.
    const uint32_t elapsed = platform::TickCount() - start;
    // The lower limit is one tick short of the four steps, as the first may begin when a tick is
    // already partly over.
    EXPECT_GE(elapsed, 3u * 150u);
    EXPECT_LE(elapsed, 4u * 150u);
    // These four areas together frame the picture on every side, so a strip that runs past any
    // edge during the animation leaves a mark in one of them.
    EXPECT_FALSE(Touched(view.GetSurface(), Rect(0, 0, 300, 40), kPaper));
    EXPECT_FALSE(Touched(view.GetSurface(), Rect(0, 100, 300, 200), kPaper));
    EXPECT_FALSE(Touched(view.GetSurface(), Rect(0, 40, 50, 100), kPaper));
    EXPECT_FALSE(Touched(view.GetSurface(), Rect(150, 40, 300, 100), kPaper));
    EXPECT_GT(CountColour(view.GetSurface(), Rect(50, 40, 150, 100), kBackground), 0);
}

TEST_F(DisplayTest, SpriteRestoresWhatItCovered)
{
    TestViewPort view;
    ShowWindow(view, 100, 100);
    {
        // The window gets a different colour at each position, so a piece restored at the wrong
        // offset would be noticed. The block ends the DC's life before the sprite draws.
        ClientDC dc(view);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                dc.SetPixel(x, y, PositionColour(x, y));
    }
    Bitmap image(10, 10);
    image.Fill(Color(0, 0, 0));
    // A yellow square of 6 x 6 inside a black border two pixels wide; the border is the part that
    // should not show.
    for (int y = 2; y < 8; ++y)
        for (int x = 2; x < 8; ++x)
            image.SetPixel(x, y, Color(255, 255, 0));
    Sprite sprite(&view, &image, 20, 20, 10, 10, true, true);
    EXPECT_TRUE(sprite.drawn);
    EXPECT_EQ(view.GetSurface().GetPixel(25, 25), Color(255, 255, 0));
    EXPECT_EQ(view.GetSurface().GetPixel(20, 20), PositionColour(20, 20)) << "black is transparent";
    // The new place overlaps the old one, columns 26 to 29 being in both. The old background has
    // to be put back before the new one is saved, or yellow pixels would be saved as background
    // and return on Restore.
    sprite.MoveTo(26, 23);
    EXPECT_EQ(view.GetSurface().GetPixel(22, 22), PositionColour(22, 22)) << "the old place restored";
    EXPECT_EQ(view.GetSurface().GetPixel(30, 28), Color(255, 255, 0));
    sprite.Restore();
    EXPECT_TRUE(sprite.drawn);
    // Covers both places the sprite has been in, so a yellow remnant of either would be counted.
    EXPECT_EQ(CountColour(view.GetSurface(), Rect(20, 20, 40, 40), Color(255, 255, 0)), 0);
    EXPECT_EQ(view.GetSurface().GetPixel(30, 28), PositionColour(30, 28));
}

// ---------------------------------------------------------------- life

TEST_F(DisplayTest, ConstructionDefaultsAndTheAtlas)
{
    auto atlas = MakeTestAtlas();
    TestViewPort view(atlas.get(), true);
    EXPECT_EQ(view.scrollerWidth, 16);
    EXPECT_EQ(view.lineStep, 20);
    EXPECT_EQ(view.backgroundColour.Value(), 0xC0C0C0u);
    EXPECT_TRUE(view.shadowOn);
    EXPECT_FALSE(view.doubleBuffered);
    EXPECT_TRUE(view.imageLibLoaded);
    EXPECT_EQ(view.displayDepth, 32);
    EXPECT_FALSE(view.paletteDisplay);
    ASSERT_NE(view.font, nullptr);
    EXPECT_EQ(view.atlasBitmap.get(), atlas->GetBitmap());
    EXPECT_EQ(view.GetScroller()->atlas, atlas.get()) << "the bar wears the atlas";
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(view.RealizePalette(true)) << "a true-colour display";

    // deleteOld deletes the atlas it replaces.
    auto second = MakeTestAtlas();
    // The view already holds this atlas, so the call replaces it with itself. The unique_ptr gives
    // up its ownership here because the next call deletes the atlas; keeping it would delete it
    // twice.
    view.SetGraphics(atlas.release(), true);
    view.SetGraphics(second.get(), true);
    EXPECT_EQ(view.atlas, second.get());
    // The second atlas still belongs to its unique_ptr, so it is detached without being deleted.
    // It is also destroyed before the view, which therefore must not go on pointing to it.
    view.SetGraphics(nullptr, false);
    EXPECT_EQ(view.atlasBitmap, nullptr);
    EXPECT_EQ(view.GetScroller()->atlas, nullptr);
}

TEST_F(DisplayTest, MissingImageLibraryIsReportedOnce)
{
    // This has to come before the view is created, since the library is looked for during
    // construction.
    platform::SetImageLibraryAvailableForTest(false);
    TestViewPort view;
    EXPECT_FALSE(view.imageLibLoaded);
    // The whole list is compared, so a second message box would fail the test as surely as a
    // missing one.
    EXPECT_EQ(boxes, (std::vector<std::string>{"Couldn't load ImageLib!"}));
}

} // namespace
