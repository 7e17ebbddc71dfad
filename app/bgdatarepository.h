#pragma once

#include <memory>
#include <string>
#include <vector>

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

    // Takes the running game. The one it replaces is retired (its timer stopped, its
    // match saved) and kept until it has left its own code: a new match is started from
    // inside the old controller.
    void SetCurrentGame(std::unique_ptr<BackgammonGame> game);
    BackgammonGame* GetCurrentGame() const { return currentGame.get(); }
    // Retires the current game and deletes it, at once unless it is still running.
    void DropCurrentGame();

    void SetChallengeManager(BackgammonChallengeManager* manager) { challengeManager = manager; }
    BackgammonChallengeManager* GetChallengeManager() const { return challengeManager; }

private:
    std::unique_ptr<BackgammonGame> currentGame;
    std::vector<std::unique_ptr<BackgammonGame>> retired;
    std::unique_ptr<char[]> savedGamesDirectory;
    std::unique_ptr<char[]> tempDirectory;
    std::unique_ptr<char[]> autoSaveDirectory;
    BackgammonChallengeManager* challengeManager = nullptr;
    std::string folderFailure;
};
