#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bg/records/bggame.h"
#include "common/idf.h"

class PlayerRecord;
class DataRepository;

// The record of a match: its finished games in order, the game in progress read from
// a file, the players and their points, the rules, who tampered with the board, and
// the times. Reads and writes match files and imports text match files.
class BgMatch
{
public:
    BgMatch();
    ~BgMatch();
    BgMatch(const BgMatch&) = delete;
    BgMatch& operator=(const BgMatch&) = delete;
    BgMatch(BgMatch&&) noexcept;
    BgMatch& operator=(BgMatch&&) noexcept;

    static std::unique_ptr<BgMatch> ForPlayers(DataRepository* repository, const char* identifier,
                                               PlayerRecord* character1, PlayerRecord* character2,
                                               int32_t length);

    // Reads a match file (*.bgm) or imports a text match file (*.mat), by the extension
    // in any letter case. On failure the load-failed flag is set and LastError says why;
    // the record stays as it was, except that a damaged text match file leaves the games
    // read before the damage. Returns !LoadFailed().
    bool FromFile(const char* fileName);

    void Reset();
    void ResetScore();
    void Finish(const char* winnerName, int32_t winnerPoints, int32_t loserPoints, int32_t extra1,
                int32_t extra2);
    void FinishNow();
    void MarkDecided(PlayerRecord* character);
    bool IsDecided() const { return decided; }
    PlayerRecord* DecidingPlayer() const { return decider; }

    int32_t CurrentGameNumber() const { return gamesCounted + (decided ? 0 : 1); }
    void SetCurrentGameNumber(int32_t n) { gamesCounted = decided ? n : n - 1; }

    // Takes the finished game; it becomes the last and the current game.
    BgGame* AddGame(std::unique_ptr<BgGame> game);
    int GameCount() const { return static_cast<int>(games.size()); }
    BgGame* GetGame(int n) const;
    // The last game added, or the unfinished game read from a file.
    BgGame* CurrentGame() const { return current; }
    bool HasGameInProgress() const { return inProgress != nullptr; }
    // Hands the unfinished game read from a file to its new owner.
    std::unique_ptr<BgGame> TakeGameInProgress();

    void SetRules(const char* rules);
    const char* GetRules() const;
    int32_t MatchLength() const { return matchLength; }
    void SetMatchLength(int32_t length) { matchLength = length; }

    PlayerRecord* Player1() const { return player1; }
    PlayerRecord* Player2() const { return player2; }
    void SetPlayer1Name(const char* name);
    void SetPlayer2Name(const char* name);
    const char* Player1Name() const;
    const char* Player2Name() const;
    int32_t Player1Points() const { return player1Points; }
    int32_t Player2Points() const { return player2Points; }
    void MarkCheated(const char* name);
    bool Player1Cheated() const { return player1Cheated; }
    bool Player2Cheated() const { return player2Cheated; }
    void SetPointsFor(const char* name, int32_t points);

    const char* Identifier() const { return identifier.c_str(); }
    void SetIdentifier(const char* text) { identifier = text ? text : ""; }
    const char* FileName() const { return fileName.c_str(); }
    const char* WinnerName() const { return winnerName ? winnerName->c_str() : nullptr; }
    // The player to move in the game in progress, as the file names it.
    const char* CurrentPlayerName() const { return currentPlayer ? currentPlayer->c_str() : nullptr; }
    uint32_t StartTime() const { return startTime; }
    void SetStartTime(uint32_t seconds);
    uint32_t EndTime() const { return endTime; }
    bool HasEnded() const { return endSet; }
    void SetEndTime(uint32_t seconds);
    bool LoadFailed() const { return loadFailed; }
    const std::string& LastError() const { return lastError; }
    DataRepository* Repository() const { return repository; }

    // Writes the match into the document's root; with a game in progress it goes into
    // "CurrentGame" with the name of the player to move.
    bool Save(IDF& document, const BgGame* gameInProgress = nullptr, const char* playerToMove = nullptr);
    // Writes the match file; the old file stays unless the new one is complete.
    bool SaveFile(const char* fileName, const BgGame* gameInProgress = nullptr,
                  const char* playerToMove = nullptr);
    // Reads a match document; on failure the record is unchanged.
    bool Load(const IDF& document);
    // Imports a text match file, every game with its result, and the points the games
    // give. A file that cannot be opened or is no text match file leaves the record
    // unchanged; one that cannot be read to its end leaves the games before the damage,
    // and LastError names the game and the line.
    bool ImportMat(const char* fileName);

    // The match element of the XML export.
    bool WriteXml(IDF::Chunk* chunk) const;

    // Chance in percent of winning the match, needing a points against the opponent's b.
    static int32_t MatchWinningChance(int32_t a, int32_t b);

private:
    BgMatch SettingsCopy() const;
    bool LoadInto(const IDF& document);
    // damaged: the file is a text match file that cannot be read to its end.
    bool ImportInto(const char* fileName, bool& damaged);
    void TakeNamesAndRulesFrom(const BgGame& game);

    std::vector<std::unique_ptr<BgGame>> games;
    BgGame* current = nullptr;
    std::unique_ptr<BgGame> inProgress;
    PlayerRecord* player1 = nullptr;
    PlayerRecord* player2 = nullptr;
    int32_t player1Points = 0;
    int32_t player2Points = 0;
    int32_t matchLength = 9;
    int32_t gamesCounted = 0;
    int32_t result[4] = {};
    PlayerRecord* decider = nullptr;
    bool decided = false;
    bool loadFailed = false;
    bool player1Cheated = false;
    bool player2Cheated = false;
    int32_t gamesAdded = 0;
    std::optional<std::string> rulesString;
    std::optional<std::string> player1Name;
    std::optional<std::string> player2Name;
    std::optional<std::string> winnerName;
    std::string fileName;
    std::string identifier;
    std::optional<std::string> currentPlayer;
    uint32_t startTime = 0;
    uint32_t endTime = 0;
    bool startSet = false;
    bool endSet = false;
    DataRepository* repository = nullptr;
    std::string lastError;
};
