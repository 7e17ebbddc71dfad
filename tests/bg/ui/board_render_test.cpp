/*
 * Draws boards into bitmaps or onto a window and judges the result by counting pixels. Two tests
 * compare with stored reference pictures; the others mainly compare pictures of one run, such as
 * before and after a step, or the window's surface against a fresh paint of the same board. The
 * fixture shares the atlas, window, board and drawer between its helpers. A drawer must be built
 * and laid out before Painted is called, and tests that read Surface draw the window with
 * RedrawWindow first.
 */
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "bg/board/board.h"
#include "bg/board/cube.h"
#include "bg/ui/boarddrawer.h"
#include "bg/ui/staticboard.h"
#include "common/flexivp.h"
#include "platform/application.h"
#include "platform/dc.h"
#include "platform/image.h"
#include "tests/bg/ui/boarddrawer_support.h"
#include "tests/common/display_support.h"

namespace {

using platform::Bitmap;
using platform::Color;
using platform::Rect;

// Shared by the window and the painted bitmaps. With two different grounds, pixels the board
// leaves open would count as differences between a surface and a fresh paint.
const Color kGround(0xC0, 0xC0, 0xC0);

// The board's window: a drawing window on a grey ground that leaves painting to the test.
class BoardWindow : public FlexiViewPort
{
public:
    explicit BoardWindow(GraphicsLoader* atlas) : FlexiViewPort(nullptr, atlas, "board") {}
    bool EraseBackground(platform::DC& dc) override
    {
        dc.FillRect(GetClientRect(), platform::Brush(kGround));
        return true;
    }
    void Paint(platform::DC&, bool, const Rect&) override {}
};

// The right and bottom edges of the area are not compared, and the area is not clipped to the
// bitmaps.
int CountDifferences(const Bitmap& a, const Bitmap& b, const Rect& area)
{
    int differences = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y))
                ++differences;
    return differences;
}

// The size comes from the first bitmap alone, so both must be equally large.
int CountDifferences(const Bitmap& a, const Bitmap& b)
{
    return CountDifferences(a, b, Rect(0, 0, a.Width(), a.Height()));
}

// Counts exact matches only; a pixel blended towards the colour does not count.
int CountColour(const Bitmap& bitmap, const Rect& area, Color colour)
{
    int found = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (bitmap.GetPixel(x, y) == colour)
                ++found;
    return found;
}

// A point at (40, 20) that is 40 wide and 176 high gives (40, 20, 80, 196), with the right and
// bottom edges just outside it.
Rect RectOfPoint(const Point& point)
{
    return Rect(point.X(), point.Y(), point.X() + point.Width(), point.Y() + point.Height());
}

// Playing points lose their colour with their checkers. Bars and trays keep theirs, because each
// belongs to one player.
void EmptyBoard(Board& board)
{
    for (int i = 0; i < kPointCount; ++i)
        board.PointAt(i).Set(i < kPlayingPoints ? kNoColour : board.PointAt(i).GetColour(), 0);
}

// Loads the atlas for each test but leaves the board and drawer null, since some tests build them
// with rules or a size of their own.
class BoardRenderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // atlas without checking it again.
        atlas = LoadMainAtlas();
        ASSERT_NE(atlas, nullptr);
    }

    // A drawn board of the standard start position with a cube, laid out at that size.
    void MakeBoard(int width = 640, int height = 480, bool withWindow = false)
    {
        if (withWindow) {
            window = std::make_unique<BoardWindow>(atlas.get());
            window->MoveWindow(0, 0, width, height);
            window->SetClientSize(width, height);
            ASSERT_TRUE(window->Create());
            window->Show();
            // Waiting messages are handled now, so that they are not left to arrive between two
            // pictures that a test compares.
            platform::Application::PumpWaitingMessages();
        }
        // The old drawer refers to the old board, so it goes first. This matters when a test calls
        // MakeBoard twice.
        drawer.reset();
        board = std::make_unique<Board>(BoardAtlas);
        // Keeps the frame around the higher die out of the pictures; tests that want it switch it
        // on again.
        board->GetDice().SetHighlightOption(false);
        // The window pointer is null unless a window was asked for; the drawer then draws only
        // into the device contexts it is given.
        drawer = std::make_unique<BoardDrawer>(*board, window.get(), atlas.get());
        drawer->BuildGraphics();
        drawer->Layout(width, height);
    }

    // The board painted into a fresh bitmap on the grey ground.
    Bitmap Painted(int width = 640, int height = 480)
    {
        // Each call starts from a new bitmap, so two results differ only by what changed on the
        // board. The size is independent of the layout and has to be passed again when the board
        // was not laid out at 640 by 480.
        Bitmap bitmap(width, height);
        bitmap.Fill(kGround);
        platform::MemoryDC dc(bitmap);
        drawer->Paint(dc);
        return bitmap;
    }

    // The window cleared and the whole board drawn on it.
    void RedrawWindow()
    {
        {
            // The block ends the life of this device context before Redraw draws on the window
            // itself.
            platform::ClientDC dc(*window);
            window->EraseBackground(dc);
        }
        drawer->Redraw();
    }

    // A clone, so that later drawing on the window does not alter a picture kept for comparison.
    Bitmap Surface() const { return window->GetSurface().Clone(); }

    // The points whose columns changed between the two pictures, found by hit-testing
    // each changed pixel's column in the row it lies nearer to.
    std::set<int> ChangedPoints(const Bitmap& before, const Bitmap& after) const
    {
        const BoardDrawer::Geometry& g = drawer->GetGeometry();
        // At 640 by 480 the top is 20 and the half height 440, so the middle is 240. A changed
        // pixel at y 200 is looked up at y 21 and one at y 300 at y 458. Both rows lie inside the
        // points, even where the pixel itself is in the open band between them.
        const int middle = g.top + g.halfHeight / 2;
        std::set<int> points;
        for (int y = 0; y < before.Height(); ++y)
            for (int x = 0; x < before.Width(); ++x) {
                if (before.GetPixel(x, y) == after.GetPixel(x, y))
                    continue;
                const int rowY = y < middle ? g.top + 1 : g.top + g.halfHeight - 2;
                const Point* point = drawer->PointAt(x, rowY);
                // A change outside every point is entered as -1. No expected set holds that value,
                // so a stray pixel fails the test.
                points.insert(point ? static_cast<int>(point->GetIndex()) : -1);
            }
        return points;
    }

    // Members are destroyed in reverse order: the drawer goes before the board, window and atlas
    // it was given, and the atlas goes last.
    std::unique_ptr<GraphicsLoader> atlas;
    std::unique_ptr<BoardWindow> window;
    std::unique_ptr<Board> board;
    std::unique_ptr<BoardDrawer> drawer;
};

// Writes a 24-bit bitmap file, for looking at a picture that differs from its reference.
void WriteBmp(const std::string& file, const Bitmap& bitmap)
{
    display_test::WriteBmp(file, bitmap.Width(), bitmap.Height(),
                           [&](int x, int y) { return bitmap.GetPixel(x, y); });
}

// Compares with the reference picture under tests/data/render; a picture that differs
// is written beside the temporary files for review.
void ExpectMatchesReference(const Bitmap& actual, const std::string& name)
{
    const std::string reference = std::string(VARNLEY_TEST_DATA) + "/render/" + name + ".png";
    // For start_board this is start_board_actual.bmp in the temporary directory; a later failing
    // run writes to the same name.
    const std::string written = (std::filesystem::temp_directory_path() / (name + "_actual.bmp")).string();
    std::optional<platform::Picture> expected = platform::DecodePicture(reference, platform::ImageKind::Png);
    // FAIL and the fatal size checks leave only this function, not the calling test, so callers
    // make this their last step.
    if (!expected) {
        WriteBmp(written, actual);
        FAIL() << "no reference " << reference << "; this run's picture is " << written;
    }
    // The sizes are checked first, because the comparison walks both bitmaps over the size of the
    // first.
    ASSERT_EQ(expected->bitmap.Width(), actual.Width());
    ASSERT_EQ(expected->bitmap.Height(), actual.Height());
    const int differences = CountDifferences(expected->bitmap, actual);
    if (differences != 0)
        WriteBmp(written, actual);
    EXPECT_EQ(differences, 0) << "the picture differs from " << reference << "; see " << written;
}

TEST_F(BoardRenderTest, StartPositionMatchesTheReferencePicture)
{
    MakeBoard();
    // MakeBoard switched the highlight off; this picture is taken with it on.
    board->GetDice().SetHighlightOption(true);
    board->GetDice().SetDice(5, 3);
    board->GetDice().Place(0);
    ExpectMatchesReference(Painted(), "start_board");
}

TEST_F(BoardRenderTest, FlippedDominoBoardMatchesTheReferencePicture)
{
    // Built by hand rather than with MakeBoard, so that the rules are in force before the drawer
    // builds its pictures and lays the board out.
    board = std::make_unique<Board>(BoardAtlas);
    BoardRules rules;
    rules.reverseOrientation = true;
    rules.flipBoard = true;
    rules.dominoes = true;
    board->ApplyRules(rules);
    drawer = std::make_unique<BoardDrawer>(*board, nullptr, atlas.get());
    drawer->BuildGraphics();
    drawer->Layout(720, 480);
    // Every domino of both rows, with one taken from each.
    for (int i = 0; i < Dominoes::kPerRow; ++i) {
        // With twelve to a row, the first row gets 0, 3, up to 33 and the second 35, 32, down to
        // 2. No code occurs twice, and all stay within 0 to 35.
        board->SetDomino(0, i, i * 3);
        board->SetDomino(1, i, 35 - i * 3);
    }
    board->SetDomino(0, 4, Dominoes::kTaken);
    board->SetDomino(1, 7, Dominoes::kTaken);
    // A game under way: checkers on the bar and borne off, the cube at 8 with player 2.
    board->PointAt(kBarOfPlayer0).Set(0, 1);
    board->PointAt(5).Set(0, 4);
    board->PointAt(kTrayOfPlayer1).Set(1, 3);
    board->PointAt(18).Set(1, 2);
    // Twelve checkers reach the third layer of five, at slots 10 and 11, so deep stacking is part
    // of the picture too.
    board->PointAt(16).Set(1, 12);
    auto* cube = dynamic_cast<Cube*>(board->GetCube());
    ASSERT_NE(cube, nullptr);
    // The digit is a power of two, so 3 stands for 8; the letter names the owner.
    ASSERT_TRUE(cube->FromString("3W"));
    board->GetDice().SetDice(6, 6);
    board->GetDice().Place(1);
    ExpectMatchesReference(Painted(720, 480), "flipped_domino_board");
}

TEST_F(BoardRenderTest, RedrawOnTheWindowMatchesThePaintedBoard)
{
    MakeBoard(640, 480, true);
    board->GetDice().SetDice(6, 1);
    // Redraw on the window and Paint into a bitmap are two ways to draw the same board, and they
    // must agree in every pixel, dice included.
    RedrawWindow();
    EXPECT_EQ(CountDifferences(Surface(), Painted()), 0);
}

TEST_F(BoardRenderTest, SwappedSidesDrawTheOtherOrientation)
{
    MakeBoard();
    board->SetReverseOrientation(false);
    drawer->BuildGraphics();
    // Setting the origin lays the board out again. Layout with an unchanged size would leave the
    // points where they are.
    drawer->SetX(0);
    const Bitmap plain = Painted();

    // Built for reverse orientation, then the sides swapped: the pictures follow too.
    MakeBoard();
    board->SetSidesSwapped(true);
    // BuildGraphics is not called again here, unlike for the first board, so the drawer has to
    // choose the pictures for the swapped sides by itself.
    drawer->SetX(0);
    EXPECT_EQ(CountDifferences(plain, Painted()), 0);
}

TEST_F(BoardRenderTest, PointsDrawTheirCheckersInLayersOfFive)
{
    MakeBoard();
    EmptyBoard(*board);
    // Point 12 is in the upper row, where stacks grow downwards. Slot 11 therefore lies below slot
    // 10, and the rectangle built from them below is the right way up.
    Point& point = board->PointAt(12);
    const Bitmap empty = Painted();
    point.Set(0, 10);
    const Bitmap ten = Painted();
    point.Set(0, 12);
    const Bitmap twelve = Painted();
    // Two checkers more make a third layer at slots 10 and 11, and change nothing else.
    const Rect thirdLayer(point.CheckerX(10), point.CheckerY(10), point.CheckerX(10) + point.CheckerWidth(),
                          point.CheckerY(11) + point.CheckerHeight());
    // If the count within the layer equals the count over the whole picture, no pixel outside the
    // layer changed.
    const int inside = CountDifferences(ten, twelve, thirdLayer);
    EXPECT_GT(inside, 0);
    EXPECT_EQ(CountDifferences(ten, twelve), inside);
    EXPECT_GT(CountDifferences(empty, ten), 0);

    // A lifted checker is not drawn: one lifted checker leaves the point empty.
    point.Set(0, 1);
    point.SetLifted(true);
    EXPECT_EQ(CountDifferences(Painted(), empty), 0);
}

TEST_F(BoardRenderTest, PointNumbersShowWhenAsked)
{
    MakeBoard();
    // With the points empty, no white checker can supply the white pixels counted below.
    EmptyBoard(*board);
    const Bitmap plain = Painted();
    for (int i = 0; i < kPlayingPoints; ++i)
        board->PointAt(i).SetLabel(true);
    const Bitmap numbered = Painted();
    // White text near the stacking edge of an empty point, and nothing on the bars.
    const Point& empty = board->PointAt(13);
    const Rect label(empty.X(), empty.Y() + 8, empty.X() + empty.Width(), empty.Y() + 30);
    EXPECT_GT(CountColour(numbered, label, Color::White), 0);
    EXPECT_EQ(CountDifferences(plain, numbered, RectOfPoint(board->PointAt(kBarOfPlayer0))), 0);
}

TEST_F(BoardRenderTest, HintLineDrawnTwiceLeavesTheBoardAsItWas)
{
    MakeBoard(640, 480, true);
    RedrawWindow();
    const Bitmap before = Surface();
    drawer->DrawHintLine(1, 0, 1, 5, 0);
    const Bitmap with = Surface();
    EXPECT_GT(CountDifferences(before, with), 100) << "a 4-pixel line across five points";
    // The same call a second time takes the line away, so its arguments have to repeat the first
    // call exactly.
    drawer->DrawHintLine(1, 0, 1, 5, 0);
    EXPECT_EQ(CountDifferences(before, Surface()), 0);
    // A position without a point draws nothing.
    drawer->DrawHintLine(1, -5, 0, 3, 0);
    EXPECT_EQ(CountDifferences(before, Surface()), 0);
}

// One roll as seen from a single white checker on point 2, with the points that must be marked for
// it.
struct DestinationCase
{
    const char* name;
    int die1, die2;
    int movesUsed; // single steps already played with the dice
    int blocked;   // a point held by two opposing checkers, or -1
    // A set, so the order in which a case lists its points does not matter: {7, 4, 9} equals {4,
    // 7, 9}.
    std::set<int> marked;
};

// GoogleTest finds this through the type's namespace and prints the name of a failing case instead
// of its raw bytes.
void PrintTo(const DestinationCase& c, std::ostream* os)
{
    *os << c.name;
}

// The parameter comes through WithParamInterface, because BoardRenderTest already derives from
// testing::Test and TestWithParam would bring in a second one.
class DestinationTest : public BoardRenderTest, public testing::WithParamInterface<DestinationCase>
{
};

TEST_P(DestinationTest, MarkersStandOnTheReachablePointsAndGoAgain)
{
    const DestinationCase& c = GetParam();
    MakeBoard(640, 480, true);
    EmptyBoard(*board);
    // White (player 2) plays upwards through the indexes from point 2.
    board->PointAt(2).Set(1, 1);
    // The other checkers are parked on 23 and 20, beyond the furthest destination of any case,
    // which is 2 + 4 * 3 = 14.
    board->PointAt(23).Set(1, 14);
    board->PointAt(20).Set(0, 15);
    if (c.blocked >= 0)
        board->PointAt(c.blocked).Set(0, 2);
    Dice& dice = board->GetDice();
    dice.SetDice(c.die1, c.die2);
    // Each call uses up one step of a double. After two calls a 3-3 has two steps left, which
    // reach 5 and 8.
    for (int i = 0; i < c.movesUsed; ++i)
        dice.UseDie(c.die1);
    // The picture is taken after the dice are set and used, so whatever changes later comes from
    // the markers.
    RedrawWindow();
    const Bitmap before = Surface();
    const Point* from = &board->PointAt(2);
    drawer->ShowDestinations(from, 1, 1, false);
    EXPECT_EQ(ChangedPoints(before, Surface()), c.marked);
    // The last argument turns the same call from drawing the markers into removing them, and the
    // board beneath must come back exactly.
    drawer->ShowDestinations(from, 1, 1, true);
    EXPECT_EQ(CountDifferences(before, Surface()), 0);
}

// A 3-3 from point 2 steps to 5, 8, 11 and 14, and a block ends the chain: with 8 held only 5 is
// left, with 5 held nothing is. A 5-2 reaches 7 and 4 with one die and 9 with both. One held point
// in between does not rule out 9, since the dice can be played in the other order; with 4 held,
// the way goes over 7.
INSTANTIATE_TEST_SUITE_P(Rolls, DestinationTest,
                         testing::Values(DestinationCase{"Double", 3, 3, 0, -1, {5, 8, 11, 14}},
                                         DestinationCase{"DoubleStopsAtABlock", 3, 3, 0, 8, {5}},
                                         DestinationCase{"DoubleWithTwoMovesLeft", 3, 3, 2, -1, {5, 8}},
                                         DestinationCase{"DoubleFirstStepBlocked", 3, 3, 0, 5, {}},
                                         DestinationCase{"Roll", 5, 2, 0, -1, {7, 4, 9}},
                                         DestinationCase{"RollOneDieBlocked", 5, 2, 0, 4, {7, 9}},
                                         DestinationCase{"RollBothBlocked", 5, 2, 0, 7, {4, 9}}),
                         [](const testing::TestParamInfo<DestinationCase>& info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // made of letters and digits.
                             return std::string(info.param.name);
                         });

TEST_F(BoardRenderTest, DiceSaveAndRestoreTheBoardUnderThem)
{
    MakeBoard(640, 480, true);
    board->GetDice().SetHighlightOption(true);
    // With -1 for both dice none are shown, which gives the bare board that hiding them must bring
    // back.
    board->GetDice().SetDice(-1, -1);
    RedrawWindow();
    const Bitmap bare = Surface();
    Dice& dice = board->GetDice();
    dice.SetDice(6, 2);
    dice.Draw();
    const Bitmap rolled = Surface();
    const Die& die1 = dice.GetDie1();
    // The framed higher die: the frame lies outside the face.
    const Rect frame(die1.X() - 2, die1.Y() - 2, die1.X() + die1.Width() + 2, die1.Y());
    EXPECT_GT(CountColour(rolled, frame, Color(134, 84, 42)), 0);
    // The higher die has to vanish together with its frame, so the compared area is the face
    // widened by 2 pixels on every side. The whole picture can be compared only after HideBoth,
    // because the 2 is still showing here.
    dice.UseDie(6);
    EXPECT_EQ(CountDifferences(bare, Surface(),
                               Rect(die1.X() - 2, die1.Y() - 2, die1.X() + die1.Width() + 2,
                                    die1.Y() + die1.Height() + 2)),
              0);
    dice.HideBoth();
    EXPECT_EQ(CountDifferences(bare, Surface()), 0);
}

TEST_F(BoardRenderTest, DoubledCubeLeavesItsOldPlace)
{
    MakeBoard(640, 480, true);
    RedrawWindow();
    auto* cube = dynamic_cast<Cube*>(board->GetCube());
    ASSERT_NE(cube, nullptr);
    // Stored as plain numbers before the doubling, since the cube's own position changes with its
    // owner.
    const Rect centre(cube->X(), cube->Y(), cube->X() + cube->Width(), cube->Y() + cube->Height());
    const Bitmap withCube = Surface();
    drawer->HideCube();
    const Bitmap without = Surface();
    EXPECT_GT(CountDifferences(withCube, without, centre), 0);

    // The cube is drawn again first, so that there is an old face on the window for the second
    // DrawCube to remove.
    drawer->DrawCube();
    ASSERT_TRUE(cube->Double(Cube::kPlayer1));
    drawer->DrawCube();
    const Rect owned(cube->X(), cube->Y(), cube->X() + cube->Width(), cube->Y() + cube->Height());
    // If the cube had stayed in place, the two checks below would contradict each other: one wants
    // no change there, the other wants some.
    ASSERT_NE(owned, centre);
    const Bitmap doubled = Surface();
    EXPECT_EQ(CountDifferences(without, doubled, centre), 0) << "the old face is gone";
    EXPECT_GT(CountDifferences(without, doubled, owned), 0);
    drawer->HideCube();
    EXPECT_EQ(CountDifferences(without, Surface()), 0);
}

TEST_F(BoardRenderTest, CubeFacesIndexOnlyTheSixPictures)
{
    MakeBoard();
    auto* cube = dynamic_cast<Cube*>(board->GetCube());
    ASSERT_NE(cube, nullptr);
    const Bitmap atOne = Painted();
    // The digit is the power of two: 6 stands for 64, and the 1 further down for a cube at 2.
    ASSERT_TRUE(cube->FromString("6?"));
    const Bitmap atSixtyFour = Painted();
    // The cube at 1 shows the 64 face; the cube never goes past 64.
    EXPECT_EQ(CountDifferences(atOne, atSixtyFour), 0);
    EXPECT_FALSE(cube->Double(Cube::kPlayer1));
    EXPECT_EQ(CountDifferences(atOne, Painted()), 0);
    // A cube at 2 has a different face. This shows that the equal pictures above come from a
    // shared face and not from a cube that never changes.
    ASSERT_TRUE(cube->FromString("1?"));
    EXPECT_GT(CountDifferences(atOne, Painted()), 0);
}

TEST_F(BoardRenderTest, MissingAtlasPiecesDrawNothing)
{
    MakeBoard();
    // Dice and cube are taken off this board, so its picture is what the board with the reduced
    // atlas must look like.
    board->GetDice().SetDice(-1, -1);
    board->SetCube(nullptr);
    const Bitmap plain = Painted();

    // An atlas without the cube and dice pictures.
    auto partial = std::make_unique<GraphicsLoader>();
    // The reduced atlas uses the same bitmap and registers every piece's rectangles except those
    // of the two left out.
    partial->SetBitmap(atlas->SharedBitmap());
    for (const AtlasPiece& piece : MainAtlasPieces()) {
        if (std::string(piece.name) == "Cube" || std::string(piece.name) == "Dice")
            continue;
        for (int f = 0; f < piece.frameCount; ++f)
            partial->AddRect(piece.name, piece.frames[f].x, piece.frames[f].y, piece.frames[f].width,
                             piece.frames[f].height);
    }
    drawer.reset();
    board = std::make_unique<Board>(BoardAtlas);
    drawer = std::make_unique<BoardDrawer>(*board, nullptr, partial.get());
    drawer->BuildGraphics();
    drawer->Layout(640, 480);
    board->GetDice().SetDice(4, 2);
    // The board does hold a cube, and its dice are rolled, so an equal picture means the pieces
    // were skipped for want of pictures.
    ASSERT_NE(board->GetCube(), nullptr);
    EXPECT_EQ(CountDifferences(plain, Painted()), 0);
}

TEST_F(BoardRenderTest, TakenDominoLeavesTheWindowBackground)
{
    window = std::make_unique<BoardWindow>(atlas.get());
    // The place of the taken domino is counted in this colour below, so the window's background
    // has to match it.
    window->SetBackgroundColour(kGround);
    window->MoveWindow(0, 0, 720, 480);
    window->SetClientSize(720, 480);
    ASSERT_TRUE(window->Create());
    window->Show();
    platform::Application::PumpWaitingMessages();
    board = std::make_unique<Board>(BoardAtlas);
    BoardRules rules;
    rules.dominoes = true;
    board->ApplyRules(rules);
    drawer = std::make_unique<BoardDrawer>(*board, window.get(), atlas.get());
    drawer->BuildGraphics();
    drawer->Layout(720, 480);
    board->DealDominoes(false, false, nullptr);
    RedrawWindow();

    const Dominoes& dominoes = board->GetDominoes();
    const int x = board->DominoRowX(1);
    const int y = dominoes.top + 5 * (dominoes.dominoHeight + dominoes.gap);
    const Rect place(x, y, x + dominoes.dominoWidth, y + dominoes.dominoHeight);
    const int area = place.Width() * place.Height();
    ASSERT_GT(area, 0);
    EXPECT_LT(CountColour(Surface(), place, kGround), area / 4) << "the domino shows";
    // Read before the domino is taken. The code packs both halves in base 6: 20 gives 20 % 6 + 1 =
    // 3 for the first die and 20 / 6 + 1 = 4 for the second.
    const int code = board->GetDomino(1, 5);
    board->TakeDomino(1, 5);
    EXPECT_EQ(CountColour(Surface(), place, kGround), area);
    // Its halves became the dice.
    EXPECT_EQ(board->Die1Value(), code % 6 + 1);
    EXPECT_EQ(board->Die2Value(), code / 6 + 1);
    // Taking the domino changed the window piece by piece; the result must still equal a full
    // paint, new dice included.
    EXPECT_EQ(CountDifferences(Surface(), Painted(720, 480)), 0);
}

TEST_F(BoardRenderTest, AnimatedMovesLeaveTheBoardAsARepaintWould)
{
    MakeBoard(640, 480, true);
    // White's checker on point 0 hits red's blot on point 3 with the 3 of 3-1.
    board->PointAt(3).Set(0, 1);
    // Point 5 gives up one checker for the blot, so red keeps the same number in all.
    board->PointAt(5).Set(0, 4);
    board->GetDice().SetDice(3, 1);
    RedrawWindow();
    Point* from = &board->PointAt(0);
    Point* to = &board->PointAt(3);
    ASSERT_TRUE(board->CanMove(from, to, 1, 1, true));
    board->MoveChecker(from, to, 1, 1, true);
    EXPECT_EQ(board->PointAt(kBarOfPlayer0).GetCount(), 1);
    // The move was drawn step by step on the window, so any trace left along the way would differ
    // from the fresh paint.
    EXPECT_EQ(CountDifferences(Surface(), Painted()), 0);

    // A checker placed with a single click travels too, and leaves nothing behind.
    board->PlaceChecker(&board->PointAt(16), &board->PointAt(kTrayOfPlayer1), 1, true);
    EXPECT_EQ(CountDifferences(Surface(), Painted()), 0);
}

TEST_F(BoardRenderTest, TinyAndEmptySizesDrawSafely)
{
    MakeBoard(640, 480, true);
    // Nothing is compared here; the test passes when every call returns. Widths of 12 and 1 are
    // smaller than the fifteen columns of a board, and a height of 6 leaves hardly any room for
    // the points.
    for (const auto& [w, h] : {std::pair{12, 9}, std::pair{1, 1}, std::pair{31, 200}, std::pair{200, 6}}) {
        drawer->Layout(w, h);
        board->GetDice().SetDice(2, 5);
        Painted();
        drawer->Redraw();
        drawer->ShowDestinations(&board->PointAt(0), 1, 1, false);
        drawer->ShowDestinations(&board->PointAt(0), 1, 1, true);
        drawer->DrawHintLine(1, 0, 1, 5, 0);
    }
}

TEST_F(BoardRenderTest, BoardOfShapesDrawsWithoutTheAtlas)
{
    // A board and drawer of its own, separate from the fixture's, with neither window nor atlas to
    // draw from.
    Board shapes(BoardShapes);
    BoardDrawer shapeDrawer(shapes, nullptr, nullptr);
    shapeDrawer.BuildGraphics();
    shapeDrawer.Layout(640, 480);
    shapes.GetDice().SetDice(4, 4);
    Bitmap bitmap(640, 480);
    bitmap.Fill(kGround);
    platform::MemoryDC dc(bitmap);
    shapeDrawer.Paint(dc);
    const Point& bar = shapes.PointAt(kBarOfPlayer1);
    // The bar and the neighbouring points 13 and 12 each have a flat colour of their own, so an
    // exact match is enough to tell that each shape was drawn.
    EXPECT_GT(CountColour(bitmap, RectOfPoint(bar), Color(138, 69, 16)), 0);
    EXPECT_GT(CountColour(bitmap, RectOfPoint(shapes.PointAt(13)), Color(211, 182, 142)), 0);
    EXPECT_GT(CountColour(bitmap, RectOfPoint(shapes.PointAt(12)), Color(207, 134, 67)), 0);
    // Red's five checkers on point 5 are black circles.
    EXPECT_GT(CountColour(bitmap, RectOfPoint(shapes.PointAt(5)), Color::Black), 0);
    // No cube on a board of shapes.
    EXPECT_EQ(shapes.GetCube(), nullptr);
}

// Records the active mark and counts the draws, so a test can see which labels were touched
// without any drawing.
class FakeLabel : public PlayerLabel
{
public:
    // In the initializer the outer name is the member and the inner one the parameter.
    explicit FakeLabel(bool label) : label(label) {}
    bool HasLabel() const override { return label; }
    void SetActive(bool value) override { active = value; }
    void DrawLabel() override { ++draws; }
    bool label;
    bool active = false;
    int draws = 0;
};

TEST(BoardActivePlayer, SwitchingMovesTheMarkAndRedrawsBothLabels)
{
    Board board(BoardAtlas);
    BoardDrawer drawer(board, nullptr, nullptr);
    FakeLabel first(true), second(true), unlabelled(false);
    drawer.SetActivePlayer(&first);
    EXPECT_TRUE(first.active);
    EXPECT_EQ(first.draws, 1);
    // Both labels are drawn here: the first for the second time, to lose its mark, and the second
    // to gain it.
    drawer.SetActivePlayer(&second);
    EXPECT_FALSE(first.active);
    EXPECT_EQ(first.draws, 2);
    EXPECT_TRUE(second.active);
    drawer.SetActivePlayer(&unlabelled);
    EXPECT_TRUE(second.active) << "a player without a label changes nothing";
    EXPECT_EQ(drawer.GetActivePlayer(), &second);
}

// Adds painting of a StaticBoard to the fixture, which supplies the atlas.
class StaticBoardTest : public BoardRenderTest
{
protected:
    Bitmap PaintControl(StaticBoard& control, int width, int height)
    {
        Bitmap bitmap(width, height);
        // A colour unlike the board's and the button face, so that pixels the control left alone
        // can be recognised. Paint is then called directly, without going through window messages.
        bitmap.Fill(Color(10, 20, 30));
        platform::MemoryDC dc(bitmap);
        control.Paint(dc, true, Rect(0, 0, width, height));
        return bitmap;
    }
};

TEST_F(StaticBoardTest, ShowsItsOwnCopyOfTheBoard)
{
    platform::Window parent;
    auto source = std::make_unique<Board>(BoardLogical);
    auto* control = new StaticBoard(&parent, *source, 240, atlas.get());
    control->MoveWindow(0, 0, 320, 240);
    parent.MoveWindow(0, 0, 400, 300);
    ASSERT_TRUE(parent.Create());
    const Bitmap start = PaintControl(*control, 320, 240);

    // Changing or deleting the source leaves the control's picture alone.
    source->PointAt(5).Set(0, 1);
    EXPECT_EQ(CountDifferences(start, PaintControl(*control, 320, 240)), 0);
    // The control takes over the source's present state only through this call; the earlier change
    // to the source did not reach it.
    control->SetBoard(*source);
    const Bitmap changed = PaintControl(*control, 320, 240);
    EXPECT_GT(CountDifferences(start, changed), 0);
    source.reset();
    EXPECT_EQ(CountDifferences(changed, PaintControl(*control, 320, 240)), 0);
    EXPECT_EQ(control->GetBoard().PointAt(5).GetCount(), 1);

    // Classic boards paint straight over the control: a corner outside the board keeps
    // what was there.
    EXPECT_EQ(changed.GetPixel(0, 0), Color(10, 20, 30));
}

TEST_F(StaticBoardTest, DominoBoardClearsItsBackgroundFirst)
{
    platform::Window parent;
    Board source(BoardLogical);
    BoardRules rules;
    rules.dominoes = true;
    source.ApplyRules(rules);
    auto* control = new StaticBoard(&parent, source, 240, atlas.get());
    control->MoveWindow(0, 0, 320, 240);
    parent.MoveWindow(0, 0, 400, 300);
    ASSERT_TRUE(parent.Create());
    const Bitmap painted = PaintControl(*control, 320, 240);
    // Asked for at run time, because the system's button colour is not a fixed value.
    const Color face = platform::GetSysColor(platform::SysColor::BtnFace);
    EXPECT_EQ(painted.GetPixel(0, 0), face);
    // Row 227 is the last one cleared: the height of 240 less 12 leaves 228 rows, counted from 0.
    EXPECT_EQ(painted.GetPixel(319, 227), face);
    // The bottom 12 pixels are left alone.
    EXPECT_EQ(painted.GetPixel(319, 228), Color(10, 20, 30));
}

} // namespace
