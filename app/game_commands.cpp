/*
 * Carries out the root window's menu and tool-bar commands: starting and loading matches, help,
 * the about box and exit. EvCommand dispatches an id to its Cm method, and HasCommand answers for
 * the same ids whether they are available. Commands that need the board switch to it first, which
 * also creates the views, and then leave the work to BoardView. Loading picks the board's loader
 * by the file name's ending.
 */
#include <cctype>
#include <cstring>

#include "app/appframe.h"
#include "app/bgdatarepository.h"
#include "app/boardview.h"
#include "app/game.h"
#include "bg/play/backgammongame.h"
#include "common/fellawaydialog.h"
#include "common/filehelpers.h"
#include "common/remotedebugger.h"

namespace {

// EvCommand and HasCommand both switch on these ids, so a new command needs a case in each.
constexpr int kExitCommand = 105;
constexpr int kHelpButtonCommand = 111;
constexpr int kLoadCommand = 112;
constexpr int kNewMatchCommand = 200;
constexpr int kAboutCommand = 601;
constexpr int kHelpCommand = 602;

bool EndsWithIgnoringCase(const std::string& text, const char* ending)
{
    const size_t n = std::strlen(ending);
    if (text.size() < n)
        return false;
    // Compares the tails letter by letter. The casts matter because tolower is undefined for
    // negative char values, which accented letters can have.
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - n + i])) !=
            std::tolower(static_cast<unsigned char>(ending[i])))
            return false;
    return true;
}

} // namespace

// True means the command was handled here.
bool Game::EvCommand(int id, int notifyCode, platform::Window* control)
{
    switch (id) {
    case kExitCommand:
        CmExit();
        return true;
    case kNewMatchCommand:
        CmNewMatch();
        return true;
    case kLoadCommand:
        CmLoad();
        return true;
    case kHelpButtonCommand:
    case kHelpCommand:
        // Without the page view there is no help to show; the frame's handler has a go.
        if (!GetView(HtmlView))
            return false;
        CmHelp();
        return true;
    case kAboutCommand:
        CmAbout();
        return true;
    default:
        return FlexiViewPort::EvCommand(id, notifyCode, control);
    }
}

bool Game::HasCommand(int id) const
{
    switch (id) {
    case kExitCommand:
    case kNewMatchCommand:
    case kLoadCommand:
    case kAboutCommand:
        return true;
    // Mirrors the check in EvCommand: help is available only once the page view exists.
    case kHelpButtonCommand:
    case kHelpCommand:
        return GetView(HtmlView) != nullptr;
    default:
        return FlexiViewPort::HasCommand(id);
    }
}

bool Game::MayReplaceMatch()
{
    BackgammonGame* current = GetCurrentGame();
    // A missing, retired or ended game, or one without a match, has nothing to lose, so no
    // question is asked.
    if (!current || current->IsRetired() || current->IsMatchEnded() || !current->GetMatch())
        return true;
    return ::AskYesNo(DialogParent(), title, "Abandon the current match?", GetMainAtlas(), "QuestionMark");
}

void Game::CmNewMatch()
{
    SwitchView(BoardViewType);
    // The board is still null if the cold start has not succeeded, and then the command does
    // nothing.
    if (!boardView)
        CreateViews();
    if (boardView)
        boardView->CmNewMatch();
}

void Game::NewMatch(const char* rulesText)
{
    SwitchView(BoardViewType);
    if (!boardView)
        CreateViews();
    if (boardView)
        boardView->NewMatch(rulesText);
}

void Game::CmLoad()
{
    if (RemoteDebugger* channel = GetTraceChannel())
        channel->SendLine("CmLoad()");
    // Asked before the file dialog opens, so a refusal spares the user from choosing a file in
    // vain.
    if (!MayReplaceMatch())
        return;
    const std::string start = store.GetSavedGamesFolder();
    const char* chosen = ::ChooseFileToOpen(
        this, "Matches (*.bgm)|*.bgm|Games (*.bgg)|*.bgg|Boards (*.brd)|*.brd|Text matches (*.mat)|*.mat|",
        "brd", start.c_str());
    // Copied at once, so the path no longer depends on the dialog's buffer while loading goes on.
    const std::string path = chosen ? chosen : "";
    // The game tells of a file it could not read; the box is for a kind it cannot load.
    if (!LoadFile(chosen ? path.c_str() : nullptr) && !IsLoadableName(path.c_str())) {
        // Cancelling passes null, which LoadFile answers with true, so no box appears. "notes.txt"
        // fails both tests and gets the box; an unreadable "a.bgm" fails only the first and does
        // not.
        const std::string text = "Couldn't load \"" + path + "\"";
        ::ShowMessageBox(this, "Error loading", text.c_str(), GetMainAtlas(), "Exclaim", 0, 613);
    }
}

bool Game::LoadFile(const char* path)
{
    if (!path)
        return true;
    const std::string text = path;
    // The length test comes first because size() - 4 would wrap around on a shorter text. Names
    // without a dot before a three-letter ending return true with nothing loaded.
    if (text.size() <= 4 || text[text.size() - 4] != '.')
        return true;
    // The dot has already been checked, so the endings are compared without it.
    const bool textMatch = EndsWithIgnoringCase(text, "mat");
    // Unknown kinds are turned away before SwitchView, so the view on screen stays as it was.
    if (!EndsWithIgnoringCase(text, "bgm") && !EndsWithIgnoringCase(text, "bgg") &&
        !EndsWithIgnoringCase(text, "brd") && !textMatch)
        return false;
    SwitchView(BoardViewType);
    if (!boardView)
        CreateViews();
    if (!boardView)
        return false;
    // The loader's own result: a file that could not be read is a failure, told by the game.
    // A text match file (*.mat) is imported as a match.
    if (EndsWithIgnoringCase(text, "bgm") || textMatch)
        return boardView->LoadMatch(path);
    if (EndsWithIgnoringCase(text, "bgg"))
        return boardView->LoadGame(path);
    // Only "brd" is left after the tests above.
    return boardView->LoadBoard(path);
}

// Looks at the name alone, dot included, and does not touch the file; null counts as an empty
// name.
bool Game::IsLoadableName(const char* path)
{
    const std::string text = path ? path : "";
    return EndsWithIgnoringCase(text, ".bgm") || EndsWithIgnoringCase(text, ".bgg") ||
           EndsWithIgnoringCase(text, ".brd") || EndsWithIgnoringCase(text, ".mat");
}

void Game::CmHelp()
{
    SwitchView(HtmlView);
}

std::string Game::AboutText() const
{
    std::string text = "Varnley Backgammon";
    if (const BackgammonDataRepository* repository = store.GetDataRepository()) {
        const int32_t version = repository->GetVersion();
        text += " v" + std::to_string(version / 100) + ".";
        // The version is held in hundredths: 105 gives "v1.05" and 230 gives "v2.30". Without the
        // added zero, 105 would read as "v1.5".
        const int32_t minor = version % 100;
        if (minor < 10)
            text += "0";
        text += std::to_string(minor);
    }
    text += "\nA backgammon program for Linux. 2026";
    return text;
}

void Game::CmAbout()
{
    const std::string text = AboutText();
    const std::string caption = std::string("About ") + title;
    ::ShowMessageBox(this, caption.c_str(), text.c_str(), GetMainAtlas(), "MirelLogo", 0, 630);
}

// Goes through the frame's own close handler, as the failed start in PaintWelcome does; without a
// frame nothing happens.
void Game::CmExit()
{
    if (frame)
        frame->EvClose();
}
