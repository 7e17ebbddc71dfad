#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/gamebase.h"

class BackgammonChallengeManager;
class BackgammonDataRepository;
class ChallengeHost;
class BackgammonGame;
class BoardView;
class HTMLView;
class TRandomMersenne;
class View;
namespace platform {
class ButtonGadget;
class Gadget;
} // namespace platform

// The views the root window can show; the names are those of the page links.
enum ViewType : int32_t
{
    WelcomeView = 0,
    NoticeboardView = 1,
    HtmlView = 2,
    BoardViewType = 3,
    ClubView = 4,
    PlayerView = 5,
    HelpView = 6,
    CurrentView = 7,
};

// What the root window keeps of the game's data: the program's data repository (dice
// generator, folders) and the running controller, which the store owns from the moment
// its match starts; the repository is told of it but never deletes it, since a match can
// be replaced from inside the controller's own code.
class GameStore
{
public:
    GameStore();
    ~GameStore();
    GameStore(const GameStore&) = delete;
    GameStore& operator=(const GameStore&) = delete;

    // Makes "SavedGames" and "Temp" under the directory (or the user's data folder when
    // it cannot be written); the text naming what failed, or empty.
    std::string SetBaseDirectory(const std::string& directory);
    std::string GetSavedGamesFolder() const;
    std::string GetTempFolder() const;
    TRandomMersenne** GeneratorHolder();
    BackgammonDataRepository* GetDataRepository() const { return repository.get(); }

    // The running controller, which the repository owns (see its SetCurrentGame).
    BackgammonGame* GetCurrentGame() const;
    void SetCurrentGame(std::unique_ptr<BackgammonGame> game);
    void DropCurrentGame();

private:
    std::unique_ptr<BackgammonDataRepository> repository;
};

// The root window: owns the store, the atlases, the tool-bar buttons and the views;
// performs the cold start, switches the frame's client between views with their
// menus and buttons, keeps the settings bound to "bg.ini", runs the timer and saves
// its state when the program ends.
class Game : public GameBase
{
public:
    static constexpr unsigned kClockTimerId = 104;
    static constexpr int kDefaultMenuId = 60;
    static constexpr const char* kAtlasFileName = "bg16.png";

    Game();
    ~Game() override;

    // ---- start
    bool ColdStart() override;
    void SaveState() override;
    IniBindingList GetSettingsList() override;
    // The program is ending: the current controller is retired while the windows still
    // exist, and the settings texts are brought up to date. Runs once.
    void Shutdown();
    // A save failed (text: what and where). While the program ends the failures are
    // gathered and told together by ReportExitFailures; before that the status bar
    // shows it.
    void SaveFailed(const char* text);
    // One message box naming every save that failed at the end; nothing when all went well.
    void ReportExitFailures();
    // The folder holds the program's pictures (the atlas bitmaps).
    bool HoldsProgramData(const std::string& folder) const;
    // Whether the cold start may make pictures ("bg16.png", else "bg8.png").
    const char* GetAtlasFileName() const { return atlasFileName; }

    // ---- views
    View* GetView(int type) const;
    bool CreateViews();
    void SwitchView(int type);
    static int ViewTypeFromName(const char* name);
    int GetCurrentViewType() const { return currentViewType; }
    void InsertViewGadgets(int type, int oldType);
    void RemoveViewGadgets(int type);
    BoardView* GetBoardView() const { return boardView.get(); }
    HTMLView* GetHtmlView() const { return htmlView.get(); }
    // The command ids of the buttons in the tool bar now, in order.
    std::vector<int> ToolBarCommands() const;

    // ---- timers, pause
    bool StartTimer(unsigned id, uint32_t ms);
    bool StopTimer(unsigned id);
    void Pause();
    void Resume();

    GameStore& GetRepository() { return store; }
    // The challenge series and their progress; null before the cold start.
    BackgammonChallengeManager* GetChallengeManager() const { return challenges.get(); }
    // Starts the named series (asking first when it has progress to lose); true when a
    // match was started.
    bool StartChallenge(const char* name);
    BackgammonGame* GetCurrentGame() const { return store.GetCurrentGame(); }
    void CountMatch() { ++matchCount; }
    int32_t GetMatchCount() const { return matchCount; }
    GraphicsLoader* GetHalfSizeAtlas() const { return halfSizeAtlas.get(); }

    // ---- settings
    const char* GetRulesStyle() const { return rulesStyle.c_str(); }
    void SetRulesStyle(const char* text) { rulesStyle = text ? text : ""; }
    const char* GetPlayerName() const { return playerName.c_str(); }
    void SetPlayerName(const char* text) { playerName = text ? text : ""; }
    const char* GetStatsPlayer1() const { return statsPlayer1.c_str(); }
    void SetStatsPlayer1(const char* text) { statsPlayer1 = text ? text : ""; }
    const char* GetStatsPlayer2() const { return statsPlayer2.c_str(); }
    void SetStatsPlayer2(const char* text) { statsPlayer2 = text ? text : ""; }
    const char* GetChallengeDescription() const { return challengeDescription.c_str(); }
    void SetChallengeDescription(const char* text) { challengeDescription = text ? text : ""; }
    const char* GetHelpHomePage() const { return helpHomePage.c_str(); }
    const char* GetNewsHomePage() const { return newsHomePage.c_str(); }

    // ---- commands (game_commands.cpp) and page links (game_links.cpp)
    bool EvCommand(int id, int notifyCode, platform::Window* control) override;
    bool HasCommand(int id) const override;
    void CmNewMatch();
    void NewMatch(const char* rulesText);
    void CmLoad();
    bool LoadFile(const char* path);
    // A name of one of the three kinds of files the board view loads.
    static bool IsLoadableName(const char* path);
    void CmHelp();
    void CmAbout();
    std::string AboutText() const;
    void CmExit();
    bool ExecuteCommand(const char* command, const char* argument);
    // A match under way would be replaced: true when there is none or the user agrees.
    bool MayReplaceMatch();

    // ---- messages
    void Paint(platform::DC& dc, bool erase, const platform::Rect& rect) override;
    void PaintWelcome(platform::DC& dc);
    void EvSize(unsigned sizeType, const platform::Size& size) override;
    void EvTimer(unsigned timerId) override;
    void EvLButtonDown(unsigned modKeys, const platform::Point& point) override;
    void EvLButtonUp(unsigned modKeys, const platform::Point& point) override;
    void EvRButtonDown(unsigned modKeys, const platform::Point& point) override;
    void EvRButtonUp(unsigned modKeys, const platform::Point& point) override;
    void EvMouseMove(unsigned modKeys, const platform::Point& point) override;
    void EvKeyDown(unsigned key, unsigned repeatCount, unsigned flags) override;
    void ForwardMouseMessage(uint32_t message, const platform::Point& point);

    // The cold start's outcome once it ran (the program-wide flag, reset by tests).
    enum class ColdStartState
    {
        NotRun,
        Running,
        Succeeded,
        Failed,
    };
    static ColdStartState GetColdStartState();
    static void ResetColdStartForTest();

private:
    bool LoadAtlases();
    platform::Window* DialogParent();

    BoardView* CurrentBoardView() const;

    std::unique_ptr<BoardView> boardView;
    std::unique_ptr<HTMLView> htmlView;
    int currentViewType = WelcomeView;
    GameStore store;
    const char* atlasFileName = kAtlasFileName;
    const char* paletteAtlasFileName = "bg8.png";
    std::unique_ptr<GraphicsLoader> halfSizeAtlas;
    std::unique_ptr<ChallengeHost> challengeHost;
    std::unique_ptr<BackgammonChallengeManager> challenges;
    std::map<int, std::unique_ptr<platform::ButtonGadget>> buttons; // those not in the bar
    std::vector<platform::Gadget*> insertedGadgets;                 // what the last insertion put in
    int32_t matchCount = 0;
    bool shutDown = false;
    bool exiting = false; // from the exit save on
    std::vector<std::string> exitFailures;
    bool welcomeShown = false;

    std::string helpHomePage = "help\\index.htm";
    std::string newsHomePage = "help\\index.htm";
    std::string rulesStyle;
    std::string playerName = "Bashful";
    std::string matches = "0";
    std::string statsPlayer1;
    std::string statsPlayer2;
    std::string challengeDescription;
};
