/*
 * Checks the board's positions, rules, counting queries, drawing requests and sounds by laying out
 * a position, acting on it and reading the result back. Positions come from a start variant or
 * from a view in one side's own numbering, where positive counts are that side's checkers and
 * negative ones the opponent's. Loops over both sides check that a query doesn't depend on colour.
 * Colour 1 is W and plays up the indices from 0 to 23; colour 0 is B and plays down them. A
 * minimal cube, a counting painter and a sound observer record what the board does to its
 * surroundings.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "bg/board/board.h"
#include "common/syshelpers.h"
#include "platform/clock.h"
#include "platform/sound.h"
#include "tests/bg/board_support.h"

namespace {

// One start layout: each entry is index, colour and count, so 11W5 is five W checkers on index 11.
// The pips are what each side needs to bear off: W on index i needs 24 - i, B needs i + 1, and a
// checker on the bar needs 25.
struct VariantCase
{
    int variant;
    const char* points;
    int pips0;
    int pips1;
};

// In variant 0, W needs 2x24 + 5x13 + 3x8 + 5x6 = 167. In variant 3 the nine on index 24, W's bar,
// add 9x25 = 225 to 48 + 46 + 44, making 363. The last three rows are numbers without a layout of
// their own, which must fall back to the standard one. The swap test reads rows 0 and 6 by
// position, so new rows belong after them.
const VariantCase kVariants[] = {
    {0, "00W2,05B5,07B3,11W5,12B5,16W3,18W5,23B2", 167, 167},
    {1, "00W5,14W2,17B3,18W4,19W4,20B3,21B3,22B3,23B3", 324, 184},
    {2, "00W2,05B13,18W13,23B2", 126, 126},
    {3, "00W2,01W2,02W2,05B5,07B3,12B5,23B2,24W9", 167, 363},
    {4, "00W2,01W2,05B4,07B3,11W4,12B4,16W3,18W4,22B2,23B2", 194, 194},
    {5, "00W1,01W1,02W1,21B1,22B1,23B1", 69, 69},
    {6, "00W2,11W5,16W3,18W5,21B2,22B2,23B2,25B9", 363, 167},
    {7, "00W15,23B15", 360, 360},
    {8, "00W2,05B5,07B3,11W5,12B5,16W3,18W5,23B2", 167, 167},
    {42, "00W2,05B5,07B3,11W5,12B5,16W3,18W5,23B2", 167, 167},
    {-1, "00W2,05B5,07B3,11W5,12B5,16W3,18W5,23B2", 167, 167},
};

// A cube that only keeps its value, for the copy tests.
class TestCube : public BoardCube
{
public:
    explicit TestCube(int32_t v = 1) : value(v) {}
    // Makes a separate cube with the same value, so a board and its copy need not share one.
    std::unique_ptr<BoardCube> CloneLogical() const override { return std::make_unique<TestCube>(value); }
    void CopyValuesFrom(const BoardCube& source) override { value = source.GetValue(); }
    int32_t GetValue() const override { return value; }
    PlayerId GetOwner() const override { return kNoColour; }
    void Reset() override { value = 1; }
    // Distinguishes only 1 from everything else, so a value of 8 gives "1?" too; these tests
    // compare GetValue instead.
    const char* ToString() override { return value == 1 ? "0?" : "1?"; }
    bool FromString(const char* text) override
    {
        // The null test has to come first because the next one reads text[0]. An empty text fails
        // on its terminator, which is neither digit.
        if (!text || (text[0] != '0' && text[0] != '1'))
            return false;
        value = text[0] == '0' ? 1 : 2;
        return true;
    }
    int32_t value;
};

} // namespace

TEST(BoardPosition, StartVariantsLayOutTheirCheckers)
{
    for (const VariantCase& c : kVariants) {
        Board board;
        BoardRules rules;
        rules.startVariant = c.variant;
        // The variant reaches the board through the rules here, so they must be applied before the
        // checkers are laid out.
        board.ApplyRules(rules);
        board.SetStartPosition();
        EXPECT_EQ(std::string(board.GetPointsString()), c.points) << c.variant;
        EXPECT_EQ(board.PipCount(0, 0), c.pips0) << c.variant;
        EXPECT_EQ(board.PipCount(1, 1), c.pips1) << c.variant;
        // Variant 5 plays with three checkers a side; every other row must put all fifteen into
        // play.
        const int full = c.variant == 5 ? 3 : 15;
        EXPECT_EQ(board.CheckersInPlay(0), full) << c.variant;
        EXPECT_EQ(board.CheckersInPlay(1), full) << c.variant;
        EXPECT_EQ(board.BorneOffCount(0), 0) << c.variant;
        EXPECT_EQ(board.TrayCount(0, 0) + board.TrayCount(1, 1), 0) << c.variant;
    }
}

// With nine checkers waiting on the bar, a three from position 0 is refused although position 3 is
// empty. The same three is legal from the bar, which is position -1: -1 + 3 = 2.
TEST(BoardPosition, SnakeStartsOnTheBarAndMustEnterFirst)
{
    Board board;
    board.SetStartVariant(3);
    board.ResetPosition();
    EXPECT_EQ(board.BarCount(1, 1), 9);
    EXPECT_TRUE(board.HasCheckerOnBar(1));
    board.GetDice().SetDice(3, 4);
    EXPECT_FALSE(board.CanMove(board.GetPoint(0, 1), board.GetPoint(3, 1), 1, 1, true));
    // Read right after the refused call, so the reason belongs to it and not to the CanMove below.
    EXPECT_EQ(board.GetLastError(), Board::kBarFirst);
    EXPECT_TRUE(board.CanMove(board.GetPoint(-1, 1), board.GetPoint(2, 1), 1, 1, true));
}

// The cube, the dice, the hit count and the checkers are all moved off their start values first,
// since resetting an untouched board would prove nothing.
TEST(BoardPosition, ResetClearsDiceHitsAndCube)
{
    Board board;
    board.SetCube(std::make_unique<TestCube>(8));
    board.GetDice().SetDice(3, 1);
    SetView(board, ViewOf({{0, 2}, {3, -1}}), 1);
    // The three lands on the opponent's lone checker, which scores the hit that the reset then has
    // to clear.
    board.MoveChecker(board.GetPoint(0, 1), board.GetPoint(3, 1), 1, 1, false);
    ASSERT_EQ(board.GetHits(1), 1);
    board.ResetPosition();
    EXPECT_EQ(board.GetHits(1), 0);
    EXPECT_EQ(board.GetDice().MovesLeft(), 0);
    EXPECT_FALSE(board.DiceRemain());
    EXPECT_EQ(board.GetCube()->GetValue(), 1);
    EXPECT_EQ(board.PipCount(1, 1), 167);
}

// Positions are a side's own numbers: -1 is its bar, 0 to 23 run towards bearing off, and 24 or
// more is its tray. Side 1 counts along the indices and side 0 against them, position p being
// index 23 - p. The bars are indices 24 and 25 and the trays 26 and 27, side 1 first in both
// pairs.
TEST(BoardPosition, NumberingOfBothSides)
{
    Board board;
    for (const PlayerId side : {0, 1}) {
        EXPECT_EQ(board.GetPoint(-1, side)->GetIndex(), side == 1 ? 24u : 25u);
        EXPECT_EQ(board.GetPoint(24, side)->GetIndex(), side == 1 ? 26u : 27u);
        EXPECT_EQ(board.GetPoint(30, side)->GetIndex(), side == 1 ? 26u : 27u);
        // Below the bar there is no clamping as there is above the tray: -2 gives null, while 30
        // still gives the tray.
        EXPECT_EQ(board.GetPoint(-2, side), nullptr);
        EXPECT_EQ(board.GetPoint(0, side)->GetIndex(), side == 1 ? 0u : 23u);
        // PositionFor must undo GetPoint for bar, points and tray. The loop stops at 24 because a
        // larger number comes back as the tray, not as itself.
        for (int p = -1; p <= 24; ++p)
            EXPECT_EQ(board.GetPoint(p, side)->PositionFor(side), p);
        // Distances count from the bearing-off end; -1 and above 24 name the other side's.
        EXPECT_EQ(board.GetPointByDistance(1, side)->GetIndex(), side == 1 ? 23u : 0u);
        // Distance d is position 24 - d, so 24 names the farthest point and 1 the last one before
        // bearing off.
        EXPECT_EQ(board.GetPointByDistance(24, side)->GetIndex(), side == 1 ? 0u : 23u);
        EXPECT_EQ(board.GetPointByDistance(-1, side)->GetIndex(), side == 1 ? 25u : 24u);
        EXPECT_EQ(board.GetPointByDistance(25, side)->GetIndex(), side == 1 ? 27u : 26u);
        EXPECT_EQ(board.GetPointByDistance(0, side), nullptr);
        EXPECT_EQ(board.GetPointByDistance(-5, side), nullptr);
    }
}

// A swap mirrors index i to 23 - i and exchanges the colours. The standard layout is its own
// mirror, 00W2 and 23B2 changing places, so its text must stay the same.
TEST(BoardPosition, SwapSidesExchangesThePlayers)
{
    Board board;
    board.SwapSides();
    EXPECT_EQ(std::string(board.GetPointsString()), kVariants[0].points);
    // Snake seen from the other side is Reverse Snake; the trays refill to 15 less in play.
    Board snake;
    snake.SetStartVariant(3);
    snake.SetStartPosition();
    snake.SwapSides();
    EXPECT_EQ(std::string(snake.GetPointsString()), kVariants[6].points);
    // Side 1 gets two checkers on index 20 and side 0 four on index 3, which is position 20 in its
    // own numbering. After the swap the stacks have changed owners, and the trays hold 15 - 2 = 13
    // and 15 - 4 = 11.
    SetView(snake, ViewOf({{20, 2}, {3, -4}}), 1);
    snake.SwapSides();
    // Each side now stands where the other stood, in its own numbering.
    EXPECT_EQ(snake.GetPoint(20, 0)->GetCount(), 2);
    EXPECT_EQ(snake.GetPoint(20, 0)->GetColour(), 0);
    EXPECT_EQ(snake.GetPoint(20, 1)->GetCount(), 4);
    EXPECT_EQ(snake.GetPoint(20, 1)->GetColour(), 1);
    EXPECT_EQ(snake.TrayCount(0, 0), 13);
    EXPECT_EQ(snake.TrayCount(1, 1), 11);
}

// Copies twice: first without a cube, where the copy must have none either, then with a cube and a
// changed rule. Each time the copy is altered and the source read afterwards, because a shared
// point, die or cube would show up there.
TEST(BoardPosition, LogicalCopyIsIndependentAndCarriesTheCube)
{
    Board board;
    board.GetDice().SetDice(6, 5);
    auto copy = Board::FromBoard(board, BoardLogical);
    EXPECT_EQ(copy->GetCube(), nullptr);
    EXPECT_EQ(copy->GetMode(), BoardLogical);
    copy->MoveChecker(copy->GetPoint(0, 1), copy->GetPoint(6, 1), 1, 1, false);
    EXPECT_EQ(board.GetPoint(0, 1)->GetCount(), 2);
    EXPECT_EQ(board.GetDice().MovesLeft(), 2);
    EXPECT_EQ(copy->GetPoint(0, 1)->GetCount(), 1);

    board.SetCube(std::make_unique<TestCube>(4));
    BoardRules rules;
    rules.fiveCheckerLimit = true;
    board.ApplyRules(rules);
    auto second = Board::FromBoard(board, BoardLogical);
    ASSERT_NE(second->GetCube(), nullptr);
    // Equal value but a different object, so the Reset below can act on the copy alone.
    EXPECT_NE(second->GetCube(), board.GetCube());
    EXPECT_EQ(second->GetCube()->GetValue(), 4);
    EXPECT_TRUE(second->GetRules().fiveCheckerLimit);
    second->GetCube()->Reset();
    EXPECT_EQ(board.GetCube()->GetValue(), 4);
}

// Turning doubling off drops the cube the board owns. Turning it on again needs a new one from the
// factory, which therefore has to be set before the rules are applied.
TEST(BoardPosition, RulesWithoutDoublingRemoveTheCube)
{
    Board board;
    board.SetCube(std::make_unique<TestCube>());
    BoardRules rules;
    rules.doubling = false;
    board.ApplyRules(rules);
    EXPECT_EQ(board.GetCube(), nullptr);
    rules.doubling = true;
    board.SetCubeFactory([](Board&) -> std::unique_ptr<BoardCube> { return std::make_unique<TestCube>(); });
    board.ApplyRules(rules);
    EXPECT_NE(board.GetCube(), nullptr);
}

// Flip and orientation are both taken from the rules, whichever of them changed,
// and the orientation drawn is the one the rules ask for also with swapped sides.
TEST(BoardPosition, RulesSetFlipAndOrientationTogether)
{
    // Measured from the default state, the cases change the flip alone, the orientation alone,
    // both or neither. An update tied to just one of the two settings would miss a case.
    const struct
    {
        bool swapped, flip, reverse;
    } cases[] = {{false, true, false}, {false, true, true}, {false, false, false},
                 {true, true, false},  {true, true, true},  {true, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.swapped << c.flip << c.reverse);
        Board board;
        board.SetSidesSwapped(c.swapped);
        // Asserted, because the cases cover those changes only if a new board starts reversed and
        // not flipped, with or without swapped sides.
        ASSERT_TRUE(board.IsReverseOrientation());
        ASSERT_FALSE(board.IsFlipped());
        BoardRules rules;
        rules.flipBoard = c.flip;
        rules.reverseOrientation = c.reverse;
        board.ApplyRules(rules);
        EXPECT_EQ(board.IsFlipped(), c.flip);
        EXPECT_EQ(board.IsReversed(), c.reverse);
        // The dice keep a flip of their own, which has to follow the board's.
        EXPECT_EQ(board.GetDice().IsFlipped(), c.flip);
    }
}

// The high bit picks the colour and the low bits hold the count: 0x85 is 0x80 + 5, five of colour
// 0, while 0x03 lacks the bit and means three of colour 1.
TEST(BoardPosition, PointFromByte)
{
    Board board;
    board.SetPointFromByte(3, 0x85);
    EXPECT_EQ(board.PointAt(3).GetColour(), 0);
    EXPECT_EQ(board.PointAt(3).GetCount(), 5);
    board.SetPointFromByte(4, 0x03);
    EXPECT_EQ(board.PointAt(4).GetColour(), 1);
    EXPECT_EQ(board.PointAt(4).GetCount(), 3);
}

TEST(BoardQueries, CountsOfAMixedPosition)
{
    // Worked by hand: on the bar, blots on 0 and 19, points made on 5, 18 and 21.
    const MoverView view = ViewOf({{0, 1}, {5, 2}, {18, 3}, {19, 1}, {21, 2}, {22, -2}}, 1);
    for (const PlayerId s : {0, 1}) {
        Board board;
        SetView(board, view, s);
        EXPECT_EQ(board.BarCount(s, s), 1);
        // The bar gives 25, position 0 gives 24, and 5, 18, 19 and 21 give 2x19, 3x6, 5 and 2x3:
        // 116 in all.
        EXPECT_EQ(board.PipCount(s, s), 116);
        // Tables left to cross until home: 4 from the bar and 3 for each of the three checkers on
        // 0 and 5, so 4 + 9 = 13. Checkers already at home add nothing.
        EXPECT_EQ(board.CrossoverCount(s, s), 13);
        // These are the checkers on 0 and 5; the one on the bar is not included.
        EXPECT_EQ(board.CheckersOutsideHome(s, s), 3);
        // A checker on the bar decides the rearmost and the frontmost query alike, both giving 24,
        // while its distance is 25.
        EXPECT_EQ(board.RearmostChecker(s, s), 24);
        EXPECT_EQ(board.FrontmostChecker(s, s), 24);
        EXPECT_EQ(board.RearmostDistance(s, s), 25);
        EXPECT_EQ(board.RearmostHomeChecker(s, s), 18);
        EXPECT_EQ(board.HomePointsOccupied(s, s), 3);
        // Six home points less the two made, 18 and 21. The blot on 19 counts as occupied above
        // but does not make its point.
        EXPECT_EQ(board.HomePointsNotMade(s, s), 4);
        EXPECT_EQ(board.BlotCount(s), 2);
        EXPECT_EQ(board.HomeBlotCount(s, s), 1);
        EXPECT_EQ(board.PointsOccupied(s, s), 5);
        // The count starts at position 23, the lowest point, which is empty here, so spares
        // farther back don't count.
        EXPECT_EQ(board.LowPointSpares(s, s), 0);
        EXPECT_EQ(board.LongestPrime(s), 1);
        EXPECT_EQ(board.CheckersInPlay(s), 10);
        EXPECT_EQ(board.BorneOffCount(s), 5);
        EXPECT_EQ(board.ComputeTrayCount(s, s), 5);
        // Two opposing checkers close 22. Position 24 is past the points and is not open either,
        // even though nobody blocks it.
        EXPECT_FALSE(board.IsOpenAt(22, s, s));
        EXPECT_TRUE(board.IsOpenAt(20, s, s));
        EXPECT_FALSE(board.IsOpenAt(24, s, s));
    }
    // Low points: 4, 3 and 2 on the lowest three, then a blot stops the count.
    const MoverView home = ViewOf({{23, 4}, {22, 3}, {21, 2}, {20, 1}});
    for (const PlayerId s : {0, 1}) {
        Board board;
        SetView(board, home, s);
        // Checkers beyond two on each made point: (4 - 2) + (3 - 2) + (2 - 2) = 3. The blot on 20
        // also ends the prime at three points.
        EXPECT_EQ(board.LowPointSpares(s, s), 3);
        EXPECT_EQ(board.LongestPrime(s), 3);
        EXPECT_EQ(board.Unevenness(1, s, s), 2);
        EXPECT_EQ(board.RearmostChecker(s, s), 20);
        EXPECT_EQ(board.FrontmostChecker(s, s), 23);
    }
}

// Kind 0 is a plain loss, 1 a gammon and 2 a backgammon. One checker borne off gives 0 wherever
// the others stand. With none off, a checker on the bar or in the winner's home, the loser's
// positions 0 to 5, raises the gammon to a backgammon.
TEST(BoardQueries, ResultKinds)
{
    struct ResultCase
    {
        const char* name;
        MoverView loser;
        // Under this rule a loss stays plain while the cube still stands at 1, so the same
        // position gives 0 at value 1 and 2 at value 2.
        bool jacoby;
        int cubeValue;
        int kind;
    };
    const ResultCase cases[] = {
        {"borne one off", ViewOf({{0, 14}}), false, 1, 0},
        {"gammon", ViewOf({{10, 15}}), false, 1, 1},
        {"in the winner's home", ViewOf({{3, 1}, {10, 14}}), false, 1, 2},
        {"on the bar", ViewOf({{20, 14}}, 1), false, 1, 2},
        {"Jacoby, cube not turned", ViewOf({{3, 1}, {10, 14}}), true, 1, 0},
        {"Jacoby, cube turned", ViewOf({{3, 1}, {10, 14}}), true, 2, 2},
    };
    for (const ResultCase& c : cases) {
        Board board;
        board.SetCube(std::make_unique<TestCube>(c.cubeValue));
        BoardRules rules;
        rules.jacoby = c.jacoby;
        // The default rules keep doubling on, so the cube set above survives this call.
        board.ApplyRules(rules);
        SetView(board, c.loser, 0);
        EXPECT_EQ(board.ResultKind(0, 0), c.kind) << c.name;
    }
    Board board;
    SetView(board, ViewOf({{10, 15}}), 1);
    EXPECT_STREQ(board.ResultName(1, 1), "gammon");
    SetView(board, ViewOf({{0, 15}}), 1);
    EXPECT_STREQ(board.ResultName(1, 1), "backgammon");
}

// Both the direct count and the computed one must start from the variant's three checkers;
// measured against fifteen, each would show twelve off before the first roll.
TEST(BoardQueries, HypergammonCountsThreeCheckers)
{
    Board board;
    BoardRules rules;
    rules.startVariant = 5;
    board.ApplyRules(rules);
    board.SetStartPosition();
    EXPECT_EQ(board.BorneOffCount(0), 0);
    EXPECT_EQ(board.ComputeTrayCount(1, 1), 0);
}

TEST(BoardQueries, ShotsOnBlots)
{
    // Each opposing checker stands behind the blot in its own direction of play.
    struct ShotCase
    {
        MoverView view;
        // Rolls out of 36 that hit, a mixed roll such as 5-1 counting twice, once for each order
        // of the dice.
        int shots;
    };
    // Six away is hit by the 11 rolls with a six, by 5-1 and 4-2 in both orders, and by 2-2 and
    // 3-3: 11 + 4 + 2 = 17. With a second checker one away, the 20 rolls holding a 1 or a 6 are
    // joined by 4-2 in both orders, 2-2 and 3-3, making 24.
    const ShotCase cases[] = {
        {ViewOf({{10, 1}, {16, -1}}), 17},           // six away
        {ViewOf({{10, 1}, {16, -1}, {11, -1}}), 24}, // one and six away, counted once per roll
        {ViewOf({{10, 1}, {22, -2}}), 3},            // twelve away: only 6-6, 4-4, 3-3
        {ViewOf({{10, 2}, {16, -1}}), 0},            // no blot
        {ViewOf({{10, 1}, {11, -1}}), 11},           // one away
        {ViewOf({{10, 1}, {5, -1}}), 0},             // in front of the blot
    };
    for (const PlayerId s : {0, 1}) {
        for (const ShotCase& c : cases) {
            Board board;
            SetView(board, c.view, s);
            EXPECT_EQ(board.CountShots(s), c.shots);
        }
    }
}

namespace {

// Counts what the board asks its painter to do.
class CountingPainter : public BoardPainter
{
public:
    void RedrawPoint(const Point&) override { ++redraws; }
    void DrawTopChecker(const Point&) override { ++tops; }
    // Stores indices and colour, not references to the points, since the points go on changing
    // after the call. The list keeps the order of the calls.
    void AnimateChecker(const Point& from, const Point& to, PlayerId colour, BitmapDraw*) override
    {
        animations.push_back({static_cast<int>(from.GetIndex()), static_cast<int>(to.GetIndex()), colour});
    }
    void DrawDie(const Die&) override { ++dice; }
    void DrawDomino(int, int) override { ++dominoes; }
    struct Animation
    {
        int from;
        int to;
        PlayerId colour;
    };
    int redraws = 0;
    int tops = 0;
    int dice = 0;
    int dominoes = 0;
    std::vector<Animation> animations;
};

} // namespace

// Searching for moves and testing them must leave no trace on the screen. The count is taken after
// SetDice, so drawing done for the dice is not charged to the three trial calls.
TEST(BoardDrawing, TrialsNeverReachThePainter)
{
    CountingPainter painter;
    Board board(BoardAtlas, &painter);
    board.GetDice().SetDice(6, 4);
    const int before = painter.redraws + painter.tops + painter.dice;
    board.FindMoves(nullptr, 1, 1, true);
    EXPECT_TRUE(board.CanMove(board.GetPoint(0, 1), board.GetPoint(6, 1), 1, 1, true));
    EXPECT_TRUE(board.IsLegalPackedMove(0xFFFF0000u | 0x8000u | 0u, 1, 1));
    EXPECT_EQ(painter.redraws + painter.tops + painter.dice, before);
    EXPECT_TRUE(painter.animations.empty());
}

// The hit checker travels first, from index 3 to player 0's bar, and the mover then goes from 0 to
// 3, so the point is clear when it lands.
TEST(BoardDrawing, AMoveWithAHitAnimatesBothCheckers)
{
    CountingPainter painter;
    Board board(BoardAtlas, &painter);
    SetView(board, ViewOf({{0, 2}, {3, -1}}), 1);
    board.GetDice().SetDice(3, 5);
    board.MoveChecker(board.GetPoint(0, 1), board.GetPoint(3, 1), 1, 1, true);
    ASSERT_EQ(painter.animations.size(), 2u);
    EXPECT_EQ(painter.animations[0].from, 3);
    EXPECT_EQ(painter.animations[0].to, kBarOfPlayer0);
    EXPECT_EQ(painter.animations[0].colour, 0);
    EXPECT_EQ(painter.animations[1].from, 0);
    EXPECT_EQ(painter.animations[1].to, 3);
    // Lower bounds leave the board free to redraw more often than strictly needed.
    EXPECT_GE(painter.tops, 2);
    EXPECT_GE(painter.dice, 1) << "the spent die is hidden on the screen";
}

TEST(BoardDrawing, RulesSetTheOrientationThatIsDrawn)
{
    for (const bool swapped : {false, true}) {
        for (const bool reverse : {false, true}) {
            Board board(BoardAtlas);
            board.SetSidesSwapped(swapped);
            BoardRules rules;
            rules.reverseOrientation = reverse;
            board.ApplyRules(rules);
            EXPECT_EQ(board.IsReversed(), reverse) << swapped;
        }
    }
    Board board(BoardAtlas);
    BoardRules rules;
    rules.flipBoard = true;
    // Labels go on the numbered points; the bar gets none.
    rules.pointNumbers = true;
    board.ApplyRules(rules);
    EXPECT_TRUE(board.IsFlipped());
    EXPECT_TRUE(board.GetDice().IsFlipped());
    EXPECT_TRUE(board.PointAt(0).HasLabel());
    EXPECT_FALSE(board.PointAt(kBarOfPlayer0).HasLabel());
}

// A copy for drawing takes over the painter, checkers, dice and dominoes, but not the start
// variant. Resetting such a copy would therefore lay out the standard position, not variant 7.
TEST(BoardDrawing, DrawnCopyTakesPositionDiceAndDominoes)
{
    CountingPainter painter;
    Board source(BoardAtlas, &painter);
    SetView(source, ViewOf({{4, 3}, {9, -2}}), 1);
    source.GetDice().SetDice(2, 2);
    source.SetDominoMode(true);
    source.ClearDominoes();
    source.SetDomino(1, 7, 20);
    source.SetStartVariant(7);
    Board copy(source, BoardShapes);
    EXPECT_EQ(copy.GetPainter(), &painter);
    EXPECT_EQ(GetView(copy, 1), GetView(source, 1));
    EXPECT_EQ(copy.GetDice().MovesLeft(), 4);
    EXPECT_EQ(copy.GetDomino(1, 7), 20);
    EXPECT_EQ(copy.GetStartVariant(), 0) << "the start variant is not copied";
    EXPECT_TRUE(copy.PointAt(4).IsDrawing());
}

namespace {

// Every sound the board asks for, as the game's library passes it on.
class BoardSounds : public testing::Test
{
protected:
    // The sound folder does not exist, so nothing is heard, yet the observer is still told of each
    // sound asked for. The virtual clock replaces real time and starts at 0.
    void SetUp() override
    {
        SetSounds("/nonexistent-varnley-sounds", kSoundTable);
        EnableSound(true);
        // The callback captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        platform::SetSoundObserver([this](std::string_view path, platform::SoundMode, platform::SoundResult) {
            // A play that cannot start is tried again: each sound is listed once.
            std::string name(path.substr(path.find_last_of("\\/") + 1));
            // Compares with the last entry only: a sound that returns after another is listed
            // again, but two equal sounds in a row show as one.
            if (names.empty() || names.back() != name)
                names.push_back(name);
        });
        platform::UseVirtualClock(true);
        platform::SetVirtualTicks(0);
    }
    void TearDown() override
    {
        platform::SetSoundObserver(nullptr);
        platform::UseVirtualClock(false);
        SetSounds(nullptr, nullptr);
    }
    std::vector<std::string> names;
};

} // namespace

// The three hits on position 3 and the five hits on position 5. The first hit plays ouch.wav and
// the second one snigger.wav.
TEST_F(BoardSounds, TheDrawnBoardSoundsAndWaitsThroughTheGamesServices)
{
    Board board(BoardAtlas);
    SetView(board, ViewOf({{0, 2}, {3, -1}, {5, -1}}), 1);
    board.GetDice().SetDice(3, 5);
    board.MoveChecker(board.GetPoint(0, 1), board.GetPoint(3, 1), 1, 1, false);
    board.MoveChecker(board.GetPoint(0, 1), board.GetPoint(5, 1), 1, 1, false);
    EXPECT_EQ(names, (std::vector<std::string>{"ouch.wav", "snigger.wav"}));
    // A roll waits its pacing ticks on the clock.
    const uint32_t before = platform::TickCount();
    board.RollDice();
    EXPECT_GT(platform::TickCount(), before);
    // Trials of a logical copy stay silent.
    names.clear();
    // Taken from a drawing board with sounds still enabled, so the silence comes from the logical
    // mode alone.
    Board trial(board, BoardLogical);
    trial.GetDice().SetDice(1, 2);
    trial.MoveChecker(trial.GetPoint(3, 1), trial.GetPoint(4, 1), 1, 1, false);
    trial.FindMoves(nullptr, 1, 1, false);
    EXPECT_TRUE(names.empty());
}
