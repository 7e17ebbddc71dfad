#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>

#include "platform/bitmap.h"
#include "platform/dc.h"
#include "platform/gdi.h"
#include "platform/window.h"

class FScroller;
class FVBitmap;
class GraphicsLoader;

// The base of every drawing window: drawing operations that land on the window, in a
// back buffer (a canvas as tall as the page, shown at the vertical scroll offset) or in
// a work bitmap standing for one region of the canvas; a bitmap cache; the current
// sprite atlas; a background; and an optional skinned scroll bar at the right edge.
class FlexiViewPort : public platform::Window
{
public:
    enum BackgroundMode
    {
        PlainBackground = 0,
        TiledBackground = 1,
        CentredBackground = 2,
        RedBackground = 3,
        AutoTiledBackground = 4, // asked for, stored as tiled
    };

    static constexpr int kScrollerWidth = 16;
    static constexpr int kLineStep = 20;
    static constexpr int kMaxPath = 256;

    FlexiViewPort(platform::Window* parent, GraphicsLoader* atlas, const char* title = nullptr,
                  bool withScroller = false);
    ~FlexiViewPort() override;

    // ---- set-up
    // Installs the atlas (its bitmap and palette become the window's); always true.
    bool SetGraphics(GraphicsLoader* newAtlas, bool deleteOld);
    GraphicsLoader* GetGraphics() const { return atlas; }
    // A null text stores none.
    const char* SetImageDirectory(const char* directory);
    // The font of all text; with owns the window deletes it.
    void SetFont(platform::Font* newFont, bool owns);

    // ---- messages
    void EvSize(unsigned sizeType, const platform::Size& size) override;
    void Paint(platform::DC& dc, bool erase, const platform::Rect& rect) override;
    bool RealizePalette(bool force);
    void EvKeyDown(unsigned key, unsigned repeatCount, unsigned flags) override;
    void EvVScroll(unsigned scrollCode, unsigned thumbPos, platform::Window* control) override;
    // Three lines a notch, as the arrow keys move them.
    void EvMouseWheel(unsigned modKeys, int delta, const platform::Point& point) override;
    void EvPaletteChanged() {}
    bool EvQueryNewPalette() { return RealizePalette(true); }
    bool EvEraseBkgnd(platform::DC& dc) override { return EraseBackground(dc); }
    // True: the background counts as erased, nothing is drawn.
    virtual bool EraseBackground(platform::DC& dc);

    // ---- buffers and scrolling
    // width -1 keeps the present width. A buffer that cannot be made is retried lower
    // (five attempts in all); when none succeeds the window is unbuffered.
    void CreateBackBuffer(int width, int height, bool toBackBuffer);
    // A window that draws its page later may leave the clearing to that drawing.
    virtual void ClearBackBuffer();
    // The canvas is at most the back buffer's height; false when the buffer is lower
    // than asked.
    bool SetCanvasHeight(int height);
    void SetScrollY(int y);
    void ScrollTo(int y);
    // width 0 removes the work bitmap; x and y have no effect.
    void CreateWorkBitmap(int width, int height, int x = -1, int y = -1);
    FlexiViewPort* SetWorkOrigin(int x, int y);
    void PaintWorkBackground();
    // Width and height 0 stand for the work bitmap's own.
    void BlitWork(int x, int y, int width = 0, int height = 0);
    void ClearWindow();
    void ClearWindowColour(platform::Color colour);

    platform::Bitmap* GetBackBuffer() const { return backBuffer.get(); }
    platform::Bitmap* GetWorkBitmap() const { return workBitmap.get(); }
    FScroller* GetScroller() const { return scroller; }

    // ---- bitmap cache and pictures
    // The cached picture of that name, loaded on first use; null when it cannot be had.
    // The cache keeps it; a holder that must outlive the entry takes GetSharedBitmap.
    platform::Bitmap* GetBitmap(const char* name);
    std::shared_ptr<platform::Bitmap> GetSharedBitmap(const char* name);
    bool LoadBitmap(const char* name);
    // By the full path the name resolves to (ASCII case ignored).
    FVBitmap* FindCachedBitmap(const char* name);
    FVBitmap* FindCachedEntry(const platform::Bitmap* bitmap);
    void AddToCache(std::unique_ptr<FVBitmap> entry);
    bool RemoveBitmap(const platform::Bitmap* bitmap);
    bool RemoveCachedEntry(FVBitmap* entry);
    void FlushBitmaps();
    int CachedCount() const { return int(bitmapCache.size()); }
    void LoadImageLib();
    // The full path LoadBitmap reads a name from ('/' separated); empty when it would
    // not fit in kMaxPath.
    std::string ResolveImagePath(const char* name) const;

    // ---- text
    void SetTextColour(platform::Color colour) { textColour = colour; }
    void SetShadowColour(platform::Color colour) { shadowColour = colour; }
    int TextWidth(const char* text) const;
    int TextHeight() const;
    void WriteText(const char* text, int x, int y);
    void WriteTextCentred(const char* text, int x, int y);
    void WriteTextLinesCentred(const char* text, int x, int y);
    void WriteTextBox(const char* text, int x, int y, int width, int height);

    // ---- lines, fills and shapes
    void DrawLine(int x1, int y1, int x2, int y2, platform::Color colour, int width = 1,
                  platform::Rop2 rop = platform::Rop2::CopyPen);
    void DrawFrame(int x, int y, int width, int height, platform::Color colour);
    void DrawFrameCorners(int left, int top, int right, int bottom, platform::Color colour);
    void DrawClippedHLine(int x, int y, int length, platform::Color colour, int clipLeft, int clipTop,
                          int clipRight, int clipBottom);
    void DrawClippedVLine(int x, int y, int length, platform::Color colour, int clipLeft, int clipTop,
                          int clipRight, int clipBottom);
    void DrawClippedFrame(int left, int top, int right, int bottom, platform::Color colour, int clipLeft,
                          int clipTop, int clipRight, int clipBottom);
    void FillRect(int x, int y, int width, int height, platform::Color colour);
    void FillRectCorners(int left, int top, int right, int bottom, platform::Color colour);
    void FillRectClipped(int left, int top, int right, int bottom, platform::Color colour, int clipLeft,
                         int clipTop, int clipRight, int clipBottom);
    void DrawCircle(int left, int top, int diameter, platform::Color colour);
    // Always straight on the window.
    void DrawTriangle(int x1, int y1, int x2, int y2, int x3, int y3, platform::Color colour);

    // ---- bitmaps and atlas pictures (sizes 0 stand for the picture's own)
    void DrawBitmap(platform::Bitmap* bitmap, int x, int y, int width = 0, int height = 0, int sourceX = 0,
                    int sourceY = 0);
    void DrawNamedBitmap(const char* name, int x, int y, int width = 0, int height = 0, int sourceX = 0,
                         int sourceY = 0);
    void DrawGraphic(const char* name, int x, int y, int width = 0, int height = 0, int dx = 0, int dy = 0);

    // ---- backgrounds
    void DrawBackground(int x = 0, int y = 0, int width = 0, int height = 0);
    void DrawCentredBackground(int x, int y, int width, int height);
    void SetBackgroundBitmap(const char* name, int mode);
    void SetBackgroundColour(platform::Color colour);
    void SetBackground(const char* name, platform::Color colour, int mode);
    platform::Bitmap* GetBackgroundBitmap() const { return backgroundBitmap.get(); }
    // "name mode-letter RR GG BB", the name encoded.
    std::string GetBackgroundText() const;
    static std::string BackgroundToText(const char* name, int mode, platform::Color colour);
    static bool ParseBackgroundText(const char* text, std::string& name, int& mode, platform::Color& colour);
    bool SetBackgroundFromText(const char* text);

    // ---- filters and further bitmap operations
    // New bitmaps owned by the caller; null for a null source, an empty rectangle or a
    // size no bitmap can have. The filter works on rows top-down, 4 bytes a pixel (blue,
    // green, red, unused): mode 0 grey, 1 recolours pixels brighter than the threshold,
    // 2 darker ones; others keep their colour.
    std::unique_ptr<platform::Bitmap> CopyBitmapPart(platform::Bitmap* bitmap, int left, int top, int right,
                                                     int bottom);
    std::unique_ptr<platform::Bitmap> FilterBitmap(platform::Bitmap* bitmap, int left, int top, int right,
                                                   int bottom, int mode, int threshold, uint8_t colour0,
                                                   uint8_t colour1, uint8_t colour2);
    static uint8_t GreyLevel(int average);
    void DrawFVBitmap(FVBitmap* entry, int x, int y, int width = 0, int height = 0, int sourceX = 0,
                      int sourceY = 0);
    void CopyBitmapRect(platform::Bitmap* bitmap, int left, int top, int right, int bottom, int x, int y,
                        uint32_t rop = platform::rop::SrcCopy);
    static platform::Rect IntersectRect(int left1, int top1, int right1, int bottom1, int left2, int top2,
                                        int right2, int bottom2);
    void CopyBitmapRectClipped(platform::Bitmap* bitmap, int left, int top, int right, int bottom, int x,
                               int y, int clipLeft, int clipTop, int clipRight, int clipBottom,
                               uint32_t rop = platform::rop::SrcCopy);
    void DrawBitmapToDC(platform::DC& dc, int sourceX, int sourceY, platform::Bitmap* bitmap, int left,
                        int top, int right, int bottom, bool masked);
    void DrawMaskedGraphic(const char* name, int x, int y, int width = 0, int height = 0, int dx = 0,
                           int dy = 0);
    void DrawMaskedRect(const platform::Rect& atlasRect, int x, int y, int width = 0, int height = 0,
                        int dx = 0, int dy = 0);
    void DrawGraphicToWork(const char* name, int x, int y, int width = 0, int height = 0, int dx = 0,
                           int dy = 0);
    bool StretchGraphic(const char* name, int x, int y, int width, int height);
    void ShrinkGraphic(const char* name, int x, int y);
    void PreviewBitmap(platform::Bitmap* bitmap, int sourceX, int sourceY, int width, int height);
    void PreviewNamedBitmap(const char* name, int sourceX, int sourceY, int width, int height);
    void StretchBitmap(platform::Bitmap* bitmap, int left, int top, int right, int bottom, int sourceLeft,
                       int sourceTop, int sourceRight, int sourceBottom);
    void StretchBitmapTo(platform::Bitmap* bitmap, int left, int top, int right, int bottom);
    void StretchNamedBitmap(const char* name, int left, int top, int right, int bottom);
    void StretchNamedBitmapPart(const char* name, int left, int top, int right, int bottom, int sourceLeft,
                                int sourceTop, int sourceRight, int sourceBottom);
    std::unique_ptr<platform::Bitmap> ScaleBitmap(platform::Bitmap* bitmap, int width, int height);
    void CopyGraphicToBitmap(const char* name, platform::Bitmap* target, int x, int y, int dx, int dy,
                             int width, int height);

    // ---- fields (derived windows and the page drawing read and set several directly)
    GraphicsLoader* atlas = nullptr;         // not owned
    GraphicsLoader* halfSizeAtlas = nullptr; // not owned
    platform::Font* font = nullptr;
    std::shared_ptr<platform::Bitmap> atlasBitmap;
    std::unique_ptr<platform::Bitmap> backBuffer;
    std::unique_ptr<platform::Bitmap> workBitmap;
    std::shared_ptr<platform::Palette> palette;
    bool paletteDisplay = false;
    bool shadowOn = true;
    bool hasScroller = false;
    bool workActive = false;
    bool doubleBuffered = false;
    bool graphicsToBackBuffer = false;
    bool drawThrough = false;
    bool ownsFont = false;
    int32_t displayDepth = 32;
    int32_t viewHeight = 0;
    int32_t viewWidth = 0;
    int32_t lineStep = kLineStep;
    platform::Rop2 lineRop = platform::Rop2::CopyPen;
    int32_t workOriginX = 0;
    int32_t workOriginY = 0;
    int32_t canvasHeight = 0;
    platform::Color clearColour = platform::Color::White;
    platform::Color textColour = platform::Color::Black;
    platform::Color shadowColour = platform::Color::White;
    FScroller* scroller = nullptr; // a child window, deleted by this window
    int32_t scrollerWidth = 0;
    int32_t scrollY = 0;
    std::list<std::unique_ptr<FVBitmap>> bitmapCache; // newest first
    std::string imageDirectory;
    bool hasImageDirectory = false;
    int32_t backgroundMode = PlainBackground;
    int32_t requestedMode = PlainBackground;
    platform::Color backgroundColour = platform::Color::LtGray;
    std::shared_ptr<platform::Bitmap> backgroundBitmap;
    std::shared_ptr<platform::Bitmap> lastLoaded;
    std::string backgroundName;
    bool hasBackgroundName = false;
    bool imageLibLoaded = false;

protected:
    // Bitmaps of the window's kind; throws platform::GdiError when one cannot be made.
    // Tests replace it to make allocations fail.
    virtual std::unique_ptr<platform::Bitmap> MakeCompatibleBitmap(int width, int height);
    // Null where MakeCompatibleBitmap fails.
    std::unique_ptr<platform::Bitmap> TryMakeBitmap(int width, int height);

private:
    enum class Target
    {
        Window,
        Back,
        Work,
    };
    // Runs draw on a DC of the target (nothing when the target has no bitmap). With
    // shifted, the work origin is subtracted from the coordinates.
    void OnTarget(Target target, bool shifted, const std::function<void(platform::DC&)>& draw);
    // The routing of fills, text, lines and bitmaps: work, else back (+ through), else window.
    void Route(bool useWork, bool backThrough, const std::function<void(platform::DC&)>& draw);
    void RepaintNow();
    void PlaceScroller(unsigned sizeType, int clientHeight);
    // One line up or down: through the scroll bar when there is one.
    void ScrollLine(bool up);
    int wheelTurned = 0; // the part of a notch the wheel has turned so far
    void ViewSizeFromClient(int cx, int cy);
};

// A picture moved over a drawing window, saving and restoring what lies under it
// (the older sibling of BitmapDraw: unstretched, top-left positioned).
class Sprite
{
public:
    Sprite(FlexiViewPort* view, platform::Bitmap* image, int x, int y, int width, int height, bool drawNow,
           bool masked);
    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    void SaveUnder(int x, int y);
    // Puts the background back (through the view's routing); stays marked drawn.
    void Restore();
    void MoveTo(int x, int y);

    FlexiViewPort* view;
    platform::Bitmap* image;
    std::unique_ptr<platform::Bitmap> savedBackground;
    std::unique_ptr<platform::Bitmap> mask;
    int32_t width;
    int32_t height;
    int32_t x = 0;
    int32_t y = 0;
    bool drawn = false;
    bool masked;
};
