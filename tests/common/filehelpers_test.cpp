/*
 * Checks the path and file helpers against real files in a temporary folder, and the file choosers
 * against a hooked dialog that answers at once. Tests build paths with both slash and backslash
 * and sometimes in another letter case, so the helpers have to resolve them before they reach the
 * file system. After an operation that may refuse, the tests look at the files again, since a
 * false result must also leave the right contents behind. Hooks are process-wide state: a test
 * that sets one clears it before its captured locals go away.
 */
#include "common/filehelpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <vector>

#include "platform/filedialog.h"
#include "platform/messagebox.h"
#include "tests/platform/tempfolder.h"

namespace {

// Turns a null result into nullopt, because building or comparing a std::string from a null
// pointer is undefined. Null and text can then sit in the same expectation table.
std::optional<std::string> Text(const char* s)
{
    return s ? std::optional<std::string>(s) : std::nullopt;
}

// A relative path gives null, while the drive-relative C:a.bgm comes back whole. For /a.bgm the
// root slash is kept, as cutting at the last separator would leave no text.
TEST(DirectoryOf, AbsolutePathsOnly)
{
    const std::string longFolder = "/" + std::string(300, 'f');
    const struct
    {
        std::string path;
        std::optional<std::string> expected;
    } cases[] = {
        {"C:\\saves\\a.bgm", "C:\\saves"},    {"C:a.bgm", "C:a.bgm"},
        {"saves\\a.bgm", std::nullopt},       {"/home/ann/saves/a.bgm", "/home/ann/saves"},
        {"C:\\saves/x/a.bgm", "C:\\saves/x"}, {"/a.bgm", "/"},
        {longFolder + "/a.bgm", longFolder}, // longer than the design's 80 bytes: not cut
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(DirectoryOf(c.path.c_str())), c.expected) << c.path;
    EXPECT_EQ(DirectoryOf(nullptr), nullptr);
}

TEST(GetFilename, NamePartWithOrWithoutExtension)
{
    const struct
    {
        const char* path;
        bool keep;
        const char* expected;
    } cases[] = {
        {"C:\\saves\\match.one.bgm", false, "match.one"},
        {"C:\\saves\\match.one.bgm", true, "match.one.bgm"},
        {"C:\\saves\\.bgm", false, ".bgm"},
        {"/home/ann/game.bgg", false, "game"},
        {"C:x.bgm", false, "x"},
        {"noext", false, "noext"},
        {"saves.d/noext", false, "noext"},
        {"C:", true, "C:"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(GetFilename(c.path, c.keep), c.expected) << c.path;
    EXPECT_EQ(GetFilename(nullptr, true), nullptr);
}

TEST(GetFilename, LongPathIsCutWithWarningAbove400)
{
    std::vector<std::string> warnings;
    platform::SetMessageBoxHook([&](const platform::MessageBoxRequest& r) {
        warnings.push_back(r.text);
        return platform::MessageAnswer::Ok;
    });
    // 390 letters, one backslash and the 10 characters of name.bgm.x make 401. Dropping the last
    // one leaves a path ending in a dot, yet both calls expect name.bgm without that dot; only the
    // longer path warns.
    const std::string at400 = std::string(390, 'a') + "\\name.bgm.x"; // 401 characters
    EXPECT_STREQ(GetFilename(at400.substr(0, 400).c_str(), true), "name.bgm");
    EXPECT_TRUE(warnings.empty());
    EXPECT_STREQ(GetFilename(at400.c_str(), true), "name.bgm");
    // The hook holds a reference to the local warnings, so it has to be removed before this
    // function returns.
    platform::SetMessageBoxHook(nullptr);
    EXPECT_EQ(warnings, (std::vector<std::string>{"GetFilename() used on too long a path!)"}));
}

TEST(FileLength, FromTheFileSystem)
{
    TempFolder dir;
    dir.Write("match.bgm", "12345");
    dir.Write("locked.bgm", "123");
    ::chmod((dir / "locked.bgm").c_str(), 0444);
    std::filesystem::create_directory(dir / "folder");
    // Written in lower case and asked for in upper case: the lookup has to ignore case even where
    // the file system does not.
    EXPECT_EQ(FileLength((dir / "MATCH.BGM").c_str()), 5);
    EXPECT_EQ(FileLength((dir / "locked.bgm").c_str()), 3); // read-only still has a length
    EXPECT_EQ(FileLength((dir / "folder").c_str()), -1);
    EXPECT_EQ(FileLength((dir / "none").c_str()), -1);
    // A folder exists although it has no length, so a FileLength of -1 does not mean that the name
    // is free.
    EXPECT_TRUE(FileExists((dir / "folder").c_str()));
    EXPECT_FALSE(FileExists(nullptr));
}

TEST(MoveFileSafe, RotationNeverOverwritesWithoutLeave)
{
    TempFolder dir;
    dir.Write("LastMatch0.bgm", "new");
    dir.Write("LastMatch1.bgm", "old");
    const std::string zero = dir.Path() + "\\LastMatch0.bgm", one = dir.Path() + "\\LastMatch1.bgm";

    EXPECT_FALSE(MoveFileSafe(zero.c_str(), one.c_str(), false));
    EXPECT_EQ(dir.Read("LastMatch0.bgm"), "new");
    EXPECT_EQ(dir.Read("LastMatch1.bgm"), "old");

    EXPECT_TRUE(MoveFileSafe(zero.c_str(), one.c_str(), true));
    EXPECT_FALSE(dir.Exists("LastMatch0.bgm"));
    EXPECT_EQ(dir.Read("LastMatch1.bgm"), "new");

    // A failed overwriting move keeps the target.
    EXPECT_FALSE(MoveFileSafe(zero.c_str(), one.c_str(), true));
    EXPECT_EQ(dir.Read("LastMatch1.bgm"), "new");
    EXPECT_FALSE(MoveFileSafe(nullptr, one.c_str(), true));
}

TEST(CopyFileSafe, KeepsOrReplacesWholeTarget)
{
    TempFolder dir;
    dir.Write("a", "first");
    dir.Write("b", "second");
    EXPECT_FALSE(CopyFileSafe((dir / "a").c_str(), (dir / "b").c_str(), false));
    EXPECT_EQ(dir.Read("b"), "second");
    EXPECT_TRUE(CopyFileSafe((dir / "a").c_str(), (dir / "b").c_str(), true));
    // The new text is one character shorter than the old; a copy that failed to truncate the
    // target would leave "firstd".
    EXPECT_EQ(dir.Read("b"), "first");
    EXPECT_FALSE(CopyFileSafe((dir / "none").c_str(), (dir / "b").c_str(), true));
    EXPECT_EQ(dir.Read("b"), "first");
}

TEST(RemoveFolder, DeletesFilesThenTheFolder)
{
    TempFolder dir;
    std::filesystem::create_directory(dir / "Temp");
    dir.Write("Temp/a.bgm", "a");
    dir.Write("Temp/b.bgm", "b");
    EXPECT_FALSE(RemoveFolder((dir.Path() + "\\Temp").c_str(), false)); // not empty
    EXPECT_TRUE(RemoveFolder((dir.Path() + "\\temp\\").c_str(), true));
    EXPECT_FALSE(dir.Exists("Temp"));
}

TEST(RemoveFolder, StopsAtSubfoldersAndHiddenNames)
{
    TempFolder dir;
    // The name m_sub sorts between a.bgm and z.bgm. The two checks below therefore also fix the
    // order of the walk: by name, ending at the first subfolder.
    std::filesystem::create_directories(dir / "T/m_sub");
    dir.Write("T/a.bgm", "a");
    dir.Write("T/z.bgm", "z");
    EXPECT_FALSE(RemoveFolder((dir / "T").c_str(), true));
    EXPECT_FALSE(dir.Exists("T/a.bgm")); // deleted before the subfolder was met
    EXPECT_TRUE(dir.Exists("T/z.bgm"));

    std::filesystem::create_directory(dir / "H");
    dir.Write("H/.keep", "k");
    EXPECT_FALSE(RemoveFolder((dir / "H").c_str(), true));
    EXPECT_TRUE(dir.Exists("H/.keep"));
}

TEST(RemoveFolder, RefusesEmptyRootAndDrive)
{
    // File deletion is allowed in each call, so a false result cannot come from that flag being
    // off.
    for (const char* bad : {"", "/", "\\", "//", "C:", "C:\\", "\\\\"})
        EXPECT_FALSE(RemoveFolder(bad, true)) << bad;
    EXPECT_FALSE(RemoveFolder(nullptr, true));
}

TEST(ChooseFile, DialogRequestsAndAnswers)
{
    std::vector<platform::FileDialogRequest> seen;
    // The answer has no extension, so the .bgm and .htm in the results come from the default
    // extension passed to each call.
    std::optional<std::string> answer = "/saves/match";
    platform::SetFileDialogHook([&](const platform::FileDialogRequest& r) {
        seen.push_back(r);
        return answer;
    });
    EXPECT_STREQ(ChooseFileToOpen(nullptr, "Matches (*.bgm)|*.bgm|", "bgm", "SavedGames", "Load", 42),
                 "/saves/match.bgm");
    EXPECT_STREQ(ChooseFileToSave(nullptr, "HTML Files (*.HTM)|*.htm|", "htm", nullptr), "/saves/match.htm");
    answer.reset();
    EXPECT_EQ(ChooseFileToSave(nullptr, "Boards (*.BRD)|*.brd|", "brd", "x"), nullptr);
    platform::SetFileDialogHook(nullptr);

    // The cancelled third request is recorded too. An assertion is used because the lines below
    // index into the vector.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].kind, platform::FileDialogKind::Open);
    EXPECT_EQ(seen[0].filter, "Matches (*.bgm)|*.bgm|");
    EXPECT_EQ(seen[0].initialDirectory, "SavedGames");
    EXPECT_EQ(seen[0].title, "Load");
    EXPECT_EQ(seen[1].kind, platform::FileDialogKind::Save);
    EXPECT_EQ(seen[1].initialDirectory, "");
}

} // namespace
