/*
 * Lays out a board and draws it on a window or into another device context, such as that of a
 * page. BuildGraphics makes the pictures, from the atlas or as plain shapes, and gives the points
 * their stacking edges and offsets; a layout then computes the rectangles that Redraw and Paint
 * fill. Pictures are chosen for one orientation, so a reversed or flipped board needs new ones,
 * which DoLayout checks for. The drawer also records where the dice and cube stand on the window,
 * and RestoreBoardUnder relies on that record when it repairs an area.
 */
#include "bg/ui/boarddrawer.h"

#include <algorithm>
#include <string>

#include "bg/board/cube.h"
#include "common/bitmapdraw.h"
#include "common/flexivp.h"
#include "common/graphics.h"
#include "common/helpers.h"
#include "platform/dc.h"

using platform::Color;
using platform::Rect;

namespace {

// Stack offsets in percent of a point's width, by point index; the second row for a
// flipped board.
constexpr int32_t kStackOffsets[2][kPointCount] = {
    {0,  11, 16, 21, 16, 23, 0,  13, 16, 21, 16, 21, 24, 21,
     21, 16, 8,  3,  23, 18, 21, 16, 8,  3,  15, 15, 11, 11},
    {21, 16, 21, 16, 13, 0, 23, 16, 21, 16, 11, 0,  3,  8,
     16, 21, 18, 23, 3,  8, 16, 21, 21, 24, 15, 15, 31, 31},
};

// Colours of the board of shapes.
constexpr Color kLightPoint(211, 182, 142);
constexpr Color kDarkPoint(207, 134, 67);
constexpr Color kWood(138, 69, 16);
constexpr Color kStrip(255, 166, 77);

// An area that holds the whole board wherever it stands.
constexpr Rect kEverywhere(INT32_MIN / 2, INT32_MIN / 2, INT32_MAX / 2, INT32_MAX / 2);

Rect RectOf(int32_t x, int32_t y, int32_t width, int32_t height)
{
    return Rect(x, y, x + width, y + height);
}

// The screen column (0-14) of point slot 0-23.
int SlotColumn(int slot)
{
    // The slots run left to right along the upper row and back along the lower one: slot 0 is
    // column 1, slot 11 column 13, slot 12 column 13 again and slot 23 column 1. Column 7 is left
    // for the bar, columns 0 and 14 for the trays and the empty places.
    if (slot < 6)
        return 1 + slot;
    if (slot < 12)
        return 8 + (slot - 6);
    if (slot < 18)
        return 13 - (slot - 12);
    return 6 - (slot - 18);
}

// The stacking direction a stack has for the orientation drawn: the upper row and the
// upper bar and tray stack from the top edge.
bool StacksFromTop(uint32_t index, bool reversed)
{
    return Point(index, reversed).IsTop();
}

// Point has no setter for its stacking edge: give it a fresh point with the wanted
// edge and everything else it had.
void SetStackEdge(Point& point, bool top)
{
    if (point.IsTop() == top)
        return;
    const uint32_t index = point.GetIndex();
    // Which orientation gives the wanted edge depends on the index, so one is tried and then the
    // other.
    Point fresh(index, false);
    if (fresh.IsTop() != top)
        fresh = Point(index, true);
    // The assignment at the end replaces the whole point. A property that is not carried over here
    // would be lost whenever the edge changes.
    fresh.SetPainter(point.GetPainter());
    fresh.SetDrawing(point.IsDrawing());
    fresh.SetLabel(point.HasLabel());
    fresh.SetStackOffset(point.GetStackOffset());
    fresh.SetRect(point.X(), point.Y(), point.Width(), point.Height());
    fresh.Set(point.GetColour(), point.GetCount());
    fresh.SetLifted(point.IsLifted());
    point = fresh;
}

std::unique_ptr<BoardCube> MakeDrawnCube(Board&)
{
    return std::make_unique<Cube>(nullptr, nullptr);
}

} // namespace

BoardDrawer::BoardDrawer(Board& drawnBoard, FlexiViewPort* drawingWindow, GraphicsLoader* pictureAtlas)
    : board(drawnBoard), window(drawingWindow), atlas(pictureAtlas)
{
    board.SetPainter(this);
}

BoardDrawer::~BoardDrawer()
{
    // Another drawer may have become the board's painter since, and that one must stay registered.
    if (board.GetPainter() == this)
        board.SetPainter(nullptr);
}

bool BoardDrawer::OnWindow() const
{
    return window != nullptr && picturesMade && board.GetMode() != BoardLogical;
}

// ---- pictures

BitmapDraw* BoardDrawer::Picture(const char* name, int variant, bool masked)
{
    // A piece the atlas lacks draws nothing rather than a stray corner of the atlas.
    if (!atlas || !atlas->Has(name, variant))
        return nullptr;
    // The vector owns the pictures, while the arrays by kind hold plain pointers to them. Growing
    // the vector moves only the owners, so pointers handed out earlier stay valid.
    pictures.push_back(std::make_unique<BitmapDraw>(window, atlas, name, variant));
    BitmapDraw* picture = pictures.back().get();
    if (masked)
        picture->MakeMask();
    return picture;
}

BitmapDraw* BoardDrawer::Shape(Color face, Color background, Color pen, int kind, bool masked)
{
    pictures.push_back(BitmapDraw::ForShape(window, face, background, pen, kind));
    BitmapDraw* picture = pictures.back().get();
    if (masked)
        picture->MakeMask();
    return picture;
}

void BoardDrawer::CreatePictures()
{
    // The old pictures go even when the board has become logical; picturesMade then stays false
    // and OnWindow refuses to draw.
    ReleasePictures();
    if (board.GetMode() == BoardLogical)
        return;
    const bool reversed = board.IsReversed();
    const bool flipped = board.IsFlipped();

    if (board.GetMode() == BoardAtlas) {
        // Two lists of six point pictures: list B for points 0-11, list A backwards for
        // points 12-23. The reversed orientation puts 12-23 in the upper row (apex down);
        // a flipped board runs the pictures the other way across.
        const bool downFirst = reversed;
        const bool ascending = flipped;
        BitmapDraw* listA[6];
        BitmapDraw* listB[6];
        for (int n = 0; n < 6; ++n) {
            const int number = ascending ? n + 1 : 6 - n;
            const std::string a = (downFirst ? "PointDown" : "PointUp") + std::to_string(number);
            const std::string b = (downFirst ? "PointUp" : "PointDown") + std::to_string(number);
            listA[n] = Picture(a.c_str(), 0, false);
            listB[n] = Picture(b.c_str(), 0, false);
        }
        // Each list entry serves two points. On a board neither reversed nor flipped, point 0 gets
        // PointDown6, point 11 PointDown1, point 12 PointUp1 and point 17 PointUp6. When flipped,
        // the numbers run the other way and point 0 gets PointDown1.
        for (int i = 0; i < kPlayingPoints; ++i)
            pointPictures[i] = i < 12 ? listB[i % 6] : listA[5 - (i - 12) % 6];

        // Entry 0 is the bar of player 1, which is the upper one unless the board is reversed. The
        // swap therefore keeps Bar1 in the upper half in either orientation.
        bars[0] = Picture(reversed ? "Bar2" : "Bar1", 0, false);
        bars[1] = Picture(reversed ? "Bar1" : "Bar2", 0, false);
        // The first two names go to the trays of player 1 and player 0, the last two to the empty
        // places, lower then upper. In all four cases the Off pictures stand in the left column
        // and the DummyOff pictures in the right one, because a flip moves the trays from right to
        // left.
        const char* trayNames[4];
        if (reversed && flipped) {
            trayNames[0] = "Off2", trayNames[1] = "Off1", trayNames[2] = "DummyOff2",
            trayNames[3] = "DummyOff1";
        } else if (reversed) {
            trayNames[0] = "DummyOff1", trayNames[1] = "DummyOff2", trayNames[2] = "Off1",
            trayNames[3] = "Off2";
        } else if (flipped) {
            trayNames[0] = "Off1", trayNames[1] = "Off2", trayNames[2] = "DummyOff1",
            trayNames[3] = "DummyOff2";
        } else {
            trayNames[0] = "DummyOff2", trayNames[1] = "DummyOff1", trayNames[2] = "Off2",
            trayNames[3] = "Off1";
        }
        trays[0] = Picture(trayNames[0], 0, false);
        trays[1] = Picture(trayNames[1], 0, false);
        trayPlaces[0] = Picture(trayNames[2], 0, false);
        trayPlaces[1] = Picture(trayNames[3], 0, false);

        const char* stripNames[kStripCount] = {"Centre1", "Centre2", "Top1", "Top2", "Bottom1", "Bottom2"};
        for (int s = 0; s < kStripCount; ++s)
            strips[s] = Picture(stripNames[s], 0, false);

        counters[0] = Picture("Counter1", 0, true);
        counters[1] = Picture("Counter2", 0, true);
        // The movers are pictures apart from the counters, since a picture carries its own
        // placement and saved background while it travels.
        movers[0] = Picture("Counter1", 0, true);
        movers[1] = Picture("Counter2", 0, true);
        trayCounters[0] = Picture("CounterOff1", 0, false);
        trayCounters[1] = Picture("CounterOff2", 0, false);
        for (int c = 0; c < 2; ++c) {
            const char* counter = c == 0 ? "Counter1" : "Counter2";
            const char* shadow = c == 0 ? "ShadowCounter1" : "ShadowCounter2";
            // ShowDestinations uses entries 0 and 1 for a move with a single die and entries 2 to
            // 4 for moves that combine dice, so only the combined ones get the shadow picture.
            markers[c][0] = Picture(counter, 0, true);
            markers[c][1] = Picture(counter, 0, true);
            for (int k = 2; k < kMarkerCount; ++k)
                markers[c][k] = Picture(shadow, 0, true);
        }
        for (int f = 0; f < 7; ++f)
            diceFaces[f] = Picture("Dice", f, false);
        domino = Picture("Domino", 0, false);
        for (int f = 0; f < 6; ++f)
            dominoFaces[f] = Picture("DominoFace", f, false);
        for (int f = 0; f < 6; ++f)
            cubeFaces[f] = Picture("Cube", f, true);
    } else {
        // Triangles point from their row's edge towards the middle of the board.
        for (int slot = 0; slot < kPlayingPoints; ++slot) {
            // The triangle's direction goes with the row and its colour with the point, so the
            // loop runs over slots and looks up the point. On a plain board slot 11 holds point 0,
            // a dark triangle pointing down, and slot 12 below it holds point 23, a light one
            // pointing up.
            const int index = PointInSlot(slot);
            const Color face = index % 2 == 0 ? kDarkPoint : kLightPoint;
            const int kind = slot < 12 ? BitmapDraw::ShapeTriangleDown : BitmapDraw::ShapeTriangleUp;
            pointPictures[index] = Shape(face, kStrip, kStrip, kind, false);
        }
        for (int i = 0; i < 2; ++i) {
            bars[i] = Shape(kWood, kWood, kWood, BitmapDraw::ShapeRectangle, false);
            trays[i] = Shape(kWood, kWood, kWood, BitmapDraw::ShapeRectangle, false);
            trayPlaces[i] = Shape(kWood, kWood, kWood, BitmapDraw::ShapeRectangle, false);
        }
        for (int s = 0; s < kStripCount; ++s)
            strips[s] = Shape(kStrip, kStrip, kStrip, BitmapDraw::ShapeRectangle, false);
        for (int c = 0; c < 2; ++c) {
            const Color face = c == 0 ? Color::Black : Color::White;
            const Color rim = c == 0 ? Color::White : Color::Black;
            counters[c] = Shape(face, kStrip, rim, BitmapDraw::ShapeCircle, true);
            movers[c] = Shape(face, kStrip, rim, BitmapDraw::ShapeCircle, true);
            trayCounters[c] = Shape(face, face, face, BitmapDraw::ShapeRectangle, false);
            for (int k = 0; k < kMarkerCount; ++k)
                markers[c][k] = Shape(face, kStrip, rim, BitmapDraw::ShapeCircle, true);
        }
        for (int f = 0; f < 6; ++f)
            diceFaces[f] = Shape(Color::White, kStrip, Color::Black, BitmapDraw::ShapeDie1 + f, false);
        // The seventh entry is a plain face without pips, as the die shapes cover only the first
        // six.
        diceFaces[6] = Shape(Color::White, Color::White, Color::White, BitmapDraw::ShapeRectangle, false);
        domino = Shape(Color::White, kWood, kWood, BitmapDraw::ShapeRectangle, false);
        for (int f = 0; f < 6; ++f)
            dominoFaces[f] =
                Shape(Color::White, Color::White, Color::Black, BitmapDraw::ShapeDie1 + f, false);
    }
    picturesMade = true;
    // DoLayout compares these two flags with the board to find out whether the pictures still fit.
    picturesReversed = reversed;
    picturesFlipped = flipped;
}

void BoardDrawer::ReleasePictures()
{
    // The arrays point into the pictures vector, so they are emptied before it is cleared and no
    // pointer to a deleted picture remains.
    pointPictures = {};
    bars = {};
    trays = {};
    trayPlaces = {};
    strips = {};
    counters = {};
    movers = {};
    trayCounters = {};
    for (auto& colour : markers)
        for (BitmapDraw*& marker : colour)
            marker = nullptr;
    diceFaces = {};
    domino = nullptr;
    dominoFaces = {};
    cubeFaces = {};
    diceOnScreen = {};
    diceFramed = {};
    cubeOnScreen = platform::Rect();
    pictures.clear();
    // With this flag down OnWindow is false, and nothing reaches the window until CreatePictures
    // has run again.
    picturesMade = false;
}

void BoardDrawer::BuildGraphics()
{
    CreatePictures();
    board.SetPainter(this);
    if (board.GetMode() == BoardAtlas) {
        const BoardRules& rules = board.GetRules();
        board.SetCubeFactory(MakeDrawnCube);
        // A board without rules counts as one that doubles. A cube the board already has is kept,
        // and a board of shapes is given none here.
        if (!board.GetCube() && (!rules.present || rules.doubling))
            board.SetCube(MakeDrawnCube(board));
    }
    // Edges and offsets are set but no rectangles; those come from the next layout.
    RebuildPoints();
    SetCounterStackOffsets();
}

void BoardDrawer::RebuildPoints()
{
    const bool reversed = board.IsReversed();
    for (int i = 0; i < kPointCount; ++i) {
        Point& point = board.PointAt(i);
        SetStackEdge(point, StacksFromTop(static_cast<uint32_t>(i), reversed));
        point.SetPainter(this);
    }
}

void BoardDrawer::SetReverseOrientation(bool value)
{
    // The model changes first because CreatePictures and DoLayout both read the orientation from
    // it.
    board.SetReverseOrientation(value);
    CreatePictures();
    DoLayout();
}

void BoardDrawer::SetFlipped(bool value)
{
    board.SetFlipped(value);
    // The dice keep a flipped flag of their own, which has to follow the board's.
    board.GetDice().SetFlipped(value);
    CreatePictures();
    // The offsets of a flipped board differ; a layout alone would keep the old ones.
    SetCounterStackOffsets();
    DoLayout();
}

void BoardDrawer::SetCounterStackOffsets()
{
    const int row = board.IsFlipped() ? 1 : 0;
    for (int i = 0; i < kPointCount; ++i)
        board.PointAt(i).SetStackOffset(kStackOffsets[row][i]);
}

void BoardDrawer::CentreCounterStacks()
{
    for (int i = 0; i < kPointCount; ++i) {
        const Point& point = board.PointAt(i);
        // These even offsets replace the scattered ones and last until SetCounterStackOffsets runs
        // again, for instance when the board is flipped.
        board.PointAt(i).SetStackOffset(point.IsTray() ? 11 : point.IsBar() ? 15 : 50);
    }
}

// ---- layout

int BoardDrawer::PointInSlot(int slot) const
{
    const bool reversed = board.IsReversed();
    const bool flipped = board.IsFlipped();
    // Gives the point index, counted from 0, that stands in a screen slot. Slot 0, at the upper
    // left, holds point 11 on a plain board, 0 when flipped, 12 when reversed and 23 when both. In
    // each case the 24 slots map to 24 different points, so the layout reaches every playing point
    // exactly once.
    if (!reversed && !flipped)
        return slot < 12 ? 11 - slot : 35 - slot;
    if (!reversed)
        return slot;
    if (!flipped)
        return slot < 12 ? 12 + slot : slot - 12;
    return 23 - slot;
}

bool BoardDrawer::ShowsNames() const
{
    // The names stand under a board drawn on its window; previews and page pictures
    // show none and keep their whole height.
    const BoardRules& rules = board.GetRules();
    return window != nullptr && rules.present && rules.playerNames;
}

void BoardDrawer::Layout(int32_t newWidth, int32_t newHeight)
{
    // A height of 0 means the present one, which already leaves out the names, so their strip is
    // taken only from a height that was really passed.
    if (ShowsNames() && newHeight != 0)
        newHeight -= kNamesHeight;
    if (newWidth == 0)
        newWidth = board.width;
    if (newHeight == 0)
        newHeight = board.height;
    // An unchanged size ends here without a layout. A caller that changed something other than the
    // size has to call DoLayout itself.
    if (newWidth == board.width && newHeight == board.height)
        return;
    board.width = newWidth;
    board.height = newHeight;
    DoLayout();
}

void BoardDrawer::SetX(int32_t newX)
{
    board.x = newX;
    DoLayout();
}

void BoardDrawer::FitToWindow(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    Layout(right - left, bottom - top - 4);
    // The domino rows may have come or gone since the last layout of this size: the
    // full width is that of the board as it now is.
    DoLayout();
    // Centred in the rectangle it was laid out for, which need not start at the window's edge.
    const int32_t spare = (right - left) - FullWidth();
    // A board wider than the rectangle starts at its left edge instead of before it. With left 10,
    // right 810 and a full width of 780, the spare 20 puts the board at x 20. SetX also runs the
    // layout again, so the rectangles move along.
    SetX(left + (spare > 0 ? spare / 2 : 0));
}

int32_t BoardDrawer::FullWidth() const
{
    if (!board.IsDominoMode())
        return board.fullWidth;
    // The board's own fullWidth covers its 15 columns only. Each of the two domino rows beside it
    // adds its width and a gap of 4.
    return board.fullWidth + 2 * (board.GetDominoes().dominoWidth + 4);
}

int32_t BoardDrawer::NamesHeight() const
{
    return ShowsNames() ? board.height + kNamesHeight : board.height;
}

void BoardDrawer::DoLayout()
{
    // Tiny sizes give empty or turned-over rectangles; drawing skips those.
    const int32_t B = std::max(1, board.width / 32);
    // For a board of 640 by 480 without dominoes, the border B is 20, the point height P is 88 * 2
    // = 176, the height M of both rows 440, the strip height G 17 and the column width L 40. P is
    // even, so M is exactly two and a half points, and half a point, here 88, stays free between
    // the rows for dice and cube.
    const int32_t P = ((board.height - 2 * B) / 5) * 2;
    const int32_t M = (5 * P) / 2;
    const int32_t G = P / 10;
    const int32_t T = board.y + B;
    int32_t L = (board.width - 2 * B) / 15;
    int32_t X = board.x;

    if (board.IsDominoMode()) {
        Dominoes& dominoes = board.GetDominoes();
        // Twelve dominoes with eleven gaps share the height of the playing area. In the 640 by 480
        // example K is 474 and Q 39, so the gap is 2 and a domino is 37 high and 74 wide; the
        // stack takes 466, and the 8 left over are split above and below.
        const int32_t K = M + 2 * G;
        const int32_t Q = K / 12;
        const int32_t g = std::max(1, Q / 16);
        const int32_t h = Q - g;
        const int32_t w = 2 * h;
        dominoes.top = T - G + (K - 12 * h - 11 * g) / 2;
        dominoes.gap = g;
        dominoes.dominoWidth = w;
        dominoes.dominoHeight = h;
        dominoes.faceX1 = 2;
        dominoes.faceY1 = 2;
        // Both faces leave a margin of 2 at the outer ends: with w at 74 each is 33 wide, the
        // first from 2 to 35 and the second from 39 to 72.
        dominoes.faceX2 = (w - 8) / 2 + 6;
        dominoes.faceY2 = 2;
        dominoes.faceWidth = (w - 8) / 2;
        dominoes.faceHeight = h - 4;
        dominoes.rowX[0] = X;
        X = X + w + 4;
        // The columns give up the room of both domino rows. In the example L falls from 40 to (600
        // - 148 - 8) / 15 = 29, and the board with its dominoes takes 435 + 2 * 78 = 591, within
        // the 600 it had.
        L = (15 * L - 2 * w - 8) / 15;
        dominoes.rowX[1] = X + 15 * L + 4;
    }

    geometry.border = B;
    geometry.pointHeight = P;
    geometry.halfHeight = M;
    geometry.gap = G;
    geometry.top = T;
    geometry.column = L;
    geometry.left = X;
    geometry.playingArea = RectOf(X, T - G, 15 * L, M + 2 * G);
    board.fullWidth = 15 * L;

    const bool reversed = board.IsReversed();
    const bool flipped = board.IsFlipped();
    // Swapping the sides turns the orientation over without telling the drawer, and
    // the rules flip the board on the model alone: the pictures and, for a flip, the
    // stack offsets follow here.
    if (picturesMade && (reversed != picturesReversed || flipped != picturesFlipped)) {
        const bool flipChanged = flipped != picturesFlipped;
        CreatePictures();
        if (flipChanged)
            SetCounterStackOffsets();
    }

    // Points.
    for (int slot = 0; slot < kPlayingPoints; ++slot) {
        Point& point = board.PointAt(PointInSlot(slot));
        const bool upper = slot < 12;
        // The upper row hangs from T and the lower one ends at T + M, so both keep their outer
        // edge whatever the rounding does in the middle.
        point.SetRect(X + SlotColumn(slot) * L, upper ? T : T + M - P, L, P);
        SetStackEdge(point, upper);
    }

    // Bars.
    const int32_t barX = X + 7 * L;
    Point& upperBar = board.PointAt(reversed ? kBarOfPlayer0 : kBarOfPlayer1);
    Point& lowerBar = board.PointAt(reversed ? kBarOfPlayer1 : kBarOfPlayer0);
    // The upper half is one pixel taller than the lower. When P is a multiple of 4 the halves
    // overlap by one row: with T at 20 and P at 176 the upper covers 3 to 240 and the lower starts
    // at 240. RedrawPoint takes care of that row.
    upperBar.SetRect(barX, T - G, L, P / 4 + P + G + 1);
    lowerBar.SetRect(barX, T + M - P - P / 4, L, P / 4 + P + G);
    SetStackEdge(upperBar, true);
    SetStackEdge(lowerBar, false);

    // Trays and the empty places on the other side.
    const int32_t U = P + G + P / 4;
    const int32_t upperY = T - G;
    const int32_t lowerY = T - G + U;
    // Trays and empty places trade columns when the board is flipped. Place 0 is the lower one and
    // place 1 the upper, the order in which CreatePictures fills their pictures.
    const int32_t trayX = flipped ? X : X + 14 * L;
    const int32_t placeX = flipped ? X + 14 * L : X;
    Point& upperTray = board.PointAt(reversed ? kTrayOfPlayer1 : kTrayOfPlayer0);
    Point& lowerTray = board.PointAt(reversed ? kTrayOfPlayer0 : kTrayOfPlayer1);
    const int32_t lowerHeight = reversed ? U : U + 1;
    upperTray.SetRect(trayX, upperY, L, U);
    lowerTray.SetRect(trayX, lowerY, L, lowerHeight);
    SetStackEdge(upperTray, true);
    SetStackEdge(lowerTray, false);
    geometry.trayPlaces[0] = RectOf(placeX, lowerY, L, lowerHeight);
    geometry.trayPlaces[1] = RectOf(placeX, upperY, L, U);

    // Strips.
    geometry.centre[0] = RectOf(X + L, T + P, 6 * L, M - 2 * P);
    geometry.centre[1] = RectOf(X + 8 * L, T + P, 6 * L, M - 2 * P);
    geometry.topStrip[0] = RectOf(X + L, T - G, 6 * L, G);
    geometry.topStrip[1] = RectOf(X + 8 * L, T - G, 6 * L, G);
    geometry.bottomStrip[0] = RectOf(X + L, T + M, 6 * L, G);
    geometry.bottomStrip[1] = RectOf(X + 8 * L, T + M, 6 * L, G);

    // Dice: a pair spans three columns centred in its half.
    board.GetDice().SetGeometry(X + 2 * L + L / 2, T + P + (M - 2 * P - L) / 2, L, L, X + 9 * L + L / 2);

    // Cube, in the column of the empty tray places.
    if (Cube* cube = DrawnCube()) {
        // The cube has three places one cube height apart in the middle of the board. With L 40, P
        // 176 and T 20 it measures 24 and its tops lie at 204, 228 and 252.
        const int32_t D = 3 * L / 5;
        const int32_t E = T + P + (M - 2 * P - D) / 2;
        int32_t yPlayer2 = E - D;
        int32_t yPlayer1 = E + D;
        int32_t yCentre = E;
        int32_t columnX = X;
        if (flipped) {
            // On a flipped board the cube moves to the last column, an eighth of a column to the
            // left, and a little lower: 15 pixels when P is 176.
            const int32_t shift = P * 7 / 78;
            yPlayer2 += shift;
            yPlayer1 += shift;
            yCentre += shift;
            columnX = X + 14 * L - L / 8;
        }
        cube->SetPlacement(columnX + (L - D) / 2 + (L - D) / 4, yPlayer2, yPlayer1, yCentre, D);
    }
    // What shows belongs to the old layout, which the window paints over as a whole.
    diceOnScreen = {};
    cubeOnScreen = platform::Rect();
}

Point* BoardDrawer::PointAt(int32_t px, int32_t py) const
{
    // The first match in index order wins, which settles the pixel row that both bar halves may
    // cover. Strips and empty places belong to no point and give null.
    for (int i = 0; i < kPointCount; ++i)
        if (board.PointAt(i).Contains(px, py))
            return &board.PointAt(i);
    return nullptr;
}

// ---- drawing the board

BitmapDraw* BoardDrawer::PointPicture(const Point& point) const
{
    const uint32_t index = point.GetIndex();
    if (index < kPlayingPoints)
        return pointPictures[index];
    // Entry 0 of both arrays belongs to player 1, matching the order used in CreatePictures.
    if (point.IsBar())
        return bars[index == kBarOfPlayer1 ? 0 : 1];
    if (point.IsTray())
        return trays[index == kTrayOfPlayer1 ? 0 : 1];
    return nullptr;
}

BitmapDraw* BoardDrawer::CheckerPicture(const Point& point) const
{
    // Any colour other than 1 is treated as 0, so the index stays inside the arrays.
    const int colour = point.GetColour() == 1 ? 1 : 0;
    return point.IsTray() ? trayCounters[colour] : counters[colour];
}

void BoardDrawer::DrawPieceOn(platform::DC& dc, BitmapDraw* picture, const Rect& rect)
{
    // Callers may pass a picture the atlas lacks or a rectangle that a tiny layout turned over;
    // both are passed over here.
    if (picture && !rect.IsEmpty())
        picture->Render(dc, rect.left, rect.top, rect.Width(), rect.Height());
}

void BoardDrawer::ComposePoint(const Point& point, platform::DC& target)
{
    BitmapDraw* background = PointPicture(point);
    if (!point.IsDrawing() || !background || point.Width() <= 0 || point.Height() <= 0)
        return;
    const int32_t px = point.X();
    const int32_t py = point.Y();
    // The point is put together in memory and copied in one go, so the window does not show the
    // empty background before its checkers.
    platform::Bitmap bitmap(point.Width(), point.Height());
    platform::MemoryDC dc(bitmap);
    background->Render(dc, 0, 0, point.Width(), point.Height());
    if (point.HasLabel() && point.GetIndex() < kPlayingPoints) {
        const std::string number = std::to_string(point.GetIndex() + 1);
        dc.SetBkMode(platform::BkMode::Transparent);
        dc.SetTextColor(Color::White);
        const int textWidth = dc.GetTextExtent(number).cx;
        dc.TextOut((point.Width() - textWidth) / 2, point.IsTop() ? 10 : point.Height() - 20, number);
        dc.SetTextColor(Color::Black);
    }
    BitmapDraw* checker = CheckerPicture(point);
    // A lifted checker is left out of its stack: of three checkers with one lifted, slots 0 and 1
    // are drawn.
    const int32_t shown = point.GetCount() - (point.IsLifted() ? 1 : 0);
    if (checker && point.CheckerWidth() > 0 && point.CheckerHeight() > 0)
        for (int32_t i = 0; i < shown; ++i)
            checker->Render(dc, point.CheckerX(i) - px, point.CheckerY(i) - py, point.CheckerWidth(),
                            point.CheckerHeight());
    target.BitBlt(px, py, point.Width(), point.Height(), dc, 0, 0);
}

void BoardDrawer::RedrawPoint(const Point& point)
{
    if (!OnWindow())
        return;
    platform::ClientDC dc(*window);
    ComposePoint(point, dc);
    // The two halves of the bar share the row of the hinge's split line, which the
    // whole board takes from bar 25, drawn after bar 24.
    if (point.GetIndex() == kBarOfPlayer1) {
        const Point& other = board.PointAt(kBarOfPlayer0);
        const Rect shared = RectOf(point.X(), point.Y(), point.Width(), point.Height())
                                .Intersection(RectOf(other.X(), other.Y(), other.Width(), other.Height()));
        // The rounding of the layout can leave the halves without a common row, and then nothing
        // more is drawn.
        if (!shared.IsEmpty()) {
            // The clip confines the other half to the shared row, so the rest of it is not painted
            // again.
            dc.SetClipRect(shared);
            ComposePoint(other, dc);
        }
    }
}

void BoardDrawer::DrawTopChecker(const Point& point)
{
    if (!OnWindow() || !point.IsDrawing() || point.GetCount() == 0)
        return;
    const int32_t slot = point.GetCount() - 1;
    // Within the stack's own rectangle, as the whole point is drawn: a checker wider than
    // the bar (the narrow columns of the domino game) would leave its edge on the next
    // point when it leaves.
    platform::ClientDC dc(*window);
    dc.SetClipRect(RectOf(point.X(), point.Y(), point.Width(), point.Height()));
    DrawPieceOn(
        dc, CheckerPicture(point),
        RectOf(point.CheckerX(slot), point.CheckerY(slot), point.CheckerWidth(), point.CheckerHeight()));
}

void BoardDrawer::Redraw()
{
    if (!OnWindow())
        return;
    // The board goes over everything that showed.
    diceOnScreen = {};
    cubeOnScreen = platform::Rect();
    // The markers' saved backgrounds show the board as it was. They are dropped before painting,
    // or a later erase would put old pixels on the new board.
    ForgetMarksUnder(kEverywhere);
    {
        // The block gives the window's context back before the dice, cube and dominoes are drawn
        // by calls that do not receive it.
        platform::ClientDC dc(*window);
        PaintStill(dc, kEverywhere);
    }
    Dice& dice = board.GetDice();
    dice.SetShown(false);
    dice.Draw();
    DrawCube();
    if (board.IsDominoMode())
        board.DrawDominoes();
}

void BoardDrawer::PaintStill(platform::DC& dc, const Rect& area)
{
    // A piece that touches the area is drawn whole, not cut to it. A caller that must not paint
    // outside sets a clip first, as RestoreBoardUnder does.
    const auto piece = [&](BitmapDraw* picture, const Rect& rect) {
        if (!rect.Intersection(area).IsEmpty())
            DrawPieceOn(dc, picture, rect);
    };
    piece(strips[kCentre1], geometry.centre[0]);
    piece(strips[kCentre2], geometry.centre[1]);
    // Index order matters for the bar: its second half is drawn over the first and decides the row
    // they may share.
    for (int i = 0; i < kPointCount; ++i) {
        const Point& point = board.PointAt(i);
        if (!RectOf(point.X(), point.Y(), point.Width(), point.Height()).Intersection(area).IsEmpty())
            ComposePoint(point, dc);
    }
    piece(trayPlaces[0], geometry.trayPlaces[0]);
    piece(trayPlaces[1], geometry.trayPlaces[1]);
    piece(strips[kTop1], geometry.topStrip[0]);
    piece(strips[kTop2], geometry.topStrip[1]);
    piece(strips[kBottom1], geometry.bottomStrip[0]);
    piece(strips[kBottom2], geometry.bottomStrip[1]);
}

namespace {

bool Covers(const Rect& outer, const Rect& inner)
{
    // An empty rectangle counts as covered, so a die or cube that shows nowhere does not stand in
    // the way of the test.
    return inner.IsEmpty() || inner.Intersection(outer) == inner;
}

} // namespace

void BoardDrawer::Paint(platform::DC& dc, const Rect* windowArea)
{
    // With a window area the paint also updates the record of what shows there. Without one the
    // whole board is drawn, dice unframed, and the record is left alone, as for a page or a
    // preview.
    if (!picturesMade || board.GetMode() == BoardLogical)
        return;
    const bool ontoWindow = windowArea != nullptr && OnWindow();
    PaintStill(dc, ontoWindow ? *windowArea : kEverywhere);
    // On the window the dice show as their own drawing shows them, with the frame.
    Dice& dice = board.GetDice();
    RenderDie(dice.GetDie1(), dc, ontoWindow);
    RenderDie(dice.GetDie2(), dc, ontoWindow);
    PaintCube(dc);
    if (board.IsDominoMode())
        PaintDominoes(dc);
    if (!ontoWindow)
        return;
    ForgetMarksUnder(*windowArea);
    // What the paint covered shows the model now; a die or cube that stood partly
    // outside it is put right on the window.
    const Die* dieOf[2] = {&dice.GetDie1(), &dice.GetDie2()};
    for (int i = 0; i < 2; ++i) {
        const Rect area = DieArea(*dieOf[i]);
        // Both the place the die has now and the place where it last showed must lie inside the
        // painted area. If the old place reaches outside, part of the old die is still on the
        // window, and DrawDie has to deal with it.
        if (Covers(*windowArea, area) && Covers(*windowArea, diceOnScreen[i])) {
            diceOnScreen[i] = area;
            diceFramed[i] = DieFramed(*dieOf[i]);
        } else {
            DrawDie(*dieOf[i]);
        }
    }
    if (Covers(*windowArea, CubeArea()) && Covers(*windowArea, cubeOnScreen))
        cubeOnScreen = CubeArea();
    else
        DrawCube();
}

void BoardDrawer::ForgetMarksUnder(const Rect& area)
{
    const auto forget = [&](BitmapDraw* picture) {
        // Only a mark that lies wholly inside the area is gone from the window. One that is partly
        // covered keeps its background, so that it can still be erased.
        if (picture && picture->IsBackgroundSaved() && Covers(area, picture->GetPlacement()))
            picture->ForgetUnder();
    };
    for (auto& colour : markers)
        for (BitmapDraw* marker : colour)
            forget(marker);
    for (BitmapDraw* mover : movers)
        forget(mover);
}

void BoardDrawer::RestoreBoardUnder(const Rect& area)
{
    if (!OnWindow() || area.IsEmpty())
        return;
    // The repair is built in memory and copied back in one step, so the window does not flicker.
    platform::Bitmap bitmap(area.Width(), area.Height());
    platform::MemoryDC dc(bitmap);
    {
        // Whatever lies beyond the board's own pieces stays as it is.
        platform::ClientDC from(*window);
        dc.BitBlt(0, 0, area.Width(), area.Height(), from, area.left, area.top, platform::rop::SrcCopy);
    }
    // Moving the origin lets the pieces draw with their board coordinates: for an area starting at
    // x 100, board pixel 100 lands in bitmap column 0.
    dc.SetOrigin(platform::Point(-area.left, -area.top));
    dc.SetClipRect(area);
    PaintStill(dc, area);
    // The other pieces that still show there.
    Dice& dice = board.GetDice();
    const Die* dieOf[2] = {&dice.GetDie1(), &dice.GetDie2()};
    // A die still recorded as showing here is drawn back. Whoever wants a die or the cube gone has
    // to clear its record before calling this.
    for (int i = 0; i < 2; ++i)
        if (!diceOnScreen[i].Intersection(area).IsEmpty())
            RenderDie(*dieOf[i], dc, diceFramed[i]);
    if (!cubeOnScreen.Intersection(area).IsEmpty())
        PaintCube(dc);
    // The origin returns to zero before the copy, which reads the bitmap from its own corner.
    dc.SetOrigin(platform::Point(0, 0));
    dc.ClearClip();
    platform::ClientDC to(*window);
    to.BitBlt(area.left, area.top, area.Width(), area.Height(), dc, 0, 0, platform::rop::SrcCopy);
}

// ---- marks of play

void BoardDrawer::MarkDestination(const Point& point, BitmapDraw& picture, bool erase)
{
    if (!OnWindow())
        return;
    if (erase) {
        // Erasing needs only the picture's saved background, so it works even when the point has
        // since been laid out differently.
        picture.RestoreUnder();
        return;
    }
    const int32_t checkerWidth = point.CheckerWidth();
    // The marker is a quarter of a checker wide and centred on it: for a checker 40 wide, e is 10
    // and f is 5, and it starts 15 from the checker's left edge. Below a width of 4, e is 0 and no
    // marker is drawn.
    const int32_t e = checkerWidth * 25 / 100;
    const int32_t f = e / 2;
    if (e <= 0)
        return;
    const int32_t left = point.CheckerX(0) + checkerWidth / 2 - f;
    int32_t top;
    if (point.IsTop())
        top = point.CheckerY(0) - e - 2 * f;
    else if (point.IsTray())
        top = point.CheckerY(0) + 2 * point.CheckerHeight() - f;
    else
        top = point.CheckerY(0) + checkerWidth + geometry.border * 60 / 100 - 2 * f;
    // A marker still showing elsewhere goes first, or its saved background would be lost.
    picture.RestoreUnder();
    picture.SaveUnder(left, top, e, e);
    picture.SetPlacement(left, top, e, e);
    picture.DrawInRect(left, top, e, e);
}

void BoardDrawer::ShowDestinations(const Point* from, PlayerId side, PlayerId colour, bool erase)
{
    if (!from || !OnWindow())
        return;
    BitmapDraw* const* marks = markers[colour == 1 ? 1 : 0];
    // Markers can overlap, and a later one may have saved part of an earlier one as its
    // background. Taking them off in reverse order brings back the bare board.
    if (erase) {
        // Remove exactly what is showing, newest first.
        for (int k = kMarkerCount - 1; k >= 0; --k)
            if (marks[k] && marks[k]->IsBackgroundSaved())
                marks[k]->RestoreUnder();
        return;
    }
    const auto mark = [&](const Point* to, int k) {
        if (marks[k])
            MarkDestination(*to, *marks[k], false);
    };
    // Targets are counted from the position as this side sees it. With dice 3 and 5 and a checker
    // at 6, marker 0 goes to 9, marker 1 to 11 and marker 2 to 14, each only if the move is
    // allowed.
    const int f = from->PositionFor(side);
    const Dice& dice = board.GetDice();
    const int d1 = dice.Die1Value();
    const int d2 = dice.Die2Value();
    const Point* first = nullptr;
    bool firstMarked = false;
    // A value of -1 means there is no such die to play. Then first stays null and the combined
    // move further down is not tried either.
    if (d1 != -1) {
        first = board.GetPoint(f + d1, side);
        if (first && board.CanMove(from, first, side, colour, true)) {
            mark(first, 0);
            firstMarked = true;
        }
    }
    if (d2 == -1)
        return;
    // A double goes on in equal steps and stops at the first that is blocked. With 4-4 from
    // position 2, marker 0 goes to 6 and markers 2, 3 and 4 to 10, 14 and 18. Three and four steps
    // also need that many moves left.
    if (d1 == d2) {
        if (!firstMarked)
            return;
        const Point* previous = first;
        for (int steps = 2; steps <= 4; ++steps) {
            if (steps > 2 && dice.MovesLeft() < steps)
                break;
            const Point* to = board.GetPoint(f + steps * d1, side);
            if (!to || to == previous || !board.CanMoveCombined(from, to, side, colour))
                break;
            mark(to, steps);
            previous = to;
        }
        return;
    }
    const Point* second = board.GetPoint(f + d2, side);
    if (second && second != first && board.CanMove(from, second, side, colour, true))
        mark(second, 1);
    if (d1 != -1) {
        const Point* both = board.GetPoint(f + d1 + d2, side);
        // Different sums can lead to the same point; the comparisons keep it from being marked
        // twice.
        if (both && both != first && both != second && board.CanMoveCombined(from, both, side, colour))
            mark(both, 2);
    }
}

void BoardDrawer::DrawHintLine(PlayerId side, int fromPosition, int fromSlot, int toPosition, int toSlot)
{
    const Point* from = board.GetPoint(fromPosition, side);
    const Point* to = board.GetPoint(toPosition, side);
    if (!from || !to || !OnWindow())
        return;
    if (toSlot == 0)
        toSlot = 1;
    // Both ends follow the source point's stacking edge.
    const int direction = from->IsTop() ? 1 : -1;
    const int32_t x1 = from->CheckerX(fromSlot) + from->CheckerWidth() / 2;
    const int32_t y1 = from->CheckerY(fromSlot) + direction * (from->CheckerWidth() / 2);
    const int32_t x2 = to->CheckerX(toSlot) + to->CheckerWidth() / 2;
    const int32_t y2 = to->CheckerY(toSlot) + direction * (to->CheckerWidth() / 2);
    platform::ClientDC dc(*window);
    const platform::Pen pen(Color::Black, 4);
    dc.SelectObject(pen);
    // The line inverts the pixels under it, so drawing the same line a second time removes it.
    dc.SetROP2(platform::Rop2::Not);
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
    // The pen is destroyed before the context it was selected into, so it is taken out first.
    dc.RestorePen();
}

void BoardDrawer::AnimateChecker(const Point& from, const Point& to, PlayerId colour, BitmapDraw* picture)
{
    if (!OnWindow())
        return;
    BitmapDraw* travelling = picture ? picture : CounterPicture(colour);
    if (!travelling)
        return;
    // A tray's checkers are seen edge-on; the one in flight is a round checker.
    const Point& sized = from.IsTray() ? to : from;
    // The flying checker is as large as those at the source, or at the target when it leaves a
    // tray. A move between two trays has no round size and is not animated.
    const int32_t size = sized.IsTray() ? 0 : sized.CheckerWidth();
    if (size <= 0)
        return;
    const int32_t x0 = from.CheckerX(-1) + from.CheckerWidth() / 2;
    const int32_t y0 = from.CheckerY(-1) + from.CheckerHeight() / 2;
    const int32_t x1 = to.CheckerX(-1) + to.CheckerWidth() / 2;
    const int32_t y1 = to.CheckerY(-1) + to.CheckerHeight() / 2;
    travelling->SetPlacement(x0 - size / 2, y0 - size / 2, size, size);
    travelling->BeginMove(x0, y0);
    LinePath path(x0, y0, x1, y1);
    bool second = false;
    while (!path.Step()) {
        // Only every second step of the path is drawn, which halves the drawing work: steps 1 and
        // 3 are skipped, 2 and 4 shown.
        second = !second;
        if (!second)
            travelling->MoveTo(path.x, path.y);
    }
    // The path may end on a skipped step, so the checker is set on the target explicitly. It is
    // then taken off again; neither point is changed, and showing the new stacks is left to the
    // caller.
    travelling->MoveTo(x1, y1);
    travelling->RestoreUnder();
}

void BoardDrawer::SetActivePlayer(PlayerLabel* player)
{
    // A player without a label leaves the one marked before as the active player.
    if (!player || !player->HasLabel())
        return;
    if (activePlayer && activePlayer != player) {
        activePlayer->SetActive(false);
        activePlayer->DrawLabel();
    }
    player->SetActive(true);
    player->DrawLabel();
    activePlayer = player;
}

Cube* BoardDrawer::DrawnCube() const
{
    // Null means either no cube at all or one that is not a drawable Cube, so callers test the
    // result before using it.
    return dynamic_cast<Cube*>(board.GetCube());
}
