/*
 * Checks the two engines and the manager that picks between them: position scores, race and cube
 * decisions, book openings, remarks, and the plays chosen through the move search. Boards are
 * built from absolute stacks and read back by pip counts or point contents, while plays are packed
 * words of four bytes unpacked in the mover's numbering. A candidate board is scored together with
 * a player that supplies the current board, and the two may differ. The expected scores are exact,
 * so a change to a table or a weight shows up here. The remark tests also depend on state shared
 * by engines in the process: a grab counter and the random generator.
 */
#include "bg/board/race.h"
#include "bg/board/rules.h"
#include "bg/engine/engine.h"
#include "bg/engine/enginemanager.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>

namespace {

constexpr PlayerId kRed = 0;   // 'B', moves from point 23 towards 0
constexpr PlayerId kWhite = 1; // 'W', moves from point 0 towards 23; position = point index

// One pile for MakeBoard. A list may name the same point twice: the later entry replaces the
// earlier one on the board, but both counts are taken from the trays.
struct Stack
{
    int point; // absolute index 0-25 (24 white's bar, 25 red's bar)
    PlayerId colour;
    int count;
};

// A board holding only the given checkers; empty points carry white's colour, as the
// layout reader leaves them, and the trays hold the rest of each side's fifteen.
std::unique_ptr<Board> MakeBoard(std::initializer_list<Stack> stacks)
{
    // The points and bars are emptied first, so that a position is made of the listed stacks and
    // nothing that a new Board holds shows through.
    auto board = std::make_unique<Board>(BoardLogical);
    for (int i = 0; i < 24; ++i)
        board->PointAt(i).Set(kWhite, 0);
    board->PointAt(kBarOfPlayer1).Set(1, 0);
    board->PointAt(kBarOfPlayer0).Set(0, 0);
    int inPlay[2] = {0, 0};
    for (const Stack& s : stacks) {
        // A stack with count 0 is meaningful: it leaves the point empty but with that stack's
        // colour as its last one, instead of white's.
        board->PointAt(s.point).Set(s.colour, s.count);
        inPlay[s.colour] += s.count;
    }
    // The clamp at 0 matters for lists with more than fifteen checkers a side. The bar bonus test
    // puts 15 white checkers on the points and 5 more on the bar, which would otherwise give a
    // tray of -5.
    board->PointAt(kTrayOfPlayer0).Set(0, std::max(0, 15 - inPlay[0]));
    board->PointAt(kTrayOfPlayer1).Set(1, std::max(0, 15 - inPlay[1]));
    return board;
}

// The least an engine needs to know about who is playing. It keeps a pointer to the board, not a
// copy, so the board must outlive it; a temporary player inside an Evaluate call is fine because
// its board is a local of the test.
class FakePlayer : public EnginePlayer
{
public:
    // The current board is the position before the play. Evaluate receives the candidate
    // separately, so passing the candidate here as well means that the race is taken on the
    // candidate itself.
    FakePlayer(PlayerId side, const Board& current) : side_(side), current_(&current) {}
    PlayerId EngineSide() const override { return side_; }
    const Board& CurrentBoard() const override { return *current_; }

private:
    PlayerId side_;
    const Board* current_;
};

// A new pair for each use, so that a personality set in one test does not carry over into the
// next.
struct Engines
{
    BasicBackgammonEngine basic;
    RefinedBasicBackgammonEngine refined;
};

TEST(EngineWeightsTest, PersonalityWordGivesTheWeights)
{
    // These are the weights the engines start with, so they have to be read before SetPersonality
    // is called. The engines differ in p1 to p3 and agree on 64 for p4 and 0 for p5.
    Engines e;
    EXPECT_EQ(e.basic.Weights().p1, 449);
    EXPECT_EQ(e.basic.Weights().p2, 129);
    EXPECT_EQ(e.basic.Weights().p3, 129);
    EXPECT_EQ(e.basic.Weights().p4, 64);
    EXPECT_EQ(e.basic.Weights().p5, 0);
    EXPECT_EQ(e.refined.Weights().p1, 113);
    EXPECT_EQ(e.refined.Weights().p2, 33);
    EXPECT_EQ(e.refined.Weights().p3, 65);
    EXPECT_EQ(e.refined.Weights().p4, 64);
    EXPECT_EQ(e.refined.Weights().p5, 0);

    e.basic.SetPersonality(0xFFFFFFFFu);
    EXPECT_EQ(e.basic.Weights().p1, 449);
    EXPECT_EQ(e.basic.Weights().p4, 0); // the carry leaves bits 6 and 7 clear
    // A personality of 0 does not make every weight 0: p1 is still 1, while p4 falls to 0.
    e.refined.SetPersonality(0);
    EXPECT_EQ(e.refined.Weights().p1, 1);
    EXPECT_EQ(e.refined.Weights().p4, 0);
}

// Scores worked out by hand from the tables, one position per phase, white to play.
struct ScoreCase
{
    const char* what;
    GameStrategy phase;
    std::initializer_list<Stack> candidate;
    int32_t basic;
    int32_t refined;
};

TEST(EngineEvaluateTest, ScoresByPhase)
{
    // The second and third boards differ only in red's checker, on 21 or on 19. Basic scores them
    // 1000 apart (38980 and 37980), while Refined gives 529438 for both. The fourth and fifth show
    // the phase following red's count: with 10 red checkers left white avoids a gammon, with 2
    // left a backgammon.
    const ScoreCase cases[] = {
        {"race, all home",
         BearingOff,
         {{20, kWhite, 1}, {22, kWhite, 2}, {23, kWhite, 3}, {2, kRed, 5}},
         44640,
         594464},
        // Refined walks distances 23 to 18, the far side of the board, and reads the empty
        // points' colour there.
        {"home, opponent's checker behind",
         BearingOffWithCaution,
         {{18, kWhite, 2}, {20, kWhite, 1}, {23, kWhite, 3}, {21, kRed, 1}, {2, kRed, 4}},
         38980,
         529438},
        {"home, blot behind an opponent's checker",
         BearingOffWithCaution,
         {{18, kWhite, 2}, {20, kWhite, 1}, {23, kWhite, 3}, {19, kRed, 1}, {2, kRed, 4}},
         37980,
         529438},
        {"race, behind, opponent bearing off",
         AvoidingGammon,
         {{3, kWhite, 1}, {8, kWhite, 2}, {19, kWhite, 3}, {0, kRed, 10}},
         11892,
         141839},
        {"race, checker in the far quarter, opponent nearly off",
         AvoidingBackgammon,
         {{3, kWhite, 1}, {6, kWhite, 1}, {8, kWhite, 2}, {19, kWhite, 3}, {0, kRed, 2}},
         9612,
         75148},
        {"race, running home",
         RunningHome,
         {{12, kWhite, 2},
          {15, kWhite, 3},
          {19, kWhite, 4},
          {21, kWhite, 6},
          {10, kRed, 5},
          {4, kRed, 5},
          {1, kRed, 5}},
         4669,
         415925},
        {"all borne off", GameWon, {{5, kRed, 3}}, 50000, 655360},
        {"contact, far behind",
         HuntingBlot,
         {{0, kWhite, 2},
          {5, kWhite, 1},
          {10, kWhite, 5},
          {21, kWhite, 3},
          {22, kWhite, 4},
          {3, kRed, 14},
          {6, kRed, 1}},
         8160,
         196768},
        {"standard start",
         MiddleGame,
         {{0, kWhite, 2},
          {11, kWhite, 5},
          {16, kWhite, 3},
          {18, kWhite, 5},
          {23, kRed, 2},
          {12, kRed, 5},
          {7, kRed, 3},
          {5, kRed, 5}},
         8750,
         328430},
    };
    for (const ScoreCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto board = MakeBoard(c.candidate);
        const FakePlayer player(kWhite, *board);
        // The phase is asserted before the scores, because each phase is scored in its own way:
        // after a wrong classification the two numbers would say nothing about the tables.
        ASSERT_EQ(ClassifyPosition(*board, kWhite), c.phase);
        Engines e;
        EXPECT_EQ(e.basic.Evaluate(*board, player), c.basic);
        EXPECT_EQ(e.refined.Evaluate(*board, player), c.refined);
    }
}

// Mirrored positions score alike: the engines see the board in the mover's numbering.
TEST(EngineEvaluateTest, RedScoresAsWhiteMirrored)
{
    const auto white = MakeBoard({{0, kWhite, 2},
                                  {5, kWhite, 1},
                                  {10, kWhite, 5},
                                  {21, kWhite, 3},
                                  {22, kWhite, 4},
                                  {3, kRed, 14},
                                  {6, kRed, 1}});
    // Index i becomes 23 - i and the colours swap: white's 0, 5, 10, 21 and 22 turn into red's 23,
    // 18, 13, 2 and 1, and red's 3 and 6 into white's 20 and 17. Empty points are not mirrored;
    // they carry white's colour on both boards.
    const auto red = MakeBoard({{23, kRed, 2},
                                {18, kRed, 1},
                                {13, kRed, 5},
                                {2, kRed, 3},
                                {1, kRed, 4},
                                {20, kWhite, 14},
                                {17, kWhite, 1}});
    Engines e;
    EXPECT_EQ(e.basic.Evaluate(*red, FakePlayer(kRed, *red)),
              e.basic.Evaluate(*white, FakePlayer(kWhite, *white)));
    EXPECT_EQ(e.refined.Evaluate(*red, FakePlayer(kRed, *red)),
              e.refined.Evaluate(*white, FakePlayer(kWhite, *white)));
}

TEST(EngineEvaluateTest, RaceIsTakenOnTheCurrentPosition)
{
    // The blot on 20 is exposed to red's checker on 19; how much that costs depends on the
    // race before the play, not on the candidate.
    const auto candidate =
        MakeBoard({{18, kWhite, 2}, {20, kWhite, 1}, {23, kWhite, 3}, {19, kRed, 1}, {2, kRed, 4}});
    // Point 20 is listed twice, so the five red checkers replace white's blot. White then has 2 x
    // 6 + 3 x 1 = 15 pips against red's 20 + 4 x 3 + 5 x 21 = 137; on the candidate it is 19
    // against 32.
    const auto farAhead = MakeBoard(
        {{18, kWhite, 2}, {20, kWhite, 1}, {23, kWhite, 3}, {19, kRed, 1}, {2, kRed, 4}, {20, kRed, 5}});
    BasicBackgammonEngine basic;
    // 37980 is the score of this candidate in ScoresByPhase, where it was its own current board.
    // The longer lead on the other board costs 4000 more, though the candidate is the same.
    EXPECT_EQ(basic.Evaluate(*candidate, FakePlayer(kWhite, *farAhead)), 37980 - 4000);
}

struct BarCase
{
    // Taken from the points 23 and 7 of the candidate, so that red keeps fifteen checkers in play.
    int redOnBar;
    int whitePipsOnCurrent; // red has 168 pips on the current position
    int32_t basic;
};

// Red on the bar in a middle game: the bonus grows with the count and when white trails.
TEST(EngineEvaluateTest, OpponentOnBarBonus)
{
    // Without a checker on the bar this position is the standard start, which Basic scores 8750;
    // each expected value is that plus the bonus noted beside it. For the third case that is 8750
    // + 2 x 400 = 9550.
    const BarCase cases[] = {
        {1, 167, 8950}, // ahead: 200
        {1, 192, 9150}, // race -24: 200 + 200
        {1, 292, 9550}, // race -124: (200 + 200) x 2
        {2, 167, 9450}, // 700
        {3, 167, 9750}, // 700 + 100 x 3
    };
    for (const BarCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.redOnBar) + " on the bar, white pips " +
                     std::to_string(c.whitePipsOnCurrent));
        // Red's first two bar checkers come from point 23 and the third from point 7. With three
        // on the bar the stacks are 0, 5, 2 and 5, plus 3 on the bar, which is fifteen again.
        const auto candidate = MakeBoard({{0, kWhite, 2},
                                          {11, kWhite, 5},
                                          {16, kWhite, 3},
                                          {18, kWhite, 5},
                                          {23, kRed, 2 - std::min(c.redOnBar, 2)},
                                          {12, kRed, 5},
                                          {7, kRed, 3 - std::max(c.redOnBar - 2, 0)},
                                          {5, kRed, 5},
                                          {kBarOfPlayer0, kRed, c.redOnBar}});
        ASSERT_EQ(ClassifyPosition(*candidate, kWhite), OpponentOnBar);
        // The current position: red with 168 pips, white with the pips asked for.
        const int extra = c.whitePipsOnCurrent - 167;
        // White's pips are raised by checkers on its bar at 25 each, so the count asked for must
        // be 167 plus a multiple of 25: 192 needs one and 292 needs five. Red has 24 + 65 + 24 +
        // 30 + 25 = 168, which makes the race +1, -24 or -124.
        const auto current = MakeBoard({{0, kWhite, 2},
                                        {11, kWhite, 5},
                                        {16, kWhite, 3},
                                        {18, kWhite, 5},
                                        {23, kRed, 1},
                                        {12, kRed, 5},
                                        {7, kRed, 3},
                                        {5, kRed, 5},
                                        {kBarOfPlayer0, kRed, 1},
                                        {kBarOfPlayer1, kWhite, extra / 25}});
        // Guards the division above: a count that is not 167 plus a multiple of 25 would be
        // rounded down, and the case would test another race than its comment says.
        ASSERT_EQ(current->PipCount(kWhite, kWhite), c.whitePipsOnCurrent);
        BasicBackgammonEngine basic;
        EXPECT_EQ(basic.Evaluate(*candidate, FakePlayer(kWhite, *current)), c.basic);
    }
}

TEST(EngineEvaluateTest, HomeBlotsCostOnlyWithTheOpponentOnTheBar)
{
    // As the standard start, one checker moved from 18 to 20: a blot at distance 4.
    const auto noBar = MakeBoard({{0, kWhite, 2},
                                  {11, kWhite, 5},
                                  {16, kWhite, 3},
                                  {18, kWhite, 4},
                                  {20, kWhite, 1},
                                  {23, kRed, 2},
                                  {12, kRed, 5},
                                  {7, kRed, 3},
                                  {5, kRed, 5}});
    const auto onBar = MakeBoard({{0, kWhite, 2},
                                  {11, kWhite, 5},
                                  {16, kWhite, 3},
                                  {18, kWhite, 4},
                                  {20, kWhite, 1},
                                  {23, kRed, 1},
                                  {12, kRed, 5},
                                  {7, kRed, 3},
                                  {5, kRed, 5},
                                  {kBarOfPlayer0, kRed, 1}});
    BasicBackgammonEngine basic;
    // The same 8750 as the standard start, so the blot on 20 costs nothing while red has no
    // checker on the bar.
    EXPECT_EQ(basic.Evaluate(*noBar, FakePlayer(kWhite, *noBar)), 8750);
    // Against the 8750 without a bar checker, 200 is added for red on the bar, with white ahead by
    // 165 pips to 168, and 200 is taken off for the blot. The two cancel, so the total is 8750
    // again; the sum is written out to keep the terms visible.
    EXPECT_EQ(basic.Evaluate(*onBar, FakePlayer(kWhite, *onBar)), 8000 + 700 + 200 - 200 + 50);
}

TEST(EngineEvaluateTest, GameWonWithTheOpponentOnTheBar)
{
    const auto candidate = MakeBoard({{5, kRed, 2}, {kBarOfPlayer0, kRed, 1}});
    Engines e;
    // Both engines add the same 200 to their score for a won game: 50000 becomes 50200 and 655360
    // becomes 655560.
    EXPECT_EQ(e.basic.Evaluate(*candidate, FakePlayer(kWhite, *candidate)), 50200);
    EXPECT_EQ(e.refined.Evaluate(*candidate, FakePlayer(kWhite, *candidate)), 655560);
}

TEST(EngineEvaluateTest, OverfullPointNeverReadsPastTheTables)
{
    // Twenty checkers on one point can only come from a damaged text; the count tables stop at 15.
    const auto board = MakeBoard({{3, kWhite, 20}, {0, kRed, 2}});
    ASSERT_EQ(ClassifyPosition(*board, kWhite), AvoidingBackgammon);
    BasicBackgammonEngine basic;
    // The factor -5 is 15 - 20. It does not come from the tray, which MakeBoard holds at 0 for
    // such a list. The whole sum is -3870, so the score is negative here.
    EXPECT_EQ(basic.Evaluate(*board, FakePlayer(kWhite, *board)), 79 * 20 - 500 + 1000 * -5 + 50);
}

TEST(RaceTest, RaceChanceTable)
{
    struct Case
    {
        int own;
        int opponent;
        int chance;
    };
    // A side with no pips left has a chance of 100 even when the opponent has none either, so the
    // own count is decisive at 0-0. Swapped counts add up to 100: 88 against 100 gives 74 and 100
    // against 88 gives 26. The pairs 55/54 show where the chance reaches its ends.
    const Case cases[] = {
        {0, 50, 100},  {50, 0, 0},     {0, 0, 100},   {100, 100, 50}, {88, 100, 74},
        {87, 100, 76}, {93, 100, 64},  {92, 100, 66}, {100, 88, 26},  {100, 87, 24},
        {55, 100, 99}, {54, 100, 100}, {100, 55, 1},  {100, 54, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RaceChance(c.own, c.opponent), c.chance) << c.own << " against " << c.opponent;
}

TEST(RaceTest, StrategyNames)
{
    EXPECT_STREQ(StrategyName(MiddleGame), "Middle Game");
    EXPECT_STREQ(StrategyName(BearingOffWithCaution), "Bearing Off With Caution");
    EXPECT_STREQ(StrategyName(GameWon), "GameWon");
    EXPECT_STREQ(StrategyName(HuntingBlot), "Hunting blot");
    EXPECT_STREQ(StrategyName(OpponentOnBar), "Opponent on bar");
    // A number beyond the named phases gives null rather than a text, so a caller has to test the
    // result before printing it.
    EXPECT_EQ(StrategyName(10), nullptr);
}

TEST(RaceTest, ClassifiesTheRemainingPhases)
{
    // White on the bar: middle game whatever else.
    EXPECT_EQ(
        ClassifyPosition(*MakeBoard({{kBarOfPlayer1, kWhite, 1}, {23, kWhite, 2}, {0, kRed, 2}}), kWhite),
        MiddleGame);
    // Contact, two home points and more than 100 pips behind: back game.
    EXPECT_EQ(ClassifyPosition(*MakeBoard({{0, kWhite, 2},
                                           {1, kWhite, 9},
                                           {20, kWhite, 2},
                                           {22, kWhite, 2},
                                           {3, kRed, 2},
                                           {2, kRed, 2}}),
                               kWhite),
              BackGame);
    // Behind by exactly 65: not yet hunting.
    const auto board = MakeBoard({{0, kWhite, 3}, {23, kWhite, 1}, {14, kRed, 1}});
    // White has 3 x 24 + 1 = 73 pips and red has 15, a deficit of 58, and the position is still a
    // middle game.
    ASSERT_EQ(board->PipCount(kWhite, kWhite) - board->PipCount(kRed, kRed), 58);
    EXPECT_EQ(ClassifyPosition(*board, kWhite), MiddleGame);
}

// A board on which white's race chance is the one asked for.
std::unique_ptr<Board> RaceBoard(int whitePips, int redPips)
{
    // White's pips: checkers on its point 0 (24 each) and one for the rest; red's on its bar
    // (25 each) and one for the rest, so that the two never share a point in the cases below.
    auto board = MakeBoard({});
    int white = 0, red = 0;
    // For 93 pips this puts three checkers on point 0 (72 pips) and leaves 21, which becomes one
    // checker on point 3.
    while (whitePips >= 24) {
        board->PointAt(0).Set(kWhite, board->PointAt(0).GetCount() + 1);
        whitePips -= 24;
        ++white;
    }
    if (whitePips > 0) {
        // The rest is 1 to 23 here, so the index is 23 down to 1 and never falls on the stack at
        // point 0.
        board->PointAt(24 - whitePips).Set(kWhite, 1);
        ++white;
    }
    while (redPips >= 25) {
        board->PointAt(kBarOfPlayer0).Set(kRed, board->PointAt(kBarOfPlayer0).GetCount() + 1);
        redPips -= 25;
        ++red;
    }
    if (redPips > 0) {
        // Red counts index + 1 pips, so a rest of 12 stands on point 11. A rest of 1 would stand
        // on point 0 and overwrite white's stack, which is why the pip counts have to be picked
        // with care.
        board->PointAt(redPips - 1).Set(kRed, 1);
        ++red;
    }
    // MakeBoard filled both trays with fifteen for the empty list, so they are set again from the
    // checkers placed. There is no clamp here: white can have at most 15 x 24 = 360 pips and red
    // 15 x 25 = 375.
    board->PointAt(kTrayOfPlayer1).Set(kWhite, 15 - white);
    board->PointAt(kTrayOfPlayer0).Set(kRed, 15 - red);
    return board;
}

TEST(EngineCubeTest, DecisionsAtTheThresholds)
{
    // The limits are checked on the bare chance because boards do not reach each value: going from
    // 93 to 92 pips against 100 moves the chance from 64 to 66 and skips 65. Both ends of the
    // doubling range, 65 and 74, count as inside.
    for (int chance = 0; chance <= 100; ++chance) {
        EXPECT_EQ(RaceCubeResponse(chance), chance <= 25 ? CubePass : CubeTake) << chance;
        EXPECT_EQ(RaceShouldDouble(chance), chance >= 65 && chance <= 74) << chance;
    }
    struct Case
    {
        int whitePips;
        int redPips;
        int chance;
        CubeResponse response;
        bool doubles;
    };
    // Pip counts on either side of each limit: 24 and 26 around the pass, 64 and 66 around the
    // lower end of doubling, 74 and 76 around the upper end. At 76 the engine plays on without
    // doubling.
    const Case cases[] = {
        {100, 87, 24, CubePass, false}, {100, 88, 26, CubeTake, false}, {93, 100, 64, CubeTake, false},
        {92, 100, 66, CubeTake, true},  {88, 100, 74, CubeTake, true},  {87, 100, 76, CubeTake, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chance);
        const auto board = RaceBoard(c.whitePips, c.redPips);
        ASSERT_EQ(WinningChance(*board, kWhite), c.chance);
        const FakePlayer player(kWhite, *board);
        // Both engines must give the same answer, as the cube decision rests on the race chance
        // and not on their weights.
        EngineManager basic(Hard), refined(Hardest);
        EXPECT_EQ(basic.CubeResponse(*board, player), c.response);
        EXPECT_EQ(refined.CubeResponse(*board, player), c.response);
        EXPECT_EQ(basic.ShouldDouble(*board, player), c.doubles);
        EXPECT_EQ(refined.ShouldDouble(*board, player), c.doubles);
    }
}

// The book play as text in the mover's point numbers, to compare with the book as written.
std::string PlayText(PackedMove play, int die1, int die2)
{
    std::string text;
    for (int i = 0; i < 4; ++i) {
        const uint32_t b = (play >> (8 * i)) & 0xFF;
        // 0xFF marks a slot without a step. It must be tested before the flags, since its bits
        // would also read as a step with the second die.
        if (b == 0xFF)
            continue;
        int from, die;
        // Either flag, 0x40 or 0x80, selects the second die, and without both the step uses the
        // first. With a roll of 6-2 the byte 0x40 is position 0 played with the 2, written 24/22.
        if (b & 0x40) {
            from = static_cast<int>(b & 0x3F);
            die = die2;
        } else {
            from = static_cast<int>(b & 0x7F);
            die = (b & 0x80) ? die2 : die1;
        }
        if (!text.empty())
            text += ' ';
        // Position p of the mover's path is point 24 - p. The bar is stored as 25 but lies one
        // step before position 0, so it counts as -1: entering with a 3 gives 24 + 1 - 3 = 22,
        // written bar/22.
        text += (from == 25 ? std::string("bar") : std::to_string(24 - from)) + "/" +
                std::to_string(24 - (from == 25 ? -1 : from) - die);
    }
    return text;
}

TEST(EngineBookTest, BookPlaysForEveryRoll)
{
    // Indexed by (die1 - 1) x 6 + die2 - 1, so both orders of a roll have an entry and the order
    // of the steps in the text matters: 1-2 is "6/5 13/11" and 2-1 is "13/11 6/5". The null
    // entries are 3-4 and 4-3, where the engines disagree; the next test holds those plays.
    const char* const plays[36] = {
        "8/7 8/7 6/5 6/5",
        "6/5 13/11",
        "6/5 8/5",
        "6/5 13/9",
        "6/5 13/8",
        "8/7 13/7",
        "13/11 6/5",
        "6/4 6/4 13/11 13/11",
        "13/11 13/10",
        "6/4 8/4",
        "13/11 13/8",
        "13/11 24/18",
        "8/5 6/5",
        "13/10 13/11",
        "13/10 13/10 10/7 10/7",
        nullptr,
        "6/3 8/3",
        "13/10 24/18",
        "13/9 6/5",
        "8/4 6/4",
        nullptr,
        "13/9 13/9 9/5 9/5",
        "13/9 13/8",
        "24/18 18/14",
        "13/8 6/5",
        "13/8 13/11",
        "8/3 6/3",
        "13/8 13/9",
        "13/8 13/8 8/3 8/3",
        "24/18 18/13",
        "13/7 8/7",
        "24/18 18/16",
        "24/18 18/15",
        "24/18 18/14",
        "24/18 18/13",
        "24/18 24/18 13/7 13/7",
    };
    // The texts are in the mover's own numbering, so one table serves both sides.
    for (const PlayerId side : {kRed, kWhite}) {
        for (int roll = 0; roll < 36; ++roll) {
            const int die1 = roll / 6 + 1, die2 = roll % 6 + 1;
            SCOPED_TRACE(std::to_string(die1) + "-" + std::to_string(die2) + " side " + std::to_string(side));
            Board board(BoardLogical);
            board.GetDice().SetDice(die1, die2);
            Engines e;
            const MoveSearchResult* basic = e.basic.OpeningMove(board, side, side);
            const MoveSearchResult* refined = e.refined.OpeningMove(board, side, side);
            ASSERT_NE(basic, nullptr);
            ASSERT_NE(refined, nullptr);
            EXPECT_EQ(basic->count, 1);
            // The book makes no comparison of scores: it reports a single play with a score of 1,
            // in the same kind of result as the search gives.
            EXPECT_EQ(basic->chosenScore, 1u);
            if (plays[roll]) {
                EXPECT_EQ(PlayText(basic->chosenPlay, die1, die2), plays[roll]);
                EXPECT_EQ(PlayText(refined->chosenPlay, die1, die2), plays[roll]);
            }
        }
    }
}

TEST(EngineBookTest, EnginesDifferOnlyForThreeFour)
{
    Board board(BoardLogical);
    Engines e;
    board.GetDice().SetDice(3, 4);
    EXPECT_EQ(PlayText(e.basic.OpeningMove(board, kRed, kRed)->chosenPlay, 3, 4), "13/10 13/9");
    EXPECT_EQ(PlayText(e.refined.OpeningMove(board, kRed, kRed)->chosenPlay, 3, 4), "8/5 13/9");
    // Turning the dice round changes more than the order for Basic, which moves 8/4 13/10 instead
    // of 13/10 13/9. Refined makes the same play, but its 8/5 now uses the second die, so the
    // packed word differs while the text does not.
    board.GetDice().SetDice(4, 3);
    EXPECT_EQ(PlayText(e.basic.OpeningMove(board, kRed, kRed)->chosenPlay, 4, 3), "8/4 13/10");
    EXPECT_EQ(PlayText(e.refined.OpeningMove(board, kRed, kRed)->chosenPlay, 4, 3), "8/5 13/9");
}

TEST(EngineBookTest, NoBookPlayWhereItIsIllegal)
{
    Engines e;
    // Fayles: nothing stands on the 8 point for 1-3's 8/5.
    Board fayles(BoardLogical);
    fayles.SetStartVariant(Fayles);
    fayles.SetStartPosition();
    fayles.GetDice().SetDice(1, 3);
    // Null tells the caller that the book has no play to offer, as opposed to a result with a
    // count of 0.
    EXPECT_EQ(e.basic.OpeningMove(fayles, kWhite, kWhite), nullptr);
    EXPECT_EQ(e.refined.OpeningMove(fayles, kRed, kRed), nullptr);
    // Snake: white must enter from the bar first.
    Board snake(BoardLogical);
    snake.SetStartVariant(Snake);
    snake.SetStartPosition();
    snake.GetDice().SetDice(6, 5);
    EXPECT_EQ(e.refined.OpeningMove(snake, kWhite, kWhite), nullptr);
    // Dice not rolled.
    Board board(BoardLogical);
    board.GetDice().SetDice(-1, -1);
    EXPECT_EQ(e.basic.OpeningMove(board, kRed, kRed), nullptr);
}

TEST(EngineRemarkTest, RefinedRemarks)
{
    RefinedBasicBackgammonEngine refined;
    BasicBackgammonEngine basic;
    struct Case
    {
        int32_t id;
        const char* remark;
    };
    const Case cases[] = {
        {1002, "There's nothing there!"},
        {1007, "I can't move!"},
        {1008, "Hurry up, stupid!"},
        {1009, "You gotta play from the bar first."},
        {1010, "You can't move there!"},
        {1030, "I can't complete my move!"},
        {1044, "Click on the dice to roll them, or the cube to turn it."},
        {1001, nullptr},
        {1020, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        if (c.remark)
            EXPECT_STREQ(refined.Comment(c.id), c.remark);
        else
            EXPECT_EQ(refined.Comment(c.id), nullptr);
        EXPECT_EQ(basic.Comment(c.id), nullptr);
    }
    for (int i = 0; i < 20; ++i) {
        // Stored in a std::string, which may not be built from null, so remark 1019 must give one
        // of its texts on every draw. Remark 1046 may stay silent and is kept as a pointer for
        // that reason.
        const std::string thought = refined.Comment(1019);
        EXPECT_TRUE(thought == "My move..." || thought == "I'm thinking..." ||
                    thought == "Hmmm...lemme think about this...")
            << thought;
        const char* luck = refined.Comment(1046);
        if (luck) {
            EXPECT_STREQ(luck, "Come on dice : I feel lucky this time...");
        }
    }
    EXPECT_STREQ(refined.LevelName(), "Medium");
    EXPECT_STREQ(basic.LevelName(), "Easy");
}

TEST(EngineRemarkTest, GrabsAreCountedAcrossEngines)
{
    // The first text is expected only while no Refined engine in the process has been asked for
    // remark 1003, so no earlier test may use it. The count goes on after the first engine is
    // destroyed: the second one starts with the third text.
    auto first = std::make_unique<RefinedBasicBackgammonEngine>();
    EXPECT_STREQ(first->Comment(1003), "Hey - leave off my checkers!");
    EXPECT_STREQ(first->Comment(1003), "Didn't I tell you not to mess with my checkers?");
    first.reset();
    RefinedBasicBackgammonEngine second;
    EXPECT_STREQ(second.Comment(1003), "Hands off!");
    // From the fourth grab on the text stays the same. The % is returned as it stands, so filling
    // it in is left to the caller.
    for (int i = 0; i < 3; ++i)
        EXPECT_STREQ(second.Comment(1003), "%, I've told you before - leave off my checkers!");
    EXPECT_EQ(BasicBackgammonEngine().Comment(1003), nullptr);
}

TEST(EngineManagerTest, LevelsAndNames)
{
    struct Case
    {
        int32_t level;
        const char* name;
    };
    // Hard is the one level that gives the Basic engine. The other levels, and numbers outside the
    // range such as -1 and 7, fall to the Refined one.
    const Case cases[] = {{Hardest, "RefinedBasicEngine"}, {Hard, "BasicEngine"},
                          {Medium, "RefinedBasicEngine"},  {Easy, "RefinedBasicEngine"},
                          {-1, "RefinedBasicEngine"},      {7, "RefinedBasicEngine"}};
    for (const Case& c : cases)
        EXPECT_STREQ(EngineManager(c.level).GetEngine().GetName(), c.name) << c.level;

    EngineManager manager(Hard);
    BackgammonEngine* before = &manager.GetEngine();
    EXPECT_TRUE(manager.SetEngine("basicengine"));
    EXPECT_EQ(&manager.GetEngine(), before); // already in place: kept
    // An unknown or null name is refused and leaves the engine in place, which the name check
    // below confirms. Names are compared without regard to case.
    EXPECT_FALSE(manager.SetEngine("DeepEngine"));
    EXPECT_FALSE(manager.SetEngine(nullptr));
    EXPECT_STREQ(manager.GetEngine().GetName(), "BasicEngine");
    EXPECT_TRUE(manager.SetEngine("refinedbasicengine"));
    EXPECT_STREQ(manager.GetEngine().GetName(), "RefinedBasicEngine");
    EXPECT_STREQ(manager.LevelName(), "Medium");
    EXPECT_TRUE(manager.SetEngine("BASICENGINE"));
    EXPECT_STREQ(manager.GetEngine().GetName(), "BasicEngine");
}

// The play the engine chooses on a board for a roll, applied to a copy.
std::unique_ptr<Board> Choose(EngineManager& manager, const Board& board, PlayerId side, int die1, int die2,
                              PackedMove* chosen = nullptr)
{
    auto work = std::make_unique<Board>(board, BoardLogical);
    work->GetDice().SetDice(die1, die2);
    // The player sees the board before the roll, not the working copy, so the race is taken on the
    // position before the play, as in a game.
    const FakePlayer player(side, board);
    EngineMoveEvaluator evaluator(manager, player);
    const MoveSearchResult& result = work->FindMoves(&evaluator, side, side, false);
    if (chosen)
        *chosen = result.chosenPlay;
    // The steps are replayed on a copy of the searched board, which relies on FindMoves leaving
    // the position as it found it.
    auto after = std::make_unique<Board>(*work, BoardLogical);
    // The slots are played in their order, because a later step may move the checker that an
    // earlier one has just put down, as in 24/18 18/14.
    for (int i = 0; i < 4; ++i) {
        const uint32_t b = (result.chosenPlay >> (8 * i)) & 0xFF;
        if (b == 0xFF)
            continue;
        const int from = (b & 0x7F) == 25 ? -1 : static_cast<int>(b & 0x3F);
        const int die = (b & 0xC0) && die1 != die2 ? die2 : die1;
        // A 3 from the bar lands on position 2. A sum of 24 is the tray: position 18 with a 6 or
        // 23 with a 1 bears off.
        const int to = from == -1 ? die - 1 : from + die;
        after->MoveChecker(after->GetPoint(from, side), after->GetPoint(to, side), side, side, false);
    }
    return after;
}

TEST(EngineChoiceTest, BearsOffBothCheckers)
{
    const auto board = MakeBoard({{18, kWhite, 1}, {23, kWhite, 1}, {3, kRed, 5}});
    for (const int32_t level : {Hard, Hardest}) {
        EngineManager manager(level);
        const auto after = Choose(manager, *board, kWhite, 6, 1);
        EXPECT_EQ(after->PipCount(kWhite, kWhite), 0) << level;
    }
}

TEST(EngineChoiceTest, HitsTheBlot)
{
    // The standard start, one red checker from its 6 point alone on white's 14 point (index 13).
    const auto board = MakeBoard({{0, kWhite, 2},
                                  {11, kWhite, 5},
                                  {16, kWhite, 3},
                                  {18, kWhite, 5},
                                  {23, kRed, 2},
                                  {12, kRed, 5},
                                  {7, kRed, 3},
                                  {5, kRed, 4},
                                  {13, kRed, 1}});
    for (const int32_t level : {Hard, Hardest}) {
        EngineManager manager(level);
        const auto after = Choose(manager, *board, kWhite, 2, 1);
        // The 2 takes a checker from index 11 to red's blot on 13, and a hit shows as one red
        // checker on the bar.
        EXPECT_EQ(after->BarCount(kRed, kRed), 1) << level;
    }
}

// White's last two checkers in a race, 2-1 to play. Worked out from the tables: Basic rates
// 12/21 highest (22837; 13/20 gives 22708, the other plays 18347), Refined rates 13/20 highest
// (19261 above its constant terms; 12/21 gives 19260).
TEST(EngineChoiceTest, RaceWithTwoCheckersLeft)
{
    const auto board = MakeBoard({{10, kWhite, 1}, {20, kWhite, 1}, {2, kRed, 15}});
    ASSERT_EQ(ClassifyPosition(*board, kWhite), RunningHome);
    struct Case
    {
        int32_t level;
        int back;
        int front;
    };
    // From 10 and 20, the 2 and the 1 are split to reach 12 and 21, or both played by the back
    // checker to reach 13 and 20. Refined's preference rests on a single point, 19261 against
    // 19260, so a small change of its tables can turn it.
    for (const Case& c : {Case{Hard, 12, 21}, Case{Hardest, 13, 20}}) {
        SCOPED_TRACE(c.level);
        EngineManager manager(c.level);
        const auto after = Choose(manager, *board, kWhite, 2, 1);
        EXPECT_EQ(after->PointAt(c.back).GetCount(), 1);
        EXPECT_EQ(after->PointAt(c.front).GetCount(), 1);
    }
}

// Basic's running score turns negative at seven crossovers or more, and the search compares
// scores unsigned: with 1-1 it then keeps seven crossovers (a small negative score) rather
// than clearing three of them (a positive one).
TEST(EngineChoiceTest, BasicPrefersNegativeRunningScores)
{
    const auto board = MakeBoard(
        {{5, kWhite, 1}, {11, kWhite, 1}, {13, kWhite, 1}, {14, kWhite, 1}, {17, kWhite, 1}, {0, kRed, 15}});
    ASSERT_EQ(ClassifyPosition(*board, kWhite), RunningHome);
    // The crossovers are 3 from point 5, 2 from point 11 and one each from 13, 14 and 17. With 1-1
    // the checkers on 5, 11 and 17 can each cross with one step.
    ASSERT_EQ(board->CrossoverCount(kWhite, kWhite), 8);

    EngineManager basic(Hard);
    PackedMove play = kNoPlay;
    const auto afterBasic = Choose(basic, *board, kWhite, 1, 1, &play);
    EXPECT_EQ(afterBasic->CrossoverCount(kWhite, kWhite), 7);
    BasicBackgammonEngine engine;
    // Evaluated against the board before the play, as in the search, to get the score the search
    // compared. Seen as unsigned, a small negative number is larger than any positive one and than
    // a more negative one, so seven crossovers beat both five and eight.
    EXPECT_LT(engine.Evaluate(*afterBasic, FakePlayer(kWhite, *board)), 0);

    EngineManager refined(Hardest);
    const auto afterRefined = Choose(refined, *board, kWhite, 1, 1);
    EXPECT_LT(afterRefined->CrossoverCount(kWhite, kWhite), 7);
}

// Bearing off with red's checker on white's 4 point, 6-5 to play: taking both checkers off
// leaves two blots (Basic 39180); 6/off 6/1 keeps the 5 point (Basic 39300, with the prime
// bonus). Refined's walk never reaches white's checkers here, so only the prime bonus decides.
TEST(EngineChoiceTest, BearingOffWithCautionKeepsAPoint)
{
    const auto board = MakeBoard({{18, kWhite, 2}, {19, kWhite, 2}, {20, kRed, 1}, {2, kRed, 5}});
    ASSERT_EQ(ClassifyPosition(*board, kWhite), BearingOffWithCaution);
    for (const int32_t level : {Hard, Hardest}) {
        SCOPED_TRACE(level);
        EngineManager manager(level);
        const auto after = Choose(manager, *board, kWhite, 6, 5);
        // The 6 bears one checker off from 18 and the 5 takes the other to 23, so the pair on 19
        // stays together.
        EXPECT_EQ(after->PointAt(18).GetCount(), 0);
        EXPECT_EQ(after->PointAt(19).GetCount(), 2);
        EXPECT_EQ(after->PointAt(23).GetCount(), 1);
    }
}

// Every Refined engine reseeds the C library generator from the time of day, so engines made
// at the same moment draw the same remarks, and so do the dominoes dealt after them.
TEST(EngineRemarkTest, RefinedEngineReseedsTheSharedGenerator)
{
    // A fixed virtual time gives both engines the same seed; with the real clock the two draws
    // could fall in different moments.
    platform::UseVirtualClock(true);
    platform::LocalTime noon;
    noon.year = 2026;
    noon.month = 12;
    noon.day = 18;
    noon.hour = 12;
    platform::SetVirtualLocalTime(noon);
    const auto draw = [] {
        RefinedBasicBackgammonEngine engine;
        std::string luck;
        for (int i = 0; i < 1200; ++i) // past one refill of the buffer
            luck += engine.Comment(1046) ? 'L' : '.';
        // The number drawn after the engine's remarks shows that the shared generator itself is
        // left in the same state, not just that the remarks agree.
        return luck + std::to_string(platform::Random());
    };
    const std::string first = draw();
    // Puts the generator in another state between the draws, so that equal results can come only
    // from the reseeding by the new engine.
    platform::SeedRandom(12345);
    const std::string second = draw();
    // Switched back before the expectations, so that later tests run on the real clock whatever
    // the outcome.
    platform::UseVirtualClock(false);
    EXPECT_EQ(first, second);
    // Both outcomes must occur in the string; if the remark were always or never given, the two
    // draws would agree without proving anything.
    EXPECT_NE(first.find('L'), std::string::npos);
    EXPECT_NE(first.find('.'), std::string::npos);
}

} // namespace
