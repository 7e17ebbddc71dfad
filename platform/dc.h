#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/bitmap.h"
#include "platform/gdi.h"

// Device contexts with the semantics of the original system's GDI: a window DC draws
// into the window's persistent surface (and shows it when released), a memory DC into
// a selected bitmap. Blits take any of the 256 ternary raster operations.
namespace platform {

class Window;

// Ternary raster operations (the original system's codes).
namespace rop {
constexpr uint32_t SrcCopy = 0x00CC0020;
constexpr uint32_t SrcPaint = 0x00EE0086;
constexpr uint32_t SrcAnd = 0x008800C6;
constexpr uint32_t SrcInvert = 0x00660046;
constexpr uint32_t SrcErase = 0x00440328;
constexpr uint32_t NotSrcCopy = 0x00330008;
constexpr uint32_t NotSrcErase = 0x001100A6;
constexpr uint32_t MergeCopy = 0x00C000CA;
constexpr uint32_t MergePaint = 0x00BB0226;
constexpr uint32_t PatCopy = 0x00F00021;
constexpr uint32_t PatPaint = 0x00FB0A09;
constexpr uint32_t PatInvert = 0x005A0049;
constexpr uint32_t DstInvert = 0x00550009;
constexpr uint32_t Blackness = 0x00000042;
constexpr uint32_t Whiteness = 0x00FF0062;
// Where the source is 1 the pattern, else the destination (masked pattern copy).
constexpr uint32_t DSPDxax = 0x00E20746;

// The operation's truth table: bit (P << 2 | S << 1 | D) is the result for pattern
// bit P, source bit S, destination bit D.
constexpr uint8_t Table(uint32_t rop)
{
    return uint8_t((rop >> 16) & 0xFF);
}
// Whether the result depends on the source / the pattern.
constexpr bool UsesSource(uint32_t rop)
{
    const uint8_t t = Table(rop);
    return ((t >> 2) & 0x33) != (t & 0x33);
}
constexpr bool UsesPattern(uint32_t rop)
{
    const uint8_t t = Table(rop);
    return ((t >> 4) & 0x0F) != (t & 0x0F);
}
} // namespace rop

// Line raster operations (SetROP2).
enum class Rop2
{
    Black = 1,
    NotMergePen = 2,
    MaskNotPen = 3,
    NotCopyPen = 4,
    MaskPenNot = 5,
    Not = 6,
    XorPen = 7,
    NotMaskPen = 8,
    MaskPen = 9,
    NotXorPen = 10,
    Nop = 11,
    MergeNotPen = 12,
    CopyPen = 13,
    MergePenNot = 14,
    MergePen = 15,
    White = 16,
};

enum class BkMode
{
    Transparent = 1,
    Opaque = 2,
};

enum class StretchMode
{
    BlackOnWhite = 1,
    WhiteOnBlack = 2,
    ColorOnColor = 3,
    Halftone = 4,
};

enum class DeviceCap
{
    BitsPixel,
    Planes,
    HorzRes,
    VertRes,
    LogPixelsX,
    LogPixelsY,
    NumColors,
    RasterCaps,
    SizePalette,
};

// The drawing state and operations. Coordinates are logical: the target's pixels
// shifted by the origin (SetOrigin); drawing is clipped to the target and the clip
// rectangle. Defaults: black text, white background, opaque background mode,
// R2_COPYPEN, black 1-pixel pen, white brush, position (0, 0).
class DC
{
public:
    virtual ~DC();
    DC(const DC&) = delete;
    DC& operator=(const DC&) = delete;

    bool IsValid() const;
    // The target's size in pixels (a window's client size, a bitmap's size).
    Size GetTargetSize() const;

    // ---- selection; the defaults come back with Restore...
    // Memory DCs only: draws into bitmap from now on (the caller keeps it alive).
    void SelectObject(Bitmap& bitmap);
    void SelectObject(const Pen& pen);
    void SelectObject(const Brush& brush);
    void SelectObject(const Font& font);
    void SelectStockPen(PenStyle style);     // the null pen or the black pen
    void SelectStockBrush(BrushStyle style); // the null brush or the white brush
    void RestoreBitmap();
    void RestorePen();
    void RestoreBrush();
    void RestoreFont();
    void RestoreObjects();
    Bitmap* GetSelectedBitmap() const;
    const Pen& GetPen() const;
    const Brush& GetBrush() const;
    const Font& GetFont() const;

    // Palettes are kept as data; realising one changes no entry.
    void SelectPalette(const Palette& palette, bool forceBackground = false);
    void RestorePalette();
    int RealizePalette() { return 0; }

    // ---- state
    Color SetTextColor(Color color);
    Color GetTextColor() const;
    Color SetBkColor(Color color);
    Color GetBkColor() const;
    BkMode SetBkMode(BkMode mode);
    BkMode GetBkMode() const;
    Rop2 SetROP2(Rop2 mode);
    Rop2 GetROP2() const;
    StretchMode SetStretchBltMode(StretchMode mode);
    StretchMode GetStretchBltMode() const;
    int GetDeviceCaps(DeviceCap cap) const;

    // Logical (0, 0) lands on target pixel origin.
    void SetOrigin(Point origin);
    Point GetOrigin() const;
    // In logical coordinates; an empty rectangle removes the clip.
    void SetClipRect(const Rect& clip);
    void ClearClip() { SetClipRect(Rect()); }

    // ---- lines: the end point is left out; LineTo moves the position there.
    Point MoveTo(int x, int y);
    Point MoveTo(const Point& p) { return MoveTo(p.x, p.y); }
    Point GetCurrentPosition() const;
    bool LineTo(int x, int y);
    bool LineTo(const Point& p) { return LineTo(p.x, p.y); }

    // ---- figures: outlined with the pen, filled with the brush, inside l <= x < r,
    // t <= y < b.
    bool Rectangle(int left, int top, int right, int bottom);
    bool Rectangle(const Rect& r) { return Rectangle(r.left, r.top, r.right, r.bottom); }
    bool Ellipse(int left, int top, int right, int bottom);
    bool Ellipse(const Rect& r) { return Ellipse(r.left, r.top, r.right, r.bottom); }
    bool Polygon(const Point* points, int count);
    // Fills with the brush given (the selected brush stays). An empty or turned-over
    // rectangle draws nothing, here and in the figures above.
    bool FillRect(const Rect& rect, const Brush& brush);
    bool FrameRect(const Rect& rect, const Brush& brush);
    Color GetPixel(int x, int y) const;
    Color SetPixel(int x, int y, Color color);

    // ---- blits with any ternary raster operation; clipped to both bitmaps. A source
    // area outside the source leaves the destination unchanged there.
    bool PatBlt(int x, int y, int width, int height, uint32_t rop = rop::PatCopy);
    bool BitBlt(int x, int y, int width, int height, const DC& source, int sourceX, int sourceY,
                uint32_t rop = rop::SrcCopy);
    // Nearest neighbour: source x = sx + (dx * sw) / dw. Negative destination sizes mirror.
    bool StretchBlt(int x, int y, int width, int height, const DC& source, int sourceX, int sourceY,
                    int sourceWidth, int sourceHeight, uint32_t rop = rop::SrcCopy);
    bool BitBlt(const Rect& dest, const DC& source, const Point& sourcePoint, uint32_t rop = rop::SrcCopy)
    {
        return BitBlt(dest.left, dest.top, dest.Width(), dest.Height(), source, sourcePoint.x, sourcePoint.y,
                      rop);
    }

    // ---- text (Windows-1252): (x, y) is the top-left of the text cell.
    bool TextOut(int x, int y, std::string_view text);
    Size GetTextExtent(std::string_view text) const;
    // A null text is an empty one.
    bool TextOut(int x, int y, const char* text);
    Size GetTextExtent(const char* text) const;
    TextMetrics GetTextMetrics() const;

    struct Impl;
    Impl& GetImpl() const { return *impl_; }

protected:
    DC();
    std::unique_ptr<Impl> impl_;
};

// A DC on a bitmap (compatible with the display, or with another DC). It starts with
// a stock 1 x 1 monochrome bitmap selected, as on the original system.
class MemoryDC : public DC
{
public:
    MemoryDC();
    explicit MemoryDC(const DC& compatible);
    // A memory DC with bitmap selected.
    explicit MemoryDC(Bitmap& bitmap);
    ~MemoryDC() override;
};

// A DC on a window's surface. What it draws stays on the surface and is shown on the
// screen when the DC goes (or at Flush), without the message loop.
class ClientDC : public DC
{
public:
    explicit ClientDC(Window& window);
    ~ClientDC() override;
    // Shows what was drawn so far.
    void Flush();

private:
    Window* window_;
};

// The DC that paint messages hand to Paint; clipped to the area being painted.
class PaintDC : public DC
{
public:
    PaintDC(Window& window, const Rect& paintRect);
    ~PaintDC() override;

private:
    Window* window_;
};

// A DC on the whole screen, for its capabilities (32 bits per pixel).
class ScreenDC : public DC
{
public:
    ScreenDC();
    ~ScreenDC() override;
};

} // namespace platform
