/*
 * Checks the text, number and path helpers, mostly with tables of inputs and their exact results.
 * Helpers that write into a caller's buffer get one filled with a marker character, so a write
 * past the limit or an old text left in place shows up. The number tests take in the largest and
 * smallest values, where a sign or an overflow goes wrong first. The path tests call Step until it
 * returns true and look at the points passed on the way.
 */
#include "common/helpers.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/clock.h"

namespace {

TEST(StrCopy, Limits)
{
    // The limit counts the terminator: 3 leaves room for "ab", 1 for nothing but the terminator,
    // and 7 just holds all of "abcdef". A limit of 0 means no limit. The number returned is the
    // characters copied, without the terminator.
    const struct
    {
        int limit;
        const char* result;
        int returned;
    } cases[] = {{3, "ab", 2}, {1, "", 0}, {0, "abcdef", 6}, {7, "abcdef", 6}, {6, "abcde", 5}};
    for (const auto& c : cases) {
        char dst[16];
        std::memset(dst, '#', sizeof(dst));
        EXPECT_EQ(StrCopy("abcdef", dst, c.limit), c.returned) << c.limit;
        EXPECT_STREQ(dst, c.result) << c.limit;
        // With limit 0 the copy starts at dst[0] and has no bound to check. Otherwise dst[limit]
        // is the first byte that must stay untouched.
        if (c.limit > 0) {
            EXPECT_EQ(dst[c.limit], '#') << "wrote past the limit " << c.limit;
        }
    }
    EXPECT_EQ(StrCopy("abc", nullptr, 5), 0);
}

TEST(StrCopy, VoidMarkerKeepsToTheLimit)
{
    char big[16];
    // A null source is copied as the text "<void>", six characters long.
    EXPECT_EQ(StrCopy(nullptr, big, 0), 6);
    EXPECT_STREQ(big, "<void>");

    char small[5] = {'#', '#', '#', '#', '#'};
    char guard = '#';
    // The marker obeys the same limit as other text: 4 bytes hold "<vo" and the terminator.
    EXPECT_EQ(StrCopy(nullptr, small, 4), 3);
    EXPECT_STREQ(small, "<vo");
    EXPECT_EQ(small[4], '#');
    EXPECT_EQ(guard, '#');
}

TEST(CopyPrintable, StopsAndBounds)
{
    char dst[8];
    EXPECT_EQ(CopyPrintable("hello", dst, sizeof(dst)), 5);
    EXPECT_STREQ(dst, "hello");

    std::memset(dst, 'x', sizeof(dst));
    // One character that is not printable spoils the whole copy: the result is -1 and an empty
    // text, not the "ab" in front of it.
    EXPECT_EQ(CopyPrintable("ab\ncd", dst, sizeof(dst)), -1);
    EXPECT_STREQ(dst, "");
    EXPECT_EQ(CopyPrintable("caf\xE9", dst, sizeof(dst)), -1);
    EXPECT_STREQ(dst, "");

    EXPECT_EQ(CopyPrintable(nullptr, dst, sizeof(dst)), 5);
    EXPECT_STREQ(dst, "<void>");

    char tiny[4] = {'#', '#', '#', '#'};
    // Running out of room is no failure, unlike a bad character: the text is cut and its length
    // returned.
    EXPECT_EQ(CopyPrintable("abcdefgh", tiny, 3), 2);
    EXPECT_STREQ(tiny, "ab");
    EXPECT_EQ(tiny[3], '#');
}

TEST(StrDup, MarkersAndCopies)
{
    EXPECT_EQ(StrDup(nullptr), nullptr);
    // The markers match in either case. With true they stand for null; with false they are copied
    // like other text.
    for (const char* marker : {"<NULL>", "<null>", "<Void>"}) {
        EXPECT_EQ(StrDup(marker, true), nullptr) << marker;
        auto copy = StrDup(marker, false);
        ASSERT_NE(copy, nullptr);
        EXPECT_STREQ(copy.get(), marker);
    }
    auto copy = StrDup("text", true);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy.get(), "text");
}

TEST(PickRandomText, StaysInsideTheListAndTheBuffer)
{
    // The null entry ends the list. The count of 10 passed below is larger than the list, so only
    // that entry keeps the choice inside it.
    const char* const list[] = {"one", "two", "three", nullptr};
    char dst[4];
    // A fixed seed makes the draws repeatable, and 200 of them bring up all three entries.
    platform::SeedRandom(7);
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        // Filled again each round, so that a text left from the last draw cannot pass for a new
        // one.
        std::memset(dst, '#', sizeof(dst));
        const int n = PickRandomText(list, dst, 10, sizeof(dst));
        EXPECT_EQ(n, int(std::strlen(dst)));
        seen.insert(dst);
    }
    // "three" is cut to the buffer.
    EXPECT_EQ(seen, (std::set<std::string>{"one", "two", "thr"}));

    std::memset(dst, '#', sizeof(dst));
    // A count of 0 leaves nothing to choose from, just as an empty list does, and the buffer still
    // gets a terminator.
    EXPECT_EQ(PickRandomText(list, dst, 0, sizeof(dst)), 0);
    EXPECT_STREQ(dst, "");
    const char* const empty[] = {nullptr};
    EXPECT_EQ(PickRandomText(empty, dst, 5, sizeof(dst)), 0);
    EXPECT_STREQ(dst, "");

    for (int i = 0; i < 50; ++i) {
        // With a count of 1 only the first entry may be drawn, although the list goes on.
        PickRandomText(list, dst, 1, sizeof(dst));
        EXPECT_STREQ(dst, "one");
    }
}

TEST(Characters, AsciiCaseOnly)
{
    EXPECT_EQ(ToLower('A'), 'a');
    EXPECT_EQ(ToLower('Z'), 'z');
    // '[' comes right after 'Z' and '{' right after 'z', so these two catch a range that is one
    // too wide.
    EXPECT_EQ(ToLower('['), '[');
    EXPECT_EQ(ToUpper('a'), 'A');
    EXPECT_EQ(ToUpper('{'), '{');
    // In Latin-1 these bytes are accented letters that have another case, yet they must stay as
    // they are.
    EXPECT_EQ(ToLower(char(0xC9)), char(0xC9));
    EXPECT_EQ(ToUpper(char(0xE9)), char(0xE9));
    EXPECT_EQ(ToUpper(char(0xFF)), char(0xFF));
    for (char c : std::string("aeiouAEIOU"))
        EXPECT_TRUE(IsVowel(c)) << c;
    for (char c : std::string("bYz1 \xE9"))
        EXPECT_FALSE(IsVowel(c)) << c;
}

TEST(StrCompare, OrderAndNulls)
{
    // The sign is the reverse of strcmp: 1 when the first text sorts before the second, -1 when it
    // sorts after it. Null is the exception, since null against a text gives -1. Bytes compare as
    // signed, so 0x80 comes before 'a', but a text that is the beginning of the other still comes
    // first.
    const struct
    {
        const char* a;
        const char* b;
        bool caseSensitive;
        int result;
    } cases[] = {
        {"abc", "ABD", false, 1},  {"abc", "ab", false, -1}, {"ab", "abc", false, 1},
        {nullptr, "x", false, -1}, {"x", nullptr, false, 1}, {nullptr, nullptr, false, 0},
        {"ABC", "abc", false, 0},  {"ABC", "abc", true, 1},  {"", "", true, 0},
        {"\x80", "a", true, 1},    {"a", "\xFF", true, -1},  {"ab", "ab\x80", true, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StrCompare(c.a, c.b, c.caseSensitive), c.result)
            << (c.a ? c.a : "null") << " / " << (c.b ? c.b : "null");
    }
}

TEST(Lists, IndexInList)
{
    const char* const list[] = {"Standard", "Mylis", "standard", nullptr};
    EXPECT_EQ(IndexInList("MYLIS", list, false), 1);
    EXPECT_EQ(FindInList("MYLIS", list, false), 1);
    EXPECT_EQ(IndexInList("standard", list, true), 2);
    // The first match wins: ignoring case, "standard" already matches "Standard" at 0, while the
    // exact search goes on to 2.
    EXPECT_EQ(IndexInList("standard", list, false), 0);
    EXPECT_EQ(IndexInList("snake", list, false), -1);
    EXPECT_EQ(IndexInList(nullptr, list, false), -1);
}

TEST(Bytes, LargestAndChecksum)
{
    const signed char values[] = {3, -1, 9, 9, 127 - 128, 5};
    // The value 9 stands at 2 and at 3; the lower index wins.
    EXPECT_EQ(IndexOfLargest(values, 6), 2);
    const unsigned char high[] = {0x80, 0xFF, 0x90};
    EXPECT_EQ(IndexOfLargest(high, 3), 0);
    // Read as signed these are -1, 0 and 127, so the last is the largest. Read as unsigned, the
    // first would be.
    const unsigned char mixed[] = {0xFF, 0, 0x7F};
    EXPECT_EQ(IndexOfLargest(mixed, 3), 2);

    const unsigned char sum[] = {1, 2, 0xFF}; // 1 + 2 - 1
    EXPECT_EQ(Checksum16(sum, 3), 2);
    const unsigned char negative[] = {0x80}; // -128
    // The sum is kept in 16 bits, so -128 becomes 65536 - 128 = 65408, which is 0xFF80.
    EXPECT_EQ(Checksum16(negative, 1), 0xFF80);
}

TEST(Numbers, ParseUInt)
{
    // Blanks and tabs in front are skipped, but a blank after a digit ends the number. Other
    // characters between digits are passed over, so "1x2" is 12 and the minus of "-5" is lost. A
    // byte above 0x7F ends it too. Values wrap at 32 bits: 4294967297 is 2^32 + 1 and gives 1. The
    // literal after \xE9 is split because a following 3 would count as part of the escape.
    const struct
    {
        const char* text;
        uint32_t value;
    } cases[] = {{"  42,", 42},
                 {"4 2", 4},
                 {"1x2", 12},
                 {"-5", 5},
                 {"\t7", 7},
                 {"12\xE9"
                  "3",
                  12},
                 {"", 0},
                 {"4294967297", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(ParseUInt(c.text), c.value) << c.text;
    EXPECT_EQ(ParseUInt(nullptr), 0u);
}

TEST(Numbers, HexValues)
{
    EXPECT_EQ(HexValue('0'), 0);
    EXPECT_EQ(HexValue('9'), 9);
    EXPECT_EQ(HexValue('a'), 10);
    EXPECT_EQ(HexValue('F'), 15);
    // 0xFF marks a character that is no hex digit, as real digits give 0 to 15.
    EXPECT_EQ(HexValue('g'), 0xFF);
    EXPECT_EQ(HexValue(char(0xFF)), 0xFF);
}

TEST(Numbers, ParseHex)
{
    // Well formed means a lower-case "0x" and four digits; what follows them is ignored, as in
    // "0x1234x". A short or broken token still gives the digits read so far, so "0x1g34" is 1, and
    // only the flag tells the difference.
    const struct
    {
        const char* text;
        uint16_t value;
        bool wellFormed;
    } cases16[] = {{"0x00ff", 255, true},     {"0X00ff", 0, false},  {"0xFFFF", 0xFFFF, true},
                   {"0x1234x", 0x1234, true}, {"0x12", 0x12, false}, {"0x1g34", 1, false},
                   {"00ff", 0, false},        {"0x", 0, false}};
    for (const auto& c : cases16) {
        // Preset to the opposite of the expected answer, so a flag that is never written fails the
        // test.
        bool ok = !c.wellFormed;
        EXPECT_EQ(ParseHex16(c.text, &ok), c.value) << c.text;
        EXPECT_EQ(ok, c.wellFormed) << c.text;
    }

    bool ok = false;
    EXPECT_EQ(ParseHex32("0xDEADbeef", &ok), 0xDEADBEEFu);
    EXPECT_TRUE(ok);
    // Four digits are enough for ParseHex16 but not here, where eight are needed.
    EXPECT_EQ(ParseHex32("0x8000", &ok), 0x8000u);
    EXPECT_FALSE(ok);
    EXPECT_EQ(ParseHex32(nullptr, &ok), 0u);
    EXPECT_FALSE(ok);
    EXPECT_EQ(ParseHex16("0x0010"), 16); // the flag is optional
}

TEST(Numbers, ParseHexStopsAtTheEndOfAShortToken)
{
    // Bytes behind the NUL of a short token must not enter the value.
    char buffer[12] = "0x1\0ffffff";
    bool ok = true;
    EXPECT_EQ(ParseHex32(buffer, &ok), 1u);
    EXPECT_FALSE(ok);
}

TEST(Numbers, IntegerTexts)
{
    const struct
    {
        long value;
        bool commas;
        const char* text;
    } cases[] = {
        {-1234567, true, "-1,234,567"},
        {1234567, false, "1234567"},
        {0, true, "0"},
        {999, true, "999"},
        {1000, true, "1,000"},
        {-100, true, "-100"},
        {-2147483648L, true, "-2,147,483,648"},
        {LONG_MIN, false, "-9223372036854775808"},
    };
    for (const auto& c : cases) {
        char buffer[27];
        // The 32-bit functions get only values that fit them, since the cast would change
        // LONG_MIN. The 64-bit one gets all of them.
        if (c.value >= INT32_MIN && c.value <= INT32_MAX) {
            EXPECT_EQ(IntToText(int32_t(c.value), buffer, c.commas), int(std::strlen(c.text)));
            EXPECT_STREQ(buffer, c.text);
            EXPECT_EQ(IntToString(int32_t(c.value), c.commas), c.text);
        }
        EXPECT_EQ(LongToText(c.value, buffer, c.commas), int(std::strlen(c.text)));
        EXPECT_STREQ(buffer, c.text);
    }

    char buffer[27];
    // A sign, 19 digits and 6 commas make 26 characters, and the terminator is the 27th byte.
    EXPECT_EQ(LongToText(LONG_MIN, buffer, true), 26); // the longest text fits 27 bytes
    EXPECT_EQ(UnsignedToText(4294967295ul, buffer, true), 13);
    EXPECT_STREQ(buffer, "4,294,967,295");
    EXPECT_EQ(UnsignedToString(ULONG_MAX, true), "18,446,744,073,709,551,615");
}

TEST(Numbers, Hundredths)
{
    // The last two digits are the fraction, padded with a zero. -5 needs its sign written
    // separately, because -5 / 100 is 0 and carries none. INT32_MIN has no positive counterpart in
    // 32 bits, so simply negating it would overflow.
    const struct
    {
        int32_t value;
        const char* text;
    } cases[] = {{1234, "12.34"},
                 {5, "0.05"},
                 {0, "0.00"},
                 {100, "1.00"},
                 {-1234, "-12.34"},
                 {-5, "-0.05"},
                 {INT32_MIN, "-21474836.48"}};
    for (const auto& c : cases) {
        char buffer[27];
        EXPECT_EQ(HundredthsToText(c.value, buffer), int(std::strlen(c.text))) << c.value;
        EXPECT_STREQ(buffer, c.text);
        EXPECT_EQ(HundredthsToString(c.value), c.text);
    }
}

std::vector<std::pair<int, int>> Walk(LinePath path, int most = 100)
{
    std::vector<std::pair<int, int>> points;
    // Step moves first, so the start is never recorded, and neither is the position at which it
    // returns true. `most` ends the walk of a path that never finishes, which then fails the
    // comparison instead of hanging.
    while (!path.Step() && most-- > 0)
        points.emplace_back(path.x, path.y);
    return points;
}

using Points = std::vector<std::pair<int, int>>;

TEST(LinePath, DeliversOneBeyondTheEnd)
{
    EXPECT_EQ(Walk(LinePath(0, 0, 4, 2)), (Points{{1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}));
    EXPECT_EQ(Walk(LinePath(0, 0, 3, 0)), (Points{{1, 0}, {2, 0}, {3, 0}, {4, 0}}));
    // A path of no length still delivers one point, a step down in y.
    EXPECT_EQ(Walk(LinePath(0, 0, 0, 0)), (Points{{0, 1}}));
    EXPECT_EQ(Walk(LinePath(5, 5, 5, 2)), (Points{{5, 4}, {5, 3}, {5, 2}, {5, 1}}));
    // The way back is not the way out reversed: (0, 0) to (4, 2) passes (3, 1) and (1, 0), while
    // this one passes (3, 2) and (1, 1).
    EXPECT_EQ(Walk(LinePath(4, 2, 0, 0)), (Points{{3, 2}, {2, 1}, {1, 1}, {0, 0}, {-1, 0}}));
    EXPECT_EQ(Walk(LinePath(0, 0, 2, 2)), (Points{{1, 1}, {2, 2}, {3, 3}}));
}

TEST(LinePath, FinishedPathDoesNotMove)
{
    LinePath path(0, 0, 1, 0);
    while (!path.Step()) {
    }
    const int x = path.x;
    // Another call after the end reports the end again and leaves x where it was.
    EXPECT_TRUE(path.Step());
    EXPECT_EQ(path.x, x);
}

TEST(ArcPath, QuarterTurn)
{
    ArcPath arc(0, 0, 100, 0, false);
    EXPECT_EQ(arc.centreX, 50.0f);
    EXPECT_EQ(arc.centreY, 50.0f);
    EXPECT_FLOAT_EQ(arc.quarter, 1.5707963f);
    EXPECT_FLOAT_EQ(arc.angleStep, float(1.0 / (3.2 * 100)));
    int steps = 0;
    // A quarter turn of 1.5708 in steps of 1/320 takes about 503 steps, so 10000 is only a guard
    // against an endless loop.
    while (!arc.Step() && steps < 10000)
        ++steps;
    EXPECT_LT(steps, 10000);
    EXPECT_GE(arc.angle, arc.quarter);

    ArcPath flipped(0, 0, 100, 0, true);
    // The flag puts the centre on the other side of the line from start to end.
    EXPECT_EQ(flipped.centreY, -50.0f);
}

TEST(ArcPath, StartOnTheCentreJumpsToTheEnd)
{
    // Ends that coincide or lie one unit apart leave almost no arc to follow, so the first Step
    // has to finish on the end point.
    for (auto [x1, y1] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{1, 0}}) {
        ArcPath arc(0, 0, x1, y1, false);
        EXPECT_TRUE(arc.Step());
        // A division by a zero radius could give NaN here. NaN is unequal to everything, so this
        // check names the cause before the comparisons fail.
        EXPECT_FALSE(std::isnan(arc.x));
        EXPECT_FALSE(std::isnan(arc.y));
        EXPECT_EQ(arc.x, float(x1));
        EXPECT_EQ(arc.y, float(y1));
    }
}

} // namespace
