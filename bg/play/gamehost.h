#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "bg/board/board.h"
#include "bg/board/cube.h"
#include "bg/board/dice.h"

class BackgammonGame;
class BackgammonRules;
class Character;
class DataRepository;
class TRandomMersenne;

// The game browser that is open, as the controller tells it of changes to the game.
class GameBrowser
{
public:
    virtual ~GameBrowser() = default;
    virtual void Refresh() = 0;
    virtual void SetPositionCount(int32_t count) = 0;
};

// The analysis dialogs the controller opens; their texts come from
// BackgammonGame::GetText.
enum class AnalysisDialog
{
    CubeAnalysis,  // the board, the match and both players
    BoardAnalysis, // the board and both players
    BrowseGame,    // the board and the current game record; registers itself as the open browser
    BrowseMatch,   // the match
    GameSummary,
};

// The string-table texts the game shows; '%' stands for a name. Empty for an id it
// does not know.
const char* StandardMessageText(int32_t id);

// What the game controller needs from the application around it: the status bar,
// the string table, the one-second timer, the repository's generator and folders,
// the board's window, the dialogs and the event loop. The application shell
// implements it; tests use a small scripted one.
class GameHost
{
public:
    static constexpr int kBlitzTimerId = 104;

    virtual ~GameHost() = default;

    // Status bar.
    virtual void SetStatusText(const char* text) = 0;
    // A refusal of the player's input: it shows until the input that holds, and then the
    // text it covered shows again.
    virtual void ShowPassingText(const char* text) { SetStatusText(text); }
    virtual void RestoreStatusText() {}
    virtual void SetIndicatorText(const char* text) = 0;
    virtual std::string MessageText(int32_t id) { return StandardMessageText(id); }

    // The root window's timers; false when the timer could not be started.
    virtual bool StartTimer(int id, uint32_t periodMs) = 0;
    virtual void StopTimer(int id) = 0;

    // The repository: the dice generator, the current seed, the folders. The
    // automatic saves go to the saved-games folder of the data directory.
    virtual TRandomMersenne** GeneratorHolder() = 0;
    virtual void SetCurrentSeed(int32_t seed) = 0;
    virtual std::string SavedGamesFolder() = 0;
    virtual std::string TempFolder() = 0;
    // An automatic save failed; the text says what could not be saved and where.
    virtual void SaveFailed(const char* text) { SetStatusText(text); }
    // Where the file dialogs of the game's files start next time.
    virtual void SetSavedGamesFolder(const std::string& /*folder*/) {}
    virtual DataRepository* Repository() { return nullptr; }
    // Counts a match started (the root window's statistics).
    virtual void CountMatch() {}
    // Counts a roll in the dice statistics.
    virtual void CountRoll(bool /*player2*/, int /*die1*/, int /*die2*/) {}
    // The "Rules"/"Style" setting, or null.
    virtual const char* RulesStyle() { return nullptr; }
    // The noticeboard entry's rules text, or null when there is no entry.
    virtual const char* NoticeboardRules() { return nullptr; }

    // The board's window. AttachBoard is called once the board exists and returns the
    // painter that draws it (null: nothing is drawn); it places dice, cube and dominoes.
    virtual BoardPainter* AttachBoard(Board& board) = 0;
    // Asks for the dice when manual dice rolls are on.
    virtual DicePrompt* GetDicePrompt() { return nullptr; }
    // A cube for the board when the rules bring in doubling.
    virtual std::unique_ptr<Cube> MakeCube(Board& /*board*/) { return std::make_unique<Cube>(); }
    // Lays the board out in the rectangle; called by the controller's resize.
    virtual void LayoutBoard(Board& /*board*/, int32_t /*left*/, int32_t /*top*/, int32_t /*right*/,
                             int32_t /*bottom*/)
    {}
    // Width and height of the board view's client area.
    virtual int32_t ClientWidth() { return 640; }
    virtual int32_t ClientHeight() { return 400; }
    // The stack under the position, or null.
    virtual Point* PointAt(Board& board, int32_t x, int32_t y) = 0;
    virtual void ShowDestinations(Board& /*board*/, const Point* /*from*/, PlayerId /*side*/, bool /*erase*/)
    {}
    virtual BitmapDraw* CounterPicture(Board& /*board*/, PlayerId /*colour*/) { return nullptr; }
    // The checker lifted from the stack follows the mouse, at that stack's checker size;
    // EndDrag puts the background back. ShowDrag draws it again where it is, over a board
    // painted anew.
    virtual void BeginDrag(BitmapDraw* /*picture*/, const Point& /*from*/, int32_t /*x*/, int32_t /*y*/) {}
    virtual void ShowDrag(BitmapDraw* /*picture*/) {}
    virtual void MoveDrag(BitmapDraw* /*picture*/, int32_t /*x*/, int32_t /*y*/) {}
    virtual void EndDrag(BitmapDraw* /*picture*/) {}
    virtual void RedrawCube(Board& /*board*/) {}
    virtual void Repaint() {}
    // Marks the player to move (null: none).
    virtual void SetActivePlayer(Character* /*player*/) {}
    // A player's label: its text, anchor, alignment and whether it is marked. The host
    // remembers what it drew so that an erase covers exactly that box.
    virtual void DrawLabel(const Character& /*player*/, const std::string& /*text*/, int32_t /*x*/,
                           int32_t /*y*/, bool /*rightAligned*/, bool /*marked*/)
    {}
    virtual void EraseLabel(const Character& /*player*/) {}

    // Dialogs.
    virtual CubeResponse AskCubeOffer(const char* text, bool withBeaver) = 0;
    // The resignation dialog: 1 single game, 2 gammon, 3 backgammon, 0 cancelled.
    virtual int AskResign(const char* question) = 0;
    virtual bool AskYesNo(const char* caption, const char* text) = 0;
    virtual void ShowMessageBox(const char* caption, const char* text, const char* picture, int variant) = 0;
    virtual void ShowMatchSummary(BackgammonGame& game, const char* caption, const char* text) = 0;
    // The match-type dialog on the rules, editable; false when cancelled.
    virtual bool AskMatchType(BackgammonRules& /*rules*/) { return true; }
    virtual void ShowRulesDialog(const BackgammonRules& /*rules*/, bool /*readOnly*/) {}
    // The match-type dialog on the rules, read-only.
    virtual void ShowMatchType(const BackgammonRules& /*rules*/) {}
    // The style dialog; true when the rules were changed.
    virtual bool EditStyle(BackgammonRules& /*rules*/) { return false; }
    virtual void Warning(const char* text) = 0;
    // A file the user chose could not be used: a warning that shows its icon.
    virtual void FileWarning(const char* text) { Warning(text); }
    // Runs the dialog modally with that caption.
    virtual void ShowAnalysisDialog(BackgammonGame& /*game*/, AnalysisDialog /*dialog*/,
                                    const char* /*caption*/)
    {}
    // The dice analysis with the host's dice statistics; seed is the current game's.
    virtual void ShowDiceStats(BackgammonGame& /*game*/, int32_t /*seed*/) {}

    // The hint: a line between two checker slots (drawing it again takes it off), and
    // the frame's hint field.
    virtual void DrawHintLine(Board& /*board*/, PlayerId /*side*/, int /*fromPosition*/, int /*fromSlot*/,
                              int /*toPosition*/, int /*toSlot*/)
    {}
    virtual void SetHintText(const char* text) { SetStatusText(text); }

    // The board view's new-match command: asks for the rules and starts a new
    // controller. Called when a match has ended; the host runs it from the event loop.
    virtual void StartNextMatch(BackgammonGame& finished) = 0;
    // A finished challenge match (its record already finished): true when the challenge
    // has taken over (scored it, then announces its next match or, after the last one,
    // offers the choice of a series); no summary and no next game then.
    virtual bool ChallengeMatchFinished(BackgammonGame& /*game*/, int32_t /*localPoints*/,
                                        int32_t /*opponentPoints*/)
    {
        return false;
    }
    // Whether the controller is still the repository's current game.
    virtual bool IsCurrent(const BackgammonGame& game) = 0;

    // Event loop: dispatch what waits, run a closure later from the loop, and whether
    // the program is closing.
    virtual void PumpMessages() = 0;
    virtual void Post(std::function<void()> closure) = 0;
    virtual bool QuitPending() { return false; }
};
