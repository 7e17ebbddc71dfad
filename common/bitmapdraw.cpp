/*
 * Draws picture elements on a window, either by stretching a rectangle of a shared bitmap into
 * place or by drawing a shape with pens and brushes. The ordinary drawing calls end in one render
 * step, which also records where the element now stands; later redraws, saves and restores work
 * from that record. Moving a picture takes its own route and composes the result in an off-screen
 * bitmap. A move depends on the window area saved beneath the element, so that area has to be
 * saved before the element is drawn over it. A drag therefore starts with BeginMove, goes on with
 * MoveTo, and RestoreUnder takes the element off the window again.
 */
#include "common/bitmapdraw.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "common/graphics.h"
#include "common/remotedebugger.h"
#include "platform/window.h"

using platform::Bitmap;
using platform::Brush;
using platform::ClientDC;
using platform::Color;
using platform::DC;
using platform::MemoryDC;
using platform::Pen;
using platform::Point;
using platform::Rect;

namespace rop = platform::rop;

namespace {

// A shared handle that does not own: for bitmaps whose owner keeps them alive.
template <typename T> std::shared_ptr<T> Borrowed(T* object)
{
    // The empty deleter leaves the object to its owner. A null pointer gives a shared pointer that
    // still tests as false, so checks such as "if (palette)" work for borrowed objects too.
    return std::shared_ptr<T>(object, [](T*) {});
}

constexpr int kMissingPieceSize = 40;

} // namespace

// Leaves a picture without an image, which Render refuses to draw. The factory functions fill in a
// source or a shape afterwards.
BitmapDraw::BitmapDraw(platform::Window* elementWindow) : window(elementWindow) {}

BitmapDraw::BitmapDraw(platform::Window* elementWindow, GraphicsLoader* atlas, const char* name, int variant)
    : window(elementWindow)
{
    Rect r;
    if (atlas) {
        r = atlas->GetRect(name, variant);
        // The element shares the atlas bitmap and palette instead of copying its piece. Without an
        // atlas both stay null and Render draws nothing, though the element still gets a size.
        image = atlas->SharedBitmap();
        palette = atlas->SharedPalette();
    }
    sourceX = r.left;
    sourceY = r.top;
    sourceWidth = r.Width();
    sourceHeight = r.Height();
    if (sourceWidth == 0 || sourceHeight == 0) {
        // So that a gap in the atlas shows in testing.
        const std::string message =
            std::string("BitmapDraw: no atlas piece ") + (name ? name : "<void>") + "\n";
        TraceStatement(__FILE__, __LINE__, message.c_str());
        // Only a zero side is replaced: a piece measuring 0 by 25 becomes 40 by 25.
        if (sourceWidth == 0)
            sourceWidth = kMissingPieceSize;
        if (sourceHeight == 0)
            sourceHeight = kMissingPieceSize;
    }
    // The first Draw is therefore unscaled. Elements from FromRect or ForShape get no such size
    // and need SetPlacement or a call with an explicit rectangle first.
    width = sourceWidth;
    height = sourceHeight;
}

std::unique_ptr<BitmapDraw> BitmapDraw::FromRect(platform::Window* elementWindow, int sx, int sy, int w,
                                                 int h, std::shared_ptr<Bitmap> bitmap,
                                                 std::shared_ptr<platform::Palette> elementPalette)
{
    std::unique_ptr<BitmapDraw> element(new BitmapDraw(elementWindow));
    element->SetSource(sx, sy, w, h, std::move(bitmap), std::move(elementPalette));
    return element;
}

std::unique_ptr<BitmapDraw> BitmapDraw::FromRect(platform::Window* elementWindow, int sx, int sy, int w,
                                                 int h, Bitmap* bitmap, platform::Palette* elementPalette)
{
    return FromRect(elementWindow, sx, sy, w, h, Borrowed(bitmap), Borrowed(elementPalette));
}

std::unique_ptr<BitmapDraw> BitmapDraw::ForShape(platform::Window* elementWindow, Color face,
                                                 Color background, Color pen, int kind)
{
    std::unique_ptr<BitmapDraw> element(new BitmapDraw(elementWindow));
    // With this off, Render goes to RenderShape and never asks for an image.
    element->isPicture = false;
    element->faceColour = face;
    element->backgroundColour = background;
    element->penColour = pen;
    element->shapeKind = kind;
    return element;
}

std::unique_ptr<BitmapDraw> BitmapDraw::FromBitmapDraw(const BitmapDraw& other)
{
    std::unique_ptr<BitmapDraw> element(new BitmapDraw(other.window));
    element->isPicture = other.isPicture;
    // Only the fields of the one kind are copied. The image is shared with the other element, but
    // its mask is not taken over, so a transparent copy needs its own MakeMask call.
    if (other.isPicture) {
        element->sourceX = other.sourceX;
        element->sourceY = other.sourceY;
        element->sourceWidth = other.sourceWidth;
        element->sourceHeight = other.sourceHeight;
        element->image = other.image;
        element->palette = other.palette;
    } else {
        element->faceColour = other.faceColour;
        element->backgroundColour = other.backgroundColour;
        element->penColour = other.penColour;
        element->shapeKind = other.shapeKind;
    }
    return element;
}

BitmapDraw::~BitmapDraw() = default;

void BitmapDraw::SetSource(int sx, int sy, int w, int h, std::shared_ptr<Bitmap> bitmap,
                           std::shared_ptr<platform::Palette> elementPalette)
{
    isPicture = true;
    sourceX = sx;
    sourceY = sy;
    sourceWidth = w;
    sourceHeight = h;
    image = std::move(bitmap);
    palette = std::move(elementPalette);
    // The old mask was cut from the old source and would punch the wrong outline into the new
    // picture. Call MakeMask again after changing the source if black is to stay transparent; the
    // placement is kept.
    masked = false;
    mask.reset();
}

void BitmapDraw::SetSource(int sx, int sy, int w, int h, Bitmap* bitmap, platform::Palette* elementPalette)
{
    SetSource(sx, sy, w, h, Borrowed(bitmap), Borrowed(elementPalette));
}

void BitmapDraw::MakeMask()
{
    // For a shape this flag is all there is to set: RenderShape reads it to leave out the
    // background box. A picture also needs the bitmap built below; without it, drawing falls back
    // to an opaque copy.
    masked = true;
    if (!isPicture)
        return;
    mask.reset();
    if (!image || sourceWidth <= 0 || sourceHeight <= 0)
        return;
    // The mask holds just this piece, so it is read from (0, 0), while the image is read from
    // (sourceX, sourceY).
    mask = std::make_unique<Bitmap>(sourceWidth, sourceHeight, 1);
    MemoryDC imageDC(*image);
    // When a colour bitmap is copied to a one-bit bitmap, pixels of the source's background colour
    // turn white and the others black. With black as that colour, the mask is white where the
    // window must show through.
    imageDC.SetBkColor(Color::Black);
    MemoryDC maskDC(*mask);
    maskDC.BitBlt(0, 0, sourceWidth, sourceHeight, imageDC, sourceX, sourceY, rop::SrcCopy);
}

// Only records the rectangle: nothing is drawn, and a saved background stays as it was.
void BitmapDraw::SetPlacement(int px, int py, int w, int h)
{
    x = px;
    y = py;
    width = w;
    height = h;
    lastX = px;
    lastY = py;
}

bool BitmapDraw::Contains(int px, int py) const
{
    // The right and bottom edges are outside: with x 10 and width 40, 49 is a hit and 50 is not.
    // An element without size contains no point.
    return px >= x && px < x + width && py >= y && py < y + height;
}

void BitmapDraw::Render(DC& dc, int px, int py, int w, int h)
{
    // This comes before the placement is stored, so a picture without an image keeps its earlier
    // placement.
    if (isPicture && !image)
        return;
    SetPlacement(px, py, w, h);
    if (!isPicture) {
        RenderShape(dc, px, py, w, h);
        return;
    }
    MemoryDC imageDC(*image);
    // Both DCs need the same palette during the copy, or colours on a palette display would be
    // matched wrongly. The target's own palette is put back at the end.
    if (palette) {
        dc.SelectPalette(*palette, false);
        dc.RealizePalette();
        imageDC.SelectPalette(*palette, false);
    }
    // This mode drops surplus rows and columns when shrinking instead of combining them, so
    // picture and mask keep matching edges.
    dc.SetStretchBltMode(platform::StretchMode::ColorOnColor);
    if (masked && mask) {
        MemoryDC maskDC(*mask);
        imageDC.SetBkColor(Color::Black);
        // First AND, then OR. Under a black pixel the mask is white: the target survives the AND,
        // and OR with black leaves it alone. Under a red pixel the mask is black: the target is
        // cleared, and the OR puts red there. Reversing the two steps would wipe out the picture.
        dc.StretchBlt(px, py, w, h, maskDC, 0, 0, sourceWidth, sourceHeight, rop::SrcAnd);
        dc.StretchBlt(px, py, w, h, imageDC, sourceX, sourceY, sourceWidth, sourceHeight, rop::SrcPaint);
    } else {
        dc.StretchBlt(px, py, w, h, imageDC, sourceX, sourceY, sourceWidth, sourceHeight, rop::SrcCopy);
    }
    if (palette)
        dc.RestorePalette();
}

void BitmapDraw::RenderShape(DC& dc, int px, int py, int w, int h)
{
    // A die's face is inset by an eighth on each side. For a 40 by 40 die the inset is 5, the face
    // 30 by 30, the radius (30 / 4) >> 1 = 3 and a pip 6 across.
    const int ix = w >> 3;
    const int iy = h >> 3;
    const int left = px + ix;
    const int top = py + iy;
    const int innerWidth = w - 2 * ix;
    const int innerHeight = h - 2 * iy;
    const int radius = (innerWidth / 4) >> 1;
    const int pip = 2 * radius;

    dc.SelectObject(Pen(penColour, 1));
    // Circles, triangles and dice leave part of their box uncovered, so the box is filled first
    // unless the element is masked.
    if (!masked && shapeKind != ShapeRectangle) {
        dc.SelectObject(Brush(backgroundColour));
        dc.PatBlt(px, py, w, h, rop::PatCopy);
    }
    dc.SelectObject(Brush(faceColour));
    // The die's face is outlined in its own colour and so shows no border; the pen colour comes
    // back below for the other outlines and the pips.
    dc.SelectObject(Pen(faceColour, 1));
    const bool die = shapeKind >= ShapeDie1 && shapeKind <= ShapeDie6;
    if (die)
        dc.Rectangle(left, top, left + innerWidth, top + innerHeight);
    dc.SelectObject(Pen(penColour, 1));

    switch (shapeKind) {
    case ShapeCircle: {
        // The circle takes the shorter side and sits at the top left, not centred: in a 60 by 40
        // box it covers the left 40 columns.
        const int d = std::min(w, h);
        dc.Ellipse(px, py, px + d, py + d);
        break;
    }
    case ShapeTriangleUp: {
        // Polygon corners are points that get drawn, hence the - 1, which keeps the base inside
        // the box. At width 40 the apex is at px + 20 and the base runs from px to px + 39.
        const Point points[3] = {Point(px + (w >> 1), py), Point(px + w - 1, py + h - 1),
                                 Point(px, py + h - 1)};
        dc.Polygon(points, 3);
        break;
    }
    case ShapeTriangleDown: {
        const Point points[3] = {Point(px, py), Point(px + w - 1, py), Point(px + (w >> 1), py + h - 1)};
        dc.Polygon(points, 3);
        break;
    }
    default:
        // Any kind that is neither a die nor one of the cases above is drawn as a plain rectangle.
        if (!die) {
            dc.Rectangle(px, py, px + w - 1, py + h);
            break;
        }
        {
            const int pips = shapeKind - ShapeDie1 + 1;
            // A six has three columns and needs a smaller step. On a face 30 wide, 30 / 7 = 4 puts
            // the pips at 4, 13 and 22, each 6 across; a step of 6 would put the last at 18,
            // overlapping the middle one.
            const int columnStep = pips == 6 ? innerWidth / 7 : innerWidth / 5;
            const int colLeft = left + columnStep;
            const int colRight = left + innerWidth - 2 * columnStep;
            const int colCentre = left + ((innerWidth - radius) >> 1);
            const int rowTop = top + innerHeight / 5;
            const int rowBottom = top + innerHeight - 2 * (innerHeight / 5);
            const int rowMiddle = top + (innerHeight >> 1) - radius;
            dc.SelectObject(Brush(penColour));
            // Takes the pip's top left corner, not its centre, which is why the right column and
            // bottom row lie two steps in from the edge.
            const auto dot = [&](int cx, int cy) { dc.Ellipse(cx, cy, cx + pip, cy + pip); };
            switch (pips) {
            case 1:
                dot(colCentre, rowMiddle);
                break;
            case 2:
                dot(colLeft, rowMiddle);
                dot(colRight, rowMiddle);
                break;
            case 3:
                dot(colCentre, rowMiddle);
                dot(colLeft, rowTop);
                dot(colRight, rowBottom);
                break;
            case 4:
            case 5:
                dot(colLeft, rowTop);
                dot(colRight, rowTop);
                dot(colLeft, rowBottom);
                dot(colRight, rowBottom);
                if (pips == 5)
                    dot(colCentre, rowMiddle);
                break;
            default:
                dot(colLeft, rowTop);
                dot(colCentre, rowTop);
                dot(colRight, rowTop);
                dot(colLeft, rowBottom);
                dot(colCentre, rowBottom);
                dot(colRight, rowBottom);
                break;
            }
        }
        break;
    }
    dc.RestorePen();
    dc.RestoreBrush();
}

void BitmapDraw::DrawInRect(int px, int py, int w, int h)
{
    // Without a window nothing happens, and the placement does not change either.
    if (!window)
        return;
    ClientDC dc(*window);
    Render(dc, px, py, w, h);
}

void BitmapDraw::Draw()
{
    DrawInRect(x, y, width, height);
}

void BitmapDraw::DrawAt(int px, int py)
{
    // Keeps the size but moves the placement, since Render records the new corner.
    DrawInRect(px, py, width, height);
}

void BitmapDraw::DrawOn(DC& dc)
{
    // Needs no window, so it also serves for painting into a DC the caller already holds.
    Render(dc, x, y, width, height);
}

void BitmapDraw::SaveUnder(int px, int py, int w, int h)
{
    // The placement changes even when nothing can be saved. Call this before drawing at the new
    // place, or the element itself ends up in the saved background.
    x = px;
    y = py;
    width = w;
    height = h;
    if (!window || w <= 0 || h <= 0)
        return;
    // A saved bitmap that is large enough stays in use.
    if (!savedBackground || savedBackground->Width() < w || savedBackground->Height() < h)
        savedBackground = std::make_unique<Bitmap>(w, h);
    ClientDC source(*window);
    MemoryDC saved(*savedBackground);
    // The bitmap may be larger than this save, so only its top left w by h pixels belong to it.
    saved.BitBlt(0, 0, w, h, source, px, py, rop::SrcCopy);
    backgroundSaved = true;
}

void BitmapDraw::SaveUnderPlacement()
{
    SaveUnder(x, y, width, height);
}

void BitmapDraw::RestoreAt(int px, int py, int w, int h)
{
    // A second restore without a new save does nothing, so an old background cannot be painted
    // over newer contents.
    if (!backgroundSaved || !savedBackground || !window)
        return;
    {
        MemoryDC saved(*savedBackground);
        ClientDC target(*window);
        target.BitBlt(px, py, w, h, saved, 0, 0, rop::SrcCopy);
    }
    backgroundSaved = false;
}

void BitmapDraw::RestoreUnder()
{
    RestoreAt(x, y, width, height);
}

void BitmapDraw::BeginMove(int cx, int cy)
{
    // An element that was never placed starts from a default place.
    if (width <= 0 || width > 200)
        SetPlacement(100, 100, 80, 40);
    // An earlier save belongs to another place or moment. The new one takes the window as it
    // stands, so the element must not be showing at its placement now. The default placement also
    // applies to a width above 200.
    savedBackground.reset();
    backgroundSaved = false;
    SaveUnderPlacement();
    MoveTo(cx, cy);
}

void BitmapDraw::MoveTo(int cx, int cy)
{
    // With an 80 by 40 element and a centre of (300, 200) the corner becomes (260, 180).
    const int nx = cx - (width >> 1);
    const int ny = cy - (height >> 1);
    if (!isPicture) {
        // The order matters: the restore still needs the old x and y, and the save must come
        // before the element is drawn at the new place. A shape is drawn straight to the window in
        // these separate steps.
        RestoreUnder();
        x = lastX = nx;
        y = lastY = ny;
        SaveUnderPlacement();
        Draw();
        return;
    }
    if (!window || width <= 0 || height <= 0)
        return;
    // The move needs a saved background of the element's size.
    if (!savedBackground || savedBackground->Width() < width || savedBackground->Height() < height) {
        auto larger = std::make_unique<Bitmap>(width, height);
        if (savedBackground && backgroundSaved) {
            // What the smaller save did not hold comes from the window as it stands.
            MemoryDC to(*larger);
            {
                ClientDC windowDC(*window);
                to.BitBlt(0, 0, width, height, windowDC, x, y, rop::SrcCopy);
            }
            MemoryDC from(*savedBackground);
            // The old save goes on top because the window shows the element in that area, not what
            // lies beneath it.
            to.BitBlt(0, 0, savedBackground->Width(), savedBackground->Height(), from, 0, 0, rop::SrcCopy);
        }
        savedBackground = std::move(larger);
    }
    int ux = nx;
    int uy = ny;
    int uw = width;
    int uh = height;
    // The work area spans the old and the new place. With width 40, moving x from 100 to 110 gives
    // ux 100, uw 50, oldX 0 and newX 10; moving to 90 gives ux 90, uw 50, oldX 10 and newX 0. With
    // nothing saved there is nothing to erase, so only the new place is composed.
    if (backgroundSaved) {
        ux = std::min(x, nx);
        uy = std::min(y, ny);
        uw = std::abs(nx - x) + width;
        uh = std::abs(ny - y) + height;
    }
    const int oldX = x - ux;
    const int oldY = y - uy;
    const int newX = nx - ux;
    const int newY = ny - uy;

    Bitmap work(uw, uh);
    {
        ClientDC windowDC(*window);
        MemoryDC workDC(work);
        workDC.BitBlt(0, 0, uw, uh, windowDC, ux, uy, rop::SrcCopy);
        MemoryDC saved(*savedBackground);
        // Erases the element from its old place inside the work bitmap, so that the next save
        // holds clean background even where the two places overlap.
        if (backgroundSaved)
            workDC.BitBlt(oldX, oldY, width, height, saved, 0, 0, rop::SrcCopy);
        // Must stand between the erasing and the drawing: earlier it would save the old image,
        // later the new one.
        saved.BitBlt(0, 0, width, height, workDC, newX, newY, rop::SrcCopy);
        if (image) {
            MemoryDC imageDC(*image);
            workDC.SetStretchBltMode(platform::StretchMode::ColorOnColor);
            // The same AND and OR pair as in Render, aimed at the work bitmap.
            if (masked && mask) {
                MemoryDC maskDC(*mask);
                imageDC.SetBkColor(Color::Black);
                workDC.StretchBlt(newX, newY, width, height, maskDC, 0, 0, sourceWidth, sourceHeight,
                                  rop::SrcAnd);
                workDC.StretchBlt(newX, newY, width, height, imageDC, sourceX, sourceY, sourceWidth,
                                  sourceHeight, rop::SrcPaint);
            } else {
                workDC.StretchBlt(newX, newY, width, height, imageDC, sourceX, sourceY, sourceWidth,
                                  sourceHeight, rop::SrcCopy);
            }
        }
        // One copy to the window: no flicker.
        windowDC.BitBlt(ux, uy, uw, uh, workDC, 0, 0, rop::SrcCopy);
    }
    // Also set after a move that began without a save, so the next move can erase this place.
    backgroundSaved = true;
    x = lastX = nx;
    y = lastY = ny;
}
