/*
 * Runs the built-in browser: an address becomes a file path, the file's text becomes an input of
 * tokens, and the output lays these out. Loading only installs the text and invalidates; the
 * layout waits for the next paint, which may also draw the rows that came into view. The output
 * points into the input and the input into the page text, so they are let go in that order. The
 * flag laidOut ties the steps together: loading, resizing and dropping a page clear it, and mouse
 * positions find links only while it is set. The host at the end answers requests from the root
 * window.
 */
#include "app/htmlview.h"

#include <cstring>
#include <exception>
#include <new>

#include "app/appframe.h"
#include "app/boardview.h"
#include "app/game.h"
#include "bg/play/backgammongame.h"
#include "bg/play/challenge.h"
#include "common/fellawaydialog.h"
#include "common/filehelpers.h"
#include "common/fscroller.h"
#include "html/htmlinput.h"
#include "html/htmllink.h"
#include "html/htmloutput.h"
#include "platform/cursor.h"
#include "platform/dc.h"
#include "platform/files.h"
#include "platform/frame.h"
#include "platform/gdi.h"
#include "platform/menu.h"
#include "resources/icons.h"
#include "resources/menus.h"

namespace {

constexpr const char* kErrorCaption = "HTML Error";
constexpr const char* kErrorPicture = "exclaim";
constexpr const char* kTooLarge = "Couldn't show the page: it is too large to draw";
constexpr const char* kNoMemory = "Couldn't show the page: not enough memory to draw it";

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

bool IsReport(const char* path)
{
    return path[0] == '?';
}

// "\\server\share" and "C:..." never join a base directory; on this system neither
// does "/...".
bool IsAbsolute(const char* path)
{
    if (path[0] == '\\' && path[1] == '\\')
        return true;
    // Only the colon in second place counts, so "C:page.htm" is taken as absolute too.
    if (path[0] != 0 && path[1] == ':')
        return true;
    return path[0] == '/';
}

// Adds a separator only where one is missing: "help" and "help/" both give "help/a.htm" for
// "a.htm", and an empty directory leaves the name as it is.
std::string JoinPath(const std::string& directory, const char* name)
{
    std::string joined = directory;
    if (!joined.empty() && !IsSeparator(joined.back()))
        joined += '/';
    return joined + name;
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

} // namespace

// Delegates with a null host, then makes one for the parent. ownHost keeps it alive, while host is
// the plain pointer used everywhere else, so both constructors leave the same state to work with.
HTMLView::HTMLView(Game* parent, GraphicsLoader* viewAtlas, const char* newsHome, const char* helpHome)
    : HTMLView(parent, nullptr, viewAtlas, newsHome, helpHome)
{
    ownHost = std::make_unique<GameViewHost>(parent);
    host = ownHost.get();
}

HTMLView::HTMLView(Game* parent, HTMLViewHost* viewHost, GraphicsLoader* viewAtlas, const char* newsHome,
                   const char* helpHome)
    : View(parent, viewAtlas, "HTMLView", true), host(viewHost), helpHomePage(helpHome ? helpHome : ""),
      newsHomePage(newsHome ? newsHome : ""), history(kHistoryEntries, 100)
{
    SetBackgroundColour(platform::Color(192, 192, 192));
    clearColour = platform::Color(192, 192, 192);
    SetBkgndColor(platform::Color(192, 192, 192));
}

HTMLView::~HTMLView()
{
    // The output points at the input and draws with the view: it goes first.
    output.reset();
    input.reset();
}

void HTMLView::SetupWindow()
{
    FlexiViewPort::SetupWindow();
    if (scroller)
        scroller->SetRange(0, -1);
}

// ---------------------------------------------------------------- loading

std::string HTMLView::FullPath(const char* path, bool relative) const
{
    if (IsReport(path))
        return path;
    std::string full = path;
    // Both joins can apply in turn: with the base "help" and the program folder "/opt/bg", "a.htm"
    // becomes "help/a.htm" and then "/opt/bg/help/a.htm". A base that is absolute already skips
    // the second join.
    if (relative && !IsAbsolute(path) && baseDirectory && !baseDirectory->empty())
        full = JoinPath(*baseDirectory, path);
    // Without a base a relative address belongs to the program, wherever it was started.
    if (!IsAbsolute(full.c_str()) && host) {
        if (const std::optional<std::string> program = host->ProgramDirectory(); program && !program->empty())
            full = JoinPath(*program, full.c_str());
    }
    return full;
}

bool HTMLView::ReadPage(const std::string& fullPath, const char* pagePath, std::string& text)
{
    if (!platform::FileExists(fullPath) || platform::IsFolder(fullPath)) {
        ShowHtmlError(("Couldn't find html file " + Quoted(fullPath) + "!").c_str());
        return false;
    }
    const int64_t length = platform::FileSize(fullPath);
    std::string message = "Couldn't load " + Quoted(pagePath);
    // A file of exactly 2000000 bytes passes; one of 2000500 is refused with "by 500 bytes" in the
    // message. The test comes before the read, so that an oversized file is not pulled into
    // memory.
    if (length > kMaxPageBytes) {
        message += " because size exceeds " + std::to_string(kMaxPageBytes) + " (by " +
                   std::to_string(length - kMaxPageBytes) + " bytes)";
        ShowHtmlError(message.c_str());
        return false;
    }
    // The length is tested again on the text itself, because the file can change between asking
    // for its size and reading it. Empty files fail here as well, with the message that gives no
    // reason.
    if (length <= 0 || !platform::ReadFile(fullPath, text) || text.empty() ||
        text.size() > size_t(kMaxPageBytes)) {
        ShowHtmlError(message.c_str());
        return false;
    }
    return true;
}

bool HTMLView::LoadPage(const char* path, bool relative, bool addToHistory, bool, bool setDirectory)
{
    if (!path || !*path)
        return false;
    const std::string full = FullPath(path, relative);
    // Three names from here on: full goes into the history, filePath is read from disk, and
    // pagePath names the page to the user and the input. For a report only full keeps the "?"
    // address, so going back to it builds the report anew instead of showing an old file.
    std::string filePath = full;
    std::string pagePath = path;

    if (IsReport(path)) {
        // "?name the rest": the report is written to the program's own "Temp" folder.
        const char* rest = path + 1;
        // "?  stats  last 10" gives the name "stats" and the rest "last 10". With no second word,
        // rest ends at the terminator and is an empty string, not null.
        while (*rest == ' ')
            ++rest;
        const char* const nameEnd =
            std::strchr(rest, ' ') ? std::strchr(rest, ' ') : rest + std::strlen(rest);
        const std::string name(rest, nameEnd);
        rest = nameEnd;
        while (*rest == ' ')
            ++rest;
        if (!host) {
            ShowHtmlError(("Couldn't make the page " + Quoted(path)).c_str());
            return false;
        }
        GeneratedPages pages(host);
        filePath = pages.ReportFilePath();
        if (!pages.GenerateReport(name.c_str(), filePath.c_str(), rest)) {
            ShowHtmlError(("Couldn't write the page " + Quoted(path) + " to " + Quoted(filePath)).c_str());
            return false;
        }
        pagePath = filePath;
    }

    std::string text;
    if (!ReadPage(filePath, pagePath.c_str(), text))
        return false;

    // A report leaves the base as it was, so that its relative links still find the
    // pages on disk. The base moves only once the page has been read.
    if (setDirectory && !IsReport(path)) {
        const platform::PathParts parts = platform::SplitPath(filePath);
        const std::string directory = parts.drive + parts.directory;
        // A path without a directory part leaves the earlier base in force.
        if (!directory.empty() && directory != "<null>" && directory != "<void>")
            baseDirectory = directory;
        if (baseDirectory && !baseDirectory->empty())
            SetImageDirectory(baseDirectory->c_str());
    }

    const bool shown =
        SetPage(text.c_str(), pagePath.c_str(), baseDirectory ? baseDirectory->c_str() : nullptr);
    laidOut = false;
    // The joined address is stored, because the history is loaded again with relative false and
    // the base may have moved by then. A page that was not shown gets no entry.
    if (shown && addToHistory)
        history.Add(full.c_str());
    return shown;
}

bool HTMLView::SetPage(const char* text, const char* path, const char* imageDirectory)
{
    laidOut = false;
    busy = false;
    // The output and the old input point into the old text: both let go first.
    if (output)
        output->SetInput(nullptr);
    input.reset();
    // The view keeps its own copy, as the caller's text may be a local string, as in LoadPage.
    // pageText must not change while an input exists, since that reads straight from its buffer.
    pageText = text ? text : "";
    input = std::make_unique<HTMLInput>(pageText.c_str(), path, imageDirectory);
    // The output is made with the first page and then kept: later pages are only handed to it
    // through SetInput.
    if (!output) {
        try {
            output = std::make_unique<HTMLOutput>(this, true);
        } catch (const platform::GdiError&) {
            // Without an output the input goes too, so that Paint merely clears the window; the
            // false result also keeps the address out of the history.
            input.reset();
            ShowHtmlError("Couldn't make the page's drawing area");
            return false;
        } catch (const std::bad_alloc&) {
            input.reset();
            ShowHtmlError("Couldn't make the page's drawing area");
            return false;
        }
        const platform::Rect client = GetClientRect();
        // A margin of 2 on each side, with the scroller's width taken off: a client area of 640 by
        // 480 and a scroller of 16 leave 620 by 476. EvSize uses the same sums, so change both
        // together.
        output->SetArea(2, 2, client.Width() - scrollerWidth - 4, client.Height() - 4);
    }
    output->SetInput(input.get());
    if (imageDirectory && *imageDirectory)
        SetImageDirectory(imageDirectory);
    // Nothing is laid out here. The page starts from its first token and top row, and Invalidate
    // brings the paint that does the work.
    startPosition = 0;
    FlexiViewPort::ScrollTo(0);
    Invalidate(true);
    SetFocus();
    return true;
}

void HTMLView::Reload()
{
    // The address is copied first, so that it does not hang on the history's own text while the
    // page loads.
    if (const char* current = history.Current())
        LoadPage(std::string(current).c_str(), false, false, false, true);
}

void HTMLView::Navigate(int what)
{
    // Only Home adds to the history. Back, Forward and Reload move within it or stay put, and
    // adding their pages again would change the very list they walk through. A null entry leaves
    // the page as it is.
    switch (what) {
    case NavigateHome:
        if (const char* home = HomePage())
            LoadPage(home, false, true, false, true);
        break;
    case NavigateBack:
        if (const char* entry = history.Back())
            LoadPage(std::string(entry).c_str(), false, false, false, true);
        break;
    case NavigateForward:
        if (const char* entry = history.Forward())
            LoadPage(std::string(entry).c_str(), false, false, false, true);
        break;
    case NavigateReload:
        Reload();
        break;
    default:
        break;
    }
}

void HTMLView::ShowNews()
{
    previousMode = mode;
    mode = 0;
    // The home page is loaded only when the mode changes, so asking for the same mode again leaves
    // the reader on the current page. The mode must be set before this call, since HomePage
    // chooses by it.
    if (previousMode != mode)
        Navigate(NavigateHome);
}

void HTMLView::ShowHelp()
{
    previousMode = mode;
    mode = 1;
    if (previousMode != mode)
        Navigate(NavigateHome);
}

// Null only for a mode other than 0 and 1. The text may be empty, as the constructor turns a null
// page into ""; LoadPage then returns false at once, without a message.
const char* HTMLView::HomePage() const
{
    if (mode == 0)
        return newsHomePage.c_str();
    if (mode == 1)
        return helpHomePage.c_str();
    return nullptr;
}

void HTMLView::Shown()
{
    // The page's own text, also when it is not loaded again.
    if (input)
        UpdateStatus();
}

int HTMLView::UpdateDescription()
{
    description = "Browsing ";
    // The page's title comes first, then its path; with neither, the text is just "Browsing ".
    const char* name = output ? output->GetTitle() : nullptr;
    if (!name && input)
        name = input->GetPath();
    if (name)
        description += Quoted(name);
    if (host)
        host->SetStatusText(description.c_str());
    return 0;
}

// ---------------------------------------------------------------- layout and paint

void HTMLView::RunLayout(bool resetScroll, bool toBottom)
{
    // Input and output must both exist, which Paint checks before any layout. Each pass goes back
    // to the start position, so it can be repeated on the same input.
    input->SetPosition(startPosition);
    output->BeginLayout(resetScroll);
    while (!input->AtEnd()) {
        if (toBottom && output->PastBottom())
            break;
        HTMLToken token(input->NextToken());
        if (!toBottom)
            token.spaceAfter = input->spaceAfter;
        if (input->isTag)
            output->Tag(token);
        else
            output->Text(token);
    }
    // Also reached when the loop stopped early at the bottom: each BeginLayout gets its EndLayout.
    output->EndLayout();
}

// The page's height is known only after a pass over it. The first pass uses the buffer at hand and
// measures; if the canvas does not fit, a buffer of the measured height is made and, unless the
// kept drawing will do, a second pass fills it. There is never a third.
void HTMLView::LayOut()
{
    const platform::WaitCursor wait;
    for (int pass = 0; pass < 2; ++pass) {
        // Read before it is set again below: after EvSize has cleared it, the first pass sees
        // false and a second one sees true.
        const bool resetScroll = resetScrollOnLayout;
        if (pass == 1) {
            // Cut at 16384 rows: a page of 20000 gets a buffer of 16384. The max below does the
            // opposite for an empty page, which still gets one row.
            const int height = std::min(output->GetY(), kMaxPageHeight);
            CreateBackBuffer(viewWidth > 0 ? viewWidth : -1, std::max(1, height), false);
            // A kept drawing does not depend on the buffer's height: a pass that already
            // started from the top would give the same again.
            if (output->DrawsLater() && resetScroll && GetBackBuffer()) {
                SetCanvasHeight(output->GetY());
                break;
            }
        }
        RunLayout(resetScroll, false);
        resetScrollOnLayout = true;
        const bool fits = SetCanvasHeight(output->GetY());
        if (fits || pass == 1 || !doubleBuffered)
            break;
    }
    // Bands drawn from an earlier layout do not match this one, so all count as undrawn again.
    drawnBands.clear();
    UpdateStatus();
    // Set last: if the layout throws, the flag stays false and no link can be found in a half-made
    // page.
    laidOut = true;
}

void HTMLView::ClearBackBuffer()
{
    // Done before the early return as well: once the buffer is to be cleared, no band may still
    // count as drawn, or DrawShownRows would skip it.
    drawnBands.clear();
    // Without an output yet, the one being made clears its first buffer.
    if (!output || output->DrawsLater())
        return;
    FlexiViewPort::ClearBackBuffer();
}

void HTMLView::DrawShownRows()
{
    platform::Bitmap* const buffer = GetBackBuffer();
    if (!output || !output->DrawsLater() || !buffer || !laidOut)
        return;
    // Rounded up, so that a last, partial band counts: 1000 rows make (1000 + 255) / 256 = 4
    // bands. A count that differs from the stored one means another buffer, and all bands start
    // undrawn.
    const int bands = (buffer->Height() + kBandRows - 1) / kBandRows;
    if (int(drawnBands.size()) != bands)
        drawnBands.assign(size_t(bands), false);
    const int first = std::max(0, scrollY) / kBandRows;
    // With scrollY 500 and a view of 300 rows, the bands run from 500 / 256 = 1 to 799 / 256 = 3.
    // The -1 keeps a view that ends exactly on a band's edge from drawing the next one: 256 rows
    // from the top need band 0 only.
    const int last = std::min(bands - 1, (std::max(0, scrollY) + std::max(viewHeight, 1) - 1) / kBandRows);
    for (int band = first; band <= last; ++band) {
        if (drawnBands[size_t(band)])
            continue;
        // The end of the last band can lie below the buffer, such as row 1024 of a buffer with
        // 1000. The band is marked only after the call, so one that throws stays undrawn.
        output->PaintRows(band * kBandRows, (band + 1) * kBandRows);
        drawnBands[size_t(band)] = true;
    }
}

// Stops once the output is past the bottom, as there is no buffer to hold rows that are not shown.
void HTMLView::LayOutUnbuffered()
{
    RunLayout(true, true);
}

void HTMLView::DropPage(const char* why)
{
    // The output itself stays and can take the next page; only its link to the input is cut before
    // the input goes.
    if (output)
        output->SetInput(nullptr);
    input.reset();
    pageText.clear();
    laidOut = false;
    // Copied into a string that the posted call holds, because it runs after this function has
    // returned.
    const std::string text = why;
    // Not from inside the paint: the box runs its own loop, which would paint again.
    Post([this, text] { ShowHtmlError(text.c_str()); });
}

void HTMLView::Paint(platform::DC& dc, bool erase, const platform::Rect& rect)
{
    // While busy, no layout is started, but a page already laid out is still drawn and shown.
    // Without a page, DrawShownRows returns at once and the window is just cleared.
    if (busy || !output || !input) {
        DrawShownRows();
        FlexiViewPort::Paint(dc, erase, rect);
        if (!output || !input)
            ClearWindowColour(backgroundColour);
        return;
    }
    try {
        // Without a back buffer the layout draws the page itself, so it runs at each paint and
        // there is nothing to copy afterwards.
        if (!doubleBuffered) {
            LayOutUnbuffered();
            // The layout makes a back buffer when it can: the page is then laid out whole.
            if (!doubleBuffered)
                return;
            // The pass just made could stop at the bottom of the window, so it does not count as a
            // layout of the whole page.
            laidOut = false;
        }
        if (!laidOut)
            LayOut();
        // Kept inside the try: a kept drawing does its painting here, after the layout, and can
        // run out of memory just as well.
        DrawShownRows();
    } catch (const platform::GdiError&) {
        // A hostile page may ask for a picture no bitmap can hold: no page, no crash.
        DropPage(kTooLarge);
        ClearWindowColour(backgroundColour);
        return;
    } catch (const std::bad_alloc&) {
        DropPage(kNoMemory);
        ClearWindowColour(backgroundColour);
        return;
    }
    FlexiViewPort::Paint(dc, erase, rect);
}

void HTMLView::EvSize(unsigned sizeType, const platform::Size& size)
{
    if (output) {
        // A new width breaks the lines elsewhere, so the old row positions mean nothing: the view
        // returns to the top and the page is laid out again at the next paint.
        FlexiViewPort::ScrollTo(0);
        startPosition = 0;
        output->SetArea(2, 2, size.cx - scrollerWidth - 4, size.cy - 4);
        laidOut = false;
    }
    try {
        FlexiViewPort::EvSize(sizeType, size);
    } catch (const platform::GdiError&) {
        // The work bitmap could not follow the new width.
        DropPage(kTooLarge);
        CreateWorkBitmap(0, 0);
    } catch (const std::bad_alloc&) {
        DropPage(kNoMemory);
        CreateWorkBitmap(0, 0);
    }
    // Holds after DropPage too, since the output outlives the page; the paint asked for here then
    // only clears the window.
    if (output) {
        resetScrollOnLayout = false;
        Invalidate(true);
    }
}

// ---------------------------------------------------------------- mouse and commands

void HTMLView::EvLButtonUp(unsigned, const platform::Point& point)
{
    if (!output || !input || !laidOut)
        return;
    // Links are kept in page rows while the mouse gives window rows: a click at 40 with the page
    // scrolled by 500 looks at row 540.
    const HTMLLink* found = output->FindLink(point.x, point.y + scrollY);
    if (!found)
        return;
    // Following the link may load another page and lay it out: keep a copy.
    const HTMLLink link = *found;
    FollowLink(link, *output, *this);
}

void HTMLView::SetLinkCursor(bool overLink)
{
    // Runs at each mouse move, so the cursor is changed only on crossing a link's edge.
    if (overLink == linkCursorShown)
        return;
    linkCursorShown = overLink;
    const platform::Cursor cursor(overLink ? platform::Cursor::Standard::Hand
                                           : platform::Cursor::Standard::Arrow);
    SetCursor(cursor);
    if (platform::Window* parent = GetParent())
        parent->SetCursor(cursor);
}

void HTMLView::EvMouseMove(unsigned, const platform::Point& point)
{
    // With no page or no layout this is false, which also turns a hand left from the previous page
    // back into an arrow.
    const bool overLink = output && input && laidOut && output->FindLink(point.x, point.y + scrollY);
    SetLinkCursor(overLink);
}

void HTMLView::EvRButtonDown(unsigned, const platform::Point& point)
{
    platform::Menu::Popup popup;
    if (const platform::MenuTemplate* resource = GetMenuResource(kHtmlPopupMenuId)) {
        const platform::Menu menu(*resource);
        if (menu.GetPopupCount() > 0)
            popup = menu.GetPopups().front();
    }
    // Used when the menu resource is missing or has no items, so that saving stays within reach.
    if (popup.items.empty()) {
        popup.text = "HTML Menu";
        popup.items.push_back({"Save html as...", CmSaveHtml});
    }
    platform::TrackPopupMenu(popup, *this, point);
}

void HTMLView::CmSaveHtmlAs()
{
    // The menu entry is disabled without a page, but the command can arrive by other ways than the
    // menu.
    if (!input)
        return;
    const char* chosen = ::ChooseFileToSave(this, "HTML Files (*.HTM)|*.htm|", "htm",
                                            baseDirectory ? baseDirectory->c_str() : nullptr);
    if (!chosen)
        return;
    const std::string path = chosen;
    if (!input->SaveText(path.c_str()))
        ShowHtmlError(("Couldn't save the page as " + Quoted(path)).c_str());
}

// The view's own commands return true even when there is no host to carry them out, so they are
// not passed on to the base class.
bool HTMLView::EvCommand(int id, int notifyCode, platform::Window* control)
{
    switch (id) {
    case CmAboutId:
        if (host)
            host->CmAbout();
        return true;
    case CmSaveHtml:
        CmSaveHtmlAs();
        return true;
    case CmPlay:
        if (host)
            host->Play();
        return true;
    case CmForward:
        Navigate(NavigateForward);
        return true;
    case CmBack:
        Navigate(NavigateBack);
        return true;
    // Both lead to the home page of the current mode, news or help.
    case CmIndex:
    case CmHelpIndex:
        Navigate(NavigateHome);
        return true;
    case CmRefresh:
        Navigate(NavigateReload);
        return true;
    default:
        return View::EvCommand(id, notifyCode, control);
    }
}

bool HTMLView::EvCommandEnable(platform::CommandEnabler& ce)
{
    if (ce.GetId() == CmSaveHtml) {
        ce.Enable(input != nullptr);
        return true;
    }
    return View::EvCommandEnable(ce);
}

// Names the same ids as the switch in EvCommand; a command added there belongs here too.
bool HTMLView::HasCommand(int id) const
{
    switch (id) {
    case CmAboutId:
    case CmSaveHtml:
    case CmPlay:
    case CmForward:
    case CmBack:
    case CmIndex:
    case CmHelpIndex:
    case CmRefresh:
        return true;
    default:
        return View::HasCommand(id);
    }
}

// ---------------------------------------------------------------- links

bool HTMLView::LoadPage(const char* address, bool relative)
{
    // A followed link enters the history and moves the base directory, so that the links of the
    // new page start from its own folder.
    return LoadPage(address, relative, true, false, true);
}

void HTMLView::ScrollTo(int y)
{
    FlexiViewPort::ScrollTo(y);
}

LinkHost::CommandResult HTMLView::ExecuteCommand(const char* command, const char* argument)
{
    // Failed and not FailedReported, as the user has had no message yet.
    if (!host)
        return CommandResult::Failed;
    return host->ExecuteCommand(command, argument);
}

void HTMLView::ShowHtmlError(const char* text)
{
    ::ShowMessageBox(this, kErrorCaption, text, atlas, kErrorPicture);
}

// ---------------------------------------------------------------- the root window's services

std::optional<std::string> GameViewHost::ProgramDirectory() const
{
    // The frame's own path comes first; the platform is asked only when there is no game, no frame
    // or an empty path.
    if (game) {
        if (const AppFrame* frame = game->GetFrame(); frame && frame->GetProgramPath()[0])
            return std::string(frame->GetProgramPath());
    }
    return platform::ProgramDirectory();
}

std::string GameViewHost::TempDirectory() const
{
    return game ? game->GetRepository().GetTempFolder() : std::string();
}

std::string GameViewHost::PlayerName() const
{
    return game ? game->GetPlayerName() : "";
}

bool GameViewHost::IsGameUnderway() const
{
    const BoardView* boardView = game ? game->GetBoardView() : nullptr;
    // The order matters: each test guards the pointer used by the next, and a board that cannot be
    // shown counts as no game underway.
    return boardView && boardView->CanShow() && boardView->GetCurrentGame() &&
           boardView->GetCurrentGame()->IsPlaying();
}

std::string GameViewHost::CurrentChallengeName() const
{
    // No game, no manager and no current challenge all end in the same empty name.
    const BackgammonChallengeManager* challenges = game ? game->GetChallengeManager() : nullptr;
    const BackgammonChallenge* current = challenges ? challenges->Current() : nullptr;
    return current ? current->GetName() : "";
}

std::string GameViewHost::ChallengeBlockHtml()
{
    const BackgammonChallengeManager* challenges = game ? game->GetChallengeManager() : nullptr;
    return challenges ? challenges->StartPageHtml() : std::string();
}

std::vector<std::string> GameViewHost::BrowsableFolders() const
{
    // The program's folder and its data folder (the pictures, the help, "SavedGames"
    // and "Temp" below it), and the saved games and temporary files wherever they are.
    std::vector<std::string> folders;
    if (const std::optional<std::string> program = ProgramDirectory())
        folders.push_back(*program);
    // Without a game the list holds the program's folder at most, as the others are known only
    // through the game.
    if (!game)
        return folders;
    if (const AppFrame* frame = game->GetFrame())
        folders.emplace_back(frame->GetDataPath());
    folders.push_back(game->GetRepository().GetSavedGamesFolder());
    folders.push_back(game->GetRepository().GetTempFolder());
    return folders;
}

LinkHost::CommandResult GameViewHost::ExecuteCommand(const char* command, const char* argument)
{
    if (!game)
        return LinkHost::CommandResult::Failed;
    if (game->ExecuteCommand(command, argument))
        return LinkHost::CommandResult::Done;
    // An unknown word has had its warning, and so has a file of the program's kinds that
    // its loader could not read; only a file of no known kind has had no word.
    const std::string word = command ? command : "";
    // Setting bit 0x20 folds the case: 'L' is 0x4C and becomes 0x6C, 'l'. The length is tested
    // first, so "loads" fails and no index runs past the end.
    const bool isLoad = word.size() == 4 && (word[0] | 0x20) == 'l' && (word[1] | 0x20) == 'o' &&
                        (word[2] | 0x20) == 'a' && (word[3] | 0x20) == 'd';
    // Failed leaves the message to the caller, FailedReported tells it to stay quiet: "load" with
    // a name of no known kind gives the first, an unknown word the second.
    return isLoad && !Game::IsLoadableName(argument) ? LinkHost::CommandResult::Failed
                                                     : LinkHost::CommandResult::FailedReported;
}

void GameViewHost::Play()
{
    if (!game)
        return;
    const BoardView* boardView = game->GetBoardView();
    // A board view that is missing and one that cannot be shown are treated alike: both lead to a
    // new match.
    if (boardView && boardView->CanShow())
        game->SwitchView(BoardViewType);
    else
        game->CmNewMatch();
}

void GameViewHost::CmAbout()
{
    if (game)
        game->CmAbout();
}

void GameViewHost::SetStatusText(const char* text)
{
    if (game)
        game->SetStatusText(text);
}
