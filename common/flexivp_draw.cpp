// Text, lines, fills, bitmaps, atlas pictures and backgrounds of the drawing window.
#include <algorithm>
#include <cstring>
#include <string>

#include "common/flexivp.h"
#include "common/fstring.h"
#include "common/fvbitmap.h"
#include "common/graphics.h"
#include "common/helpers.h"

using platform::Bitmap;
using platform::Brush;
using platform::ClientDC;
using platform::Color;
using platform::DC;
using platform::MemoryDC;
using platform::Point;
using platform::Rect;

namespace {

// Coordinates of the tile grid: never outside the bitmap, even for negative positions.
int FloorMod(int value, int modulus)
{
    // The % operator takes the sign of the left operand, so -3 % 8 gives -3, and adding the
    // modulus turns that into column 5 of an 8-wide tile. The modulus has to be above zero;
    // DrawBackground checks the tile's size before calling.
    const int r = value % modulus;
    return r < 0 ? r + modulus : r;
}

} // namespace

// ---------------------------------------------------------------- routing

void FlexiViewPort::OnTarget(Target target, bool shifted, const std::function<void(DC&)>& draw)
{
    // Runs draw once on the chosen target, with a device context that ends with this call, so the
    // callback must not keep a reference to it. The shifted flag matters for the two bitmaps; the
    // window ignores it.
    switch (target) {
    case Target::Window: {
        ClientDC dc(*this);
        draw(dc);
        break;
    }
    case Target::Back:
    case Target::Work: {
        Bitmap* const bitmap = target == Target::Back ? backBuffer.get() : workBitmap.get();
        // A buffer that does not exist swallows the drawing.
        if (!bitmap)
            return;
        // With shifted set, the origin moves by the negative of the work origin, so callers go on
        // passing view coordinates although the bitmap holds a part of the view that starts
        // elsewhere.
        MemoryDC dc(*bitmap);
        if (shifted)
            dc.SetOrigin(Point(-workOriginX, -workOriginY));
        draw(dc);
        break;
    }
    }
}

void FlexiViewPort::Route(bool useWork, bool backThrough, const std::function<void(DC&)>& draw)
{
    // An active work bitmap takes the drawing alone: neither the back buffer nor the window gets
    // it, even with drawThrough on. Otherwise a double-buffered view draws to the back buffer and
    // repeats the drawing on the window if both backThrough and drawThrough hold. As draw may run
    // twice, it must not change values it reads itself.
    if (useWork && workActive) {
        OnTarget(Target::Work, true, draw);
    } else if (doubleBuffered) {
        OnTarget(Target::Back, false, draw);
        if (backThrough && drawThrough)
            OnTarget(Target::Window, false, draw);
    } else {
        OnTarget(Target::Window, false, draw);
    }
}

// ---------------------------------------------------------------- text

int FlexiViewPort::TextWidth(const char* text) const
{
    // Zero here is harmless to WriteTextCentred: WriteText makes the same test and draws nothing.
    if (!font || !text)
        return 0;
    return font->GetTextExtent(text).cx;
}

int FlexiViewPort::TextHeight() const
{
    return font ? font->GetTextMetrics().height : 0;
}

void FlexiViewPort::WriteText(const char* text, int x, int y)
{
    if (!font || !text)
        return;
    // Both variants select font, mode and colour anew, since each target brings its own device
    // context. Transparent mode keeps TextOut from filling the character cells, which would wipe
    // out the picture behind and, in the second variant, the shadow.
    const auto plain = [&](DC& dc) {
        dc.SelectObject(*font);
        dc.SetBkMode(platform::BkMode::Transparent);
        dc.SetTextColor(textColour);
        dc.TextOut(x, y, text);
    };
    const auto withShadow = [&](DC& dc) {
        dc.SelectObject(*font);
        dc.SetBkMode(platform::BkMode::Transparent);
        // The shadow goes one pixel left and one down, and has to come first so that the text
        // proper lies on top of it.
        if (shadowOn) {
            dc.SetTextColor(shadowColour);
            dc.TextOut(x - 1, y + 1, text);
        }
        dc.SetTextColor(textColour);
        dc.TextOut(x, y, text);
    };
    // The work bitmap gets the text without a shadow and nothing else is drawn. In the other case
    // Route is told to leave the work bitmap out, and the window may follow the back buffer.
    if (workActive)
        OnTarget(Target::Work, true, plain);
    else
        Route(false, true, withShadow);
}

void FlexiViewPort::WriteTextCentred(const char* text, int x, int y)
{
    // Half the width is rounded down: a text 51 pixels wide starts 25 pixels left of x. Only x is
    // centred; y stays the top given by the caller.
    WriteText(text, x - (TextWidth(text) >> 1), y);
}

void FlexiViewPort::WriteTextLinesCentred(const char* text, int x, int y)
{
    if (!text)
        return;
    constexpr size_t kLongestLine = 100;
    const int lineHeight = TextHeight();
    const char* p = text;
    // Each pass takes the text up to the next newline. A text that ends in a newline gets one more
    // pass with length 0, which draws nothing.
    while (true) {
        const char* const newline = std::strchr(p, '\n');
        const size_t length = newline ? size_t(newline - p) : std::strlen(p);
        // The inner loop runs at least once, so an empty line still moves y down: in "a\n\nb" the
        // b stands two line heights below the a. A line of 250 characters becomes pieces of 100,
        // 100 and 50, each centred by itself.
        size_t offset = 0;
        // A long line continues as further lines of at most 100 characters.
        do {
            const size_t piece = std::min(kLongestLine, length - offset);
            if (piece > 0) {
                const std::string line(p + offset, piece);
                WriteTextCentred(line.c_str(), x, y);
            }
            y += lineHeight;
            offset += piece;
        } while (offset < length);
        if (!newline)
            break;
        p = newline + 1;
    }
}

void FlexiViewPort::WriteTextBox(const char* text, int x, int y, int width, int height)
{
    // Boxes under 11 pixels either way are left out altogether, which also keeps zero and negative
    // sizes away from the bitmap.
    if (width < 11 || height < 11)
        return;
    std::unique_ptr<Bitmap> box;
    try {
        box = MakeCompatibleBitmap(width, height);
    } catch (const platform::GdiError&) {
        // A box larger than any bitmap (a page can ask for one) draws nothing.
        return;
    }
    {
        // The inner block ends this device context before source opens on the same bitmap, because
        // GDI lets a bitmap be selected into one memory device context at a time.
        MemoryDC dc(*box);
        dc.FillRect(Rect(0, 0, width, height), Brush(Color(100, 200, 100).PaletteRelative()));
        if (font && text) {
            dc.SelectObject(*font);
            dc.SetBkMode(platform::BkMode::Transparent);
            dc.SetTextColor(Color::Black);
            // TextOut neither wraps nor breaks lines, so a text wider than the box is cut off at
            // the bitmap's edge.
            dc.TextOut(0, 0, text);
        }
    }
    MemoryDC source(*box);
    const auto copy = [&](DC& dc) { dc.BitBlt(x, y, width, height, source, 0, 0, platform::rop::SrcCopy); };
    // The box goes to the work bitmap if that is active. Otherwise the back buffer gets it without
    // the window, whatever drawThrough says, or the window itself when there is no double
    // buffering.
    Route(true, false, copy);
}

// ---------------------------------------------------------------- lines, fills, shapes

void FlexiViewPort::DrawLine(int x1, int y1, int x2, int y2, Color colour, int width, platform::Rop2)
{
    // LineTo leaves out its end point: a thin line from x 10 to x 15 sets pixels 10 to 14. The
    // mixing with what is already there follows lineRop.
    const auto line = [&](DC& dc) {
        dc.SelectObject(platform::Pen(colour, width));
        dc.SetROP2(lineRop);
        dc.MoveTo(x1, y1);
        dc.LineTo(x2, y2);
    };
    Route(false, true, line);
}

void FlexiViewPort::DrawFrame(int x, int y, int width, int height, Color colour)
{
    // The sides run round the frame, each starting in the corner that the one before left out. The
    // right side lies on x + width and the lower one on y + height, so a frame at x 5 with width
    // 10 takes up columns 5 to 15, eleven in all.
    DrawLine(x, y, x + width, y, colour, 1, platform::Rop2::CopyPen);
    DrawLine(x + width, y, x + width, y + height, colour, 1, platform::Rop2::CopyPen);
    DrawLine(x + width, y + height, x, y + height, colour, 1, platform::Rop2::CopyPen);
    DrawLine(x, y + height, x, y, colour, 1, platform::Rop2::CopyPen);
}

void FlexiViewPort::DrawFrameCorners(int left, int top, int right, int bottom, Color colour)
{
    // Here right and bottom belong to the frame, unlike in FillRectCorners, where they are the
    // first column and row left unfilled.
    DrawFrame(left, top, right - left, bottom - top, colour);
}

void FlexiViewPort::DrawClippedHLine(int x, int y, int length, Color colour, int clipLeft, int clipTop,
                                     int clipRight, int clipBottom)
{
    // The clip rectangle is half open: a line on clipTop is drawn, one on clipBottom is not.
    if (y < clipTop || y >= clipBottom)
        return;
    // Moving the start must shorten the line by the same amount to keep its right end. With x 5,
    // length 20 and clipLeft 10 the line becomes x 10, length 15; a clipRight of 18 then cuts the
    // length to 8. A line wholly outside ends with a length of zero or less and is dropped.
    if (clipLeft >= x) {
        length -= clipLeft - x;
        x = clipLeft;
    }
    if (x + length > clipRight)
        length = clipRight - x;
    if (length > 0)
        DrawLine(x, y, x + length, y, colour, 1, platform::Rop2::CopyPen);
}

void FlexiViewPort::DrawClippedVLine(int x, int y, int length, Color colour, int clipLeft, int clipTop,
                                     int clipRight, int clipBottom)
{
    // The same clipping as in DrawClippedHLine with the axes exchanged: x is tested against the
    // half-open range and y and length are trimmed.
    if (x < clipLeft || x >= clipRight)
        return;
    if (clipTop >= y) {
        length -= clipTop - y;
        y = clipTop;
    }
    if (y + length > clipBottom)
        length = clipBottom - y;
    if (length > 0)
        DrawLine(x, y, x, y + length, colour, 1, platform::Rop2::CopyPen);
}

void FlexiViewPort::DrawClippedFrame(int left, int top, int right, int bottom, Color colour, int clipLeft,
                                     int clipTop, int clipRight, int clipBottom)
{
    // All four sides run rightwards or downwards, because the clipped line methods need a positive
    // length. A turned-over rectangle therefore draws nothing, whereas DrawFrame accepts negative
    // sizes.
    DrawClippedHLine(left, top, right - left, colour, clipLeft, clipTop, clipRight, clipBottom);
    DrawClippedVLine(right, top, bottom - top, colour, clipLeft, clipTop, clipRight, clipBottom);
    DrawClippedHLine(left, bottom, right - left, colour, clipLeft, clipTop, clipRight, clipBottom);
    DrawClippedVLine(left, top, bottom - top, colour, clipLeft, clipTop, clipRight, clipBottom);
}

void FlexiViewPort::FillRect(int x, int y, int width, int height, Color colour)
{
    // PatBlt with PatCopy paints with the selected brush. A width or height of zero fills nothing
    // here; it does not stand for a full size as it does in DrawBitmap and DrawBackground.
    const auto fill = [&](DC& dc) {
        dc.SelectObject(Brush(colour.PaletteRelative()));
        dc.PatBlt(x, y, width, height, platform::rop::PatCopy);
    };
    Route(true, true, fill);
}

void FlexiViewPort::FillRectCorners(int left, int top, int right, int bottom, Color colour)
{
    FillRect(left, top, right - left, bottom - top, colour);
}

void FlexiViewPort::FillRectClipped(int left, int top, int right, int bottom, Color colour, int clipLeft,
                                    int clipTop, int clipRight, int clipBottom)
{
    // Rectangles that merely touch pass this test, but then the trimmed width or height is zero:
    // left 0, right 10 and clipLeft 10 give a fill from 10 to 10. Without the test, rectangles
    // apart from each other would yield negative sizes.
    if (right >= clipLeft && clipRight >= left && clipBottom >= top && bottom >= clipTop)
        FillRectCorners(std::max(left, clipLeft), std::max(top, clipTop), std::min(right, clipRight),
                        std::min(bottom, clipBottom), colour);
}

void FlexiViewPort::DrawCircle(int left, int top, int diameter, Color colour)
{
    // left and top name the corner of the square around the circle, not its centre. The brush
    // fills the inside; the outline comes from the pen the device context already holds.
    const auto circle = [&](DC& dc) {
        dc.SelectObject(Brush(colour.PaletteRelative()));
        dc.Ellipse(left, top, left + diameter, top + diameter);
    };
    // Circles pass by the work bitmap, and with double buffering they reach the back buffer
    // without being repeated on the window.
    Route(false, false, circle);
}

void FlexiViewPort::DrawTriangle(int x1, int y1, int x2, int y2, int x3, int y3, Color colour)
{
    // Goes straight to the window without Route, so neither the back buffer nor the work bitmap
    // holds the triangle. Polygon joins the last point to the first by itself.
    ClientDC dc(*this);
    dc.SelectObject(Brush(colour.PaletteRelative()));
    const Point points[3] = {Point(x1, y1), Point(x2, y2), Point(x3, y3)};
    dc.Polygon(points, 3);
}

// ---------------------------------------------------------------- bitmaps and atlas pictures

void FlexiViewPort::DrawBitmap(Bitmap* bitmap, int x, int y, int width, int height, int sourceX, int sourceY)
{
    if (!bitmap || bitmap->IsNull())
        return;
    // Zero stands for the bitmap's full size, even when sourceX or sourceY is not zero. Callers
    // that compute a size must therefore drop empty results themselves, as DrawCentredBackground
    // does.
    if (width == 0)
        width = bitmap->Width();
    if (height == 0)
        height = bitmap->Height();
    MemoryDC source(*bitmap);
    const auto copy = [&](DC& dc) {
        dc.BitBlt(x, y, width, height, source, sourceX, sourceY, platform::rop::SrcCopy);
    };
    // Route is not used for this case because it would stop at the work bitmap; here drawThrough
    // also brings the picture to the window.
    if (workActive) {
        // Without a back buffer the work bitmap is left out and the window gets it.
        if (doubleBuffered) {
            OnTarget(Target::Work, true, copy);
            if (drawThrough)
                OnTarget(Target::Window, false, copy);
        } else {
            OnTarget(Target::Window, false, copy);
        }
        return;
    }
    Route(false, true, copy);
}

void FlexiViewPort::DrawNamedBitmap(const char* name, int x, int y, int width, int height, int sourceX,
                                    int sourceY)
{
    if (Bitmap* const bitmap = GetBitmap(name))
        DrawBitmap(bitmap, x, y, width, height, sourceX, sourceY);
}

void FlexiViewPort::DrawGraphic(const char* name, int x, int y, int width, int height, int dx, int dy)
{
    if (!atlas)
        return;
    const Rect r = atlas->GetRect(name, 0);
    // A piece the atlas lacks draws nothing (never another part of the atlas).
    if (r.IsEmpty())
        return;
    Bitmap* const bitmap = atlas->GetBitmap();
    if (!bitmap)
        return;
    // A default size is that of the whole piece and is not reduced by dx or dy: for a piece 40
    // wide, dx 10 with width 0 still copies 40 columns, starting 10 further right in the atlas.
    if (width == 0)
        width = r.Width();
    if (height == 0)
        height = r.Height();
    MemoryDC source(*bitmap);
    const auto copy = [&](DC& dc) {
        dc.BitBlt(x, y, width, height, source, r.left + dx, r.top + dy, platform::rop::SrcCopy);
    };
    // With double buffering graphicsToBackBuffer alone picks the bitmap; workActive plays no part.
    // Both choices are shifted by the work origin, the window copy is not.
    if (doubleBuffered) {
        OnTarget(graphicsToBackBuffer ? Target::Back : Target::Work, true, copy);
        if (drawThrough)
            OnTarget(Target::Window, false, copy);
    } else {
        OnTarget(Target::Window, false, copy);
    }
}

// ---------------------------------------------------------------- backgrounds

void FlexiViewPort::DrawBackground(int x, int y, int width, int height)
{
    // Zero means the whole view, so a caller with a computed strip has to leave out empty ones or
    // the entire background is painted.
    if (width == 0)
        width = viewWidth;
    if (height == 0)
        height = viewHeight;
    switch (backgroundMode) {
    case PlainBackground:
        FillRect(x, y, width, height, backgroundColour);
        break;
    case TiledBackground: {
        Bitmap* const tile = backgroundBitmap.get();
        // Besides a missing picture this catches one without size, by which FloorMod would divide
        // by zero.
        if (!tile || tile->Width() <= 0 || tile->Height() <= 0)
            break;
        const int bw = tile->Width();
        const int bh = tile->Height();
        for (int py = y; py < y + height;) {
            const int ty = FloorMod(py, bh);
            const int th = std::min(bh - ty, y + height - py);
            for (int px = x; px < x + width;) {
                const int tx = FloorMod(px, bw);
                // At least 1, as tx is below bw and px is below the right edge. That makes the
                // loop advance and keeps DrawBitmap from reading a zero as full width.
                const int tw = std::min(bw - tx, x + width - px);
                DrawBitmap(tile, px, py, tw, th, tx, ty);
                px += tw;
            }
            py += th;
        }
        break;
    }
    case CentredBackground:
        DrawCentredBackground(x, y, width, height);
        break;
    case RedBackground:
        FillRect(x, y, width, height, Color::LtRed);
        break;
    default:
        break;
    }
}

void FlexiViewPort::DrawCentredBackground(int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    Bitmap* const picture = backgroundBitmap.get();
    if (!picture) {
        FillRect(x, y, width, height, backgroundColour);
        return;
    }
    // A picture larger than the view gets a negative corner and loses the same amount on both
    // sides: 400 wide in a view of 300 gives cx -50, so columns 50 to 349 show.
    const int cx = (viewWidth - picture->Width()) >> 1;
    const int cy = (viewHeight - picture->Height()) >> 1;
    // The colour strips and the picture share out the area without overlapping, so no pixel is
    // painted twice. With the picture at columns 100 to 200 and an area from 50 to 250, the side
    // strips are 50 to 100 and 200 to 250.
    const Rect pic(cx, cy, cx + picture->Width(), cy + picture->Height());
    const Rect area(x, y, x + width, y + height);
    // Left and right strips over the area's full height.
    if (area.left < pic.left)
        FillRectCorners(area.left, area.top, std::min(area.right, pic.left), area.bottom, backgroundColour);
    if (area.right > pic.right)
        FillRectCorners(std::max(area.left, pic.right), area.top, area.right, area.bottom, backgroundColour);
    // Above and below the picture, within its columns.
    const int left = std::max(area.left, pic.left);
    const int right = std::min(area.right, pic.right);
    // The area lies wholly beside the picture, and the side strips have covered it already.
    if (left >= right)
        return;
    if (area.top < pic.top)
        FillRectCorners(left, area.top, right, std::min(area.bottom, pic.top), backgroundColour);
    if (area.bottom > pic.bottom)
        FillRectCorners(left, std::max(area.top, pic.bottom), right, area.bottom, backgroundColour);
    // Still in view coordinates; taking off cx and cy turns it into a place within the picture.
    // The test for empty matters because DrawBitmap would take a zero size for the full one.
    const Rect on = area.Intersection(pic);
    if (!on.IsEmpty())
        DrawBitmap(picture, on.left, on.top, on.Width(), on.Height(), on.left - cx, on.top - cy);
}

void FlexiViewPort::SetBackgroundBitmap(const char* name, int mode)
{
    // Two requests match if neither has a name, or both have one and StrCompare finds them equal.
    // The flag keeps a null name apart from an empty one, as backgroundName is empty in both
    // cases.
    const bool sameName =
        hasBackgroundName == (name != nullptr) && (!name || StrCompare(backgroundName.c_str(), name) == 0);
    // Compared with the mode asked for, not the one in effect, since the two differ for
    // AutoTiledBackground and after a failed load. A failed load is thus not repeated for the same
    // request.
    if (mode == requestedMode && sameName)
        return;
    requestedMode = mode;
    hasBackgroundName = name != nullptr;
    backgroundName = name ? name : "";
    // Dropped and read again even for the same name.
    if (backgroundBitmap) {
        // Has to come before the reset, while the pointer still refers to a live bitmap.
        RemoveBitmap(backgroundBitmap.get());
        backgroundBitmap.reset();
    }
    backgroundBitmap = GetSharedBitmap(name);
    // AutoTiledBackground remains in requestedMode only; DrawBackground has no case for it, so the
    // mode in effect becomes TiledBackground. Without a picture the view falls back to the plain
    // colour.
    if (!backgroundBitmap)
        backgroundMode = PlainBackground;
    else
        backgroundMode = mode == AutoTiledBackground ? TiledBackground : mode;
}

void FlexiViewPort::SetBackgroundColour(Color colour)
{
    backgroundMode = PlainBackground;
    backgroundColour = colour;
    if (backgroundBitmap) {
        RemoveBitmap(backgroundBitmap.get());
        backgroundBitmap.reset();
    }
    // Forgotten too, so that asking for the old picture again loads it.
    backgroundName.clear();
    hasBackgroundName = false;
    // This is the state of a request for no name and PlainBackground, so that call to
    // SetBackgroundBitmap would return at once.
    requestedMode = PlainBackground;
}

void FlexiViewPort::SetBackground(const char* name, Color colour, int mode)
{
    // Stored first and apart from the picture: the new colour holds even if SetBackgroundBitmap
    // returns early because name and mode are unchanged.
    backgroundColour = colour;
    SetBackgroundBitmap(name, mode);
}

std::string FlexiViewPort::GetBackgroundText() const
{
    // Writes the mode in effect, so an automatic request comes out as tiled and a failed load as
    // plain, though with the name that was asked for.
    return BackgroundToText(hasBackgroundName ? backgroundName.c_str() : nullptr, backgroundMode,
                            backgroundColour);
}

std::string FlexiViewPort::BackgroundToText(const char* name, int mode, Color colour)
{
    // Stays for modes without a letter; ParseBackgroundText does not know it and reports false.
    char letter = '*';
    switch (mode) {
    case PlainBackground:
        letter = 'c';
        break;
    case TiledBackground:
        letter = 't';
        break;
    case CentredBackground:
        letter = 'C';
        break;
    case RedBackground:
        letter = 's';
        break;
    case AutoTiledBackground:
        letter = 'a';
        break;
    default:
        break;
    }
    // Builds the form ParseBackgroundText reads: encoded name, mode letter, then red, green and
    // blue in hex, parted by blanks. A tiled background with colour 16, 32, 48 ends in "t 10 20
    // 30".
    FString text;
    const char letterText[2] = {letter, 0};
    text.AppendEncodedText(name).Append(" ").Append(letterText).Append(" ");
    text.AppendHexByte(uint32_t(colour.Red())).Append(" ");
    text.AppendHexByte(uint32_t(colour.Green())).Append(" ");
    text.AppendHexByte(uint32_t(colour.Blue()));
    const char* const result = text.GetText();
    // A std::string must not be built from a null pointer, hence the separate empty result.
    return result ? std::string(result) : std::string();
}

bool FlexiViewPort::ParseBackgroundText(const char* text, std::string& name, int& mode, Color& colour)
{
    name.clear();
    // Empty input resets name and colour but leaves mode as the caller set it.
    if (!text || !*text) {
        colour = Color();
        return false;
    }
    FString input = FString::FromText(text);
    const char* const word = input.NextDecodedWord();
    name = word ? word : "";
    bool known = false;
    if (const char* const modeWord = input.NextWord()) {
        known = true;
        // Only the first letter counts, and its case matters: C is centred, c is plain. An unknown
        // letter leaves mode untouched.
        switch (modeWord[0]) {
        case 'C':
            mode = CentredBackground;
            break;
        case 'a':
            mode = AutoTiledBackground;
            break;
        case 'c':
            mode = PlainBackground;
            break;
        case 's':
            mode = RedBackground;
            break;
        case 't':
            mode = TiledBackground;
            break;
        default:
            known = false;
            break;
        }
    }
    // Separate statements fix the reading order red, green, blue. The mask keeps each value within
    // a byte, so that 1FF becomes FF and does not spill into the next colour below.
    const uint32_t red = input.ReadHex() & 0xFF;
    const uint32_t green = input.ReadHex() & 0xFF;
    const uint32_t blue = input.ReadHex() & 0xFF;
    // Red sits in the lowest byte: 16, 32 and 48 give 16 + 8192 + 3145728 = 3153936. The colour is
    // filled in even when the mode was not recognised.
    colour = Color(red + green * 256 + blue * 65536);
    return known;
}

bool FlexiViewPort::SetBackgroundFromText(const char* text)
{
    std::string name;
    int mode = PlainBackground;
    Color colour;
    // Text without a known mode leaves the current background as it is, even if a name or colour
    // could be read.
    if (!ParseBackgroundText(text, name, mode, colour))
        return false;
    // The name passed on is not null, so an empty one still counts as a name in
    // SetBackgroundBitmap.
    SetBackground(name.c_str(), colour, mode);
    return true;
}
