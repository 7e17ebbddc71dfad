/*
 * Owns the running controller and prepares the folders that saves are written to. A controller may
 * be replaced by a call made from its own code, so it cannot be deleted on the spot: it is
 * retired, parked in a list and swept out by a later SetCurrentGame once it is no longer busy.
 */
#include "app/bgdatarepository.h"

#include "bg/play/backgammongame.h"
#include "common/filehelpers.h"
#include "common/helpers.h"
#include "platform/files.h"

namespace {

// Makes the folder when it is missing; false when it is still missing afterwards.
bool EnsureFolder(const std::string& path)
{
    // A plain file of that name counts as failure, since no folder can be made over it.
    if (platform::FileExists(path))
        return platform::IsFolder(path);
    // The second test accepts a folder that appeared between the check and the attempt.
    return platform::MakeFolder(path) || platform::IsFolder(path);
}

} // namespace

BackgammonDataRepository::BackgammonDataRepository() : DataRepository("BackgammonDataRepository") {}

BackgammonDataRepository::~BackgammonDataRepository()
{
    // The game's retirement writes the automatic save, into the folders kept here.
    DropCurrentGame();
    retired.clear();
}

bool BackgammonDataRepository::SetBaseDirectory(const char* directory)
{
    folderFailure.clear();
    const std::string base = WritableFolderFor(directory ? directory : "");
    std::string failed;

    const std::string savedGames = PathIn(base, "SavedGames");
    if (!EnsureFolder(savedGames))
        failed = savedGames;
    SetSavedGamesDirectory(savedGames.c_str());
    autoSaveDirectory = StrDup(savedGames.c_str());

    const std::string temp = PathIn(base, "Temp");
    // When both fail, the joined text reads SavedGames" and "Temp, and the message below adds the
    // outer quotes.
    if (!EnsureFolder(temp))
        failed += (failed.empty() ? "" : "\" and \"") + temp;
    tempDirectory = StrDup(temp.c_str());

    if (!failed.empty())
        folderFailure = "Could not make the folder \"" + failed + "\": games cannot be saved there.";
    return failed.empty();
}

const char* BackgammonDataRepository::SetSavedGamesDirectory(const char* text)
{
    savedGamesDirectory = text ? StrDup(text) : nullptr;
    return savedGamesDirectory.get();
}

void BackgammonDataRepository::SetCurrentGame(std::unique_ptr<BackgammonGame> game)
{
    // Controllers retired earlier and no longer running go now.
    std::erase_if(retired, [](const std::unique_ptr<BackgammonGame>& old) { return !old->IsBusy(); });
    // The sweep has already run, so the controller parked here stays at least until the next call,
    // busy or not.
    if (currentGame) {
        currentGame->Retire();
        retired.push_back(std::move(currentGame));
    }
    currentGame = std::move(game);
}

void BackgammonDataRepository::DropCurrentGame()
{
    if (!currentGame)
        return;
    currentGame->Retire();
    if (currentGame->IsBusy())
        retired.push_back(std::move(currentGame));
    // Deletes an idle controller; after the move above the pointer is already null and this does
    // nothing.
    currentGame.reset();
}
