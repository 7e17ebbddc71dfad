/*
 * Keeps a scroll position within a range and converts it to thumb pixels and back, drawing the
 * thumb from atlas pieces. Track clicks, drags and the arrow buttons change the position, repaint
 * at once and post a VScroll message; the scrolling itself is the target's work. ComputeThumb
 * turns position, page and range into the thumb's place and MoveThumbTo does the reverse. Paging,
 * clicks and drags read the thumb that ComputeThumb left behind, so a change of any of those
 * values has to recompute it before the next mouse input.
 */
#include "common/fscroller.h"

#include <algorithm>

#include "common/fglyphbutton.h"
#include "common/graphics.h"
#include "platform/dc.h"

using platform::Bitmap;
using platform::ClientDC;
using platform::DC;
using platform::MemoryDC;
using platform::Rect;

namespace {

// Pieces are drawn from x = 1, so they cover columns 1 to 15 and column 0 keeps the track's
// background.
constexpr int kPieceWidth = 15;

} // namespace

FScroller::FScroller(platform::Window* parent, platform::Window* scrollTarget, GraphicsLoader* skin)
    : platform::Window(parent, "fscroller"), target(scrollTarget)
{
    // The buttons must exist before SetSkin, which hands them their glyphs. The down button's y of
    // 48 only holds until EvSize moves it to the bottom end.
    upButton = new FGlyphButton(this, kUpButtonId, "", 0, 0, buttonWidth, buttonHeight);
    downButton = new FGlyphButton(this, kDownButtonId, "", 0, 48, buttonWidth, buttonHeight);
    if (skin)
        SetSkin(skin);
}

FScroller::~FScroller() = default;

void FScroller::SetupWindow()
{
    platform::Window::SetupWindow();
}

void FScroller::SetSkin(GraphicsLoader* newAtlas)
{
    atlas = newAtlas;
    if (!atlas) {
        // Nothing may keep pointing into an atlas that is going away.
        static_cast<FGlyphButton*>(upButton)->SetGlyph(nullptr, FGlyphButton::kGlyphNormal);
        static_cast<FGlyphButton*>(downButton)->SetGlyph(nullptr, FGlyphButton::kGlyphNormal);
        return;
    }
    static_cast<FGlyphButton*>(upButton)->SetGlyphFromAtlas(atlas, "UpButton", FGlyphButton::kGlyphNormal);
    static_cast<FGlyphButton*>(downButton)
        ->SetGlyphFromAtlas(atlas, "DownButton", FGlyphButton::kGlyphNormal);
    // Paint takes only the left and top of each rectangle and cuts every piece to this height.
    // Index 0 is the thumb's top end, 1 the repeated middle and 2 the bottom end.
    pieceHeight = 7;
    for (int i = 0; i < 3; ++i) {
        inactivePieces[i] = atlas->GetRect("ScrollInactive", i);
        normalPieces[i] = atlas->GetRect("Scroll", i);
        selectedPieces[i] = atlas->GetRect("ScrollSelected", i);
    }
    backgroundColour = atlas->GetColour("BackgroundColour", 0);
    SetBkgndColor(backgroundColour);
}

void FScroller::SetRange(int newRange, int step)
{
    if (step != -1)
        lineStep = step;
    const int next = std::max(newRange, page);
    if (next == range)
        return;
    range = next;
    ThumbChanged();
}

void FScroller::SetPage(int newPage)
{
    if (newPage == page)
        return;
    page = newPage;
    // Keeps range - page from going negative; LineDown and MoveThumbTo use it as the last
    // position.
    range = std::max(range, page);
    ThumbChanged();
}

void FScroller::ThumbChanged()
{
    // Paging and clicks on the track go by the thumb: it must be the true one before the
    // next paint, not the last page's.
    const int oldTop = thumbTop;
    const int oldBottom = thumbBottom;
    ComputeThumb(GetClientRect().Height());
    if (thumbTop != oldTop || thumbBottom != oldBottom)
        Repaint();
}

void FScroller::SetThumbLength(int length)
{
    if (length >= 0 && length < buttonHeight)
        thumbLength = length;
}

// Stores the value unclamped and posts nothing, so a target can call this while it handles a
// scroll message without starting another.
void FScroller::SetPosition(int newPosition)
{
    if (newPosition == position)
        return;
    position = newPosition;
    ComputeThumb(GetClientRect().Height());
    Repaint();
}

void FScroller::Repaint()
{
    if (!IsCreated())
        return;
    ClientDC dc(*this);
    Paint(dc, false, GetClientRect());
}

void FScroller::LineUp()
{
    if (position == 0)
        return;
    if (target)
        target->PostMessage(platform::msg::VScroll, platform::sb::LineUp, 0);
    position = std::max(0, position - lineStep);
    Repaint();
}

void FScroller::LineDown()
{
    if (position > range - page)
        return;
    if (target)
        target->PostMessage(platform::msg::VScroll, platform::sb::LineDown, 0);
    position = std::max(0, std::min(position + lineStep, range - page));
    Repaint();
}

void FScroller::PageUp()
{
    // Moves by thumbLength, which is one piece shorter than the drawn thumb, so neighbouring pages
    // overlap a little.
    MoveThumbTo(thumbTop - thumbLength);
}

void FScroller::PageDown()
{
    MoveThumbTo(thumbTop + thumbLength);
}

// Inverse of ComputeThumb. With a track of 168, a range of 100 and a page of 25, y = 100 gives
// offset 84 and position 50. At the far end a thumb length of 35 limits the offset to 134, which
// maps to 79 and is clamped to 75, the last page.
void FScroller::MoveThumbTo(int y)
{
    const Rect client = GetClientRect();
    const int track = client.Height() - 2 * buttonHeight;
    // A bar no taller than its buttons has no track to map a position from.
    if (track <= 0)
        return;
    int offset = std::max(0, y - (client.top + buttonHeight));
    if (offset + thumbLength > track)
        offset = track + 1 - thumbLength;
    // Never past the last page: the view clamps itself there too.
    int next = int(int64_t(range) * offset / track);
    next = std::max(0, std::min(next, range - page));
    if (next == position)
        return;
    position = next;
    if (target)
        target->PostMessage(platform::msg::VScroll, platform::sb::ThumbPosition, 0);
    Repaint();
}

void FScroller::ComputeThumb(int clientHeight)
{
    const int track = clientHeight - 2 * buttonHeight;
    int top;
    int bottom;
    if (!enabled) {
        top = buttonHeight;
        bottom = clientHeight - buttonHeight - pieceHeight;
    } else if (page < range && range > 0 && track > 0) {
        // thumbBottom is the top edge of the last piece, hence the pieceHeight taken off. For a
        // client height of 200, range 100, page 25 and position 50, the track is 168, top is 84 +
        // 16 = 100 and bottom is 126 + 16 - 7 = 135. The products are 64-bit because position
        // times track can exceed an int.
        top = int(int64_t(position) * track / range) + buttonHeight;
        bottom = int(int64_t(position + page) * track / range) + buttonHeight - pieceHeight;
        if (bottom - top < pieceHeight)
            bottom = top + pieceHeight;
        // The minimum length can push a small thumb past the track's end, so the whole thumb
        // slides back up until its last piece ends at the down button.
        if (bottom + pieceHeight - buttonHeight > track) {
            const int shift = bottom - (buttonHeight + track - pieceHeight);
            bottom -= shift;
            top -= shift;
        }
    } else {
        top = buttonHeight;
        bottom = top + track - pieceHeight;
    }
    thumbTop = top;
    thumbBottom = bottom;
    thumbLength = bottom - top;
}

void FScroller::Paint(DC& dc, bool, const Rect&)
{
    const Rect client = GetClientRect();
    ComputeThumb(client.Height());
    if (!atlas || !atlas->GetBitmap())
        return;
    const Rect* pieces = !enabled ? inactivePieces : dragging ? selectedPieces : normalPieces;
    const int track = client.Height() - 2 * buttonHeight;
    // The track's background first, then the thumb over it.
    if (track > 0)
        dc.FillRect(Rect(0, buttonHeight, client.Width(), buttonHeight + track),
                    platform::Brush(backgroundColour));
    MemoryDC source(*atlas->GetBitmap());
    dc.SetStretchBltMode(platform::StretchMode::ColorOnColor);
    const auto piece = [&](const Rect& r, int y) {
        dc.BitBlt(1, y, kPieceWidth, pieceHeight, source, r.left, r.top, platform::rop::SrcCopy);
    };
    piece(pieces[0], thumbTop);
    // A piece height of 0 would make this loop endless. From 100 to 135 the middles land at 107,
    // 114, 121 and 128. When the length is no multiple of the piece height the last middle runs
    // into the bottom piece, which is therefore drawn afterwards.
    if (pieceHeight > 0)
        for (int y = thumbTop + pieceHeight; y < thumbBottom; y += pieceHeight)
            piece(pieces[1], y);
    piece(pieces[2], thumbBottom);
}

void FScroller::EvSize(unsigned sizeType, const platform::Size& size)
{
    if (upButton)
        upButton->MoveWindow(0, 0, buttonWidth, buttonHeight);
    if (downButton)
        downButton->MoveWindow(0, size.cy - buttonHeight, buttonWidth, buttonHeight);
    ComputeThumb(size.cy);
    platform::Window::EvSize(sizeType, size);
}

void FScroller::EvMouseWheel(unsigned modKeys, int delta, const platform::Point& point)
{
    // The point goes through screen coordinates because the target measures from its own client
    // corner. A bar that is its own target would call itself without end.
    if (target && target != this)
        target->EvMouseWheel(modKeys, delta, target->ScreenToClient(ClientToScreen(point)));
}

void FScroller::EvLButtonDown(unsigned, const platform::Point& point)
{
    if (point.y > thumbBottom) {
        PageDown();
    } else if (point.y < thumbTop) {
        PageUp();
    } else {
        // Remembers where the thumb was gripped, so it doesn't jump to the pointer: gripped at 110
        // with its top at 100, a move to 120 asks for a top of 110.
        dragOffset = point.y - thumbTop;
        dragging = true;
        SetCapture();
        Repaint();
    }
}

void FScroller::EndDrag()
{
    if (!dragging)
        return;
    // Cleared before the capture is released, so a nested call returns at the check above.
    dragging = false;
    if (GetCapture() == this)
        ReleaseCapture();
    Repaint();
}

void FScroller::EvLButtonUp(unsigned, const platform::Point&)
{
    EndDrag();
}

void FScroller::EvMouseMove(unsigned modKeys, const platform::Point& point)
{
    if (!dragging)
        return;
    // The release went elsewhere (the capture was lost): the drag is over.
    if (!(modKeys & platform::mk::LButton) || GetCapture() != this) {
        EndDrag();
        return;
    }
    MoveThumbTo(point.y - dragOffset);
}

void FScroller::EvCancelMode()
{
    EndDrag();
    platform::Window::EvCancelMode();
}

bool FScroller::EvCommand(int id, int notifyCode, platform::Window* control)
{
    if (id == kUpButtonId) {
        LineUp();
        return true;
    }
    if (id == kDownButtonId) {
        LineDown();
        return true;
    }
    return platform::Window::EvCommand(id, notifyCode, control);
}

bool FScroller::HasCommand(int id) const
{
    return id == kUpButtonId || id == kDownButtonId || platform::Window::HasCommand(id);
}
