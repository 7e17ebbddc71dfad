/*
 * Paints every picture of the sprite atlas into one image held in memory. DrawAtlas fills the
 * sheet with grey, looks up the rectangle of each named piece in the atlas table and passes it to
 * a drawing function together with its colours, value or state. Opaque pieces are written straight
 * into the sheet, while masked ones are drawn on a scratch image whose origin is the piece's
 * corner and then transferred by PutMasked. Functions that mix QPainter with direct pixel writes
 * close the painter before they touch pixels again. The board pieces are drawn twice by the same
 * code, once for each of the two size tables.
 */
#include "tools/atlasgen/pieces.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <string>

#include "resources/atlas_table.h"
#include "tools/atlasgen/helppictures.h"
#include "tools/atlasgen/paint.h"

namespace {

// Fills the sheet before drawing and lies behind the scroll bar and page pieces. The broken
// heart's crack is drawn in it too, so that it looks like a gap.
const QColor kGrey(0xC0, 0xC0, 0xC0);
// Shared by the trays and the borne-off checkers, so that the cloth round a slab matches the tray
// it is laid on.
const QColor kTrayCloth(22, 64, 40);
const QColor kDieFace(246, 242, 232);
const QColor kPip(16, 16, 20);

// QRect::bottom() and right() name the last pixel inside the rectangle: top 10 and height 5 give
// bottom 14. Pixel loops below therefore run up to and including them, while painter coordinates
// add 1 to reach the outer edge.
QRect ToQRect(const AtlasRect& r)
{
    return QRect(r.x, r.y, r.width, r.height);
}

// Main and Half take the same piece names and differ in the table they search, so one name such as
// "Top1" gives a full-size or a half-size rectangle.
QRect Main(const char* name, int frame = 0)
{
    return ToQRect(AtlasFrame(MainAtlasPieces(), name, frame));
}
QRect Half(const char* name, int frame = 0)
{
    return ToQRect(AtlasFrame(HalfAtlasPieces(), name, frame));
}

// --- board pieces, copied whole ---------------------------------------------------

void DrawStrip(QImage& atlas, const QRect& r, bool top)
{
    // The order matters: the bevel works on the finished wood, and the shadow further down
    // multiplies the colours that both have left.
    FillWood(atlas, r, true, 11);
    const int edge = std::max(1, r.height() / 8);
    Bevel(atlas, r, std::max(1, r.height() / 6), 0.35);
    // The inner edge, where the frame drops to the cloth, is in shadow.
    for (int i = 0; i < edge; ++i) {
        // Row 0 lies on the inner edge and is the darkest. A strip 24 pixels high has three shadow
        // rows with factors 0.45, 0.60 and 0.75. The factor stays below 1 for up to four rows,
        // that is, for heights below 40.
        const int y = top ? r.bottom() - i : r.top() + i;
        for (int x = r.left(); x <= r.right(); ++x)
            atlas.setPixelColor(x, y, Shade(atlas.pixelColor(x, y), 0.45 + 0.15 * i));
    }
}

void DrawBar(QImage& atlas, const QRect& r, bool upper, double scale)
{
    FillWood(atlas, r, false, 23, 0.08);
    // Rounded, not cut off: 3 pixels at full size, and at scale 0.6 the 1.8 becomes 2.
    const int edge = std::max(1, int(std::lround(3 * scale)));
    // Shadows where the bar meets the cloth on both sides, light along its ridge.
    for (int x = r.left(); x <= r.right(); ++x) {
        const double t = (x - r.left() + 0.5) / r.width();
        // The cosine is close to 0 at both sides and 1 in the middle. With the 0.1 taken off
        // below, the brightness runs from about 0.9 at the sides to 1.12 along the centre.
        const double ridge = 1.0 + 0.22 * std::cos((t - 0.5) * 3.14159);
        for (int y = r.top(); y <= r.bottom(); ++y)
            atlas.setPixelColor(x, y, Shade(atlas.pixelColor(x, y), ridge - 0.1));
    }
    for (int i = 0; i < edge; ++i) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            // Darkest at the outermost column: with an edge of 3 the factors are 0.45, 0.62 and
            // 0.78. Both sides are shaded in the same pass, so the bar must be wider than two
            // edges or the shadows would multiply each other.
            const double f = 0.45 + 0.5 * i / edge;
            atlas.setPixelColor(r.left() + i, y, Shade(atlas.pixelColor(r.left() + i, y), f));
            atlas.setPixelColor(r.right() - i, y, Shade(atlas.pixelColor(r.right() - i, y), f));
        }
    }
    // A brass hinge where the two halves meet.
    QPainter p;
    BeginPainter(p, atlas);
    const double w = r.width() * 0.5, h = r.height() * 0.09;
    const double cx = r.left() + r.width() / 2.0;
    // Each bar piece holds one half of the hinge, flush with its own end: the upper piece at its
    // bottom, the lower one at its top. Placed end to end, the two halves meet at the seam.
    const double y = upper ? r.bottom() + 1 - h : r.top();
    QLinearGradient g(cx - w / 2, 0, cx + w / 2, 0);
    g.setColorAt(0, QColor(120, 88, 30));
    g.setColorAt(0.45, QColor(236, 200, 110));
    g.setColorAt(1, QColor(110, 80, 26));
    p.setPen(QPen(QColor(70, 48, 14), std::max(1.0, scale)));
    p.setBrush(g);
    p.drawRect(QRectF(cx - w / 2, y, w, h));
    p.setBrush(QColor(80, 56, 18));
    p.setPen(Qt::NoPen);
    const double sr = std::max(0.8, w * 0.09);
    // The screw lies 0.6 of the hinge half's height away from the seam in both pieces, which keeps
    // the joined hinge symmetrical.
    p.drawEllipse(QPointF(cx, upper ? y + h * 0.4 : y + h * 0.6), sr, sr);
    p.end();
}

void DrawPoint(QImage& atlas, const QRect& r, bool down, bool red, double scale)
{
    FillFelt(atlas, r, 5);
    QPainter p;
    BeginPainter(p, atlas);
    const double inset = 1.0 * scale;
    // The base lies on the piece's outer edge and the tip stops 8 percent short of the opposite
    // one. For a height of 100 a downward point runs from 0 to 92 and an upward one from 100 to 8.
    const double baseY = down ? r.top() : r.bottom() + 1;
    const double apexY = down ? r.top() + r.height() * 0.92 : r.top() + r.height() * 0.08;
    const double cx = r.left() + r.width() / 2.0;
    QPainterPath tri;
    tri.moveTo(r.left() + inset, baseY);
    tri.lineTo(r.right() + 1 - inset, baseY);
    tri.lineTo(cx, apexY);
    tri.closeSubpath();
    const QColor base = red ? kPointRed : kPointIvory;
    QLinearGradient across(r.left(), 0, r.right() + 1, 0);
    across.setColorAt(0.0, Shade(base, 0.86));
    across.setColorAt(0.45, Shade(base, 1.08));
    across.setColorAt(1.0, Shade(base, 0.80));
    p.setPen(QPen(Shade(base, 0.55), std::max(1.0, 1.0 * scale)));
    p.setBrush(across);
    p.drawPath(tri);
    // Deeper towards the base, where the point numbers are written in white.
    QLinearGradient along(0, baseY, 0, apexY);
    // The gradient runs from base to tip, so it serves both directions without a separate case.
    // The tint is gone at 30 percent of the way and stays transparent from there. Ivory gets the
    // stronger tint, as white numbers stand out less on it than on red.
    along.setColorAt(0.0, QColor(60, 30, 10, red ? 70 : 110));
    along.setColorAt(0.3, QColor(60, 30, 10, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(along);
    p.drawPath(tri);
    // A fine inlaid line down the middle of the point.
    p.setPen(QPen(Shade(base, red ? 1.25 : 0.9), std::max(0.6, 0.6 * scale)));
    // Starts 4 scaled pixels from the base and ends a quarter of the piece's height before the
    // tip. At full size and a height of 100, a downward point has its line from 4 to 67.
    p.drawLine(QPointF(cx, baseY + (down ? 4 : -4) * scale),
               QPointF(cx, apexY + (down ? -r.height() * 0.25 : r.height() * 0.25)));
    // The painter has to finish before setPixelColor works on the same image, because the shading
    // below reads back what was painted.
    p.end();
    // Shade the cloth next to the frame strip.
    for (int i = 0; i < std::max(1, int(3 * scale)); ++i) {
        // Starts on the row at the base, with factors 0.7, 0.8 and 0.9 at full size. The count is
        // cut off rather than rounded, so scale 0.6 gives a single row.
        const int y = down ? r.top() + i : r.bottom() - i;
        for (int x = r.left(); x <= r.right(); ++x)
            atlas.setPixelColor(x, y, Shade(atlas.pixelColor(x, y), 0.7 + 0.1 * i));
    }
}

void DrawCentre(QImage& atlas, const QRect& r)
{
    // Uses the same seed as the cloth under the points and the dice, so all of them take their
    // weave from the same noise.
    FillFelt(atlas, r, 5);
}

void DrawTray(QImage& atlas, const QRect& r, double scale)
{
    FillWood(atlas, r, false, 37);
    Bevel(atlas, r, std::max(1, int(2 * scale)), 0.3);
    // Whole-number arithmetic with minimum widths, so a small tray keeps a visible frame. A tray
    // 40 wide and 200 high gets sides of 3 + 1 = 4 and ends of 10, which leaves a well of 32 by
    // 180.
    const int side = std::max(2, r.width() * 9 / 100 + 1);
    const int end = std::max(3, r.height() * 5 / 100);
    const QRect inner(r.left() + side, r.top() + end, r.width() - 2 * side, r.height() - 2 * end);
    for (int y = inner.top(); y <= inner.bottom(); ++y) {
        for (int x = inner.left(); x <= inner.right(); ++x) {
            // Varies the brightness by at most 6 percent either way. Halving the coordinates
            // stretches the noise to twice its size, so the cloth looks softly mottled and not
            // grainy.
            const double n = (ValueNoise(x * 0.5, y * 0.5, 41) - 0.5) * 0.12;
            atlas.setPixelColor(x, y, Shade(kTrayCloth, 1.0 + n));
        }
    }
    // Comes after the cloth, as it shades the outermost pixels of the well, which the loop above
    // would otherwise overwrite.
    Bevel(atlas, inner, std::max(1, int(2 * scale)), 0.45, true);
}

void DrawCounterOff(QImage& atlas, const QRect& r, const CheckerColours& c)
{
    // Seen edge-on: a flat slab with rounded ends, on the tray's cloth.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            atlas.setPixelColor(x, y, kTrayCloth);
    QPainter p;
    BeginPainter(p, atlas);
    QLinearGradient g(0, r.top(), 0, r.bottom() + 1);
    g.setColorAt(0.0, c.light);
    g.setColorAt(0.35, c.base);
    g.setColorAt(1.0, Mix(c.base, c.rim, 0.7));
    p.setPen(QPen(c.rim, std::max(1.0, r.height() / 10.0)));
    p.setBrush(g);
    // Half a pixel in on each side: with the 1 pixel pen used for heights up to 10, the outline
    // then covers the outermost pixels exactly.
    const QRectF slab(r.left() + 0.5, r.top() + 0.5, r.width() - 1.0, r.height() - 1.0);
    p.drawRoundedRect(slab, r.height() * 0.35, r.height() * 0.35);
    // The groove round the rim of the checker.
    p.setPen(QPen(Mix(c.base, c.rim, 0.5), std::max(0.6, r.height() / 14.0)));
    // The groove stays 0.3 of the height away from both ends, which keeps it clear of most of the
    // rounding.
    p.drawLine(QPointF(slab.left() + r.height() * 0.3, slab.center().y()),
               QPointF(slab.right() - r.height() * 0.3, slab.center().y()));
    p.end();
}

// --- masked pieces: black is transparent ---------------------------------------

void DrawChecker(QImage& atlas, const QRect& r, const CheckerColours& c)
{
    // Everything up to PutMasked uses scratch coordinates that start at 0, 0. The position of r in
    // the atlas matters again when the result is put there.
    QImage s = NewScratch(r);
    QPainter p;
    BeginPainter(p, s);
    const QRectF all(0.5, 0.5, r.width() - 1.0, r.height() - 1.0);
    const double w = all.width(), h = all.height();
    // Rim.
    QLinearGradient rim(0, 0, w, h);
    rim.setColorAt(0, Mix(c.base, c.light, 0.3));
    rim.setColorAt(1, c.rim);
    p.setPen(QPen(Shade(c.rim, 0.6), std::max(1.0, w / 30.0)));
    p.setBrush(rim);
    p.drawEllipse(all);
    // Face.
    const QRectF face = all.adjusted(w * 0.08, h * 0.08, -w * 0.08, -h * 0.08);
    // The centre is moved up and left by 15 percent of the width, in keeping with the rim's
    // gradient, so the whole checker seems lit from the top left.
    QRadialGradient g(face.center() - QPointF(w * 0.15, h * 0.15), w * 0.65);
    g.setColorAt(0.0, Mix(c.base, c.light, 0.55));
    g.setColorAt(0.6, c.base);
    g.setColorAt(1.0, Mix(c.base, c.rim, 0.55));
    p.setPen(QPen(Mix(c.base, c.rim, 0.7), std::max(1.0, w / 40.0)));
    p.setBrush(g);
    p.drawEllipse(face);
    // Turned ring in the face: a dark groove with light on its far side.
    const QRectF ring = all.adjusted(w * 0.26, h * 0.26, -w * 0.26, -h * 0.26);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Mix(c.base, c.light, 0.6), std::max(1.0, w / 32.0)));
    // The light ring is moved down and right by 1.5 percent and the dark one the other way by as
    // much. The dark ring is drawn second so that it covers the light one where they overlap,
    // leaving a thin bright line at the lower right.
    p.drawEllipse(ring.translated(w * 0.015, h * 0.015));
    p.setPen(QPen(Mix(c.base, c.rim, 0.6), std::max(1.0, w / 32.0)));
    p.drawEllipse(ring.translated(-w * 0.015, -h * 0.015));
    // Soft highlight.
    QRadialGradient hl(QPointF(w * 0.36, h * 0.32), w * 0.22);
    // The white fades to nothing exactly at the ellipse's border, so the highlight has no visible
    // outline.
    hl.setColorAt(0, QColor(255, 255, 255, 150));
    hl.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(hl);
    p.drawEllipse(QPointF(w * 0.36, h * 0.32), w * 0.22, h * 0.22);
    p.end();
    // Called after the painter has ended, so that the scratch image holds the complete drawing
    // when it is read.
    PutMasked(atlas, r, s);
}

void DrawShadowChecker(QImage& atlas, const QRect& r, const CheckerColours& c)
{
    // A ghost of the checker: a ring with a dimmed centre, so it reads as "not yet here".
    QImage s = NewScratch(r);
    QPainter p;
    BeginPainter(p, s);
    const double w = r.width() - 1.0, h = r.height() - 1.0;
    const QRectF all(0.5, 0.5, w, h);
    p.setPen(QPen(Shade(c.rim, 0.7), std::max(1.0, w / 20.0)));
    // The checker's colour is mixed with the same green that serves as cloth in the angled board
    // picture, which makes the centre look half see-through although it is opaque.
    p.setBrush(Mix(c.base, QColor(30, 88, 54), 0.55));
    p.drawEllipse(all.adjusted(w * 0.04, h * 0.04, -w * 0.04, -h * 0.04));
    p.setPen(QPen(c.base, w * 0.12));
    p.setBrush(Qt::NoBrush);
    // The bright ring stays inside the dark outline. For w = 40 the outline covers 0.6 to 2.6
    // pixels from the edge and the ring 3.2 to 8, with a thin line of the mixed colour between
    // them.
    p.drawEllipse(all.adjusted(w * 0.14, h * 0.14, -w * 0.14, -h * 0.14));
    p.end();
    PutMasked(atlas, r, s);
}

void DrawDie(QImage& atlas, const QRect& r, int value)
{
    // Copied whole onto the cloth between the rows, so its corners are cloth.
    FillFelt(atlas, r, 5);
    QPainter p;
    BeginPainter(p, atlas);
    // One pixel of cloth is kept on each side. The 1.2 pixel pen reaches 0.6 beyond the face, so
    // the outline stays within the piece.
    const QRectF face(r.left() + 1.0, r.top() + 1.0, r.width() - 2.0, r.height() - 2.0);
    QLinearGradient g(face.topLeft(), face.bottomRight());
    g.setColorAt(0, QColor(255, 255, 252));
    g.setColorAt(0.6, kDieFace);
    g.setColorAt(1, QColor(196, 188, 170));
    p.setPen(QPen(QColor(90, 84, 72), 1.2));
    p.setBrush(g);
    p.drawRoundedRect(face, r.width() * 0.16, r.height() * 0.16);
    DrawPips(p, face.adjusted(2, 2, -2, -2), value, kPip, 0.095);
    p.end();
}

void DrawCube(QImage& atlas, const QRect& r, int value)
{
    QImage s = NewScratch(r);
    QPainter p;
    BeginPainter(p, s);
    const double w = r.width(), h = r.height();
    const QRectF body(1, 1, w - 2, h - 2);
    QLinearGradient side(0, 0, w, h);
    side.setColorAt(0, QColor(250, 246, 236));
    side.setColorAt(1, QColor(150, 140, 120));
    p.setPen(QPen(QColor(60, 54, 44), 1.5));
    p.setBrush(side);
    p.drawRoundedRect(body, w * 0.14, h * 0.14);
    const QRectF face = body.adjusted(w * 0.08, h * 0.08, -w * 0.08, -h * 0.08);
    QLinearGradient g(face.topLeft(), face.bottomRight());
    g.setColorAt(0, QColor(255, 255, 255));
    g.setColorAt(1, QColor(228, 222, 206));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(face, w * 0.08, h * 0.08);
    const QString text = QString::number(value);
    // Two digits need smaller type to fit across the face: 2, 4 and 8 are drawn at 0.62 of the
    // height, and 16, 32 and 64 at half of it.
    DrawCentredText(p, face, text, text.size() == 1 ? h * 0.62 : h * 0.5, QColor(20, 34, 96));
    p.end();
    PutMasked(atlas, r, s);
}

void DrawDomino(QImage& atlas, const QRect& r)
{
    // This piece is not masked, so the brown shows at the rounded corners and in the narrow border
    // round the tile.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            atlas.setPixelColor(x, y, QColor(138, 69, 16));
    QPainter p;
    BeginPainter(p, atlas);
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, QColor(255, 254, 248));
    g.setColorAt(1, QColor(214, 206, 186));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(r.left() + 1.5, r.top() + 1.5, r.width() - 3.0, r.height() - 3.0), 3, 3);
    p.setPen(QPen(QColor(110, 96, 80), 1.5));
    const double mid = r.left() + r.width() / 2.0;
    // Ends equally far from both edges, since bottom() is one less than the edge: in a piece 30
    // high the line runs from 4 to 26.
    p.drawLine(QPointF(mid, r.top() + 4), QPointF(mid, r.bottom() - 3));
    p.end();
}

void DrawDominoFace(QImage& atlas, const QRect& r, int value)
{
    // The face is a flat ground with pips and has no outline or rounding of its own. Its colour
    // lies between the light and dark ends of the domino's gradient.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            atlas.setPixelColor(x, y, QColor(246, 242, 232));
    QPainter p;
    BeginPainter(p, atlas);
    DrawPips(p, QRectF(r).adjusted(1, 1, -1, -1), value, QColor(20, 20, 24), 0.1);
    p.end();
}

// --- dialog pictures (masked) ---------------------------------------------------

void DrawQuestionMark(QImage& atlas, const QRect& r)
{
    QImage s = NewScratch(r);
    QPainter p;
    BeginPainter(p, s);
    const QRectF all(2, 2, r.width() - 4, r.height() - 4);
    QRadialGradient g(all.center() - QPointF(8, 10), all.width() * 0.7);
    g.setColorAt(0, QColor(120, 170, 255));
    g.setColorAt(1, QColor(20, 60, 160));
    p.setPen(QPen(QColor(10, 30, 90), 2));
    p.setBrush(g);
    p.drawEllipse(all);
    DrawCentredText(p, all.translated(0, 1), "?", all.height() * 0.72, QColor(255, 255, 255),
                    QColor(10, 30, 90), 2);
    p.end();
    PutMasked(atlas, r, s);
}

void DrawExclaim(QImage& atlas, const QRect& r)
{
    QImage s = NewScratch(r);
    QPainter p;
    BeginPainter(p, s);
    const double w = r.width(), h = r.height();
    QPainterPath tri;
    tri.moveTo(w / 2, 3);
    tri.lineTo(w - 3, h - 5);
    tri.lineTo(3, h - 5);
    tri.closeSubpath();
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(255, 232, 90));
    g.setColorAt(1, QColor(236, 160, 20));
    // Round joins keep the sharp corners from growing long spikes. The pen reaches 1.5 pixels
    // outwards and the corners are at least 3 pixels from the edge, so nothing is cut off.
    p.setPen(QPen(QColor(120, 60, 8), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(g);
    p.drawPath(tri);
    // The text box covers the part from 30 to 90 percent of the height, where the triangle is wide
    // enough for the mark, instead of being centred on the piece.
    DrawCentredText(p, QRectF(0, h * 0.3, w, h * 0.6), "!", h * 0.55, QColor(24, 16, 8));
    p.end();
    PutMasked(atlas, r, s);
}

void DrawHappyFace(QImage& atlas, const QRect& r)
{
    QImage s = NewScratch(r);
    QPainter p;
    BeginPainter(p, s);
    const QRectF all(2, 2, r.width() - 4, r.height() - 4);
    // The vertical positions of the eyes and mouth are worked out from the width as well, so the
    // piece has to be about square.
    const double w = all.width();
    QRadialGradient g(all.center() - QPointF(w * 0.15, w * 0.18), w * 0.75);
    g.setColorAt(0, QColor(255, 246, 140));
    g.setColorAt(1, QColor(232, 168, 16));
    p.setPen(QPen(QColor(128, 80, 8), 2));
    p.setBrush(g);
    p.drawEllipse(all);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 24, 8));
    p.drawEllipse(QPointF(all.left() + w * 0.35, all.top() + w * 0.38), w * 0.06, w * 0.1);
    p.drawEllipse(QPointF(all.left() + w * 0.65, all.top() + w * 0.38), w * 0.06, w * 0.1);
    p.setPen(QPen(QColor(40, 24, 8), w * 0.06, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. Starting
    // at 200 degrees and sweeping 140 passes through 270, the lowest point, so the mouth curves
    // into a smile.
    p.drawArc(QRectF(all.left() + w * 0.24, all.top() + w * 0.26, w * 0.52, w * 0.5), 200 * 16, 140 * 16);
    p.end();
    PutMasked(atlas, r, s);
}

void DrawAngledBoard(QImage& atlas, const QRect& r)
{
    // A small board seen at an angle, with a few checkers on it.
    QImage s = NewScratch(r);
    QPainter p;
    BeginPainter(p, s);
    const double w = r.width(), h = r.height();
    const QPolygonF outer({QPointF(w * 0.22, h * 0.08), QPointF(w * 0.96, h * 0.18),
                           QPointF(w * 0.80, h * 0.94), QPointF(w * 0.03, h * 0.74)});
    // Map the unit square onto the board's outline.
    QTransform t;
    QPolygonF unit({QPointF(0, 0), QPointF(1, 0), QPointF(1, 1), QPointF(0, 1)});
    // Both outlines list their corners in the same order; a different order would twist or mirror
    // the board. From here on coordinates and pen widths are fractions of the board, so a pen of
    // 0.01 is about one percent of its side.
    QTransform::quadToQuad(unit, outer, t);
    p.setTransform(t);
    p.setPen(QPen(QColor(50, 26, 8), 0.01));
    p.setBrush(QColor(128, 74, 34));
    p.drawRect(QRectF(0, 0, 1, 1));
    p.setBrush(QColor(30, 88, 54));
    p.setPen(Qt::NoPen);
    // The two fields span 0.06 to 0.47 and 0.53 to 0.94. The brown left between them, 0.06 wide,
    // forms the bar.
    p.drawRect(QRectF(0.06, 0.08, 0.41, 0.84));
    p.drawRect(QRectF(0.53, 0.08, 0.41, 0.84));
    for (int half = 0; half < 2; ++half) {
        const double x0 = half == 0 ? 0.06 : 0.53;
        for (int i = 0; i < 6; ++i) {
            const double px = x0 + i * 0.41 / 6;
            const double pw = 0.41 / 6;
            for (int row = 0; row < 2; ++row) {
                // Adding the row to the count flips the colours between the rows, so each red
                // point faces an ivory one, as on the large board.
                const bool red = (i + row) % 2 == 0;
                QPainterPath tri;
                const double base = row == 0 ? 0.08 : 0.92;
                const double apex = row == 0 ? 0.45 : 0.55;
                tri.moveTo(px, base);
                tri.lineTo(px + pw, base);
                tri.lineTo(px + pw / 2, apex);
                tri.closeSubpath();
                p.setBrush(red ? kPointRed : kPointIvory);
                p.drawPath(tri);
            }
        }
    }
    // Positions are checker centres on the unit board. The x of 0.09 is close to the middle of the
    // first point, 0.06 + 0.034, and stacked checkers are 0.11 apart, twice the vertical radius
    // used below, so they just touch.
    const struct
    {
        double x, y;
        bool red;
    } checkers[] = {{0.09, 0.14, false}, {0.09, 0.25, false}, {0.30, 0.86, true}, {0.30, 0.75, true},
                    {0.64, 0.14, true},  {0.64, 0.25, true},  {0.64, 0.36, true}, {0.88, 0.86, false}};
    for (const auto& c : checkers) {
        const CheckerColours& cc = c.red ? kRed : kWhite;
        p.setPen(QPen(cc.rim, 0.008));
        p.setBrush(cc.base);
        // A width of 0.068 nearly fills a point, which is 0.41 / 6 = 0.0683 wide. The radii differ
        // because the two sides of the unit square are scaled differently.
        p.drawEllipse(QPointF(c.x, c.y), 0.034, 0.055);
    }
    p.end();
    PutMasked(atlas, r, s);
}

void DrawMirelLogo(QImage& atlas, const QRect& r)
{
    // The maker's mark of the About box, transparent around it.
    QImage s = NewScratch(r);
    QPainter p;
    BeginPainter(p, s);
    // The area starts at 0, 0 because the scratch image does; passing r itself would move the mark
    // by the piece's position in the atlas.
    DrawMakerMark(p, QRectF(0, 0, r.width(), r.height()));
    p.end();
    PutMasked(atlas, r, s);
}

// --- scroll bar pieces (copied whole, over light grey) ---------------------------

void FillRect(QImage& atlas, const QRect& r, const QColor& c)
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            atlas.setPixelColor(x, y, c);
}

void DrawArrowButton(QImage& atlas, const QRect& r, bool up, bool pressed)
{
    FillRect(atlas, r, kGrey);
    QPainter p;
    // Begun without BeginPainter so that antialiasing is off for the edges and each line covers
    // exactly one row or column. It is switched on further down for the slanted sides of the
    // arrow.
    p.begin(&atlas);
    const QRect b = r.adjusted(0, 0, -1, -1);
    // Classic raised button: white and grey edges outside, dark grey and black inside.
    p.setPen(pressed ? QColor(128, 128, 128) : QColor(255, 255, 255));
    p.drawLine(b.topLeft(), b.topRight());
    p.drawLine(b.topLeft(), b.bottomLeft());
    p.setPen(pressed ? QColor(255, 255, 255) : QColor(64, 64, 64));
    p.drawLine(b.bottomLeft(), b.bottomRight());
    p.drawLine(b.topRight(), b.bottomRight());
    // The raised button has a second, softer shadow inside the dark edge. The pressed one leaves
    // it out and looks flatter.
    if (!pressed) {
        p.setPen(QColor(128, 128, 128));
        p.drawLine(b.left() + 1, b.bottom() - 1, b.right() - 1, b.bottom() - 1);
        p.drawLine(b.right() - 1, b.top() + 1, b.right() - 1, b.bottom() - 1);
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    // The extra half puts the arrow on a pixel centre: a button 15 wide gives 14 / 2 + 0.5 = 7.5,
    // the middle of its eighth column. When pressed, the arrow moves one pixel right and down with
    // the button.
    const double cx = b.left() + b.width() / 2.0 + 0.5 + (pressed ? 1 : 0);
    const double cy = b.top() + b.height() / 2.0 + 0.5 + (pressed ? 1 : 0);
    QPolygonF arrow;
    if (up)
        arrow << QPointF(cx - 4, cy + 2) << QPointF(cx + 4, cy + 2) << QPointF(cx, cy - 3);
    else
        arrow << QPointF(cx - 4, cy - 2) << QPointF(cx + 4, cy - 2) << QPointF(cx, cy + 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(96, 52, 22));
    p.drawPolygon(arrow);
    p.end();
}

void DrawThumbPiece(QImage& atlas, const QRect& r, int part, const QColor& base, bool grip)
{
    // part 0 top cap, 1 middle (tiled), 2 bottom cap; 15 pixels across.
    FillRect(atlas, r, kGrey);
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const int row = y - r.top();
        int inset = 1;
        // Each cap is rounded by indenting its outermost row by 4 pixels and the next by 2. The
        // middle part keeps an inset of 1 in every row, so repeated copies join without a notch.
        if (part == 0)
            inset = row == 0 ? 4 : row == 1 ? 2 : 1;
        if (part == 2)
            inset = row == r.height() - 1 ? 4 : row == r.height() - 2 ? 2 : 1;
        for (int x = r.left() + inset; x <= r.right() - inset; ++x) {
            // Runs from 0 at the left to 1 at the right, so the brightness falls from 1.15 to 0.70
            // across the bar. The width must be more than 1, as it is divided by width - 1.
            const double t = (x - r.left()) / double(r.width() - 1);
            double f = 1.15 - 0.45 * t;
            if (x == r.left() + inset)
                f = 1.35;
            if (x == r.right() - inset)
                f = 0.55;
            // These tests come after the side edges and override them, so the light edge runs
            // round the top cap and the dark edge round the bottom one. In a piece 15 wide, row 1
            // covers columns 2 to 12, and just its end pixels, 2 and 12, take the edge brightness.
            if ((part == 0 && row == 0) || (part == 0 && row == 1 && (x < r.left() + 3 || x > r.right() - 3)))
                f = 1.35;
            if ((part == 2 && row == r.height() - 1) ||
                (part == 2 && row == r.height() - 2 && (x < r.left() + 3 || x > r.right() - 3)))
                f = 0.55;
            atlas.setPixelColor(x, y, Shade(base, f));
        }
    }
    if (part == 1 && grip) {
        // Grip lines in the middle pieces.
        for (int x = r.left() + 4; x <= r.right() - 4; ++x) {
            // A light line directly above a dark one reads as a ridge. The piece must have at
            // least four rows, since rows 2 and 3 are written without a check.
            atlas.setPixelColor(x, r.top() + 2, Shade(base, 1.4));
            atlas.setPixelColor(x, r.top() + 3, Shade(base, 0.6));
        }
    }
}

// --- page pictures (copied whole, over light grey) -------------------------------

void DrawPagePicture(QImage& atlas, const QRect& r, const std::string& name)
{
    FillRect(atlas, r, kGrey);
    QPainter p;
    BeginPainter(p, atlas);
    // Moves the origin to the piece's corner so that the shapes below can use small local
    // coordinates. FillRect has already run with atlas coordinates and is not affected.
    p.translate(r.topLeft());
    const double w = r.width(), h = r.height();
    if (name == "Pirate") {
        // Skull and crossbones.
        p.setPen(QPen(QColor(40, 36, 30), 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 36), QPointF(40, 44));
        p.drawLine(QPointF(8, 44), QPointF(40, 36));
        // The same lines again with a pen of 4 instead of 6, which leaves a dark border 1 pixel
        // wide on each side of the bones.
        p.setPen(QPen(QColor(246, 240, 224), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 36), QPointF(40, 44));
        p.drawLine(QPointF(8, 44), QPointF(40, 36));
        p.setPen(QPen(QColor(40, 36, 30), 1.5));
        p.setBrush(QColor(246, 240, 224));
        p.drawEllipse(QRectF(11, 4, 26, 24));
        p.drawRoundedRect(QRectF(17, 22, 14, 11), 3, 3);
        p.setBrush(QColor(30, 26, 22));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(19, 16), 4, 4.5);
        p.drawEllipse(QPointF(29, 16), 4, 4.5);
        QPolygonF nose({QPointF(24, 20), QPointF(22, 25), QPointF(26, 25)});
        p.drawPolygon(nose);
    } else if (name == "DontForget") {
        // A note pinned up, with a string tied in a bow.
        p.setPen(QPen(QColor(120, 100, 40), 1));
        p.setBrush(QColor(255, 240, 130));
        p.drawRect(QRectF(7, 8, 34, 34));
        p.setPen(QPen(QColor(90, 90, 140), 1.5));
        // The lines lie at heights 18, 24, 30 and 36. The last one ends at 26 instead of 36, short
        // of the bow, which begins at 29.
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(12, 18 + i * 6), QPointF(36 - (i == 3 ? 10 : 0), 18 + i * 6));
        p.setPen(QPen(QColor(60, 10, 10), 1));
        p.setBrush(QColor(210, 30, 30));
        p.drawEllipse(QPointF(24, 9), 4, 4);
        p.setPen(QPen(QColor(200, 30, 40), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(29, 30, 9, 7));
        p.drawEllipse(QRectF(38, 30, 8, 7));
        p.drawLine(QPointF(38, 36), QPointF(34, 44));
        p.drawLine(QPointF(38, 36), QPointF(43, 45));
    } else if (name == "BrokenHeart") {
        QPainterPath heart;
        // Starts at the lower tip and goes round the left half to the notch, then down the right
        // half. The control points mirror each other about the middle, such as 0.05 with 0.95 and
        // 0.42 with 0.58, so a change on one side needs its counterpart.
        heart.moveTo(w / 2, h * 0.9);
        heart.cubicTo(w * 0.05, h * 0.55, w * 0.05, h * 0.12, w * 0.3, h * 0.12);
        heart.cubicTo(w * 0.42, h * 0.12, w / 2, h * 0.22, w / 2, h * 0.3);
        heart.cubicTo(w / 2, h * 0.22, w * 0.58, h * 0.12, w * 0.7, h * 0.12);
        heart.cubicTo(w * 0.95, h * 0.12, w * 0.95, h * 0.55, w / 2, h * 0.9);
        QRadialGradient g(QPointF(w * 0.35, h * 0.3), w * 0.6);
        g.setColorAt(0, QColor(255, 110, 110));
        g.setColorAt(1, QColor(160, 10, 20));
        p.setPen(QPen(QColor(90, 0, 10), 1.5));
        p.setBrush(g);
        p.drawPath(heart);
        p.setPen(QPen(kGrey, 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        QPolygonF crack({QPointF(w / 2, h * 0.3), QPointF(w * 0.44, h * 0.45), QPointF(w * 0.56, h * 0.58),
                         QPointF(w * 0.46, h * 0.72), QPointF(w / 2, h * 0.9)});
        p.drawPolyline(crack);
    } else if (name == "Interrogation") {
        // A magnifying glass over a question.
        p.setPen(QPen(QColor(70, 40, 16), 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(30, 30), QPointF(43, 43));
        p.setPen(QPen(QColor(60, 60, 70), 3));
        p.setBrush(QColor(210, 230, 250));
        // Drawn after the handle to cover its inner end: that end is about 14.1 from the lens
        // centre and the lens has a radius of 15. The text box below is centred on the same point,
        // 20, 20.
        p.drawEllipse(QPointF(20, 20), 15, 15);
        DrawCentredText(p, QRectF(6, 6, 28, 28), "?", 24, QColor(20, 60, 160));
    } else if (name == "Ok") {
        QRadialGradient g(QPointF(18, 16), 30);
        g.setColorAt(0, QColor(120, 220, 110));
        g.setColorAt(1, QColor(20, 120, 30));
        p.setPen(QPen(QColor(10, 70, 16), 1.5));
        p.setBrush(g);
        p.drawEllipse(QRectF(3, 3, w - 6, h - 6));
        p.setPen(QPen(QColor(255, 255, 255), 5.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(13, 25), QPointF(21, 33), QPointF(35, 15)}));
    } else if (name == "Shazam") {
        QPolygonF bolt({QPointF(28, 2), QPointF(10, 27), QPointF(22, 27), QPointF(16, 46), QPointF(38, 18),
                        QPointF(26, 18), QPointF(34, 2)});
        QLinearGradient g(0, 0, 0, h);
        g.setColorAt(0, QColor(255, 250, 160));
        g.setColorAt(1, QColor(250, 170, 10));
        p.setPen(QPen(QColor(140, 70, 0), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(g);
        p.drawPolygon(bolt);
    }
    p.end();
}

// A rounded wooden button with a glyph on it.
void DrawPageButton(QImage& atlas, const QRect& r, const std::string& name)
{
    FillRect(atlas, r, kGrey);
    QPainter p;
    BeginPainter(p, atlas);
    p.translate(r.topLeft());
    const double w = r.width(), h = r.height();
    const QRectF body(1.5, 1.5, w - 3, h - 3);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(190, 126, 70));
    g.setColorAt(0.5, QColor(140, 82, 38));
    g.setColorAt(1, QColor(96, 52, 22));
    p.setPen(QPen(QColor(60, 30, 10), 1.5));
    p.setBrush(g);
    p.drawRoundedRect(body, h * 0.3, h * 0.3);
    p.setPen(QPen(QColor(236, 190, 140, 160), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(body.adjusted(2, 2, -2, -2), h * 0.25, h * 0.25);
    const QColor ink(252, 240, 214);
    const double cx = w / 2, cy = h / 2;
    p.setPen(Qt::NoPen);
    // Pen and brush are set here for glyphs that are plain filled shapes. Branches that need an
    // outline or other colours set their own.
    p.setBrush(ink);
    if (name == "PlayBackgammonButton") {
        p.setPen(QPen(kRed.rim, 1));
        p.setBrush(kRed.base);
        // All measures follow the height, so the checkers stay round at any width. For h = 40 the
        // red one spans 14.8 to 34.8 and the white one 25.2 to 45.2, overlapping it. The text box
        // starts at 46, just past both.
        p.drawEllipse(QPointF(h * 0.62, cy), h * 0.25, h * 0.25);
        p.setBrush(kWhite.base);
        p.setPen(QPen(kWhite.rim, 1));
        p.drawEllipse(QPointF(h * 0.88, cy), h * 0.25, h * 0.25);
        DrawCentredText(p, QRectF(h * 1.15, 0, w - h * 1.3, h), "Play Backgammon", h * 0.36, ink,
                        QColor(60, 30, 10), 2);
    } else if (name == "HomeButton") {
        QPolygonF house({QPointF(cx, cy - 11), QPointF(cx + 11, cy), QPointF(cx + 7, cy),
                         QPointF(cx + 7, cy + 10), QPointF(cx + 2, cy + 10), QPointF(cx + 2, cy + 4),
                         QPointF(cx - 2, cy + 4), QPointF(cx - 2, cy + 10), QPointF(cx - 7, cy + 10),
                         QPointF(cx - 7, cy), QPointF(cx - 11, cy)});
        p.drawPolygon(house);
    } else if (name == "BackwardsButton" || name == "ForwardsButton") {
        // The sign mirrors one outline about the centre: the tip lies at cx + 11 for forwards and
        // at cx - 11 for backwards, and the shaft follows on the other side.
        const double d = name == "ForwardsButton" ? 1 : -1;
        QPolygonF arrow({QPointF(cx + d * 11, cy), QPointF(cx + d * 1, cy - 10), QPointF(cx + d * 1, cy - 4),
                         QPointF(cx - d * 10, cy - 4), QPointF(cx - d * 10, cy + 4),
                         QPointF(cx + d * 1, cy + 4), QPointF(cx + d * 1, cy + 10)});
        p.drawPolygon(arrow);
    } else if (name == "RefreshButton") {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ink, 3.5, Qt::SolidLine, Qt::FlatCap));
        // The arc runs anticlockwise from 60 to 340 degrees and leaves a gap of 80 degrees on the
        // right. Flat caps end it exactly there, so that no stub reaches past the arrowhead.
        p.drawArc(QRectF(cx - 9, cy - 9, 18, 18), 60 * 16, 280 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        const double a = 60 * 3.14159 / 180;
        // The arrowhead sits where the arc begins, at 60 degrees on the radius of 9, about 4.5
        // right of and 7.8 above the centre. The sine is subtracted because image rows count
        // downwards.
        const QPointF tip(cx + 9 * std::cos(a), cy - 9 * std::sin(a));
        p.drawPolygon(QPolygonF({tip + QPointF(-7, -3), tip + QPointF(3, -6), tip + QPointF(1, 5)}));
    }
    p.end();
}

} // namespace

QImage DrawAtlas()
{
    QImage atlas(kAtlasWidth, kAtlasHeight, QImage::Format_RGB32);
    // A new QImage has undefined contents, so the fill gives the space between pieces a fixed
    // colour and keeps the output the same from run to run. It also leaves a forgotten piece in
    // one plain colour, which the check in main detects.
    atlas.fill(kGrey);

    for (int half = 0; half < 2; ++half) {
        const bool isHalf = half == 1;
        auto rect = [&](const char* name, int frame = 0) {
            return isHalf ? Half(name, frame) : Main(name, frame);
        };
        // Scales line widths, shadows and small offsets. The size of a piece comes from its
        // rectangle in the table and is not affected by this factor.
        const double scale = isHalf ? 0.6 : 1.0;
        DrawStrip(atlas, rect("Top1"), true);
        DrawStrip(atlas, rect("Bottom1"), false);
        DrawBar(atlas, rect("Bar1"), true, scale);
        DrawBar(atlas, rect("Bar2"), false, scale);
        // The number also sets the colour: PointDown 1, 3 and 5 are red, and so are PointUp 2, 4
        // and 6. The other six are ivory.
        for (int n = 1; n <= 6; ++n) {
            const std::string down = "PointDown" + std::to_string(n);
            const std::string up = "PointUp" + std::to_string(n);
            // Neighbours alternate, and the points facing each other differ.
            DrawPoint(atlas, rect(down.c_str()), true, n % 2 == 1, scale);
            DrawPoint(atlas, rect(up.c_str()), false, n % 2 == 0, scale);
        }
        DrawCentre(atlas, rect("Centre1"));
        for (const char* tray : {"Off1", "Off2", "DummyOff1", "DummyOff2"})
            DrawTray(atlas, rect(tray), scale);
        DrawChecker(atlas, rect("Counter1"), kRed);
        DrawChecker(atlas, rect("Counter2"), kWhite);
        DrawCounterOff(atlas, rect("CounterOff1"), kRed);
        DrawCounterOff(atlas, rect("CounterOff2"), kWhite);
    }

    // From here on each piece is taken from the main table alone, so none of them has a half-size
    // version drawn.
    DrawShadowChecker(atlas, Main("ShadowCounter1"), kRed);
    DrawShadowChecker(atlas, Main("ShadowCounter2"), kWhite);
    for (int v = 0; v < 7; ++v)
        DrawDie(atlas, Main("Dice", v), v + 1);
    // Frame v shows 2 shifted left by v, which gives 2, 4, 8, 16, 32 and 64 in frame order.
    for (int v = 0; v < 6; ++v)
        DrawCube(atlas, Main("Cube", v), 2 << v);
    DrawDomino(atlas, Main("Domino"));
    for (int v = 0; v < 6; ++v)
        DrawDominoFace(atlas, Main("DominoFace", v), v + 1);

    DrawQuestionMark(atlas, Main("QuestionMark"));
    DrawExclaim(atlas, Main("Exclaim"));
    DrawHappyFace(atlas, Main("HappyFace"));
    DrawAngledBoard(atlas, Main("AngledBoard"));
    DrawMirelLogo(atlas, Main("MirelLogo"));

    for (int v = 0; v < 2; ++v) {
        // Frame 0 is the raised button and frame 1 the pressed one.
        DrawArrowButton(atlas, Main("DownButton", v), false, v == 1);
        DrawArrowButton(atlas, Main("UpButton", v), true, v == 1);
    }
    // The number serves both as the frame in the table and as the shape to draw, so the three
    // frames must stay in the order top cap, middle, bottom cap.
    for (int part = 0; part < 3; ++part) {
        DrawThumbPiece(atlas, Main("Scroll", part), part, QColor(150, 90, 44), true);
        DrawThumbPiece(atlas, Main("ScrollSelected", part), part, QColor(196, 128, 64), true);
        // Without a page to scroll the whole track shows a plain, quiet bar.
        DrawThumbPiece(atlas, Main("ScrollInactive", part), part, QColor(172, 172, 172), false);
    }

    // Each name is both the key in the table and the text that selects a branch in the drawing
    // function. A page picture whose name matches no branch stays plain grey, so a new one needs
    // an entry in the table, in this list and in DrawPagePicture.
    for (const char* name : {"Pirate", "DontForget", "BrokenHeart", "Interrogation", "Ok", "Shazam"})
        DrawPagePicture(atlas, Main(name), name);
    for (const char* name :
         {"PlayBackgammonButton", "HomeButton", "BackwardsButton", "ForwardsButton", "RefreshButton"})
        DrawPageButton(atlas, Main(name), name);
    return atlas;
}
