/*
 * Runs the root window from its first paint to shutdown. While no view is current, Paint falls
 * through to PaintWelcome, which calls Start and, once the cold start has succeeded, switches to
 * the page view. ColdStart prepares the folders, atlases and challenges, and CreateViews refuses
 * to work before it has succeeded. After that GetView resolves the current view, and painting,
 * mouse and key input are handed to it. Tool-bar buttons move between the buttons map and the
 * frame's bar as views change. At the end the controller goes first, then the views, then the
 * atlases they draw from.
 */
#include "app/game.h"

#include <cstdlib>

#include "app/app.h"
#include "app/appframe.h"
#include "app/bgdatarepository.h"
#include "app/boardview.h"
#include "app/htmlview.h"
#include "bg/play/backgammongame.h"
#include "bg/play/challenge.h"
#include "bg/play/character.h"
#include "bg/records/bgmatch.h"
#include "bg/ui/challengedialog.h"
#include "common/filehelpers.h"
#include "common/fscroller.h"
#include "common/graphics.h"
#include "common/random.h"
#include "common/remotedebugger.h"
#include "common/syshelpers.h"
#include "platform/cursor.h"
#include "platform/dc.h"
#include "platform/files.h"
#include "platform/frame.h"
#include "platform/messagebox.h"
#include "resources/atlas_table.h"
#include "resources/toolbar.h"

namespace {

// Belongs to the process, not to a Game object: constructing or destroying a Game leaves it alone,
// so a second Game in the same process finds the first one's outcome until ResetColdStartForTest.
Game::ColdStartState coldStartState = Game::ColdStartState::NotRun;
// SetSounds keeps the caller's text.
std::string soundDirectory;

void Trace(const char* text)
{
    if (RemoteDebugger* channel = GetTraceChannel())
        channel->SendLine(text);
}

// Every frame of a piece is added under the same name, in table order, so a piece with three
// frames becomes three rectangles sharing one name.
void AddPieces(GraphicsLoader& atlas, std::span<const AtlasPiece> pieces)
{
    for (const AtlasPiece& piece : pieces)
        for (int frame = 0; frame < piece.frameCount; ++frame)
            atlas.AddRect(piece.name, piece.frames[frame].x, piece.frames[frame].y, piece.frames[frame].width,
                          piece.frames[frame].height);
}

// What the challenges ask of the program: its Temp folder and the choice dialog.
class RootChallengeHost : public ChallengeHost
{
public:
    // Keeps a bare reference, so the Game must outlive the host; Game owns the host and resets it
    // in its destructor.
    explicit RootChallengeHost(Game& game) : game(game) {}
    std::string TempFolder() const override { return game.GetRepository().GetTempFolder(); }
    int32_t ChooseChallenge(platform::Window* parent, const BackgammonChallengeManager& manager) override
    {
        return RunChooseChallengeDialog(parent, manager);
    }

private:
    Game& game;
};

} // namespace

// ---- the store ---------------------------------------------------------------------

GameStore::GameStore() : repository(std::make_unique<BackgammonDataRepository>()) {}

GameStore::~GameStore() = default;

// The result is the failure text, not a status: an empty string means the folders are ready.
std::string GameStore::SetBaseDirectory(const std::string& directory)
{
    repository->SetBaseDirectory(directory.c_str());
    return repository->FolderFailureText();
}

// A null folder becomes an empty string, since building a std::string from a null pointer is
// undefined.
std::string GameStore::GetSavedGamesFolder() const
{
    const char* folder = repository->GetSavedGamesDirectory();
    return folder ? folder : "";
}

std::string GameStore::GetTempFolder() const
{
    const char* folder = repository->GetTempDirectory();
    return folder ? folder : "";
}

TRandomMersenne** GameStore::GeneratorHolder()
{
    return repository->GeneratorHolder();
}

BackgammonGame* GameStore::GetCurrentGame() const
{
    return repository->GetCurrentGame();
}

// Ownership passes on to the repository; the caller's pointer is empty afterwards.
void GameStore::SetCurrentGame(std::unique_ptr<BackgammonGame> game)
{
    repository->SetCurrentGame(std::move(game));
}

void GameStore::DropCurrentGame()
{
    repository->DropCurrentGame();
}

// ---- the root window ---------------------------------------------------------------

Game::Game()
{
    Trace("-----------------------------");
    Trace("Backgammon springs into life!");
    Trace("-----------------------------");
    title = "Varnley Backgammon";
    iniFileName = "bg.ini";
    helpFileName = "bg.hlp";
    // The buttons start out in the map, keyed by command id, and wait there until
    // InsertViewGadgets moves them into the bar. Two resources with the same id would leave just
    // the later button.
    for (const ToolbarButtonResource& button : ToolbarButtons())
        buttons[button.commandId] =
            std::make_unique<platform::ButtonGadget>(GetToolbarBitmap(button.bitmapId), button.commandId);
    clearColour = platform::Color(kAtlasBackgroundColour);
    SetBkgndColor(platform::Color(kAtlasBackgroundColour));
    store.GetDataRepository()->SetTitle(title);
    Trace("ctor.");
}

Game::~Game()
{
    Trace("~Game():");
    // Nothing may draw from here on: the controller goes before the views and atlases.
    store.DropCurrentGame();
    // The repository was given a bare pointer to the manager in ColdStart, so it is cleared before
    // the manager is destroyed below.
    if (store.GetDataRepository())
        store.GetDataRepository()->SetChallengeManager(nullptr);
    if (boardView)
        boardView->ForgetGame();
    htmlView.reset();
    boardView.reset();
    buttons.clear();
    // Detaches the window from the main atlas before that atlas is freed two lines further down.
    SetGraphics(nullptr, false);
    halfSizeAtlas.reset();
    mainAtlas.reset();
    // The manager was built with a bare pointer to the host, so it has to go before the host does.
    challenges.reset();
    challengeHost.reset();
}

Game::ColdStartState Game::GetColdStartState()
{
    return coldStartState;
}

void Game::ResetColdStartForTest()
{
    coldStartState = ColdStartState::NotRun;
}

bool Game::ColdStart()
{
    // The flag records the outcome: a repaint inside the failure box finds it.
    if (coldStartState == ColdStartState::Succeeded)
        return true;
    // A nested call during the run and a call after a failure both get false, so the work below is
    // not repeated until the flag is reset.
    if (coldStartState == ColdStartState::Running || coldStartState == ColdStartState::Failed)
        return false;
    // Set before any work, because the warning boxes below can cause a repaint that comes back
    // here.
    coldStartState = ColdStartState::Running;
    Trace("ColdStart():");
    GameBase::ColdStart();

    const std::string dataPath = frame ? frame->GetDataPath() : platform::CurrentDirectory();
    soundDirectory = dataPath;
    ::SetSounds(soundDirectory.c_str(), kSoundTable);
    ::SeedRandom(false);
    clearColour = platform::Color(kAtlasBackgroundColour);
    SetImageDirectory(dataPath.c_str());

    // A folder that cannot be made is told once; every save reports its own failure.
    if (const std::string failure = store.SetBaseDirectory(dataPath); !failure.empty())
        ::Warning(failure.c_str());
    // What a kill in the middle of a save left behind.
    platform::RemoveStaleTemporaryFiles(store.GetSavedGamesFolder());
    // Both clean-ups need SetBaseDirectory to have run, since it decides where these folders are.
    platform::RemoveStaleTemporaryFiles(store.GetTempFolder());

    // Without a picture nothing can be drawn, so this is the one problem here that ends the start;
    // a folder failure above only warns.
    if (!LoadAtlases()) {
        ::Warning("Invalid main bitmap!");
        coldStartState = ColdStartState::Failed;
        return false;
    }
    if (application)
        application->SetGraphics(mainAtlas.get());
    // The second argument is not used for anything: removal goes by the list of inserted gadgets,
    // which is empty on this first call.
    InsertViewGadgets(WelcomeView, CurrentView);
    // The host must exist before the manager that is handed its address. LoadText then takes
    // challengeDescription as it stands, so the settings have to be read in before this point for
    // saved progress to count.
    challengeHost = std::make_unique<RootChallengeHost>(*this);
    challenges = std::make_unique<BackgammonChallengeManager>(challengeHost.get());
    // A damaged progress text is refused whole; the series then start afresh.
    challenges->LoadText(challengeDescription.c_str());
    if (BackgammonDataRepository* repository = store.GetDataRepository()) {
        repository->SetChallengeManager(challenges.get());
        repository->startingUp = false;
        repository->SetFrame(frame);
        repository->SetDataDirectory(dataPath.c_str());
    }
    Trace("ColdStart():");
    // Set last, so that CreateViews and PaintWelcome see success only when the atlases, challenges
    // and repository are all in place.
    coldStartState = ColdStartState::Succeeded;
    return true;
}

bool Game::LoadAtlases()
{
    std::shared_ptr<platform::Bitmap> bitmap;
    // At a depth of 16 the first file is tried and the palette file is the fallback; at 8 the
    // palette file is the only candidate.
    if (displayDepth > 8)
        bitmap = GetSharedBitmap(atlasFileName);
    if (!bitmap)
        bitmap = GetSharedBitmap(paletteAtlasFileName);
    if (!bitmap)
        return false;
    mainAtlas = std::make_unique<GraphicsLoader>();
    mainAtlas->SetBitmap(bitmap);
    mainAtlas->SetPalette(palette);
    SetGraphics(mainAtlas.get(), false);
    // Pieces are added by hand only when the atlas has no chunks yet. The half-size atlas cuts its
    // own pieces from the same shared bitmap and is made only in this branch, so it can stay null.
    if (mainAtlas->ChunkCount() == 0) {
        AddPieces(*mainAtlas, MainAtlasPieces());
        mainAtlas->AddColour(kAtlasBackgroundColourName, platform::Color(kAtlasBackgroundColour));
        halfSizeAtlas = std::make_unique<GraphicsLoader>();
        halfSizeAtlas->SetBitmap(bitmap);
        halfSizeAtlas->SetPalette(palette);
        AddPieces(*halfSizeAtlas, HalfAtlasPieces());
    }
    return true;
}

// The bindings hold the addresses of this object's strings, so the list must not be used after the
// Game is gone.
IniBindingList Game::GetSettingsList()
{
    return {
        IniBinding::ForText("Online", "BrowserHelpHomePage", &helpHomePage),
        IniBinding::ForText("Online", "BrowserNewsHomePage", &newsHomePage),
        IniBinding::ForText("Rules", "Style", &rulesStyle),
        IniBinding::ForText("General", "PlayerName", &playerName),
        IniBinding::ForText("General", "Matches", &matches),
        IniBinding::ForText("Stats", "Player1", &statsPlayer1),
        IniBinding::ForText("Stats", "Player2", &statsPlayer2),
        IniBinding::ForText("Challenge", "Description", &challengeDescription),
    };
}

// Setting exiting first sends any failure below to the list for ReportExitFailures instead of the
// status bar. The controller is left running here; Shutdown is what drops it.
void Game::SaveState()
{
    exiting = true;
    BackgammonGame* current = store.GetCurrentGame();
    // The match gets the controller's present rules before it is written, so the file carries the
    // rules in force.
    if (current && current->GetMatch())
        current->GetMatch()->SetRules(current->GetRules().GetRulesString());
    if (current && current->GetMatch() && current->IsPlaying()) {
        const std::string path = store.GetTempFolder() + "/CurrentGame.bgm";
        const Character* toMove = current->PlayerToMove();
        if (!current->GetMatch()->SaveFile(path.c_str(), current->GetGameRecord(),
                                           toMove ? toMove->GetName() : nullptr))
            SaveFailed(("The match in progress could not be saved as \"" + path + "\".").c_str());
    }
    // Copies the board's statistics into the strings bound by GetSettingsList, which do not follow
    // the board by themselves.
    if (boardView) {
        SetStatsPlayer1(boardView->GetStatsPlayer1().c_str());
        SetStatsPlayer2(boardView->GetStatsPlayer2().c_str());
    }
    if (challenges)
        SetChallengeDescription(challenges->SaveText().c_str());
}

// Stops the clock, makes the board forget the game, and only then drops the controller. The
// statistics and challenge texts are read afterwards so that they include whatever the drop
// changed.
void Game::Shutdown()
{
    if (shutDown)
        return;
    shutDown = true;
    exiting = true;
    KillTimer(kClockTimerId);
    // The controller's automatic save runs while its board and windows still exist.
    if (boardView)
        boardView->ForgetGame();
    store.DropCurrentGame();
    if (boardView) {
        SetStatsPlayer1(boardView->GetStatsPlayer1().c_str());
        SetStatsPlayer2(boardView->GetStatsPlayer2().c_str());
    }
    // The finished match may have scored for a series.
    if (challenges)
        SetChallengeDescription(challenges->SaveText().c_str());
}

void Game::SaveFailed(const char* text)
{
    if (!text)
        return;
    if (exiting)
        exitFailures.push_back(text);
    else
        SetStatusText(text);
}

void Game::ReportExitFailures()
{
    if (exitFailures.empty())
        return;
    // The heading ends in a newline and each failure begins with one, so a blank line separates
    // the heading from the first failure.
    std::string text = "Not everything could be saved:\n";
    for (const std::string& failure : exitFailures)
        text += "\n" + failure;
    // Emptied before the box opens, so a second call meanwhile has nothing to tell again.
    exitFailures.clear();
    ::Warning(text.c_str());
}

// Either atlas file is enough, matching the fallback in LoadAtlases.
bool Game::HoldsProgramData(const std::string& folder) const
{
    if (folder.empty())
        return false;
    return platform::FileExists(PathIn(folder, atlasFileName)) ||
           platform::FileExists(PathIn(folder, paletteAtlasFileName));
}

// ---- views -------------------------------------------------------------------------

View* Game::GetView(int type) const
{
    if (type == CurrentView)
        type = currentViewType;
    switch (type) {
    case BoardViewType:
        return boardView.get();
    // Both types share one window, which is why SwitchView can find the same view on both sides of
    // a switch. Types without a window of their own, such as WelcomeView, give null.
    case HtmlView:
    case HelpView:
        return htmlView.get();
    default:
        return nullptr;
    }
}

bool Game::CreateViews()
{
    // Views draw from the atlas: none are made before a successful start.
    if (coldStartState != ColdStartState::Succeeded)
        return false;
    if (!boardView)
        boardView = std::make_unique<BoardView>(this, mainAtlas.get());
    if (!htmlView) {
        htmlView =
            std::make_unique<HTMLView>(this, mainAtlas.get(), newsHomePage.c_str(), helpHomePage.c_str());
        htmlView->halfSizeAtlas = halfSizeAtlas.get();
        htmlView->LoadPage(helpHomePage.c_str(), false, true, false, true);
    }
    return true;
}

void Game::SwitchView(int type)
{
    // Comes before the early return, so even a call that changes nothing creates missing views
    // once the cold start has succeeded.
    if (!boardView || !htmlView)
        CreateViews();
    if (type == currentViewType || type == CurrentView)
        return;
    View* oldView = GetView(currentViewType);
    View* newView = GetView(type);
    // Going from HtmlView (2) to HelpView (6) finds the same window: the type is recorded and the
    // page refreshed, with no hiding, menu change or new buttons.
    if (oldView == newView) {
        currentViewType = type;
        if (newView)
            newView->Refresh();
        return;
    }
    // A refusal comes before any state is touched, so the old view stays current and visible.
    if (!newView || !newView->CanShow())
        return;
    const int previous = currentViewType;
    // From here GetView(CurrentView) answers with the new view, so messages arriving during the
    // swap go there. The old view was looked up beforehand for this reason.
    currentViewType = type;
    if (oldView && oldView->IsCreated())
        oldView->ShowWindow(platform::sw::Hide);
    if (oldView)
        oldView->Hidden();
    newView->Invalidate(true);
    if (frame) {
        frame->AssignMenu(newView->GetMenuId());
        frame->SetClientWindow(newView);
    }
    SetCursor(platform::Cursor(platform::Cursor::Standard::Arrow));
    InsertViewGadgets(type, previous);
    newView->Shown();
    if (type == HtmlView && htmlView)
        htmlView->Reload();
}

// The index found is the ViewType value, so the table must keep the order of that enum: "Board"
// gives 3. Null and unknown names give CurrentView, which SwitchView treats as no change.
int Game::ViewTypeFromName(const char* name)
{
    static constexpr const char* kNames[] = {"welcome", "noticeboard", "html", "board",
                                             "club",    "player",      "help"};
    if (!name)
        return CurrentView;
    for (int i = 0; i < 7; ++i) {
        const char* a = kNames[i];
        const char* b = name;
        while (*a && *b &&
               std::tolower(static_cast<unsigned char>(*a)) == std::tolower(static_cast<unsigned char>(*b))) {
            ++a;
            ++b;
        }
        // Equal only if both strings ended together; "boar" stops while the table's "board" still
        // has a letter left.
        if (!*a && !*b)
            return i;
    }
    return CurrentView;
}

void Game::RemoveViewGadgets(int)
{
    if (!frame)
        return;
    platform::ToolBar& bar = frame->GetToolBar();
    // Exactly what the last insertion put in, whatever type it was for.
    for (platform::Gadget* gadget : insertedGadgets) {
        // The bar hands ownership back; null means it no longer held the gadget, so there is
        // nothing to keep.
        std::unique_ptr<platform::Gadget> removed = bar.Remove(gadget);
        if (!removed)
            continue;
        // Buttons return to the map for later reuse. Anything else, such as the separator, is
        // destroyed with removed at the end of the pass.
        if (auto* button = dynamic_cast<platform::ButtonGadget*>(removed.get())) {
            const int id = button->GetCommandId();
            removed.release();
            buttons[id].reset(button);
        }
    }
    insertedGadgets.clear();
}

void Game::InsertViewGadgets(int type, int oldType)
{
    if (!frame)
        return;
    RemoveViewGadgets(oldType);
    // The frame's own separator makes way for the first set.
    frame->TakeStartSeparator();
    platform::ToolBar& bar = frame->GetToolBar();
    // Help is shown in the page view and gets that view's buttons.
    const int buttonsOf = type == HelpView ? HtmlView : type;
    for (const ToolbarButtonResource& resource : ToolbarButtonsForViewType(buttonsOf)) {
        auto found = buttons.find(resource.commandId);
        if (found == buttons.end() || !found->second)
            continue;
        // The bar now owns the button and the list keeps a bare pointer for finding it again. The
        // emptied map entry is erased, so the map holds only buttons outside the bar.
        insertedGadgets.push_back(bar.Insert(std::move(found->second)));
        buttons.erase(found);
    }
    // The separator is listed too, so the next removal takes it out along with the buttons.
    insertedGadgets.push_back(
        bar.Insert(std::make_unique<platform::SeparatorGadget>(kButtonSetSeparatorSize)));
    bar.LayoutSession();
}

std::vector<int> Game::ToolBarCommands() const
{
    std::vector<int> ids;
    if (!frame)
        return ids;
    for (platform::Gadget* gadget : frame->GetToolBar().Gadgets())
        if (auto* button = dynamic_cast<platform::ButtonGadget*>(gadget))
            ids.push_back(button->GetCommandId());
    return ids;
}

// Null whenever another view is current, even though the board still exists; GetBoardView gives it
// regardless.
BoardView* Game::CurrentBoardView() const
{
    return currentViewType == BoardViewType ? boardView.get() : nullptr;
}

// ---- timers, pause -----------------------------------------------------------------

bool Game::StartTimer(unsigned id, uint32_t ms)
{
    return SetTimer(id, ms) == id;
}

bool Game::StopTimer(unsigned id)
{
    return KillTimer(id);
}

// While the flag is set, ForwardMouseMessage drops mouse input; the board is told separately.
void Game::Pause()
{
    paused = true;
    if (boardView)
        boardView->SetGamePaused(true);
}

void Game::Resume()
{
    paused = false;
    if (boardView)
        boardView->SetGamePaused(false);
}

// ---- messages ----------------------------------------------------------------------

void Game::Paint(platform::DC& dc, bool erase, const platform::Rect& rect)
{
    if (View* view = GetView(CurrentView)) {
        view->Paint(dc, erase, rect);
        return;
    }
    PaintWelcome(dc);
}

void Game::PaintWelcome(platform::DC&)
{
    Trace("PaintWelcome():");
    // A true result means the start failed.
    if (Start()) {
        // A failed start only closes: no views, no pictures.
        if (frame)
            frame->SetCloseWithoutAsking();
        platform::ShowMessageBox(nullptr, "Problem starting program!\nThis program will now close.", "Error",
                                 platform::MessageButtons::Ok, platform::MessageIcon::Error);
        if (frame) {
            AppFrame* target = frame;
            // Posted rather than called, so the frame closes after this paint has returned. The
            // lambda captures the frame pointer and not this Game.
            Post([target] { target->EvClose(); });
        }
        return;
    }
    // The start may still be running when a nested paint arrives; that paint draws nothing.
    if (coldStartState != ColdStartState::Succeeded)
        return;
    Trace("PaintWelcome()1");
    SwitchView(HtmlView);
    // SwitchView can refuse, so the type is checked again, and the flag limits the welcome page to
    // one showing per Game.
    if (htmlView && currentViewType == HtmlView && !welcomeShown) {
        welcomeShown = true;
        htmlView->LoadPage("?welcome", true, true, false, true);
    }
    Trace("PaintWelcome().");
}

void Game::EvSize(unsigned sizeType, const platform::Size& size)
{
    FlexiViewPort::EvSize(sizeType, size);
    Invalidate(true);
}

void Game::EvTimer(unsigned timerId)
{
    if (timerId == kClockTimerId && boardView)
        boardView->TimerTick(timerId);
}

void Game::ForwardMouseMessage(uint32_t message, const platform::Point& point)
{
    if (paused)
        return;
    View* view = GetView(CurrentView);
    if (!view)
        return;
    // Packs the point the way mouse messages carry it, y in the high word and x in the low: (300,
    // 20) becomes 0x0014012C. The masks keep a negative coordinate from spilling into the other
    // half.
    const uintptr_t lParam =
        (static_cast<uint32_t>(point.y & 0xFFFF) << 16) | static_cast<uint32_t>(point.x & 0xFFFF);
    if (view->hasScroller && view->GetScroller()) {
        // Measures x from the scroller's left edge. With a client width of 640 and a scroller of
        // 16 the edge is at 624, so x 630 becomes 6 and goes to the scroller, while 600 gives -24
        // and goes to the view.
        const int x = point.x - (view->GetClientRect().Width() - view->scrollerWidth);
        if (x >= 0) {
            const uintptr_t shifted =
                (static_cast<uint32_t>(point.y & 0xFFFF) << 16) | static_cast<uint32_t>(x & 0xFFFF);
            view->GetScroller()->PostMessage(message, 0, static_cast<intptr_t>(shifted));
            return;
        }
    }
    view->PostMessage(message, 0, static_cast<intptr_t>(lParam));
}

void Game::EvLButtonDown(unsigned, const platform::Point& point)
{
    ForwardMouseMessage(platform::msg::LButtonDown, point);
}

void Game::EvLButtonUp(unsigned, const platform::Point& point)
{
    ForwardMouseMessage(platform::msg::LButtonUp, point);
}

void Game::EvRButtonDown(unsigned, const platform::Point& point)
{
    ForwardMouseMessage(platform::msg::RButtonDown, point);
}

void Game::EvRButtonUp(unsigned, const platform::Point& point)
{
    ForwardMouseMessage(platform::msg::RButtonUp, point);
}

void Game::EvMouseMove(unsigned, const platform::Point& point)
{
    ForwardMouseMessage(platform::msg::MouseMove, point);
}

// The qualified call runs FlexiViewPort's own handler on the view, bypassing any override the view
// has.
void Game::EvKeyDown(unsigned key, unsigned repeatCount, unsigned flags)
{
    if (View* view = GetView(CurrentView))
        view->FlexiViewPort::EvKeyDown(key, repeatCount, flags);
}

platform::Window* Game::DialogParent()
{
    if (View* view = GetView(CurrentView))
        return view;
    return this;
}
