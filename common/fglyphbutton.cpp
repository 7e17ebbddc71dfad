/*
 * Runs a push button whose whole look is a glyph, plus a helper that recolours a bitmap. Input,
 * focus and enable events change bits in state and repaint directly, and Render picks the glyph
 * from those bits. A mouse press takes the capture, and its release counts as a click if the
 * capture is still held and the pointer is inside; the space bar clicks without capture. Glyph
 * bitmaps and the palette are borrowed, so they must stay alive as long as the button can draw.
 */
#include "common/fglyphbutton.h"

#include "common/graphics.h"
#include "platform/controls.h"
#include "platform/dc.h"

using platform::Bitmap;
using platform::Color;
using platform::DC;
using platform::MemoryDC;
using platform::Point;
using platform::Rect;

ButtonBitmap::ButtonBitmap(const Bitmap& source) : bitmap(source.Clone()) {}

void ButtonBitmap::MapColour(Color oldColour, Color newColour)
{
    if (bitmap.IsNull() || bitmap.Width() == 0 || bitmap.Height() == 0)
        return;
    const int w = bitmap.Width();
    const int h = bitmap.Height();
    // A mask of the old colour's pixels, then the new colour's brush through it.
    Bitmap copy = bitmap.Clone();
    MemoryDC copyDc(copy);
    // Copying colour to one bit per pixel turns pixels equal to the source's background colour
    // into 1 and the others into 0, so this call selects what the mask catches.
    copyDc.SetBkColor(oldColour);
    Bitmap mask(w, h, 1);
    MemoryDC maskDc(mask);
    maskDc.BitBlt(0, 0, w, h, copyDc, 0, 0, platform::rop::SrcCopy);
    MemoryDC target(bitmap);
    target.SetTextColor(Color::Black);
    target.SetBkColor(Color::White);
    target.SelectObject(platform::Brush(newColour));
    // Computes D ^ (S & (P ^ D)): where the mask is white the brush colour P results, where it is
    // black the pixel D stays. That needs the black and white colours set above, which expand mask
    // bits to all zeros or all ones.
    target.BitBlt(0, 0, w, h, maskDc, 0, 0, platform::rop::DSPDxax);
    target.RestoreObjects();
}

FGlyphButton::FGlyphButton(platform::Window* parent, int id, std::string_view text, int x, int y, int width,
                           int height, bool isDefault)
    : platform::CustomControl(parent, id), x(x), y(y), width(width), height(height)
{
    SetCaption(text);
    if (isDefault)
        state |= kDefault;
    MoveWindow(x, y, width, height);
}

FGlyphButton::FGlyphButton(platform::Window* parent, int resourceId)
    : platform::CustomControl(parent, resourceId)
{}

FGlyphButton::~FGlyphButton()
{
    if (GetCapture() == this)
        ReleaseCapture();
}

void FGlyphButton::SetGlyph(Bitmap* bitmap, int stateCode, int x, int y)
{
    Glyph* slot = nullptr;
    switch (stateCode) {
    case kGlyphNormal:
        slot = &normalGlyph;
        break;
    case kGlyphPressed:
        slot = &pressedGlyph;
        break;
    case kGlyphFocused:
        slot = &focusedGlyph;
        break;
    case kGlyphDisabled:
        slot = &disabledGlyph;
        break;
    default:
        return;
    }
    *slot = Glyph{bitmap, x, y};
    // Tested after every slot change because the flag depends on the normal slot alone; clearing
    // that slot with null drops the flag even if other glyphs remain.
    if (normalGlyph.bitmap != nullptr)
        state |= kHasGlyph;
    else
        state &= ~kHasGlyph;
}

// Stores the whole atlas bitmap with the piece's top-left corner, not its size. Render starts from
// the bitmap's full size, so with an atlas larger than the button it copies a client-sized area
// from that corner. The palette is shared by all slots, and the last call sets it.
void FGlyphButton::SetGlyphFromAtlas(GraphicsLoader* atlas, const char* pieceName, int stateCode)
{
    if (atlas == nullptr)
        return;
    const Rect r = atlas->GetRect(pieceName, 0);
    palette = atlas->GetPalette();
    SetGlyph(atlas->GetBitmap(), stateCode, r.left, r.top);
}

void FGlyphButton::MoveTo(int newX, int newY, int newWidth, int newHeight)
{
    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
    MoveWindow(x, y, width, height);
}

unsigned FGlyphButton::GetState() const
{
    unsigned result = 0;
    if (state & kPressed)
        result |= kStatePushed;
    if (state & kFocused)
        result |= kStateFocus;
    return result;
}

// Returns early when nothing changes, so mouse moves during a press don't redraw the button each
// time.
void FGlyphButton::SetState(bool pressed)
{
    if (pressed == ((state & kPressed) != 0))
        return;
    if (pressed)
        state |= kPressed;
    else
        state &= ~kPressed;
    RepaintNow();
}

void FGlyphButton::SetStyle(bool isDefault, bool redraw)
{
    if (isDefault == ((state & kDefault) != 0))
        return;
    if (isDefault)
        state |= kDefault;
    else
        state &= ~kDefault;
    if (redraw)
        Invalidate(false);
}

void FGlyphButton::SetFont(const platform::Font& newFont, bool redraw)
{
    font = newFont;
    if (redraw)
        Invalidate(false);
}

// The text and glyph rectangles come in as sizes and go out as positions; their incoming corners
// don't affect the placing.
void FGlyphButton::LayoutTextGlyph(const Rect& client, Rect& text, Rect& glyph, int style)
{
    const int cw = client.Width();
    const int ch = client.Height();
    const int gw = glyph.Width();
    const int gh = glyph.Height();
    if (text.IsEmpty()) {
        // Only a glyph: centred where it is smaller than the client, else cut at its
        // right and bottom edges with the left and top kept.
        int left = client.left;
        int right = client.right;
        if (gw < cw) {
            // A glyph 16 wide in a client 40 wide from 0 gets left 12 and right 28.
            left = client.left + (cw - gw) / 2;
            right = left + gw;
        }
        int top = client.top;
        int bottom = client.bottom;
        if (gh < ch) {
            top = client.top + (ch - gh) / 2;
            bottom = top + gh;
        }
        glyph = Rect(left, top, right, bottom);
        return;
    }
    const int tw = text.Width();
    const int th = text.Height();
    const int glyphTop = client.top + (ch - gh) / 2;
    const int textTop = client.top + (ch - th) / 2;
    if (style == 1) {
        // Shares the free width equally: client 100, glyph 20 and text 50 leave 30, so the gap is
        // 10, the glyph spans 10 to 30 and the text 40 to 90.
        const int gap = (cw - gw - tw) / 3;
        const int glyphLeft = client.left + gap;
        glyph = Rect(glyphLeft, glyphTop, glyphLeft + gw, glyphTop + gh);
        const int textLeft = glyph.right + gap;
        text = Rect(textLeft, textTop, textLeft + tw, textTop + th);
    } else {
        const int glyphLeft = client.left + 4;
        glyph = Rect(glyphLeft, glyphTop, glyphLeft + gw, glyphTop + gh);
        text = Rect(glyph.right, textTop, glyph.right + tw, textTop + th);
    }
}

void FGlyphButton::SetupWindow()
{
    platform::CustomControl::SetupWindow();
    // A window created disabled gets no enable message for it, so EvEnable would not have set the
    // bit.
    if (!IsWindowEnabled())
        state |= kDisabled;
}

void FGlyphButton::Render(DC& dc)
{
    const Rect client = GetClientRect();
    if (client.IsEmpty() || normalGlyph.bitmap == nullptr)
        return; // without a normal glyph nothing is drawn
    Bitmap image(client.Width(), client.Height());
    MemoryDC imageDc(dc);
    imageDc.SelectObject(image);
    if (palette != nullptr) {
        dc.SelectPalette(*palette);
        dc.RealizePalette();
        imageDc.SelectPalette(*palette);
        imageDc.RealizePalette();
    }

    // Pressed wins over disabled, and a state without its own glyph falls back to the normal one.
    const Glyph* glyph = &normalGlyph;
    if ((state & kPressed) && pressedGlyph.bitmap != nullptr)
        glyph = &pressedGlyph;
    else if ((state & kDisabled) && disabledGlyph.bitmap != nullptr)
        glyph = &disabledGlyph;
    {
        Rect glyphRect(Point(0, 0), glyph->bitmap->GetSize());
        // Stays empty, so LayoutTextGlyph takes its glyph-only branch and layoutStyle has no
        // effect here.
        Rect textRect;
        LayoutTextGlyph(client, textRect, glyphRect, layoutStyle);
        if ((state & kPressed) && glyph == &normalGlyph)
            glyphRect = glyphRect.Offset(1, 1);
        MemoryDC glyphDc(dc);
        glyphDc.SelectObject(*glyph->bitmap);
        imageDc.BitBlt(glyphRect.left, glyphRect.top, glyphRect.Width(), glyphRect.Height(), glyphDc,
                       glyph->x, glyph->y, platform::rop::SrcCopy);
    }
    dc.BitBlt(0, 0, client.Width(), client.Height(), imageDc, 0, 0, platform::rop::SrcCopy);
    if (palette != nullptr)
        dc.RestorePalette();
}

void FGlyphButton::Paint(DC& dc, bool, const Rect&)
{
    Render(dc);
}

// Reports the background as handled, so the old picture stays until Render replaces it in one
// copy, without flicker.
bool FGlyphButton::EvEraseBkgnd(DC&)
{
    return true;
}

void FGlyphButton::RepaintNow()
{
    // State may change before the window exists; the first Paint then shows it.
    if (!IsCreated())
        return;
    platform::ClientDC dc(*this);
    Render(dc);
}

// A dialog uses this answer to find its default button and moves the default by sending
// kBmSetStyle, which WindowProc turns into kDefault.
unsigned FGlyphButton::EvGetDlgCode()
{
    return platform::dlgc::Button |
           ((state & kDefault) ? platform::dlgc::DefPushButton : platform::dlgc::UndefPushButton);
}

void FGlyphButton::EvSetFocus(platform::Window*)
{
    state |= kFocused;
    RepaintNow();
}

void FGlyphButton::EvKillFocus(platform::Window*)
{
    state &= ~kFocused;
    // Losing the focus cancels a press without a click. Release already repaints, so the other
    // branch is for the unpressed case.
    if (state & kPressed)
        Release();
    else
        RepaintNow();
}

void FGlyphButton::EvLButtonDown(unsigned, const Point&)
{
    // The capture brings the release here even when the pointer has left the button; EvLButtonUp
    // ignores releases without it.
    SetCapture();
    SetState(true);
    if (!(state & kFocused))
        SetFocus();
}

void FGlyphButton::EvLButtonDblClk(unsigned modKeys, const Point& point)
{
    EvLButtonDown(modKeys, point);
}

void FGlyphButton::EvMouseMove(unsigned modKeys, const Point& point)
{
    // Dragging out raises the button and dragging back presses it again, while the capture stays.
    if ((modKeys & platform::mk::LButton) && GetCapture() == this)
        SetState(GetClientRect().Contains(point));
}

void FGlyphButton::EvLButtonUp(unsigned, const Point& point)
{
    if (GetCapture() != this)
        return;
    ReleaseCapture();
    SetState(false);
    // Click comes last, after the button is up again: the parent's handler may do anything in
    // response, and no member is used afterwards.
    if (GetClientRect().Contains(point))
        Click();
}

void FGlyphButton::EvKeyDown(unsigned key, unsigned, unsigned)
{
    if (key == platform::vk::Space)
        SetState(true);
}

void FGlyphButton::EvKeyUp(unsigned key, unsigned, unsigned)
{
    // The pressed check ignores a key release whose press was cancelled by lost focus or
    // disabling.
    if (key == platform::vk::Space && (state & kPressed)) {
        SetState(false);
        Click();
    }
}

void FGlyphButton::EvEnable(bool enabled)
{
    if (enabled) {
        state &= ~kDisabled;
    } else {
        if (GetCapture() == this)
            ReleaseCapture();
        state &= ~kPressed;
        state |= kDisabled;
    }
    RepaintNow();
}

void FGlyphButton::EvCancelMode()
{
    Release();
}

void FGlyphButton::Release()
{
    if (GetCapture() == this)
        ReleaseCapture();
    state &= ~kPressed;
    RepaintNow();
}

void FGlyphButton::Click()
{
    NotifyParent(platform::kButtonClicked);
}

intptr_t FGlyphButton::WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    switch (message) {
    case kBmGetState:
        return intptr_t(GetState());
    case kBmSetState:
        SetState(wParam != 0);
        return 0;
    case kBmSetStyle: {
        // The button type sits in the low four bits; types other than the two push button styles
        // change nothing.
        const uintptr_t style = wParam & 0x0F;
        if (style == kBsPushButton && (state & kDefault))
            SetStyle(false, lParam != 0);
        else if (style == kBsDefPushButton && !(state & kDefault))
            SetStyle(true, lParam != 0);
        return 0;
    }
    default:
        return platform::CustomControl::WindowProc(message, wParam, lParam);
    }
}
