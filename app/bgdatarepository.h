#pragma once

#include <memory>
#include <string>

#include "common/datarepository.h"

class BackgammonGame;
class BackgammonChallengeManager;

// The program's one data repository: the running game, the folders for saved games and
// for temporary files, and the challenge manager, shared by the windows.
class BackgammonDataRepository : public DataRepository
{
public:
    BackgammonDataRepository();
    ~BackgammonDataRepository() override;

    // Makes "SavedGames" and "Temp" in the directory when missing (no second separator
    // after a trailing one) and keeps both as the folders. Where the directory cannot be
    // written, both are made in the user's data folder instead. False when a folder could
    // not be made; FolderFailureText then names it, for the start-up warning.
    bool SetBaseDirectory(const char* directory);
    const std::string& FolderFailureText() const { return folderFailure; }

    // The dialogs' starting folder, moved by the user's loads and saves.
    const char* SetSavedGamesDirectory(const char* text);
    const char* GetSavedGamesDirectory() const { return savedGamesDirectory.get(); }
    // The data directory's own "SavedGames" folder, where the automatic saves go
    // whatever folder the dialogs start in.
    const char* GetAutoSaveDirectory() const { return autoSaveDirectory.get(); }
    const char* GetTempDirectory() const { return tempDirectory.get(); }

    // The running game; owned makes the destructor (or the next SetCurrentGame) delete it.
    void SetCurrentGame(BackgammonGame* game, bool owned);
    BackgammonGame* GetCurrentGame() const { return currentGame; }
    bool OwnsGame() const { return ownsGame; }
    // Gives up the current game without deleting it; returns it.
    BackgammonGame* ReleaseCurrentGame();
    // Deletes the current game when owned, and forgets it.
    void DeleteCurrentGame();

    void SetChallengeManager(BackgammonChallengeManager* manager) { challengeManager = manager; }
    BackgammonChallengeManager* GetChallengeManager() const { return challengeManager; }

private:
    BackgammonGame* currentGame = nullptr;
    std::unique_ptr<char[]> savedGamesDirectory;
    std::unique_ptr<char[]> tempDirectory;
    std::unique_ptr<char[]> autoSaveDirectory;
    bool ownsGame = false;
    BackgammonChallengeManager* challengeManager = nullptr;
    std::string folderFailure;
};
