/*
 * Packs backgammon plays into a word of step bytes, one byte per checker step with the first step
 * in the lowest, and checks what reads back as text and positions. The tests build a move from a
 * pair of dice, feed it steps from index to index, then compare the text, the step count or the
 * raw bytes. Indexes are zero-based in the code and one-based in the text, and 25 stands for the
 * bar. One test passes a real board, to show how a combined drag picks which die goes first.
 */
#include "bg/records/bgmove.h"

#include <gtest/gtest.h>

#include "bg/board/board.h"
#include "bg/board/dice.h"
#include "tests/bg/board_support.h"

namespace {

Dice DiceOf(int die1, int die2)
{
    Dice dice;
    dice.SetDice(die1, die2);
    return dice;
}

// One AddStep call and its expected result. The first byte holds the starting index in its low
// five bits and sets bit 7 when die 1 was used, so (3,1) from 7 to 4 gives 0x80 + 7 = 0x87.
struct StepCase
{
    const char* what;
    int die1, die2, direction;
    int from, to;
    bool split;
    const char* text;
    uint32_t firstByte;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in a
// failure instead of the raw bytes of the struct.
void PrintTo(const StepCase& c, std::ostream* os)
{
    *os << c.what;
}

class RecordedSteps : public testing::TestWithParam<StepCase>
{
};

TEST_P(RecordedSteps, RecordsTheDieAndShowsTheText)
{
    const StepCase& c = GetParam();
    BackgammonMove move(DiceOf(c.die1, c.die2), c.direction, c.direction);
    EXPECT_TRUE(move.AddStep(c.from, c.to, c.split, nullptr));
    EXPECT_EQ(move.Text(), c.text);
    EXPECT_EQ(move.StepByte(0) & 0xFFu, c.firstByte);
}

INSTANTIATE_TEST_SUITE_P(
    BackgammonMove, RecordedSteps,
    testing::Values(
        // A step of both dice' length on doubles counts as die 2 (bit 7 clear).
        StepCase{"doubles", 4, 4, 0, 12, 8, false, "(4,4) 13-9", 12u},
        StepCase{"die1", 3, 1, 0, 7, 4, false, "(3,1) 8-5", 0x87u},
        StepCase{"die2", 3, 1, 0, 5, 4, false, "(3,1) 6-5", 5u},
        // Bearing off from a lower point records the larger die.
        StepCase{"bearOffLargerDie1", 5, 2, 0, 2, -1, false, "(5,2) 3-off", 0x82u},
        StepCase{"bearOffLargerDie2", 2, 5, 1, 21, 24, false, "(2,5) 22-off", 21u},
        StepCase{"fromBarDirection1", 3, 5, 1, 25, 2, false, "(3,5) bar-3", 0x80u | 25u},
        StepCase{"fromBarDirection0", 6, 2, 0, 25, 22, false, "(6,2) bar-23", 25u},
        StepCase{"offDirection1", 3, 5, 1, 21, 24, false, "(3,5) 22-off", 0x80u | 21u},
        StepCase{"fourStepsOfDoubles", 3, 3, 0, 23, 11, true, "(3,3) 24-21,21-18,18-15,15-12", 23u},
        StepCase{"combinedWithoutBoard", 5, 2, 1, 0, 7, true, "(5,2) 1-6,6-8", 0x80u}),
    [](const testing::TestParamInfo<StepCase>& info) { return std::string(info.param.what); });

TEST(BackgammonMove, TextOfTwoStepsJoinsThemWithCommas)
{
    BackgammonMove move(DiceOf(3, 1), 0, 0);
    move.AddStep(7, 4, false, nullptr);
    move.AddStep(5, 4, false, nullptr);
    EXPECT_EQ(move.Text(), "(3,1) 8-5,6-5");
    EXPECT_EQ(move.StepCount(), 2);
    EXPECT_EQ(move.Die1(), 3);
    EXPECT_EQ(move.Die2(), 1);
}

// A combined drag whose first die would land on a lone opposing checker takes the
// other die first; without the blot the first die goes first.
TEST(BackgammonMove, CombinedDragAvoidsHittingWithTheFirstDie)
{
    // Side 0 moves from index 23 towards 0: absolute index i is position 23 - i.
    for (const bool blot : {true, false}) {
        // Position 23 - 16 = 7 holds the two checkers to drag, and the blot at 19 is position 4,
        // where die 1 would land (7 - 3). Die 2 then goes first: 7 to 6, then 6 to 3.
        MoverView view = ViewOf({{16, 2}, {0, 2}});
        if (blot)
            view.points[19] = -1; // index 4
        auto board = MakeBoard(view, 0, 3, 1);
        BackgammonMove move(board->GetDice(), 0, 0);
        move.AddStep(7, 3, true, board.get());
        EXPECT_EQ(move.Text(), blot ? "(3,1) 8-7,7-4" : "(3,1) 8-5,5-4") << "blot " << blot;
        EXPECT_EQ(board->GetPoint(19, 0)->GetCount(), blot ? 1 : 0) << "the board is only looked at";
    }
}

TEST(BackgammonMove, FifthStepLeavesTheFullPlayAsItIs)
{
    BackgammonMove move(DiceOf(2, 2), 1, 1);
    for (int i = 0; i < 4; ++i)
        move.AddStep(2 * i, 2 * i + 2, false, nullptr);
    // The word has room for four bytes, as many steps as doubles allow, so a fifth has to be
    // dropped without disturbing them.
    const uint32_t full = move.Steps();
    move.AddStep(10, 12, false, nullptr);
    EXPECT_EQ(move.Steps(), full);
    EXPECT_EQ(move.StepCount(), 4);
}

TEST(BackgammonMove, StepBytesReadBackAsPositions)
{
    // Read from the low end the word gives 0x19, 0x45 and two 0xFF bytes; 0xFF marks an unused
    // step, hence the count of 2.
    const BackgammonMove move = BackgammonMove::FromSteps(DiceOf(6, 2), 0, 0xFFFF4519u);
    EXPECT_EQ(move.StepCount(), 2);
    EXPECT_EQ(move.StepFrom(0xFF), BackgammonMove::kNoPosition);
    EXPECT_EQ(move.StepTo(0xFF), BackgammonMove::kNoPosition);
    EXPECT_EQ(move.StepFrom(0x19), -1); // 25: the bar
    EXPECT_EQ(move.StepTo(0x19), 22);   // bar counts as 24, die 2
    EXPECT_EQ(move.StepFrom(0x45), 5);
    EXPECT_EQ(move.StepTo(0x45), 24); // bit 6 also marks die 1: 5 - 6 is off
    EXPECT_EQ(move.StepFrom(0x1E), 24);
    EXPECT_EQ(BackgammonMove::PositionText(-1), "bar");
    EXPECT_EQ(BackgammonMove::PositionText(24), "off");
    EXPECT_EQ(BackgammonMove::PositionText(0), "1");
}

TEST(BackgammonMove, SwapBytesReversesTheWord)
{
    EXPECT_EQ(BackgammonMove::SwapBytes(0x11223344u), 0x44332211u);
    EXPECT_EQ(BackgammonMove::SwapBytes(BackgammonMove::SwapBytes(0xA1B2C3D4u)), 0xA1B2C3D4u);
}

} // namespace
