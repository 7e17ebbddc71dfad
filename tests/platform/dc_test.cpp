/*
 * Pins down the drawing layer pixel by pixel: conversion between monochrome and colour bitmaps,
 * raster operations, stretching, clipping, figures, text and font sizes. The pattern is to draw
 * through a MemoryDC into a small bitmap and read the bitmap back, usually as one string per row
 * from Row and kLegend, so that an expectation looks like the picture. Bitmaps are declared before
 * the device contexts that draw on them, and results are read while those contexts still exist.
 * The font tests mostly compare metrics instead of pixels.
 */
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/bitmap.h"
#include "platform/dc.h"
#include "platform/gdi.h"

using namespace platform;

namespace {

const Color kRed(255, 0, 0);
const Color kGreen(0, 160, 0);
const Color kBlue(0, 0, 255);
const Color kYellow(255, 255, 0);
// One step away from black in each channel, to show that comparisons with black are exact.
const Color kNearBlack(1, 1, 1);

// The pixels of one row as text, one letter per pixel, for readable expectations.
std::string Row(const Bitmap& b, int y, const std::vector<std::pair<Color, char>>& legend)
{
    std::string out;
    for (int x = 0; x < b.Width(); ++x) {
        // A colour missing from the legend shows as '?', so an unexpected blend fails the
        // comparison instead of passing for a neighbour.
        char c = '?';
        for (const auto& [colour, letter] : legend)
            if (b.GetPixel(x, y) == colour)
                c = letter;
        out += c;
    }
    return out;
}

const std::vector<std::pair<Color, char>> kLegend = {{Color::White, '.'}, {Color::Black, '#'}, {kRed, 'r'},
                                                     {kGreen, 'g'},       {kBlue, 'b'},        {kYellow, 'y'},
                                                     {kNearBlack, 'n'}};

// ---------------------------------------------------------------- monochrome

TEST(MonochromeTest, ColourToMonoMakesTheSourceBackgroundWhite)
{
    Bitmap colour(4, 1);
    colour.SetPixel(0, 0, Color::Black);
    colour.SetPixel(1, 0, kRed);
    colour.SetPixel(2, 0, kNearBlack);
    colour.SetPixel(3, 0, Color::White);
    // The third argument is the depth: one bit per pixel.
    Bitmap mono(4, 1, 1);
    MemoryDC src(colour);
    MemoryDC dst(mono);

    // The background colour of the source, not of the destination, decides which pixels turn
    // white; all others turn black.
    src.SetBkColor(Color::Black);
    dst.BitBlt(0, 0, 4, 1, src, 0, 0, rop::SrcCopy);
    EXPECT_EQ(Row(mono, 0, kLegend), ".###") << "only exact black matches the background";

    // With red as the background the same copy whitens the second pixel alone, and black, white
    // before, is now black.
    src.SetBkColor(kRed);
    dst.BitBlt(0, 0, 4, 1, src, 0, 0, rop::SrcCopy);
    EXPECT_EQ(Row(mono, 0, kLegend), "#.##");
}

TEST(MonochromeTest, MonoToColourTakesTheDestinationTextAndBackgroundColours)
{
    Bitmap mono(2, 1, 1);
    mono.SetPixel(0, 0, Color::Black);
    mono.SetPixel(1, 0, Color::White);
    Bitmap colour(2, 1);
    MemoryDC src(mono);
    MemoryDC dst(colour);

    dst.BitBlt(0, 0, 2, 1, src, 0, 0, rop::SrcCopy);
    EXPECT_EQ(Row(colour, 0, kLegend), "#.") << "defaults: black text, white background";

    // Black mono pixels take the text colour and white ones the background colour, so "#." comes
    // out as blue and yellow.
    dst.SetTextColor(kBlue);
    dst.SetBkColor(kYellow);
    src.SetTextColor(kRed); // the source DC's colours play no part
    dst.BitBlt(0, 0, 2, 1, src, 0, 0, rop::SrcCopy);
    EXPECT_EQ(Row(colour, 0, kLegend), "by");
}

TEST(MonochromeTest, ColoursDrawnOnAMonoBitmapBecomeBlackOrWhite)
{
    Bitmap mono(3, 1, 1);
    MemoryDC dc(mono);
    // What is drawn is reduced to one bit: yellow and the light grey become white, blue becomes
    // black. The bitmap must stay monochrome throughout.
    dc.FillRect(Rect(0, 0, 1, 1), Brush(kYellow));
    dc.FillRect(Rect(1, 0, 2, 1), Brush(kBlue));
    dc.SetPixel(2, 0, Color(200, 200, 200));
    EXPECT_EQ(Row(mono, 0, kLegend), ".#.");
    EXPECT_EQ(mono.BitsPixel(), 1);
}

// ---------------------------------------------------------------- masked sprites

class MaskedSpriteTest : public testing::Test
{
protected:
    // A sprite whose black is see-through: black, red, near-black, white.
    Bitmap sprite{4, 1};
    // Two pixels wider than the sprite, which is drawn at x = 1, so a green pixel on either side
    // shows any overrun.
    Bitmap screen{6, 1};

    void SetUp() override
    {
        sprite.SetPixel(0, 0, Color::Black);
        sprite.SetPixel(1, 0, kRed);
        sprite.SetPixel(2, 0, kNearBlack);
        sprite.SetPixel(3, 0, Color::White);
        screen.Fill(kGreen);
    }

    // Uses the colour-to-mono rule with a black background: the sprite's black pixel becomes white
    // in the mask and the other three black, which gives ".###".
    Bitmap MakeMask()
    {
        Bitmap mask(4, 1, 1);
        MemoryDC maskDc(mask);
        MemoryDC spriteDc(sprite);
        spriteDc.SetBkColor(Color::Black);
        maskDc.BitBlt(0, 0, 4, 1, spriteDc, 0, 0, rop::SrcCopy);
        return mask;
    }
};

TEST_F(MaskedSpriteTest, MaskAndThenPaintLeavesExactlyBlackTransparent)
{
    Bitmap mask = MakeMask();
    MemoryDC screenDc(screen);
    MemoryDC maskDc(mask);
    MemoryDC spriteDc(sprite);
    // The AND has to come first. White mask pixels keep the screen and black ones clear it, giving
    // "gg###g"; the OR then adds the sprite to the cleared pixels, and its black leaves the green
    // as it is. Without the AND, red over green would become (255, 160, 0).
    screenDc.BitBlt(1, 0, 4, 1, maskDc, 0, 0, rop::SrcAnd);
    screenDc.BitBlt(1, 0, 4, 1, spriteDc, 0, 0, rop::SrcPaint);
    EXPECT_EQ(Row(screen, 0, kLegend), "ggrn.g");
}

TEST_F(MaskedSpriteTest, MaskedPatternCopyPaintsTheBrushWhereTheMaskIsSet)
{
    Bitmap mask = MakeMask();
    MemoryDC screenDc(screen);
    MemoryDC maskDc(mask);
    screenDc.SelectObject(Brush(kBlue));
    // This operation computes ((brush ^ dest) & source) ^ dest: a source bit of 1 gives the brush
    // and a 0 keeps the destination. The mask ".###" placed at x = 1 therefore turns only pixel 1
    // blue.
    screenDc.BitBlt(1, 0, 4, 1, maskDc, 0, 0, rop::DSPDxax);
    EXPECT_EQ(Row(screen, 0, kLegend), "gbgggg") << "mask bits are 1 where the sprite is black";
}

TEST_F(MaskedSpriteTest, StretchedMaskKeepsItsShape)
{
    Bitmap mask = MakeMask();
    Bitmap wide(8, 1);
    wide.Fill(kGreen);
    MemoryDC wideDc(wide);
    MemoryDC maskDc(mask);
    MemoryDC spriteDc(sprite);
    // This mode repeats pixels without blending. Mask and sprite must be stretched alike, to
    // "..######" and "##rrnn..", or their edges would no longer meet.
    wideDc.SetStretchBltMode(StretchMode::ColorOnColor);
    wideDc.StretchBlt(0, 0, 8, 1, maskDc, 0, 0, 4, 1, rop::SrcAnd);
    wideDc.StretchBlt(0, 0, 8, 1, spriteDc, 0, 0, 4, 1, rop::SrcPaint);
    EXPECT_EQ(Row(wide, 0, kLegend), "ggrrnn..");
}

// ---------------------------------------------------------------- stretch and clipping

TEST(StretchBltTest, NearestNeighbourDropsAndRepeatsPixels)
{
    Bitmap src(4, 1);
    const Color colours[] = {kRed, kGreen, kBlue, kYellow};
    for (int x = 0; x < 4; ++x)
        src.SetPixel(x, 0, colours[x]);
    MemoryDC srcDc(src);

    struct Case
    {
        int width;
        const char* expected;
    };
    // Destination column x takes source column x * 4 / width, rounded down. Width 6 reads columns
    // 0, 0, 1, 2, 2, 3, which gives "rrgbby"; width 2 reads 0 and 2, which gives "rb".
    const Case cases[] = {{4, "rgby"}, {2, "rb"}, {3, "rgb"}, {6, "rrgbby"}, {-4, "ybgr"}};
    for (const Case& c : cases) {
        const int w = c.width < 0 ? -c.width : c.width;
        Bitmap dst(w, 1);
        MemoryDC dstDc(dst);
        // A negative width runs to the left of x and mirrors the picture, so it has to start at
        // the right edge: x = 4 with width -4 fills columns 0 to 3.
        const int x = c.width < 0 ? w : 0;
        dstDc.StretchBlt(x, 0, c.width, 1, srcDc, 0, 0, 4, 1, rop::SrcCopy);
        EXPECT_EQ(Row(dst, 0, kLegend), c.expected) << "width " << c.width;
    }
}

TEST(BlitClipTest, AreasOutsideEitherBitmapAreLeftAlone)
{
    Bitmap src(2, 2);
    src.Fill(kRed);
    Bitmap dst(4, 1);
    dst.Fill(kGreen);
    MemoryDC srcDc(src);
    MemoryDC dstDc(dst);

    // Clipping one side must shift the other: column 0 reads source column 1, and columns 1 and 2
    // would read columns 2 and 3, which do not exist.
    EXPECT_TRUE(dstDc.BitBlt(-1, 0, 4, 1, srcDc, 0, 0));
    EXPECT_EQ(Row(dst, 0, kLegend), "rggg") << "source ends after two columns";
    dst.Fill(kGreen);
    // Column 2 would read source column -1 and is left alone; column 3 reads column 0 and turns
    // red.
    EXPECT_TRUE(dstDc.BitBlt(2, 0, 100, 100, srcDc, -1, 0));
    EXPECT_EQ(Row(dst, 0, kLegend), "ggg"
                                    "r");
    dst.Fill(kGreen);
    // Adding position and size overflows an int in the first of these, so clipping must not rely
    // on a plain sum. The last one reaches the bitmap and copies source pixel (1, 1) to (0, 0).
    const int far[][4] = {{INT_MAX, 0, 5, 5}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {0, 0, INT_MAX, INT_MAX}};
    for (const auto& f : far) {
        dstDc.BitBlt(f[0], f[1], f[2], f[3], srcDc, 1, 1);
        // Inverting twice cancels out, so only the copy above can leave a trace.
        dstDc.PatBlt(f[0], f[1], f[2], f[3], rop::DstInvert);
        dstDc.PatBlt(f[0], f[1], f[2], f[3], rop::DstInvert);
    }
    EXPECT_EQ(Row(dst, 0, kLegend), "rggg") << "only the one source pixel in reach";
    dst.Fill(kGreen);
    // INT_MIN plus INT_MAX is -1, so this area ends just short of column 0.
    dstDc.StretchBlt(INT_MIN, INT_MIN, INT_MAX, INT_MAX, srcDc, 0, 0, 2, 2);
    dstDc.StretchBlt(INT_MAX, 0, 5, 5, srcDc, 0, 0, 2, 2);
    EXPECT_EQ(Row(dst, 0, kLegend), "gggg") << "the far corner of a huge stretch misses the bitmap";
    // Each source column covers 8 columns, from -8 to 7, so the visible columns 0 to 3 all come
    // from source column 1.
    dstDc.StretchBlt(-8, 0, 16, 1, srcDc, 0, 0, 2, 2);
    EXPECT_EQ(Row(dst, 0, kLegend), "rrrr");
}

TEST(BlitClipTest, CopyWithinOneBitmapHandlesOverlap)
{
    Bitmap b(5, 1);
    const Color colours[] = {kRed, kGreen, kBlue, kYellow, Color::White};
    for (int x = 0; x < 5; ++x)
        b.SetPixel(x, 0, colours[x]);
    MemoryDC dc(b);
    // Source and destination overlap by three pixels. A plain copy from left to right would read
    // pixels it had just written and smear red over the whole row.
    dc.BitBlt(1, 0, 4, 1, dc, 0, 0);
    EXPECT_EQ(Row(b, 0, kLegend), "rrgby");
}

TEST(BlitClipTest, DrawingIntoTheStockBitmapOrAnEmptyOneDoesNothingHarmful)
{
    // A memory DC made without a bitmap has a 1 x 1 one selected, so drawing has a target from the
    // start.
    MemoryDC dc;
    EXPECT_EQ(dc.GetSelectedBitmap()->GetSize(), Size(1, 1));
    EXPECT_TRUE(dc.PatBlt(0, 0, 50, 50, rop::Whiteness));
    // A bitmap without width still counts as a bitmap, not as null, and drawing on it reports
    // success.
    Bitmap empty(0, 10);
    EXPECT_FALSE(empty.IsNull());
    dc.SelectObject(empty);
    EXPECT_TRUE(dc.PatBlt(0, 0, 50, 50, rop::Whiteness));
    EXPECT_TRUE(dc.TextOut(0, 0, "text"));
    EXPECT_TRUE(dc.LineTo(20, 20));
}

TEST(BitmapTest, RefusesSizesBeyondTheLimits)
{
    EXPECT_THROW(Bitmap(-1, 10), GdiError);
    EXPECT_THROW(Bitmap(Bitmap::kMaxSide + 1, 1), GdiError);
    // A side of 16384 is allowed, as the next test uses one; at four bytes a pixel this square
    // would take 1 GiB.
    EXPECT_THROW(Bitmap(16384, 16384), GdiError) << "over the byte limit";
    EXPECT_NO_THROW(Bitmap(640, 480));
}

TEST(BitmapTest, NewBitmapsOfAnySizeStartBlackAndTakeDrawing)
{
    // Page-tall buffers and a line's work bitmap (pages of their own) as well as a small
    // one: black everywhere, and what is drawn and copied there reads back, as text drawn
    // with the toolkit does.
    for (const Size size : {Size(3, 2), Size(624, 400), Size(640, 5000), Size(640, 16384)}) {
        Bitmap b(size.cx, size.cy);
        EXPECT_EQ(b.GetPixel(0, 0), Color::Black) << size.cy;
        EXPECT_EQ(b.GetPixel(size.cx - 1, size.cy - 1), Color::Black) << size.cy;
        Bitmap source(2, 2);
        source.Fill(kRed);
        MemoryDC target(b);
        MemoryDC from(source);
        // The copy goes to the bottom right corner, the end of the pixel memory, where a buffer
        // that is too short would show.
        target.BitBlt(size.cx - 2, size.cy - 2, 2, 2, from, 0, 0);
        EXPECT_EQ(b.GetPixel(size.cx - 1, size.cy - 1), kRed);
        target.SelectObject(Font("Arial", 16));
        target.SetTextColor(Color::White);
        target.SetBkMode(BkMode::Transparent);
        target.TextOut(0, 0, "W");
        // Reading from a clone checks that text drawn by the toolkit reaches the pixels that a
        // copy takes.
        const Bitmap copy = b.Clone();
        int lit = 0;
        // The bounds also stop at the bitmap's own edges, as the 3 x 2 one is smaller than the 16
        // x 16 area searched.
        for (int y = 0; y < std::min(size.cy, 16); ++y)
            for (int x = 0; x < size.cx && x < 16; ++x)
                lit += copy.GetPixel(x, y) == Color::Black ? 0 : 1;
        EXPECT_GT(lit, 0) << size.cy;
    }
}

TEST(BitmapTest, BitsAreBlueGreenRedUnusedAndStayOpaque)
{
    Bitmap b(2, 1);
    b.SetPixel(0, 0, Color(0x11, 0x22, 0x33));
    uint8_t bits[8] = {};
    ASSERT_EQ(b.GetBitmapBits(sizeof bits, bits), 8u);
    // The bytes run blue, green, red: Color(0x11, 0x22, 0x33) reads back as 33 22 11, followed by
    // a zero.
    EXPECT_EQ(bits[0], 0x33);
    EXPECT_EQ(bits[1], 0x22);
    EXPECT_EQ(bits[2], 0x11);
    EXPECT_EQ(bits[3], 0);

    // The fourth byte is zero in both pixels and must not be taken for transparency; the bytes 01
    // 02 03 mean red 3, green 2, blue 1.
    const uint8_t in[8] = {0x01, 0x02, 0x03, 0x00, 0xFF, 0xFF, 0xFF, 0x00};
    ASSERT_EQ(b.SetBitmapBits(sizeof in, in), 8u);
    EXPECT_EQ(b.GetPixel(0, 0), Color(0x03, 0x02, 0x01));
    EXPECT_EQ(b.GetPixel(1, 0), Color::White);
    // Stays opaque when copied with SRCCOPY and read back.
    Bitmap c(2, 1);
    MemoryDC cDc(c);
    MemoryDC bDc(b);
    cDc.BitBlt(0, 0, 2, 1, bDc, 0, 0);
    EXPECT_EQ(c.GetPixel(0, 0), Color(0x03, 0x02, 0x01));
    // A short buffer is filled only as far as it goes.
    uint8_t small[3] = {9, 9, 9};
    EXPECT_EQ(b.GetBitmapBits(sizeof small, small), 3u);
}

// ---------------------------------------------------------------- lines and figures

class FigureTest : public testing::Test
{
protected:
    // Must be declared before dc, as members are built in this order and dc is built on the
    // canvas.
    Bitmap canvas{8, 6};
    MemoryDC dc{canvas};
    // New bitmaps start black, as does the pen, so without the white fill the lines would not
    // show.
    void SetUp() override { canvas.Fill(Color::White); }
};

TEST_F(FigureTest, LinesLeaveOutTheirEndPoint)
{
    dc.MoveTo(1, 1);
    // Draws x = 1 to 4 and leaves the current position at 5, where the next line begins.
    dc.LineTo(5, 1);
    EXPECT_EQ(Row(canvas, 1, kLegend), ".####...");
    EXPECT_EQ(dc.GetCurrentPosition(), Point(5, 1));
    dc.LineTo(5, 4); // goes on from the end point, which it now draws
    EXPECT_EQ(Row(canvas, 1, kLegend), ".#####..");
    EXPECT_EQ(Row(canvas, 3, kLegend), ".....#..");
    EXPECT_EQ(Row(canvas, 4, kLegend), "........");
}

TEST_F(FigureTest, FourLinesOutlineOneMorePixelThanTheSize)
{
    // The frame of a 4 x 3 box drawn as four lines covers 5 x 4 pixels.
    dc.MoveTo(1, 1);
    dc.LineTo(5, 1);
    dc.LineTo(5, 4);
    dc.LineTo(1, 4);
    // Ends on the pixel that the first line began with, so the corner is closed although this line
    // leaves out its own end.
    dc.LineTo(1, 1);
    EXPECT_EQ(Row(canvas, 0, kLegend), "........");
    EXPECT_EQ(Row(canvas, 1, kLegend), ".#####..");
    EXPECT_EQ(Row(canvas, 2, kLegend), ".#...#..");
    EXPECT_EQ(Row(canvas, 4, kLegend), ".#####..");
    EXPECT_EQ(Row(canvas, 5, kLegend), "........");
}

TEST_F(FigureTest, NotAndXorPensUndoThemselvesEvenWhenWide)
{
    canvas.SetPixel(3, 3, kRed);
    // The clone needs pixels of its own; if it shared them, the comparison below would hold
    // whatever was drawn.
    const Bitmap before = canvas.Clone();
    // Both modes are their own inverse, so drawing the same path twice must restore every pixel.
    // That holds for wide pens only if both passes cover exactly the same pixels.
    for (const Rop2 mode : {Rop2::Not, Rop2::XorPen}) {
        for (const int width : {1, 2, 4}) {
            dc.SetROP2(mode);
            dc.SelectObject(Pen(kBlue, width));
            for (int pass = 0; pass < 2; ++pass) {
                dc.MoveTo(0, 5);
                dc.LineTo(7, 0);
                dc.LineTo(7, 5);
                // Proves that a pass draws at all, since drawing nothing would also leave the
                // canvas unchanged. Red (255, 0, 0) inverted once is (0, 255, 255).
                if (pass == 0 && width == 4 && mode == Rop2::Not) {
                    EXPECT_EQ(canvas.GetPixel(3, 3), Color(0, 255, 255)) << "inverted once under a wide pen";
                }
            }
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < 8; ++x)
                    ASSERT_EQ(canvas.GetPixel(x, y), before.GetPixel(x, y))
                        << x << "," << y << " width " << width;
        }
    }
}

TEST_F(FigureTest, RectangleLiesInsideItsRightAndBottomEdges)
{
    dc.SelectObject(Brush(kRed));
    // Covers columns and rows 1 to 4: a black outline one pixel wide, with the brush filling the 2
    // x 2 pixels left inside.
    dc.Rectangle(1, 1, 5, 5);
    EXPECT_EQ(Row(canvas, 0, kLegend), "........");
    EXPECT_EQ(Row(canvas, 1, kLegend), ".####...");
    EXPECT_EQ(Row(canvas, 2, kLegend), ".#rr#...");
    EXPECT_EQ(Row(canvas, 4, kLegend), ".####...");
    EXPECT_EQ(Row(canvas, 5, kLegend), "........");
}

TEST_F(FigureTest, EllipseAndPolygonStayInsideTheirBounds)
{
    dc.SelectObject(Brush(kRed));
    dc.Ellipse(1, 1, 7, 6);
    EXPECT_EQ(canvas.GetPixel(4, 3), kRed) << "filled in the middle";
    // One counter checks two edges: x walks along the top row, and x % 6 gives a row for the
    // right-hand column. The ellipse's right bound of 7 is exclusive, so column 7 must stay white.
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(canvas.GetPixel(x, 0), Color::White);
        EXPECT_EQ(canvas.GetPixel(7, x % 6), Color::White);
    }
    canvas.Fill(Color::White);
    const Point triangle[] = {{1, 4}, {6, 4}, {3, 0}};
    dc.SelectObject(Brush(kBlue));
    dc.Polygon(triangle, 3);
    EXPECT_EQ(canvas.GetPixel(1, 4), Color::Black) << "outlined with the pen";
    EXPECT_EQ(canvas.GetPixel(3, 3), kBlue) << "filled with the brush";
    EXPECT_EQ(Row(canvas, 5, kLegend), "........");
}

TEST_F(FigureTest, EmptyOrTurnedOverRectanglesDrawNothing)
{
    // Tiny windows give the board zero or negative sizes; nothing may be drawn for them.
    Bitmap src(4, 4);
    src.Fill(kRed);
    MemoryDC srcDc(src);
    dc.SelectObject(Brush(kRed));
    dc.FillRect(Rect(5, 5, 1, 1), Brush(kRed));
    dc.Rectangle(5, 5, 1, 1);
    dc.Ellipse(5, 1, 1, 5);
    dc.Rectangle(2, 2, 2, 5);
    // Unlike StretchBlt, which mirrors for a negative width, BitBlt draws nothing for a negative
    // size.
    dc.BitBlt(4, 4, -3, -3, srcDc, 0, 0);
    dc.PatBlt(4, 4, -3, 2, rop::PatCopy);
    for (int y = 0; y < 6; ++y)
        EXPECT_EQ(Row(canvas, y, kLegend), "........") << "row " << y;
}

TEST_F(FigureTest, ANullTextIsAnEmptyOne)
{
    const char* none = nullptr;
    EXPECT_TRUE(dc.TextOut(0, 0, none));
    EXPECT_EQ(dc.GetTextExtent(none).cx, 0);
    EXPECT_EQ(Row(canvas, 2, kLegend), "........");
}

TEST_F(FigureTest, OriginAndClipShiftAndLimitDrawing)
{
    dc.SetOrigin(Point(2, 1));
    // The clip is counted from the shifted origin: it covers canvas columns 2 to 4 and rows 1 to
    // 2. Taken as canvas coordinates it would limit the fill to columns 0 to 2 of rows 0 and 1.
    dc.SetClipRect(Rect(0, 0, 3, 2));
    dc.FillRect(Rect(-5, -5, 50, 50), Brush(kRed));
    EXPECT_EQ(Row(canvas, 0, kLegend), "........");
    EXPECT_EQ(Row(canvas, 1, kLegend), "..rrr...");
    EXPECT_EQ(Row(canvas, 2, kLegend), "..rrr...");
    EXPECT_EQ(Row(canvas, 3, kLegend), "........");
}

// ---------------------------------------------------------------- text

TEST(TextTest, TextIsDrawnFromTheTopLeftOfItsCell)
{
    Bitmap canvas(120, 60);
    canvas.Fill(Color::White);
    MemoryDC dc(canvas);
    dc.SelectObject(Font("Arial", 16));
    dc.SetBkMode(BkMode::Transparent);
    const Size extent = dc.GetTextExtent("HW");
    ASSERT_GT(extent.cx, 0);
    EXPECT_EQ(extent.cy, 16);
    // Placed well inside the canvas so that ink above or to the left of the cell would be seen and
    // not clipped.
    dc.TextOut(30, 20, "HW");

    // The box starts inside out, so the first inked pixel sets all four sides; maxX is still -1 if
    // nothing was drawn.
    int minX = INT_MAX, minY = INT_MAX, maxX = -1, maxY = -1;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            if (canvas.GetPixel(x, y) != Color::White) {
                minX = std::min(minX, x);
                minY = std::min(minY, y);
                maxX = std::max(maxX, x);
                maxY = std::max(maxY, y);
            }
    ASSERT_GE(maxX, 0) << "something was drawn";
    const TextMetrics tm = dc.GetTextMetrics();
    // Allows one pixel of ink to the left of the starting point, as smoothed edges can overhang.
    EXPECT_GE(minX, 29);
    EXPECT_LE(maxX, 30 + extent.cx);
    EXPECT_GE(minY, 20) << "nothing above the cell";
    EXPECT_LE(minY, 20 + tm.internalLeading + 3) << "capitals start near the top";
    EXPECT_LT(maxY, 20 + tm.ascent + 1) << "capitals stand on the base line";
}

TEST(TextTest, OpaqueTextFillsItsCellWithTheBackgroundColour)
{
    Bitmap canvas(80, 30);
    canvas.Fill(kGreen);
    MemoryDC dc(canvas);
    dc.SelectObject(Font("Arial", 14));
    // The background mode is left at its default, which is opaque.
    dc.SetBkColor(kYellow);
    const Size extent = dc.GetTextExtent("ab");
    dc.TextOut(5, 5, "ab");
    EXPECT_EQ(canvas.GetPixel(5, 5), kYellow);
    EXPECT_EQ(canvas.GetPixel(5 + extent.cx - 1, 5 + extent.cy - 1), kYellow);
    // The cell excludes its right and bottom edges: the last filled column is 5 + cx - 1, and 5 +
    // cx is still green.
    EXPECT_EQ(canvas.GetPixel(5 + extent.cx, 5), kGreen);
    EXPECT_EQ(canvas.GetPixel(5, 5 + extent.cy), kGreen);
}

TEST(FontTest, HeightsFollowTheLogfontRules)
{
    struct Case
    {
        const char* face;
        int height;
    };
    // A positive height asks for the whole cell, internal leading included, so the measured height
    // must equal the one requested.
    const Case cells[] = {{"MS Sans", 16}, {"Arial", 14}, {"Arial", 12}, {"Times", 20}, {"Courier New", 16}};
    for (const Case& c : cells)
        EXPECT_EQ(Font(c.face, c.height).GetTextMetrics().height, c.height) << c.face << " " << c.height;
    // Where no size gives the height exactly, the cell stays within it.
    for (int h = 8; h <= 30; ++h) {
        // The cell may fall one pixel short but must never be taller than asked, or lines would
        // overlap those laid out at that height.
        const int got = Font("Courier New", h).GetTextMetrics().height;
        EXPECT_LE(got, h);
        EXPECT_GE(got, h - 1);
    }
    // A negative height is the character height: the cell is taller.
    EXPECT_GT(Font("Arial", -16).GetTextMetrics().height, 16);
    EXPECT_GT(Font("Arial", 16, 0, Font::kBold).GetTextExtent("rtf").cx,
              Font("Arial", 16).GetTextExtent("rtf").cx);
}

TEST(FontTest, ACellHeightGivesTheNearestLineOfAnySize)
{
    // Every pixel size from 70% of the cell to one more, as a character height; a line
    // too tall counts double, and of equals the smallest size wins.
    for (const char* face : {"Times", "Arial", "Courier New", "Arial Bold"})
        for (const bool italic : {false, true})
            for (int cell = 6; cell <= 48; ++cell) {
                int bestHeight = 0;
                int bestLeading = 0;
                int bestDiff = 1 << 30;
                // A cell of 10 tries sizes 7 to 11. The lower limit of 1 keeps size 0 out, and the
                // minus sign below asks for a character height and not a cell height.
                for (int size = std::max(1, cell * 70 / 100); size <= cell + 1; ++size) {
                    const TextMetrics m = Font(face, -size, 0, Font::kNormal, italic).GetTextMetrics();
                    // For a cell of 16, a line of 17 scores 3 and one of 14 scores 2, so the
                    // shorter line wins although it is further off.
                    const int diff = m.height > cell ? (m.height - cell) * 2 + 1 : cell - m.height;
                    // Strictly less, so that the first and therefore smallest size is kept when
                    // scores are equal.
                    if (diff < bestDiff) {
                        bestDiff = diff;
                        bestHeight = m.height;
                        bestLeading = m.internalLeading;
                    }
                }
                const TextMetrics got = Font(face, cell, 0, Font::kNormal, italic).GetTextMetrics();
                EXPECT_EQ(got.height, bestHeight) << face << " " << cell << (italic ? " italic" : "");
                // Two sizes can give the same line height, so the leading is compared as well to
                // tell which one was chosen.
                EXPECT_EQ(got.internalLeading, bestLeading)
                    << face << " " << cell << (italic ? " italic" : "");
            }
}

TEST(FontTest, FacesOfTheOriginalDesktopMapToInstalledOnes)
{
    EXPECT_EQ(MapFontFace("Arial"), "Liberation Sans");
    EXPECT_EQ(MapFontFace("MS Sans Serif"), "Liberation Sans");
    // The lookup ignores case and accepts the short form of the name; an unknown face falls back
    // to the sans-serif family.
    EXPECT_EQ(MapFontFace("ms sans"), "Liberation Sans");
    EXPECT_EQ(MapFontFace("Times"), "Liberation Serif");
    EXPECT_EQ(MapFontFace("Courier New"), "Liberation Mono");
    EXPECT_EQ(MapFontFace("No Such Face"), "Liberation Sans");
    EXPECT_EQ(Font("Arial", 12).MappedFamily(), "Liberation Sans");
}

TEST(FontTest, WindowsCodePageTextIsMeasuredAsItsCharacters)
{
    const Font f("Arial", 16);
    // 0xA3 is the pound sign in the program's code page, not a broken UTF-8 byte.
    EXPECT_GT(f.GetTextExtent("\xA3").cx, 0);
    // In UTF-8 these two bytes are a single pound sign, so decoding them that way would give the
    // width of one character instead of the sum.
    EXPECT_EQ(f.GetTextExtent("\xC2\xA3").cx, f.GetTextExtent("\xC2").cx + f.GetTextExtent("\xA3").cx)
        << "two bytes are two characters";
    EXPECT_EQ(f.GetTextExtent("").cx, 0);
}

TEST(DeviceCapsTest, TheDisplayHas32BitsAndPalettesAreInert)
{
    ScreenDC screen;
    EXPECT_EQ(screen.GetDeviceCaps(DeviceCap::BitsPixel), 32);
    EXPECT_EQ(screen.RealizePalette(), 0);
    EXPECT_EQ(Palette::Default().Count(), 20);
    // The top byte 0x02 marks the colour as palette-relative, and the low byte 0xFF is its red.
    // SameRgb ignores the mark, so the colour equals plain red.
    EXPECT_TRUE(Color(0x020000FFu).IsPaletteRelative());
    EXPECT_TRUE(Color(0x020000FFu).SameRgb(kRed));
}

} // namespace
