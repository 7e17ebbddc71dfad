#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bg/board/board_painter.h"
#include "bg/records/bgmove.h"
#include "common/idf.h"

class Board;
class PlayerRecord;
class DataRepository;
class Dice;
class MatTokens;

// What a record of a game holds: a position, or one of the events.
enum GameEventType : int32_t
{
    PositionRecord = 0,
    GameCancelled = 1,
    CubePassed = 2, // the cube was offered and the opponent resigned
    CubeDoubled = 3,
    GameWonSingle = 4,
    GameWonGammon = 5,
    GameWonBackgammon = 6,
    GameResigned = 7,
    MatchResigned = 8,
    LostOnTime = 9,
    CubeBeavered = 10,
};

// One record of a game: a position as its texts, or an event.
class BgBoard
{
public:
    BgBoard() = default;
    BgBoard(const BgBoard&) = delete;
    BgBoard& operator=(const BgBoard&) = delete;
    ~BgBoard();

    static std::unique_ptr<BgBoard> FromBoard(Board& board);
    static std::unique_ptr<BgBoard> ForEvent(int32_t type, const PlayerRecord* character, int32_t value);
    static std::unique_ptr<BgBoard> ForEventByName(int32_t type, const char* name, int32_t value);
    static std::unique_ptr<BgBoard> ForMove(const BackgammonMove& play, const char* name);

    // Sets the board's position from the record's texts; false when the board refuses them.
    bool ApplyTo(Board& board) const;

    int32_t Type() const { return type; }
    bool IsEvent() const { return type != PositionRecord; }
    const char* GetPointsString() const { return OrNull(points); }
    const char* GetDiceString() const { return OrNull(dice); }
    const char* GetCubeString() const { return OrNull(cube); }
    const char* GetDominoesString() const { return OrNull(dominoes); }
    const char* GetAnnotation() const { return OrNull(annotation); }
    void SetAnnotation(const char* text);
    void SetDominoesString(const char* text);
    const char* GetMoveText() const { return OrNull(moveText); }
    void SetMoveText(const char* text);
    const char* GetPlayerName() const { return OrNull(playerName); }
    int32_t GetValue() const { return value; }
    bool IsKept() const { return keep; }
    void SetKeep(bool value) { keep = value; }
    const BackgammonMove* GetPlay() const { return play.get(); }

    // The first text whole; later status lines add ", " and their steps only.
    void AppendMoveText(const char* text);

    // The display text of an event; empty for a position.
    std::string EventText() const;
    // The third-person text of the XML export; empty when there is none.
    std::string PlayText() const;

    bool Save(IDF::Chunk* chunk) const;
    bool Load(const IDF::Chunk* chunk);
    bool SavePlain(IDF& document, const char* section) const;
    bool LoadPlain(const IDF& document, const char* section);

private:
    static const char* OrNull(const std::optional<std::string>& text)
    {
        return text ? text->c_str() : nullptr;
    }
    bool LoadFrom(const IDF::Chunk* chunk);

    std::optional<std::string> annotation;
    std::optional<std::string> points;
    std::optional<std::string> dice;
    std::optional<std::string> cube;
    std::optional<std::string> dominoes;
    std::optional<std::string> moveText;
    int32_t type = PositionRecord;
    std::optional<std::string> playerName;
    int32_t value = 0;
    bool keep = false;
    std::unique_ptr<BackgammonMove> play;
};

// The record of one game: its positions and events in order, with the players, the
// dice seed, the times, the rules and the venue.
class BgGame
{
public:
    static constexpr const char* kGeneratorName = "Mersenne Twister (MT11213A)";

    // What a player did in the game, as the game summary shows it.
    struct PlayerStatistics
    {
        int32_t distanceTraversed = 0;
        int32_t distanceWasted = 0;
        int32_t blotsCaptured = 0;
        int32_t diceUnused = 0;
    };

    BgGame(DataRepository* repository, int32_t gameNumber);
    ~BgGame();
    BgGame(const BgGame&) = delete;
    BgGame& operator=(const BgGame&) = delete;
    BgGame(BgGame&&) noexcept;
    BgGame& operator=(BgGame&&) noexcept;

    void SetPlayers(int32_t newSeed, PlayerRecord* character1, PlayerRecord* character2, bool openingBooks);
    PlayerRecord* Player1() const { return player1; }
    PlayerRecord* Player2() const { return player2; }

    void AddPosition(Board& board, const char* annotation, bool keep);
    void AddEvent(int32_t type, const PlayerRecord* character, int32_t value);
    // A double or beaver, the board's cube already turned: a position that waits for a
    // roll (also one read back from a file as the last record) follows the event with
    // the cube as it now is.
    void AddCubeEvent(int32_t type, const PlayerRecord* character, int32_t value, Board& board);
    void SetPendingBoard(Board& board);
    const BgBoard* PendingBoard() const { return pending.get(); }
    bool IsOver() const;
    bool RemoveUnrolledRecord();
    // A position set up during the game (a pasted board) as the turn of mover (0 or 1),
    // the player to move: it takes the place of that turn's position when the turn has
    // one, so that counting the positions still tells whose turn each is.
    void SetTurnPosition(Board& board, int32_t mover);
    // The turn of record n is to be played again: that record and all after it go.
    // Its annotation waits for the position that replaces it, and a game taken back to
    // its first record keeps its starting player.
    void TakeBackFrom(int n);

    int RecordCount() const { return static_cast<int>(records.size()); }
    BgBoard* GetRecord(int n) const;
    void Append(std::unique_ptr<BgBoard> record);
    int EventCount(int n) const;
    bool ShowRecord(Board& board, int n);
    // The last position (the one waiting for a roll, else the last position record)
    // is one that a board can take; false for a game without a position.
    bool LastPositionCanBeSetUp() const;
    std::string EventTextAt(int n) const;
    int32_t EventTypeAt(int n) const;

    int32_t StartingPlayer() const { return startingPlayer; }
    // The opening roll is one die each, player 1's as die 1: the higher die starts.
    static int32_t StarterOfOpeningRoll(int32_t die1, int32_t die2) { return die2 < die1 ? 0 : 1; }
    // Set before the first position, it is kept by that position.
    void SetStartingPlayer(int32_t player)
    {
        startingPlayer = player;
        keepStartingPlayer = records.empty();
    }
    int32_t PlayerToMoveAfter(int n) const;
    // The position records among the first n records: the turns begun before record n.
    int PositionsBefore(int n) const;
    // Where the turn to play now stands in the record: after every record while a
    // position waits for its roll; at the ending event of a finished game; at the last
    // record when it is a position whose turn is under way; else after every record (a
    // roll was played or a double made, and the next position is still to come).
    int CurrentTurnIndex() const;
    // The game in progress of a file names its player to move: when the last position
    // is that player's turn under way (its roll waits or is being played), the starting
    // player becomes the one that gives that turn to it.
    void AgreeWithPlayerToMove(int32_t player);

    const char* CurrentAnnotation() const;
    void SetCurrentAnnotation(const char* text);

    // from and to in the mover's numbering (-1 the bar, 24 or more off).
    void AddMoveStep(const Dice& dice, int32_t side, int from, int to, bool split, Board* board,
                     int32_t colour);
    void BeginMove(const Dice& dice, int32_t side, int32_t colour);
    void DiscardMove();
    const BackgammonMove* FinishMove();
    void SetLastMove(std::unique_ptr<BackgammonMove> play);
    const BackgammonMove* CurrentMove() const { return currentPlay.get(); }
    const BackgammonMove* LastMove() const { return lastPlay.get(); }
    void AppendMoveText(const char* text);

    void SetPlayer1Name(const char* name);
    void SetPlayer2Name(const char* name);
    const char* Player1Name() const;
    const char* Player2Name() const;
    bool HasOwnNames() const { return player1Name && player2Name; }

    const char* GetRulesString() const { return rulesString ? rulesString->c_str() : nullptr; }
    void SetRulesString(const char* text);
    const char* GetVenue() const { return venue ? venue->c_str() : nullptr; }
    void SetVenue(const char* text);
    int32_t GetSeed() const { return seed; }
    void SetSeed(int32_t value) { seed = value; }
    uint32_t StartTime() const { return startTime; }
    bool HasStartTime() const { return startKnown; }
    void SetStartTime(uint32_t seconds);
    uint32_t EndTime() const { return endTime; }
    bool HasEndTime() const { return endKnown; }
    void SetEndTime(uint32_t seconds);
    // Kept when the game ends, so that a summary of a finished game shows its own; a
    // game read from a file has none (null).
    void SetStatistics(const PlayerStatistics& player1Statistics, const PlayerStatistics& player2Statistics);
    const PlayerStatistics* Statistics(int player) const;
    int32_t GameNumber() const { return gameNumber; }
    void SetGameNumber(int32_t value) { gameNumber = value; }
    bool UsesOpeningBooks() const { return openingBook; }
    DataRepository* Repository() const { return repository; }

    // The game file: the whole record with its players.
    bool SaveGame(IDF& document) const;
    // Writes the game file; the old file stays unless the new one is complete.
    bool SaveGameFile(const char* fileName) const;
    // Reads only the records of a game file; on failure the record is unchanged.
    bool LoadPlain(const IDF& document);
    bool Save(IDF::Chunk* chunk, bool withPlayers) const;
    // Reads a game chunk; on failure the record is unchanged.
    bool Load(const IDF::Chunk* chunk);
    bool LoadHeader(const IDF::Chunk* chunk);

    // One game of a text match file; false when the next tokens start no game. When the
    // game cannot be read to its end, damage says where and why.
    bool ImportMat(MatTokens& tokens, std::string& damage);

    // How a game ended: the winner (1 or 2, 0 for no result), the points won, and whether
    // the loser resigned. Set by the import of a text match file.
    struct Result
    {
        int32_t winner = 0;
        int32_t points = 0;
        bool resigned = false;
    };
    const Result& GetResult() const { return result; }
    // Who won the game (1 or 2): as the text match file told, else as the ending event
    // names the winner or the loser; 0 when the record does not tell.
    int32_t Winner() const;

    // The XML export of the game in progress.
    bool WriteXml(IDF::Chunk* chunk) const;

    // Why the last load failed.
    const std::string& LastError() const { return lastError; }

private:
    friend class MatGameReader;
    bool LoadInto(const IDF::Chunk* chunk);
    // A record read back starts with the player that recording took from its first
    // position's opening roll.
    void StartAsRecorded();
    BgBoard* LastAdded() const { return records.empty() ? nullptr : records.back().get(); }
    void DropLastRecord();

    PlayerRecord* player1 = nullptr;
    PlayerRecord* player2 = nullptr;
    std::optional<std::string> player1Name;
    std::optional<std::string> player2Name;
    std::vector<std::unique_ptr<BgBoard>> records;
    int browsed = -1;
    int lastPosition = -1;
    std::unique_ptr<BgBoard> pending;
    std::optional<std::string> rulesString;
    std::optional<std::string> venue;
    uint32_t startTime = 0;
    uint32_t endTime = 0;
    bool startKnown = false;
    bool endKnown = false;
    int32_t startingPlayer = -1;
    bool keepStartingPlayer = false;
    std::optional<std::string> takenBackAnnotation;
    int32_t seed = 0;
    int32_t eventCount = 0;
    bool openingBook = true;
    std::unique_ptr<BackgammonMove> currentPlay;
    std::unique_ptr<BackgammonMove> lastPlay;
    int32_t gameNumber = 0;
    std::optional<std::array<PlayerStatistics, 2>> statistics;
    DataRepository* repository = nullptr;
    Result result;
    std::string lastError;
};

// The board file: one position and the player to move. The old file stays unless
// the new one is completely written.
bool SaveBoardFile(const char* fileName, Board& board, bool player2ToMove);
// On failure the board is unchanged and error (when given) says why.
bool LoadBoardFile(const char* fileName, Board& board, bool& player2ToMove, std::string* error = nullptr);
