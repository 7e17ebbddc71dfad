/*
 * Implements a vertically scrolling view whose page is drawn once into a back buffer and then
 * shown as the strip that starts at scrollY. CreateBackBuffer sets up the page and SetCanvasHeight
 * says how much of it counts; Paint copies the visible strip and fills what lies below the page. A
 * separate work bitmap serves to compose a piece that BlitWork then copies into the page, or
 * straight to the window without double buffering. Keys and wheel go to the scroll bar when there
 * is one, otherwise EvVScroll moves scrollY itself.
 */
#include "common/flexivp.h"

#include <algorithm>
#include <cstdlib>

#include "common/fscroller.h"
#include "common/fvbitmap.h"
#include "common/graphics.h"
#include "common/syshelpers.h"
#include "platform/image.h"

using platform::Bitmap;
using platform::Brush;
using platform::ClientDC;
using platform::Color;
using platform::DC;
using platform::MemoryDC;
using platform::Rect;
using platform::Size;

FlexiViewPort::FlexiViewPort(platform::Window* parent, GraphicsLoader* newAtlas, const char* title,
                             bool withScroller)
    : platform::Window(parent, title ? title : "")
{
    hasScroller = withScroller;
    lineStep = kLineStep;
    if (withScroller) {
        scrollerWidth = kScrollerWidth;
        scroller = new FScroller(this, this, nullptr);
        scroller->SetRange(0, lineStep);
    }
    scrollY = 0;
    halfSizeAtlas = nullptr;
    // Comes after the bar is created, because SetGraphics also hands the atlas to the bar as its
    // skin.
    SetGraphics(newAtlas, false);
    backgroundColour = Color(0xC0C0C0);
    backgroundMode = requestedMode = PlainBackground;
    imageLibLoaded = false;
    LoadImageLib();
    font = new platform::Font("MS Sans", 16, 0, platform::Font::kNormal, false, false, false,
                              platform::Font::kDefaultCharset);
    ownsFont = true;
    lineRop = platform::Rop2::CopyPen;
}

// The atlas is not deleted here; it stays with whoever supplied it. The font goes only when
// ownsFont is set.
FlexiViewPort::~FlexiViewPort()
{
    // The scroll bar is a child window: deleting it first unlinks it from this one.
    delete scroller;
    scroller = nullptr;
    workBitmap.reset();
    backBuffer.reset();
    FlushBitmaps();
    if (ownsFont)
        delete font;
    font = nullptr;
}

bool FlexiViewPort::SetGraphics(GraphicsLoader* newAtlas, bool deleteOld)
{
    platform::ScreenDC screen;
    displayDepth = screen.GetDeviceCaps(platform::DeviceCap::BitsPixel);
    paletteDisplay = displayDepth <= 8;
    // Setting the current atlas again must not delete it, since it is used right below.
    if (deleteOld && atlas && atlas != newAtlas)
        delete atlas;
    atlas = newAtlas;
    if (atlas) {
        atlasBitmap = atlas->SharedBitmap();
        palette = atlas->SharedPalette();
        if (hasScroller && scroller)
            scroller->SetSkin(atlas);
    } else {
        atlasBitmap.reset();
        palette.reset();
        // The bar must not keep drawing from an atlas its owner may delete.
        if (scroller)
            scroller->SetSkin(nullptr);
    }
    return true;
}

const char* FlexiViewPort::SetImageDirectory(const char* directory)
{
    // The flag keeps "no directory" apart from an empty one. The returned pointer refers to the
    // member string and lasts until the next call.
    hasImageDirectory = directory != nullptr;
    imageDirectory = directory ? directory : "";
    return hasImageDirectory ? imageDirectory.c_str() : nullptr;
}

void FlexiViewPort::SetFont(platform::Font* newFont, bool owns)
{
    // Passing the current font again keeps it alive and changes only who owns it.
    if (ownsFont && font != newFont)
        delete font;
    font = newFont;
    ownsFont = owns;
}

std::unique_ptr<Bitmap> FlexiViewPort::MakeCompatibleBitmap(int width, int height)
{
    return std::make_unique<Bitmap>(width, height);
}

// ---------------------------------------------------------------- size and paint

void FlexiViewPort::ViewSizeFromClient(int cx, int cy)
{
    viewHeight = std::max(0, cy);
    // A client narrower than the scroll bar (or minimised) leaves an empty view.
    viewWidth = std::max(0, cx - scrollerWidth);
}

// Puts the bar directly right of the view, so ViewSizeFromClient must have set viewWidth first.
void FlexiViewPort::PlaceScroller(unsigned sizeType, int clientHeight)
{
    if (!scroller)
        return;
    scroller->MoveWindow(viewWidth, 0, scrollerWidth, clientHeight);
    scroller->EvSize(sizeType, Size(scrollerWidth, clientHeight));
    if (doubleBuffered)
        scroller->SetPage(clientHeight);
    scroller->Invalidate(true);
}

void FlexiViewPort::EvSize(unsigned sizeType, const Size& size)
{
    ViewSizeFromClient(size.cx, size.cy);
    // A minimised or very narrow window keeps its buffers. Otherwise the back buffer never gets
    // lower than it was, but CreateBackBuffer clears it and sets canvasHeight anew, so the page
    // has to be drawn again after a resize.
    if (viewWidth > 0 && viewHeight > 0) {
        if (doubleBuffered && backBuffer)
            CreateBackBuffer(viewWidth, std::max(viewHeight, backBuffer->Height()), graphicsToBackBuffer);
        // The work bitmap only ever grows here; replacing it loses its contents and resets its
        // origin.
        if (workBitmap && workBitmap->Width() < viewWidth)
            CreateWorkBitmap(viewWidth, workBitmap->Height(), -1, -1);
    }
    PlaceScroller(sizeType, size.cy);
    platform::Window::EvSize(sizeType, size);
}

void FlexiViewPort::Paint(DC& dc, bool, const Rect&)
{
    // Measures the client area when no usable width is known yet, for instance when painting comes
    // before the first EvSize.
    if (viewWidth == 0) {
        const Rect client = GetClientRect();
        ViewSizeFromClient(client.Width(), client.Height());
        PlaceScroller(platform::size::Restored, client.Height());
    }
    if (!doubleBuffered || !backBuffer || viewWidth <= 0 || viewHeight <= 0)
        return;
    MemoryDC memory(*backBuffer);
    dc.BitBlt(0, 0, viewWidth, viewHeight, memory, 0, scrollY, platform::rop::SrcCopy);
    // With a canvas of 500, scrollY 400 and a view of 300, the page ends at row 100 and rows 100
    // to 299 are filled. This also hides buffer rows below canvasHeight. Scrolled past the whole
    // page, canvasEnd is negative and the fill starts at 0.
    const int canvasEnd = canvasHeight - scrollY;
    if (canvasEnd < viewHeight) {
        const int top = std::max(0, canvasEnd);
        // Not palette-relative, unlike every other fill.
        dc.FillRect(Rect(0, top, viewWidth, viewHeight), Brush(backgroundColour.Rgb()));
    }
}

// Draws at once instead of invalidating, so a scroll step is visible before the next paint
// message.
void FlexiViewPort::RepaintNow()
{
    ClientDC dc(*this);
    Paint(dc, false, GetClientRect());
}

bool FlexiViewPort::RealizePalette(bool force)
{
    if (!paletteDisplay || !palette)
        return false;
    ClientDC dc(*this);
    dc.SelectPalette(*palette, true);
    // The system reports how many palette entries changed; without a change the pixels on screen
    // are still right and no repaint is needed.
    const int changed = dc.RealizePalette();
    if (force || changed > 0)
        Invalidate(false);
    dc.RestorePalette();
    return true;
}

bool FlexiViewPort::EraseBackground(DC&)
{
    // Claims the erasing as done, so the window is not wiped before Paint copies the buffer over
    // it, which would flicker.
    return true;
}

// ---------------------------------------------------------------- scrolling

void FlexiViewPort::EvKeyDown(unsigned key, unsigned, unsigned)
{
    namespace vk = platform::vk;
    namespace sb = platform::sb;
    if (key == vk::Up || key == vk::Down) {
        ScrollLine(key == vk::Up);
        return;
    }
    if (scroller) {
        switch (key) {
        case vk::Prior:
            scroller->PageUp();
            break;
        case vk::Next:
            scroller->PageDown();
            break;
        default:
            break;
        }
        return;
    }
    switch (key) {
    case vk::Prior:
        EvVScroll(sb::PageUp, 0, nullptr);
        break;
    case vk::Next:
        EvVScroll(sb::PageDown, 0, nullptr);
        break;
    default:
        break;
    }
}

void FlexiViewPort::EvMouseWheel(unsigned, int delta, const platform::Point&)
{
    constexpr int kNotch = 120;
    constexpr int kLinesPerNotch = 3;
    // Small deltas add up until they make a notch: three turns of 50 give 150, which scrolls one
    // notch (three lines) and keeps 30. Division rounds towards zero, so -130 likewise gives one
    // notch down and keeps -10.
    wheelTurned += delta;
    const int notches = wheelTurned / kNotch;
    wheelTurned -= notches * kNotch;
    for (int i = 0; i < std::abs(notches) * kLinesPerNotch; ++i)
        ScrollLine(notches > 0);
}

void FlexiViewPort::ScrollLine(bool up)
{
    namespace sb = platform::sb;
    if (scroller) {
        if (up)
            scroller->LineUp();
        else
            scroller->LineDown();
        return;
    }
    EvVScroll(up ? sb::LineUp : sb::LineDown, 0, nullptr);
}

void FlexiViewPort::EvVScroll(unsigned scrollCode, unsigned, platform::Window*)
{
    namespace sb = platform::sb;
    // The last position that still fills the view: canvas 1000 and view 300 give 700, so a page
    // down from 500 stops at 700, not 800.
    const int lowest = std::max(0, canvasHeight - viewHeight);
    int next = scrollY;
    switch (scrollCode) {
    case sb::LineUp:
        if (scrollY > 0)
            next = std::max(0, scrollY - lineStep);
        break;
    case sb::LineDown:
        // ScrollTo may have gone beyond lowest; the test then leaves scrollY alone, where the min
        // alone would jump back up.
        if (scrollY + viewHeight < canvasHeight)
            next = std::min(scrollY + lineStep, lowest);
        break;
    case sb::PageUp:
        if (scrollY > 0)
            next = std::max(0, scrollY - viewHeight);
        break;
    case sb::PageDown:
        if (scrollY + viewHeight < canvasHeight)
            next = std::min(scrollY + viewHeight, lowest);
        break;
    case sb::ThumbPosition:
        if (scroller) {
            // A page shorter than the view makes p negative, and the position then stays as it is.
            int p = scroller->GetPosition();
            if (p > canvasHeight - viewHeight)
                p = canvasHeight - viewHeight;
            if (p >= 0)
                next = p;
        }
        break;
    default:
        break;
    }
    if (next == scrollY)
        return;
    scrollY = next;
    RepaintNow();
}

// Neither clamps nor repaints; ScrollTo is the variant that shows the change.
void FlexiViewPort::SetScrollY(int y)
{
    scrollY = y;
    if (scroller)
        scroller->SetPosition(y);
}

void FlexiViewPort::ScrollTo(int y)
{
    // Not clamped at the end (Paint shows the page's end); only above the top is refused.
    if (y == scrollY || y < 0)
        return;
    scrollY = y;
    RepaintNow();
    if (scroller)
        scroller->SetPosition(y);
}

// ---------------------------------------------------------------- buffers

void FlexiViewPort::CreateBackBuffer(int width, int height, bool toBackBuffer)
{
    graphicsToBackBuffer = toBackBuffer;
    if (backBuffer) {
        // -1 keeps the present width. Without a buffer it stays below 1 and ends double buffering.
        if (width == -1)
            width = backBuffer->Width();
        // A width below 1 ends double buffering, even though any buffer is that wide.
        if (width >= 1 && backBuffer->Width() >= width && backBuffer->Height() >= height) {
            // The reused buffer may be larger than asked for, so the canvas takes the requested
            // height, not the buffer's.
            canvasHeight = height;
            doubleBuffered = true;
            ClearBackBuffer();
            return;
        }
    }
    // Frees the old buffer first, so that both need not fit in memory together.
    backBuffer.reset();
    if (width < 1) {
        doubleBuffered = false;
        return;
    }
    // Retries with a quarter less when memory is short: 1000 rows, then 750, 500 and 250; the
    // fifth try would be 0 and ends the loop.
    const int quarter = height >> 2;
    for (int attempt = 0; attempt < 5 && !backBuffer; ++attempt) {
        const int tryHeight = height - attempt * quarter;
        // A height below 1 is a failed attempt, never a buffer without rows.
        if (tryHeight < 1)
            break;
        try {
            backBuffer = MakeCompatibleBitmap(width, tryHeight);
        } catch (const platform::GdiError&) {
            backBuffer.reset();
        } catch (const std::bad_alloc&) {
            backBuffer.reset();
        }
        if (backBuffer && backBuffer->Height() != tryHeight)
            backBuffer.reset();
    }
    if (!backBuffer) {
        doubleBuffered = false;
        return;
    }
    // May be less than the height asked for, so callers have to go by canvasHeight.
    canvasHeight = backBuffer->Height();
    doubleBuffered = true;
    ClearBackBuffer();
}

void FlexiViewPort::ClearBackBuffer()
{
    if (!backBuffer)
        return;
    // The fill is meant for the back buffer, so the work bitmap is switched off meanwhile and its
    // former state put back.
    const bool wasActive = workActive;
    workActive = false;
    FillRect(0, 0, backBuffer->Width(), backBuffer->Height(), backgroundColour);
    workActive = wasActive;
}

bool FlexiViewPort::SetCanvasHeight(int height)
{
    const int bufferHeight = backBuffer ? backBuffer->Height() : 0;
    // Never allocates: asking for 900 with a buffer of 600 gives a canvas of 600 and returns
    // false.
    canvasHeight = std::min(height, bufferHeight);
    if (scroller) {
        scroller->SetRange(canvasHeight, -1);
        scroller->SetPage(GetClientRect().Height());
        // The bar stays within the new canvas.
        const int lowest = std::max(0, scroller->GetRange() - scroller->GetPage());
        if (scroller->GetPosition() > lowest)
            scroller->SetPosition(lowest);
    }
    return bufferHeight >= height;
}

void FlexiViewPort::CreateWorkBitmap(int width, int height, int, int)
{
    workBitmap.reset();
    if (width == 0) {
        workActive = false;
        return;
    }
    workBitmap = MakeCompatibleBitmap(width, height);
    workActive = true;
    // The origin must be reset before the background is painted, because PaintWorkBackground draws
    // from it.
    workOriginX = 0;
    workOriginY = 0;
    PaintWorkBackground();
}

FlexiViewPort* FlexiViewPort::SetWorkOrigin(int x, int y)
{
    workOriginX = x;
    workOriginY = y;
    return this;
}

void FlexiViewPort::PaintWorkBackground()
{
    if (!workBitmap || workBitmap->Width() <= 0 || workBitmap->Height() <= 0)
        return;
    DrawBackground(workOriginX, workOriginY, workBitmap->Width(), workBitmap->Height());
}

void FlexiViewPort::BlitWork(int x, int y, int width, int height)
{
    if (!workBitmap)
        return;
    if (width == 0)
        width = workBitmap->Width();
    if (height == 0)
        height = workBitmap->Height();
    MemoryDC source(*workBitmap);
    // With double buffering, x and y are positions on the page and nothing shows until the next
    // Paint; otherwise they are client coordinates and the copy is visible at once.
    if (doubleBuffered) {
        if (!backBuffer)
            return;
        MemoryDC target(*backBuffer);
        target.BitBlt(x, y, width, height, source, 0, 0, platform::rop::SrcCopy);
    } else {
        ClientDC target(*this);
        target.BitBlt(x, y, width, height, source, 0, 0, platform::rop::SrcCopy);
    }
}

void FlexiViewPort::ClearWindow()
{
    ClearWindowColour(clearColour);
}

void FlexiViewPort::ClearWindowColour(Color colour)
{
    // Remembered so that ClearWindow can repeat it. Only the window is filled, without the bar's
    // strip; the back buffer keeps its contents.
    clearColour = colour;
    const Rect client = GetClientRect();
    ClientDC dc(*this);
    dc.FillRect(Rect(0, 0, client.Width() - scrollerWidth, client.Height()), Brush(colour.PaletteRelative()));
}
