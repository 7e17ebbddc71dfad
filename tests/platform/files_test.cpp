/*
 * Checks the platform layer's file functions against real files, handing them paths in the
 * program's form (backslashes, any letter case, Windows-1252 bytes) and looking at what happens on
 * disk. Most tests build a small tree in a TempFolder, call the function, and read the outcome
 * back through the folder object or as the names from ListFolder, which also shows up stray files.
 * The FileFaults tests install a hook that makes operations fail by path. That hook is set through
 * a free function and not tied to the fixture's lifetime, so it has to be cleared before the next
 * test.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/platform/tempfolder.h"

namespace {

namespace fs = std::filesystem;

// Keeps ListFolder's order, so that one vector comparison checks both which entries came back and
// how they were sorted.
std::vector<std::string> Names(const std::vector<platform::FolderEntry>& entries)
{
    std::vector<std::string> names;
    for (const auto& e : entries)
        names.push_back(e.name);
    return names;
}

TEST(SystemPath, LooksUpEachComponentIgnoringCase)
{
    TempFolder dir;
    fs::create_directories(dir / "SavedGames/Old");
    dir.Write("SavedGames/Match.BGM", "m");
    // Two names that differ only in case need a case-sensitive file system; elsewhere the second
    // write would land in the first file and the exact-name checks below could not hold.
    dir.Write("SavedGames/a", "lower");
    dir.Write("SavedGames/A", "upper");
    const std::string base = dir.Path();

    // Separators are converted and each component takes its spelling from the disk: savedgames
    // becomes SavedGames, then match.bgm becomes Match.BGM.
    EXPECT_EQ(platform::SystemPath(base + "\\savedgames\\match.bgm"), base + "/SavedGames/Match.BGM");
    // A trailing separator survives the conversion.
    EXPECT_EQ(platform::SystemPath(base + "/SAVEDGAMES/old/"), base + "/SavedGames/Old/");
    // A new name keeps the program's spelling inside the folder that was found.
    EXPECT_EQ(platform::SystemPath(base + "\\savedgames\\LastMatch0.bgm"),
              base + "/SavedGames/LastMatch0.bgm");
    // Nothing below a missing folder is looked up.
    EXPECT_EQ(platform::SystemPath(base + "\\NoSuch\\savedgames"), base + "/NoSuch/savedgames");
    // An exact name wins over one that differs only in case.
    EXPECT_EQ(platform::SystemPath(base + "/savedgames/A"), base + "/SavedGames/A");
    // Both spellings are asked for, because a lookup that took the first match ignoring case would
    // get one of the two right by luck.
    EXPECT_EQ(platform::SystemPath(base + "/savedgames/a"), base + "/SavedGames/a");
    // A drive letter names no Linux file.
    EXPECT_EQ(platform::SystemPath("C:\\bg\\bg.ini"), "");
    // A path without a Linux form counts as a file that does not exist.
    EXPECT_FALSE(platform::FileExists("C:\\bg"));

    // FileExists answers true for folders as well as files; IsFolder tells the two apart.
    EXPECT_TRUE(platform::FileExists(base + "\\SAVEDGAMES"));
    EXPECT_TRUE(platform::IsFolder(base + "\\savedgames\\OLD"));
    EXPECT_TRUE(platform::FileExists(base + "\\savedgames\\MATCH.bgm"));
    EXPECT_FALSE(platform::IsFolder(base + "\\savedgames\\match.bgm"));
}

TEST(SystemPath, ConvertsWindows1252Names)
{
    TempFolder dir;
    dir.Write("caf\xC3\xA9.bgm", "x"); // "café" on disk, in UTF-8
    // The single byte E9 has to become the UTF-8 pair C3 A9 before the names are compared; the
    // letters around it then match ignoring case.
    EXPECT_TRUE(platform::FileExists(dir.Path() + "/CAF\xE9.BGM"));
    EXPECT_FALSE(platform::FileExists(dir.Path() + "/CAF\xC9.BGM")); // ASCII letters only
    // The way back, from UTF-8 to Windows-1252. There is no file of this name, so the conversion
    // does not depend on finding one.
    EXPECT_EQ(platform::ProgramFormOf(dir.Path() + "/caf\xC3\xA9"), dir.Path() + "/caf\xE9");
}

TEST(IsAbsolutePath, KnowsTheDesignsForms)
{
    EXPECT_TRUE(platform::IsAbsolutePath("/home/x"));
    EXPECT_TRUE(platform::IsAbsolutePath("\\\\server\\x"));
    // A drive letter is enough, even with no separator after the colon.
    EXPECT_TRUE(platform::IsAbsolutePath("C:x.wav"));
    // One leading backslash is not enough, although one leading slash is: here the two separators
    // are not interchangeable.
    EXPECT_FALSE(platform::IsAbsolutePath("\\x"));
    EXPECT_FALSE(platform::IsAbsolutePath("sounds/x.wav"));
    EXPECT_FALSE(platform::IsAbsolutePath(""));
}

TEST(SplitPath, DriveFolderNameExtension)
{
    // In each row the four parts joined together give the path back. The extension starts at the
    // last dot of the last component, so the dot in a.b/ does not count, and neither does a dot
    // that begins the name, as in .bgm.
    const struct
    {
        const char* path;
        platform::PathParts expected;
    } cases[] = {
        {"C:\\help\\index.htm", {"C:", "\\help\\", "index", ".htm"}},
        {"/home/ann/temp.htm", {"", "/home/ann/", "temp", ".htm"}},
        {"help/a.b/page", {"", "help/a.b/", "page", ""}},
        {"match.one.bgm", {"", "", "match.one", ".bgm"}},
        {"/saves/.bgm", {"", "/saves/", ".bgm", ""}},
        {"", {"", "", "", ""}},
    };
    for (const auto& c : cases) {
        const platform::PathParts p = platform::SplitPath(c.path);
        EXPECT_EQ(p.drive, c.expected.drive) << c.path;
        EXPECT_EQ(p.directory, c.expected.directory) << c.path;
        EXPECT_EQ(p.name, c.expected.name) << c.path;
        EXPECT_EQ(p.extension, c.expected.extension) << c.path;
    }
}

TEST(MatchesPattern, WindowsWildcards)
{
    // Some rows guard special rules. "*.*" and "readme.*" also match names with no dot, and "?"
    // takes exactly one character, so LastMatch10 fails. In "*abd" against abcabd the star must be
    // retried: ab matches at the start, c breaks it, and the match is found from the fourth
    // character.
    const struct
    {
        const char* name;
        const char* pattern;
        bool expected;
    } cases[] = {
        {"MATCH.BGM", "*.bgm", true},
        {"a.bgm", "*.BGM", true},
        {"a.bgg", "*.bgm", false},
        {"a.bgm.bak", "*.bgm", false},
        {"noext", "*.*", true},
        {".", "*.*", true},
        {"LastMatch3.bgm", "LastMatch?.bgm", true},
        {"LastMatch10.bgm", "LastMatch?.bgm", false},
        {"readme", "readme.*", true},
        {"abcabd", "*abd", true},
        {"", "*", true},
        {"x", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::MatchesPattern(c.name, c.pattern), c.expected) << c.name << " ~ " << c.pattern;
}

TEST(ListFolder, MatchesPatternSortedIgnoringCase)
{
    TempFolder dir;
    dir.Write("b.bgm", "bb");
    dir.Write("A.BGM", "a");
    dir.Write("c.txt", "c");
    dir.Write(".hidden.bgm", "h");
    dir.Write("\xE6\x97\xA5.bgm", "j"); // a name Windows-1252 cannot hold
    fs::create_directory(dir / "Sub.bgm");

    // The separator before the pattern may be a backslash, and the pattern's case does not matter,
    // so A.BGM is found too.
    const auto entries = platform::ListFolder(dir.Path() + "\\*.bgm");
    // A plain byte sort would put Sub.bgm before b.bgm. The name outside Windows-1252 is left out,
    // since the program would have no spelling with which to open it.
    EXPECT_EQ(Names(entries), (std::vector<std::string>{".hidden.bgm", "A.BGM", "b.bgm", "Sub.bgm"}));
    // Stops the test here on a wrong count, because the lines below index the entries.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_TRUE(entries[0].isHidden);
    EXPECT_FALSE(entries[1].isFolder);
    EXPECT_EQ(entries[2].size, 2);
    EXPECT_TRUE(entries[3].isFolder);

    // The dot entries appear because they match "*.*"; they did not match "*.bgm" above.
    const auto all = Names(platform::ListFolder(dir.Path() + "/*.*"));
    EXPECT_EQ(all,
              (std::vector<std::string>{".", "..", ".hidden.bgm", "A.BGM", "b.bgm", "c.txt", "Sub.bgm"}));

    // A missing folder gives an empty list, without even the dot entries.
    EXPECT_TRUE(platform::ListFolder(dir.Path() + "/missing/*.*").empty());
}

TEST(MoveFile, NeverReplacesWithoutLeave)
{
    TempFolder dir;
    dir.Write("from.bgm", "new");
    dir.Write("to.bgm", "old");

    // The last argument is the leave to replace. The rename call on Linux overwrites an existing
    // target without asking, so the refusal has to come from the platform layer, and both files
    // must stay as they were.
    EXPECT_FALSE(platform::MoveFile(dir / "from.bgm", dir / "to.bgm", false));
    EXPECT_EQ(dir.Read("from.bgm"), "new");
    EXPECT_EQ(dir.Read("to.bgm"), "old");
    // Not even when the target differs only in case.
    EXPECT_FALSE(platform::MoveFile(dir / "from.bgm", dir / "TO.BGM", false));
    EXPECT_EQ(dir.Read("to.bgm"), "old");

    EXPECT_TRUE(platform::MoveFile(dir / "from.bgm", dir / "next.bgm", false));
    EXPECT_FALSE(dir.Exists("from.bgm"));
    EXPECT_EQ(dir.Read("next.bgm"), "new");

    EXPECT_TRUE(platform::MoveFile(dir / "next.bgm", dir / "to.bgm", true));
    EXPECT_EQ(dir.Read("to.bgm"), "new");
    EXPECT_FALSE(platform::MoveFile(dir / "gone.bgm", dir / "x.bgm", false));
}

TEST(CopyFile, FailsOnExistingTargetUnlessReplacing)
{
    TempFolder dir;
    dir.Write("a", "first");
    dir.Write("b", "second");
    EXPECT_FALSE(platform::CopyFile(dir / "a", dir / "b", false));
    EXPECT_EQ(dir.Read("b"), "second");
    EXPECT_TRUE(platform::CopyFile(dir / "a", dir / "c", false));
    EXPECT_EQ(dir.Read("c"), "first");
    EXPECT_TRUE(platform::CopyFile(dir / "a", dir / "b", true));
    EXPECT_EQ(dir.Read("b"), "first");
    // A failed copy leaves the old target alone.
    EXPECT_FALSE(platform::CopyFile(dir / "missing", dir / "b", true));
    EXPECT_EQ(dir.Read("b"), "first");
    // The complete listing shows that the refused and failed copies left nothing behind.
    EXPECT_EQ(Names(platform::ListFolder(dir.Path() + "/*.*")),
              (std::vector<std::string>{".", "..", "a", "b", "c"}));
}

TEST(DeleteFile, RefusesFoldersAndReadOnlyFiles)
{
    TempFolder dir;
    dir.Write("plain", "x");
    dir.Write("locked", "x");
    ::chmod((dir / "locked").c_str(), 0444);
    fs::create_directory(dir / "folder");

    EXPECT_FALSE(platform::DeleteFile(dir / "folder"));
    // On Linux removing a file needs write permission on its folder, not on the file itself, so a
    // bare unlink would succeed here. DeleteFile has to look at the file's own mode to refuse.
    EXPECT_FALSE(platform::DeleteFile(dir / "locked"));
    EXPECT_TRUE(dir.Exists("locked"));
    EXPECT_TRUE(platform::DeleteFile(dir / "PLAIN"));
    EXPECT_FALSE(dir.Exists("plain"));
    EXPECT_FALSE(platform::DeleteFile(dir / "plain"));
    // The size is still known for a read-only file.
    EXPECT_EQ(platform::FileSize(dir / "locked"), 1);
    // A folder and a missing name both give -1, so callers cannot tell them apart by the size.
    EXPECT_EQ(platform::FileSize(dir / "folder"), -1);
    EXPECT_EQ(platform::FileSize(dir / "none"), -1);
}

TEST(Folders, MakeAndRemoveRefuseRootAndEmpty)
{
    TempFolder dir;
    EXPECT_TRUE(platform::MakeFolder(dir.Path() + "\\Temp"));
    EXPECT_FALSE(platform::MakeFolder(dir.Path() + "\\temp")); // exists, found ignoring case
    EXPECT_FALSE(platform::MakeFolder(dir.Path() + "\\a\\b")); // one level only
    dir.Write("Temp/x", "x");
    EXPECT_FALSE(platform::RemoveFolder(dir.Path() + "\\Temp")); // not empty
    fs::remove(dir / "Temp/x");
    EXPECT_TRUE(platform::RemoveFolder(dir.Path() + "\\TEMP"));
    EXPECT_FALSE(dir.Exists("Temp"));
    // Each of these names a root, a bare drive or nothing at all. Backslashes count as separators,
    // so "\\" means the Linux root just as "/" does.
    for (const char* bad : {"", "/", "\\", "//", "C:", "C:\\"})
        EXPECT_FALSE(platform::RemoveFolder(bad)) << bad;
}

TEST(WriteFileReplacing, ReplacesWholeAndLeavesNoTemporary)
{
    // Whether or not it waits for the disk.
    for (const platform::Durability durability :
         {platform::Durability::Synced, platform::Durability::Unsynced}) {
        SCOPED_TRACE(int(durability));
        // A new folder for each pass, so that the second starts from the old content again.
        TempFolder dir;
        dir.Write("page.htm", "old");
        ::chmod((dir / "page.htm").c_str(), 0640);
        // The name differs in case from the file on disk. If it were not looked up first, a second
        // file PAGE.HTM would appear and the listing below would show it.
        EXPECT_TRUE(platform::WriteFileReplacing(dir / "PAGE.HTM", "new content", durability));
        EXPECT_EQ(dir.Read("page.htm"), "new content");
        struct stat st;
        ASSERT_EQ(::stat((dir / "page.htm").c_str(), &st), 0);
        // A replacement made as a new file would get default permissions, so the old file's 0640
        // must be carried over. The mask drops the file type bits from st_mode.
        EXPECT_EQ(st.st_mode & 0777, 0640u);
        EXPECT_FALSE(platform::WriteFileReplacing(dir / "missing/page.htm", "x", durability));
        // Lists hidden names too, so a temporary file left by either the successful or the failed
        // write would be seen.
        EXPECT_EQ(Names(platform::ListFolder(dir.Path() + "/*.*")),
                  (std::vector<std::string>{".", "..", "page.htm"}));

        std::string bytes;
        EXPECT_TRUE(platform::ReadFile(dir / "page.htm", bytes));
        EXPECT_EQ(bytes, "new content");
        EXPECT_FALSE(platform::ReadFile(dir / "none", bytes));
    }
}

TEST(WriteFileReplacing, WritesThroughASymbolicLinkBesideItsTarget)
{
    TempFolder dir;
    fs::create_directory(dir / "real");
    dir.Write("real/bg.ini", "old");
    fs::create_symlink(dir / "real/bg.ini", dir / "bg.ini");
    // A chain of links, the last one relative.
    fs::create_symlink("bg.ini", dir / "alias.ini");

    // The path leads from alias.ini to bg.ini and on to real/bg.ini. Renaming a new file onto the
    // first name would turn the link into a plain file and leave the real one old.
    EXPECT_TRUE(platform::WriteFileReplacing(dir / "alias.ini", "new"));
    EXPECT_TRUE(fs::is_symlink(dir / "bg.ini"));
    EXPECT_TRUE(fs::is_symlink(dir / "alias.ini"));
    EXPECT_EQ(dir.Read("real/bg.ini"), "new");
    // The listing is taken in the target's folder, where the temporary file is made.
    EXPECT_EQ(Names(platform::ListFolder(dir.Path() + "/real/*.*")),
              (std::vector<std::string>{".", "..", "bg.ini"}));

    // A link to a file not made yet makes it.
    fs::create_symlink(dir / "real/later.ini", dir / "later.ini");
    EXPECT_TRUE(platform::WriteFileReplacing(dir / "later.ini", "made"));
    EXPECT_TRUE(fs::is_symlink(dir / "later.ini"));
    EXPECT_EQ(dir.Read("real/later.ini"), "made");
}

// The test hooks stand for a read-only folder, a full disk and a kill part-way.
class FileFaults : public testing::Test
{
protected:
    // Done here and not just in the test bodies, because a failed ASSERT leaves the body at once
    // and the fault would carry over into the next test.
    void TearDown() override { platform::SetFileFaultHookForTest(nullptr); }
    // The hook is asked with a path and answers with the fault to pretend; this one ignores the
    // path. The fault is captured by value because the hook outlives this call.
    void FaultEverywhere(platform::FileFault fault)
    {
        platform::SetFileFaultHookForTest([fault](const std::string&) { return fault; });
    }
    TempFolder dir;
};

TEST_F(FileFaults, AFailedReplacementKeepsTheOldFile)
{
    struct Case
    {
        platform::FileFault fault;
        std::vector<std::string> left; // the folder afterwards
    };
    // After a read-only or full disk the writer can still tidy up, so nothing extra remains. A
    // killed one cannot, and leaves its temporary file: for process 1234 the name starts with
    // a.bgm.tmp1234- and goes on with a number the test does not know.
    const Case cases[] = {
        {platform::FileFault::ReadOnly, {".", "..", "a.bgm"}},
        {platform::FileFault::Full, {".", "..", "a.bgm"}},
        {platform::FileFault::Killed,
         {".", "..", "a.bgm", "a.bgm.tmp" + std::to_string(::getpid()) + "-" /* + n */}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fault));
        // Empties the folder for each case, or leftovers of one would be counted in the next.
        for (const auto& entry : fs::directory_iterator(dir.Path()))
            fs::remove(entry.path());
        dir.Write("a.bgm", "old");
        FaultEverywhere(c.fault);
        EXPECT_FALSE(platform::WriteFileReplacing(dir / "a.bgm", "new text"));
        platform::SetFileFaultHookForTest(nullptr);
        EXPECT_EQ(dir.Read("a.bgm"), "old");
        const std::vector<std::string> names = Names(platform::ListFolder(dir.Path() + "/*.*"));
        ASSERT_EQ(names.size(), c.left.size());
        // The expected names are compared as prefixes: rfind from position 0 can match only at the
        // start, and gives 0 if it does.
        for (size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(names[i].rfind(c.left[i], 0), 0u) << names[i];
    }
}

TEST_F(FileFaults, AReadOnlyPlaceRefusesEveryChange)
{
    dir.Write("a", "x");
    fs::create_directory(dir / "sub");
    const std::string sub = (fs::path(dir.Path()) / "sub").string();
    // Faults whatever lies at or below sub and lets the rest through, so one test can check both
    // sides of the border.
    platform::SetFileFaultHookForTest([sub](const std::string& path) {
        return path.rfind(sub, 0) == 0 ? platform::FileFault::ReadOnly : platform::FileFault::None;
    });
    EXPECT_FALSE(platform::IsWritableFolder(dir / "sub"));
    EXPECT_TRUE(platform::IsWritableFolder(dir.Path()));
    EXPECT_FALSE(platform::MakeFolder(dir / "sub/inner"));
    EXPECT_FALSE(platform::CopyFile(dir / "a", dir / "sub/a", false));
    // The source lies in a writable place and only the target refuses, so the source must still be
    // there afterwards.
    EXPECT_FALSE(platform::MoveFile(dir / "a", dir / "sub/a", false));
    EXPECT_EQ(platform::OpenFile(dir / "sub/b", "wb"), nullptr);
    EXPECT_TRUE(dir.Exists("a"));
    EXPECT_FALSE(dir.Exists("sub/a"));
    // The hook is still set, which shows that places outside sub go on working.
    EXPECT_TRUE(platform::MakeFolder(dir / "other"));
}

TEST_F(FileFaults, StaleTemporaryFilesOfOurPatternGoAtStart)
{
    // A process that has ended, for the name of what it left.
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    // Guards against a fork that failed and returned -1. The child left through _exit, which skips
    // the exit handlers and buffered output it inherited from the test process.
    ASSERT_GT(ended, 0);
    ::waitpid(ended, nullptr, 0);
    // The waitpid above matters: until it is reaped, an ended child still holds its process number
    // and would look alive.
    const std::string dead = std::to_string(ended);
    // The parent process is sure to be running during the test.
    const std::string running = std::to_string(::getppid());
    const std::string self = std::to_string(::getpid());

    dir.Write("a.bgm", "kept");
    dir.Write("a.bgm.tmp" + dead + "-1", "partial");
    dir.Write("bg.ini.tmp" + self + "-7", "partial"); // this process wrote none of its own yet
    dir.Write("bg.ini.tmp" + running + "-2", "in progress elsewhere");
    dir.Write("notes.tmp", "not ours");
    dir.Write("notes.tmp" + dead + "-x", "not ours");
    dir.Write(".tmp" + dead + "-1", "no name before the mark");
    fs::create_directory(dir / ("folder.tmp" + dead + "-1"));

    // Two names qualify, a.bgm.tmp with the ended process and bg.ini.tmp with our own. The rest
    // fail on one point each: a process still running, no process number, letters where the digits
    // should be, nothing before the mark, or a folder.
    EXPECT_EQ(platform::RemoveStaleTemporaryFiles(dir.Path()), 2);
    EXPECT_EQ(
        Names(platform::ListFolder(dir.Path() + "/*.*")),
        (std::vector<std::string>{".", "..", ".tmp" + dead + "-1", "a.bgm", "bg.ini.tmp" + running + "-2",
                                  "folder.tmp" + dead + "-1", "notes.tmp", "notes.tmp" + dead + "-x"}));
    EXPECT_EQ(platform::RemoveStaleTemporaryFiles(dir / "missing"), 0);
}

TEST(Folders, MakeEveryLevelAndTellWhatLiesWithin)
{
    TempFolder dir;
    EXPECT_TRUE(platform::MakeFolders(dir.Path() + "\\a\\b/c"));
    EXPECT_TRUE(fs::is_directory(dir / "a/b/c"));
    // Levels that exist already count as success, unlike with MakeFolder, which refuses them.
    EXPECT_TRUE(platform::MakeFolders(dir / "a/b"));
    dir.Write("file", "x");
    EXPECT_FALSE(platform::MakeFolders(dir / "file/d"));

    fs::create_directory(dir / "outside");
    fs::create_symlink(dir / "outside", dir / "a/escape");
    struct Case
    {
        std::string path;
        bool within;
    };
    // Dots and links are resolved before the comparison: a/b/../.. is the parent of a, and
    // a/escape leads to outside. The name ab merely begins with the same letter, so whole
    // components must be compared. A path that does not exist is not within.
    const Case cases[] = {
        {dir / "a", true},          {dir / "a/b/c", true},     {dir / "A/B", true}, // found ignoring case
        {dir / "a/b/../..", false}, {dir / "a/escape", false}, {dir / "ab", false},
        {dir / "a/missing", false},
    };
    // Made before the loop so that ab is refused for where it lies and not for being missing.
    fs::create_directory(dir / "ab");
    for (const Case& c : cases)
        EXPECT_EQ(platform::IsWithinFolder(c.path, dir / "a"), c.within) << c.path;
}

TEST(Directories, AreInProgramForm)
{
    const std::string program = platform::ProgramDirectory();
    // Must stop the test, since back() on an empty string is undefined.
    ASSERT_FALSE(program.empty());
    EXPECT_TRUE(platform::IsFolder(program));
    // With no separator at the end, a caller can append "/" and a name.
    EXPECT_NE(program.back(), '/');
    EXPECT_TRUE(platform::IsFolder(platform::CurrentDirectory()));
}

} // namespace
