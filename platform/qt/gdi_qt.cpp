#include "platform/qt/gdi_qt.h"

#include <climits>
#include <map>
#include <optional>
#include <tuple>

#include <QRawFont>

#include "platform/encoding.h"

namespace platform {

namespace qt {
QString ToQString(std::string_view text)
{
    return QString::fromStdString(Cp1252ToUtf8(text));
}
} // namespace qt

Color GetSysColor(SysColor which)
{
    // The classic desktop scheme.
    switch (which) {
    case SysColor::BtnFace:
        return Color(192, 192, 192);
    case SysColor::BtnShadow:
        return Color(128, 128, 128);
    case SysColor::BtnHighlight:
        return Color(255, 255, 255);
    case SysColor::BtnText:
        return Color(0, 0, 0);
    case SysColor::Window:
        return Color(255, 255, 255);
    case SysColor::WindowText:
        return Color(0, 0, 0);
    }
    return Color::Black;
}

namespace {

// Folds A to Z by hand, so the result does not depend on the locale and bytes above 0x7F pass
// through unchanged.
std::string AsciiLower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

// The font system's rounding of a 26.6 ascent or descent to whole pixels.
int WholePixels(qreal value)
{
    return ((qRound(value * 64) + 32) & -64) / 64;
}

// A font the toolkit has loaded once for a face and style, from which its line height at
// other sizes follows without looking a font up again for each: a copy of the outline at
// another size gives the ascent and descent before the font system rounds them, and the
// toolkit's line height is their rounded sum. Trusted only where that holds for the size
// loaded (outlines whose sizes round to whole pixels).
struct OutlineHeights
{
    QRawFont outline;
    bool usable = false;

    void Learn(const QFont& loaded, int height)
    {
        outline = QRawFont::fromFont(loaded);
        const QByteArray head = outline.isValid() ? outline.fontTable("head") : QByteArray();
        const bool wholePixelSizes = head.size() >= 18 && (uint8_t(head[17]) & 0x08) != 0;
        usable = wholePixelSizes && Predict(outline) == height;
    }
    static int Predict(const QRawFont& font)
    {
        return WholePixels(font.ascent()) + WholePixels(font.descent());
    }
    std::optional<int> At(int pixelSize) const
    {
        if (!usable)
            return std::nullopt;
        QRawFont sized = outline;
        sized.setPixelSize(pixelSize);
        if (!sized.isValid())
            return std::nullopt;
        return Predict(sized);
    }
};

// The line height of the face at a pixel size. Remembered, since each new size makes
// a font. A style met for the first time is loaded at `learnAt`, the size it will most
// likely be used at, and its other sizes follow from that font.
int LineHeightAt(const QFont& base, int pixelSize, int learnAt)
{
    using Key = std::tuple<QString, int, bool, int>;
    using Style = std::tuple<QString, int, bool>;
    static std::map<Key, int> heights;
    static std::map<Style, OutlineHeights> outlines;
    const Key key(base.family(), base.weight(), base.italic(), pixelSize);
    if (const auto it = heights.find(key); it != heights.end())
        return it->second;
    const auto measure = [&base](int size) {
        QFont f = base;
        f.setPixelSize(size);
        return QFontMetrics(f).height();
    };
    const Style style(base.family(), base.weight(), base.italic());
    auto known = outlines.find(style);
    if (known == outlines.end()) {
        QFont loaded = base;
        loaded.setPixelSize(learnAt);
        const int height = QFontMetrics(loaded).height();
        heights.emplace(Key(base.family(), base.weight(), base.italic(), learnAt), height);
        known = outlines.emplace(style, OutlineHeights()).first;
        known->second.Learn(loaded, height);
        if (learnAt == pixelSize)
            return height;
    }
    const std::optional<int> predicted = known->second.At(pixelSize);
    const int height = predicted ? *predicted : measure(pixelSize);
    heights.emplace(key, height);
    return height;
}

// A positive LOGFONT height is the cell height: the pixel size, between 70% of it and
// one more, whose line height comes nearest (a line too tall counts double), the
// smallest of equals. Line heights grow with the size, so the line height at the cell
// height gives a guess, and a few checks around it find that size.
int PixelSizeForCellHeight(const QFont& base, int cellHeight)
{
    using Key = std::tuple<QString, int, int, bool>;
    static std::map<Key, int> cache;
    const Key key(base.family(), base.weight(), cellHeight, base.italic());
    if (const auto it = cache.find(key); it != cache.end())
        return it->second;
    // The size another style of the face took for this cell is where this one most likely
    // ends too: a style met for the first time is loaded there.
    static std::map<std::pair<QString, int>, int> faceSizes;
    const auto sameFace = faceSizes.find({base.family(), cellHeight});
    const int learnAt = sameFace != faceSizes.end() ? sameFace->second : cellHeight;
    const int lowest = std::max(1, cellHeight * 70 / 100);
    const int highest = cellHeight + 1;
    const auto height = [&base, learnAt](int size) { return LineHeightAt(base, size, learnAt); };
    // The largest size whose line fits the cell (lowest - 1 when none does).
    int fit = std::clamp(cellHeight * cellHeight / std::max(1, height(cellHeight)), lowest, highest);
    if (height(fit) <= cellHeight) {
        while (fit < highest && height(fit + 1) <= cellHeight)
            ++fit;
    } else {
        while (fit >= lowest && height(fit) > cellHeight)
            --fit;
    }
    int best = lowest;
    if (fit >= lowest) {
        const int fitting = height(fit);
        best = fit;
        while (best > lowest && height(best - 1) == fitting)
            --best;
        const int tooTall = fit + 1;
        if (tooTall <= highest && (height(tooTall) - cellHeight) * 2 + 1 < cellHeight - fitting)
            best = tooTall;
    }
    cache.emplace(key, best);
    faceSizes.emplace(std::pair(base.family(), cellHeight), best);
    return best;
}

std::shared_ptr<const Font::Impl> DescribeFont(std::string_view face, int height, int width, int weight,
                                               bool italic, bool underline, bool strikeOut, uint8_t charSet,
                                               int points)
{
    auto impl = std::make_shared<Font::Impl>();
    impl->face = std::string(face);
    impl->height = height;
    impl->width = width;
    impl->weight = weight;
    impl->italic = italic;
    impl->underline = underline;
    impl->strikeOut = strikeOut;
    impl->charSet = charSet;
    impl->points = points;
    return impl;
}

// Realised fonts are shared by every font of the same description, so that a page's
// fonts, made anew for each size change, keep the widths measured before.
std::shared_ptr<const Font::Impl> MakeFont(std::string_view face, int height, int width, int weight,
                                           bool italic, bool underline, bool strikeOut, uint8_t charSet,
                                           int points)
{
    using Key = std::tuple<std::string, int, int, int, bool, bool, bool, uint8_t, int>;
    // Never destroyed: fonts must not outlive the toolkit at the program's end.
    static auto& realised = *new std::map<Key, std::shared_ptr<const Font::Impl>>();
    // Pages can ask for many sizes: the cache is bounded, fonts in use keep theirs.
    constexpr size_t kMostFonts = 256;
    Key key(std::string(face), height, width, weight, italic, underline, strikeOut, charSet, points);
    if (const auto it = realised.find(key); it != realised.end())
        return it->second;
    if (realised.size() >= kMostFonts)
        realised.clear();
    auto impl = DescribeFont(face, height, width, weight, italic, underline, strikeOut, charSet, points);
    realised.emplace(std::move(key), impl);
    return impl;
}

} // namespace

const QFont& Font::Impl::Realised() const
{
    if (realised)
        return font;
    realised = true;
    QFont f(QString::fromStdString(MapFontFace(face)));
    const bool faceBold = AsciiLower(face).find("bold") != std::string::npos;
    f.setWeight(weight >= 600 || faceBold ? QFont::Bold : QFont::Normal);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStrikeOut(strikeOut);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferFullHinting);
    if (points > 0)
        f.setPixelSize(std::max(1, points * 96 / 72));
    else if (height < 0)
        f.setPixelSize(-height);
    else if (height > 0)
        f.setPixelSize(PixelSizeForCellHeight(f, height));
    else
        f.setPixelSize(PixelSizeForCellHeight(f, 16));
    if (width > 0) {
        const int natural = QFontMetrics(f).averageCharWidth();
        if (natural > 0)
            f.setStretch(std::clamp(width * 100 / natural, 1, 4000));
    }
    font = f;
    metrics = QFontMetrics(f);
    return font;
}

const QFontMetrics& Font::Impl::Metrics() const
{
    Realised();
    return metrics;
}

Font::Impl::Measured& Font::Impl::Measure(std::string_view text) const
{
    if (const auto it = measured.find(text); it != measured.end())
        return it->second;
    constexpr size_t kMostTexts = 16384;
    if (measured.size() >= kMostTexts)
        measured.clear();
    Measured m;
    m.advance = Metrics().horizontalAdvance(qt::ToQString(text));
    return measured.emplace(std::string(text), m).first->second;
}

int Font::Impl::Advance(std::string_view text) const
{
    return text.empty() ? 0 : Measure(text).advance;
}

Rect Font::Impl::Ink(std::string_view text) const
{
    if (text.empty())
        return Rect();
    Measured& m = Measure(text);
    if (!m.hasInk) {
        const QRect r = Metrics().boundingRect(qt::ToQString(text));
        const int top = Metrics().ascent() + r.top();
        m.ink = Rect(r.left(), top, r.left() + r.width(), top + r.height());
        m.hasInk = true;
    }
    return m.ink;
}

// Matches ignoring case, "times" and "courier" by prefix and the other names in full. Every name
// not listed falls through to the sans family, "MS Sans Serif" among them.
std::string MapFontFace(std::string_view face)
{
    const std::string f = AsciiLower(face);
    if (f.rfind("times", 0) == 0 || f == "serif" || f == "ms serif" || f == "liberation serif")
        return "Liberation Serif";
    if (f.rfind("courier", 0) == 0 || f == "monospace" || f == "fixedsys" || f == "liberation mono" ||
        f == "lucida console")
        return "Liberation Mono";
    return "Liberation Sans";
}

Font::Font() : impl_(MakeFont("MS Sans Serif", 16, 0, kNormal, false, false, false, kDefaultCharset, 0)) {}

Font::Font(std::string_view face, int height, int width, int weight, bool italic, bool underline,
           bool strikeOut, uint8_t charSet)
    : impl_(MakeFont(face, height, width, weight, italic, underline, strikeOut, charSet, 0))
{}

Font Font::FromPoints(std::string_view face, int points, int weight)
{
    Font font;
    // The point size decides the pixels; the negative height is what Height() will report, -16 for
    // 12 points.
    font.impl_ = MakeFont(face, -(points * 96 / 72), 0, weight, false, false, false, kDefaultCharset, points);
    return font;
}

Font::~Font() = default;
Font::Font(const Font&) = default;
Font& Font::operator=(const Font&) = default;

const std::string& Font::Face() const
{
    return impl_->face;
}
int Font::Height() const
{
    return impl_->height;
}
int Font::Width() const
{
    return impl_->width;
}
int Font::Weight() const
{
    return impl_->weight;
}
bool Font::Italic() const
{
    return impl_->italic;
}
bool Font::Underline() const
{
    return impl_->underline;
}
bool Font::StrikeOut() const
{
    return impl_->strikeOut;
}
uint8_t Font::CharSet() const
{
    return impl_->charSet;
}
std::string Font::MappedFamily() const
{
    return impl_->Realised().family().toStdString();
}

TextMetrics Font::GetTextMetrics() const
{
    const QFontMetrics& fm = impl_->Metrics();
    TextMetrics tm;
    tm.height = fm.height();
    tm.ascent = fm.ascent();
    tm.descent = fm.descent();
    tm.internalLeading = std::max(0, fm.height() - impl_->Realised().pixelSize());
    tm.externalLeading = std::max(0, fm.leading());
    tm.aveCharWidth = fm.averageCharWidth();
    tm.maxCharWidth = fm.maxWidth();
    return tm;
}

Size Font::GetTextExtent(std::string_view text) const
{
    return Size(impl_->Advance(text), impl_->Metrics().height());
}

Rect Font::GetTextInk(std::string_view text) const
{
    return impl_->Ink(text);
}

Palette Palette::Default()
{
    // The stock palette: the 20 static colours of the original desktop.
    static const std::vector<Color> entries = {
        Color(0, 0, 0),       Color(128, 0, 0),     Color(0, 128, 0),     Color(128, 128, 0),
        Color(0, 0, 128),     Color(128, 0, 128),   Color(0, 128, 128),   Color(192, 192, 192),
        Color(192, 220, 192), Color(166, 202, 240), Color(255, 251, 240), Color(160, 160, 164),
        Color(128, 128, 128), Color(255, 0, 0),     Color(0, 255, 0),     Color(255, 255, 0),
        Color(0, 0, 255),     Color(255, 0, 255),   Color(0, 255, 255),   Color(255, 255, 255),
    };
    Palette p(entries);
    p.isDefault_ = true;
    return p;
}

// Compares squared RGB distances and returns -1 for an empty palette. The strict comparison keeps
// the lowest index on a tie. In the stock palette (130, 130, 130) finds entry 12, at distance 4 +
// 4 + 4 = 12.
int Palette::NearestIndex(Color color) const
{
    int best = -1;
    long bestDistance = LONG_MAX;
    for (int i = 0; i < Count(); ++i) {
        const Color e = entries_[size_t(i)];
        const long dr = e.Red() - color.Red();
        const long dg = e.Green() - color.Green();
        const long db = e.Blue() - color.Blue();
        const long d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

} // namespace platform
