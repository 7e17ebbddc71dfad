/*
 * Paints tool-bar glyphs at fixed coordinates on opaque 20-pixel tiles, and a board icon and a
 * hand on transparent images. Each function makes its own image, opens a painter on it through
 * BeginPainter, draws from back to front and ends the painter before returning, so the functions
 * can run in any order. Many coordinates end in .5 because a one-pixel pen centred there covers
 * one whole row or column and stays sharp. DrawFramePictures calls them all and pairs the results
 * with the names main.cpp saves them under.
 */
#include "tools/atlasgen/icons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

#include "tools/atlasgen/paint.h"

namespace {

const QColor kFace(0xC0, 0xC0, 0xC0);
const QColor kInk(40, 40, 48);
const QColor kRedChecker(186, 32, 30);
const QColor kWhiteChecker(236, 230, 214);

// A new QImage starts with undefined pixels, so the fill is needed. The format has no alpha, which
// makes the grey part of the finished glyph.
QImage NewGlyph()
{
    QImage image(20, 20, QImage::Format_RGB888);
    image.fill(kFace);
    return image;
}

// Draws a shaded disc with centre c and radius r, lit from the upper left. The gradient's radius
// of 1.3 r is shorter than the way to the lower right edge, about 1.5 r, so the full shade is
// reached there. The painter's pen and brush are left changed.
void Checker(QPainter& p, QPointF c, double r, const QColor& colour)
{
    QRadialGradient g(c - QPointF(r * 0.35, r * 0.35), r * 1.3);
    g.setColorAt(0, Mix(colour, Qt::white, 0.5));
    g.setColorAt(1, Shade(colour, 0.7));
    p.setPen(QPen(Shade(colour, 0.45), 1));
    p.setBrush(g);
    p.drawEllipse(c, r, r);
}

QImage PlayGlyph()
{
    QImage img = NewGlyph();
    QPainter p;
    BeginPainter(p, img);
    // Two dice, one tilted.
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(250, 248, 240));
    p.drawRoundedRect(QRectF(1.5, 7.5, 10, 10), 2, 2);
    p.save();
    // Moving the origin to the die's centre before turning makes it tilt about its own middle; the
    // negative angle turns it anticlockwise on screen.
    p.translate(13.5, 7.5);
    p.rotate(-18);
    p.drawRoundedRect(QRectF(-4.5, -4.5, 9, 9), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(-2, -2), 1.1, 1.1);
    p.drawEllipse(QPointF(2, 2), 1.1, 1.1);
    p.restore();
    // Drawn after the restore because this die is given in image coordinates. The fraction 0.11 of
    // 10 pixels gives a radius of 1.1, the same as the pips on the tilted die.
    DrawPips(p, QRectF(1.5, 7.5, 10, 10), 5, kInk, 0.11);
    p.end();
    return img;
}

QImage HelpGlyph()
{
    QImage img = NewGlyph();
    QPainter p;
    BeginPainter(p, img);
    QRadialGradient g(QPointF(8, 7), 11);
    g.setColorAt(0, QColor(110, 160, 250));
    g.setColorAt(1, QColor(20, 60, 160));
    p.setPen(QPen(QColor(10, 30, 90), 1));
    p.setBrush(g);
    p.drawEllipse(QRectF(1.5, 1.5, 17, 17));
    DrawCentredText(p, QRectF(1.5, 2.5, 17, 17), "?", 14, Qt::white);
    p.end();
    return img;
}

QImage LoadGlyph()
{
    QImage img = NewGlyph();
    QPainter p;
    BeginPainter(p, img);
    p.setPen(QPen(QColor(110, 80, 10), 1));
    p.setBrush(QColor(230, 190, 80));
    p.drawPolygon(QPolygonF({QPointF(1.5, 4.5), QPointF(7.5, 4.5), QPointF(9.5, 6.5), QPointF(16.5, 6.5),
                             QPointF(16.5, 16.5), QPointF(1.5, 16.5)}));
    // The lighter front is drawn over the back and shares its bottom edge, while its top is
    // shifted to the right, so the folder looks open.
    p.setBrush(QColor(252, 224, 120));
    p.drawPolygon(QPolygonF({QPointF(4.5, 9.5), QPointF(19, 9.5), QPointF(16.5, 16.5), QPointF(1.5, 16.5)}));
    p.end();
    return img;
}

QImage ArrowGlyph(bool forwards)
{
    QImage img = NewGlyph();
    QPainter p;
    BeginPainter(p, img);
    // Mirrors the arrow about x = 10: the tip is at 18 going forwards and at 2 going back, and the
    // tail at 3 or 17.
    const double d = forwards ? 1 : -1;
    const double cx = 10, cy = 10;
    QPolygonF arrow({QPointF(cx + d * 8, cy), QPointF(cx + d * 1, cy - 7), QPointF(cx + d * 1, cy - 3),
                     QPointF(cx - d * 7, cy - 3), QPointF(cx - d * 7, cy + 3), QPointF(cx + d * 1, cy + 3),
                     QPointF(cx + d * 1, cy + 7)});
    QLinearGradient g(0, 3, 0, 17);
    g.setColorAt(0, QColor(90, 200, 90));
    g.setColorAt(1, QColor(20, 110, 30));
    p.setPen(QPen(QColor(10, 60, 16), 1));
    p.setBrush(g);
    p.drawPolygon(arrow);
    p.end();
    return img;
}

QImage RefreshGlyph()
{
    QImage img = NewGlyph();
    QPainter p;
    BeginPainter(p, img);
    p.setPen(QPen(QColor(20, 110, 30), 2.6, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. Starting
    // at 70 degrees and sweeping 270 leaves a quarter of the circle open.
    p.drawArc(QRectF(3.5, 3.5, 13, 13), 70 * 16, 270 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 110, 30));
    const double a = 70 * 3.14159265 / 180;
    // The point where the arc starts, about (12.2, 3.9), which the arrowhead is built around. The
    // sine is subtracted because y grows downwards; the centre and the radius of 6.5 must match
    // the arc's rectangle.
    const QPointF tip(10 + 6.5 * std::cos(a), 10 - 6.5 * std::sin(a));
    p.drawPolygon(QPolygonF({tip + QPointF(-5, -3.5), tip + QPointF(2.5, -4.5), tip + QPointF(0.5, 3.5)}));
    p.end();
    return img;
}

QImage IndexGlyph()
{
    QImage img = NewGlyph();
    QPainter p;
    BeginPainter(p, img);
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(250, 250, 244));
    p.drawRect(QRectF(3.5, 1.5, 13, 17));
    p.setPen(QPen(QColor(40, 70, 150), 1.2));
    // Five entries at y = 5, 8, 11, 14 and 17, each a short mark and a line that ends at 14 or 12
    // in turn.
    for (int i = 0; i < 5; ++i) {
        p.drawLine(QPointF(6, 5 + i * 3), QPointF(7.5, 5 + i * 3));
        p.drawLine(QPointF(9, 5 + i * 3), QPointF(i % 2 ? 12 : 14, 5 + i * 3));
    }
    p.end();
    return img;
}

QImage NewMatchGlyph()
{
    QImage img = NewGlyph();
    QPainter p;
    BeginPainter(p, img);
    Checker(p, QPointF(7, 12), 5.5, kRedChecker);
    Checker(p, QPointF(13, 8), 5.5, kWhiteChecker);
    // A spark for "new".
    p.setPen(QPen(QColor(230, 170, 0), 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 14), QPointF(16, 19));
    p.drawLine(QPointF(13.5, 16.5), QPointF(18.5, 16.5));
    p.end();
    return img;
}

// A small board with a checker on it, at any size, with a transparent surround.
QImage ProgramIcon(int size)
{
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p;
    BeginPainter(p, img);
    const double s = size;
    // The floor matters at small sizes: at 16 pixels 8% would be 1.28, so 1.5 is used, while 48
    // pixels give 3.84.
    const double frame = std::max(1.5, s * 0.08);
    const QRectF board(0.5, s * 0.08, s - 1, s * 0.84);
    p.setPen(QPen(QColor(60, 30, 10), std::max(1.0, s / 32)));
    p.setBrush(QColor(140, 82, 38));
    p.drawRoundedRect(board, s * 0.08, s * 0.08);
    const QRectF cloth = board.adjusted(frame, frame, -frame, -frame);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 88, 54));
    p.drawRect(cloth);
    // Four points at 16 pixels are 3 pixels wide each; six would be only 2.
    const int points = size >= 32 ? 6 : 4;
    const double pw = cloth.width() / points;
    for (int i = 0; i < points; ++i) {
        for (int row = 0; row < 2; ++row) {
            QPainterPath tri;
            // The cloth is a QRectF, whose bottom() is the true edge, so nothing is added as it
            // must be for a QRect.
            const double base = row == 0 ? cloth.top() : cloth.bottom();
            const double apex =
                row == 0 ? cloth.top() + cloth.height() * 0.42 : cloth.bottom() - cloth.height() * 0.42;
            tri.moveTo(cloth.left() + i * pw, base);
            tri.lineTo(cloth.left() + (i + 1) * pw, base);
            tri.lineTo(cloth.left() + (i + 0.5) * pw, apex);
            tri.closeSubpath();
            p.setBrush((i + row) % 2 ? QColor(226, 206, 160) : QColor(136, 26, 34));
            p.drawPath(tri);
        }
    }
    // Slightly under half a point's width, so a checker fits on its point with a little room on
    // either side.
    const double r = pw * 0.48;
    Checker(p, QPointF(cloth.left() + pw * 0.5, cloth.bottom() - r), r, kWhiteChecker);
    Checker(p, QPointF(cloth.right() - pw * 0.5, cloth.top() + r), r, kRedChecker);
    // The second red checker's centre is 2 r below the first one's, so the two just touch. Below
    // 32 pixels it is left out.
    if (size >= 32)
        Checker(p, QPointF(cloth.right() - pw * 0.5, cloth.top() + 3 * r), r, kRedChecker);
    p.end();
    return img;
}

// A pointing hand, its fingertip at (6, 1).
QImage LinkCursor()
{
    // The hand fills only the left part of the 32-pixel square. The image does not record the
    // fingertip's position, so moving the outline would make the point given above wrong.
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p;
    BeginPainter(p, img);
    QPainterPath hand;
    hand.moveTo(5, 3);
    hand.cubicTo(5, 0.5, 8, 0.5, 8, 3);
    hand.lineTo(8, 11);
    hand.cubicTo(8, 9.5, 11, 9.5, 11, 11);
    hand.lineTo(11, 12);
    hand.cubicTo(11, 10.5, 14, 10.5, 14, 12);
    hand.lineTo(14, 13);
    hand.cubicTo(14, 11.5, 17, 11.5, 17, 13.5);
    hand.lineTo(17, 20);
    hand.cubicTo(17, 24, 15, 26, 14, 27);
    hand.lineTo(7, 27);
    hand.cubicTo(6, 25, 4, 23, 2, 19);
    hand.cubicTo(1, 17, 3, 15.5, 5, 17.5);
    hand.closeSubpath();
    p.setPen(QPen(QColor(0, 0, 0), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(255, 255, 255));
    p.drawPath(hand);
    p.setPen(QPen(QColor(0, 0, 0), 0.9));
    p.drawLine(QPointF(8, 11), QPointF(8, 16));
    p.drawLine(QPointF(11, 12), QPointF(11, 16));
    p.drawLine(QPointF(14, 13), QPointF(14, 16));
    p.end();
    return img;
}

} // namespace

// These names end in .png, the format in which Save in main.cpp keeps the transparent surround of
// the icons and the cursor.
std::vector<NamedImage> DrawFramePictures()
{
    std::vector<NamedImage> images = {
        {"toolbar_101_play.png", PlayGlyph()},           {"toolbar_102_help.png", HelpGlyph()},
        {"toolbar_103_load.png", LoadGlyph()},           {"toolbar_104_next.png", ArrowGlyph(true)},
        {"toolbar_105_previous.png", ArrowGlyph(false)}, {"toolbar_110_refresh.png", RefreshGlyph()},
        {"toolbar_111_index.png", IndexGlyph()},         {"toolbar_113_newmatch.png", NewMatchGlyph()},
        {"icon_1000_16.png", ProgramIcon(16)},           {"icon_1000_32.png", ProgramIcon(32)},
        {"icon_1000_48.png", ProgramIcon(48)},           {"cursor_280.png", LinkCursor()},
    };
    return images;
}
