#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bg/board/board.h"
#include "bg/board/rules.h"

class BgGame;
class BgMatch;
class Character;
class GameBrowser;
class GameHost;

// What BackgammonGame::GetText builds.
enum AnalysisTextKind : int32_t
{
    MatchSummaryTextKind = 1,
    GameSummaryTextKind = 2,
    CubeAnalysisTextKind = 3,
    PositionAfterMoveTextKind = 4,
    PositionReportTextKind = 5,
    GameAndMatchSummaryTextKind = 6,
};

// How a game ended, as EndGame is told.
enum GameEndKind : int32_t
{
    EndDecide = -1,       // from the players and the board
    EndSingle = 0,        // cube value
    EndGammon = 1,        // twice the cube value
    EndBackgammon = 2,    // three times
    EndByResignation = 3, // a resignation or a passed double
    EndResignedGame = 4,
    EndResignedMatch = 5,
    EndLostOnTime = 6,
};

// The controller of one match on the board view: owns the board, its copy of the
// rules, both players, the match record and the record of the game in progress, and
// decides who acts when. Computer turns run inside the call that passed the turn, with
// waiting messages pumped between turns; the next game of a match is started from the
// event loop, so that a long series never nests on the stack.
class BackgammonGame
{
public:
    BackgammonGame(GameHost& host, int32_t gameNumber);
    ~BackgammonGame();
    BackgammonGame(const BackgammonGame&) = delete;
    BackgammonGame& operator=(const BackgammonGame&) = delete;

    // Stops the timer and saves the match automatically; the destructor does it when
    // it has not been done. A retired controller plays no more.
    void Retire();
    bool IsRetired() const { return retired; }

    // The rules the next new match starts with (the new-match dialog's choice).
    void SetRules(const BackgammonRules& value);

    // Set-up of games and matches.
    void NewGame(bool startPlaying);
    void StartNewMatchOrGame(bool startPlaying);
    void NextGame();
    void CreateBoard();
    void ApplyRules(const BackgammonRules* value, bool keepTimer);
    void ShowMatchType();
    void ShowRules();
    void EditStyle();
    static std::string MakeMatchId(const Character* player1, const Character* player2);
    static bool IsMatchIdTaken(const char* identifier);
    void SetMatchId(const char* identifier, int32_t gameNumber);
    void StartClockTimer();
    void KillTimer(int id);
    void AutoSaveMatch();
    static bool RotateLastMatches(const std::string& folder);

    // The turn loop.
    void StartGame();
    void PlayTurns(bool startOfTurn);
    void SwitchPlayer();
    void SetPlayerToMove(Character* player);
    // After a board, game or match was loaded, the turn count set to the turns played
    // before the one to play now: the side to move acts (a computer plays at once, a
    // human is waited for); a game ended after this is scored.
    void ResumeAfterLoad(Character* toMove);
    // The human to move acts on a position it was given (loaded, pasted or edited).
    // Before its roll it sees blank dice where its turn puts them (in the domino game,
    // a hand to choose from); a roll that it cannot play is forfeited.
    void HandToHuman();
    // Edit > Return to game: the board editor hands the position back to the game.
    void ReturnToGame();

    // Mouse input of the board window.
    void MoveClick(int32_t x, int32_t y, bool down);
    void EditBoardClick(int32_t x, int32_t y, bool down);
    void MouseMove(int32_t x, int32_t y);
    // Timer 104: advances the clock of the player to move.
    void TimerTick();

    void SetGameOver() { gameOver = true; }
    bool IsGameOver() const;
    bool IsPlaying() const;
    void Pause() { paused = true; }
    void Resume() { paused = false; }
    bool IsPaused() const { return paused; }
    // A turn loop or a click is being served: commands that replace the game wait.
    bool IsBusy() const { return loopDepth > 0 || clickDepth > 0; }

    void PumpMessages();
    void ShowPipCounts();
    std::string PipCountText() const;
    void Resize();
    void ResetGameState();

    // Doubling, resignation and the end of a game.
    void OfferDouble();
    void ResignGame();
    // A human to move who may act may resign the game, and only to a computer.
    bool MayResignGame() const;
    void ResignMatch();
    bool IsCrawfordGame(const Character* player) const;
    // winner may be null: decided from the board, or the player to move.
    void EndGame(int32_t kind, int32_t points, Character* winner);
    bool DeleteCurrentGameFile();
    void ShowMatchSummary();
    std::string MatchSummaryText() const;
    void StartNextMatch();
    void RequestNewMatch();
    bool IsMatchFinished() const;

    // Files. The Open commands ask for a path; the loads report their failure to the
    // user and leave the game in memory as it was. The saves never leave a half-written
    // file and report success only when the file was written; all return success.
    bool OpenBoard();
    bool LoadBoard(const char* path);
    bool SaveBoard();
    bool OpenGame();
    bool LoadGame(const char* path);
    bool SaveGame();
    bool OpenMatch();
    bool LoadMatch(const char* path);
    // Without a path the save dialog asks for one.
    bool SaveMatch(const char* path);
    bool SaveMatchXml(const char* path);
    // Two die values from the generator, again until they differ for a first roll;
    // returns the second.
    int AdvanceRandom(bool firstRoll);
    // The small remote-command interface: "Dice" and "Replay".
    const char* GetRemoteCommands();
    bool ExecuteRemoteCommand(const char* word, const char* argument);

    // The clipboard's text board; false when nothing was copied or set.
    bool CopyBoard();
    bool PasteBoard();
    // Takes back the steps of the roll that the human has played so far.
    bool UndoCurrentMove();
    bool CanUndo() const;

    // Analysis. GetText returns the controller's text buffer, valid until the next call.
    const char* GetText(int32_t kind, int32_t n);
    // Of the game record given, or of the current one (null).
    std::string GameSummaryText(bool withMatch, const BgGame* record = nullptr) const;
    std::string GameAndMatchSummaryText(const BgGame* record = nullptr) const;
    std::string CubeAnalysisText() const;
    // The report on the position after the moves, which stands at record n.
    std::string PositionReportText(Board& position, BgGame* record, int32_t moves, int32_t n) const;
    std::string PositionAfterMoveText(int32_t n) const;
    void ShowHint();
    bool IsHintShown() const { return !hintLines.empty(); }
    const std::string& HintText() const { return hintText; }
    void TakeOffHint();
    // A repaint has painted the hint's lines over: they are forgotten, not drawn again.
    void ClearHintShown() { hintLines.clear(); }
    void ShowCubeAnalysis();
    void ShowBoardAnalysis();
    void BrowseGame();
    void BrowseMatch();
    void ShowGameSummary();
    void ShowDiceStats();
    // The game browser that is open, told of changes to the game; null when none.
    void SetOpenBrowser(GameBrowser* browser) { openBrowser = browser; }
    GameBrowser* GetOpenBrowser() const { return openBrowser; }
    void RefreshBrowser();
    void SetBrowserPositionCount(int32_t n);
    // The current game may go on from one of its own earlier positions: there is a
    // game in progress and no turn is being played.
    bool CanPlayFromHere() const;
    // The turn of the position at index of the current game's record is played again:
    // the later records go, the board takes the position with the roll it holds and the
    // side to move plays that roll (or rolls, when the position holds none). False,
    // with nothing changed, when there is no such position or it cannot be set.
    bool PlayFromHere(int32_t index);

    // State.
    GameHost& GetHost() const { return host; }
    Board* GetBoard() const { return board.get(); }
    const BackgammonRules& GetRules() const { return *rules; }
    Character* Player1() const { return player1.get(); }
    Character* Player2() const { return player2.get(); }
    Character* PlayerToMove() const { return playerToMove; }
    Character* LocalPlayer() const { return localPlayer; }
    BgMatch* GetMatch() const { return match.get(); }
    BgGame* GetGameRecord() const { return gameRecord; }
    bool OwnsGameRecord() const { return ownedRecord != nullptr; }
    int32_t GetTurnCount() const { return turnCount; }
    int32_t GetGameNumber() const { return gameNumber; }
    bool HumanMustAct() const { return humanMustAct; }
    bool IsMatchEnded() const { return matchEnded; }
    bool IsCrawfordGamePlayed() const { return crawfordPlayed; }
    bool IsTimerOn() const { return timerOn; }
    const char* GetMatchId() const { return matchId.c_str(); }
    // Games finished by this controller (for tests and statistics).
    int32_t GamesPlayed() const { return gamesPlayed; }
    // Deepest nesting of turn loops seen; a series of games keeps it at 1.
    int32_t MaxLoopDepth() const { return maxLoopDepth; }

private:
    friend class Character;

    bool HasTimeLoser() const;
    // A message of the host with every '%' replaced by the name.
    std::string MessageWithName(int32_t id, const char* name) const;
    bool ForfeitIfStuck();
    // The blank dice of the human to move, in the place where its turn starts them.
    void ShowDiceToRoll();
    bool CheckLostOnTime();
    void MarkCrawfordAtStart();
    // After a match was loaded: whether its Crawford game was played, as its games and
    // score tell, and whether the game in progress is that game.
    void TakeCrawfordFromMatch(bool gameInProgress);
    void RecordPoints();
    void FinishMatchRecord();
    void DrawSeed(bool fromRules);
    void EnsureCube();
    void NewGameNow(bool startPlaying);
    void MakePlayers();
    // Runs the step from the event loop, unless this game is gone or replaced by then.
    void RunLater(std::function<void()> step);
    void RunNextGameLater();
    void LeaveBusy(int32_t& depth);
    bool RefuseWhileBusy();
    bool EnsureBoardForLoad();
    void AdvanceRandomAfterLoad(const BgGame& record);
    Character* PlayerNamed(const char* name) const;
    bool ShowLastPosition(BgGame& record);
    std::string ChooseFile(bool save, const char* filter, const char* extension, bool fromSavedGames);
    void MoveSavedGamesFolderTo(const std::string& path);
    void CannotSave(const std::string& path);
    std::string MatchStandingText(bool withEquity, bool markDecided) const;
    // Both players' pip counts on every position of the game, in hex digits (3 or 4).
    std::string PipCountTail(int digits, const BgGame* record) const;

    // A hint line drawn on the board; drawing it again takes it off.
    struct HintLine
    {
        int32_t side = 0;
        int from = 0;
        int fromLevel = 0;
        int to = 0;
        int toLevel = 0;
    };

    GameHost& host;
    std::unique_ptr<Board> board;
    std::unique_ptr<BgGame> ownedRecord;
    BgGame* gameRecord = nullptr;
    std::unique_ptr<BgMatch> match;
    std::unique_ptr<Character> player1;
    std::unique_ptr<Character> player2;
    std::string matchId;
    std::unique_ptr<BackgammonRules> rules;
    bool gameOver = false;
    bool humanMustAct = false;
    bool matchEnded = true;
    bool newMatchAsked = false;
    bool crawfordPlayed = false;
    bool crawfordGame = false;
    bool paused = false;
    bool timerOn = false;
    bool ending = false;
    bool createMatch = true;
    bool retired = false;
    int32_t turnCount = 0;
    int32_t gameNumber = 0;
    int32_t marginX = 4;
    int32_t marginY = 2;
    Character* playerToMove = nullptr;
    Character* localPlayer = nullptr;
    int32_t loopDepth = 0;
    int32_t maxLoopDepth = 0;
    int32_t clickDepth = 0;
    int32_t gamesPlayed = 0;
    // A new game asked for while busy, started when no longer busy.
    bool pendingNewGame = false;
    bool pendingStartPlaying = true;
    // Changes with every game set up, so that a loop notices that its game is gone.
    uint32_t gameSerial = 0;
    std::vector<HintLine> hintLines;
    std::string hintText;
    std::string textBuffer;
    std::string remoteCommands;
    GameBrowser* openBrowser = nullptr;
    // Expires with the controller; closures posted to the loop hold a weak copy.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
