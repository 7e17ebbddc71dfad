#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Drawing values: colours, geometry, pens, brushes, fonts and palettes, with the
// meanings the program's drawing code was written against (COLORREF colours,
// half-open rectangles, LOGFONT heights).
namespace platform {

// Thrown where a drawing object cannot be made (a bitmap too large, for instance).
class GdiError : public std::runtime_error
{
public:
    explicit GdiError(const std::string& what) : std::runtime_error(what) {}
};

// A colour as 0x00BBGGRR; the flag 0x02000000 marks a palette-relative colour, which
// on our true-colour display means the same RGB.
class Color
{
public:
    static constexpr uint32_t kPaletteRelative = 0x02000000;

    constexpr Color() = default;
    constexpr Color(uint32_t value) : value_(value) {}
    constexpr Color(int r, int g, int b)
        : value_(uint32_t(r & 0xFF) | (uint32_t(g & 0xFF) << 8) | (uint32_t(b & 0xFF) << 16))
    {}

    constexpr uint32_t Value() const { return value_; }
    constexpr int Red() const { return int(value_ & 0xFF); }
    constexpr int Green() const { return int((value_ >> 8) & 0xFF); }
    constexpr int Blue() const { return int((value_ >> 16) & 0xFF); }
    constexpr bool IsPaletteRelative() const { return (value_ & kPaletteRelative) != 0; }
    // The plain RGB, flags dropped.
    constexpr Color Rgb() const { return Color(value_ & 0x00FFFFFF); }
    constexpr Color PaletteRelative() const { return Color((value_ & 0x00FFFFFF) | kPaletteRelative); }
    // 0x00RRGGBB, the order of our pixel memory.
    constexpr uint32_t ToPixel() const
    {
        return (uint32_t(Red()) << 16) | (uint32_t(Green()) << 8) | uint32_t(Blue());
    }
    static constexpr Color FromPixel(uint32_t pixel)
    {
        return Color(int((pixel >> 16) & 0xFF), int((pixel >> 8) & 0xFF), int(pixel & 0xFF));
    }

    // Same RGB, flags ignored.
    constexpr bool SameRgb(Color other) const { return Rgb().value_ == other.Rgb().value_; }
    constexpr bool operator==(const Color&) const = default;

    static const Color Black;
    static const Color White;
    static const Color LtRed;
    static const Color LtGray;
    static const Color Gray;

private:
    uint32_t value_ = 0;
};

inline constexpr Color Color::Black{0, 0, 0};
inline constexpr Color Color::White{255, 255, 255};
inline constexpr Color Color::LtRed{255, 0, 0};
inline constexpr Color Color::LtGray{192, 192, 192};
inline constexpr Color Color::Gray{128, 128, 128};

// System colours of the classic desktop scheme (the ones the program asks for).
enum class SysColor
{
    BtnFace,
    BtnShadow,
    BtnHighlight,
    BtnText,
    Window,
    WindowText,
};
Color GetSysColor(SysColor which);

struct Point
{
    int x = 0;
    int y = 0;

    constexpr Point() = default;
    constexpr Point(int x, int y) : x(x), y(y) {}
    constexpr Point Offset(int dx, int dy) const { return Point(x + dx, y + dy); }
    constexpr bool operator==(const Point&) const = default;
};

struct Size
{
    int cx = 0;
    int cy = 0;

    constexpr Size() = default;
    constexpr Size(int cx, int cy) : cx(cx), cy(cy) {}
    constexpr bool operator==(const Size&) const = default;
};

// Half-open: left and top inside, right and bottom outside.
struct Rect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr Rect() = default;
    constexpr Rect(int left, int top, int right, int bottom)
        : left(left), top(top), right(right), bottom(bottom)
    {}
    constexpr Rect(Point topLeft, Size size)
        : left(topLeft.x), top(topLeft.y), right(topLeft.x + size.cx), bottom(topLeft.y + size.cy)
    {}

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr Size GetSize() const { return Size(Width(), Height()); }
    constexpr Point TopLeft() const { return Point(left, top); }
    constexpr Point BottomRight() const { return Point(right, bottom); }
    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
    constexpr bool Contains(Point p) const
    {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    constexpr Rect Offset(int dx, int dy) const { return Rect(left + dx, top + dy, right + dx, bottom + dy); }
    constexpr Rect Inflate(int dx, int dy) const
    {
        return Rect(left - dx, top - dy, right + dx, bottom + dy);
    }
    constexpr Rect Normalized() const
    {
        return Rect(left < right ? left : right, top < bottom ? top : bottom, left < right ? right : left,
                    top < bottom ? bottom : top);
    }
    // The common part; empty (all zero) when they do not meet.
    constexpr Rect Intersection(const Rect& o) const
    {
        const Rect r(left > o.left ? left : o.left, top > o.top ? top : o.top,
                     right < o.right ? right : o.right, bottom < o.bottom ? bottom : o.bottom);
        return r.IsEmpty() ? Rect() : r;
    }
    // The smallest rectangle holding both; an empty one adds nothing.
    constexpr Rect Union(const Rect& o) const
    {
        if (IsEmpty())
            return o;
        if (o.IsEmpty())
            return *this;
        return Rect(left < o.left ? left : o.left, top < o.top ? top : o.top,
                    right > o.right ? right : o.right, bottom > o.bottom ? bottom : o.bottom);
    }
    constexpr bool operator==(const Rect&) const = default;
};

enum class PenStyle
{
    Solid,
    Null,
};

// A cosmetic pen: a colour and a width in pixels.
class Pen
{
public:
    Pen() = default;
    explicit Pen(Color color, int width = 1, PenStyle style = PenStyle::Solid)
        : color_(color), width_(width < 1 ? 1 : width), style_(style)
    {}
    static Pen NullPen() { return Pen(Color::Black, 1, PenStyle::Null); }

    Color GetColor() const { return color_; }
    int Width() const { return width_; }
    PenStyle Style() const { return style_; }

private:
    Color color_ = Color::Black;
    int width_ = 1;
    PenStyle style_ = PenStyle::Solid;
};

enum class BrushStyle
{
    Solid,
    Null, // a hollow brush: figures are outlined only
};

class Brush
{
public:
    Brush() = default;
    explicit Brush(Color color) : color_(color) {}
    static Brush NullBrush()
    {
        Brush b;
        b.style_ = BrushStyle::Null;
        return b;
    }

    Color GetColor() const { return color_; }
    BrushStyle Style() const { return style_; }

private:
    Color color_ = Color::White;
    BrushStyle style_ = BrushStyle::Solid;
};

struct TextMetrics
{
    int height = 0; // ascent + descent, internal leading included
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
};

// A font described as a LOGFONT: a positive height is the cell height, a negative one
// the character height; width 0 keeps the face's proportions. Faces of the original
// desktop map to installed ones ("Arial", "MS Sans Serif" -> Liberation Sans ...).
// Copies share the one realised font.
class Font
{
public:
    static constexpr int kNormal = 400;
    static constexpr int kBold = 700;
    static constexpr uint8_t kAnsiCharset = 0;
    static constexpr uint8_t kDefaultCharset = 1;

    // The default font of a device context.
    Font();
    Font(std::string_view face, int height, int width = 0, int weight = kNormal, bool italic = false,
         bool underline = false, bool strikeOut = false, uint8_t charSet = kDefaultCharset);
    // A size in points at the display's 96 dots per inch (the tool bar's 10-point font).
    static Font FromPoints(std::string_view face, int points, int weight = kNormal);
    ~Font();
    Font(const Font&);
    Font& operator=(const Font&);

    const std::string& Face() const;
    int Height() const;
    int Width() const;
    int Weight() const;
    bool Italic() const;
    bool Underline() const;
    bool StrikeOut() const;
    uint8_t CharSet() const;
    // The installed family this face maps to.
    std::string MappedFamily() const;

    // Measuring needs no window. Text is Windows-1252.
    TextMetrics GetTextMetrics() const;
    Size GetTextExtent(std::string_view text) const;
    Size GetTextExtent(const char* text) const { return GetTextExtent(std::string_view(text ? text : "")); }
    // Where the text's glyphs may put pixels, relative to the top-left of its cell (the
    // cell is the extent; glyphs can reach beyond it). Empty for an empty text.
    Rect GetTextInk(std::string_view text) const;

    struct Impl;
    const Impl& GetImpl() const { return *impl_; }

private:
    std::shared_ptr<const Impl> impl_;
};

// The installed family for a face name of the original desktop; unknown faces give
// the sans family.
std::string MapFontFace(std::string_view face);

// Palette entries kept as data; our display has 32 bits per pixel, so selecting and
// realising a palette changes nothing.
class Palette
{
public:
    Palette() = default;
    explicit Palette(std::vector<Color> entries) : entries_(std::move(entries)) {}
    // The stock default palette (the 20 static colours).
    static Palette Default();

    int Count() const { return int(entries_.size()); }
    bool IsEmpty() const { return entries_.empty(); }
    Color Entry(int index) const
    {
        return index >= 0 && index < Count() ? entries_[size_t(index)] : Color::Black;
    }
    const std::vector<Color>& Entries() const { return entries_; }
    // The entry nearest to a colour (least squared distance), or -1 when empty.
    int NearestIndex(Color color) const;
    bool IsDefault() const { return isDefault_; }

private:
    std::vector<Color> entries_;
    bool isDefault_ = false;
};

} // namespace platform
