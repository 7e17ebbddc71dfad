// Colour filters, further copy, stretch and mask operations, and the Sprite.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/flexivp.h"
#include "common/fvbitmap.h"
#include "common/graphics.h"
#include "common/remotedebugger.h"
#include "common/syshelpers.h"

using platform::Bitmap;
using platform::ClientDC;
using platform::Color;
using platform::DC;
using platform::MemoryDC;
using platform::Rect;
using platform::StretchMode;

namespace rop = platform::rop;

// ---------------------------------------------------------------- filter

std::unique_ptr<Bitmap> FlexiViewPort::TryMakeBitmap(int width, int height)
{
    // Turns the GDI exception into a null pointer, so callers test the result. Exceptions of other
    // types still pass through.
    try {
        return MakeCompatibleBitmap(width, height);
    } catch (const platform::GdiError&) {
        return nullptr;
    }
}

std::unique_ptr<Bitmap> FlexiViewPort::CopyBitmapPart(Bitmap* bitmap, int left, int top, int right,
                                                      int bottom)
{
    // right and bottom are the first column and row left out. The result is a new bitmap owned by
    // the caller, with the part's corner at 0,0.
    const int w = right - left;
    const int h = bottom - top;
    if (!bitmap || w <= 0 || h <= 0)
        return nullptr;
    std::unique_ptr<Bitmap> part = TryMakeBitmap(w, h);
    if (!part)
        return nullptr;
    MemoryDC target(*part);
    MemoryDC source(*bitmap);
    target.BitBlt(0, 0, w, h, source, left, top, rop::SrcCopy);
    return part;
}

uint8_t FlexiViewPort::GreyLevel(int average)
{
    // Steps rather than a smooth scale: averages up to 49 give 128, 50 to 239 give 192, and 240 to
    // 254 stay as they are. Full white, 255, drops to 206 and so ends darker than 254.
    if (average < 50)
        return 128;
    if (average < 240)
        return 192;
    if (average < 255)
        return uint8_t(average);
    return 206;
}

std::unique_ptr<Bitmap> FlexiViewPort::FilterBitmap(Bitmap* bitmap, int left, int top, int right, int bottom,
                                                    int mode, int threshold, uint8_t colour0, uint8_t colour1,
                                                    uint8_t colour2)
{
    TraceStatement(__FILE__, __LINE__, "FilterBitmap()\n");
    const int w = right - left;
    const int h = bottom - top;
    // A turned-over or empty rectangle makes nothing.
    if (!bitmap || w <= 0 || h <= 0)
        return nullptr;
    // Working on a copy of the exact size means that its bytes start with the first wanted pixel.
    // A failed copy is caught by the joint test below.
    std::unique_ptr<Bitmap> copy = CopyBitmapPart(bitmap, left, top, right, bottom);
    TraceStatement(__FILE__, __LINE__, "Clipped\n");
    std::unique_ptr<Bitmap> result = TryMakeBitmap(w, h);
    // The loop counts on four bytes per pixel, so other colour depths give null. The copy comes
    // from the same MakeCompatibleBitmap as the result that is tested.
    if (!copy || !result || result->BitsPixel() != 32)
        return nullptr;
    // The casts come before the multiplication because int could overflow: 4 * 30000 * 30000 is
    // 3.6 billion. Rows of 32-bit pixels need no padding, so the whole picture can be walked as
    // one run of four-byte steps.
    const size_t size = size_t(4) * size_t(w) * size_t(h);
    std::vector<uint8_t> in(size);
    copy->GetBitmapBits(size, in.data());
    // Pixels that fail the threshold keep their colour.
    std::vector<uint8_t> out = in;
    TraceStatement(__FILE__, __LINE__, "Starting loop\n");
    const std::string heightLine = "height=" + std::to_string(h) + "\n";
    TraceStatement(__FILE__, __LINE__, heightLine.c_str());
    for (size_t i = 0; i < size; i += 4) {
        // Integer division rounds down: 100, 150 and 201 add up to 451 and give 150. The three
        // bytes weigh the same, so their order does not matter for the average.
        const int average = (int(in[i]) + int(in[i + 1]) + int(in[i + 2])) / 3;
        switch (mode) {
        case 0: {
            const uint8_t grey = GreyLevel(average);
            out[i] = out[i + 1] = out[i + 2] = grey;
            break;
        }
        case 1:
        case 2:
            // Mode 1 replaces pixels brighter than the threshold and mode 2 those darker; a pixel
            // exactly on it keeps its colour in both. The bytes are set in memory order, which for
            // 32-bit GDI bitmaps is blue, green, red, so colour0 is the blue part.
            if (mode == 1 ? average > threshold : average < threshold) {
                out[i] = colour0;
                out[i + 1] = colour1;
                out[i + 2] = colour2;
            }
            break;
        default:
            break;
        }
        // Cleared for each pixel in every mode, including modes that leave the colours alone.
        out[i + 3] = 0;
    }
    TraceStatement(__FILE__, __LINE__, "Loop over\n");
    result->SetBitmapBits(size, out.data());
    TraceStatement(__FILE__, __LINE__, "Cleaning...\n");
    TraceStatement(__FILE__, __LINE__, "Final cleaning\n");
    return result;
}

// ---------------------------------------------------------------- copies and masks

void FlexiViewPort::DrawFVBitmap(FVBitmap* entry, int x, int y, int width, int height, int sourceX,
                                 int sourceY)
{
    // The entry may exist without a bitmap, so both are tested before its size is read.
    if (!entry || !entry->bitmap)
        return;
    Bitmap* const bitmap = entry->bitmap.get();
    if (width == 0)
        width = bitmap->Width();
    if (height == 0)
        height = bitmap->Height();
    MemoryDC source(*bitmap);
    const auto copy = [&](DC& dc) { dc.BitBlt(x, y, width, height, source, sourceX, sourceY, rop::SrcCopy); };
    // One target gets the picture and drawThrough is not consulted: with double buffering the
    // window stays untouched here. The work bitmap is the one case that needs the shift to its
    // origin.
    if (workActive)
        OnTarget(doubleBuffered ? Target::Work : Target::Window, doubleBuffered, copy);
    else
        OnTarget(doubleBuffered ? Target::Back : Target::Window, false, copy);
}

void FlexiViewPort::CopyBitmapRect(Bitmap* bitmap, int left, int top, int right, int bottom, int x, int y,
                                   uint32_t rasterOp)
{
    if (!bitmap)
        return;
    // The size comes from the source corners and nothing is scaled. Unlike in DrawBitmap, equal
    // corners copy nothing instead of the full picture.
    const int w = right - left;
    const int h = bottom - top;
    MemoryDC source(*bitmap);
    const auto copy = [&](DC& dc) { dc.BitBlt(x, y, w, h, source, left, top, rasterOp); };
    // The same choice of targets as in DrawGraphic: graphicsToBackBuffer decides and workActive is
    // not asked. With drawThrough the raster operation runs once per target, each time against
    // that target's own pixels.
    if (doubleBuffered) {
        OnTarget(graphicsToBackBuffer ? Target::Back : Target::Work, true, copy);
        if (drawThrough)
            OnTarget(Target::Window, false, copy);
    } else {
        OnTarget(Target::Window, false, copy);
    }
}

Rect FlexiViewPort::IntersectRect(int left1, int top1, int right1, int bottom1, int left2, int top2,
                                  int right2, int bottom2)
{
    // Edges are half open, so rectangles that only touch, such as columns 0 to 10 and 10 to 20,
    // have nothing in common and give an empty Rect.
    if (right1 <= left2 || left1 >= right2 || bottom1 <= top2 || top1 >= bottom2)
        return Rect();
    return Rect(std::max(left1, left2), std::max(top1, top2), std::min(right1, right2),
                std::min(bottom1, bottom2));
}

void FlexiViewPort::CopyBitmapRectClipped(Bitmap* bitmap, int left, int top, int right, int bottom, int x,
                                          int y, int clipLeft, int clipTop, int clipRight, int clipBottom,
                                          uint32_t rasterOp)
{
    if (!bitmap)
        return;
    // Clipping is done in target coordinates, on the place the whole part would cover at x,y.
    const Rect part =
        IntersectRect(x, y, x + (right - left), y + (bottom - top), clipLeft, clipTop, clipRight, clipBottom);
    if (part.IsEmpty())
        return;
    // What was cut off on the left and top of the target is skipped in the source too, or the
    // picture would slide. With x 20, left 5 and clipLeft 26, six columns go and the copy starts
    // at source column 11.
    const int sourceLeft = left + (part.left - x);
    const int sourceTop = top + (part.top - y);
    CopyBitmapRect(bitmap, sourceLeft, sourceTop, sourceLeft + part.Width(), sourceTop + part.Height(),
                   part.left, part.top, rasterOp);
}

void FlexiViewPort::DrawBitmapToDC(DC& dc, int sourceX, int sourceY, Bitmap* bitmap, int left, int top,
                                   int right, int bottom, bool masked)
{
    if (!bitmap)
        return;
    const int w = right - left;
    const int h = bottom - top;
    MemoryDC source(*bitmap);
    // Here sourceX and sourceY give the place in the bitmap, while left to bottom describe the
    // target. The caller picks the device context, so no routing takes place.
    if (!masked) {
        dc.BitBlt(left, top, w, h, source, sourceX, sourceY, rop::SrcCopy);
        return;
    }
    if (w <= 0 || h <= 0)
        return;
    // Black counts as transparent. When a one-bit mask is copied to a colour target, its 0 bits
    // take the text colour and its 1 bits the background colour. Black text makes the 0 bits clear
    // the target; the 1 bits keep it as long as dc has a white background colour, the GDI default.
    dc.SetTextColor(Color::Black);
    Bitmap mask(w, h, 1);
    MemoryDC maskDC(mask);
    // In a copy from colour to one bit, pixels of the source's background colour become 1 and the
    // rest 0. Setting black marks the black pixels as those where the target shows through.
    source.SetBkColor(Color::Black);
    maskDC.BitBlt(0, 0, w, h, source, sourceX, sourceY, rop::SrcCopy);
    dc.SetStretchBltMode(StretchMode::ColorOnColor);
    // The order matters: the AND first blackens the places the picture will fill, then the OR adds
    // the picture, whose black pixels change nothing. The sizes are equal on both sides, so
    // nothing is scaled.
    dc.StretchBlt(left, top, w, h, maskDC, 0, 0, w, h, rop::SrcAnd);
    dc.StretchBlt(left, top, w, h, source, sourceX, sourceY, w, h, rop::SrcPaint);
}

void FlexiViewPort::DrawMaskedGraphic(const char* name, int x, int y, int width, int height, int dx, int dy)
{
    if (!atlas)
        return;
    const Rect r = atlas->GetRect(name, 0);
    if (r.IsEmpty())
        return;
    DrawMaskedRect(r, x, y, width, height, dx, dy);
}

void FlexiViewPort::DrawMaskedRect(const Rect& atlasRect, int x, int y, int width, int height, int dx, int dy)
{
    if (!atlas || !atlas->GetBitmap())
        return;
    if (width == 0)
        width = atlasRect.Width();
    if (height == 0)
        height = atlasRect.Height();
    // Tested after the defaults are filled in, since the one-bit mask needs a real size.
    if (width <= 0 || height <= 0)
        return;
    const int sx = atlasRect.left + dx;
    const int sy = atlasRect.top + dy;
    MemoryDC source(*atlas->GetBitmap());
    source.SetBkColor(Color::Black);
    // The mask is built once and serves both targets. Black pixels of the atlas become 1, the
    // others 0.
    Bitmap mask(width, height, 1);
    MemoryDC maskDC(mask);
    maskDC.BitBlt(0, 0, width, height, source, sx, sy, rop::SrcCopy);
    // Relies on the target's default black text and white background. Where the mask is 1, a
    // target byte 55 stays 55 through AND FF and OR 00; where it is 0, the byte becomes 00 and
    // then takes the picture's value.
    const auto draw = [&](DC& dc) {
        dc.BitBlt(x, y, width, height, maskDC, 0, 0, rop::SrcAnd);
        dc.BitBlt(x, y, width, height, source, sx, sy, rop::SrcPaint);
    };
    // Masked pictures leave the work bitmap out and go to the back buffer unshifted. The window
    // follows with drawThrough, or is the sole target without double buffering.
    if (doubleBuffered)
        OnTarget(Target::Back, false, draw);
    if (drawThrough || !doubleBuffered)
        OnTarget(Target::Window, false, draw);
}

void FlexiViewPort::DrawGraphicToWork(const char* name, int x, int y, int width, int height, int dx, int dy)
{
    if (!atlas)
        return;
    const Rect r = atlas->GetRect(name, 0);
    Bitmap* const bitmap = atlas->GetBitmap();
    if (r.IsEmpty() || !bitmap)
        return;
    MemoryDC source(*bitmap);
    // With a back buffer the piece is copied at its own scale into the work bitmap, and the window
    // is not touched. Otherwise the whole piece is stretched to width by height on the window,
    // where dx and dy play no part.
    if (doubleBuffered) {
        if (width == 0)
            width = r.Width();
        if (height == 0)
            height = r.Height();
        OnTarget(Target::Work, true, [&](DC& dc) {
            dc.BitBlt(x, y, width, height, source, r.left + dx, r.top + dy, rop::SrcCopy);
        });
        return;
    }
    ClientDC dc(*this);
    dc.SetStretchBltMode(StretchMode::ColorOnColor);
    dc.StretchBlt(x, y, width, height, source, r.left, r.top, r.Width(), r.Height(), rop::SrcCopy);
}

bool FlexiViewPort::StretchGraphic(const char* name, int x, int y, int width, int height)
{
    if (!atlas)
        return false;
    const Rect r = atlas->GetRect(name, 0);
    // A piece without width counts as not found, and the false result tells the caller so.
    if (r.Width() == 0)
        return false;
    Bitmap* const bitmap = atlas->GetBitmap();
    if (!bitmap)
        return false;
    MemoryDC source(*bitmap);
    // Draws straight on the window, past both bitmaps. ColorOnColor drops surplus rows and columns
    // when shrinking instead of combining them, which would alter the colours.
    ClientDC dc(*this);
    dc.SetStretchBltMode(StretchMode::ColorOnColor);
    dc.StretchBlt(x, y, width, height, source, r.left, r.top, r.Width(), r.Height(), rop::SrcCopy);
    return true;
}

void FlexiViewPort::ShrinkGraphic(const char* name, int x, int y)
{
    if (!atlas)
        return;
    const Rect r = atlas->GetRect(name, 0);
    int w = r.Width();
    int h = r.Height();
    if (w <= 0 || h <= 0)
        return;
    const Rect picture(x, y, x + w, y + h);
    // Strips and bands stay inside the picture's first rectangle: a band of no width
    // would otherwise stand for the whole view's width.
    const auto background = [&](int sx, int sy, int sw, int sh) {
        const Rect strip = picture.Intersection(Rect(sx, sy, sx + sw, sy + sh));
        if (!strip.IsEmpty())
            DrawBackground(strip.left, strip.top, strip.Width(), strip.Height());
    };
    // At least 1, because a picture under 10 pixels would otherwise get a step of 0 and the loop
    // would not end.
    int dx = std::max(1, w / 10);
    int dy = std::max(1, h / 10);
    // Each round draws the picture at the current size, covers a rim of dx by dy with background,
    // waits and goes on with the smaller rest. For 100 by 50 the sizes are 100x50, 80x40, 50x26
    // and 6x6, with dx 10, 15, 22 and 33; the fourth round ends it.
    while (true) {
        StretchGraphic(name, x, y, w, h);
        background(x, y, dx, h);
        background(x + w - dx, y, dx, h);
        // x moves before the upper and lower bands so that they fit between the side strips. y
        // must wait until the lower band is done, as that is placed from the old y and h.
        x += dx;
        background(x, y, w - 2 * dx, dy);
        background(x, y + h - dy, w - 2 * dx, dy);
        WaitTicks(1);
        w -= 2 * dx;
        h -= 2 * dy;
        // Once a size runs out, this round's strips have met in the middle and covered all that
        // was left of the picture.
        if (w <= 0)
            break;
        // Grows after x has moved by the old step, just as dy grows after y has moved, so the next
        // picture starts right inside the rim just covered. Half is added each time, which makes
        // the shrinking speed up.
        dx += dx >> 1;
        y += dy;
        if (h <= 0)
            break;
        dy += dy >> 1;
    }
}

void FlexiViewPort::PreviewBitmap(Bitmap* bitmap, int sourceX, int sourceY, int width, int height)
{
    if (!atlas || !bitmap)
        return;
    MemoryDC source(*bitmap);
    ClientDC dc(*this);
    dc.SetStretchBltMode(StretchMode::ColorOnColor);
    // The part is fitted to a fixed square of 100 by 100 at the window's top left corner, without
    // keeping its proportions.
    dc.StretchBlt(0, 0, 100, 100, source, sourceX, sourceY, width, height, rop::SrcCopy);
}

void FlexiViewPort::PreviewNamedBitmap(const char* name, int sourceX, int sourceY, int width, int height)
{
    PreviewBitmap(GetBitmap(name), sourceX, sourceY, width, height);
}

void FlexiViewPort::StretchBitmap(Bitmap* bitmap, int left, int top, int right, int bottom, int sourceLeft,
                                  int sourceTop, int sourceRight, int sourceBottom)
{
    if (!bitmap)
        return;
    MemoryDC source(*bitmap);
    ClientDC dc(*this);
    dc.SetStretchBltMode(StretchMode::ColorOnColor);
    // Corners become sizes here. A turned-over rectangle on one side gives a negative size, which
    // StretchBlt draws mirrored.
    dc.StretchBlt(left, top, right - left, bottom - top, source, sourceLeft, sourceTop,
                  sourceRight - sourceLeft, sourceBottom - sourceTop, rop::SrcCopy);
}

void FlexiViewPort::StretchBitmapTo(Bitmap* bitmap, int left, int top, int right, int bottom)
{
    // StretchBitmap tests for null as well, but the bitmap's size is read before that call.
    if (!bitmap)
        return;
    StretchBitmap(bitmap, left, top, right, bottom, 0, 0, bitmap->Width(), bitmap->Height());
}

void FlexiViewPort::StretchNamedBitmap(const char* name, int left, int top, int right, int bottom)
{
    // A null from GetBitmap needs no test here, since StretchBitmapTo returns on it.
    StretchBitmapTo(GetBitmap(name), left, top, right, bottom);
}

void FlexiViewPort::StretchNamedBitmapPart(const char* name, int left, int top, int right, int bottom,
                                           int sourceLeft, int sourceTop, int sourceRight, int sourceBottom)
{
    StretchBitmap(GetBitmap(name), left, top, right, bottom, sourceLeft, sourceTop, sourceRight,
                  sourceBottom);
}

std::unique_ptr<Bitmap> FlexiViewPort::ScaleBitmap(Bitmap* bitmap, int width, int height)
{
    if (!bitmap)
        return nullptr;
    // The result is a new bitmap owned by the caller and the source stays as it was. A size for
    // which GDI makes no bitmap gives null instead of an exception.
    std::unique_ptr<Bitmap> scaled = TryMakeBitmap(width, height);
    if (!scaled)
        return nullptr;
    MemoryDC source(*bitmap);
    MemoryDC target(*scaled);
    target.SetStretchBltMode(StretchMode::ColorOnColor);
    target.StretchBlt(0, 0, width, height, source, 0, 0, bitmap->Width(), bitmap->Height(), rop::SrcCopy);
    return scaled;
}

void FlexiViewPort::CopyGraphicToBitmap(const char* name, Bitmap* target, int x, int y, int dx, int dy,
                                        int width, int height)
{
    if (!atlas || !target || !atlas->GetBitmap())
        return;
    const Rect r = atlas->GetRect(name, 0);
    if (r.IsEmpty())
        return;
    MemoryDC source(*atlas->GetBitmap());
    MemoryDC dc(*target);
    // Writes into the caller's bitmap without any routing. width and height are taken as given:
    // zero copies nothing and does not stand for the size of the piece.
    dc.BitBlt(x, y, width, height, source, r.left + dx, r.top + dy, rop::SrcCopy);
}

// ---------------------------------------------------------------- Sprite

Sprite::Sprite(FlexiViewPort* spriteView, Bitmap* spriteImage, int x0, int y0, int w, int h, bool drawNow,
               bool isMasked)
    : view(spriteView), image(spriteImage),
      savedBackground(std::make_unique<Bitmap>(std::max(0, w), std::max(0, h))), width(w), height(h),
      masked(isMasked)
{
    // The saved background is created with sizes of at least 0, while width and height keep the
    // values passed in; MoveTo turns away sizes of zero or less. Without drawNow the window is
    // neither read nor changed yet.
    if (drawNow)
        MoveTo(x0, y0);
}

// Does not call Restore, so a sprite that is destroyed leaves its picture on the window.
Sprite::~Sprite() = default;

void Sprite::SaveUnder(int nx, int ny)
{
    // Takes the place as the sprite's own without drawing the image. As drawn is set, a later
    // MoveTo or Restore puts back the pixels saved here, so this has to run before anything is
    // painted over the spot.
    x = nx;
    y = ny;
    drawn = true;
    if (!view)
        return;
    ClientDC window(*view);
    MemoryDC saved(*savedBackground);
    saved.BitBlt(0, 0, width, height, window, x, y, rop::SrcCopy);
}

void Sprite::Restore()
{
    // Goes through the view's DrawBitmap, so its choice of targets applies. drawn and the position
    // stay as they are, and a second call paints the same background again.
    if (drawn && view)
        view->DrawBitmap(savedBackground.get(), x, y, width, height, 0, 0);
}

void Sprite::MoveTo(int nx, int ny)
{
    if (!view || width <= 0 || height <= 0)
        return;
    // The area spans the old and new place together, so that the move can be put together off
    // screen. A 32 by 32 sprite going from 10,10 to 20,10 gives an area of 42 by 32, with oldX 0
    // and newX 10.
    Rect area(nx, ny, nx + width, ny + height);
    if (drawn)
        area = area.Union(Rect(x, y, x + width, y + height));
    const int oldX = x - area.left;
    const int oldY = y - area.top;
    const int newX = nx - area.left;
    const int newY = ny - area.top;
    Bitmap work(area.Width(), area.Height());
    ClientDC window(*view);
    MemoryDC workDC(work);
    // The order of the next copies matters: take the window, put the old background back, then
    // save what lies under the new place. Saving earlier would keep part of the sprite's own old
    // picture as background wherever the two places overlap.
    workDC.BitBlt(0, 0, area.Width(), area.Height(), window, area.left, area.top, rop::SrcCopy);
    MemoryDC saved(*savedBackground);
    if (drawn)
        workDC.BitBlt(oldX, oldY, width, height, saved, 0, 0, rop::SrcCopy);
    saved.BitBlt(0, 0, width, height, workDC, newX, newY, rop::SrcCopy);
    // Without an image the old place is still cleaned and the new one saved and recorded.
    if (image) {
        MemoryDC imageDC(*image);
        if (masked) {
            // The mask bitmap is made at the first masked move and kept, but its content is worked
            // out from the image each time.
            if (!mask)
                mask = std::make_unique<Bitmap>(width, height, 1);
            MemoryDC maskDC(*mask);
            imageDC.SetBkColor(Color::Black);
            maskDC.BitBlt(0, 0, width, height, imageDC, 0, 0, rop::SrcCopy);
            // Black pixels of the image are 1 in the mask and leave the background alone; the
            // others are blackened here and filled by the OR that follows. This rests on the
            // default black text and white background of workDC.
            workDC.BitBlt(newX, newY, width, height, maskDC, 0, 0, rop::SrcAnd);
            workDC.BitBlt(newX, newY, width, height, imageDC, 0, 0, rop::SrcPaint);
        } else {
            workDC.BitBlt(newX, newY, width, height, imageDC, 0, 0, rop::SrcCopy);
        }
    }
    // A single copy brings the finished area to the window, so the state between erasing and
    // drawing does not show.
    window.BitBlt(area.left, area.top, area.Width(), area.Height(), workDC, 0, 0, rop::SrcCopy);
    drawn = true;
    // From here on the position matches the pixels in savedBackground, which is what Restore and
    // the next MoveTo rely on.
    x = nx;
    y = ny;
}
