#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "bg/board/board_painter.h"
#include "bg/board/dice.h"
#include "bg/board/dominoes.h"
#include "bg/board/point.h"
#include "bg/board/searchposition.h"

class IDF;
class TRandomMersenne;

enum BoardMode : int32_t
{
    BoardShapes = 1,  // drawn from plain shapes
    BoardAtlas = 2,   // drawn from the sprite atlas
    BoardLogical = 3, // a trial copy: nothing drawn, no sound
};

// The rule settings a board takes over from the match rules.
struct BoardRules
{
    bool present = false; // false: the board has no rules in force
    int32_t startVariant = 0;
    bool fiveCheckerLimit = false;
    bool jacoby = false;
    bool sameDice = false;
    bool highlightDefaultDie = false;
    bool manualDice = false;
    bool dominoes = false;
    bool doubling = true;
    bool pointNumbers = false;
    bool reverseOrientation = false;
    bool flipBoard = false;
    bool playerNames = false; // the names under the board take height from its layout
};

// The doubling cube as the board needs it; the cube class implements this.
class BoardCube
{
public:
    virtual ~BoardCube() = default;
    // A copy for a logical board (no pictures).
    virtual std::unique_ptr<BoardCube> CloneLogical() const = 0;
    virtual void CopyValuesFrom(const BoardCube& source) = 0;
    virtual int32_t GetValue() const = 0;
    virtual PlayerId GetOwner() const = 0;
    // Value 1, in the centre.
    virtual void Reset() = 0;
    virtual const char* ToString() = 0;
    virtual bool FromString(const char* text) = 0;
};

// One play as one byte per checker step, first step in the lowest byte: 0xFF no step,
// else the source position (0-23, 25 the bar) in the low six bits, bit 7 for die 2.
using PackedMove = uint32_t;
constexpr PackedMove kNoPlay = 0xFFFFFFFFu;

// The outcome of the last move search on a board.
struct MoveSearchResult
{
    int32_t count = 0;
    int32_t classCount[5] = {};
    uint32_t bestScore[5] = {};
    PackedMove bestPlay[5] = {kNoPlay, kNoPlay, kNoPlay, kNoPlay, kNoPlay};
    uint32_t chosenScore = 0;
    PackedMove chosenPlay = kNoPlay;
    uint8_t found = 0;
    // Whether each class holds a play (a best score of 0 is still a play).
    bool classHolds[5] = {};
    // The class chosen (1-5), 0 when there is no play.
    int32_t chosenClass = 0;
};

// A position that a play reaches, as the move search holds it (in the mover's numbering);
// the board form is made only for an evaluator that asks for it.
class SearchCandidate
{
public:
    explicit SearchCandidate(const SearchPosition& position) : position_(position) {}
    const SearchPosition& Position() const { return position_; }
    // A logical copy of the searched board with the play made (its checkers and the hits
    // counted for them; the dice are those of the searched board); valid during the call.
    virtual const Board& GetBoard() const = 0;

protected:
    ~SearchCandidate() = default;

private:
    const SearchPosition& position_;
};

// Rates a finished play for the move search; playClass is the class (1-5) that the
// play competes in. Scores compare as unsigned values. A score depends on the position
// alone (the points, bars and trays with their colours): the search asks once for each
// distinct position and class and gives every order of steps that reaches it that score.
class MoveEvaluator
{
public:
    virtual ~MoveEvaluator() = default;
    virtual int32_t Evaluate(const Board& candidate, int playClass) = 0;
    // What the search calls; evaluators that read the compact position spare it the board.
    virtual int32_t EvaluateCandidate(const SearchCandidate& candidate, int playClass)
    {
        return Evaluate(candidate.GetBoard(), playClass);
    }
};

// One backgammon position: 28 points (24 playing points, two bars, two trays), the dice,
// the cube, the dominoes, the rules in force and the last refused move's message id.
// Positions are in a side's numbering: -1 its bar, 0-23 along its path, 24 its tray.
class Board
{
public:
    // Refusal message ids of the string table.
    static constexpr int32_t kOpponentsPoint = 1006;
    static constexpr int32_t kBarFirst = 1009;
    static constexpr int32_t kCantMoveThere = 1020;
    static constexpr int32_t kCantBearOff = 1021;
    static constexpr int32_t kLargestMove = 1022;
    static constexpr int32_t kFiveCheckers = 1026;
    static constexpr int32_t kOk = 1028;

    // A board in the start position of the standard variant, no cube.
    explicit Board(BoardMode mode = BoardLogical, BoardPainter* painter = nullptr);
    // A copy: the logical copy takes points, dice, cube, rules and generator holder;
    // a drawn copy also the orientation flags and the dominoes.
    Board(const Board& source, BoardMode mode);
    static std::unique_ptr<Board> FromBoard(const Board& source, BoardMode mode);
    ~Board();
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    // Setup and rules.
    void ApplyRules(const BoardRules& value);
    const BoardRules& GetRules() const { return rules; }
    BoardMode GetMode() const { return mode; }
    void SetMode(BoardMode value);
    BoardPainter* GetPainter() const { return painter; }
    void SetPainter(BoardPainter* value);
    int32_t GetStartVariant() const { return startVariant; }
    void SetStartVariant(int32_t value) { startVariant = value; }
    void SetGeneratorHolder(TRandomMersenne** holder);
    TRandomMersenne** GetGeneratorHolder() const { return generatorHolder; }
    BoardCube* GetCube() const { return cube.get(); }
    void SetCube(std::unique_ptr<BoardCube> value) { cube = std::move(value); }
    // Makes the cube of a drawn board when the rules bring in doubling.
    using CubeFactory = std::unique_ptr<BoardCube> (*)(Board& board);
    void SetCubeFactory(CubeFactory factory) { cubeFactory = factory; }

    // Position.
    void ResetPosition();
    void SetStartPosition();
    void SwapSides();
    // -1 the side's bar, 0-23 along its path, above 23 its tray; below -1 no point.
    Point* GetPoint(int position, PlayerId side)
    {
        return const_cast<Point*>(static_cast<const Board&>(*this).GetPoint(position, side));
    }
    const Point* GetPoint(int position, PlayerId side) const
    {
        if (position < -1)
            return nullptr;
        if (position == -1)
            return &points[side == 1 ? kBarOfPlayer1 : kBarOfPlayer0];
        if (position > 23)
            return &points[side == 1 ? kTrayOfPlayer1 : kTrayOfPlayer0];
        return &points[side == 1 ? position : 23 - position];
    }
    Point* GetPointByDistance(int distance, PlayerId side);
    const Point* GetPointByDistance(int distance, PlayerId side) const;
    Point& PointAt(int index) { return points[index]; }
    const Point& PointAt(int index) const { return points[index]; }
    int NumPoints() const { return numPoints; }
    void SetPointFromByte(int index, uint8_t byte);
    int32_t GetHits(PlayerId side) const { return side == 1 ? hitsBy1 : hitsBy0; }
    void SetHits(PlayerId side, int32_t count) { (side == 1 ? hitsBy1 : hitsBy0) = count; }
    int32_t GetHitsThisTurn() const { return hitsThisTurn; }
    void ResetHitsThisTurn() { hitsThisTurn = 0; }
    int32_t GetLastError() const { return lastError; }
    void SetLastError(int32_t id) { lastError = id; }
    int32_t Die1Value() const { return dice.Die1Value(); }
    int32_t Die2Value() const { return dice.Die2Value(); }
    Dice& GetDice() { return dice; }
    const Dice& GetDice() const { return dice; }

    // Legality and execution. from and to may be null (no point).
    bool CanMove(const Point* from, const Point* to, PlayerId side, PlayerId colour, bool check);
    bool CanPlayDie(int die, PlayerId colour, PlayerId side);
    bool CanPlayBothDice(PlayerId colour, PlayerId side);
    bool CanPlayDieFrom(PlayerId colour, PlayerId side, int die, int start, int end);
    bool CanMoveAny(PlayerId colour, PlayerId side);
    bool CanMoveAnyForSide(bool flag) { return CanMoveAny(flag ? 1 : 0, flag ? 1 : 0); }
    bool CanMoveCombined(const Point* from, const Point* to, PlayerId side, PlayerId colour);
    // The single-die steps of a combined move, in the order it is played: the die of each.
    struct CombinedRoute
    {
        int steps = 0;
        int dice[4] = {};
    };
    // The route MoveCombined takes: every step legal in turn and spending exactly its die.
    // False when the move is a single step or no such route exists.
    bool FindCombinedRoute(const Point* from, const Point* to, PlayerId side, PlayerId colour,
                           CombinedRoute& route);
    void MoveChecker(Point* from, Point* to, PlayerId side, PlayerId colour, bool animate,
                     BitmapDraw* picture = nullptr);
    void MoveCombined(Point* from, Point* to, PlayerId side, PlayerId colour, bool animate);
    void PlaceChecker(Point* from, Point* to, PlayerId colour, bool animate, BitmapDraw* picture = nullptr);
    void UseDiceForStep(const Point* from, const Point* to, PlayerId colour, PlayerId side);
    // A move as two distances (25 the bar, 0 borne off); false when refused.
    bool ApplyMoveText(const char* text, bool sideFlag);

    // Move search. evaluator may be null in quick mode.
    const MoveSearchResult& FindMoves(MoveEvaluator* evaluator, PlayerId colour, PlayerId side, bool quick);
    const MoveSearchResult& GetSearchResult() const { return searchResult; }
    bool IsLegalPackedMove(PackedMove play, PlayerId colour, PlayerId side) const;

    // Position queries (callers pass side = colour).
    int BarCount(PlayerId side, PlayerId colour) const;
    bool HasCheckerOnBar(PlayerId colour) const { return BarCount(colour, colour) != 0; }
    int TrayCount(PlayerId side, PlayerId colour) const;
    int CheckersInPlay(PlayerId colour) const;
    int BorneOffCount(PlayerId colour) const;
    int ComputeTrayCount(PlayerId side, PlayerId colour) const;
    int FullCount() const;
    int PipCount(PlayerId side, PlayerId colour) const;
    int CrossoverCount(PlayerId side, PlayerId colour) const;
    int CheckersOutsideHome(PlayerId side, PlayerId colour) const;
    int RearmostChecker(PlayerId side, PlayerId colour) const;
    int FrontmostChecker(PlayerId side, PlayerId colour) const;
    int RearmostDistance(PlayerId side, PlayerId colour) const;
    int RearmostHomeChecker(PlayerId side, PlayerId colour) const;
    int HomePointsOccupied(PlayerId side, PlayerId colour) const;
    int HomePointsNotMade(PlayerId side, PlayerId colour) const;
    int BlotCount(PlayerId colour) const;
    int HomeBlotCount(PlayerId side, PlayerId colour) const;
    int PointsOccupied(PlayerId side, PlayerId colour) const;
    int LowPointSpares(PlayerId side, PlayerId colour) const;
    int LongestPrime(PlayerId colour) const;
    int Unevenness(int distance, PlayerId side, PlayerId colour) const;
    bool IsOpenAt(int position, PlayerId side, PlayerId colour) const;
    bool DiceRemain() const { return dice.AnyLeft(); }
    // 0 single game, 1 gammon, 2 backgammon, for the losing side.
    int ResultKind(PlayerId side, PlayerId colour) const;
    const char* ResultName(PlayerId side, PlayerId colour) const;
    // Rolls (of 36) with which the opponent hits a blot of the colour.
    int CountShots(PlayerId colour) const;
    int CountShotsOn(PlayerId opponent, int blotPosition, bool clear) const;
    static void MarkShots(int distance);

    // Text forms. Readers refuse a malformed text as a whole and leave the position.
    const char* GetPointsString();
    const char* GetDiceString() { return dice.ToString(); }
    const char* GetCubeString() { return cube ? cube->ToString() : nullptr; }
    const char* GetDominoesString();
    bool SetFromStrings(const char* pointsText, const char* diceText, const char* cubeText,
                        const char* dominoesText);
    bool SetDominoesString(const char* text);
    // Writes the seven-line text board (339 characters and a terminating zero).
    int WriteText(char* buffer, int size) const;
    static constexpr int kTextBoardLength = 339;
    bool SetFromText(const char* text);
    static void WriteCell(const Point& point, char* cell);
    void ReadCell(int index, const char* cell);
    // The older board document: one key per point ("Point 00" ...), "Dice", "Cube", "Dominoes".
    bool LoadPointsDocument(const char* path);
    bool SavePointsDocument(const char* path);
    void WritePointsDocument(IDF& document);

    // Dice operations with sound and the same-dice rule. A roll is drawn first, then
    // the rattle plays with its pause.
    void RollDice();
    int OpeningRoll();
    bool SetDiceString(const char* text);
    void ToggleDiceSide();
    void HideDice() { dice.HideBoth(); }
    void SetSameDice(bool flag) { sameDiceRule = flag ? 1 : 0; }

    // Dominoes.
    bool IsDominoMode() const { return dominoMode != 0; }
    void SetDominoMode(bool value) { dominoMode = value ? 1 : 0; }
    Dominoes& GetDominoes() { return dominoes; }
    const Dominoes& GetDominoes() const { return dominoes; }
    // withCharacter: a player is dealing (the letter flag is cleared before a text is read).
    void DealDominoes(bool withCharacter, bool draw, const char* text);
    int TakeDomino(int row, int i);
    bool HasDominoesLeft() const { return dominoes.AnyLeft(); }
    void ClearDominoes() { dominoes.Clear(); }
    int GetDomino(int row, int i) const { return dominoes.Get(row, i); }
    int GetDominoChecked(int row, int i) const { return dominoes.GetChecked(row, i); }
    void SetDomino(int row, int i, int code) { dominoes.Set(row, i, code); }
    int32_t DominoRowX(int row) const;
    int DominoAt(int row, int32_t px, int32_t py, bool any) const;
    void DrawDomino(int row, int i);
    void DrawDominoes();
    void ToggleDominoLetter() { dominoes.ToggleLetter(); }

    // Orientation and placement, kept for the layout.
    bool IsReverseOrientation() const { return reverseOrientation != 0; }
    void SetReverseOrientation(bool value) { reverseOrientation = value ? 1 : 0; }
    bool IsFlipped() const { return flipped != 0; }
    void SetFlipped(bool value) { flipped = value ? 1 : 0; }
    bool AreSidesSwapped() const { return sidesSwapped != 0; }
    void SetSidesSwapped(bool value) { sidesSwapped = value ? 1 : 0; }
    // The orientation drawn: the flag inverted when the sides are swapped.
    bool IsReversed() const { return (reverseOrientation != 0) != (sidesSwapped != 0); }

    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t fullWidth = 0;

private:
    void ReadLayout(const char* text, size_t length);
    bool IsLogical() const { return mode == BoardLogical; }
    void StoreSameDice();

    std::array<Point, kPointCount> points;
    int numPoints = kPointCount;
    int32_t lastError = kOk;
    int32_t hitsThisTurn = 0;
    int32_t hitsBy0 = 0;
    int32_t hitsBy1 = 0;
    Dice dice;
    std::unique_ptr<BoardCube> cube;
    // Filled before every read; left uninitialised so that trial copies stay cheap.
    char pointsText[200];
    char dominoesText[64];
    int32_t startVariant = 0;
    BoardRules rules;
    uint8_t dominoMode = 0;
    Dominoes dominoes;
    BoardMode mode = BoardLogical;
    uint8_t reverseOrientation = 1;
    uint8_t flipped = 0;
    uint8_t sidesSwapped = 0;
    BoardPainter* painter = nullptr;
    MoveSearchResult searchResult;
    uint8_t sameDiceRule = 0;
    uint8_t sameDiceTurn = 0;
    int32_t sameDiceValues[2] = {-1, -1};
    TRandomMersenne** generatorHolder = nullptr;
    CubeFactory cubeFactory = nullptr;
};
