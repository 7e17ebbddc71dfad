#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "bg/board/board.h"
#include "bg/board/board_painter.h"
#include "bg/board/cube.h"
#include "bg/engine/engine.h"
#include "bg/records/bggame.h"
#include "bg/records/playerrecord.h"
#include "common/idf.h"

class BackgammonGame;
class BackgammonRules;
class BgGame;
class EngineManager;
class GameHost;

// One side of a game: a human at the computer or a computer player with its engine.
// On top of what the records keep of it (identity, score, engine, player chunk) it
// carries its place on the board, its clock for timed matches, its label and the
// per-game statistics.
class Character : public EnginePlayer, public PlayerRecord
{
public:
    static constexpr int32_t kDragThreshold = 4;

    // Level 1 gets the Basic engine, every other level the Refined one.
    Character(const char* name, bool human, PlayerId playerId, int32_t side, int32_t level);
    ~Character() override;
    Character(const Character&) = delete;
    Character& operator=(const Character&) = delete;

    // Links.
    void Attach(GameHost* host, Board* board, PlayerId id, int32_t boardSide, BitmapDraw* picture);
    void SetHost(GameHost* value) { host = value; }
    void SetController(BackgammonGame* value) { controller = value; }
    BackgammonGame* GetController() const { return controller; }
    void SetOpponent(Character* value) { opponent = value; }
    Character* GetOpponent() const { return opponent; }
    Board* SetBoard(Board* value);
    Board* GetBoard() const { return board; }
    void SetRules(const BackgammonRules* value);
    void SetGameRecord(BgGame* value) { game = value; }
    BgGame* GetGameRecord() const { return game; }
    void SetDragPicture(BitmapDraw* value) { dragPicture = value; }
    BitmapDraw* GetDragPicture() const { return dragPicture; }
    void ResetPerGame();

    // Statistics of the game.
    int32_t GetDistanceTraversed() const { return distanceTraversed; }
    int32_t GetDistanceWasted() const { return distanceWasted; }
    int32_t GetDiceUnused() const { return diceUnused; }
    int32_t GetBlotsCaptured() const;
    // The four counts above, as a game record keeps them.
    BgGame::PlayerStatistics GameStatistics() const
    {
        return {distanceTraversed, distanceWasted, GetBlotsCaptured(), diceUnused};
    }
    int32_t GetRefusalId() const { return refusalId; }
    int32_t GetLastResignationValue() const { return lastResignationValue; }
    bool IsWonByResignation() const { return wonByResignation; }
    void SetWonByResignation(bool value) { wonByResignation = value; }

    bool MayAct() const;
    bool HasMadePartialMove() const;
    bool HasWon() const;

    // Messages and sounds. A message goes to the engine first, whose remark replaces it.
    void ShowMessage(int32_t id, const char* argument);
    // A refusal of the player's click: it shows until a move of the player's holds.
    void ShowRefusal(int32_t id, const char* argument);
    void WithdrawRefusal();
    void PlaySound(int index, int delay, bool noRetry);
    // A pacing wait; it is not charged to this player's clock.
    void Wait(int ticks);

    // Cube and resignation.
    bool CanDouble();
    CubeResponse GetCubeResponse(Cube& cube);
    void ApplyCubeResponse(CubeResponse response);
    bool Resign(int32_t level);

    // Clock of a timed match. Running out of time only marks the player; the controller
    // ends the game at a safe point.
    void SetTimed(bool value) { timed = value; }
    bool IsTimed() const { return timed; }
    void SetTimeLimit(int32_t minutes);
    void StartClock();
    void StopClock();
    void TickClock();
    void SetClockUsed(int32_t seconds);
    int32_t GetClockUsed() const { return static_cast<int32_t>(clockUsedMs / 1000); }
    int32_t GetClockLimit() const { return clockLimit; }
    bool IsClockRunning() const { return clockRunning; }
    bool HasLostOnTime() const { return lostOnTime; }
    void ClearLostOnTime() { lostOnTime = false; }

    // Label beside the board.
    void PlaceLabel(int32_t x, int32_t y, bool rightAligned);
    void ShowLabel(bool shown) { labelShown = shown; }
    bool IsLabelShown() const { return labelShown; }
    void SetLabelMarked(bool marked);
    bool IsLabelMarked() const { return labelMarked; }
    // The label's text: points, name and (timed) the time left as m:ss, joined by " - ".
    std::string LabelText() const;
    void DrawLabel();
    void Redraw() { DrawLabel(); }
    void ClearLabelFlag() { DrawLabel(); }
    void EraseLabel();
    void AddPoints(int32_t n);

    // Turns and computer play.
    bool TakeTurn(bool startOfTurn);
    void RollDice();
    bool PlayEngineMove();
    MoveSearchResult FindBestMove(bool quick);
    void ChooseDomino();
    void PlaySearchResult(const MoveSearchResult& result, bool finishDice);
    void PlayPackedMove(PackedMove play, bool finishDice);
    void ForfeitRemainingMoves(bool withMessage);
    void AddMoveToGame();
    int32_t CountUnusedDice();
    bool HasLegalMove() const;
    PackedMove FindCompositeMove(const Point* from, const Point* to, int distance) const;

    // Position queries for this player's side.
    int PipCount() const;
    int CheckersInPlay() const;
    int CrossOvers() const;
    int BorneOff() const;
    int TrayCount() const;
    int RearmostPoint() const;
    int CheckersOnBar() const;
    int HomePointsMade() const;
    int OpenHomePoints() const;
    int Wasted() const;
    int CheckersOutsideHome() const;
    int BlotCount() const;
    const char* ResultWord() const;
    int WinKind() const;
    int32_t WinValue() const;
    int WinningChance() const;
    int EntryChance() const;
    int DoubleEntryChance() const;
    int32_t Strategy() const;
    int32_t StrategyOn(const Board& other) const;
    const char* StrategyName(const Board& other) const;

    // Human input.
    bool MoveClick(int32_t x, int32_t y, bool down);
    void MouseMove(int32_t x, int32_t y);
    bool EditBoardClick(int32_t x, int32_t y, bool down);
    void BeginDrag(int32_t x, int32_t y);
    void TrackDrag(int32_t x, int32_t y);
    bool IsLifting() const { return lifting; }
    bool IsDragged() const { return dragged; }
    const Point* LiftedPoint() const { return liftedPoint; }
    // Puts a lifted checker back without moving it (a paste or a load under it).
    void CancelLift();
    // After the board was painted anew: the lifted checker and, in play, its marks show
    // again.
    void ShowLift(bool withMarks);
    void AnnotateStep(const Point* from, const Point* to);
    void CountDistance(int from, int to);
    // The distance counts when the roll was recorded, put back when the steps played
    // since are taken back.
    void MarkTurnStart()
    {
        turnStartTraversed = distanceTraversed;
        turnStartWasted = distanceWasted;
    }
    void RestoreTurnStart()
    {
        distanceTraversed = turnStartTraversed;
        distanceWasted = turnStartWasted;
    }
    static std::string PointName(const Point* point, PlayerId side);
    // A position of the side's numbering as the records and the hint name it: "bar",
    // "off", or the board's own point number (the point's index plus one).
    static std::string PositionName(int position, PlayerId side);

    // What the engines ask of the player.
    PlayerId EngineSide() const override { return side; }
    const Board& CurrentBoard() const override { return *board; }

private:
    // The text of a string-table message or the engine's remark in its place.
    std::string MessageFor(int32_t id, const char* argument) const;
    // The time between construction and destruction (pacing waits, the roll, the
    // animation) is not charged to the clock.
    class UnchargedTime
    {
    public:
        explicit UnchargedTime(Character& player);
        ~UnchargedTime();
        UnchargedTime(const UnchargedTime&) = delete;
        UnchargedTime& operator=(const UnchargedTime&) = delete;

    private:
        Character& player;
        bool charging = false;
    };

    bool UsesSounds() const;
    bool IsCrawfordForMe() const;
    void SettleClock(uint32_t now);
    void MoveLiftedBy(int die);
    std::string StepText(int from, int to) const;

    // Clock, in milliseconds of the platform's clock.
    int32_t clockLimit = 0; // seconds
    int64_t clockUsedMs = 0;
    uint32_t turnStart = 0;
    bool timed = false;
    bool clockRunning = false;
    bool lostOnTime = false;
    int32_t lastResignationValue = 0;

    GameHost* host = nullptr;
    BgGame* game = nullptr;
    const BackgammonRules* rules = nullptr;
    BackgammonGame* controller = nullptr;
    Board* board = nullptr;
    Character* opponent = nullptr;
    BitmapDraw* dragPicture = nullptr;

    // Input.
    Point* liftedPoint = nullptr;
    int32_t downX = 0;
    int32_t downY = 0;
    int32_t dragThreshold = kDragThreshold;
    bool lifting = false;
    bool dragged = false;
    bool refusalShown = false;
    PlayerId editedColour = 0;

    bool wonByResignation = false;
    bool singleClick = true;
    bool animation = true;
    bool highlightDestinations = true;
    bool autoMoves = true;
    int32_t checkersPerSide = 15;

    int32_t distanceTraversed = 0;
    int32_t distanceWasted = 0;
    int32_t diceUnused = 0;
    int32_t turnStartTraversed = 0;
    int32_t turnStartWasted = 0;
    int32_t refusalId = 0;

    int32_t labelX = 0;
    int32_t labelY = 0;
    bool labelMarked = false;
    bool labelRightAligned = false;
    bool labelShown = false;
};
