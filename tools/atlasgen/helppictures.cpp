/*
 * Paints the help's pictures in code: a title banner, a logo card and a sign for a picture that is
 * missing. DrawHelpPictures calls the three painters and pairs their images with file names. Each
 * painter lays down a pixel background first, then opens a QPainter on the image and adds shapes
 * from back to front, so the order of the calls decides what covers what. The logo itself comes
 * from DrawMakerMark, which takes any painter and area and can thus serve other pictures too. Text
 * is drawn as filled outlines, which lets it be squeezed, shadowed and shaded like other shapes.
 */
#include "tools/atlasgen/helppictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

#include "tools/atlasgen/paint.h"

namespace {

const QColor kTitleIvory(246, 232, 196);
const QColor kTitleShadow(40, 20, 6);

// Copper, from the shadow to the shine.
const QColor kCopperDark(92, 44, 18);
const QColor kCopper(184, 100, 48);
const QColor kCopperLight(240, 178, 118);
const QColor kInkBrown(58, 32, 16);

// A checker seen from above, in the atlas's manner: rim, face, turned ring, highlight.
void PaintChecker(QPainter& p, const QRectF& all, const CheckerColours& c)
{
    // Sizes are fractions of the rectangle, so the checker scales with it, while pens stay at
    // least one pixel wide: at width 40 the rim's pen is 40 / 30 = 1.33 and the face's 40 / 40 =
    // 1. The gradients take their radius from the width, so the rectangle should be square.
    const double w = all.width(), h = all.height();
    // Its shadow on the cloth.
    QRadialGradient shadow(all.center() + QPointF(w * 0.08, h * 0.10), w * 0.56);
    // Inside the first stop the shadow is flat, and that part is mostly hidden by the checker. At
    // width 40 the radius is 22.4, and the fade runs from 17.9 out to 22.4.
    shadow.setColorAt(0.80, QColor(0, 0, 0, 110));
    shadow.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    p.drawEllipse(all.center() + QPointF(w * 0.08, h * 0.10), w * 0.56, h * 0.56);

    QLinearGradient rim(all.topLeft(), all.bottomRight());
    rim.setColorAt(0, Mix(c.base, c.light, 0.3));
    rim.setColorAt(1, c.rim);
    p.setPen(QPen(Shade(c.rim, 0.6), std::max(1.0, w / 30.0)));
    p.setBrush(rim);
    p.drawEllipse(all);
    // The face sits 8% inside the edge, 3.2 pixels at width 40, which leaves the rim showing
    // around it.
    const QRectF face = all.adjusted(w * 0.08, h * 0.08, -w * 0.08, -h * 0.08);
    QRadialGradient g(face.center() - QPointF(w * 0.15, h * 0.15), w * 0.65);
    g.setColorAt(0.0, Mix(c.base, c.light, 0.55));
    g.setColorAt(0.6, c.base);
    g.setColorAt(1.0, Mix(c.base, c.rim, 0.55));
    p.setPen(QPen(Mix(c.base, c.rim, 0.7), std::max(1.0, w / 40.0)));
    p.setBrush(g);
    p.drawEllipse(face);
    const QRectF ring = all.adjusted(w * 0.26, h * 0.26, -w * 0.26, -h * 0.26);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Mix(c.base, c.light, 0.6), std::max(1.0, w / 32.0)));
    // The same ring is stroked twice, light towards the lower right and dark towards the upper
    // left, so it reads as a groove lit from the upper left.
    p.drawEllipse(ring.translated(w * 0.015, h * 0.015));
    p.setPen(QPen(Mix(c.base, c.rim, 0.6), std::max(1.0, w / 32.0)));
    p.drawEllipse(ring.translated(-w * 0.015, -h * 0.015));
    // The highlight goes on last, over the groove. Its gradient reaches full transparency at the
    // ellipse's own radius, so no outline shows.
    const QPointF shine = all.topLeft() + QPointF(w * 0.36, h * 0.32);
    QRadialGradient hl(shine, w * 0.22);
    hl.setColorAt(0, QColor(255, 255, 255, 150));
    hl.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(hl);
    p.drawEllipse(shine, w * 0.22, h * 0.22);
}

// The text as a path in the given font, centred in the rectangle and narrowed to fit it.
QPainterPath FittedText(const QString& text, const QFont& font, const QRectF& rect)
{
    // The text is first laid out at the origin and then measured, so it is centred by its inked
    // outline and not by the font's line height.
    QPainterPath path;
    path.addText(0, 0, font, text);
    QRectF box = path.boundingRect();
    // Text that already fits is not stretched, and the height is left alone in both cases. An
    // outline 240 wide in a rectangle of 210 is scaled by 0.875 across. The box is measured again
    // because scaling about the origin also moves its left edge.
    if (box.width() > rect.width()) {
        QTransform narrow;
        narrow.scale(rect.width() / box.width(), 1.0);
        path = narrow.map(path);
        box = path.boundingRect();
    }
    path.translate(rect.center() - box.center());
    return path;
}

// The font with its letters spread apart by the given number of pixels.
QFont Spaced(QFont font, double spacing)
{
    // The font arrives by value, so the caller's own font keeps its spacing.
    font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return font;
}

QFont SerifFont(double pixelSize)
{
    ArtFont(pixelSize); // makes sure the fonts are loaded
    QFont font("Liberation Serif");
    // Qt wants a whole pixel size above zero, so a tiny request such as 0.28, which rounds to 0,
    // is raised to 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    font.setBold(true);
    // Hinting would bend the letter shapes to the pixel grid, which does not suit outlines that
    // are scaled and moved afterwards.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// --- the welcome banner ------------------------------------------------------------

QImage Banner()
{
    const int width = 300, height = 75;
    QImage image(width, height, QImage::Format_RGB32);
    const QRect all(0, 0, width, height);
    const int frame = 7;
    // The wooden frame takes 7 pixels on each side, leaving a cloth of 286 x 61.
    const QRect cloth = all.adjusted(frame, frame, -frame, -frame);
    FillWood(image, all, true, 11);
    Bevel(image, all, 3, 0.35);
    FillFelt(image, cloth, 5);
    Bevel(image, cloth, 2, 0.45, true);

    QPainter p;
    BeginPainter(p, image);
    // Keeps the points off the cloth's edge. The clip stays in force for the checkers and the
    // title as well.
    p.setClipRect(cloth.adjusted(2, 2, -2, -2));
    // The points reach in from both edges of the cloth, as on the board.
    const double pointWidth = cloth.width() / 12.0;
    // 30% of 61 is 18.3 pixels, so the two rows leave a strip of about 24 free between their tips.
    const double reach = cloth.height() * 0.30;
    for (int i = 0; i < 12; ++i) {
        for (int row = 0; row < 2; ++row) {
            // Adding the row flips the colours, so points facing each other differ: the first is
            // red above and ivory below.
            const bool red = (i + row) % 2 == 0;
            const double x = cloth.left() + i * pointWidth;
            // QRect::bottom() is the last row inside, 67 here, so one more gives the true lower
            // edge at 68.
            const double base = row == 0 ? cloth.top() : cloth.bottom() + 1;
            const double apex = row == 0 ? base + reach : base - reach;
            QPainterPath tri;
            // One pixel off both corners leaves a gap of two between neighbouring points.
            tri.moveTo(x + 1.0, base);
            tri.lineTo(x + pointWidth - 1.0, base);
            tri.lineTo(x + pointWidth / 2, apex);
            tri.closeSubpath();
            const QColor colour = red ? kPointRed : kPointIvory;
            // The gradient follows the triangle from base to apex, so the tips are the darker end
            // in both rows.
            QLinearGradient g(0, base, 0, apex);
            g.setColorAt(0, colour);
            g.setColorAt(1, Shade(colour, 0.82));
            p.setPen(QPen(Shade(colour, 0.6), 0.8));
            p.setBrush(g);
            // Faded into the cloth, so the title stands out.
            p.setOpacity(0.7);
            p.drawPath(tri);
            p.setOpacity(1.0);
        }
    }
    // A stack of two checkers on the left.
    const double d = 40;
    // White goes first, so that red, 14 pixels further right and 4 higher, lies on top of it.
    PaintChecker(p, QRectF(14, 19, d, d), kWhite);
    PaintChecker(p, QRectF(28, 15, d, d), kRed);

    // The title, in ivory with a dark edge and a drop shadow.
    const QRectF titleRect(76, 10, width - 76 - 14, height - 20);
    // The rectangle runs from x 76 to 286, clear of the red checker, which ends at 68. A wider
    // title is narrowed to these 210 pixels.
    const QPainterPath title = FittedText("Varnley Backgammon", SerifFont(27), titleRect);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 120));
    p.drawPath(title.translated(1.6, 1.8));
    // The outline is stroked before the fill, which then covers its inner half and leaves about
    // 1.2 pixels of dark edge outside the letters.
    p.setPen(QPen(kTitleShadow, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(title);
    QLinearGradient fill(0, titleRect.top() + 12, 0, titleRect.bottom() - 12);
    fill.setColorAt(0, QColor(255, 248, 226));
    fill.setColorAt(1, Mix(kTitleIvory, kPointIvory, 0.8));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(title);
    // Ended by hand because the image is returned while the painter is still in scope.
    p.end();
    return image;
}

// --- the maker's logo ---------------------------------------------------------------

// A finch in profile, facing right, in a unit square.
QPainterPath FinchShape()
{
    // The y axis points down, as in the painter, and every segment starts where the one before it
    // ended. Closing the path joins the beak back to the crown.
    QPainterPath body;
    body.moveTo(0.84, 0.27);                          // crown
    body.cubicTo(0.78, 0.16, 0.60, 0.16, 0.56, 0.30); // forehead over to the nape
    body.cubicTo(0.44, 0.38, 0.34, 0.48, 0.30, 0.58); // the back
    body.lineTo(0.06, 0.80);                          // upper edge of the tail
    body.lineTo(0.12, 0.88);                          // its tip
    body.lineTo(0.38, 0.72);                          // under the tail
    body.cubicTo(0.52, 0.76, 0.70, 0.70, 0.76, 0.56); // the belly
    body.cubicTo(0.80, 0.48, 0.82, 0.44, 0.82, 0.40); // the breast up to the throat
    body.lineTo(0.95, 0.36);                          // the lower half of the beak
    body.lineTo(0.86, 0.29);                          // its upper half
    body.closeSubpath();
    return body;
}

// Uses the same unit square as the finch, so one transform places both. Moving a point of the body
// may mean moving the wing too.
QPainterPath WingShape()
{
    QPainterPath wing;
    wing.moveTo(0.60, 0.40);
    wing.cubicTo(0.52, 0.40, 0.38, 0.52, 0.28, 0.66);
    wing.cubicTo(0.42, 0.64, 0.58, 0.60, 0.66, 0.50);
    wing.cubicTo(0.68, 0.46, 0.66, 0.40, 0.60, 0.40);
    wing.closeSubpath();
    return wing;
}

// Expects a square disc, since radius and scale come from the width alone. Most parts scale with
// it, but several pen widths are fixed, so those lines look heavier on a small medallion.
void DrawMedallion(QPainter& p, const QRectF& disc)
{
    const double r = disc.width() / 2;
    // The copper rim.
    QLinearGradient rim(disc.topLeft(), disc.bottomRight());
    rim.setColorAt(0.0, kCopperLight);
    rim.setColorAt(0.45, kCopper);
    rim.setColorAt(1.0, kCopperDark);
    p.setPen(QPen(Shade(kCopperDark, 0.7), 1.2));
    p.setBrush(rim);
    p.drawEllipse(disc);
    // The field: the board's cloth.
    const QRectF field = disc.adjusted(r * 0.12, r * 0.12, -r * 0.12, -r * 0.12);
    QRadialGradient cloth(field.center() - QPointF(r * 0.2, r * 0.25), r);
    cloth.setColorAt(0.0, QColor(44, 116, 74));
    cloth.setColorAt(1.0, QColor(18, 58, 36));
    p.setPen(QPen(kCopperDark, 1.2));
    p.setBrush(cloth);
    p.drawEllipse(field);

    // The branch runs from -0.05 to 1.05 of the field, past both sides, and the clip trims it at
    // the rim. Restoring drops the clip again before the bird is drawn.
    p.save();
    p.setClipPath([&] {
        QPainterPath clip;
        clip.addEllipse(field);
        return clip;
    }());
    // A branch across the lower part, with a leaf.
    const double s = field.width();
    const QPointF o = field.topLeft();
    // Turns fractions of the field into painter coordinates: (0.5, 0.5) is its centre.
    const auto at = [&](double x, double y) { return o + QPointF(x * s, y * s); };
    QPainterPath branch;
    branch.moveTo(at(-0.05, 0.80));
    branch.cubicTo(at(0.30, 0.70), at(0.60, 0.74), at(1.05, 0.62));
    p.setPen(QPen(QColor(70, 40, 18), s * 0.05, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(branch);
    QPainterPath leaf;
    leaf.moveTo(at(0.78, 0.68));
    leaf.cubicTo(at(0.84, 0.56), at(0.96, 0.54), at(1.00, 0.52));
    leaf.cubicTo(at(0.96, 0.62), at(0.88, 0.70), at(0.78, 0.68));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 170, 80));
    p.drawPath(leaf);
    p.restore();

    // The finch on the branch, in copper.
    const QRectF birdBox(field.left() + s * 0.10, field.top() + s * 0.14, s * 0.78, s * 0.78);
    QTransform toBox;
    // Qt applies the later call to the points first, so they are scaled and then moved. With a box
    // at 10 that is 50 wide, 0.5 becomes 25 and then 35; in the other order the offset would be
    // scaled too.
    toBox.translate(birdBox.left(), birdBox.top());
    toBox.scale(birdBox.width(), birdBox.height());
    // Legs first, so the body covers their tops.
    p.setPen(QPen(QColor(50, 26, 10), s * 0.025, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(toBox.map(QPointF(0.54, 0.70)), toBox.map(QPointF(0.50, 0.82)));
    p.drawLine(toBox.map(QPointF(0.62, 0.68)), toBox.map(QPointF(0.60, 0.80)));
    const QPainterPath bird = toBox.map(FinchShape());
    QLinearGradient plumage(birdBox.topLeft(), birdBox.bottomLeft());
    plumage.setColorAt(0.0, kCopperLight);
    plumage.setColorAt(0.55, kCopper);
    plumage.setColorAt(1.0, Mix(kCopper, kCopperDark, 0.5));
    p.setPen(QPen(kCopperDark, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(plumage);
    p.drawPath(bird);
    // The wing, darker, with a light edge.
    p.setPen(QPen(Mix(kCopperLight, Qt::white, 0.3), 0.9));
    p.setBrush(Mix(kCopper, kCopperDark, 0.55));
    p.drawPath(toBox.map(WingShape()));
    // The beak, pale.
    QPainterPath beak;
    // Lies over the beak that is part of the body's outline and shares its tip at (0.95, 0.36), so
    // the two must change together.
    beak.moveTo(0.83, 0.30);
    beak.lineTo(0.95, 0.36);
    beak.lineTo(0.82, 0.40);
    beak.closeSubpath();
    p.setPen(QPen(kCopperDark, 0.8));
    p.setBrush(QColor(236, 212, 160));
    p.drawPath(toBox.map(beak));
    // The eye.
    const QPointF eye = toBox.map(QPointF(0.73, 0.28));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 12, 6));
    p.drawEllipse(eye, s * 0.032, s * 0.032);
    p.setBrush(QColor(255, 250, 236));
    p.drawEllipse(eye - QPointF(s * 0.010, s * 0.010), s * 0.010, s * 0.010);

    // A little shine on the rim.
    QRadialGradient shine(disc.topLeft() + QPointF(r * 0.55, r * 0.45), r * 0.5);
    shine.setColorAt(0, QColor(255, 255, 255, 90));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    QPainterPath ring;
    // Two nested ellipses in one path leave the inner one empty under the default odd-even fill,
    // so the shine falls on the rim and not on the bird.
    ring.addEllipse(disc);
    ring.addEllipse(field);
    p.drawPath(ring);
}

QImage MakerLogo()
{
    const int width = 200, height = 150;
    QImage image(width, height, QImage::Format_RGB32);
    // A warm paper card, a shade darker towards its edges.
    const QColor paper(250, 244, 230);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The offsets are fractions of the card measured from its centre. In a corner the
            // squares add up to 0.5, times 2.2 is 1.1, cut to 1, which darkens the paper by the
            // full 7%; halfway along a side it is 0.55, or about 4%.
            const double dx = (x - width / 2.0) / width, dy = (y - height / 2.0) / height;
            const double edge = std::min(1.0, (dx * dx + dy * dy) * 2.2);
            const double grain = (ValueNoise(x * 0.15, y * 0.15, 21) - 0.5) * 0.03;
            image.setPixelColor(x, y, Shade(paper, 1.0 - edge * 0.07 + grain));
        }
    }
    QPainter p;
    BeginPainter(p, image);
    // A thin copper line round the card.
    p.setPen(QPen(kCopper, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(4.5, 4.5, width - 9.0, height - 9.0), 8, 8);
    // This area is 176 x 130, the size the mark is designed for, so it is drawn unscaled.
    DrawMakerMark(p, QRectF(12, 10, width - 24, 130));
    p.end();
    return image;
}

// --- the stand-in for a missing picture ---------------------------------------------

QImage BrokenPicture()
{
    const int side = 32;
    QImage image(side, side, QImage::Format_RGB32);
    const QRect all(0, 0, side, side);
    image.fill(QColor(0xC0, 0xC0, 0xC0));
    Bevel(image, all, 2, 0.3);
    // The empty picture inside the frame.
    const QRect inner = all.adjusted(4, 4, -4, -4);
    // Both bounds are inclusive because bottom() and right() name the last pixel inside: 4 to 27,
    // 24 pixels each way.
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x)
            image.setPixelColor(x, y, QColor(244, 244, 240));
    Bevel(image, inner.adjusted(-1, -1, 1, 1), 1, 0.3, true);
    QPainter p;
    BeginPainter(p, image);
    // Going through QRectF first makes the far edge 28 and not 27, so the cross spans 8 to 24 and
    // its round ends stay within the pale field.
    const QRectF cross = QRectF(inner).adjusted(4, 4, -4, -4);
    // Both dark strokes come before either red one; otherwise the second dark stroke would cut
    // across the first red one. The narrower red leaves (4.6 - 3.0) / 2 = 0.8 pixels of dark edge.
    p.setPen(QPen(QColor(120, 10, 10), 4.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(cross.topLeft(), cross.bottomRight());
    p.drawLine(cross.topRight(), cross.bottomLeft());
    p.setPen(QPen(QColor(214, 30, 26), 3.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(cross.topLeft(), cross.bottomRight());
    p.drawLine(cross.topRight(), cross.bottomLeft());
    p.end();
    return image;
}

} // namespace

// The painter must already be open. Its pen and brush are left changed, so a caller that goes on
// drawing has to set its own.
void DrawMakerMark(QPainter& p, const QRectF& area)
{
    // Drawn for an area of 176 x 130, scaled to the one given.
    const double k = std::min(area.width() / 176.0, area.height() / 130.0);
    // The smaller ratio keeps the proportions, and the spare room is split evenly: an area of 352
    // x 130 gives k = 1 and 88 free on both sides.
    const QRectF a(area.center().x() - 88 * k, area.center().y() - 65 * k, 176 * k, 130 * k);
    DrawMedallion(p, QRectF(a.center().x() - 42 * k, a.top(), 84 * k, 84 * k));

    // The name.
    const QPainterPath name =
        FittedText("Copperfinch", SerifFont(28 * k), QRectF(a.left(), a.top() + 86 * k, a.width(), 28 * k));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 30, 10, 70));
    p.drawPath(name.translated(1.0 * k, 1.2 * k));
    QLinearGradient copper(0, a.top() + 90 * k, 0, a.top() + 112 * k);
    copper.setColorAt(0.0, Mix(kCopper, kCopperLight, 0.4));
    copper.setColorAt(0.6, kCopper);
    copper.setColorAt(1.0, kCopperDark);
    p.setPen(QPen(kCopperDark, 0.8 * k));
    p.setBrush(copper);
    p.drawPath(name);
    // Rules either side of the second word.
    const QPainterPath studio =
        FittedText("STUDIO", Spaced(ArtFont(11 * k), 3.0 * k),
                   QRectF(a.left() + 28 * k, a.top() + 116 * k, a.width() - 56 * k, 14 * k));
    // The lines are placed from the measured word, so the gaps of 8 follow its real width. Even at
    // the widest the word starts at 28, which leaves a line from 14 to 20 at k = 1.
    const QRectF box = studio.boundingRect();
    p.setPen(QPen(kCopper, 1.0 * k));
    p.drawLine(QPointF(a.left() + 14 * k, box.center().y()), QPointF(box.left() - 8 * k, box.center().y()));
    p.drawLine(QPointF(box.right() + 8 * k, box.center().y()), QPointF(a.right() - 14 * k, box.center().y()));
    p.setPen(Qt::NoPen);
    p.setBrush(kInkBrown);
    p.drawPath(studio);
}

std::vector<NamedImage> DrawHelpPictures()
{
    // The names carry their file extensions. The last picture is converted to 24-bit colour here,
    // while the other two stay in the 32-bit format they were painted in.
    return {
        {"vbanner.jpg", Banner()},
        {"mirel.jpg", MakerLogo()},
        {"broken.bmp", BrokenPicture().convertToFormat(QImage::Format_RGB888)},
    };
}
