/*
 * Draws lines, figures, text and blits in software into a 32-bit image, which is either the bitmap
 * selected into a memory DC or a window's surface. Logical coordinates are moved by the origin and
 * the result is cut to the clip box. Lines and figures first collect the pixels they hit in a
 * Coverage, which is then combined with the target through the line raster operation; blits are
 * described by a BlitJob and run by a loop picked for their operation. What was drawn gathers in a
 * dirty rectangle, which a ClientDC presents to its window when flushed or destroyed.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include <QImage>
#include <QPainter>
#include <QPolygon>

#include "platform/dc.h"
#include "platform/qt/bitmap_qt.h"
#include "platform/qt/gdi_qt.h"
#include "platform/qt/window_qt.h"
#include "platform/window.h"

namespace platform {

namespace {

// Colours are compared and combined without the top (alpha) byte, which is then set again as
// pixels are stored, so that inverting operations can't leave a pixel transparent.
constexpr uint32_t kOpaque = 0xFF000000u;
constexpr uint32_t kRgbMask = 0x00FFFFFFu;
// Handed back by GetPixel and SetPixel when there is no pixel to read or write.
constexpr uint32_t kInvalidColor = 0xFFFFFFFFu;

// On a monochrome target a colour becomes its nearer of black and white.
uint32_t TargetPixel(Color c, bool mono)
{
    if (!mono)
        return c.ToPixel();
    // The weights add up to 100, so 12800 is a brightness of 128. Pure red gives 255 * 30 = 7650
    // and turns black; pure green gives 255 * 59 = 15045 and turns white.
    return (c.Red() * 30 + c.Green() * 59 + c.Blue() * 11) >= 12800 ? kRgbMask : 0u;
}

// Combines pen pixel p with destination pixel d. The inverting modes also set bits above the
// colour (~0 is 0xFFFFFFFF), so the caller has to mask the result.
uint32_t ApplyRop2(Rop2 mode, uint32_t p, uint32_t d)
{
    switch (mode) {
    case Rop2::Black:
        return 0;
    case Rop2::NotMergePen:
        return ~(d | p);
    case Rop2::MaskNotPen:
        return d & ~p;
    case Rop2::NotCopyPen:
        return ~p;
    case Rop2::MaskPenNot:
        return p & ~d;
    case Rop2::Not:
        return ~d;
    case Rop2::XorPen:
        return d ^ p;
    case Rop2::NotMaskPen:
        return ~(d & p);
    case Rop2::MaskPen:
        return d & p;
    case Rop2::NotXorPen:
        return ~(d ^ p);
    case Rop2::Nop:
        return d;
    case Rop2::MergeNotPen:
        return d | ~p;
    case Rop2::CopyPen:
        return p;
    case Rop2::MergePenNot:
        return p | ~d;
    case Rop2::MergePen:
        return d | p;
    case Rop2::White:
        return ~0u;
    }
    return p;
}

// Any ternary operation from its truth table: every set bit of the table adds the
// minterm of its (pattern, source, destination) combination.
inline uint32_t ApplyRop3(uint8_t table, uint32_t p, uint32_t s, uint32_t d)
{
    // For table 0xCC the set bits are 2, 3, 6 and 7, the indices that contain 2, so their minterms
    // add up to plain s. Table 0x88 has bits 3 and 7, which leaves s & d.
    uint32_t r = 0;
    for (int i = 0; i < 8; ++i)
        if ((table >> i) & 1)
            r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    return r;
}

// Pixels a figure covers, over a bounding box in target coordinates.
struct Coverage
{
    Rect box;
    // One byte a pixel, row after row, zero at first. In a box that starts at (10, 5) and is 20
    // wide, pixel (12, 6) is byte (6 - 5) * 20 + 2 = 22.
    std::vector<uint8_t> bits;

    explicit Coverage(const Rect& b)
        : box(b), bits(size_t(std::max(0, b.Width())) * size_t(std::max(0, b.Height())))
    {}
    void Set(int x, int y)
    {
        // Points outside the box are dropped, so a figure may be stamped past the edges without a
        // check by the caller.
        if (box.Contains(Point(x, y)))
            bits[size_t(y - box.top) * size_t(box.Width()) + size_t(x - box.left)] = 1;
    }
    void Clear(int x, int y)
    {
        if (box.Contains(Point(x, y)))
            bits[size_t(y - box.top) * size_t(box.Width()) + size_t(x - box.left)] = 0;
    }
    bool Get(int x, int y) const
    {
        return box.Contains(Point(x, y)) &&
               bits[size_t(y - box.top) * size_t(box.Width()) + size_t(x - box.left)];
    }
    void SetRect(const Rect& r)
    {
        // Cut to the box once, so the loops can index without testing each point.
        const Rect c = r.Intersection(box);
        for (int y = c.top; y < c.bottom; ++y)
            for (int x = c.left; x < c.right; ++x)
                bits[size_t(y - box.top) * size_t(box.Width()) + size_t(x - box.left)] = 1;
    }
    // Takes in what QPainter drew white on a mask of the box's size.
    void SetFromMask(const QImage& mask)
    {
        // The mask's (0, 0) is the box's top left corner. Both sizes are tested because MakeMask
        // makes a mask of at least one pixel even for an empty box.
        for (int y = 0; y < box.Height() && y < mask.height(); ++y) {
            const uchar* row = mask.constScanLine(y);
            for (int x = 0; x < box.Width() && x < mask.width(); ++x)
                if (row[x] >= 128)
                    bits[size_t(y) * size_t(box.Width()) + size_t(x)] = 1;
        }
    }
    void Subtract(const Coverage& other)
    {
        // Get answers false outside the other's box, so the two boxes need not match.
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                if (other.Get(x, y))
                    Clear(x, y);
    }
};

// Coordinates far beyond any bitmap are pulled in, so that no sum overflows.
constexpr int kCoordLimit = 1 << 26;
// Two clamped values add up to at most 2^27 in size, well inside an int, with room left for pen
// widths and margins.
int ClampCoord(int v)
{
    return std::clamp(v, -kCoordLimit, kCoordLimit);
}

// Cuts a segment to a box (Liang-Barsky); false when it misses.
bool ClipSegment(Point& a, Point& b, const Rect& box)
{
    // t0 and t1 bound the part of the segment inside the box, as fractions of the way from a to b.
    // From (-10, 0) to (10, 0) in a box covering 0 to 4, t0 becomes 10/20 = 0.5 and t1 becomes
    // 14/20 = 0.7, which gives x = 0 and x = 4.
    double t0 = 0.0;
    double t1 = 1.0;
    const double dx = double(b.x) - a.x;
    const double dy = double(b.y) - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    // Distances from a to the four edges, negative when a lies beyond one. Right and bottom are
    // exclusive in a Rect, hence the - 1 for the last pixel.
    const double q[4] = {double(a.x) - box.left, double(box.right - 1) - a.x, double(a.y) - box.top,
                         double(box.bottom - 1) - a.y};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge: there is no crossing to compute, and dividing
        // would fail. It is either wholly beyond the edge or not limited by it.
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    if (t0 > t1)
        return false;
    // Both ends are worked out before either is stored, since the second still needs the old a.
    const Point na(int(std::lround(a.x + t0 * dx)), int(std::lround(a.y + t0 * dy)));
    const Point nb(int(std::lround(a.x + t1 * dx)), int(std::lround(a.y + t1 * dy)));
    a = na;
    b = nb;
    return true;
}

// A line from a to b without b; each point stamps a pen-wide square.
void CoverLine(Coverage& cov, Point a, Point b, int width)
{
    // A segment reaching far outside is stepped only where it can be seen.
    const Rect near = cov.box.Inflate(64, 64);
    // (A cut end lies outside the box, so leaving it out changes nothing visible.)
    if ((!near.Contains(a) || !near.Contains(b)) && !ClipSegment(a, b, near))
        return;
    // With an even width the extra pixel goes right and down: width 4 gives half = 1 and covers x
    // - 1 to x + 2.
    const int half = (width - 1) / 2;
    auto stamp = [&](int x, int y) {
        if (width == 1)
            cov.Set(x, y);
        else
            cov.SetRect(Rect(x - half, y - half, x - half + width, y - half + width));
    };
    int x = a.x;
    int y = a.y;
    const int dx = std::abs(b.x - a.x);
    const int dy = -std::abs(b.y - a.y);
    const int stepX = a.x < b.x ? 1 : -1;
    const int stepY = a.y < b.y ? 1 : -1;
    // Bresenham's error term, with dy kept negative so one loop serves all slopes. From (0, 0) to
    // (3, 1) it starts at 3 - 1 = 2 and stamps (0, 0), (1, 0) and (2, 1).
    int err = dx + dy;
    // The test comes before the stamp, so b stays out and a line from a point to itself draws
    // nothing.
    while (x != b.x || y != b.y) {
        stamp(x, y);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += stepX;
        }
        if (e2 <= dx) {
            err += dx;
            y += stepY;
        }
    }
}

// At least one pixel each way, because a QImage of no size is null and can't be painted on. The
// fill is needed as a new QImage's pixels are uninitialised.
QImage MakeMask(const Rect& box)
{
    QImage mask(std::max(1, box.Width()), std::max(1, box.Height()), QImage::Format_Grayscale8);
    mask.fill(0);
    return mask;
}

} // namespace

struct DC::Impl
{
    enum class Kind
    {
        Memory,
        Window,
        Screen,
    };

    Kind kind = Kind::Memory;
    Window* window = nullptr;
    std::weak_ptr<bool> windowAlive; // a DC kept past its window draws nothing
    // The stock bitmap is made when it is first drawn into or asked for: most memory
    // DCs select a bitmap of their own at once.
    std::optional<Bitmap> stock;
    // While set, this outranks the bitmap pointer below, which may still hold the address of an
    // earlier selection.
    bool stockSelected = false;
    // Held by address and not owned: the caller's bitmap must stay alive as long as it is
    // selected.
    Bitmap* bitmap = nullptr;
    Bitmap* Selected()
    {
        if (stockSelected && !stock)
            stock.emplace(1, 1, 1);
        return stockSelected ? &*stock : bitmap;
    }
    Pen pen;
    Brush brush;
    // The default font is made when first needed, so that a DC that draws no text
    // needs no font system.
    std::optional<Font> font;
    const Font& GetFont()
    {
        if (!font)
            font.emplace();
        return *font;
    }
    Palette palette;
    Color text = Color::Black;
    Color bk = Color::White;
    BkMode bkMode = BkMode::Opaque;
    Rop2 rop2 = Rop2::CopyPen;
    StretchMode stretch = StretchMode::BlackOnWhite;
    Point pos;
    Point origin;
    Rect clip; // logical; empty means none
    Rect paintClip;
    bool hasPaintClip = false;
    // The union of the areas drawn since the last flush; it is never larger than the clip boxes it
    // was collected under.
    Rect dirty; // target coordinates

    QImage* Target() const
    {
        switch (kind) {
        case Kind::Memory: {
            // Target is const for its callers, but asking for it may make the stock bitmap, hence
            // the cast.
            Bitmap* const selected = const_cast<Impl*>(this)->Selected();
            return selected != nullptr ? qt::ImageOf(*selected) : nullptr;
        }
        case Kind::Window:
            return WindowLive() ? qt::SurfaceOf(*window) : nullptr;
        case Kind::Screen:
            return nullptr;
        }
        return nullptr;
    }
    bool WindowLive() const
    {
        // The flag is held weakly: either its owner is gone or it reads false once the window has
        // died. The window pointer may be followed only after this test.
        const auto alive = windowAlive.lock();
        return window != nullptr && alive && *alive;
    }
    Size TargetSize() const
    {
        // Answers for the stock bitmap without making it.
        if (kind == Kind::Memory && (stockSelected || bitmap != nullptr))
            return stockSelected ? Size(1, 1) : bitmap->GetSize();
        if (kind == Kind::Window && WindowLive())
            return window->GetClientRect().GetSize();
        if (kind == Kind::Screen)
            return GetScreenSize();
        return Size();
    }
    bool Mono() const
    {
        return kind == Kind::Memory && (stockSelected || (bitmap != nullptr && bitmap->IsMonochrome()));
    }
    // Where drawing may land, in target coordinates.
    Rect ClipBox() const
    {
        const QImage* img = Target();
        if (img == nullptr)
            return Rect();
        Rect box(0, 0, img->width(), img->height());
        // An empty clip lifts the clipping instead of hiding everything. The clip is logical and
        // so moves with the origin; the paint clip below is already in target coordinates and
        // doesn't.
        if (!clip.IsEmpty())
            box = box.Intersection(clip.Offset(origin.x, origin.y));
        if (hasPaintClip)
            box = box.Intersection(paintClip);
        return box;
    }
    void Touch(const Rect& r) { dirty = dirty.Union(r.Intersection(ClipBox())); }

    // Applies the pen or brush colour through the line raster operation.
    void Apply(const Coverage& cov, Color color)
    {
        QImage* img = Target();
        if (img == nullptr)
            return;
        // Cutting to the clip here keeps figures inside it, so their coverage may be larger than
        // what can be seen.
        const Rect area = cov.box.Intersection(ClipBox());
        if (area.IsEmpty())
            return;
        const uint32_t p = TargetPixel(color, Mono());
        for (int y = area.top; y < area.bottom; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(img->scanLine(y));
            for (int x = area.left; x < area.right; ++x)
                if (cov.Get(x, y))
                    row[x] = (ApplyRop2(rop2, p, row[x] & kRgbMask) & kRgbMask) | kOpaque;
        }
        // Marks the whole area, not just the pixels covered, which costs some extra presenting but
        // needs no second scan.
        Touch(area);
    }

    Point ToTarget(int x, int y) const
    {
        // The inner clamp keeps the sum from overflowing; the outer one brings the result back
        // into range for the sums that follow.
        return Point(ClampCoord(ClampCoord(x) + origin.x), ClampCoord(ClampCoord(y) + origin.y));
    }
};

// ---------------------------------------------------------------- DC

DC::DC() : impl_(std::make_unique<Impl>()) {}
DC::~DC() = default;

bool DC::IsValid() const
{
    // A screen DC is valid without an image, and so is a memory DC whose selected bitmap has none.
    // A window DC needs a live window with a surface.
    return impl_->Target() != nullptr || impl_->kind == Impl::Kind::Screen ||
           (impl_->kind == Impl::Kind::Memory && (impl_->stockSelected || impl_->bitmap != nullptr));
}

Size DC::GetTargetSize() const
{
    return impl_->TargetSize();
}

void DC::SelectObject(Bitmap& bitmap)
{
    // Only a memory DC can change its target; for the other kinds the call does nothing.
    if (impl_->kind == Impl::Kind::Memory) {
        impl_->bitmap = &bitmap;
        impl_->stockSelected = false;
    }
}
void DC::SelectObject(const Pen& pen)
{
    impl_->pen = pen;
}
void DC::SelectObject(const Brush& brush)
{
    impl_->brush = brush;
}
void DC::SelectObject(const Font& font)
{
    impl_->font = font;
}
void DC::SelectStockPen(PenStyle style)
{
    // Only Null is told apart; any other style gives the default pen. The stock brush works the
    // same way.
    impl_->pen = style == PenStyle::Null ? Pen::NullPen() : Pen();
}
void DC::SelectStockBrush(BrushStyle style)
{
    impl_->brush = style == BrushStyle::Null ? Brush::NullBrush() : Brush();
}
void DC::RestoreBitmap()
{
    if (impl_->kind == Impl::Kind::Memory)
        impl_->stockSelected = true;
}
void DC::RestorePen()
{
    impl_->pen = Pen();
}
void DC::RestoreBrush()
{
    impl_->brush = Brush();
}
void DC::RestoreFont()
{
    // Drops the font; GetFont makes the default one again when it is next needed.
    impl_->font.reset();
}
void DC::RestoreObjects()
{
    // Puts back the selected objects only: colours, modes, origin, clip and position stay as they
    // are.
    RestoreBitmap();
    RestorePen();
    RestoreBrush();
    RestoreFont();
    RestorePalette();
}
Bitmap* DC::GetSelectedBitmap() const
{
    // May return the DC's own stock bitmap, which lives no longer than the DC.
    return impl_->kind == Impl::Kind::Memory ? impl_->Selected() : nullptr;
}
const Pen& DC::GetPen() const
{
    return impl_->pen;
}
const Brush& DC::GetBrush() const
{
    return impl_->brush;
}
const Font& DC::GetFont() const
{
    return impl_->GetFont();
}
void DC::SelectPalette(const Palette& palette, bool)
{
    impl_->palette = palette;
}
void DC::RestorePalette()
{
    impl_->palette = Palette();
}

Color DC::SetTextColor(Color color)
{
    // Returns the old value so that the caller can put it back later; the other setters of colours
    // and modes do the same.
    return std::exchange(impl_->text, color);
}
Color DC::GetTextColor() const
{
    return impl_->text;
}
Color DC::SetBkColor(Color color)
{
    return std::exchange(impl_->bk, color);
}
Color DC::GetBkColor() const
{
    return impl_->bk;
}
BkMode DC::SetBkMode(BkMode mode)
{
    return std::exchange(impl_->bkMode, mode);
}
BkMode DC::GetBkMode() const
{
    return impl_->bkMode;
}
Rop2 DC::SetROP2(Rop2 mode)
{
    return std::exchange(impl_->rop2, mode);
}
Rop2 DC::GetROP2() const
{
    return impl_->rop2;
}
StretchMode DC::SetStretchBltMode(StretchMode mode)
{
    return std::exchange(impl_->stretch, mode);
}
StretchMode DC::GetStretchBltMode() const
{
    return impl_->stretch;
}

int DC::GetDeviceCaps(DeviceCap cap) const
{
    // These answers don't depend on the DC's kind or bitmap: a DC on a monochrome bitmap reports
    // 32 bits too, and the resolution is the screen's, not the target's.
    switch (cap) {
    case DeviceCap::BitsPixel:
        return 32;
    case DeviceCap::Planes:
        return 1;
    case DeviceCap::HorzRes:
        return GetScreenSize().cx;
    case DeviceCap::VertRes:
        return GetScreenSize().cy;
    case DeviceCap::LogPixelsX:
    case DeviceCap::LogPixelsY:
        return 96;
    case DeviceCap::NumColors:
        return -1;
    case DeviceCap::RasterCaps:
        return 0x0001 | 0x0008 | 0x0800; // bitblt, bitmap >64K, stretchblt; no palette
    case DeviceCap::SizePalette:
        return 0;
    }
    return 0;
}

void DC::SetOrigin(Point origin)
{
    // Clamped because ToTarget adds it to clamped coordinates; GetOrigin therefore returns the
    // clamped point.
    impl_->origin = Point(ClampCoord(origin.x), ClampCoord(origin.y));
}
Point DC::GetOrigin() const
{
    return impl_->origin;
}
void DC::SetClipRect(const Rect& clip)
{
    // Stored as logical coordinates and moved by the origin at each use, so a later SetOrigin
    // moves the clip along.
    impl_->clip =
        Rect(ClampCoord(clip.left), ClampCoord(clip.top), ClampCoord(clip.right), ClampCoord(clip.bottom));
}

Point DC::MoveTo(int x, int y)
{
    return std::exchange(impl_->pos, Point(x, y));
}
Point DC::GetCurrentPosition() const
{
    return impl_->pos;
}

bool DC::LineTo(int x, int y)
{
    const Point from = impl_->pos;
    // Moves before any early return: a null pen, or a line wholly outside the clip, still advances
    // the position for the next LineTo.
    impl_->pos = Point(x, y);
    if (impl_->pen.Style() == PenStyle::Null)
        return true;
    const int w = impl_->pen.Width();
    const Point a = impl_->ToTarget(from.x, from.y);
    const Point b = impl_->ToTarget(x, y);
    // The + 1 takes in the last pixel, as right and bottom are exclusive, and the pen width makes
    // room for the stamps. Cutting to the grown clip keeps the coverage near the target's size
    // however long the line is.
    const Rect box =
        Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1)
            .Inflate(w, w)
            .Intersection(impl_->ClipBox().Inflate(w, w));
    if (box.IsEmpty())
        return true;
    Coverage cov(box);
    CoverLine(cov, a, b, w);
    impl_->Apply(cov, impl_->pen.GetColor());
    return true;
}

bool DC::Rectangle(int left, int top, int right, int bottom)
{
    const Point tl = impl_->ToTarget(left, top);
    const Point br = impl_->ToTarget(right, bottom);
    const Rect r(tl.x, tl.y, br.x, br.y);
    if (r.IsEmpty())
        return true; // an empty or turned-over rectangle draws nothing
    const bool hasPen = impl_->pen.Style() != PenStyle::Null;
    const int w = impl_->pen.Width();
    Rect inner = r;
    Rect outer = r;
    if (hasPen) {
        // The pen is centred on the edge pixels. For 10 to 20 and a pen of 3, outer runs from 9 to
        // 21 and inner from 12 to 18; a pen of 1 keeps 10 to 20 outside and 11 to 19 inside.
        outer = Rect(r.left - (w - 1) / 2, r.top - (w - 1) / 2, r.right + w / 2, r.bottom + w / 2);
        inner = outer.Inflate(-w, -w);
    } else {
        // Without a pen the filled area loses its right column and bottom row.
        inner = Rect(r.left, r.top, r.right - 1, r.bottom - 1);
    }
    const Rect box = outer.Intersection(impl_->ClipBox());
    if (box.IsEmpty())
        return true;
    // A pen thick enough to meet itself leaves no inner area, and then only the pen is drawn.
    if (impl_->brush.Style() != BrushStyle::Null && !inner.IsEmpty()) {
        Coverage fill(box);
        fill.SetRect(inner);
        impl_->Apply(fill, impl_->brush.GetColor());
    }
    if (hasPen) {
        // The ring leaves out the filled part, so each pixel goes through the raster operation
        // once. With XorPen an overlap would mix the brush and pen colours.
        Coverage ring(box);
        ring.SetRect(outer);
        Coverage hole(box);
        hole.SetRect(inner);
        ring.Subtract(hole);
        impl_->Apply(ring, impl_->pen.GetColor());
    }
    return true;
}

bool DC::Ellipse(int left, int top, int right, int bottom)
{
    const Point tl = impl_->ToTarget(left, top);
    const Point br = impl_->ToTarget(right, bottom);
    const Rect r(tl.x, tl.y, br.x, br.y);
    if (r.IsEmpty())
        return true; // an empty or turned-over rectangle draws nothing
    const Rect box = r.Intersection(impl_->ClipBox());
    if (box.IsEmpty())
        return true;
    const bool hasPen = impl_->pen.Style() != PenStyle::Null;
    const int w = impl_->pen.Width();
    // Relative to the box, since the mask starts at its corner. Where the clip cuts the figure,
    // the shape begins at negative values or runs past the mask, and the painter drops the rest.
    const QRectF shape(r.left - box.left, r.top - box.top, r.Width(), r.Height());

    // Stays empty without a pen, so subtracting it from the fill below changes nothing.
    Coverage outline(box);
    if (hasPen) {
        QImage mask = MakeMask(box);
        QPainter p(&mask);
        // Without smoothing the mask is plain black and white, and the raster operation gets whole
        // pixels.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(Qt::white, w));
        p.setBrush(Qt::NoBrush);
        // Qt centres the stroke on the path, so the path is pulled in by half the pen to keep the
        // outline inside. With a pen of 4 in a width of 40 it runs from 2 to 38 and the stroke
        // covers 0 to 40.
        p.drawEllipse(shape.adjusted(w / 2.0, w / 2.0, -w / 2.0, -w / 2.0));
        // The painter must be finished before the mask's pixels are read.
        p.end();
        outline.SetFromMask(mask);
    }
    if (impl_->brush.Style() != BrushStyle::Null) {
        QImage mask = MakeMask(box);
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(shape);
        p.end();
        Coverage fill(box);
        fill.SetFromMask(mask);
        // As in Rectangle, the fill gives up the outline's pixels so that none is combined twice.
        fill.Subtract(outline);
        impl_->Apply(fill, impl_->brush.GetColor());
    }
    if (hasPen)
        impl_->Apply(outline, impl_->pen.GetColor());
    return true;
}

bool DC::Polygon(const Point* points, int count)
{
    // Two points are enough: the closing edge then runs back over the first one.
    if (points == nullptr || count < 2)
        return false;
    std::vector<Point> pts;
    pts.reserve(size_t(count));
    Rect bounds;
    for (int i = 0; i < count; ++i) {
        pts.push_back(impl_->ToTarget(points[i].x, points[i].y));
        // Each point counts as a one-pixel rectangle, so that a flat polygon still has bounds that
        // aren't empty.
        bounds = bounds.Union(Rect(pts.back().x, pts.back().y, pts.back().x + 1, pts.back().y + 1));
    }
    const int w = impl_->pen.Width();
    const Rect box = bounds.Inflate(w, w).Intersection(impl_->ClipBox());
    if (box.IsEmpty())
        return true;
    const bool hasPen = impl_->pen.Style() != PenStyle::Null;
    Coverage outline(box);
    // The modulo closes the figure from the last point to the first. CoverLine leaves out an
    // edge's end, which the next edge stamps as its start.
    if (hasPen)
        for (size_t i = 0; i < pts.size(); ++i)
            CoverLine(outline, pts[i], pts[(i + 1) % pts.size()], w);
    if (impl_->brush.Style() != BrushStyle::Null) {
        QImage mask = MakeMask(box);
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        QPolygonF poly;
        for (const Point& pt : pts)
            poly << QPointF(pt.x - box.left, pt.y - box.top);
        // Odd-even filling: parts that the outline goes round twice, like the middle of a
        // five-pointed star, stay unfilled.
        p.drawPolygon(poly, Qt::OddEvenFill);
        p.end();
        Coverage fill(box);
        fill.SetFromMask(mask);
        fill.Subtract(outline);
        impl_->Apply(fill, impl_->brush.GetColor());
    }
    if (hasPen)
        impl_->Apply(outline, impl_->pen.GetColor());
    return true;
}

bool DC::FillRect(const Rect& rect, const Brush& brush)
{
    // Fills with the brush given, not the selected one, and overwrites the pixels whatever the
    // line raster operation is.
    if (brush.Style() == BrushStyle::Null)
        return true;
    QImage* img = impl_->Target();
    // Filling without an image fails only for a screen DC; for a memory or window DC it counts as
    // done.
    if (img == nullptr)
        return impl_->kind != Impl::Kind::Screen;
    const Point tl = impl_->ToTarget(rect.left, rect.top);
    const Point br = impl_->ToTarget(rect.right, rect.bottom);
    const Rect area = Rect(tl.x, tl.y, br.x, br.y).Intersection(impl_->ClipBox());
    if (area.IsEmpty())
        return true;
    const uint32_t pixel = TargetPixel(brush.GetColor(), impl_->Mono()) | kOpaque;
    for (int y = area.top; y < area.bottom; ++y)
        std::fill_n(reinterpret_cast<uint32_t*>(img->scanLine(y)) + area.left, area.Width(), pixel);
    impl_->Touch(area);
    return true;
}

bool DC::FrameRect(const Rect& rect, const Brush& brush)
{
    // Clamped first so that the + 1 and - 1 below can't overflow.
    const Rect r(ClampCoord(rect.left), ClampCoord(rect.top), ClampCoord(rect.right),
                 ClampCoord(rect.bottom));
    if (r.IsEmpty())
        return true;
    // Four fills, one pixel thick and drawn inside the rectangle. The corners are painted twice,
    // which doesn't show because FillRect overwrites.
    FillRect(Rect(r.left, r.top, r.right, r.top + 1), brush);
    FillRect(Rect(r.left, r.bottom - 1, r.right, r.bottom), brush);
    FillRect(Rect(r.left, r.top, r.left + 1, r.bottom), brush);
    FillRect(Rect(r.right - 1, r.top, r.right, r.bottom), brush);
    return true;
}

Color DC::GetPixel(int x, int y) const
{
    const QImage* img = impl_->Target();
    const Point p = impl_->ToTarget(x, y);
    // Reading is bounded by the image only; the clip limits drawing, not this.
    if (img == nullptr || p.x < 0 || p.y < 0 || p.x >= img->width() || p.y >= img->height()) {
        // Outside its surface a live window reads as its background colour, as it does when it is
        // the source of a blit.
        if (impl_->kind == Impl::Kind::Window && impl_->WindowLive())
            return impl_->window->GetBkgndColor().Rgb();
        return Color(kInvalidColor);
    }
    return Color::FromPixel(reinterpret_cast<const uint32_t*>(img->constScanLine(p.y))[p.x]);
}

Color DC::SetPixel(int x, int y, Color color)
{
    QImage* img = impl_->Target();
    const Point p = impl_->ToTarget(x, y);
    // Unlike GetPixel this respects the clip. The line raster operation isn't applied.
    if (img == nullptr || !impl_->ClipBox().Contains(p))
        return Color(kInvalidColor);
    const uint32_t pixel = TargetPixel(color, impl_->Mono());
    reinterpret_cast<uint32_t*>(img->scanLine(p.y))[p.x] = pixel | kOpaque;
    impl_->Touch(Rect(p.x, p.y, p.x + 1, p.y + 1));
    // Returns the colour actually stored, which on a monochrome target is black or white and not
    // the one asked for.
    return Color::FromPixel(pixel);
}

// ---------------------------------------------------------------- blits

namespace {

// One blit made ready for the pixel loops: sizes are positive, mirroring is held in flags, and the
// area is already clipped. The rectangle origins stay unclipped, because source positions are
// counted from them.
struct BlitJob
{
    QImage* dst = nullptr;
    const QImage* src = nullptr;
    Rect area;   // destination pixels to compute, target coordinates
    int dx0 = 0; // destination rectangle origin (before clipping)
    int dy0 = 0;
    int dw = 0; // destination size (positive)
    int dh = 0;
    int sx0 = 0; // source rectangle origin
    int sy0 = 0;
    int sw = 0; // source size (positive)
    int sh = 0;
    bool mirrorX = false;
    bool mirrorY = false;
    bool stretch = false;
    bool srcIsWindow = false;
    uint32_t outsideSource = 0; // what a window gives outside its surface
    // colour conversion of source pixels
    enum class Convert
    {
        None,
        ColorToMono,
        MonoToColor,
    } convert = Convert::None;
    uint32_t srcBk = 0;   // colour -> mono: this colour becomes white
    uint32_t dstText = 0; // mono -> colour: black becomes this
    uint32_t dstBk = 0;   // mono -> colour: white becomes this
    uint32_t pattern = 0;
};

inline uint32_t ConvertSource(const BlitJob& b, uint32_t s)
{
    switch (b.convert) {
    case BlitJob::Convert::None:
        return s;
    case BlitJob::Convert::ColorToMono:
        // The match is exact: a colour only slightly off the background becomes black. Image
        // pixels come in with the alpha byte masked off, so that it can't spoil the comparison.
        return s == b.srcBk ? kRgbMask : 0u;
    case BlitJob::Convert::MonoToColor:
        return s != 0 ? b.dstBk : b.dstText;
    }
    return s;
}

// A blit that neither stretches nor mirrors reads its source row by row in step with the
// destination: each row splits into the columns the source has and those beside it. The
// job's fields are read once into locals: the pixels written could otherwise alias them,
// and the loops would reload them for every pixel instead of running in vector steps.
template <class Op> void RunStraightBlit(const BlitJob& b, Op op)
{
    const int srcWidth = b.src != nullptr ? b.src->width() : 0;
    const int srcHeight = b.src != nullptr ? b.src->height() : 0;
    // Added to a destination column it gives the source column: with sx0 = 5 and dx0 = 20 it is
    // -15, so column 20 reads source column 5.
    const int shift = b.sx0 - b.dx0;
    const int left = b.area.left;
    const int right = b.area.right;
    const uint32_t pattern = b.pattern;
    const uint32_t outside = b.srcIsWindow ? ConvertSource(b, b.outsideSource) : 0;
    const auto apply = [op, pattern](uint32_t* row, int from, int to, auto source) {
        for (int x = from; x < to; ++x)
            row[x] = (op(pattern, source(x), row[x] & kRgbMask) & kRgbMask) | kOpaque;
    };
    for (int y = b.area.top; y < b.area.bottom; ++y) {
        auto* drow = reinterpret_cast<uint32_t*>(b.dst->scanLine(y));
        // No source, as for a pattern fill or an inversion: the operation gets 0 in its place.
        if (b.src == nullptr) {
            apply(drow, left, right, [](int) { return 0u; });
            continue;
        }
        const int sy = b.sy0 + (y - b.dy0);
        const bool rowInside = sy >= 0 && sy < srcHeight;
        // Rows beyond a bitmap leave the destination as it is; beyond a window they read as its
        // background.
        if (!rowInside && !b.srcIsWindow)
            continue;
        // Starting both at the right edge makes a row outside the source one single span from left
        // to right, filled with the outside colour below.
        int from = right;
        int to = right;
        if (rowInside) {
            // The source has column x + shift for x from -shift up to srcWidth - shift. With a
            // shift of -15 and a width of 10 that is 15 to 24. The second clamp starts at from, so
            // the span can't turn over.
            from = std::clamp(-shift, left, right);
            to = std::clamp(srcWidth - shift, from, right);
        }
        if (b.srcIsWindow) {
            apply(drow, left, from, [outside](int) { return outside; });
            apply(drow, to, right, [outside](int) { return outside; });
        }
        if (from >= to)
            continue;
        // Offset by the shift, so that srow[x] is the source pixel for destination column x.
        const uint32_t* srow = reinterpret_cast<const uint32_t*>(b.src->constScanLine(sy)) + shift;
        // Tested once a row, which keeps the plain copy loop free of the conversion.
        if (b.convert == BlitJob::Convert::None)
            apply(drow, from, to, [srow](int x) { return srow[x] & kRgbMask; });
        else
            apply(drow, from, to, [&b, srow](int x) { return ConvertSource(b, srow[x] & kRgbMask); });
    }
}

template <class Op> void RunBlit(const BlitJob& b, Op op)
{
    if (!b.stretch && !b.mirrorX && !b.mirrorY) {
        RunStraightBlit(b, op);
        return;
    }
    for (int y = b.area.top; y < b.area.bottom; ++y) {
        auto* drow = reinterpret_cast<uint32_t*>(b.dst->scanLine(y));
        const uint32_t* srow = nullptr;
        bool rowInside = true;
        if (b.src != nullptr) {
            int ry = y - b.dy0;
            // Counts from the far edge: in a height of 4, row 0 reads row 3.
            if (b.mirrorY)
                ry = b.dh - 1 - ry;
            // Takes one source row without blending. Stretching 4 rows to 8, row 5 reads 5 * 4 / 8
            // = 2; shrinking 8 to 4, row 1 reads 2 and source row 1 is skipped. The product can
            // reach 2^52, hence the 64 bits.
            const int sy = b.stretch ? b.sy0 + int((int64_t(ry) * b.sh) / b.dh) : b.sy0 + ry;
            rowInside = sy >= 0 && sy < b.src->height();
            if (rowInside)
                srow = reinterpret_cast<const uint32_t*>(b.src->constScanLine(sy));
            else if (!b.srcIsWindow)
                continue;
        }
        for (int x = b.area.left; x < b.area.right; ++x) {
            uint32_t s = 0;
            if (b.src != nullptr) {
                int rx = x - b.dx0;
                if (b.mirrorX)
                    rx = b.dw - 1 - rx;
                const int sx = b.stretch ? b.sx0 + int((int64_t(rx) * b.sw) / b.dw) : b.sx0 + rx;
                // srow is set only when the row is inside, so that has to be tested before the
                // pixel is read.
                if (rowInside && sx >= 0 && sx < b.src->width())
                    s = ConvertSource(b, srow[sx] & kRgbMask);
                else if (b.srcIsWindow)
                    s = ConvertSource(b, b.outsideSource);
                else
                    continue;
            }
            drow[x] = (op(b.pattern, s, drow[x] & kRgbMask) & kRgbMask) | kOpaque;
        }
    }
}

void Dispatch(uint8_t table, const BlitJob& b)
{
    // The common operations get their own loops; the rest go through the table.
    switch (table) {
    // The cases are truth tables as ApplyRop3 reads them. A case here must give the same result as
    // its table; it only saves the loop over eight minterms for each pixel.
    case 0xCC:
        RunBlit(b, [](uint32_t, uint32_t s, uint32_t) { return s; });
        break;
    case 0x88:
        RunBlit(b, [](uint32_t, uint32_t s, uint32_t d) { return s & d; });
        break;
    case 0xEE:
        RunBlit(b, [](uint32_t, uint32_t s, uint32_t d) { return s | d; });
        break;
    case 0x66:
        RunBlit(b, [](uint32_t, uint32_t s, uint32_t d) { return s ^ d; });
        break;
    case 0xF0:
        RunBlit(b, [](uint32_t p, uint32_t, uint32_t) { return p; });
        break;
    case 0xE2:
        // White source pixels take the pattern and black ones keep the destination, so a
        // monochrome source works as a stencil for the brush.
        RunBlit(b, [](uint32_t p, uint32_t s, uint32_t d) { return (s & p) | (~s & d); });
        break;
    case 0x55:
        RunBlit(b, [](uint32_t, uint32_t, uint32_t d) { return ~d; });
        break;
    default:
        RunBlit(b, [table](uint32_t p, uint32_t s, uint32_t d) { return ApplyRop3(table, p, s, d); });
        break;
    }
}

} // namespace

// Shared by PatBlt, BitBlt and StretchBlt: checks the request, makes the sizes positive, finds
// source and conversion, clips, then runs the job. A blit that ends up with nothing to draw counts
// as success; false means that a target or source can't serve the operation.
static bool DoBlit(DC::Impl& dst, int x, int y, int w, int h, const DC::Impl* src, int sx, int sy, int sw,
                   int sh, uint32_t rop, bool stretch)
{
    const uint8_t table = rop::Table(rop);
    const bool needSource = rop::UsesSource(rop);
    const bool needPattern = rop::UsesPattern(rop);
    QImage* dstImage = dst.Target();
    if (dstImage == nullptr)
        return dst.kind == DC::Impl::Kind::Memory; // drawing into nothing swallows it
    if (needSource && src == nullptr)
        return false;
    if (needPattern && dst.brush.Style() == BrushStyle::Null)
        return true;

    // Clamped before any sign is turned, since the most negative int has no positive counterpart.
    w = ClampCoord(w);
    h = ClampCoord(h);
    sw = ClampCoord(sw);
    sh = ClampCoord(sh);
    if (!stretch && (w <= 0 || h <= 0))
        return true; // only a stretch mirrors; other blits of no size draw nothing
    BlitJob b;
    b.dst = dstImage;
    bool mirrorX = false;
    bool mirrorY = false;
    // A negative width extends to the left: x = 10 and w = -4 become x = 6 and w = 4, mirrored.
    // The flag is toggled, so a source width that is negative too cancels the mirroring.
    if (w < 0) {
        x += w;
        w = -w;
        mirrorX = !mirrorX;
    }
    if (h < 0) {
        y += h;
        h = -h;
        mirrorY = !mirrorY;
    }
    if (stretch) {
        if (sw < 0) {
            sx += sw;
            sw = -sw;
            mirrorX = !mirrorX;
        }
        if (sh < 0) {
            sy += sh;
            sh = -sh;
            mirrorY = !mirrorY;
        }
        // An empty source is an error only if the operation reads it.
        if (sw == 0 || sh == 0)
            return needSource ? false : true;
        // A stretch of equal sizes without mirroring is a plain copy and takes the faster straight
        // loop.
        stretch = !(sw == w && sh == h && !mirrorX && !mirrorY);
    }
    if (w == 0 || h == 0)
        return true;
    const Point d0 = dst.ToTarget(x, y);
    b.dx0 = d0.x;
    b.dy0 = d0.y;
    b.dw = w;
    b.dh = h;
    b.stretch = stretch;
    b.mirrorX = mirrorX && stretch;
    b.mirrorY = mirrorY && stretch;
    Rect area = Rect(d0, Size(w, h)).Intersection(dst.ClipBox());

    QImage sourceCopy;
    if (needSource) {
        const QImage* srcImage = src->Target();
        b.srcIsWindow = src->kind == DC::Impl::Kind::Window;
        // A window without a surface is read through an empty image, so its pixels come out as the
        // outside colour. A bitmap without an image draws nothing and succeeds; a screen source
        // fails.
        if (srcImage == nullptr) {
            if (!b.srcIsWindow)
                return src->kind == DC::Impl::Kind::Memory;
            static const QImage none;
            srcImage = &none;
        }
        if (b.srcIsWindow && src->WindowLive())
            b.outsideSource = src->window->GetBkgndColor().ToPixel();
        // The source DC's origin applies to its coordinates, but its clip doesn't limit what is
        // read.
        const Point s0 = src->ToTarget(sx, sy);
        b.sx0 = s0.x;
        b.sy0 = s0.y;
        b.sw = stretch ? sw : w;
        b.sh = stretch ? sh : h;
        // With dx0 = 20, sx0 = -5 and a source 10 wide, columns 25 to 34 remain. A window source
        // isn't cut, because its outside has a colour to give.
        if (!stretch && !b.srcIsWindow) {
            // Only where the source has pixels.
            area = area.Intersection(Rect(b.dx0 - b.sx0, b.dy0 - b.sy0, b.dx0 - b.sx0 + srcImage->width(),
                                          b.dy0 - b.sy0 + srcImage->height()));
        }
        if (area.IsEmpty())
            return true;
        // Copying within one image: read from a copy, so overlapping areas come out right.
        if (srcImage == dstImage) {
            sourceCopy = srcImage->copy();
            srcImage = &sourceCopy;
        }
        b.src = srcImage;
        const bool srcMono = src->Mono();
        const bool dstMono = dst.Mono();
        // The background colour that counts is the source DC's when going to monochrome, but the
        // destination's, along with its text colour, when coming from it. Between targets of the
        // same kind pixels pass unchanged.
        if (!srcMono && dstMono) {
            b.convert = BlitJob::Convert::ColorToMono;
            b.srcBk = src->bk.ToPixel();
        } else if (srcMono && !dstMono) {
            b.convert = BlitJob::Convert::MonoToColor;
            b.dstText = dst.text.ToPixel();
            b.dstBk = dst.bk.ToPixel();
        }
    }
    if (area.IsEmpty())
        return true;
    b.area = area;
    // On a monochrome target the brush colour is reduced to black or white before it is combined.
    b.pattern = TargetPixel(dst.brush.GetColor(), dst.Mono());
    Dispatch(table, b);
    dst.Touch(area);
    return true;
}

bool DC::PatBlt(int x, int y, int width, int height, uint32_t rop)
{
    // Refused because there is no source DC to read from.
    if (rop::UsesSource(rop))
        return false;
    return DoBlit(*impl_, x, y, width, height, nullptr, 0, 0, 0, 0, rop, false);
}

bool DC::BitBlt(int x, int y, int width, int height, const DC& source, int sourceX, int sourceY, uint32_t rop)
{
    return DoBlit(*impl_, x, y, width, height, source.impl_.get(), sourceX, sourceY, width, height, rop,
                  false);
}

bool DC::StretchBlt(int x, int y, int width, int height, const DC& source, int sourceX, int sourceY,
                    int sourceWidth, int sourceHeight, uint32_t rop)
{
    return DoBlit(*impl_, x, y, width, height, source.impl_.get(), sourceX, sourceY, sourceWidth,
                  sourceHeight, rop, true);
}

// ---------------------------------------------------------------- text

bool DC::TextOut(int x, int y, std::string_view text)
{
    if (text.empty())
        return true;
    QImage* img = impl_->Target();
    // Only a memory DC swallows text it has no image for; window and screen DCs report failure.
    if (img == nullptr)
        return impl_->kind == Impl::Kind::Memory;
    const Font::Impl& f = impl_->GetFont().GetImpl();
    const Point p = impl_->ToTarget(x, y);
    const QString s = qt::ToQString(text);
    const int width = f.Advance(text);
    const QFontMetrics& metrics = f.Metrics();
    const Rect cell(p, Size(width, metrics.height()));
    const Rect box = impl_->ClipBox();
    // Glyphs may lean out past their advance width, so a line height is added on both sides to the
    // area marked dirty.
    const Rect touched = cell.Inflate(metrics.height(), 0).Intersection(box);
    if (touched.IsEmpty())
        return true;
    const bool mono = impl_->Mono();
    QPainter painter(img);
    painter.setClipRect(QRect(box.left, box.top, box.Width(), box.Height()));
    // The background goes in first and covers just the text's cell; in transparent mode what was
    // there shows between the letters.
    if (impl_->bkMode == BkMode::Opaque) {
        const uint32_t bk = TargetPixel(impl_->bk, mono) | kOpaque;
        painter.fillRect(QRect(cell.left, cell.top, cell.Width(), cell.Height()), QColor::fromRgb(bk));
    }
    QFont font = f.Realised();
    // Smoothed edges would put greys into an image that must hold only black and white.
    if (mono)
        font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);
    painter.setPen(QColor::fromRgb(TargetPixel(impl_->text, mono) | kOpaque));
    // y is the top of the cell while Qt draws from the baseline, so the ascent is added: a top of
    // 100 and an ascent of 12 give 112.
    painter.drawText(QPointF(p.x, p.y + metrics.ascent()), s);
    painter.end();
    impl_->Touch(touched);
    return true;
}

bool DC::TextOut(int x, int y, const char* text)
{
    // A null text counts as empty, which draws nothing and succeeds.
    return TextOut(x, y, std::string_view(text != nullptr ? text : ""));
}

Size DC::GetTextExtent(const char* text) const
{
    return GetTextExtent(std::string_view(text != nullptr ? text : ""));
}

Size DC::GetTextExtent(std::string_view text) const
{
    return impl_->GetFont().GetTextExtent(text);
}

TextMetrics DC::GetTextMetrics() const
{
    return impl_->GetFont().GetTextMetrics();
}

// ---------------------------------------------------------------- kinds

MemoryDC::MemoryDC()
{
    impl_->kind = Impl::Kind::Memory;
    // A new memory DC draws into the one-pixel monochrome stock bitmap until another is selected.
    impl_->stockSelected = true;
}

// The DC passed in isn't read: the new one starts with default objects, colours and modes.
MemoryDC::MemoryDC(const DC&) : MemoryDC() {}

MemoryDC::MemoryDC(Bitmap& bitmap) : MemoryDC()
{
    impl_->bitmap = &bitmap;
    impl_->stockSelected = false;
}

MemoryDC::~MemoryDC() = default;

ClientDC::ClientDC(Window& window) : window_(&window)
{
    impl_->kind = Impl::Kind::Window;
    impl_->window = &window;
    // Lets the DC notice that the window has died, so that a late Flush doesn't touch it.
    impl_->windowAlive = window.GetImpl().alive;
    impl_->bk = Color::White;
}

ClientDC::~ClientDC()
{
    Flush();
}

void ClientDC::Flush()
{
    if (!impl_->dirty.IsEmpty() && impl_->WindowLive()) {
        // The dirty area is emptied before Present runs, so a flush during that call would find
        // nothing left to present.
        const Rect dirty = std::exchange(impl_->dirty, Rect());
        window_->Present(dirty);
    }
}

PaintDC::PaintDC(Window& window, const Rect& paintRect) : window_(&window)
{
    impl_->kind = Impl::Kind::Window;
    impl_->window = &window;
    impl_->windowAlive = window.GetImpl().alive;
    // In target coordinates and unaffected by SetOrigin. It is kept apart from the clip rectangle,
    // so SetClipRect can narrow the drawing but not widen it past the painted part.
    impl_->paintClip = paintRect;
    impl_->hasPaintClip = true;
}

PaintDC::~PaintDC() = default;

ScreenDC::ScreenDC()
{
    // Has no image to draw into, so figures and lines change nothing; sizes, device values and
    // text measurements still work.
    impl_->kind = Impl::Kind::Screen;
}

ScreenDC::~ScreenDC() = default;

} // namespace platform
