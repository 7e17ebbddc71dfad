/*
 * Checks reading and writing of INI-style settings against real files in a temporary folder.
 * Tables of cases give the file's content before, one call, and the value or the exact bytes
 * expected after it; separate tests cover buffers, numbers, refused names, grouped writes and file
 * lookup. Names are matched without regard to case, and a write must leave the lines it doesn't
 * own byte for byte as they were.
 */
#include "platform/profile.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/files.h"
#include "tests/platform/tempfolder.h"

namespace {

// The name becomes part of the test's name, so it has to be unique and made of letters and digits.
// A null default is allowed and reads as an empty string.
struct ReadCase
{
    const char* name;
    std::optional<std::string> content; // nothing: no file
    const char* section;
    const char* key;
    const char* defaultValue;
    std::string expected;
};

class ProfileRead : public testing::TestWithParam<ReadCase>
{
};

TEST_P(ProfileRead, GivesValueOrDefault)
{
    const ReadCase& c = GetParam();
    // A new folder for each case, so no file is left over from another one and "MissingFile"
    // really finds none.
    TempFolder dir;
    if (c.content)
        dir.Write("bg.ini", *c.content);
    EXPECT_EQ(platform::GetProfileString(c.section, c.key, c.defaultValue, dir / "bg.ini"), c.expected);
}

// The default is used only when the key isn't found: "k=" gives an empty string, not "def". One
// matching pair of quotes is removed and protects the blanks inside it, while a mismatched pair
// stays. The value starts after the first equals sign, so "k=a=b" gives "a=b". With a repeated
// section or key the first one wins, and bytes above 127 come back unconverted.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileRead,
    testing::Values(ReadCase{"MissingFile", std::nullopt, "Paths", "Data", "def", "def"},
                    ReadCase{"CrLfAndCase", "[Paths]\r\nData=C:\\bg\r\n", "paths", "DATA", "def", "C:\\bg"},
                    ReadCase{"BlanksAroundNames", "  [ Window ]  \n  X  =  12  \n", "window", "x", "", "12"},
                    ReadCase{"DoubleQuotesKeepInnerBlanks", "[A]\nName=\"  Bob \"\n", "A", "Name", "",
                             "  Bob "},
                    ReadCase{"SingleQuotes", "[A]\nName='x'\n", "A", "Name", "", "x"},
                    ReadCase{"MismatchedQuotesKept", "[A]\nName=\"x'\n", "A", "Name", "", "\"x'"},
                    ReadCase{"EmptyValueIsNotDefault", "[A]\nk=\n", "A", "k", "def", ""},
                    ReadCase{"MissingKey", "[A]\nk=1\n", "A", "other", "def", "def"},
                    ReadCase{"FirstSectionAndKeyWin", "[A]\nk=1\nk=2\n[a]\nk=3\n", "A", "k", "", "1"},
                    ReadCase{"KeyOfAnotherSection", "[A]\nx=1\n[B]\n", "B", "x", "def", "def"},
                    ReadCase{"CommentIsNoKey", "[A]\n;k=5\n", "A", ";k", "def", "def"},
                    ReadCase{"ValueHoldsEquals", "[A]\nk=a=b\n", "A", "k", "", "a=b"},
                    ReadCase{"NullDefault", "[A]\n", "A", "k", nullptr, ""},
                    ReadCase{"KeyBeforeAnySection", "k=1\n[A]\n", "A", "k", "def", "def"},
                    ReadCase{"LastLineWithoutLineEnd", "[A]\nk=tail", "A", "k", "", "tail"},
                    ReadCase{"Windows1252BytesKept", "[A]\nk=\xA3\xE9\n", "A", "k", "", "\xA3\xE9"}),
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

// The table's cases run under the name Cases/ProfileRead, so this plain test can share the suite
// name.
TEST(ProfileRead, BufferIsCutAndTerminated)
{
    TempFolder dir;
    dir.Write("bg.ini", "[A]\nk=abcdef\n");
    // Filled with 'x' so that a missing terminator would show. Four bytes hold three characters
    // and the terminator, and the result counts the characters only.
    char buffer[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(platform::GetProfileString("A", "k", "", buffer, sizeof buffer, dir / "bg.ini"), 3u);
    EXPECT_STREQ(buffer, "abc");
}

// Reading stops at the first character that is not part of the number, so "12abc" gives 12 and
// "abc" gives 0. The default of 99 is kept for a missing key or file. 4294967297 is 2^32 + 1 and
// wraps to 1 in 32 bits.
TEST(ProfileInt, ReadsLeadingNumber)
{
    TempFolder dir;
    dir.Write("bg.ini",
              "[W]\nneg= -40 \nplus=+7\nmixed=12abc\nword=abc\nempty=\nbig=4294967297\nquoted='5'\n");
    const std::string path = dir / "bg.ini";
    const struct
    {
        const char* key;
        int32_t expected;
    } cases[] = {{"neg", -40}, {"plus", 7}, {"mixed", 12}, {"word", 0},
                 {"empty", 0}, {"big", 1},  {"quoted", 5}, {"missing", 99}};
    for (const auto& c : cases)
        EXPECT_EQ(platform::GetProfileInt("w", c.key, 99, path), c.expected) << c.key;
    EXPECT_EQ(platform::GetProfileInt("W", "neg", 99, dir / "none.ini"), 99);
}

// A null value deletes the key, and a null key deletes the whole section.
struct WriteCase
{
    const char* name;
    std::optional<std::string> content;
    const char* section;
    const char* key;
    const char* value;
    std::optional<std::string> expected; // nothing: no file afterwards
};

class ProfileWrite : public testing::TestWithParam<WriteCase>
{
};

TEST_P(ProfileWrite, KeepsOtherLines)
{
    const WriteCase& c = GetParam();
    TempFolder dir;
    if (c.content)
        dir.Write("bg.ini", *c.content);
    // Success is expected in each case, even for a delete on a missing file, which has nothing to
    // do and must not create one.
    EXPECT_TRUE(platform::WriteProfileString(c.section, c.key, c.value, dir / "bg.ini"));
    if (c.expected)
        EXPECT_EQ(dir.Read("bg.ini"), *c.expected);
    else
        EXPECT_FALSE(dir.Exists("bg.ini"));
}

// A replaced line takes the caller's spelling of the key, so "X=1" becomes "x=5". A new key goes
// after the last line in use of its section, before the blank line that follows, and a new section
// is set off by a blank line. Added lines use the line end the file already has, or CR LF in a new
// file. Deleting a section takes its comments with it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileWrite,
    testing::Values(
        WriteCase{"NewFileIsCrLf", std::nullopt, "Window", "X", "10", "[Window]\r\nX=10\r\n"},
        WriteCase{"ReplaceInPlaceKeepsLf", "; settings\n[Window]\nX=1\nY=2\n\n[Other]\nq=z\n", "window", "x",
                  "5", "; settings\n[Window]\nx=5\nY=2\n\n[Other]\nq=z\n"},
        WriteCase{"NewKeyAtEndOfSection", "[A]\nk=1\n\n[B]\n", "A", "n", "2", "[A]\nk=1\nn=2\n\n[B]\n"},
        WriteCase{"NewSectionAtEnd", "[A]\r\nk=1\r\n", "B", "x", "y", "[A]\r\nk=1\r\n\r\n[B]\r\nx=y\r\n"},
        WriteCase{"NullValueDeletesKey", "[A]\nk=1\nm=2\n", "A", "K", nullptr, "[A]\nm=2\n"},
        WriteCase{"NullKeyDeletesSection", "[A]\nk=1\n;c\n[B]\nm=2\n", "a", nullptr, nullptr, "[B]\nm=2\n"},
        WriteCase{"DeleteOnMissingFileMakesNone", std::nullopt, "A", "k", nullptr, std::nullopt},
        WriteCase{"UnknownLinesKept", "junk line\n[A]\n;note\nk=1\n", "A", "k", "2",
                  "junk line\n[A]\n;note\nk=2\n"},
        WriteCase{"OnlyFirstOccurrenceChanged", "[A]\nk=1\n[A]\nk=1\n", "A", "k", "2",
                  "[A]\nk=2\n[A]\nk=1\n"},
        WriteCase{"LastLineGetsLineEnd", "[A]\r\nk=1", "A", "m", "2", "[A]\r\nk=1\r\nm=2\r\n"},
        // Lines the write does not own keep their bytes: stray CRs, other line ends, a
        // last line without one.
        WriteCase{"StrayCarriageReturnsKept", "; note\n[A]\r\nk=1\r\n\r\r\nx=\r\r\n", "A", "k", "2",
                  "; note\n[A]\r\nk=2\r\n\r\r\nx=\r\r\n"},
        WriteCase{"OtherLineEndsKept", "[A]\nk=1\r\nm=2\n;\r\r\n", "A", "k", "5", "[A]\nk=5\r\nm=2\n;\r\r\n"},
        WriteCase{"LastLineWithoutEndStaysSo", "[A]\nk=1\n[B]\nz=1", "A", "k", "2", "[A]\nk=2\n[B]\nz=1"}),
    [](const testing::TestParamInfo<WriteCase>& info) { return info.param.name; });

TEST(ProfileWrite, RoundTripsAndRefusesBadTargets)
{
    TempFolder dir;
    const std::string path = dir / "bg.ini";
    ASSERT_TRUE(platform::WriteProfileString("Window", "Width", "-640", path));
    ASSERT_TRUE(platform::WriteProfileString("General", "PlayerName", "Ann Lee", path));
    EXPECT_EQ(platform::GetProfileInt("WINDOW", "width", 0, path), -640);
    EXPECT_EQ(platform::GetProfileString("general", "playername", "", path), "Ann Lee");

    // A section name is required, and a missing folder is not created for the file.
    EXPECT_FALSE(platform::WriteProfileString(nullptr, "k", "v", path));
    EXPECT_FALSE(platform::WriteProfileString("A", "k", "v", dir / "missing/bg.ini"));
}

TEST(ProfileWrite, ValueCannotAddLines)
{
    TempFolder dir;
    const std::string path = dir / "bg.ini";
    // The CR and the LF each become a blank, which is why two blanks stand in the result. Kept as
    // they are, they would start a real [Paths] section inside the file.
    ASSERT_TRUE(
        platform::WriteProfileString("General", "PlayerName", "Ann\r\n[Paths]\r\nData=/elsewhere", path));
    EXPECT_EQ(platform::GetProfileString("General", "PlayerName", "", path), "Ann  [Paths]  Data=/elsewhere");
    EXPECT_EQ(platform::GetProfileString("Paths", "Data", "default", path), "default");
    EXPECT_EQ(dir.Read("bg.ini"), "[General]\r\nPlayerName=Ann  [Paths]  Data=/elsewhere\r\n");

    // Bad names are refused rather than altered: "a=b" with the value "v" would read back as key
    // "a" with the value "b=v". The same holds for a delete, and the file stays as it was.
    EXPECT_FALSE(platform::WriteProfileString("General", "a=b", "v", path));
    EXPECT_FALSE(platform::WriteProfileString("General", "a\nb", "v", path));
    EXPECT_FALSE(platform::WriteProfileString("Gen]eral", "k", "v", path));
    EXPECT_FALSE(platform::WriteProfileString("Gen\neral", nullptr, nullptr, path));
    EXPECT_EQ(dir.Read("bg.ini"), "[General]\r\nPlayerName=Ann  [Paths]  Data=/elsewhere\r\n");
}

TEST(ProfileWrite, ManyKeysInOneReplacementOrNone)
{
    TempFolder dir;
    const std::string path = dir / "bg.ini";
    dir.Write("bg.ini", "; mine\r\n[General]\r\nPlayerName=Old\r\n");
    int replacements = 0;
    // The hook is told the target of a file write. It serves as a counter here and reports no
    // fault, so the write goes ahead. It refers to locals of this test, so it has to be removed
    // before the test returns.
    platform::SetFileFaultHookForTest([&](const std::string& target) {
        if (target.find("bg.ini") != std::string::npos)
            ++replacements;
        return platform::FileFault::None;
    });
    // The three keys touch two sections but the file is replaced once. Matches joins the existing
    // [General], while [Paths] is new and goes to the end although it comes first in the list.
    EXPECT_TRUE(platform::WriteProfileStrings(
        {{"Paths", "Data", "/data"}, {"General", "PlayerName", "Ann"}, {"General", "Matches", "3"}}, path));
    EXPECT_EQ(replacements, 1);
    EXPECT_EQ(dir.Read("bg.ini"),
              "; mine\r\n[General]\r\nPlayerName=Ann\r\nMatches=3\r\n\r\n[Paths]\r\nData=/data\r\n");
    // One refused name writes nothing at all.
    EXPECT_FALSE(platform::WriteProfileStrings({{"General", "PlayerName", "Bob"}, {"Gen]", "k", "v"}}, path));
    EXPECT_EQ(platform::GetProfileString("General", "PlayerName", "", path), "Ann");
    EXPECT_EQ(replacements, 1);
    platform::SetFileFaultHookForTest(nullptr);
}

TEST(ProfileWrite, FindsFileByWindowsPathIgnoringCase)
{
    TempFolder dir;
    dir.Write("BG.INI", "[A]\r\nk=1\r\n");
    // Differs from the stored BG.INI in letter case and in its last separator. The write must go
    // to the file that was found; creating bg.ini beside it would leave two settings files on a
    // case-sensitive file system.
    const std::string windowsPath = dir.Path() + "\\bg.ini";
    EXPECT_EQ(platform::GetProfileString("A", "k", "", windowsPath), "1");
    ASSERT_TRUE(platform::WriteProfileString("A", "k", "2", windowsPath));
    EXPECT_EQ(dir.Read("BG.INI"), "[A]\r\nk=2\r\n");
    EXPECT_FALSE(dir.Exists("bg.ini"));
}

} // namespace
