/*
 * Checks drawn elements pixel by pixel. Shapes are rendered into off-screen bitmaps prefilled with
 * a marker colour, which shows where nothing was drawn. Movement is tested on a window whose
 * pixels encode their own position, so a background put back wrongly or shifted shows up at once.
 * Those tests follow one order: place the element, save what lies under it, draw or move it, then
 * restore.
 */
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/bitmapdraw.h"
#include "common/graphics.h"
#include "display_support.h"
#include "platform/dc.h"
#include "platform/window.h"

using namespace display_test;
using platform::ClientDC;
using platform::MemoryDC;

namespace {

const Color kFace(255, 255, 255);
const Color kBox(0, 128, 0);
const Color kPen(0, 0, 0);
// The prefill of the target bitmap; finding it after rendering means that the shape left the pixel
// alone.
const Color kUntouched(50, 60, 70);

// A shown window whose surface shows its position in every pixel.
class ElementTest : public DisplayTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the window is created and shown after it.
        DisplayTest::SetUp();
        window = std::make_unique<platform::Window>(nullptr, "elements");
        ShowWindow(*window, 300, 200);
        ClientDC dc(*window);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x)
                dc.SetPixel(x, y, PositionColour(x, y));
        // The tests count pure red over the whole window, so the position pattern must not produce
        // that colour itself.
        red = std::make_shared<Bitmap>(40, 40);
        red->Fill(Color(255, 0, 0));
    }

    Color At(int x, int y) const { return window->GetSurface().GetPixel(x, y); }
    // Whether the area shows the window's own pattern.
    bool ShowsPattern(const Rect& area) const
    {
        // Right and bottom are exclusive, so adjoining areas can be checked without overlap.
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (At(x, y) != PositionColour(x, y))
                    return false;
        return true;
    }

    std::unique_ptr<platform::Window> window;
    std::shared_ptr<Bitmap> red;
};

// Draws a shape into a fresh bitmap of the given size.
Bitmap RenderShape(int kind, int w, int h, bool masked)
{
    Bitmap target(w, h);
    target.Fill(kUntouched);
    // No window is needed, because the shape is only rendered through the device context passed to
    // it and never saves or moves.
    auto shape = BitmapDraw::ForShape(nullptr, kFace, kBox, kPen, kind);
    if (masked)
        shape->MakeMask();
    MemoryDC dc(target);
    shape->Render(dc, 0, 0, w, h);
    return target;
}

TEST(BitmapDrawShapeTest, DieFacesPutTheirPipsOnTheGrid)
{
    // A 40 x 40 face: inner square 5..35, pip diameter 6. Columns 9, 18, 27 for six pips
    // (30 / 7 = 4), else 11, 18, 23; rows 11, 17 (middle), 23.
    struct Case
    {
        int pips;
        std::vector<std::pair<int, int>> at;
    };
    // Each pair is the top left corner of a pip's 6 x 6 square, not its centre.
    const Case cases[] = {
        {1, {{18, 17}}},
        {2, {{11, 17}, {23, 17}}},
        {3, {{18, 17}, {11, 11}, {23, 23}}},
        {4, {{11, 11}, {23, 11}, {11, 23}, {23, 23}}},
        {5, {{11, 11}, {23, 11}, {11, 23}, {23, 23}, {18, 17}}},
        {6, {{9, 11}, {18, 11}, {27, 11}, {9, 23}, {18, 23}, {27, 23}}},
    };
    for (const Case& c : cases) {
        // The die kinds are consecutive, so three pips is ShapeDie1 + 2.
        const Bitmap face = RenderShape(BitmapDraw::ShapeDie1 + c.pips - 1, 40, 40, false);
        // Collects the full squares around the pips. Pen pixels may lie only inside them, but a
        // square's corners need not be filled.
        std::set<std::pair<int, int>> pipPixels;
        for (const auto& [px, py] : c.at)
            for (int y = py; y < py + 6; ++y)
                for (int x = px; x < px + 6; ++x)
                    pipPixels.insert({x, y});
        // Each pip's middle is the pen's; the face elsewhere inside is the face colour.
        for (const auto& [px, py] : c.at)
            EXPECT_EQ(face.GetPixel(px + 3, py + 3), kPen) << c.pips << " pips at " << px << "," << py;
        int penOutside = 0;
        for (int y = 5; y < 35; ++y)
            for (int x = 5; x < 35; ++x)
                if (face.GetPixel(x, y) == kPen && !pipPixels.count({x, y}))
                    ++penOutside;
        EXPECT_EQ(penOutside, 0) << c.pips << " pips";
        EXPECT_EQ(face.GetPixel(5, 5), kFace) << "the face has no outline of another colour";
        // 40 >> 3 is 5, so 4 is the last box pixel and 5 the first face pixel.
        EXPECT_EQ(face.GetPixel(4, 4), kBox) << "inset of 40 >> 3";
    }
    // One pip: its centre (21, 20) lies one pixel right of the face's centre.
    const Bitmap one = RenderShape(BitmapDraw::ShapeDie1, 40, 40, false);
    EXPECT_EQ(one.GetPixel(21, 20), kPen);
    // The pip covers columns 18 to 23, so 17 and 24 are its neighbours on either side.
    EXPECT_EQ(one.GetPixel(17, 20), kFace);
    EXPECT_EQ(one.GetPixel(24, 20), kFace);
}

TEST(BitmapDrawShapeTest, SevenPixelFaceHasNoInsetAndNoPips)
{
    // 7 >> 3 is 0, so the face reaches the bitmap's edge, and neither box nor pen colour may
    // appear.
    const Bitmap face = RenderShape(BitmapDraw::ShapeDie6, 7, 7, false);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(face.GetPixel(x, y), kFace) << x << "," << y;
}

TEST(BitmapDrawShapeTest, BackgroundBoxOnlyForUnmaskedShapesOtherThanTheRectangle)
{
    // A corner that no figure covers.
    struct Case
    {
        int kind;
        int x, y;
    };
    const Case cases[] = {{0, 39, 19}, {1, 39, 19}, {2, 0, 0},   {3, 39, 19}, {4, 39, 19}, {5, 39, 19},
                          {6, 39, 19}, {7, 39, 19}, {8, 39, 19}, {9, 39, 19}, {12, 39, 19}};
    for (const Case& c : cases) {
        // Unmasked, the corner takes the box colour, except for the rectangle, which leaves the
        // prefill. With a mask the prefill must survive for every kind listed.
        const bool boxed = c.kind != BitmapDraw::ShapeRectangle;
        EXPECT_EQ(RenderShape(c.kind, 40, 20, false).GetPixel(c.x, c.y), boxed ? kBox : kUntouched)
            << "kind " << c.kind;
        EXPECT_EQ(RenderShape(c.kind, 40, 20, true).GetPixel(c.x, c.y), kUntouched)
            << "masked kind " << c.kind;
    }
    // The rectangle's right edge stands one pixel in; its bottom edge does not.
    const Bitmap rect = RenderShape(BitmapDraw::ShapeRectangle, 40, 20, false);
    // Of columns 0 to 39 the edge takes 38, while of rows 0 to 19 it takes the last.
    EXPECT_EQ(rect.GetPixel(38, 19), kPen);
    EXPECT_EQ(rect.GetPixel(20, 10), kFace);
}

TEST_F(ElementTest, MovingAPictureRestoresTheOldPlaceAndSavesTheNew)
{
    auto element = BitmapDraw::FromRect(window.get(), 0, 0, 40, 40, red);
    element->SetPlacement(100, 100, 40, 40);
    // Moves centre the element on the pointer: 120 less half of 40 is 100, so this start leaves
    // the placement as it was.
    element->BeginMove(120, 120);
    EXPECT_EQ(element->GetPlacement(), Rect(100, 100, 140, 140));
    EXPECT_EQ(At(100, 100), Color(255, 0, 0));

    element->MoveTo(150, 120);
    EXPECT_EQ(element->GetPlacement(), Rect(130, 100, 170, 140));
    // lastX holds the left edge, 150 - 20 = 130, not the pointer's position.
    EXPECT_EQ(element->lastX, 130);
    EXPECT_TRUE(ShowsPattern(Rect(100, 100, 130, 140))) << "the old place shows the window again";
    // The old and new places share columns 130 to 139. An exact count over the whole window shows
    // that no red was left behind and none was lost in the overlap.
    EXPECT_EQ(CountColour(window->GetSurface(), Rect(0, 0, 300, 200), Color(255, 0, 0)), 40 * 40);
    EXPECT_TRUE(ShowsPattern(Rect(170, 100, 171, 140)));

    // Far away: the rectangles do not meet, and what lies between is copied back unchanged.
    element->MoveTo(250, 40);
    // The picture now covers 230 to 269 across and 20 to 59 down. The checked area takes in the
    // old place and stops right at the new one's left and bottom edges.
    EXPECT_TRUE(ShowsPattern(Rect(100, 60, 230, 140)));
    EXPECT_EQ(CountColour(window->GetSurface(), Rect(0, 0, 300, 200), Color(255, 0, 0)), 40 * 40);

    element->RestoreUnder();
    EXPECT_TRUE(ShowsPattern(Rect(0, 0, 300, 200)));
    EXPECT_FALSE(element->IsBackgroundSaved());
}

TEST_F(ElementTest, RestoreHappensOncePerSave)
{
    auto element = BitmapDraw::FromRect(window.get(), 0, 0, 40, 40, red);
    element->SetPlacement(10, 10, 20, 20);
    // Saving must come before drawing, or the red picture itself would be stored as background.
    element->SaveUnderPlacement();
    element->Draw();
    EXPECT_EQ(At(15, 15), Color(255, 0, 0)) << "stretched into its placement";
    element->RestoreUnder();
    EXPECT_TRUE(ShowsPattern(Rect(10, 10, 30, 30)));
    {
        ClientDC dc(*window);
        // Blue stands for something the window painted later. A second restore from the old copy
        // would bring the pattern back over it.
        dc.FillRect(Rect(10, 10, 30, 30), platform::Brush(Color(0, 0, 255)));
    }
    element->RestoreUnder();
    EXPECT_EQ(At(15, 15), Color(0, 0, 255)) << "the second restore does nothing";
}

TEST_F(ElementTest, MaskedPictureLetsItsBlackThrough)
{
    auto atlas = MakeTestAtlas();
    BitmapDraw element(window.get(), atlas.get(), "Masked");
    EXPECT_EQ(element.GetSource(), Rect(20, 0, 30, 10));
    element.MakeMask();
    EXPECT_TRUE(element.IsMasked());
    element.SetPlacement(50, 50, 20, 20);
    element.SaveUnderPlacement();
    element.Draw();
    // The 10 x 10 piece is doubled to 20 x 20, so 64 white pixels on screen come from 16 in the
    // piece.
    EXPECT_EQ(CountColour(window->GetSurface(), Rect(50, 50, 70, 70), Color(255, 255, 255)), 8 * 8);
    EXPECT_EQ(At(50, 50), PositionColour(50, 50));
    element.MoveTo(100, 60);
    EXPECT_TRUE(ShowsPattern(Rect(50, 50, 90, 70)));
    EXPECT_EQ(At(100, 60), Color(255, 255, 255));
    // The move centres the picture on (100, 60), so (90, 50) is its top left corner, where the
    // window must show through at the new place too.
    EXPECT_EQ(At(90, 50), PositionColour(90, 50));

    // A new source drops the mask.
    element.SetSource(0, 0, 10, 10, atlas->GetBitmap());
    EXPECT_FALSE(element.IsMasked());
    // The mask was made for the earlier source area, so it has to go together with the flag.
    EXPECT_EQ(element.mask, nullptr);
}

TEST_F(ElementTest, UnplacedElementsStartFromTheDefaultPlace)
{
    struct Case
    {
        int width;
        Rect expected; // the placement after BeginMove (200, 150)
    };
    // Widths of 0, 250 and -3 are not accepted, and the height of 10 goes with them: an 80 x 40
    // default is centred on the pointer, 200 - 40 = 160 and 150 - 20 = 130. A width of 200 is
    // still kept, giving 200 - 100 = 100 and 150 - 5 = 145.
    const Case cases[] = {
        {0, Rect(160, 130, 240, 170)},
        {250, Rect(160, 130, 240, 170)},
        {-3, Rect(160, 130, 240, 170)},
        {200, Rect(100, 145, 300, 155)},
    };
    for (const Case& c : cases) {
        auto element = BitmapDraw::FromRect(window.get(), 0, 0, 40, 40, red);
        element->SetPlacement(5, 5, c.width, 10);
        element->BeginMove(200, 150);
        EXPECT_EQ(element->GetPlacement(), c.expected) << c.width;
        // Each round cleans up after itself, so the final check of the whole window covers all
        // four cases.
        element->RestoreUnder();
    }
    EXPECT_TRUE(ShowsPattern(Rect(0, 0, 300, 200)));
}

TEST_F(ElementTest, MoveWithoutBeginMakesItsOwnSavedBackground)
{
    auto element = BitmapDraw::FromRect(window.get(), 0, 0, 40, 40, red);
    // Stores only 5 x 5 pixels, too few for the 30 x 30 placement that follows, so the move has to
    // provide a larger store.
    element->SaveUnder(0, 0, 5, 5);
    EXPECT_EQ(element->GetPlacement(), Rect(0, 0, 5, 5)) << "saving places the element";
    element->SetPlacement(0, 0, 30, 30); // now larger than what was saved
    element->MoveTo(100, 100);
    // An assertion that stops the test, because the next line dereferences the pointer.
    ASSERT_NE(element->savedBackground, nullptr);
    EXPECT_GE(element->savedBackground->Width(), 30);
    // Nothing was ever drawn at the old place, so the move must leave it as it was.
    EXPECT_TRUE(ShowsPattern(Rect(0, 0, 60, 60))) << "the old place is the window's, not a blank";
    element->RestoreUnder();
    EXPECT_TRUE(ShowsPattern(Rect(80, 80, 120, 120)));
}

TEST_F(ElementTest, ShapesMoveByRestoringSavingAndDrawing)
{
    auto shape = BitmapDraw::ForShape(window.get(), kFace, kBox, kPen, BitmapDraw::ShapeDie1 + 2);
    shape->SetPlacement(20, 20, 40, 40);
    shape->BeginMove(40, 40);
    // The die's inset leaves the box colour in the corner, which makes the corner a handy sign of
    // where the shape stands.
    EXPECT_EQ(At(20, 20), kBox);
    shape->MoveTo(100, 40);
    // The shape went from columns 20 to 59 to columns 80 to 119; the area covers the old place and
    // the gap up to the new one.
    EXPECT_TRUE(ShowsPattern(Rect(20, 20, 80, 60)));
    EXPECT_EQ(At(80, 20), kBox);
    shape->RestoreUnder();
    EXPECT_TRUE(ShowsPattern(Rect(0, 0, 300, 200)));
}

TEST_F(ElementTest, MissingPieceAndCopies)
{
    auto atlas = MakeTestAtlas();
    BitmapDraw missing(window.get(), atlas.get(), "NoSuchPiece");
    // An unknown name still yields a usable 40 x 40 source rather than an empty one.
    EXPECT_EQ(missing.GetSource(), Rect(0, 0, 40, 40));
    EXPECT_EQ(missing.width, 40);
    EXPECT_EQ(missing.height, 40);

    BitmapDraw green(window.get(), atlas.get(), "Green");
    green.MakeMask();
    green.SetPlacement(1, 2, 3, 4);
    // A copy takes over the source area and the same image, but starts without mask, saved
    // background or placement, so it has to be placed before use.
    auto copy = BitmapDraw::FromBitmapDraw(green);
    EXPECT_EQ(copy->GetSource(), Rect(10, 0, 20, 10));
    EXPECT_EQ(copy->image, green.image);
    EXPECT_FALSE(copy->IsMasked());
    EXPECT_FALSE(copy->IsBackgroundSaved());
    EXPECT_EQ(copy->GetPlacement(), Rect());

    auto shape = BitmapDraw::ForShape(window.get(), kFace, kBox, kPen, 3);
    auto shapeCopy = BitmapDraw::FromBitmapDraw(*shape);
    // Copying a shape must keep it a shape, with its kind and colours, since it has no picture to
    // fall back on.
    EXPECT_FALSE(shapeCopy->IsPicture());
    EXPECT_EQ(shapeCopy->shapeKind, 3);
    EXPECT_EQ(shapeCopy->penColour, kPen);

    green.SetPlacement(10, 10, 5, 5);
    EXPECT_TRUE(green.Contains(10, 10));
    // A placement of 5 from 10 covers 10 to 14; 15 already belongs to the neighbour.
    EXPECT_TRUE(green.Contains(14, 14));
    EXPECT_FALSE(green.Contains(15, 10));
    EXPECT_FALSE(green.Contains(10, 15));

    // A picture without an image draws nothing and keeps its placement.
    auto empty = BitmapDraw::FromRect(window.get(), 0, 0, 4, 4, static_cast<Bitmap*>(nullptr));
    empty->SetPlacement(7, 7, 4, 4);
    empty->DrawInRect(0, 0, 50, 50);
    EXPECT_EQ(empty->GetPlacement(), Rect(7, 7, 11, 11));
    // The area is larger than the 50 x 50 rectangle of the draw call, so stray pixels just outside
    // it would be noticed too.
    EXPECT_TRUE(ShowsPattern(Rect(0, 0, 60, 60)));
}

} // namespace
