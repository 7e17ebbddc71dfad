#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/view.h"
#include "common/record.h"
#include "html/generatedpages.h"
#include "html/linkhost.h"

class Game;
class GraphicsLoader;
class HTMLInput;
class HTMLOutput;

// What the browser view asks of the root window: its "#*" commands, the Play and About
// commands, the status bar, and (as ReportHost) the folders and facts the generated
// pages need.
class HTMLViewHost : public ReportHost
{
public:
    // A "#*" link's command word and its argument (null when none).
    virtual LinkHost::CommandResult ExecuteCommand(const char* command, const char* argument) = 0;
    // Command 110: the board view when it can be shown, else a new match.
    virtual void Play() = 0;
    // Command 601.
    virtual void CmAbout() = 0;
    virtual void SetStatusText(const char* text) = 0;
};

// The root window's services as the browser view needs them.
class GameViewHost : public HTMLViewHost
{
public:
    explicit GameViewHost(Game* game) : game(game) {}

    std::optional<std::string> ProgramDirectory() const override;
    std::string TempDirectory() const override;
    std::string PlayerName() const override;
    bool IsGameUnderway() const override;
    std::string CurrentChallengeName() const override;
    std::string ChallengeBlockHtml() override;
    std::vector<std::string> BrowsableFolders() const override;
    LinkHost::CommandResult ExecuteCommand(const char* command, const char* argument) override;
    void Play() override;
    void CmAbout() override;
    void SetStatusText(const char* text) override;

private:
    Game* game; // not owned
};

// The program's built-in browser: loads a page file or a generated report, lays it out
// into the back buffer, follows links and keeps the history of pages shown.
class HTMLView : public View, public LinkHost
{
public:
    // Navigate's codes.
    enum NavigateCode
    {
        NavigateHome = 1,
        NavigateBack = 2,
        NavigateForward = 3,
        NavigateReload = 4,
    };

    enum Command
    {
        CmPlay = 110,
        CmForward = 113,
        CmBack = 114,
        CmIndex = 115,
        CmRefresh = 116,
        CmAboutId = 601,
        CmHelpIndex = 602,
        CmSaveHtml = 703,
    };

    static constexpr int kMenuId = 80;
    static constexpr int kMaxPageBytes = 2000000;
    static constexpr int kMaxPageHeight = 16384;
    static constexpr int kHistoryEntries = 50;

    // A view of the root window, which also provides its services. The home pages are copied.
    HTMLView(Game* parent, GraphicsLoader* atlas, const char* newsHomePage, const char* helpHomePage);
    // The services from elsewhere (not owned); parent may be null.
    HTMLView(Game* parent, HTMLViewHost* host, GraphicsLoader* atlas, const char* newsHomePage,
             const char* helpHomePage);
    ~HTMLView() override;

    // Loads a page file, or builds and shows the report of a "?" address. A relative
    // address joins the base directory, else the program directory. The history gets
    // the address only once the page is shown. False (after saying why) when it is not.
    bool LoadPage(const char* path, bool relative, bool addToHistory, bool force, bool setDirectory);
    // Installs a page text: a new input for it, laid out at the next paint.
    bool SetPage(const char* text, const char* path, const char* imageDirectory);
    void Reload();
    using View::Navigate;
    void Navigate(int what);
    void ShowNews();
    void ShowHelp();
    const char* HomePage() const;

    // "Browsing" and the page's title or path, also shown in the status bar.
    int UpdateDescription() override;
    void Shown() override;
    void Refresh() override {}
    int GetMenuId() const override { return kMenuId; }

    // Command 703: the page text saved under a name the user chooses.
    void CmSaveHtmlAs();

    // ---- window messages
    void SetupWindow() override;
    void Paint(platform::DC& dc, bool erase, const platform::Rect& rect) override;
    void EvSize(unsigned sizeType, const platform::Size& size) override;
    // The page draws its rows when they are shown: nothing to clear now.
    void ClearBackBuffer() override;
    void EvLButtonUp(unsigned modKeys, const platform::Point& point) override;
    void EvRButtonDown(unsigned modKeys, const platform::Point& point) override;
    void EvMouseMove(unsigned modKeys, const platform::Point& point) override;
    bool EvCommand(int id, int notifyCode, platform::Window* control) override;
    bool EvCommandEnable(platform::CommandEnabler& ce) override;
    bool HasCommand(int id) const override;

    // ---- LinkHost, for the links of the page shown
    bool LoadPage(const char* address, bool relative) override;
    void ScrollTo(int y) override;
    CommandResult ExecuteCommand(const char* command, const char* argument) override;
    void ShowHtmlError(const char* text) override;

    // ---- state, read by the root window and the tests
    const RecentTextList& GetHistory() const { return history; }
    const HTMLInput* GetInput() const { return input.get(); }
    const HTMLOutput* GetOutput() const { return output.get(); }
    HTMLOutput* GetOutput() { return output.get(); }
    const char* GetBaseDirectory() const { return baseDirectory ? baseDirectory->c_str() : nullptr; }
    const std::string& GetPageText() const { return pageText; }
    bool IsLaidOut() const { return laidOut; }
    int GetMode() const { return mode; }

    HTMLViewHost* host; // not owned

private:
    // The address with its base: the base directory for a relative one, the program
    // directory for one that is still not absolute. Reports stay as they are.
    std::string FullPath(const char* path, bool relative) const;
    // Reads a whole page file; false (after saying why) when it is missing, empty or too long.
    bool ReadPage(const std::string& fullPath, const char* pagePath, std::string& text);
    void LayOut();
    void LayOutUnbuffered();
    // One pass over the page's tokens; stops at the bottom when toBottom.
    void RunLayout(bool resetScroll, bool toBottom);
    // A page too large to draw: dropped, and the user told once the paint is over.
    void DropPage(const char* why);
    // Draws the rows of the page that the window shows and that are not drawn yet.
    void DrawShownRows();
    void SetLinkCursor(bool overLink);

    std::unique_ptr<GameViewHost> ownHost;
    std::string pageText;
    std::optional<std::string> baseDirectory;
    std::string helpHomePage;
    std::string newsHomePage;
    int startPosition = 0;
    std::unique_ptr<HTMLInput> input;
    std::unique_ptr<HTMLOutput> output;
    bool laidOut = false;
    int mode = 0;
    int previousMode = 0;
    RecentTextList history;
    bool resetScrollOnLayout = true;
    bool linkCursorShown = false;
    // Bands of the back buffer drawn from the layout since it was made or cleared.
    static constexpr int kBandRows = 256;
    std::vector<bool> drawnBands;
};
