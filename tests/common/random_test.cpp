/*
 * Checks the random numbers from three sides: the TRandomMersenne generator by itself, the Random
 * object that pairs a generator with a remembered seed, and the free functions RandomBelow and
 * SeedRandom. Most checks seed two generators alike, or one twice, and compare the draws, so they
 * depend on how many words each call consumes.
 */
#include "common/random.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/clock.h"

TEST(TRandomMersenneTest, ReferenceWords)
{
    struct Case
    {
        uint32_t seed;
        std::vector<uint32_t> words;
    };
    const Case cases[] = {
        {1, {0x68de5269u, 0xfc5471fbu, 0x81fcf833u}},
        {12345, {0xef63dfd6u, 0x9d61958cu}},
    };
    // The word lists differ in length, so the inner loop runs to the size of the case's own list.
    for (const Case& c : cases) {
        TRandomMersenne generator;
        generator.Seed(c.seed);
        for (size_t i = 0; i < c.words.size(); ++i)
            EXPECT_EQ(generator.NextWord(), c.words[i]) << "seed " << c.seed << " draw " << i;
    }
}

TEST(TRandomMersenneTest, DiceFromSeedOne)
{
    TRandomMersenne generator(1);
    const int expected[] = {3, 6, 4, 6, 5, 4, 3, 6, 6, 4};
    // Range includes both ends, so Range(0, 5) + 1 gives the faces 1 to 6.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(generator.Range(0, 5) + 1, expected[i]) << "roll " << i;
}

TEST(TRandomMersenneTest, ReseedingRestartsTheSequenceAcrossRegenerations)
{
    // More than one state regeneration, so the in-place twist is covered too.
    TRandomMersenne a(777);
    std::vector<uint32_t> first;
    for (int i = 0; i < 1000; ++i)
        first.push_back(a.NextWord());
    // Reseeding happens in the middle of a used state; anything left over from the first 1000
    // draws would show as a difference from first or from the fresh b.
    a.Seed(777);
    TRandomMersenne b(777);
    for (int i = 0; i < 1000; ++i) {
        const uint32_t word = a.NextWord();
        ASSERT_EQ(word, first[i]) << i;
        ASSERT_EQ(b.NextWord(), word) << i;
    }
}

TEST(TRandomMersenneTest, NextRealIsTheWordOverTwoToThe32)
{
    TRandomMersenne a(99);
    TRandomMersenne b(99);
    for (int i = 0; i < 500; ++i) {
        const double r = a.NextReal();
        // Dividing a 32-bit word by 2 to the 32 only changes the exponent of a double, so the
        // comparison can be exact. The largest word still gives less than 1.
        EXPECT_EQ(r, double(b.NextWord()) / 4294967296.0);
        EXPECT_GE(r, 0.0);
        EXPECT_LT(r, 1.0);
    }
}

TEST(TRandomMersenneTest, RangeEdges)
{
    TRandomMersenne a(5);
    TRandomMersenne b(5);

    // An empty range gives INT32_MIN and still consumes a draw.
    EXPECT_EQ(a.Range(3, 2), INT32_MIN);
    // Moves b on by the one word that the empty range took from a; without this the next
    // comparison would be off by a draw.
    b.NextWord();
    EXPECT_EQ(a.NextWord(), b.NextWord());

    EXPECT_EQ(a.Range(7, 7), 7);

    // The widest range must not overflow.
    for (int i = 0; i < 2000; ++i)
        ASSERT_GE(a.Range(0, 0x7FFFFFFF), 0);
    for (int i = 0; i < 2000; ++i) {
        const int32_t v = a.Range(INT32_MIN, INT32_MAX);
        (void)v; // any value is valid; the point is no overflow under the sanitizer
    }
    for (int i = 0; i < 2000; ++i) {
        const int32_t v = a.Range(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LE(v, 3);
    }
}

TEST(RandomTest, SeedsAreReproducible)
{
    Random random;
    random.SetSeed(1);
    EXPECT_EQ(random.Seed(), 1);
    EXPECT_EQ(random.Generator().NextWord(), 0x68de5269u);

    const int32_t drawn = random.NewSeed();
    EXPECT_GE(drawn, 0);
    EXPECT_EQ(random.Seed(), drawn);
    TRandomMersenne check{uint32_t(drawn)};
    EXPECT_EQ(random.Generator().NextWord(), check.NextWord());
}

TEST(RandomBelowTest, ZeroOrNegativeGivesZeroWithoutADraw)
{
    platform::SeedRandom(42);
    const int first = platform::Random();
    platform::SeedRandom(42);
    EXPECT_EQ(RandomBelow(0), 0);
    EXPECT_EQ(RandomBelow(-4), 0);
    // Had either call above drawn a number, this would be the second value after seed 42.
    EXPECT_EQ(platform::Random(), first); // nothing was drawn above
}

TEST(RandomBelowTest, StaysBelowN)
{
    for (int i = 0; i < 1000; ++i) {
        const int v = RandomBelow(6);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 6);
    }
    EXPECT_EQ(RandomBelow(1), 0);
}

TEST(SeedRandomTest, ReuseRepeatsTheStoredSeed)
{
    const uint32_t stored = SeedRandom(false);
    const int first = RandomBelow(1000000);
    // Passing true seeds again with the value that the call with false returned, so the same first
    // draw follows.
    EXPECT_EQ(SeedRandom(true), stored);
    EXPECT_EQ(RandomBelow(1000000), first);
}
