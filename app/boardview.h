#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "app/view.h"
#include "bg/board/dice.h"
#include "bg/play/gamehost.h"
#include "platform/gdi.h"

class BackgammonChallengeManager;
class BackgammonGame;
class BackgammonRules;
class Board;
class BoardDrawer;
class Character;
class DiceStats;
class NoticeboardEntry;

// The board window: starts matches, holds the running game (the root window's store
// owns it), passes mouse input and the board menus' commands to it, paints the board
// and the background around it, and serves the controller as its host.
class BoardView : public View, public GameHost, public DicePrompt
{
public:
    static constexpr int kBoardMenuId = 10;
    static constexpr int kEditorMenuId = 90;

    BoardView(Game* parent, GraphicsLoader* atlas);
    ~BoardView() override;

    // ---- matches
    void CmNewMatch();
    void NewMatch(const char* rulesText);
    void StartMatch(bool startPlaying);
    BackgammonGame* EnsureGame();
    // Into the current game, or a default match made for it; false when it failed (the
    // game told the user why).
    bool LoadMatch(const char* path);
    bool LoadGame(const char* path);
    bool LoadBoard(const char* path);
    void UpdateTitle();
    void CmStartChallenge();
    void CmNextChallengeMatch();
    void CmAbandonChallenge();
    void SetGamePaused(bool paused);
    void TimerTick(unsigned id);
    // The controller is going away (retired by the store): forget every pointer into it.
    void ForgetGame();
    BackgammonGame* GetCurrentGame() const { return currentGame; }
    Board* GetBoard() const { return board; }
    BoardDrawer* GetDrawer() const { return drawer.get(); }
    bool IsEditorMode() const { return editorMode; }
    const std::string& GetRulesText() const { return rulesText; }
    // The view's own entry: the rules of the next match (null before the first).
    const NoticeboardEntry* GetEntry() const { return entry.get(); }
    int32_t GetGameNumber() const { return gameNumber; }
    // The dice statistics' two save texts.
    std::string GetStatsPlayer1() const;
    std::string GetStatsPlayer2() const;
    DiceStats* GetDiceStats() const { return diceStats.get(); }

    // ---- the view
    void Paint(platform::DC& dc, bool erase, const platform::Rect& rect) override;
    bool EraseBackground(platform::DC& dc) override;
    void EvSize(unsigned sizeType, const platform::Size& size) override;
    void EvLButtonDown(unsigned modKeys, const platform::Point& point) override;
    void EvLButtonUp(unsigned modKeys, const platform::Point& point) override;
    void EvMouseMove(unsigned modKeys, const platform::Point& point) override;
    int UpdateDescription() override;
    const char* GetMenuNames() const override { return "Game Analyse Options Help"; }
    int GetMenuCount() const override { return 4; }
    // The editor keeps its own menu through view switches.
    int GetMenuId() const override { return editorMode ? kEditorMenuId : kBoardMenuId; }
    bool CanShow() const override { return currentGame != nullptr; }

    bool EvCommand(int id, int notifyCode, platform::Window* control) override;
    bool EvCommandEnable(platform::CommandEnabler& ce) override;
    bool HasCommand(int id) const override;

    // ---- what the controller asks of its window
    void SetStatusText(const char* text) override;
    void SetIndicatorText(const char* text) override;
    std::string MessageText(int32_t id) override;
    bool StartTimer(int id, uint32_t periodMs) override;
    void StopTimer(int id) override;
    TRandomMersenne** GeneratorHolder() override;
    void SetCurrentSeed(int32_t seed) override { currentSeed = seed; }
    void SaveFailed(const char* text) override;
    std::string SavedGamesFolder() override;
    std::string TempFolder() override;
    void CountMatch() override;
    void CountRoll(bool player2, int die1, int die2) override;
    DataRepository* Repository() override;
    const char* RulesStyle() override;
    const char* NoticeboardRules() override;
    BoardPainter* AttachBoard(Board& board) override;
    DicePrompt* GetDicePrompt() override { return this; }
    void LayoutBoard(Board& board, int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    int32_t ClientWidth() override;
    int32_t ClientHeight() override;
    Point* PointAt(Board& board, int32_t x, int32_t y) override;
    void ShowDestinations(Board& board, const Point* from, PlayerId side, bool erase) override;
    BitmapDraw* CounterPicture(Board& board, PlayerId colour) override;
    void BeginDrag(BitmapDraw* picture, const Point& from, int32_t x, int32_t y) override;
    void ShowDrag(BitmapDraw* picture) override;
    void MoveDrag(BitmapDraw* picture, int32_t x, int32_t y) override;
    void EndDrag(BitmapDraw* picture) override;
    void RedrawCube(Board& board) override;
    void Repaint() override;
    void DrawLabel(const Character& player, const std::string& text, int32_t x, int32_t y, bool rightAligned,
                   bool marked) override;
    void EraseLabel(const Character& player) override;
    CubeResponse AskCubeOffer(const char* text, bool withBeaver) override;
    int AskResign(const char* question) override;
    bool AskYesNo(const char* caption, const char* text) override;
    void ShowMessageBox(const char* caption, const char* text, const char* picture, int variant) override;
    void ShowMatchSummary(BackgammonGame& game, const char* caption, const char* text) override;
    bool AskMatchType(BackgammonRules& rules) override;
    void ShowRulesDialog(const BackgammonRules& rules, bool readOnly) override;
    void ShowMatchType(const BackgammonRules& rules) override;
    bool EditStyle(BackgammonRules& rules) override;
    void Warning(const char* text) override;
    void FileWarning(const char* text) override;
    void ShowAnalysisDialog(BackgammonGame& game, AnalysisDialog dialog, const char* caption) override;
    void ShowDiceStats(BackgammonGame& game, int32_t seed) override;
    bool ChallengeMatchFinished(BackgammonGame& finished, int32_t localPoints,
                                int32_t opponentPoints) override;
    void DrawHintLine(Board& board, PlayerId side, int fromPosition, int fromSlot, int toPosition,
                      int toSlot) override;
    void StartNextMatch(BackgammonGame& finished) override;
    bool IsCurrent(const BackgammonGame& game) override;
    void Shown() override;
    void Hidden() override;
    void ShowPassingText(const char* text) override;
    void RestoreStatusText() override;
    void PumpMessages() override;
    void Post(std::function<void()> closure) override;
    bool QuitPending() override;

    // Manual dice rolls.
    bool AskForDice(const char* caption, const char* text, int maxLength, std::string& answer) override;

    // The rules a new match of the new-match dialog starts from: the entry's, the last
    // rules text, or the defaults with player 1 from the settings; never those of a
    // challenge match, which only the challenge commands start.
    BackgammonRules RulesForNewMatch() const;
    // "-" stands for a style with every option off, so that it survives being stored.
    static std::string StyleSetting(const char* styleString);

private:
    struct Label
    {
        platform::Rect box;
        bool drawn = false;
    };

    platform::Window* DialogParent();
    GraphicsLoader* Atlas() const { return GetGraphics(); }
    void PaintBackgroundAround(const platform::Rect& boardRect);
    platform::Rect BoardRect() const;
    void AfterMatchLoaded();
    BackgammonChallengeManager* Challenges() const;
    void EditorOn();
    void EditorOff();

    Board* board = nullptr;
    BackgammonGame* currentGame = nullptr; // not owned: the store owns it
    std::string rulesText;
    std::unique_ptr<NoticeboardEntry> entry;
    bool editorMode = false;
    int32_t gameNumber = 0;
    int32_t currentSeed = 0;
    std::unique_ptr<DiceStats> diceStats;
    std::unique_ptr<BoardDrawer> drawer;
    std::map<const Character*, Label> labels;
    // The game's last status text and pip counts, shown again when the board is.
    std::string savedStatus;
    std::string savedIndicator;
};
