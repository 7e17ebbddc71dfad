/*
 * Paints part of a bitmap scaled into a control, with black left out by means of a one-bit mask.
 * Paint fills the background, asks Destination for the target rectangle, builds the mask if none
 * is held, and then copies the picture directly or in two masked steps. The mask belongs to the
 * current source rectangle, so SetSource discards it. The highlight lies outside the control:
 * SetHighlight only invalidates that area of the parent, whose own paint has to call PaintFrame.
 */
#include "common/staticbitmap.h"

#include <cstdint>

#include "platform/dc.h"

using platform::Bitmap;
using platform::Color;
using platform::DC;
using platform::MemoryDC;
using platform::Rect;

StaticBitmap::StaticBitmap(platform::Window* parent, Bitmap* bitmap, const platform::Palette* palette, int id,
                           int sourceX, int sourceY, int sourceWidth, int sourceHeight, bool highlight,
                           bool keepAspect, bool transparent)
    : platform::CustomControl(parent, id), bitmap(bitmap), palette(palette), sourceX(sourceX),
      sourceY(sourceY), sourceWidth(sourceWidth), sourceHeight(sourceHeight), highlight(highlight),
      keepAspect(keepAspect), transparent(transparent)
{
    if (bitmap != nullptr) {
        // The parameters hide the members of the same name, so this-> is needed to change the
        // member.
        if (this->sourceWidth == 0)
            this->sourceWidth = bitmap->Width();
        if (this->sourceHeight == 0)
            this->sourceHeight = bitmap->Height();
    }
}

StaticBitmap::~StaticBitmap() = default;

void StaticBitmap::SetSource(Bitmap* newBitmap, int x, int y, int width, int height, bool newTransparent)
{
    if (newBitmap != nullptr)
        bitmap = newBitmap;
    sourceX = x;
    sourceY = y;
    sourceWidth = width;
    sourceHeight = height;
    if (bitmap != nullptr) {
        if (sourceWidth == 0)
            sourceWidth = bitmap->Width();
        if (sourceHeight == 0)
            sourceHeight = bitmap->Height();
    }
    transparent = newTransparent;
    // A mask kept from the old source would cut the new picture to the old shape.
    mask.reset();
    Invalidate(true);
}

void StaticBitmap::SetHighlight(bool on)
{
    if (!on && highlight)
        framePending = true;
    highlight = on;
    // The outline is on the parent's surface, so repainting the control alone would neither draw
    // nor remove it.
    InvalidateFrame();
    Invalidate(true);
}

void StaticBitmap::SetText(std::string_view text)
{
    // Drawing is held back while the text changes, and one repaint follows.
    SetRedraw(false);
    SetWindowText(text);
    SetRedraw(true);
    Invalidate(true);
}

bool StaticBitmap::HitTest(const platform::Point& point) const
{
    return GetWindowRect().Contains(point);
}

Rect StaticBitmap::Destination(int cw, int ch) const
{
    Rect dest(0, 0, cw, ch);
    if (!keepAspect || sourceWidth <= 0 || sourceHeight <= 0 || cw <= 0 || ch <= 0)
        return dest;
    // The fit works in steps of 1/256.
    const int64_t s = int64_t(256) * sourceWidth / sourceHeight;
    // s and d are width over height, times 256. A 200x100 source in a 100x100 client gives s = 512
    // and d = 256, so the width is fitted: height 256 * 100 / 512 = 50, top 25.
    const int64_t d = int64_t(256) * cw / ch;
    bool fitWidth;
    if (s < 256)
        fitWidth = d < s;
    else
        fitWidth = d <= s;
    if (s == 0)
        fitWidth = false; // an extremely tall picture: only its height can be fitted
    if (fitWidth) {
        const int height = int(int64_t(256) * cw / s);
        const int top = (ch - height) >> 1;
        dest = Rect(0, top, cw, top + height);
    } else {
        // A 100x200 source in a 100x100 client has s = 128, which gives width 50 and left 25.
        const int width = int((int64_t(ch) * s) >> 8);
        const int left = (cw - width) >> 1;
        dest = Rect(left, 0, left + width, ch);
    }
    return dest;
}

void StaticBitmap::Paint(DC& dc, bool, const Rect&)
{
    if (bitmap == nullptr || sourceWidth == 0 || sourceHeight == 0)
        return;
    const Rect client = GetClientRect();
    const int cw = client.Width();
    const int ch = client.Height();
    if (cw <= 0 || ch <= 0)
        return;

    MemoryDC source(dc);
    // Both DCs get the palette, so that source and target agree on the colours.
    if (palette != nullptr) {
        dc.SelectPalette(*palette);
        dc.RealizePalette();
        source.SelectPalette(*palette);
        source.RealizePalette();
    }
    source.SelectObject(*bitmap);

    const Color background =
        backgroundColour != nullptr ? *backgroundColour : platform::GetSysColor(platform::SysColor::BtnFace);
    // The fill comes first and covers the strips beside a picture that keeps its aspect, since
    // EvEraseBkgnd leaves the erasing to Paint.
    dc.SelectObject(platform::Brush(background));
    dc.PatBlt(0, 0, cw, ch, platform::rop::PatCopy);
    dc.RestoreBrush();

    const Rect dest = Destination(cw, ch);
    dc.SetStretchBltMode(platform::StretchMode::ColorOnColor);
    if (transparent && !mask) {
        // Black source pixels give 1: where the mask is set the background shows.
        try {
            mask = std::make_unique<Bitmap>(sourceWidth, sourceHeight, 1);
        } catch (const platform::GdiError&) {
            mask.reset(); // a source too large for a mask is drawn without transparency
        }
        if (mask) {
            MemoryDC maskDc(*mask);
            // A blit to a one-bit bitmap sets the pixels that match the source DC's background
            // colour, so this has to come before the BitBlt.
            source.SetBkColor(Color::Black);
            maskDc.BitBlt(0, 0, sourceWidth, sourceHeight, source, sourceX, sourceY, platform::rop::SrcCopy);
        }
    }
    if (!transparent || !mask) {
        dc.StretchBlt(dest.left, dest.top, dest.Width(), dest.Height(), source, sourceX, sourceY, sourceWidth,
                      sourceHeight, platform::rop::SrcCopy);
    } else {
        MemoryDC maskDc(*mask);
        // Stretching the mask onto a colour DC turns 0 bits into the text colour and 1 bits into
        // the background colour.
        const Color oldText = dc.SetTextColor(Color::Black);
        const Color oldBk = dc.SetBkColor(Color::White);
        // The AND keeps the background under set mask bits and blackens the rest; the OR below
        // then adds the picture. On grey 192, a transparent pixel stays 192 & 255 | 0 = 192, while
        // a picture pixel becomes 0 | its own colour. The mask is read from 0, 0 because it holds
        // just the source rectangle.
        dc.StretchBlt(dest.left, dest.top, dest.Width(), dest.Height(), maskDc, 0, 0, sourceWidth,
                      sourceHeight, platform::rop::SrcAnd);
        dc.StretchBlt(dest.left, dest.top, dest.Width(), dest.Height(), source, sourceX, sourceY, sourceWidth,
                      sourceHeight, platform::rop::SrcPaint);
        dc.SetTextColor(oldText);
        dc.SetBkColor(oldBk);
    }

    // The outline itself is the parent's to draw (PaintFrame), asked for by SetHighlight.
    framePending = false;
    if (palette != nullptr)
        dc.RestorePalette();
}

bool StaticBitmap::EvEraseBkgnd(DC&)
{
    return true; // Paint fills the whole control
}

void StaticBitmap::SetupWindow()
{
    platform::CustomControl::SetupWindow();
}

void StaticBitmap::InvalidateFrame()
{
    platform::Window* parent = GetParent();
    if (parent == nullptr)
        return;
    // The outline runs up to 3 pixels outside with a pen 2 wide, so a margin of 4 covers it.
    parent->InvalidateRect(GetWindowRect().Inflate(4, 4), true);
}

void StaticBitmap::PaintFrame(DC& parentDc)
{
    framePending = false;
    // With the highlight off there is nothing to draw: the parent's repaint has already removed
    // the old outline.
    if (!highlight)
        return;
    const Rect r = GetWindowRect();
    // The outline the original inverted over the parent, drawn here as state.
    const platform::Window* parent = GetParent();
    const Color face = parent != nullptr ? parent->GetBkgndColor() : Color::White;
    const platform::Pen pen(Color(255 - face.Red(), 255 - face.Green(), 255 - face.Blue()), 2);
    parentDc.SelectObject(pen);
    // A control from (10, 10) to (50, 30) gets corners at (7, 7), (52, 7), (52, 32) and (7, 32).
    parentDc.MoveTo(r.left - 3, r.top - 3);
    parentDc.LineTo(r.right + 2, r.top - 3);
    parentDc.LineTo(r.right + 2, r.bottom + 2);
    parentDc.LineTo(r.left - 3, r.bottom + 2);
    parentDc.LineTo(r.left - 3, r.top - 3);
    parentDc.RestorePen();
}
