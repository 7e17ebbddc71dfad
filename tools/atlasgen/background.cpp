#include "tools/atlasgen/background.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdint>
#include <random>

#include "tools/atlasgen/paint.h"

namespace {

constexpr int kTileSize = 128;

// Noise on a torus: the lattice repeats every period cells, so the tile joins itself.
double PeriodicNoise(double x, double y, int period, uint32_t seed)
{
    const auto wrap = [period](int v) { return ((v % period) + period) % period; };
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const auto at = [&](int cx, int cy) { return ValueNoise(wrap(cx), wrap(cy), seed); };
    const auto smooth = [](double t) { return t * t * (3.0 - 2.0 * t); };
    const double fx = smooth(x - x0);
    const double fy = smooth(y - y0);
    const double top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
    const double bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
    return top + (bottom - top) * fy;
}

// A value in [0, 1) from the generator's raw output, the same on every library.
double Unit(std::mt19937& random)
{
    return static_cast<double>(random() >> 8) / double(1u << 24);
}

// Pressed wood chips: a dark board of small flakes in browns, each drawn once more
// across every edge it crosses so that the tile repeats without a seam.
QImage ChipsTile()
{
    QImage image(kTileSize, kTileSize, QImage::Format_RGB32);
    const QColor base(46, 30, 18);
    for (int y = 0; y < kTileSize; ++y)
        for (int x = 0; x < kTileSize; ++x) {
            const double n = PeriodicNoise(x / 16.0, y / 16.0, kTileSize / 16, 11);
            image.setPixelColor(x, y, Shade(base, 0.85 + 0.3 * n));
        }

    const QColor light(132, 92, 54);
    const QColor dark(70, 44, 24);
    std::mt19937 random(20240611u);
    QPainter painter;
    BeginPainter(painter, image);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 420; ++i) {
        const double cx = Unit(random) * kTileSize;
        const double cy = Unit(random) * kTileSize;
        const double length = 4.0 + Unit(random) * 9.0;
        const double width = 1.5 + Unit(random) * 3.0;
        const double angle = Unit(random) * 180.0;
        const double tone = Unit(random);
        const double shade = 0.55 + 0.45 * Unit(random);
        const QColor chip = Shade(Mix(dark, light, tone), shade);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const QPointF centre(cx + dx * kTileSize, cy + dy * kTileSize);
                if (centre.x() < -16 || centre.x() > kTileSize + 16 || centre.y() < -16 ||
                    centre.y() > kTileSize + 16)
                    continue;
                painter.save();
                painter.translate(centre);
                painter.rotate(angle);
                // A flake catches the light on one edge.
                QLinearGradient face(0, -width / 2, 0, width / 2);
                face.setColorAt(0.0, Shade(chip, 1.25));
                face.setColorAt(1.0, Shade(chip, 0.8));
                painter.setBrush(face);
                QPainterPath flake;
                flake.addRoundedRect(QRectF(-length / 2, -width / 2, length, width), width / 2, width / 2);
                painter.drawPath(flake);
                painter.restore();
            }
    }
    painter.end();

    // Dimmed and a little uneven, so that the board and the names stand out.
    for (int y = 0; y < kTileSize; ++y)
        for (int x = 0; x < kTileSize; ++x) {
            const double n = PeriodicNoise(x / 32.0, y / 32.0, kTileSize / 32, 29);
            image.setPixelColor(x, y, Shade(image.pixelColor(x, y), 0.72 + 0.16 * n));
        }
    return image.convertToFormat(QImage::Format_RGB888);
}

} // namespace

std::vector<NamedImage> DrawDataPictures()
{
    return {{"chips.bmp", ChipsTile()}};
}
