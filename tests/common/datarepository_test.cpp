/*
 * Exercises DataRepository and its helpers: status flags, directories, string resources, stored
 * settings, windows, tooltips and the choice of a folder to write in. Small subclasses stand in
 * for the outside world by replacing the string source, the settings store or the window, so that
 * a test can see what the repository asked of them. The settings doubles build on one another:
 * RecordingSettings keeps reads and writes in memory, and two repositories hand such a store out
 * from MakeProgramPathSettings. The folder tests share a fixture that sets up a temporary tree and
 * puts the process environment back afterwards.
 */
#include "common/datarepository.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/window.h"

namespace {

// A repository reading its strings from a small table of the test's.
class TextRepository : public DataRepository
{
public:
    // The parameter hides the member of the same name and is moved from in the initializer list,
    // which is why the body goes through this-> to reach the map that holds the texts.
    explicit TextRepository(std::map<int32_t, std::string> strings)
        : DataRepository("R"), strings(std::move(strings))
    {
        // The source captures this and returns pointers into the map, so the object must stay
        // where it is and the map unchanged while texts are looked up. A null return means that no
        // such string exists, which differs from an entry holding an empty text.
        SetStringSource([this](int32_t id) -> const char* {
            const auto found = this->strings.find(id);
            return found == this->strings.end() ? nullptr : found->second.c_str();
        });
    }

private:
    std::map<int32_t, std::string> strings;
};

// The words come out in a fixed order, whatever order the flags were set in: aborting is set after
// corrupt and server, yet is printed first. A new repository already has startingUp set.
TEST(DataRepositoryStatus, FlagsAreListedInTheTablesOrder)
{
    DataRepository repository("R");
    EXPECT_EQ(repository.StatusText(), "R status: starting up");
    repository.corrupt = true;
    repository.server = true;
    EXPECT_EQ(repository.StatusText(), "R status: starting up corrupt server");
    repository.aborting = true;
    repository.shuttingDown = true;
    repository.multiplayer = true;
    repository.client = true;
    EXPECT_EQ(repository.StatusText(),
              "R status: aborting starting up shutting down corrupt multiplayer client server");
    // With all seven flags cleared only the label is left, without a space after the colon.
    repository.aborting = repository.startingUp = repository.shuttingDown = repository.corrupt = false;
    repository.multiplayer = repository.client = repository.server = false;
    EXPECT_EQ(repository.StatusText(), "R status:");
}

class FramePath : public ProgramPathSource
{
public:
    const char* GetProgramPath() const override { return path; }
    const char* path = "/opt/varnley";
};

// Each stage adds one source and shows which getter it moves. The program directory comes from the
// explicit value, then from the frame, then is null; the data directory comes from its own
// explicit value and otherwise follows the program directory.
TEST(DataRepositoryDirectories, ExplicitThenFrameThenNothing)
{
    DataRepository repository("R");
    EXPECT_EQ(repository.GetProgramDirectory(), nullptr);
    EXPECT_EQ(repository.GetDataDirectory(), nullptr);

    FramePath frame;
    repository.SetFrame(&frame);
    EXPECT_STREQ(repository.GetProgramDirectory(), "/opt/varnley");
    EXPECT_STREQ(repository.GetDataDirectory(), "/opt/varnley");

    repository.SetProgramDirectory("/usr/lib/varnley");
    EXPECT_STREQ(repository.GetProgramDirectory(), "/usr/lib/varnley");
    EXPECT_STREQ(repository.GetDataDirectory(), "/usr/lib/varnley");

    // From here on the two directories are independent: setting the data directory leaves the
    // program directory as it was.
    repository.SetDataDirectory("/srv/data");
    EXPECT_STREQ(repository.GetDataDirectory(), "/srv/data");
    EXPECT_STREQ(repository.GetProgramDirectory(), "/usr/lib/varnley");
}

TEST(DataRepositoryTexts, SubstitutionsOfTheResourceText)
{
    // A doubled percent sign yields one literal sign and a single one takes the argument. Text 3
    // is read from the left: the first two signs become one "%", the third becomes "y", and the
    // "!" stays, which gives "%y!".
    TextRepository repository({
        {1, "Load %?"},
        {2, "100%% sure"},
        {3, "%%%!"},
        {4, "% and % and %"},
        {5, "no marks"},
        {6, ""},
    });
    // A missing resource and a null argument both count as empty text: id 7 gives "", and id 1
    // with a null pointer gives "Load ?".
    const struct
    {
        int32_t id;
        const char* with;
        const char* expected;
    } cases[] = {
        {1, "a.bgm", "Load a.bgm?"}, {2, "x", "100% sure"}, {3, "y", "%y!"}, {4, "A", "A and A and A"},
        {5, "z", "no marks"},        {6, "z", ""},          {7, "z", ""}, // no such resource
        {1, nullptr, "Load ?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(repository.LoadTextWith(c.id, c.with), c.expected) << c.id;

    EXPECT_EQ(repository.LoadTextWithNumber(1, -42), "Load -42?");
    // Marks take the arguments in order, and once these run out the last one is repeated, so three
    // marks with A and B give "A and B and B". Surplus arguments are dropped, as the single mark
    // of text 1 shows below.
    EXPECT_EQ(repository.LoadTextWith2(4, "A", "B"), "A and B and B");
    EXPECT_EQ(repository.LoadTextWith3(4, "A", "B", "C"), "A and B and C");
    EXPECT_EQ(repository.LoadTextWith3(1, "A", "B", "C"), "Load A?");
    EXPECT_EQ(repository.LoadText(6), "");
    EXPECT_EQ(repository.LoadText(5), "no marks");
}

// The limit holds for the finished text, whichever part is too long: the first case overflows
// through a 1000-character argument, the second through a 600-character resource without any mark.
TEST(DataRepositoryTexts, ResultsStopAt511Characters)
{
    TextRepository repository({{1, "%"}, {2, std::string(600, 'x')}});
    const std::string name(1000, 'n');
    EXPECT_EQ(repository.LoadTextWith(1, name.c_str()).size(), 511u);
    EXPECT_EQ(repository.LoadTextWith(2, "").size(), 511u);
    EXPECT_EQ(repository.LoadTextWith(2, ""), std::string(511, 'x'));
}

// No string source is set here, so the lookups reach the built-in table. Id 1004 gives an empty
// text, not an error.
TEST(DataRepositoryTexts, TheProgramsStringTableByDefault)
{
    DataRepository repository("R");
    EXPECT_EQ(repository.LoadText(1000), "Varnley Backgammon");
    EXPECT_EQ(repository.LoadTextWith(1011, "Ann"), "Ann wins this game!");
    EXPECT_EQ(repository.LoadText(1004), "");
}

// An argument of -1 moves on by one, and any other value used here jumps to that entry and
// continues from it. The position begins before entry 0, so the first step returns "zero".
TEST(DataRepositoryTexts, NextTextStepsThroughTheTable)
{
    TextRepository repository({{0, "zero"}, {1, "one"}, {2, "two"}});
    // This is a count, so with 3 the last reachable id is 2, and stepping further repeats that
    // entry.
    repository.SetResourceCount(3);
    EXPECT_EQ(repository.NextText(-1), "zero");
    EXPECT_EQ(repository.NextText(-1), "one");
    EXPECT_EQ(repository.NextText(-1), "two");
    EXPECT_EQ(repository.NextText(-1), "two"); // the last stays
    EXPECT_EQ(repository.NextText(0), "zero");
    EXPECT_EQ(repository.NextText(-1), "one");
}

// IntAt returns -1 both for an index outside the table and for a text without a leading number, so
// a caller can't tell these two apart by the result. Text after the number is ignored: "12 apples"
// gives 12.
TEST(DataRepositoryTextTable, EntriesWithinTheTableOnly)
{
    static const char* const table[] = {"12 apples", "x", "-7"};
    DataRepository repository("R");
    EXPECT_EQ(repository.TextAt(0), nullptr);
    EXPECT_EQ(repository.IntAt(0), -1);
    // The first argument is the highest valid index, not the number of entries: 2 makes the three
    // entries 0 to 2 reachable, and 3 is already outside. Before this call even index 0 is
    // outside.
    repository.SetTexts(2, table);
    EXPECT_STREQ(repository.TextAt(0), "12 apples");
    EXPECT_STREQ(repository.TextAt(2), "-7");
    EXPECT_EQ(repository.IntAt(0), 12);
    EXPECT_EQ(repository.IntAt(1), -1);
    EXPECT_EQ(repository.IntAt(2), -7);
    for (const int32_t outside : {3, 100, -1, -1000}) {
        EXPECT_EQ(repository.TextAt(outside), nullptr) << outside;
        EXPECT_EQ(repository.IntAt(outside), -1) << outside;
    }
}

TEST(DataRepositoryEnvironment, CountryCodesMapToRegions)
{
    // Several codes may share an index, such as 61 and 64 with 3, or 34 and 351 with 12. The pairs
    // reach each index from 0 to 12 at least once.
    const std::pair<int32_t, int32_t> cases[] = {
        {44, 0}, {353, 0}, {7, 1},  {0, 1},  {43, 2},  {61, 3},  {64, 3},  {32, 4},   {55, 5},
        {1, 6},  {45, 7},  {33, 8}, {49, 9}, {39, 10}, {31, 11}, {34, 12}, {351, 12},
    };
    for (const auto& [code, index] : cases)
        EXPECT_EQ(DataRepository::CountryIndex(code), index) << code;
}

TEST(DataRepositoryEnvironment, LanguageByItsFirstTwoLetters)
{
    // Only the first two letters count, in either case, so "DE" and "de" agree. Index 0 serves the
    // codes starting with EN and is also the fallback for an unlisted language ("NL") and for
    // codes shorter than two letters.
    const std::pair<const char*, int32_t> cases[] = {
        {"ENU", 0}, {"ENG", 0}, {"ESP", 1}, {"FRA", 2}, {"DE", 3}, {"de", 3},
        {"PTB", 4}, {"ITA", 5}, {"NL", 0},  {"D", 0},   {"", 0},
    };
    for (const auto& [code, index] : cases)
        EXPECT_EQ(DataRepository::LanguageIndex(code), index) << code;
}

// Records the values a settings store writes, and serves values to read.
class RecordingSettings : public RegAppSettings
{
public:
    using RegAppSettings::RegAppSettings;

    // Holds the raw bytes and the type number that ReadValue reports. A test can thus offer a
    // value whose type differs from the one the entry asks for.
    struct Stored
    {
        std::string value;
        int32_t type;
    };
    std::vector<std::pair<std::string, std::string>> written; // key\name, value
    std::map<std::string, Stored> readable;
    // Affects only the result of WriteValue: a failing write is still added to the written list.
    bool failWrites = false;

protected:
    // Hands over the stored value whole and with its own type, without looking at the entry's type
    // or buffer size. Cutting the text and refusing a wrong type are therefore left to the base
    // class, which is what the read test checks.
    bool ReadValue(const std::string& key, const AppSettingsEntry& entry, std::string& value,
                   int32_t& storedType) override
    {
        const auto found = readable.find(key + "\\" + entry.valueName);
        if (found == readable.end())
            return false;
        value = found->second.value;
        storedType = found->second.type;
        return true;
    }
    bool WriteValue(const std::string& key, const AppSettingsEntry& entry) override
    {
        // Stores a copy of the text, so the record does not change if the caller's buffer is
        // altered later.
        written.emplace_back(key + "\\" + entry.valueName, std::string(entry.data));
        return !failWrites;
    }
};

// Entries are handled in the order they were added. A marker replaces the marker before it and
// does not nest: vy ends up under store\B, not under store\A\B. A value added before the first
// marker goes directly under the store key.
TEST(RegistrySettings, MarkersSwitchTheKeyOfTheValuesAfterThem)
{
    char x[] = "x";
    char y[] = "y";
    char top[] = "top";
    RecordingSettings settings("ROOT", "store");
    settings.AddValue("first", AppSettingsEntry::kText, top, sizeof(top));
    settings.AddMarker("A");
    settings.AddValue("vx", AppSettingsEntry::kText, x, sizeof(x));
    settings.AddMarker("B");
    settings.AddValue("vy", AppSettingsEntry::kText, y, sizeof(y));
    settings.Write();
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"ROOT\\store\\first", "top"}, {"ROOT\\store\\A\\vx", "x"}, {"ROOT\\store\\B\\vy", "y"}};
    EXPECT_EQ(settings.written, expected);
    EXPECT_TRUE(settings.WriteSucceeded());

    // An empty store name is left out of the path together with its separator, so the key is
    // ROOT\A with a single backslash.
    RecordingSettings rootOnly("ROOT", "");
    rootOnly.AddMarker("A");
    rootOnly.AddValue("vx", AppSettingsEntry::kText, x, sizeof(x));
    rootOnly.Write();
    ASSERT_EQ(rootOnly.written.size(), 1u);
    EXPECT_EQ(rootOnly.written[0].first, "ROOT\\A\\vx");
}

// The buffers start with default texts, so a value that is absent or refused shows up as an
// unchanged default. Of the long text, five characters and the terminator fit into six bytes.
TEST(RegistrySettings, ReadValuesStayInsideTheirBuffers)
{
    char shortBuffer[6] = "dflt";
    char otherType[6] = "keep";
    char absent[6] = "none";
    RecordingSettings settings("ROOT", "");
    settings.readable["ROOT\\long"] = {"a value far too long", AppSettingsEntry::kText};
    settings.readable["ROOT\\number"] = {std::string("\x01\x02\x03\x04", 4), 4};
    settings.AddValue("long", AppSettingsEntry::kText, shortBuffer, sizeof(shortBuffer));
    settings.AddValue("number", AppSettingsEntry::kText, otherType, sizeof(otherType));
    settings.AddValue("missing", AppSettingsEntry::kText, absent, sizeof(absent));
    settings.Read();
    EXPECT_STREQ(shortBuffer, "a val"); // cut, terminated within its 6 bytes
    EXPECT_STREQ(otherType, "keep");    // a value of another type is left unread
    EXPECT_STREQ(absent, "none");
}

// Gives SaveProgramPath a recording store in place of the real one. The failWrites flag is copied
// into the store when it is made, so it must be set before the call it should affect.
class PathRepository : public DataRepository
{
public:
    PathRepository() : DataRepository("R") {}
    RecordingSettings* last = nullptr; // made, not owned: only tested for null
    bool failWrites = false;

protected:
    std::unique_ptr<RegAppSettings> MakeProgramPathSettings() override
    {
        auto settings = std::make_unique<RecordingSettings>("HKEY_CURRENT_USER", "");
        settings->failWrites = failWrites;
        last = settings.get();
        return settings;
    }
};

TEST(DataRepositoryRegistry, SaveProgramPathNeedsADirectoryAndReportsTheWrite)
{
    PathRepository repository;
    repository.SetTitle("Varnley Backgammon");
    EXPECT_FALSE(repository.SaveProgramPath()); // no directory, no frame: nothing written
    // The pointer is still null, which shows that the save gave up before it even asked for a
    // settings store.
    EXPECT_EQ(repository.last, nullptr);

    repository.SetProgramDirectory("/opt/varnley");
    EXPECT_TRUE(repository.SaveProgramPath());

    // Takes effect because the next save asks for a new store. The result of SaveProgramPath
    // follows what WriteValue returned.
    repository.failWrites = true;
    EXPECT_FALSE(repository.SaveProgramPath());
}

TEST(DataRepositoryRegistry, SaveProgramPathWritesUnderTheTitlesKey)
{
    // The recording store is gone once the call returns: look at what it wrote from inside.
    class Checking : public DataRepository
    {
    public:
        Checking() : DataRepository("R") {}
        std::vector<std::pair<std::string, std::string>> written;

    protected:
        std::unique_ptr<RegAppSettings> MakeProgramPathSettings() override
        {
            // Passes its record on to the owner while being destroyed. The destructor's body runs
            // before the base class's members go, so the written list is still intact there; the
            // owner must outlive the store.
            class Store : public RecordingSettings
            {
            public:
                Store(Checking& owner) : RecordingSettings("HKEY_CURRENT_USER", ""), owner(owner) {}
                ~Store() override { owner.written = written; }
                Checking& owner;
            };
            return std::make_unique<Store>(*this);
        }
    } repository;
    repository.SetTitle("Varnley Backgammon");
    // The path goes through a 400-byte buffer: of the 500 characters, 399 are stored and the last
    // byte holds the terminator.
    repository.SetProgramDirectory(std::string(500, 'd').c_str());
    EXPECT_TRUE(repository.SaveProgramPath());
    ASSERT_EQ(repository.written.size(), 1u);
    EXPECT_EQ(repository.written[0].first,
              "HKEY_CURRENT_USER\\Software\\Mirel Software\\Varnley Backgammon\\Path");
    EXPECT_EQ(repository.written[0].second, std::string(399, 'd')); // within its 400 bytes
}

TEST(DataRepositoryVersion, TitleVersionAndLines)
{
    DataRepository repository("R");
    repository.SetTitle("Varnley Backgammon");
    const std::string plain = repository.VersionText(false);
    const std::string html = repository.VersionText(true);
    // Searching backwards from position 0 can only match at the very start, so a result of 0 means
    // that the text begins with this line.
    EXPECT_EQ(plain.rfind("Varnley Backgammon v1.24\n", 0), 0u) << plain;
    EXPECT_EQ(html.rfind("Varnley Backgammon v1.24<br>", 0), 0u) << html;
    EXPECT_EQ(html.find('\n'), std::string::npos);
}

// Counts destructions in a variable of the test, held by reference, so that variable has to
// outlive the windows.
class CountedWindow : public platform::Window
{
public:
    explicit CountedWindow(int& deaths) : deaths(deaths) {}
    ~CountedWindow() override { ++deaths; }
    int& deaths;
};

TEST(DataRepositoryWindows, OwnedWindowObjectsAreDeletedOnceAndTheSameOneIsKept)
{
    int deaths = 0;
    {
        DataRepository repository("R");
        auto* first = new CountedWindow(deaths);
        repository.SetWindowObject(first, true);
        // Setting the same pointer again must not delete it as the "previous" object, or the
        // repository would be left holding a dead window.
        repository.SetWindowObject(first, true); // the same again: still alive, still owned
        EXPECT_EQ(deaths, 0);
        EXPECT_EQ(repository.GetWindowObject(), first);

        // Declared after the repository, so it is destroyed first when the scope ends. The
        // repository has let go of it by then.
        CountedWindow borrowed(deaths);
        repository.SetWindowObject(&borrowed, false); // the owned one goes
        EXPECT_EQ(deaths, 1);
        repository.SetWindowObject(nullptr, false); // the borrowed one stays
        EXPECT_EQ(deaths, 1);

        repository.SetWindowObject(new CountedWindow(deaths), true);
        repository.SetAttachedWindow(new CountedWindow(deaths));
        // Going by the counts, this deletes the attached window and clears that pointer, while the
        // window given to SetWindowObject lives on. The total is then 1 for the first window, 2
        // with the attached one, 3 with the borrowed one and 4 with the one the repository still
        // owned.
        repository.DeleteWindowObject();
        EXPECT_EQ(deaths, 2);
        EXPECT_EQ(repository.GetAttachedWindow(), nullptr);
    }
    EXPECT_EQ(deaths, 4); // the borrowed one at the end of its scope, the owned one with the repository
}

// Text tools and callback tools share one numbering that starts at 0 in the order of adding. A
// callback tool has no text of its own, so TextOf gives null for it and the id sits in toolInfoId.
// Recreate drops the tools and starts the numbers again at 0.
TEST(DataRepositoryTooltips, ToolsAreNumberedAndRecreateForgetsThem)
{
    DataRepository repository("R");
    EXPECT_EQ(repository.GetTooltipManager(), nullptr);
    repository.CreateTooltipManager();
    TooltipManager& tips = *repository.GetTooltipManager();
    tips.AddTool(0, 0, 10, 10, "first");
    tips.AddCallbackTool(10, 0, 20, 10, 77);
    tips.AddTool(20, 0, 30, 10, "third");
    EXPECT_STREQ(tips.TextOf(0), "first");
    EXPECT_EQ(tips.TextOf(1), nullptr);
    ASSERT_NE(tips.FindTool(1), nullptr);
    EXPECT_EQ(tips.FindTool(1)->toolInfoId, 77);
    EXPECT_STREQ(tips.TextOf(2), "third");
    EXPECT_EQ(tips.FindTool(3), nullptr);
    tips.Recreate();
    EXPECT_EQ(tips.ToolCount(), 0);
    tips.AddTool(0, 0, 1, 1, "again");
    EXPECT_STREQ(tips.TextOf(0), "again");
}

TEST(DataRepositoryGenerator, TheHolderPointsAtTheRepositorysGenerator)
{
    DataRepository repository("R");
    TRandomMersenne** holder = repository.GeneratorHolder();
    ASSERT_NE(holder, nullptr);
    // Compares addresses: the holder must lead to the very generator the repository uses, not to a
    // copy with equal state.
    EXPECT_EQ(*holder, &repository.GetRandom().Generator());
}

// ---- where the program writes its files

class WritableFolders : public ::testing::Test
{
protected:
    // The process id and the test's name keep runs side by side out of each other's folders, and
    // leftovers under the same name are cleared first. Only the "program" folder is created; other
    // paths under the root do not exist until something makes them.
    void SetUp() override
    {
        root = std::filesystem::temp_directory_path() /
               ("varnley_datarepository_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "program");
        SaveEnv("XDG_DATA_HOME", savedXdg, hadXdg);
        SaveEnv("HOME", savedHome, hadHome);
    }
    void TearDown() override
    {
        // The check and the environment belong to the whole process, so both are put back here, or
        // later tests would inherit them. An empty function takes the test's own check out again.
        SetWritableFolderCheckForTest({});
        RestoreEnv("XDG_DATA_HOME", savedXdg, hadXdg);
        RestoreEnv("HOME", savedHome, hadHome);
        std::filesystem::remove_all(root);
    }
    // Copies the value, since the pointer from getenv may not survive a later setenv. The flag
    // tells an unset variable from one set to an empty text, and RestoreEnv needs that difference.
    static void SaveEnv(const char* name, std::string& value, bool& had)
    {
        const char* current = std::getenv(name);
        had = current != nullptr;
        value = current ? current : "";
    }
    static void RestoreEnv(const char* name, const std::string& value, bool had)
    {
        if (had)
            ::setenv(name, value.c_str(), 1);
        else
            ::unsetenv(name);
    }

    std::filesystem::path root;
    std::string savedXdg, savedHome;
    bool hadXdg = false, hadHome = false;
};

// Neither data folder exists at this point, so the path is worked out from the variables alone,
// without the folder having to be there.
TEST_F(WritableFolders, UserDataFolderFollowsXdgThenHome)
{
    ::setenv("XDG_DATA_HOME", (root / "xdg").c_str(), 1);
    EXPECT_EQ(UserDataFolder(), (root / "xdg" / "varnley").string());
    ::setenv("XDG_DATA_HOME", "relative/data", 1); // not absolute: ignored
    ::setenv("HOME", (root / "home").c_str(), 1);
    EXPECT_EQ(UserDataFolder(), (root / "home" / ".local" / "share" / "varnley").string());
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(UserDataFolder(), (root / "home" / ".local" / "share" / "varnley").string());
}

TEST_F(WritableFolders, AWritableFolderIsUsedAsItIs)
{
    const std::string program = (root / "program").string();
    EXPECT_TRUE(IsWritableFolder(program));
    EXPECT_EQ(WritableFolderFor(program), program);
    EXPECT_FALSE(IsWritableFolder((root / "missing").string()));
}

TEST_F(WritableFolders, AReadOnlyFolderFallsBackToTheUsersDataFolderMadeWhenMissing)
{
    const std::string program = (root / "program").string();
    // Refuses just the program folder, which makes the fallback happen for any user, root
    // included. The path is captured by value because the check stays installed until TearDown,
    // when this local is gone.
    SetWritableFolderCheckForTest([program](std::string_view folder) { return folder != program; });
    ::setenv("XDG_DATA_HOME", (root / "deep" / "xdg").c_str(), 1);
    const std::string chosen = WritableFolderFor(program);
    // Neither "deep" nor "xdg" existed before, so the missing parents had to be made along with
    // the last folder.
    EXPECT_EQ(chosen, (root / "deep" / "xdg" / "varnley").string());
    EXPECT_TRUE(std::filesystem::is_directory(chosen));
}

// The real check, on a folder without write permission (root may write anywhere).
TEST_F(WritableFolders, AFolderWithoutWritePermissionIsNotWritable)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into any folder";
    const std::filesystem::path program = root / "program";
    std::filesystem::permissions(program,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    ::setenv("XDG_DATA_HOME", (root / "xdg").c_str(), 1);
    EXPECT_FALSE(IsWritableFolder(program.string()));
    EXPECT_EQ(WritableFolderFor(program.string()), (root / "xdg" / "varnley").string());
    // The EXPECT checks above do not leave the test when they fail, so the owner's rights come
    // back before TearDown removes the tree.
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
}

} // namespace
