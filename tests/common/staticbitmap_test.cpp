/*
 * Tests a control that shows a rectangle of a bitmap, scaled into its own area, with optional
 * aspect keeping, black as the transparent colour and a highlight frame. The controls have no
 * parent and are not made as windows: MoveWindow gives them a size, and Paint or PaintFrame then
 * draws into a memory bitmap whose pixels are compared. The transparency mask is made while
 * painting and dropped when the source changes, so the order of those calls matters here.
 */
#include "common/staticbitmap.h"

#include <gtest/gtest.h>

#include "platform/dc.h"

using platform::Bitmap;
using platform::Color;
using platform::MemoryDC;
using platform::Rect;

namespace {

// Plain red is neither black, which transparency would remove, nor equal to a background used
// here.
const Color kRed(255, 0, 0);
const Color kFace(192, 192, 192);

// A 64 x 32 source: a red 32 x 32 square at the left, a red 32 x 16 strip at the right
// over black.
Bitmap MakeSource()
{
    // Only the lower right quarter, x from 32 and y from 16, stays black; the tests choose their
    // source rectangles around it.
    Bitmap source(64, 32);
    source.Fill(Color::Black);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            source.SetPixel(x, y, kRed);
    for (int y = 0; y < 16; ++y)
        for (int x = 32; x < 64; ++x)
            source.SetPixel(x, y, kRed);
    return source;
}

// Paints the control, not made as a window, into a fresh bitmap of its size.
Bitmap PaintInto(StaticBitmap& control, int width, int height, Color before = Color(1, 2, 3))
{
    Bitmap target(width, height);
    // The fill colour differs from the colours the control paints, so a pixel that still has it
    // was not touched.
    target.Fill(before);
    MemoryDC dc(target);
    control.Paint(dc, false, Rect(0, 0, width, height));
    return target;
}

TEST(StaticBitmapTest, KeepingTheAspectFitsTheWidthOrTheHeightAndCentres)
{
    // For the 32 x 16 strip in the 64 x 64 box the width allows a factor of 2 and the height 4.
    // The smaller one wins, giving 64 x 32, and the 32 rows left over are split into 16 above and
    // 16 below.
    const struct
    {
        int sx, sy, sw, sh; // source rectangle
        int cw, ch;         // control
        bool keep;
        Rect expected;
    } cases[] = {
        {0, 0, 32, 32, 96, 32, true, Rect(32, 0, 64, 32)},  // square in a wide box: fills the height
        {0, 0, 32, 32, 32, 64, true, Rect(0, 16, 32, 48)},  // square in a tall box: fills the width
        {32, 0, 32, 16, 64, 64, true, Rect(0, 16, 64, 48)}, // wide strip in a square box
        {32, 0, 32, 16, 64, 16, true, Rect(16, 0, 48, 16)}, // ... fitted by its height
        {0, 0, 32, 32, 96, 32, false, Rect(0, 0, 96, 32)},  // stretched over all
    };
    Bitmap source = MakeSource();
    for (const auto& c : cases) {
        StaticBitmap control(nullptr, &source, nullptr, 150, c.sx, c.sy, c.sw, c.sh, false, c.keep, false);
        control.MoveWindow(0, 0, c.cw, c.ch);
        EXPECT_EQ(control.Destination(c.cw, c.ch), c.expected) << c.cw << "x" << c.ch;
        // The source rectangles of these cases are red throughout, so scaling cannot mix colours:
        // a pixel is red inside the expected rectangle and has the default background outside it.
        const Bitmap painted = PaintInto(control, c.cw, c.ch);
        for (int y = 0; y < c.ch; ++y)
            for (int x = 0; x < c.cw; ++x)
                ASSERT_EQ(painted.GetPixel(x, y), c.expected.Contains({x, y}) ? kRed : kFace)
                    << c.cw << "x" << c.ch << " at " << x << "," << y;
    }
}

TEST(StaticBitmapTest, BlackIsTransparentOnlyWhenAsked)
{
    Bitmap source = MakeSource();
    const Color background(0, 0, 128);
    for (const bool transparent : {true, false}) {
        // The strip's piece: red above, black below.
        StaticBitmap control(nullptr, &source, nullptr, 150, 32, 0, 32, 32, false, false, transparent);
        control.SetBackgroundColour(&background);
        control.MoveWindow(0, 0, 32, 32);
        const Bitmap painted = PaintInto(control, 32, 32);
        EXPECT_EQ(painted.GetPixel(10, 4), kRed);
        // Row 24 lies in the black lower half of the piece: the background shows through it when
        // black is transparent, and black is painted otherwise.
        EXPECT_EQ(painted.GetPixel(10, 24), transparent ? background : Color::Black) << transparent;
    }
}

TEST(StaticBitmapTest, ANewSourceGetsItsOwnMask)
{
    Bitmap source = MakeSource();
    StaticBitmap control(nullptr, &source, nullptr, 150, 0, 0, 32, 32, false, false, true);
    control.MoveWindow(0, 0, 32, 32);
    EXPECT_EQ(PaintInto(control, 32, 32).GetPixel(10, 24), kRed);
    // The mask exists only after a transparent paint, so the control has to be painted before this
    // check.
    ASSERT_NE(control.mask, nullptr);
    // The old mask would keep the lower half opaque, painting black there.
    control.SetSource(nullptr, 32, 0, 32, 32, true);
    // The new rectangle has other black areas, so the mask is dropped at once and the next paint
    // makes a new one. The null passed as bitmap keeps the present bitmap.
    EXPECT_EQ(control.mask, nullptr);
    EXPECT_EQ(control.bitmap, &source);
    EXPECT_EQ(PaintInto(control, 32, 32).GetPixel(10, 24), kFace);
    // A size of 0 stands for the bitmap's own.
    control.SetSource(nullptr, 0, 0, 0, 0, true);
    EXPECT_EQ(control.sourceWidth, 64);
    EXPECT_EQ(control.sourceHeight, 32);
}

TEST(StaticBitmapTest, NothingIsDrawnWithoutPictureOrRoom)
{
    Bitmap source = MakeSource();
    const Color untouched(1, 2, 3);
    const struct
    {
        Bitmap* bitmap;
        int cw, ch;
    } cases[] = {{nullptr, 32, 32}, {&source, 32, 0}, {&source, 0, 32}};
    for (const auto& c : cases) {
        StaticBitmap control(nullptr, c.bitmap, nullptr, 150, 0, 0, 0, 0, false, true, true);
        control.MoveWindow(0, 0, c.cw, c.ch);
        // Aspect keeping is on, but without a picture or with a side of 0 there is no ratio to
        // compute, and the control's whole area comes back unchanged.
        EXPECT_EQ(control.Destination(c.cw, c.ch), Rect(0, 0, c.cw, c.ch));
        // The target is 32 x 32 whatever the control's size, so the pixel looked at below exists
        // even for a control without width or height.
        const Bitmap painted = PaintInto(control, 32, 32, untouched);
        EXPECT_EQ(painted.GetPixel(16, 16), untouched) << c.cw << "x" << c.ch;
    }
}

TEST(StaticBitmapTest, ASourceTooLargeForAMaskIsDrawnOpaque)
{
    Bitmap source = MakeSource();
    // Transparency is asked for, but a source width of 40000 gets no mask. Each target column
    // stands for 1250 source columns, so only column 0 falls on the 64-pixel bitmap, and that is
    // the column checked below.
    StaticBitmap control(nullptr, &source, nullptr, 150, 0, 0, 40000, 32, false, false, true);
    control.MoveWindow(0, 0, 32, 32);
    const Bitmap painted = PaintInto(control, 32, 32);
    EXPECT_EQ(control.mask, nullptr);
    EXPECT_EQ(painted.GetPixel(0, 16), kRed);
}

TEST(StaticBitmapTest, HitTestIsHalfOpenInTheParentsCoordinates)
{
    StaticBitmap control(nullptr, nullptr, nullptr, 150, 0, 0, 0, 0);
    control.MoveWindow(10, 20, 30, 40);
    const struct
    {
        int x, y;
        bool inside;
    } cases[] = {{10, 20, true},  {39, 59, true}, {40, 30, false},
                 {20, 60, false}, {9, 30, false}, {0, 0, false}};
    for (const auto& c : cases)
        EXPECT_EQ(control.HitTest({c.x, c.y}), c.inside) << c.x << "," << c.y;
}

TEST(StaticBitmapTest, TheHighlightFrameShowsOnlyWhileOn)
{
    StaticBitmap control(nullptr, nullptr, nullptr, 150, 0, 0, 0, 0);
    control.MoveWindow(10, 10, 20, 20);
    // Starts from a new white parent on each call, so a frame from an earlier call cannot be
    // mistaken for a new one.
    const auto frameDrawn = [&] {
        Bitmap parent(50, 50);
        parent.Fill(Color::White);
        MemoryDC dc(parent);
        control.PaintFrame(dc);
        // On the outline at the control's top-left, and nowhere inside the control.
        return std::make_pair(parent.GetPixel(7, 7) != Color::White, parent.GetPixel(15, 15) != Color::White);
    };
    EXPECT_EQ(frameDrawn(), std::make_pair(false, false));
    control.SetHighlight(true);
    EXPECT_EQ(frameDrawn(), std::make_pair(true, false));
    control.SetHighlight(false);
    // Switching off leaves a repaint of the frame's area pending; the next PaintFrame draws
    // nothing and clears the flag.
    EXPECT_TRUE(control.framePending);
    EXPECT_EQ(frameDrawn(), std::make_pair(false, false));
    EXPECT_FALSE(control.framePending);
}

} // namespace
