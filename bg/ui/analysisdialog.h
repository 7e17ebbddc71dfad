#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "common/fellawaydialog.h"

class BackgammonGame;
class BgGame;
class Board;
class StaticBoard;

// The kinds of analysis text the game controller writes for the dialogs.
enum AnalysisKind : int32_t
{
    AnalysisGameSummary = 2,     // readable text, then the pip counts (three hex digits each)
    AnalysisCube = 3,            // readable text only
    AnalysisBrowsedPosition = 4, // readable text, a marker and the four position words
    AnalysisPositionReport = 5,  // readable text
    AnalysisGameAndMatch = 6,    // game and match texts, then the chart (four hex digits each)
};

// What the analysis dialogs ask of the game controller, which implements it. The
// dialogs read the texts only through it, so they work before and beside the game.
class AnalysisSource
{
public:
    virtual ~AnalysisSource() = default;

    // The analysis text of that kind; empty when there is none. For the browsed
    // position, index is the record and record the game browsed; for the game and
    // match summary, record is the game summarised and index -1. A null record means
    // the game being played.
    virtual std::string AnalysisText(int32_t kind, int32_t index, BgGame* record) = 0;
    // The record of the game being played, or null.
    virtual BgGame* CurrentGameRecord() const = 0;
    // The board of the game being played, or null.
    virtual Board* GameBoard() const = 0;
    // Steps played so far in the current game.
    virtual int32_t StepCount() const = 0;
    // Whether PlayFromHere is supported at all.
    virtual bool CanPlayFromHere() const { return false; }
    // Makes the current game go on from its record at index: the later records go,
    // the position, the player to move and the turn follow that record. False when
    // the position could not be set (nothing changes then).
    virtual bool PlayFromHere(int32_t index)
    {
        (void)index;
        return false;
    }
};

// The analysis of a game controller. A record other than the current game's is
// browsed on a copy of the board, so that its texts are its own.
class GameAnalysisSource : public AnalysisSource
{
public:
    explicit GameAnalysisSource(BackgammonGame& game) : game(game) {}

    std::string AnalysisText(int32_t kind, int32_t index, BgGame* record) override;
    BgGame* CurrentGameRecord() const override;
    Board* GameBoard() const override;
    int32_t StepCount() const override;
    bool CanPlayFromHere() const override;
    bool PlayFromHere(int32_t index) override;

private:
    BackgammonGame& game;
};

// A copy of the board for a dialog's preview: the position, dice, cube and rules, with
// the orientation and the dominoes the board shows, but nothing drawn or played.
std::unique_ptr<Board> PreviewBoardCopy(Board& board);

// The cube analysis of the current position beside a preview of it.
class BgCubeDialog : public FellawayDialog
{
public:
    static constexpr int kPreviewId = 240;

    // The source and board must outlive the dialog.
    BgCubeDialog(platform::Window* parent, AnalysisSource* source, int32_t resourceId,
                 DialogDescription* description, Board& board);
    ~BgCubeDialog() override;

    void SetupWindow() override;
    void Invalidate(bool erase = true) override;

    StaticBoard* GetPreview() const { return preview; }

private:
    void Refresh();

    AnalysisSource* source;
    std::unique_ptr<Board> copy;
    StaticBoard* preview = nullptr; // child window, deleted with the dialog
};

// Shows "Cube Analysis" (template 605) of the board.
void RunCubeAnalysisDialog(platform::Window* parent, AnalysisSource* source, GraphicsLoader* loader,
                           Board& board);
