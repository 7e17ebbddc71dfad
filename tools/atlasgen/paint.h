#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>

#include <cstdint>

// Shared drawing helpers of the atlas generator: textures, bevels, masked pieces.

// The board's colours, shared by the atlas and the pictures drawn in its style.
inline const QColor kPointRed(136, 26, 34);
inline const QColor kPointIvory(226, 206, 160);

struct CheckerColours
{
    QColor rim, base, light;
};
inline const CheckerColours kRed = {QColor(92, 12, 14), QColor(186, 32, 30), QColor(240, 96, 80)};
inline const CheckerColours kWhite = {QColor(128, 118, 100), QColor(232, 226, 210), QColor(255, 255, 250)};

// A smooth pseudo-random value in [0, 1) that depends only on its arguments.
double ValueNoise(double x, double y, uint32_t seed);

QColor Mix(const QColor& a, const QColor& b, double t);
QColor Shade(const QColor& c, double factor);

// Wood with the grain along x (horizontal) or along y, in atlas coordinates so that
// neighbouring pieces join.
void FillWood(QImage& image, const QRect& rect, bool horizontal, uint32_t seed, double darkness = 0.0);
// The board's cloth, with a faint weave.
void FillFelt(QImage& image, const QRect& rect, uint32_t seed);

// Raised (or sunken) edges of the given width inside the rectangle.
void Bevel(QImage& image, const QRect& rect, int width, double strength, bool sunken = false);

// A painter with antialiasing on an image.
void BeginPainter(QPainter& painter, QImage& image);

// Masked pieces: drawn with alpha into a scratch image, then put into the atlas with
// pure black where they are transparent and never pure black where they are not.
QImage NewScratch(const QRect& rect);
void PutMasked(QImage& atlas, const QRect& rect, const QImage& scratch);

// The pips of a die face of value 1-6 inside the square.
void DrawPips(QPainter& painter, const QRectF& face, int value, const QColor& colour, double radiusFraction);

// The bold sans-serif font the pictures use, in pixels.
QFont ArtFont(double pixelSize, bool bold = true);

// Fills a text path centred in the rectangle.
void DrawCentredText(QPainter& painter, const QRectF& rect, const QString& text, double pixelSize,
                     const QColor& fill, const QColor& outline = QColor(), double outlineWidth = 0.0);
