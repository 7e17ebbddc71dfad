/*
 * Supplies the noise, colour arithmetic, surface fills and text drawing that the pictures are
 * built from. Hash gives each grid point a fixed value, Lattice scales it, ValueNoise blends it,
 * and the wood and felt fills turn the result into colours; with no random state, the same
 * arguments give the same pixels. Fills and Bevel work directly on an image's pixels, while the
 * pips and text go through a painter the caller has begun. NewScratch and PutMasked belong
 * together: a piece is drawn on a transparent scratch image and then stamped into the atlas with
 * hard edges.
 */
#include "tools/atlasgen/paint.h"

#include <QFontDatabase>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Mixes in unsigned arithmetic, where overflow wraps by definition and negative coordinates are
// fine. Changing any constant changes every texture.
uint32_t Hash(int x, int y, uint32_t seed)
{
    uint32_t h =
        static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Keeps the low 24 bits and divides by 2^24, so the result is at least 0 and always below 1.
double Lattice(int x, int y, uint32_t seed)
{
    return (Hash(x, y, seed) & 0xFFFFFF) / double(0x1000000);
}

// Eases a fraction: 0, 0.5 and 1 stay put and 0.25 becomes 0.156. The slope is zero at both ends,
// so neighbouring noise cells meet without a crease.
double Smooth(double t)
{
    return t * t * (3.0 - 2.0 * t);
}

// Rounds, then limits to a colour channel's range: 254.6 gives 255, 300 gives 255 and -3 gives 0.
int Clamp255(double v)
{
    return std::clamp(static_cast<int>(std::lround(v)), 0, 255);
}

} // namespace

// Blends the values at the four corners of the cell around the point, so the result stays between
// 0 and 1 and equals the corner's value at whole coordinates. Rounding down with floor, not a
// cast, keeps negative positions right: -0.3 lies in cell -1, 0.7 of the way across.
double ValueNoise(double x, double y, uint32_t seed)
{
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const double fx = Smooth(x - x0);
    const double fy = Smooth(y - y0);
    const double a = Lattice(x0, y0, seed), b = Lattice(x0 + 1, y0, seed);
    const double c = Lattice(x0, y0 + 1, seed), d = Lattice(x0 + 1, y0 + 1, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Gives a at t = 0 and b at t = 1; from 184 to 240, t = 0.4 gives 206. The result is opaque
// whatever the alpha of the inputs.
QColor Mix(const QColor& a, const QColor& b, double t)
{
    return QColor(Clamp255(a.red() + (b.red() - a.red()) * t),
                  Clamp255(a.green() + (b.green() - a.green()) * t),
                  Clamp255(a.blue() + (b.blue() - a.blue()) * t));
}

// Factors above 1 brighten, but a channel stops at 255, so strong brightening can shift the hue.
// Alpha is dropped here as well.
QColor Shade(const QColor& c, double factor)
{
    return QColor(Clamp255(c.red() * factor), Clamp255(c.green() * factor), Clamp255(c.blue() * factor));
}

void FillWood(QImage& image, const QRect& rect, bool horizontal, uint32_t seed, double darkness)
{
    const QColor light(168, 108, 58);
    const QColor dark(104, 58, 28);
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const double u = horizontal ? x : y; // along the grain
            const double v = horizontal ? y : x; // across it
            // Noise that changes slowly along the grain and faster across it bends the rings into
            // long waves.
            const double warp =
                3.2 * ValueNoise(u * 0.012, v * 0.07, seed) + 0.8 * ValueNoise(u * 0.05, v * 0.25, seed + 1);
            double ring = 0.5 + 0.5 * std::sin(v * 0.45 + warp * 2.4);
            // Without the warp a ring would repeat about every 14 pixels. Cubing narrows the dark
            // part: a middle value of 0.5 drops to 0.125.
            ring = ring * ring * ring;
            const double fibre = ValueNoise(u * 0.35, v * 1.7, seed + 2);
            // With a darkness of 0 this stays between 0.10 and 0.95, so the limits come into play
            // only when the caller shifts it.
            const double t = std::clamp(0.25 + ring * 0.55 + (fibre - 0.5) * 0.3 + darkness, 0.0, 1.0);
            image.setPixelColor(x, y, Mix(light, dark, t));
        }
    }
}

void FillFelt(QImage& image, const QRect& rect, uint32_t seed)
{
    const QColor base(30, 88, 54);
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            // A speck for each pixel and a soft blotch about 12 pixels across, each worth up to 5%
            // either way.
            const double n =
                (Lattice(x, y, seed) - 0.5) * 0.10 + (ValueNoise(x * 0.08, y * 0.08, seed + 7) - 0.5) * 0.10;
            image.setPixelColor(x, y, Shade(base, 1.0 + n));
        }
    }
}

// Shades nested outlines from the edge inwards, fading as they go: width 3 and strength 0.35 give
// 0.35, 0.23 and 0.12. It multiplies the existing pixels, so it must follow the fill, and a second
// call adds to the first.
void Bevel(QImage& image, const QRect& rect, int width, double strength, bool sunken)
{
    for (int i = 0; i < width; ++i) {
        const double f = strength * (1.0 - double(i) / width);
        const double lightF = sunken ? 1.0 - f : 1.0 + f;
        const double darkF = sunken ? 1.0 + f * 0.8 : 1.0 - f;
        for (int x = rect.left() + i; x <= rect.right() - i; ++x) {
            image.setPixelColor(x, rect.top() + i, Shade(image.pixelColor(x, rect.top() + i), lightF));
            image.setPixelColor(x, rect.bottom() - i, Shade(image.pixelColor(x, rect.bottom() - i), darkF));
        }
        // The columns leave out the rows just done, so corner pixels are not shaded twice.
        for (int y = rect.top() + i + 1; y <= rect.bottom() - i - 1; ++y) {
            image.setPixelColor(rect.left() + i, y, Shade(image.pixelColor(rect.left() + i, y), lightF));
            image.setPixelColor(rect.right() - i, y, Shade(image.pixelColor(rect.right() - i, y), darkF));
        }
    }
}

// The hints are set after begin, which resets the painter's settings. The image must outlive the
// painting.
void BeginPainter(QPainter& painter, QImage& image)
{
    painter.begin(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
}

// Only the size of the rectangle is used: drawing on the scratch image starts at (0, 0), and
// PutMasked adds the position.
QImage NewScratch(const QRect& rect)
{
    QImage scratch(rect.size(), QImage::Format_ARGB32);
    scratch.fill(Qt::transparent);
    return scratch;
}

// Overwrites the whole rectangle. Pixels at least half opaque keep their colour without blending
// and the others become pure black, so soft edges turn hard.
void PutMasked(QImage& atlas, const QRect& rect, const QImage& scratch)
{
    for (int y = 0; y < rect.height(); ++y) {
        for (int x = 0; x < rect.width(); ++x) {
            const QRgb p = scratch.pixel(x, y);
            QColor c(0, 0, 0);
            if (qAlpha(p) >= 128) {
                c = QColor(qRed(p), qGreen(p), qBlue(p));
                // Pure black marks the uncovered pixels, so very dark paint is lifted off it: (5,
                // 5, 5) becomes (8, 8, 8).
                if (c.red() + c.green() + c.blue() < 24)
                    c = QColor(8, 8, 8);
            }
            atlas.setPixelColor(rect.x() + x, rect.y() + y, c);
        }
    }
}

// Pip positions are fractions of each side, but the radius is a fraction of the shorter one, so
// pips stay round on an oblong face. The painter keeps the changed pen and brush.
void DrawPips(QPainter& painter, const QRectF& face, int value, const QColor& colour, double radiusFraction)
{
    const double s = std::min(face.width(), face.height());
    const double r = s * radiusFraction;
    const double lo = 0.25, mid = 0.5, hi = 0.75;
    struct Spot
    {
        double x, y;
    };
    static const std::vector<std::vector<Spot>> layouts = {
        {{mid, mid}},
        {{hi, lo}, {lo, hi}},
        {{hi, lo}, {mid, mid}, {lo, hi}},
        {{lo, lo}, {hi, lo}, {lo, hi}, {hi, hi}},
        {{lo, lo}, {hi, lo}, {mid, mid}, {lo, hi}, {hi, hi}},
        {{lo, lo}, {hi, lo}, {lo, mid}, {hi, mid}, {lo, hi}, {hi, hi}},
    };
    // Guards the index below; any other value draws nothing and leaves the painter as it was.
    if (value < 1 || value > 6)
        return;
    painter.setPen(Qt::NoPen);
    for (const Spot& spot : layouts[value - 1]) {
        const QPointF c(face.left() + spot.x * face.width(), face.top() + spot.y * face.height());
        // A pip is a small hollow: darker rim, a touch of light on its lower edge.
        QRadialGradient g(c + QPointF(-r * 0.3, -r * 0.3), r * 1.2);
        g.setColorAt(0.0, Mix(colour, QColor(90, 90, 90), 0.35));
        g.setColorAt(1.0, colour);
        painter.setBrush(g);
        painter.drawEllipse(c, r, r);
    }
}

QFont ArtFont(double pixelSize, bool bold)
{
    // A static initialiser runs on the first call only, so the files are registered once.
    // SerifFont relies on this for its serif face. Qt's font database needs the application object
    // to exist first.
    static const bool loaded = [] {
        QFontDatabase::addApplicationFont("/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf");
        QFontDatabase::addApplicationFont("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf");
        QFontDatabase::addApplicationFont("/usr/share/fonts/truetype/liberation2/LiberationSerif-Bold.ttf");
        return true;
    }();
    (void)loaded;
    QFont font("Liberation Sans");
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Centres the ink of the text, not its line box, and does not shrink text that is too wide. The
// outline is stroked before the fill, which hides its inner half, so a width of 3 shows as about
// 1.5; an invalid colour or a width of 0 skips it.
void DrawCentredText(QPainter& painter, const QRectF& rect, const QString& text, double pixelSize,
                     const QColor& fill, const QColor& outline, double outlineWidth)
{
    QPainterPath path;
    path.addText(0, 0, ArtFont(pixelSize), text);
    const QRectF box = path.boundingRect();
    path.translate(rect.center() - box.center());
    if (outline.isValid() && outlineWidth > 0) {
        painter.setPen(QPen(outline, outlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(path);
}
