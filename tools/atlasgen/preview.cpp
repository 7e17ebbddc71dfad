/*
 * Paints a sheet for judging the atlas art by eye: four boards of different sizes, three scroll
 * bars and the atlas itself. DrawPreview makes the sheet and sets up a BoardPreview for each
 * board, which derives its measures from the size given and copies pieces through Blit. Later
 * pieces cover earlier ones, so points must come before checkers and trays before the checkers
 * borne off. BoardPreview only refers to the atlas and the sheet, so both must outlive it.
 */
#include "tools/atlasgen/preview.h"

#include <QPainter>

#include <span>
#include <string>

#include "resources/atlas_table.h"

namespace {

// Nearest-pixel stretch of an atlas piece; masked pieces leave pure black out.
void Blit(QImage& target, const QImage& atlas, const AtlasRect& src, int x, int y, int w, int h, bool masked)
{
    // Without this test a piece of no size would still be sampled at its corner and smear one
    // colour over the target.
    if (w <= 0 || h <= 0 || src.width <= 0 || src.height <= 0)
        return;
    for (int dy = 0; dy < h; ++dy) {
        // Multiplying first keeps the fraction: a piece 40 high drawn 20 high reads rows 0, 2, 4
        // up to 38. As dy stays below h, the row stays inside the piece.
        const int sy = src.y + dy * src.height / h;
        for (int dx = 0; dx < w; ++dx) {
            const int sx = src.x + dx * src.width / w;
            const QRgb c = atlas.pixel(sx, sy);
            if (masked && (c & 0xFFFFFF) == 0)
                continue;
            if (x + dx >= 0 && y + dy >= 0 && x + dx < target.width() && y + dy < target.height())
                target.setPixel(x + dx, y + dy, c);
        }
    }
}

struct BoardPreview
{
    std::span<const AtlasPiece> pieces;
    const QImage& atlas;
    QImage& target;
    bool centredStacks;
    bool labels = false;

    AtlasRect R(const std::string& name, int frame = 0) const { return AtlasFrame(pieces, name, frame); }

    void Draw(int x0, int y0, int width, int height)
    {
        // The layout with reverse orientation on, not flipped: the upper row holds
        // points 12-23 from the left, the lower row 11 down to 0; the trays are right.
        const int B = std::max(1, width / 32);
        // Dividing by 5 before doubling makes P even, so M is exactly two rows of points and a gap
        // of half a row. At 640 by 480, B is 20, P 176, M 440, G 17 and L 40. The 15 columns are a
        // tray, six points, the bar, six points and a tray.
        const int P = ((height - 2 * B) / 5) * 2;
        const int M = (5 * P) / 2;
        const int G = P / 10;
        const int T = y0 + B;
        const int L = (width - 2 * B) / 15;
        const int X = x0;

        const int counts[24] = {-2, 0, 0, 0, 0, 5, 0, 3, 0, 0, 0, -5, 5, 0, 0, 0, -3, 0, -5, 0, 0, 0, 0, 2};
        // Left edges of the stacks in hundredths of L, by point: 11 at L 40 gives 4 pixels.
        const int offsets[28] = {0,  11, 16, 21, 16, 23, 0,  13, 16, 21, 16, 21, 24, 21,
                                 21, 16, 8,  3,  23, 18, 21, 16, 8,  3,  15, 15, 11, 11};
        for (int slot = 0; slot < 24; ++slot) {
            const int point = slot < 12 ? 12 + slot : slot - 12;
            int column;
            // The lower row runs backwards: slot 12 is point 0 in column 13, slot 23 is point 11
            // in column 1. Column 7 is left for the bar.
            if (slot < 6)
                column = 1 + slot;
            else if (slot < 12)
                column = 8 + slot - 6;
            else if (slot < 18)
                column = 13 - (slot - 12);
            else
                column = 6 - (slot - 18);
            const bool upper = slot < 12;
            const int px = X + column * L;
            const int py = upper ? T : T + M - P;
            // Points 12-17 and 18-23 take PointDown1..6 from the left; 0-5 and 6-11 PointUp6..1.
            const int n = upper ? (point % 6) + 1 : 6 - (point % 6);
            Blit(target, atlas, R((upper ? "PointDown" : "PointUp") + std::to_string(n)), px, py, L, P,
                 false);
            // The painter ends with this block, before Blit writes to the sheet again. Text
            // drawing needs a QGuiApplication to exist.
            if (labels) {
                // Point numbers as the board writes them: white, 10 from the stacking edge.
                QPainter text(&target);
                text.setPen(Qt::white);
                text.setFont(QFont("Liberation Sans", 8));
                const QString number = QString::number(point + 1);
                const int tw = text.fontMetrics().horizontalAdvance(number);
                text.drawText(px + (L - tw) / 2,
                              (upper ? py + 10 : py + P - 20) + text.fontMetrics().ascent(), number);
            }
            // Five checkers must fit in one row, so P can limit their size. At L 40 they are 26
            // wide and five take 130 of 176.
            int cw = L * 65 / 100;
            if (P < 5 * cw)
                cw = P / 5;
            const int count = counts[point] < 0 ? -counts[point] : counts[point];
            const char* picture = counts[point] < 0 ? "Counter2" : "Counter1";
            const int offset = centredStacks ? 50 : offsets[point];
            // A sixth checker would start a new layer on top of the first, 2 pixels further in.
            for (int i = 0; i < count; ++i) {
                const int cx = centredStacks ? px + (L - cw) / 2 : px + L * offset / 100 + (i / 5) * 2;
                const int cy =
                    upper ? py + (i / 5) * 2 + (i % 5) * cw : py + P - cw - (i / 5) * 2 - (i % 5) * cw;
                Blit(target, atlas, R(picture), cx, cy, cw, cw, true);
            }
        }
        // Bars: the upper is bar 25 ("Bar1"), the lower bar 24 ("Bar2").
        const int barX = X + 7 * L;
        // The extra pixel closes a gap left by rounding: at 200 by 160, counted from y0, the upper
        // bar would end with row 77 while the lower one starts at row 79. Where there is no gap,
        // the lower bar covers the extra row.
        Blit(target, atlas, R("Bar1"), barX, T - G, L, P / 4 + P + G + 1, false);
        Blit(target, atlas, R("Bar2"), barX, T + M - P - P / 4, L, P / 4 + P + G, false);
        // Trays right (tray 26 upper), the empty places left.
        const int U = P + G + P / 4;
        Blit(target, atlas, R("DummyOff1"), X + 14 * L, T - G, L, U, false);
        Blit(target, atlas, R("DummyOff2"), X + 14 * L, T - G + U, L, U, false);
        Blit(target, atlas, R("Off2"), X, T - G, L, U, false);
        Blit(target, atlas, R("Off1"), X, T - G + U, L, U, false);
        // A few checkers borne off into each tray.
        const int th = U / 20, tw = L * 67 / 100;
        for (int i = 0; i < 3; ++i)
            Blit(target, atlas, R("CounterOff2"), X + 14 * L + L * 11 / 100, T - G + (i + 1) * th, tw, th,
                 false);
        for (int i = 0; i < 4; ++i)
            Blit(target, atlas, R("CounterOff1"), X + 14 * L + L * 11 / 100,
                 T - G + 2 * U - th - (i + 1) * th, tw, th, false);
        // Strips.
        Blit(target, atlas, R("Centre1"), X + L, T + P, 6 * L, M - 2 * P, false);
        Blit(target, atlas, R("Centre2"), X + 8 * L, T + P, 6 * L, M - 2 * P, false);
        Blit(target, atlas, R("Top1"), X + L, T - G, 6 * L, G, false);
        Blit(target, atlas, R("Top2"), X + 8 * L, T - G, 6 * L, G, false);
        Blit(target, atlas, R("Bottom1"), X + L, T + M, 6 * L, G, false);
        Blit(target, atlas, R("Bottom2"), X + 8 * L, T + M, 6 * L, G, false);
        // Dice 3 and 5 in the right half.
        const int diceY = T + P + (M - 2 * P - L) / 2;
        const int rightX = X + 9 * L + L / 2;
        // Frames count from 0, so face 3 is frame 2 and face 5 is frame 4.
        Blit(target, atlas, R("Dice", 2), rightX, diceY, L, L, false);
        Blit(target, atlas, R("Dice", 4), rightX + 2 * L, diceY, L, L, false);
        // Blank dice on the left.
        const int leftX = X + 2 * L + L / 2;
        Blit(target, atlas, R("Dice", 6), leftX, diceY, L, L, false);
        Blit(target, atlas, R("Dice", 5), leftX + 2 * L, diceY, L, L, false);
        // The centred cube, showing 64.
        const int D = 3 * L / 5;
        const int E = T + P + (M - 2 * P - D) / 2;
        Blit(target, atlas, R("Cube", 5), X + (L - D) / 2 + (L - D) / 4, E, D, D, true);
        // Destination markers.
        const int e = (L * 65 / 100) * 25 / 100;
        Blit(target, atlas, R("ShadowCounter1"), X + 3 * L + L / 2 - e / 2, T + M + G / 2 - e / 2, e, e,
             true);
        Blit(target, atlas, R("Counter1"), X + 4 * L + L / 2 - e / 2, T + M + G / 2 - e / 2, e, e, true);
    }
};

} // namespace

QImage DrawPreview(const QImage& atlas)
{
    QImage target(1100, 1000, QImage::Format_RGB32);
    target.fill(QColor(0xC0, 0xC0, 0xC0));
    BoardPreview full{MainAtlasPieces(), atlas, target, false};
    full.Draw(10, 0, 640, 480);
    BoardPreview medium{MainAtlasPieces(), atlas, target, false, true};
    medium.Draw(660, 0, 420, 320);
    BoardPreview half{HalfAtlasPieces(), atlas, target, true};
    half.Draw(660, 330, 200, 160);
    BoardPreview tiny{HalfAtlasPieces(), atlas, target, true};
    tiny.Draw(880, 330, 150, 120);
    // Scroll bars as the program skins them: buttons at the ends, the thumb from a top
    // cap, tiled middles and a bottom cap, each 15 pixels wide at x 1.
    const auto main = MainAtlasPieces();
    const char* thumbs[] = {"Scroll", "ScrollSelected", "ScrollInactive"};
    for (int bar = 0; bar < 3; ++bar) {
        const int x = 1040 + bar * 20, height = 150, y0 = 332;
        Blit(target, atlas, AtlasFrame(main, "UpButton", bar == 1 ? 1 : 0), x, y0, 16, 16, false);
        Blit(target, atlas, AtlasFrame(main, "DownButton"), x, y0 + height - 16, 16, 16, false);
        // The inactive thumb fills the whole track between the buttons.
        const int top = bar == 2 ? y0 + 16 : y0 + 40, bottom = bar == 2 ? y0 + height - 16 - 7 : y0 + 90;
        Blit(target, atlas, AtlasFrame(main, thumbs[bar], 0), x + 1, top, 15, 7, false);
        // The last tile can run past bottom: with top at 372 it starts at 421, and the cap drawn
        // at 422 then covers the rest.
        for (int y = top + 7; y < bottom; y += 7)
            Blit(target, atlas, AtlasFrame(main, thumbs[bar], 1), x + 1, y, 15, 7, false);
        Blit(target, atlas, AtlasFrame(main, thumbs[bar], 2), x + 1, bottom, 15, 7, false);
    }
    // The whole atlas below, on a dark ground so that transparent black shows.
    QPainter p(&target);
    p.fillRect(QRect(0, 490, 1100, 510), QColor(60, 60, 90));
    p.drawImage(QPoint(10, 490), atlas);
    // The painter must let go of the image before it is returned.
    p.end();
    return target;
}
