/*
 * Checks how the repository settles its folders and how it owns the current game. Each test gets a
 * fresh scratch tree from the fixture, passes the program folder to SetBaseDirectory, then
 * compares the reported paths with what stands on disk. The fallback is steered through
 * XDG_DATA_HOME, and the writability check can be replaced by a lambda. Both belong to the whole
 * process, so TearDown must put them back before the next test runs. The last test leaves folders
 * alone and walks games through being set, replaced and dropped.
 */
#include "app/bgdatarepository.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bg/play/backgammongame.h"
#include "tests/bg/testhost.h"

namespace {

namespace fs = std::filesystem;

// A program folder of the test's own, and a user data folder that the fallback uses.
class GameRepository : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Process id and test name together keep test processes that run at the same time out of
        // each other's folders.
        root = fs::temp_directory_path() / ("varnley_bgrepository_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        program = root / "program";
        // Clears what an aborted run with the same id may have left; a path that does not exist is
        // no error here.
        fs::remove_all(root);
        fs::create_directories(program);
        // The value is copied into a string before setenv, which may invalidate the pointer from
        // getenv. The flag keeps "unset" apart from "set but empty", so TearDown can restore
        // either.
        const char* xdg = std::getenv("XDG_DATA_HOME");
        hadXdg = xdg != nullptr;
        savedXdg = xdg ? xdg : "";
        ::setenv("XDG_DATA_HOME", (root / "userdata").c_str(), 1);
    }
    void TearDown() override
    {
        SetWritableFolderCheckForTest({});
        if (hadXdg)
            ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        fs::remove_all(root);
    }

    fs::path root;
    fs::path program;
    std::string savedXdg;
    bool hadXdg = false;
};

TEST_F(GameRepository, StartsWithItsNameAndNothingElse)
{
    BackgammonDataRepository repository;
    EXPECT_STREQ(repository.GetName(), "BackgammonDataRepository");
    EXPECT_EQ(repository.GetCurrentGame(), nullptr);
    EXPECT_EQ(repository.GetSavedGamesDirectory(), nullptr);
    EXPECT_EQ(repository.GetTempDirectory(), nullptr);
    EXPECT_EQ(repository.GetChallengeManager(), nullptr);
    EXPECT_EQ(repository.StatusText(), "BackgammonDataRepository status: starting up");
}

TEST_F(GameRepository, MakesSavedGamesAndTempInTheProgramFolder)
{
    BackgammonDataRepository repository;
    EXPECT_TRUE(repository.SetBaseDirectory(program.c_str()));
    EXPECT_EQ(repository.FolderFailureText(), "");
    EXPECT_TRUE(fs::is_directory(program / "SavedGames"));
    EXPECT_TRUE(fs::is_directory(program / "Temp"));
    // Wrapping the returned pointer in std::string compares the text, not the address.
    EXPECT_EQ(std::string(repository.GetSavedGamesDirectory()), (program / "SavedGames").string());
    EXPECT_EQ(std::string(repository.GetAutoSaveDirectory()), (program / "SavedGames").string());
    EXPECT_EQ(std::string(repository.GetTempDirectory()), (program / "Temp").string());
    // With a writable program folder the fallback must not even be created.
    EXPECT_FALSE(fs::exists(root / "userdata"));
}

TEST_F(GameRepository, ATrailingSeparatorIsNotDoubled)
{
    const std::string plain = program.string();
    for (const std::string& given : {plain, plain + "/"}) {
        BackgammonDataRepository repository;
        // ASSERT rather than EXPECT: after a failure the getters might return null, from which no
        // std::string may be built.
        ASSERT_TRUE(repository.SetBaseDirectory(given.c_str())) << given;
        EXPECT_EQ(std::string(repository.GetSavedGamesDirectory()), plain + "/SavedGames") << given;
        EXPECT_EQ(std::string(repository.GetTempDirectory()), plain + "/Temp") << given;
    }
    // A directory written the Windows way keeps its backslashes, and its trailing one.
    SetWritableFolderCheckForTest([](std::string_view) { return true; });
    for (const char* given : {"C:\\Games\\Varnley", "C:\\Games\\Varnley\\"}) {
        BackgammonDataRepository repository;
        repository.SetBaseDirectory(given);
        EXPECT_STREQ(repository.GetSavedGamesDirectory(), "C:\\Games\\Varnley\\SavedGames") << given;
        EXPECT_STREQ(repository.GetTempDirectory(), "C:\\Games\\Varnley\\Temp") << given;
    }
}

TEST_F(GameRepository, ExistingFoldersAreKeptWithTheirFiles)
{
    fs::create_directories(program / "SavedGames");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // repository looks at the folder.
    std::ofstream(program / "SavedGames" / "LastMatch0.bgm") << "IDF {\n}\n";
    BackgammonDataRepository repository;
    EXPECT_TRUE(repository.SetBaseDirectory(program.c_str()));
    EXPECT_TRUE(fs::exists(program / "SavedGames" / "LastMatch0.bgm"));
    EXPECT_TRUE(fs::is_directory(program / "Temp"));
}

TEST_F(GameRepository, AReadOnlyProgramFolderSendsTheFoldersToTheUsersDataFolder)
{
    const std::string programText = program.string();
    // Refuses exactly this one path and accepts all others, the fallback included. The text is
    // captured by copy because the check stays installed until TearDown, after this test's locals
    // are gone.
    SetWritableFolderCheckForTest([programText](std::string_view folder) { return folder != programText; });
    BackgammonDataRepository repository;
    EXPECT_TRUE(repository.SetBaseDirectory(programText.c_str()));
    const fs::path user = root / "userdata" / "varnley";
    EXPECT_EQ(std::string(repository.GetSavedGamesDirectory()), (user / "SavedGames").string());
    EXPECT_EQ(std::string(repository.GetTempDirectory()), (user / "Temp").string());
    EXPECT_TRUE(fs::is_directory(user / "SavedGames"));
    EXPECT_TRUE(fs::is_directory(user / "Temp"));
    EXPECT_FALSE(fs::exists(program / "SavedGames"));
    EXPECT_FALSE(fs::exists(program / "Temp"));
}

// A folder that cannot be made is reported, by name, and the texts are still set.
TEST_F(GameRepository, AFolderThatCannotBeMadeIsNamedInTheFailure)
{
    // A plain file holding the name blocks the folder whatever rights the user has, so this fails
    // for root too.
    std::ofstream(program / "Temp") << "a file where the folder should be";
    BackgammonDataRepository repository;
    EXPECT_FALSE(repository.SetBaseDirectory(program.c_str()));
    EXPECT_NE(repository.FolderFailureText().find((program / "Temp").string()), std::string::npos)
        << repository.FolderFailureText();
    // The reported path contains this test's own name through root, so renaming the test to
    // include "SavedGames" would break this line.
    EXPECT_EQ(repository.FolderFailureText().find("SavedGames"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(program / "SavedGames"));
    EXPECT_EQ(std::string(repository.GetTempDirectory()), (program / "Temp").string());

    // A later successful call clears the report.
    fs::remove(program / "Temp");
    EXPECT_TRUE(repository.SetBaseDirectory(program.c_str()));
    EXPECT_EQ(repository.FolderFailureText(), "");
}

TEST_F(GameRepository, TheDialogFolderMovesButTheAutomaticSavesStay)
{
    BackgammonDataRepository repository;
    ASSERT_TRUE(repository.SetBaseDirectory(program.c_str()));
    // Copied as a string, so the later comparison is with the text as it was before the change.
    const std::string autoSaves = repository.GetAutoSaveDirectory();
    EXPECT_STREQ(repository.SetSavedGamesDirectory("/home/ann/matches"), "/home/ann/matches");
    EXPECT_STREQ(repository.GetSavedGamesDirectory(), "/home/ann/matches");
    EXPECT_EQ(repository.GetAutoSaveDirectory(), autoSaves);
    EXPECT_EQ(repository.SetSavedGamesDirectory(nullptr), nullptr);
}

// Under the sanitizers a game deleted twice, or one left behind, fails the test.
TEST_F(GameRepository, ReplacedAndDroppedGamesAreRetiredAndDeletedOnce)
{
    // Declared before the repository and therefore destroyed after it: the games still held at the
    // end were built on this host.
    TestHost host("bgrepository");
    BackgammonDataRepository repository;
    auto first = std::make_unique<BackgammonGame>(host, 0);
    // Kept for comparing addresses only; the move below empties first. The second game is
    // allocated while the first still exists, so the two addresses cannot coincide.
    BackgammonGame* const firstGame = first.get();
    repository.SetCurrentGame(std::move(first));
    EXPECT_EQ(repository.GetCurrentGame(), firstGame);

    repository.SetCurrentGame(std::make_unique<BackgammonGame>(host, 0)); // the first is retired
    EXPECT_NE(repository.GetCurrentGame(), firstGame);
    EXPECT_NE(repository.GetCurrentGame(), nullptr);

    repository.DropCurrentGame();
    EXPECT_EQ(repository.GetCurrentGame(), nullptr);
    repository.DropCurrentGame(); // nothing left to drop

    repository.SetCurrentGame(std::make_unique<BackgammonGame>(host, 0)); // deleted with the repository
}

} // namespace
