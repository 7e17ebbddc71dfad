#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "bg/board/board.h"
#include "bg/board/cube.h"
#include "bg/ui/boarddrawer.h"
#include "common/flexivp.h"

namespace {

// A drawn board laid out without a window or pictures: geometry only.
struct LaidOutBoard
{
    explicit LaidOutBoard(bool reverse = true, bool flip = false, bool swapped = false) : board(BoardAtlas)
    {
        board.SetReverseOrientation(reverse);
        board.SetFlipped(flip);
        board.SetSidesSwapped(swapped);
        board.SetCube(std::make_unique<Cube>(nullptr, nullptr));
        drawer = std::make_unique<BoardDrawer>(board, nullptr, nullptr);
        drawer->BuildGraphics();
        drawer->Layout(640, 480);
    }

    // The point under the middle of a column of the upper or lower row.
    int PointInColumn(int column, bool upper) const
    {
        const BoardDrawer::Geometry& g = drawer->GetGeometry();
        const int x = g.left + column * g.column + g.column / 2;
        const int y = upper ? g.top + g.pointHeight / 2 : g.top + g.halfHeight - g.pointHeight / 2;
        const Point* point = drawer->PointAt(x, y);
        return point ? static_cast<int>(point->GetIndex()) : -1;
    }

    Board board;
    std::unique_ptr<BoardDrawer> drawer;
};

std::vector<int> Row(const LaidOutBoard& laid, bool upper)
{
    std::vector<int> row;
    for (int column = 1; column <= 13; ++column)
        if (column != 7)
            row.push_back(laid.PointInColumn(column, upper));
    return row;
}

std::vector<int> Span(int from, int to)
{
    std::vector<int> run;
    for (int i = from;; i += from < to ? 1 : -1) {
        run.push_back(i);
        if (i == to)
            break;
    }
    return run;
}

struct OrientationCase
{
    bool reverse;
    bool flip;
    bool swapped;
    int upperFrom, upperTo; // the upper row from left to right
    int lowerFrom, lowerTo; // the lower row from left to right
    int upperBar;
    int trayColumn;
    int upperTray;
};

class OrientationTest : public testing::TestWithParam<OrientationCase>
{
};

TEST_P(OrientationTest, PointsBarsAndTraysStandWhereTheOrientationPutsThem)
{
    const OrientationCase& c = GetParam();
    const LaidOutBoard laid(c.reverse, c.flip, c.swapped);
    EXPECT_EQ(Row(laid, true), Span(c.upperFrom, c.upperTo));
    EXPECT_EQ(Row(laid, false), Span(c.lowerFrom, c.lowerTo));

    // Upper stacks grow down from the top edge, lower ones up from the bottom edge.
    for (int column = 1; column <= 13; ++column) {
        if (column == 7)
            continue;
        EXPECT_TRUE(laid.board.PointAt(laid.PointInColumn(column, true)).IsTop()) << column;
        EXPECT_FALSE(laid.board.PointAt(laid.PointInColumn(column, false)).IsTop()) << column;
    }

    const Board& board = laid.board;
    const int lowerBar = c.upperBar == kBarOfPlayer0 ? kBarOfPlayer1 : kBarOfPlayer0;
    EXPECT_LT(board.PointAt(c.upperBar).Y(), board.PointAt(lowerBar).Y());
    EXPECT_TRUE(board.PointAt(c.upperBar).IsTop());
    EXPECT_FALSE(board.PointAt(lowerBar).IsTop());
    EXPECT_EQ(board.PointAt(c.upperBar).X(), 7 * 40);

    const int lowerTray = c.upperTray == kTrayOfPlayer0 ? kTrayOfPlayer1 : kTrayOfPlayer0;
    EXPECT_EQ(board.PointAt(c.upperTray).X(), c.trayColumn * 40);
    EXPECT_EQ(board.PointAt(lowerTray).X(), c.trayColumn * 40);
    EXPECT_LT(board.PointAt(c.upperTray).Y(), board.PointAt(lowerTray).Y());
    EXPECT_TRUE(board.PointAt(c.upperTray).IsTop());
    EXPECT_FALSE(board.PointAt(lowerTray).IsTop());
    // The empty tray places stand in the other outer column.
    EXPECT_EQ(laid.drawer->GetGeometry().trayPlaces[0].left, (14 - c.trayColumn) * 40);
}

INSTANTIATE_TEST_SUITE_P(
    Orientations, OrientationTest,
    testing::Values(
        // The start flags: reverse orientation on, not flipped, sides not swapped.
        OrientationCase{true, false, false, 12, 23, 11, 0, kBarOfPlayer0, 14, kTrayOfPlayer1},
        OrientationCase{true, true, false, 23, 12, 0, 11, kBarOfPlayer0, 0, kTrayOfPlayer1},
        OrientationCase{false, false, false, 11, 0, 12, 23, kBarOfPlayer1, 14, kTrayOfPlayer0},
        OrientationCase{false, true, false, 0, 11, 23, 12, kBarOfPlayer1, 0, kTrayOfPlayer0},
        // Swapped sides turn the orientation drawn over.
        OrientationCase{true, false, true, 11, 0, 12, 23, kBarOfPlayer1, 14, kTrayOfPlayer0}));

TEST(BoardLayout, SizesOfAFullBoard)
{
    const LaidOutBoard laid;
    const BoardDrawer::Geometry& g = laid.drawer->GetGeometry();
    EXPECT_EQ(g.border, 20);
    EXPECT_EQ(g.pointHeight, 176);
    EXPECT_EQ(g.halfHeight, 440);
    EXPECT_EQ(g.gap, 17);
    EXPECT_EQ(g.column, 40);
    EXPECT_EQ(laid.drawer->FullWidth(), 600);

    const Board& board = laid.board;
    const Point& point12 = board.PointAt(12);
    EXPECT_EQ(point12.X(), 40);
    EXPECT_EQ(point12.Y(), 20);
    EXPECT_EQ(point12.Width(), 40);
    EXPECT_EQ(point12.Height(), 176);
    EXPECT_EQ(point12.CheckerWidth(), 26);
    EXPECT_EQ(board.PointAt(11).Y(), 20 + 440 - 176);

    // Bars: the upper reaches one pixel further; trays are 237 high, the lower tray of
    // the reversed orientation as well.
    EXPECT_EQ(board.PointAt(kBarOfPlayer0).Y(), 3);
    EXPECT_EQ(board.PointAt(kBarOfPlayer0).Height(), 44 + 176 + 17 + 1);
    EXPECT_EQ(board.PointAt(kBarOfPlayer1).Y(), 240);
    EXPECT_EQ(board.PointAt(kBarOfPlayer1).Height(), 44 + 176 + 17);
    EXPECT_EQ(board.PointAt(kTrayOfPlayer1).Height(), 237);
    EXPECT_EQ(board.PointAt(kTrayOfPlayer0).Y(), 3 + 237);
    EXPECT_EQ(board.PointAt(kTrayOfPlayer0).Height(), 237);

    // Dice centred in the band between the rows; a pair spans three columns.
    const Dice& dice = board.GetDice();
    EXPECT_EQ(dice.GetLeftX(), 100);
    EXPECT_EQ(dice.GetRightX(), 380);
    EXPECT_EQ(dice.GetSize(), 40);
    EXPECT_EQ(dice.GetY(), 20 + 176 + (440 - 352 - 40) / 2);

    // The cube in the column of the tray places, centred between the owners' places.
    const auto* cube = dynamic_cast<const Cube*>(board.GetCube());
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->Width(), 24);
    EXPECT_EQ(cube->X(), 8 + 4);
    EXPECT_EQ(cube->Y(), 20 + 176 + (88 - 24) / 2);
}

TEST(BoardLayout, OrientationOffMakesTheLowerTrayOnePixelTaller)
{
    const LaidOutBoard laid(false);
    EXPECT_EQ(laid.board.PointAt(kTrayOfPlayer0).Height(), 237);
    EXPECT_EQ(laid.board.PointAt(kTrayOfPlayer1).Height(), 238);
}

TEST(BoardLayout, FlippedBoardPutsTheCubeRightAndLowersIt)
{
    const LaidOutBoard laid(true, true);
    const auto* cube = dynamic_cast<const Cube*>(laid.board.GetCube());
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->X(), 14 * 40 - 5 + 8 + 4);
    EXPECT_EQ(cube->Y(), 20 + 176 + 32 + 176 * 7 / 78);
}

TEST(BoardLayout, BorderIsAtLeastOnePixel)
{
    LaidOutBoard laid;
    laid.drawer->Layout(20, 200);
    EXPECT_EQ(laid.drawer->GetGeometry().border, 1);
    EXPECT_EQ(laid.drawer->GetGeometry().top, 1);
    // Too narrow for a column: empty rectangles, and a click finds no point.
    EXPECT_EQ(laid.drawer->GetGeometry().column, 1);
    laid.drawer->Layout(10, 4);
    EXPECT_LE(laid.drawer->GetGeometry().pointHeight, 0);
    EXPECT_EQ(laid.drawer->PointAt(5, 4), nullptr);
}

TEST(BoardLayout, ZeroKeepsTheStoredSideAndTheSameSizeChangesNothing)
{
    LaidOutBoard laid;
    laid.drawer->Layout(0, 240);
    EXPECT_EQ(laid.board.width, 640);
    EXPECT_EQ(laid.board.height, 240);
    laid.drawer->Layout(320, 0);
    EXPECT_EQ(laid.board.width, 320);
    EXPECT_EQ(laid.board.height, 240);

    // Same size: the layout is left as it is, even if something moved a point.
    laid.board.PointAt(3).SetRect(1, 2, 3, 4);
    laid.drawer->Layout(320, 240);
    EXPECT_EQ(laid.board.PointAt(3).X(), 1);
    // A new origin lays the board out again.
    laid.drawer->SetX(0);
    EXPECT_NE(laid.board.PointAt(3).X(), 1);
}

TEST(BoardLayout, PlayerNamesTakeTheirStripOffTheHeightOfABoardOnItsWindow)
{
    FlexiViewPort window(nullptr, nullptr);
    Board board(BoardAtlas);
    BoardDrawer drawer(board, &window, nullptr);
    drawer.BuildGraphics();
    BoardRules rules;
    rules.playerNames = true;
    board.ApplyRules(rules);
    drawer.Layout(640, 504);
    EXPECT_EQ(board.height, 480);
    EXPECT_EQ(drawer.NamesHeight(), 504);
    // The rules in force decide at every layout.
    rules.playerNames = false;
    board.ApplyRules(rules);
    drawer.Layout(640, 504);
    EXPECT_EQ(board.height, 504);
    EXPECT_EQ(drawer.NamesHeight(), 504);
    // A preview, drawn into device contexts only, keeps its whole height.
    LaidOutBoard preview;
    rules.playerNames = true;
    preview.board.ApplyRules(rules);
    preview.drawer->Layout(640, 504);
    EXPECT_EQ(preview.board.height, 504);
}

TEST(BoardLayout, FitToWindowCentresTheBoardInItsRectangle)
{
    // As the window's resize lays it out: inside margins of 10 on either side.
    for (const int left : {0, 10}) {
        SCOPED_TRACE(left);
        LaidOutBoard laid;
        laid.drawer->FitToWindow(left, 0, left + 700, 484);
        EXPECT_EQ(laid.board.height, 480);
        EXPECT_EQ(laid.drawer->FullWidth(), 15 * ((700 - 2 * 21) / 15));
        EXPECT_EQ(laid.board.x, left + (700 - laid.drawer->FullWidth()) / 2);
        EXPECT_EQ(laid.board.PointAt(12).X(), laid.board.x + 43);
        // As much free on the right of the board as on its left.
        const int freeLeft = laid.board.x - left;
        const int freeRight = left + 700 - (laid.board.x + laid.drawer->FullWidth());
        EXPECT_LE(std::abs(freeLeft - freeRight), 1);
    }
}

// The domino rows come or go while the window keeps its size (a match of the other
// kind loaded): the board is centred again, its rows included.
TEST(BoardLayout, FitToWindowCentresTheBoardWhenTheDominoRowsComeOrGo)
{
    for (const bool dominoesAfter : {false, true}) {
        SCOPED_TRACE(dominoesAfter ? "to dominoes" : "from dominoes");
        LaidOutBoard laid;
        laid.board.SetDominoMode(!dominoesAfter);
        laid.drawer->FitToWindow(10, 0, 710, 484);
        laid.board.SetDominoMode(dominoesAfter);
        laid.drawer->FitToWindow(10, 0, 710, 484);
        const int freeLeft = laid.board.x - 10;
        const int freeRight = 710 - (laid.board.x + laid.drawer->FullWidth());
        EXPECT_GE(freeLeft, 0);
        EXPECT_LE(std::abs(freeLeft - freeRight), 1) << freeLeft << " and " << freeRight;
    }
}

TEST(BoardLayout, DominoModeShiftsAndNarrowsTheBoardBetweenTheColumns)
{
    Board board(BoardAtlas);
    BoardRules rules;
    rules.dominoes = true;
    rules.reverseOrientation = true;
    board.ApplyRules(rules);
    BoardDrawer drawer(board, nullptr, nullptr);
    drawer.BuildGraphics();
    drawer.Layout(640, 480);

    const Dominoes& dominoes = board.GetDominoes();
    const BoardDrawer::Geometry& g = drawer.GetGeometry();
    const int w = dominoes.dominoWidth;
    ASSERT_GT(w, 0);
    EXPECT_EQ(dominoes.dominoHeight * 2, w);
    EXPECT_EQ(dominoes.rowX[0], 0);
    EXPECT_EQ(g.left, w + 4);
    EXPECT_EQ(g.column, (15 * 40 - 2 * w - 8) / 15);
    EXPECT_EQ(dominoes.rowX[1], g.left + 15 * g.column + 4);
    // Both columns fit beside the board, within the full width.
    EXPECT_LE(dominoes.rowX[1] + w, drawer.FullWidth());
    EXPECT_EQ(drawer.FullWidth(), 15 * g.column + 2 * (w + 4));
    // Twelve dominoes fit in the playing area's height.
    EXPECT_GE(dominoes.top, g.playingArea.top);
    EXPECT_LE(dominoes.top + 12 * dominoes.dominoHeight + 11 * dominoes.gap, g.playingArea.bottom);
    EXPECT_EQ(dominoes.faceX2, (w - 8) / 2 + 6);

    // A click on a domino finds it; the rows trade places on a flipped board.
    board.DealDominoes(false, false, nullptr);
    const int y = dominoes.top + 3 * (dominoes.dominoHeight + dominoes.gap) + 1;
    EXPECT_EQ(board.DominoAt(0, dominoes.rowX[0] + 1, y, false), 3);
    EXPECT_EQ(board.DominoAt(1, dominoes.rowX[1] + 1, y, false), 3);
    EXPECT_EQ(board.DominoAt(1, dominoes.rowX[0] + 1, y, false), -1);
}

TEST(BoardLayout, StackOffsetsFollowTheFlip)
{
    LaidOutBoard plain;
    EXPECT_EQ(plain.board.PointAt(0).GetStackOffset(), 0);
    EXPECT_EQ(plain.board.PointAt(5).GetStackOffset(), 23);
    EXPECT_EQ(plain.board.PointAt(kTrayOfPlayer1).GetStackOffset(), 11);

    // Flipping later takes the flipped row, not the one the board was built with.
    plain.drawer->SetFlipped(true);
    EXPECT_EQ(plain.board.PointAt(0).GetStackOffset(), 21);
    EXPECT_EQ(plain.board.PointAt(5).GetStackOffset(), 0);
    EXPECT_EQ(plain.board.PointAt(kTrayOfPlayer1).GetStackOffset(), 31);
    EXPECT_EQ(plain.PointInColumn(1, false), 0) << "and the board is laid out again";

    plain.drawer->CentreCounterStacks();
    EXPECT_EQ(plain.board.PointAt(0).GetStackOffset(), 50);
    EXPECT_EQ(plain.board.PointAt(kBarOfPlayer0).GetStackOffset(), 15);
    EXPECT_EQ(plain.board.PointAt(kTrayOfPlayer0).GetStackOffset(), 11);
}

TEST(BoardLayout, OrientationChangeKeepsTheCheckers)
{
    LaidOutBoard laid;
    laid.board.PointAt(kBarOfPlayer0).Set(0, 2);
    const int before = laid.board.PointAt(5).GetCount();
    laid.drawer->SetReverseOrientation(false);
    EXPECT_EQ(laid.board.PointAt(5).GetCount(), before);
    EXPECT_EQ(laid.board.PointAt(kBarOfPlayer0).GetCount(), 2);
    // The red bar now stands in the lower half and stacks upwards.
    EXPECT_FALSE(laid.board.PointAt(kBarOfPlayer0).IsTop());
    EXPECT_EQ(laid.PointInColumn(1, true), 11);
}

TEST(BoardLayout, HitTestingFindsBarsTraysAndNothingOutside)
{
    const LaidOutBoard laid;
    const auto at = [&](int x, int y) {
        const Point* point = laid.drawer->PointAt(x, y);
        return point ? static_cast<int>(point->GetIndex()) : -1;
    };
    EXPECT_EQ(at(7 * 40 + 20, 100), kBarOfPlayer0);
    EXPECT_EQ(at(7 * 40 + 20, 400), kBarOfPlayer1);
    EXPECT_EQ(at(14 * 40 + 20, 100), kTrayOfPlayer1);
    EXPECT_EQ(at(14 * 40 + 20, 400), kTrayOfPlayer0);
    // The centre band between the rows, the tray places and beyond the board.
    EXPECT_EQ(at(3 * 40 + 20, 240), -1);
    EXPECT_EQ(at(20, 100), -1);
    EXPECT_EQ(at(620, 100), -1);
    EXPECT_EQ(at(100, 479), -1);
    // Edges: the left edge belongs to the point, the right edge to the next.
    EXPECT_EQ(at(40, 20), 12);
    EXPECT_EQ(at(79, 20), 12);
    EXPECT_EQ(at(80, 20), 13);
}

} // namespace
