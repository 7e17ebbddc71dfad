/*
 * Counts dice rolls per player and checks the averages, the summary sentence, the saved settings
 * text and the statistics dialog text built on them. Rolls are kept by ordered pair, so (2,5) and
 * (5,2) are separate counters, and a total runs beside them. That total ties the results together:
 * the average roll divides by it, the saved text starts with it, and loading refuses counters that
 * do not add up to it.
 */
#include "bg/records/dicestats.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The saved form is 37 numbers: the total, then the 36 counters in index order.
std::string EmptyHalfText()
{
    std::string text = "0";
    for (int i = 0; i < 36; ++i)
        text += " 0";
    return text;
}

// Every one of the 36 ordered rolls once.
DiceRollCounts EachRollOnce()
{
    DiceRollCounts counts;
    for (int a = 1; a <= 6; ++a)
        for (int b = 1; b <= 6; ++b)
            counts.Add(a, b);
    return counts;
}

TEST(DiceRollCounts, CountsOrderedRollsDoublesAndAverages)
{
    // The index is (a - 1) x 6 + (b - 1), so (2,5) gives 6 + 4 = 10 and (5,2) gives 24 + 1 = 25,
    // running from 0 to 35.
    DiceRollCounts counts;
    EXPECT_EQ(counts.Add(1, 1), 0);
    EXPECT_EQ(counts.Add(6, 6), 35);
    EXPECT_EQ(counts.Add(2, 5), 10);
    EXPECT_EQ(counts.Add(5, 2), 25);
    EXPECT_EQ(counts.Add(5, 2), 25);

    EXPECT_EQ(counts.Total(), 5);
    EXPECT_EQ(counts.Count(DiceRollCounts::Index(5, 2)), 2);
    EXPECT_EQ(counts.Count(DiceRollCounts::Index(2, 5)), 1);
    EXPECT_EQ(counts.DoubleCount(1), 1);
    EXPECT_EQ(counts.DoubleCount(6), 1);
    EXPECT_EQ(counts.DoubleCount(3), 0);
    EXPECT_EQ(counts.DoublesCount(), 2);
    // Faces and indexes outside the table count nothing rather than reading past it.
    EXPECT_EQ(counts.DoubleCount(0), 0);
    EXPECT_EQ(counts.DoubleCount(7), 0);
    EXPECT_EQ(counts.Count(-1), 0);
    EXPECT_EQ(counts.Count(36), 0);

    // A double counts as a + b, not as four moves: (2 + 12 + 7 + 7 + 7) / 5.
    EXPECT_FLOAT_EQ(counts.AverageRoll(), 7.0f);
    EXPECT_FLOAT_EQ(counts.AverageDouble(), 7.0f);

    counts.Clear();
    EXPECT_EQ(counts.Total(), 0);
    EXPECT_EQ(counts.DoublesCount(), 0);
    // With no rolls the averages are 0 instead of a division by zero.
    EXPECT_FLOAT_EQ(counts.AverageRoll(), 0.0f);
    EXPECT_FLOAT_EQ(counts.AverageDouble(), 0.0f);
}

TEST(DiceStats, RollsGoToTheHalfOfThePlayerWhoRolled)
{
    DiceStats stats;
    stats.AddRoll(false, 3, 4);
    stats.AddRoll(true, 2, 2);
    stats.AddRoll(true, 6, 1);
    EXPECT_EQ(stats.Player1().Total(), 1);
    EXPECT_EQ(stats.Player1().Count(DiceRollCounts::Index(3, 4)), 1);
    EXPECT_EQ(stats.Player2().Total(), 2);
    EXPECT_EQ(stats.Player2().DoublesCount(), 1);

    stats.Clear();
    EXPECT_EQ(stats.SavePlayer1(), EmptyHalfText());
    EXPECT_EQ(stats.SavePlayer2(), EmptyHalfText());
}

TEST(DiceRollCounts, SummaryText)
{
    struct Case
    {
        std::vector<std::pair<int, int>> rolls;
        const char* expected;
    };
    // The ratio is rolls per double, 3 / 2 = 1.5 in the fourth case, and the average adds both
    // dice: (2 + 4 + 4) / 3 = 3.33333, at six significant digits. The singular is used for one
    // roll, for one double and for a ratio of exactly 1.
    const Case cases[] = {
        {{}, "No dice have been rolled."},
        {{{4, 4}}, "After 1 dice roll 1 double rolled (1 every 1 roll),\naverage dice roll=8"},
        {{{1, 2}, {3, 4}}, "After 2 dice rolls no doubles have been rolled,\naverage dice roll=5"},
        {{{1, 1}, {2, 2}, {3, 1}},
         "After 3 dice rolls 2 doubles rolled (1 every 1.5 rolls),\naverage dice roll=3.33333"},
        {{{6, 1}, {1, 1}, {2, 1}, {4, 2}},
         "After 4 dice rolls 1 double rolled (1 every 4 rolls),\naverage dice "
         "roll=4.5"},
    };
    for (const Case& c : cases) {
        DiceRollCounts counts;
        for (const auto& [a, b] : c.rolls)
            counts.Add(a, b);
        EXPECT_EQ(counts.Text(), c.expected);
    }
    EXPECT_EQ(EachRollOnce().Text(),
              "After 36 dice rolls 6 doubles rolled (1 every 6 rolls),\naverage dice roll=7");
}

TEST(DiceRollCounts, SettingsTextRoundTrips)
{
    EXPECT_EQ(DiceRollCounts().SaveText(), EmptyHalfText());

    DiceRollCounts counts = EachRollOnce();
    counts.Add(6, 2);
    counts.Add(6, 2);
    const std::string text = counts.SaveText();
    // The 36 rolls and 2 extra ones make the total 38, followed by the single (1,1).
    EXPECT_EQ(text.substr(0, 5), "38 1 ");

    DiceStats stats;
    ASSERT_TRUE(stats.LoadPlayer2(text.c_str()));
    EXPECT_EQ(stats.SavePlayer2(), text);
    EXPECT_EQ(stats.Player2().Count(DiceRollCounts::Index(6, 2)), 3);
    EXPECT_EQ(stats.SavePlayer1(), EmptyHalfText());

    // Surrounding blanks, as a hand-edited settings file may have, are no damage.
    ASSERT_TRUE(stats.LoadPlayer1((" " + text + " \r\n").c_str()));
    EXPECT_EQ(stats.SavePlayer1(), text);
}

TEST(DiceRollCounts, DamagedSettingsTextIsRefusedWhole)
{
    // Builds a settings text from a total, a run of zero counters and a tail. 35 zeros leave the
    // tail to supply the 36th counter, so a case can damage one thing while the rest of the text
    // stays in order.
    auto withCounters = [](const char* total, int zeros, const char* tail) {
        std::string text = total;
        for (int i = 0; i < zeros; ++i)
            text += " 0";
        return text + tail;
    };
    // The text of ten counters adds up to its total, so only the number of words can give it away.
    // 4294967297 is 2^32 + 1: cut to 32 bits it would be 1 and agree with the single counter.
    const std::string damaged[] = {
        "",
        "   ",
        withCounters("-1", 36, ""),           // negative total
        withCounters("10", 9, " 10"),         // only ten counters
        withCounters("1", 35, " -1"),         // a negative counter
        withCounters("5", 35, " 4"),          // counters do not add up to the total
        withCounters("1", 35, " 1 0"),        // a word left over
        withCounters("1x", 35, " 1"),         // not a number
        withCounters("1", 35, " +1"),         // a sign
        withCounters("4294967297", 35, " 1"), // too large for a counter
        withCounters("0", 35, " 0,"),         // punctuation
    };
    DiceRollCounts counts;
    counts.Add(2, 3);
    counts.Add(5, 5);
    const std::string before = counts.SaveText();
    for (const std::string& text : damaged) {
        EXPECT_FALSE(counts.LoadText(text.c_str())) << text;
        EXPECT_EQ(counts.SaveText(), before) << text;
    }
    EXPECT_FALSE(counts.LoadText(nullptr));
    EXPECT_EQ(counts.SaveText(), before);
}

TEST(DiceRollCounts, ACountAtTheLimitStopsCountingInsteadOfWrapping)
{
    std::string text = "2147483647 2147483647";
    for (int i = 0; i < 35; ++i)
        text += " 0";
    DiceRollCounts counts;
    ASSERT_TRUE(counts.LoadText(text.c_str()));
    // Neither roll is counted. The (3,2) counter has room, but with the total stuck at the limit a
    // count there would break the rule that the counters add up to it.
    counts.Add(1, 1);
    counts.Add(3, 2);
    EXPECT_EQ(counts.Total(), 2147483647);
    EXPECT_EQ(counts.DoubleCount(1), 2147483647);
    EXPECT_EQ(counts.Count(DiceRollCounts::Index(3, 2)), 0);
    // The pips sum to 2 x 2147483647, beyond a signed 32-bit integer, so the sum needs a wider
    // type to give 2.
    EXPECT_FLOAT_EQ(counts.AverageRoll(), 2.0f);
}

// What the runner saw, kept outside the test because the runner is a free function that returns
// nothing.
struct RunnerCall
{
    int calls = 0;
    std::string text;
    uint32_t seed = 0;
};
RunnerCall runnerCall;

void RecordingRunner(DiceStats& stats, platform::Window*, const char* player1Name, const char* player2Name,
                     GraphicsLoader*, uint32_t seed)
{
    ++runnerCall.calls;
    runnerCall.text = DiceStatsText(stats, player1Name, player2Name, seed);
    runnerCall.seed = seed;
}

TEST(DiceStats, DialogShowsTheSeedAndBothSummaries)
{
    DiceStats stats;
    stats.AddRoll(true, 2, 2);
    RunDiceStatsDialog(stats, nullptr, "Ann", "Bob", nullptr, 7); // no dialog installed: nothing happens

    SetDiceStatsDialogRunner(RecordingRunner);
    // The seed is above the signed 32-bit limit of 2147483647, so this also shows that the text
    // prints it as unsigned.
    RunDiceStatsDialog(stats, nullptr, "Ann", "Bob", nullptr, 4000000000u);
    // The runner would otherwise stay installed for later tests in the same process.
    SetDiceStatsDialogRunner(nullptr);

    // One call, not two: the run before the runner was installed did not reach it.
    EXPECT_EQ(runnerCall.calls, 1);
    EXPECT_EQ(runnerCall.seed, 4000000000u);
    EXPECT_EQ(runnerCall.text, "Dice seed this game: 4000000000\n\nAnn\nNo dice have been rolled.\n\nBob\n"
                               "After 1 dice roll 1 double rolled (1 every 1 roll),\naverage dice roll=4");
}

} // namespace
