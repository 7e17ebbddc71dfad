/*
 * Checks warning boxes, identifiers, paths, sound priorities and tick waits by swapping the
 * platform's outlets for recorders. Message boxes end in a hook that stores the request and
 * answers Ok; sounds reach an observer that notes file, mode, result and virtual time, so the
 * tests read vectors instead of watching a screen or listening. Hook, observer, clock, sound
 * folder, table and enabled flag are process-wide, which is why the fixtures put them back. The
 * sound tests need a fixed order: files and table first, then a sound that occupies the player,
 * then the request being tested.
 */
#include "common/syshelpers.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/messagebox.h"
#include "platform/sound.h"
#include "tests/platform/tempfolder.h"
#include "tests/platform/wavefile.h"

namespace {

using platform::SoundMode;
using platform::SoundResult;

// Records every box instead of showing it.
class Warnings : public testing::Test
{
protected:
    void SetUp() override
    {
        // The hook captures this fixture, so TearDown has to remove it before the object dies.
        // Answering at once keeps a box from waiting for a user.
        platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& r) {
            shown.push_back(r);
            return platform::MessageAnswer::Ok;
        });
    }
    void TearDown() override { platform::SetMessageBoxHook(nullptr); }
    // With no box recorded this returns a marker, so a missing warning fails as a text mismatch
    // instead of calling back() on an empty vector.
    std::string Last() const { return shown.empty() ? "<none>" : shown.back().text; }
    std::vector<platform::MessageBoxRequest> shown;
};

TEST_F(Warnings, PlainBoxCaptionedWarning)
{
    Warning("Invalid main bitmap!");
    Warning(nullptr);
    // Must be an ASSERT: the lines below index both boxes. The null message still counts as one,
    // shown with empty text.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "Invalid main bitmap!");
    EXPECT_EQ(shown[0].caption, "Warning");
    EXPECT_EQ(shown[0].buttons, platform::MessageButtons::Ok);
    EXPECT_EQ(shown[0].icon, platform::MessageIcon::None);
    EXPECT_EQ(shown[0].parent, nullptr);
    EXPECT_EQ(shown[1].text, "");
}

// A null argument becomes <void> and an empty one <null>, so the two can be told apart in the box.
// A format without a percent sign drops the argument.
TEST_F(Warnings, EachPercentIsReplaced)
{
    const struct
    {
        const char* format;
        const char* text;
        std::string expected;
    } cases[] = {
        {"Cannot open %!", "a.bgm", "Cannot open a.bgm!"},
        {"No substitution", "a.bgm", "No substitution"},
        {"% and %", "x", "x and x"},
        {"[%]", nullptr, "[<void>]"},
        {"[%]", "", "[<null>]"},
    };
    for (const auto& c : cases) {
        WarningWithText(c.format, c.text);
        EXPECT_EQ(Last(), c.expected) << c.format;
    }
}

TEST_F(Warnings, NumbersAndLongMessagesStayInBounds)
{
    WarningWithInt("Value % out of range", -12345);
    EXPECT_EQ(Last(), "Value -12345 out of range");
    WarningWithNumber("%", 2147483647);
    EXPECT_EQ(Last(), "2147483647");
    WarningWithBool("Flag is %", false);
    EXPECT_EQ(Last(), "Flag is false");

    // Far beyond the design's 80-byte buffer: built whole, nothing overrun.
    const std::string many(60, '%');
    WarningWithInt(many.c_str(), -1000000);
    std::string expected;
    for (int i = 0; i < 60; ++i)
        expected += "-1000000";
    EXPECT_EQ(Last(), expected);

    // The message keeps at most 998 characters.
    WarningWithText("%", std::string(2000, 'y').c_str());
    EXPECT_EQ(Last(), std::string(998, 'y'));
}

// Only letters are kept, and at most eight: "Hello World 123" gives HelloWor, then the suffix,
// which does not count towards the eight. A name with no letters, or a null one, becomes default;
// the byte E9 is not taken as a letter.
TEST(MakeIdentifier, LettersThenSuffixOfAnyLength)
{
    EXPECT_STREQ(MakeIdentifier("Hello World 123", "X"), "HelloWorX");
    EXPECT_STREQ(MakeIdentifier("a1b2", ""), "ab");
    EXPECT_STREQ(MakeIdentifier("123 \xE9", ".tmp"), "default.tmp");
    EXPECT_STREQ(MakeIdentifier(nullptr, nullptr), "default");
    EXPECT_STREQ(MakeIdentifier("Player", "_a_rather_long_suffix"), "Player_a_rather_long_suffix");
}

TEST(WindowsVersionText, MajorDotMinor)
{
    // regex_match must cover the whole string, so a build number or trailing text would fail.
    EXPECT_TRUE(std::regex_match(std::string(WindowsVersionText()), std::regex("[0-9]+\\.[0-9]+")));
}

TEST(SoundPath, AbsoluteNamesStandRelativeOnesGoInTheFolder)
{
    // A folder without a closing separator gets a backslash, even when it is written with forward
    // slashes as in the deep case below; one that ends in a slash gets nothing added.
    SetSounds("C:\\data", kSoundTable);
    EXPECT_STREQ(SoundPath("x.wav"), "C:\\data\\x.wav");
    EXPECT_STREQ(SoundPath("C:\\x.wav"), "C:\\x.wav");
    EXPECT_STREQ(SoundPath("/usr/share/x.wav"), "/usr/share/x.wav");
    SetSounds("/opt/bg/", kSoundTable);
    EXPECT_STREQ(SoundPath("roll.wav"), "/opt/bg/roll.wav");
    // No length limit: a deep folder still plays.
    const std::string deep = "/" + std::string(200, 'd');
    SetSounds(deep.c_str(), kSoundTable);
    EXPECT_EQ(std::string(SoundPath("roll.wav")), deep + "\\roll.wav");
    // Clears the shared folder and table so that later tests do not inherit them.
    SetSounds(nullptr, nullptr);
}

// The sound table in a folder of its own, every play recorded.
class Sounds : public testing::Test
{
protected:
    struct Play
    {
        std::string name;
        SoundMode mode;
        SoundResult result;
        uint32_t tick;
    };

    void SetUp() override
    {
        // Every table entry gets a real file, so a play can fail only for the reason a test sets
        // up.
        for (int i = 0; i < kSoundCount; ++i)
            dir.Write(kSoundTable[i], WaveFile(3000, 8000));
        SetSounds(dir.Path().c_str(), kSoundTable);
        EnableSound(true);
        platform::SetSoundObserver([this](std::string_view path, SoundMode mode, SoundResult result) {
            // Either slash may end the folder part. Without one, find_last_of gives npos and cut +
            // 1 wraps to 0, which keeps the whole name.
            const size_t cut = path.find_last_of("\\/");
            plays.push_back({std::string(path.substr(cut + 1)), mode, result, platform::TickCount()});
        });
        platform::UseVirtualClock(true);
        platform::SetVirtualTicks(0);
        Reset(0);
    }
    void TearDown() override
    {
        // The observer goes first because it writes into plays, a member of this fixture.
        platform::SetSoundObserver(nullptr);
        platform::StopSound();
        platform::UseVirtualClock(false);
        SetSounds(nullptr, nullptr);
        EnableSound(true);
    }
    // A sound of that priority playing, and the record cleared.
    void Reset(int playing)
    {
        // Stopping first lets the new sound start at once. The last argument must be false: a
        // no-retry play that succeeds leaves the last priority alone, and the tests rely on it
        // being the index passed here.
        platform::StopSound();
        PlayIndexedSound(playing, 0, false);
        ASSERT_TRUE(platform::IsSoundPlaying());
        plays.clear();
    }
    int Count(SoundMode mode, SoundResult result) const
    {
        int n = 0;
        for (const Play& p : plays)
            n += p.mode == mode && p.result == result;
        return n;
    }

    TempFolder dir;
    std::vector<Play> plays;
};

// The table index doubles as the priority. Request 2 against 4 makes 1002 polite tries, all busy,
// and then gives up without forcing.
TEST_F(Sounds, LowerPriorityGivesUpAfterAllRetries)
{
    Reset(4);
    PlayIndexedSound(2, 0, false);
    EXPECT_EQ(Count(SoundMode::Polite, SoundResult::Busy), 1002);
    EXPECT_EQ(Count(SoundMode::Forced, SoundResult::Started), 0);
    EXPECT_EQ(plays.size(), 1002u);
    EXPECT_EQ(plays.back().name, "error.wav");
    // The last priority became 2 anyway, so 3 now forces.
    plays.clear();
    PlayIndexedSound(3, 0, false);
    EXPECT_EQ(Count(SoundMode::Forced, SoundResult::Started), 1);
}

TEST_F(Sounds, HigherPriorityForcesAfterRetries)
{
    Reset(2);
    PlayIndexedSound(4, 0, false);
    EXPECT_EQ(Count(SoundMode::Polite, SoundResult::Busy), 1002);
    ASSERT_EQ(Count(SoundMode::Forced, SoundResult::Started), 1);
    EXPECT_EQ(plays.back().name, "applause.wav");
}

// With no retry there is one polite try, then a forced one if the request is at least the last
// priority: 5 over 5 and 6 over 5 force, 3 over 5 does not.
TEST_F(Sounds, NoRetryTriesOnceAndForcesAtEqualPriority)
{
    const struct
    {
        int playing;
        int requested;
        int forced;
    } cases[] = {{5, 5, 1}, {5, 6, 1}, {5, 3, 0}};
    for (const auto& c : cases) {
        Reset(c.playing);
        PlayIndexedSound(c.requested, 0, true);
        EXPECT_EQ(Count(SoundMode::Polite, SoundResult::Busy), 1) << c.requested;
        EXPECT_EQ(Count(SoundMode::Forced, SoundResult::Started), c.forced) << c.requested;
    }
}

TEST_F(Sounds, NoRetrySuccessKeepsLastPriority)
{
    Reset(5);
    platform::StopSound();
    PlayIndexedSound(1, 0, true); // plays at once: the last priority stays 5
    ASSERT_EQ(Count(SoundMode::Polite, SoundResult::Started), 1);
    plays.clear();
    // Had the successful play stored its priority 1, this request for 4 would have been forced.
    PlayIndexedSound(4, 0, true); // 4 is below 5: not forced
    EXPECT_EQ(Count(SoundMode::Forced, SoundResult::Started), 0);
}

TEST_F(Sounds, MissingFileIsNotRetried)
{
    // An empty file replaces the good one, so the result is Unplayable, not Busy, and the 1002
    // tries never begin. Each mode is tried once.
    dir.Write("sigh.wav", "");
    Reset(2);
    PlayIndexedSound(12, 0, false);
    EXPECT_EQ(Count(SoundMode::Polite, SoundResult::Unplayable), 1);
    EXPECT_EQ(Count(SoundMode::Forced, SoundResult::Unplayable), 1);
    EXPECT_EQ(plays.size(), 2u);
    EXPECT_TRUE(platform::IsSoundPlaying()); // the sound of priority 2 goes on
}

// The enabled flag and the table are checked before any delay, so neither 6 nor -4 moves the
// virtual clock.
TEST_F(Sounds, DisabledOrWithoutTableNothingHappens)
{
    EnableSound(false);
    EXPECT_FALSE(IsSoundEnabled());
    PlayIndexedSound(3, 6, false);
    PlaySoundFile("roll.wav", -4, false);
    SetSounds(dir.Path().c_str(), nullptr);
    EnableSound(true);
    PlayIndexedSound(3, 6, false);
    PlayIndexedSound(99, 0, false);
    EXPECT_TRUE(plays.empty());
    EXPECT_EQ(platform::TickCount(), 0u); // no delay either
    // The table is back, so only the null entry at index kSoundCount can stop this play.
    SetSounds(dir.Path().c_str(), kSoundTable);
    PlayIndexedSound(kSoundCount, 0, false); // the closing null entry
    EXPECT_TRUE(plays.empty());
}

// A positive delay is waited after the play starts, a negative one before it.
TEST_F(Sounds, DelaysBeforeAndAfter)
{
    platform::StopSound();
    plays.clear();
    platform::SetVirtualTicks(0);
    PlayIndexedSound(3, 6, false);
    EXPECT_EQ(plays.front().tick, 0u);
    EXPECT_GE(platform::TickCount(), 750u);
    EXPECT_LE(platform::TickCount(), 900u);

    platform::StopSound();
    plays.clear();
    platform::SetVirtualTicks(1000);
    PlayIndexedSound(3, -2, false);
    // Two ticks of 150 from 1000 end on the grid at 1200, since 1000 lies in tick 6; the bound
    // asks only for one full tick.
    EXPECT_GE(plays.front().tick, 1000u + 150u);
    EXPECT_EQ(platform::TickCount(), plays.front().tick);
}

// Without the polite flag a named file is forced straight away, with no polite try first.
TEST_F(Sounds, NamedFileInterruptsUnlessPolite)
{
    Reset(2);
    PlaySoundFile("ouch.wav", 0, false);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].mode, SoundMode::Forced);

    // Polite: the last priority is now 100, so a polite file still forces.
    plays.clear();
    PlaySoundFile("sigh.wav", 0, true);
    EXPECT_EQ(Count(SoundMode::Polite, SoundResult::Busy), 1);
    EXPECT_EQ(Count(SoundMode::Forced, SoundResult::Started), 1);
    // And an indexed sound cannot force over it.
    plays.clear();
    PlayIndexedSound(13, 0, true);
    EXPECT_EQ(Count(SoundMode::Forced, SoundResult::Started), 0);
}

// The wait ends at (start / 150 + n) * 150, so the first tick may be short: 149 with n = 6 ends at
// 900, after 751. Zero and negative counts return at once.
TEST(WaitTicks, EndsOnTheTickGridAndSurvivesTheWrap)
{
    platform::UseVirtualClock(true);
    const struct
    {
        uint32_t start;
        int n;
        uint32_t elapsed;
    } cases[] = {
        {0, 6, 900},   {149, 6, 751},
        {150, 1, 150}, {1000, 0, 0},
        {1000, -3, 0}, {0xFFFFFFF0u, 2, 300 - 0xFFFFFFF0u % 150}, // the counter wraps during the wait
    };
    for (const auto& c : cases) {
        platform::SetVirtualTicks(c.start);
        WaitTicks(c.n);
        // Unsigned subtraction stays right across the wrap: from 0xFFFFFFF0 the remainder by 150
        // is 30, so 270 elapse though the counter passes zero after 16.
        EXPECT_EQ(platform::TickCount() - c.start, c.elapsed) << c.start << " + " << c.n;
    }
    platform::UseVirtualClock(false);
}

} // namespace
