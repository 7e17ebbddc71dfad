/*
 * Hosts a match in a window: clicks, commands and timer ticks become calls on the current
 * controller, and the controller calls back for painting, dialogs, labels and drags. StartMatch
 * hands each new controller to the repository, which owns it, and keeps a bare pointer here;
 * AttachBoard receives its board and builds the drawer. A call into the controller can start
 * another match before it returns, so code that updates the view afterwards first compares
 * currentGame with the pointer it used. The entry holds the rules proposed for the next match,
 * while rulesText tells whether the present one belongs to a challenge.
 */
#include "app/boardview.h"

#include <cstring>

#include "app/appframe.h"
#include "app/bgdatarepository.h"
#include "app/game.h"
#include "app/noticeboardentry.h"
#include "bg/board/board.h"
#include "bg/board/rules.h"
#include "bg/play/backgammongame.h"
#include "bg/play/challenge.h"
#include "bg/play/character.h"
#include "bg/records/bgmatch.h"
#include "bg/records/dicestats.h"
#include "bg/ui/analysisdialog.h"
#include "bg/ui/boarddrawer.h"
#include "bg/ui/browsegamedialog.h"
#include "bg/ui/browsematchdialog.h"
#include "bg/ui/cubeofferdialog.h"
#include "bg/ui/gamesummarydialog.h"
#include "bg/ui/matchsummarydialog.h"
#include "bg/ui/resigndialog.h"
#include "bg/ui/rulesdialog.h"
#include "common/bitmapdraw.h"
#include "common/fellawaydialog.h"
#include "common/remotedebugger.h"
#include "common/syshelpers.h"
#include "platform/application.h"
#include "platform/dc.h"
#include "platform/messagebox.h"
#include "resources/strings.h"

namespace {

// The two help numbers are also answered by AppFrame, which takes them when this view declines. A
// new number needs its case in EvCommand and must be known to HasCommand too.
constexpr int kHelpButtonCommand = 111;
constexpr int kHelpCommand = 602;
constexpr int kNewMatchCommand = 200;
constexpr int kRequestNewMatchCommand = 109;
constexpr int kDoubleCommand = 106;
constexpr int kResignGameCommand = 107;
constexpr int kResignMatchCommand = 108;
constexpr int kMatchTypeCommand = 500;
constexpr int kRulesCommand = 501;
constexpr int kStyleCommand = 502;
constexpr int kReverseBoardCommand = 307;
constexpr int kEditorCommand = 205;
constexpr int kReturnToGameCommand = 206;
constexpr int kHintCommand = 600;
constexpr int kUndoCommand = 303;
constexpr int kBrowseGameCommand = 103;
constexpr int kBrowseMatchCommand = 203;
constexpr int kBoardAnalysisCommand = 400;
constexpr int kCubeAnalysisCommand = 401;
constexpr int kGameSummaryCommand = 404;
constexpr int kMatchSummaryCommand = 402;
constexpr int kDiceStatsCommand = 405;
constexpr int kPasteBoardCommand = 306;
constexpr int kCopyBoardCommand = 305;
constexpr int kLoadBoardCommand = 300;
constexpr int kSaveBoardCommand = 301;
constexpr int kLoadGameCommand = 101;
constexpr int kSaveGameCommand = 102;
constexpr int kLoadMatchCommand = 201;
constexpr int kSaveMatchCommand = 202;
constexpr int kSaveMatchXmlCommand = 207;
constexpr int kStartChallengeCommand = 900;
constexpr int kChallengeProgressCommand = 901;
constexpr int kAbandonChallengeCommand = 902;
constexpr int kNextChallengeMatchCommand = 903;

// The commands whose handler only passes on to the game (and does nothing without one).
constexpr int kGameCommands[] = {
    kRequestNewMatchCommand, kDoubleCommand,       kResignGameCommand,    kResignMatchCommand,
    kMatchTypeCommand,       kRulesCommand,        kStyleCommand,         kReverseBoardCommand,
    kEditorCommand,          kReturnToGameCommand, kHintCommand,          kUndoCommand,
    kBrowseGameCommand,      kBrowseMatchCommand,  kBoardAnalysisCommand, kCubeAnalysisCommand,
    kGameSummaryCommand,     kMatchSummaryCommand, kDiceStatsCommand,     kPasteBoardCommand,
    kCopyBoardCommand,       kLoadBoardCommand,    kSaveBoardCommand,     kLoadGameCommand,
    kSaveGameCommand,        kLoadMatchCommand,    kSaveMatchCommand,     kSaveMatchXmlCommand,
};

// Around the board: the tiled picture, or this colour when it cannot be read.
constexpr platform::Color kBackgroundColour(36, 84, 52);
constexpr const char* kBackgroundPicture = "chips.bmp";

// The players' labels: a box 20 pixels high, 40 wider than the text, and the square
// beside its free end, where a longer text of before may have reached.
constexpr int32_t kLabelHeight = 20;
constexpr int32_t kLabelPadding = 40;
constexpr platform::Color kLocalLabelColour(255, 0, 0);
constexpr platform::Color kMarkedLabelColour(192, 192, 192);

// Tells from a rules text whether its match belongs to a series; an empty text, as before the
// first match, does not.
bool IsChallengeMatch(const std::string& rulesText)
{
    return !rulesText.empty() && BackgammonRules::FromRulesString(rulesText.c_str()).challenge;
}

} // namespace

BoardView::BoardView(Game* parent, GraphicsLoader* atlas) : View(parent, atlas, "BoardView", false)
{
    SetTextColour(platform::Color::White);
    SetShadowColour(platform::Color::Black);
    // The folder is set before the background picture is named below, since that name carries no
    // path. A view made without a frame sets no folder.
    if (parent && parent->GetFrame())
        SetImageDirectory(parent->GetFrame()->GetDataPath());
    SetBackgroundColour(kBackgroundColour);
    SetBkgndColor(kBackgroundColour);
    SetBackgroundBitmap(kBackgroundPicture, TiledBackground);
    diceStats = std::make_unique<DiceStats>();
    // The statistics live in this view while it exists: they are loaded from the root window's
    // texts here and handed back as texts by the destructor.
    if (parent) {
        diceStats->LoadPlayer1(parent->GetStatsPlayer1());
        diceStats->LoadPlayer2(parent->GetStatsPlayer2());
    }
}

std::string BoardView::GetStatsPlayer1() const
{
    return diceStats ? diceStats->SavePlayer1() : std::string();
}

std::string BoardView::GetStatsPlayer2() const
{
    return diceStats ? diceStats->SavePlayer2() : std::string();
}

// The controller belongs to the repository and may outlive this view, so its board must let go of
// the drawer before the drawer is destroyed with the members.
BoardView::~BoardView()
{
    ForgetGame();
    if (game) {
        game->SetStatsPlayer1(GetStatsPlayer1().c_str());
        game->SetStatsPlayer2(GetStatsPlayer2().c_str());
    }
}

// Cuts every tie to the present controller without deleting it. The painter is taken off the board
// before the drawer goes, or the board would keep a pointer to a dead object. The labels go as
// well, because they are keyed by the addresses of the controller's players.
void BoardView::ForgetGame()
{
    if (board)
        board->SetPainter(nullptr);
    drawer.reset();
    labels.clear();
    currentGame = nullptr;
    board = nullptr;
}

platform::Window* BoardView::DialogParent()
{
    // A hidden or not yet created view is no use as the owner of a dialog, so the root window
    // stands in for it.
    if (IsCreated() && IsVisible())
        return this;
    // The cast gives both branches one type; two different derived pointers would not compile
    // here.
    return game ? static_cast<platform::Window*>(game) : this;
}

// ---- matches -------------------------------------------------------------------------

BackgammonRules BoardView::RulesForNewMatch() const
{
    // Once an entry exists it alone decides: an empty text in it leaves the default rules, and
    // rulesText is not looked at. Without an entry the last match's text is used, and failing that
    // the defaults with the stored player name.
    BackgammonRules rules;
    if (entry) {
        if (const char* text = entry->GetRules(); text && *text)
            rules.SetRulesString(text, false);
    } else if (!rulesText.empty()) {
        rules = BackgammonRules::FromRulesString(rulesText.c_str());
    } else {
        rules.SetPlayer1Name(game ? game->GetPlayerName() : "Bashful");
    }
    // After a challenge match (abandoned, or its series over) the dialog's match is an
    // ordinary one: it is scored by no series and ends with its summary.
    rules.challenge = false;
    return rules;
}

void BoardView::CmNewMatch()
{
    // Read before the entry is made below; with an entry in place the rulesText branch could no
    // longer be reached.
    BackgammonRules rules = RulesForNewMatch();
    if (!entry) {
        entry = std::make_unique<NoticeboardEntry>();
        entry->SetRules(rulesText.c_str());
    }
    const bool ok = ShowMatchTypeDialog(&rules, DialogParent(), Atlas(), false, true);
    // Whatever the answer, the dialog's names and rules are kept for the next time.
    if (game)
        game->SetPlayerName(rules.GetPlayer1Name());
    entry->SetRules(rules.GetRulesString());
    gameNumber = 1;
    if (!ok)
        return;
    // The match now started is the one the challenge commands look at.
    rulesText = entry->GetRules() ? entry->GetRules() : "";
    StartMatch(true);
}

// Starts a match from a rules text without asking. The player name and the entry follow the new
// rules, so that the next new-match dialog proposes them.
void BoardView::NewMatch(const char* text)
{
    const BackgammonRules rules = BackgammonRules::FromRulesString(text ? text : "");
    if (game)
        game->SetPlayerName(rules.GetPlayer1Name());
    if (!entry)
        entry = std::make_unique<NoticeboardEntry>();
    entry->SetRules(rules.GetRulesString());
    // Keeps the text as it was given, with its challenge mark, which the challenge commands read
    // back through IsChallengeMatch.
    rulesText = text ? text : "";
    gameNumber = 1;
    StartMatch(true);
}

// Replaces the controller. With startPlaying false it only prepares one, which EnsureGame uses so
// that a file can be loaded into it.
void BoardView::StartMatch(bool startPlaying)
{
    if (!game)
        return;
    // The controller being replaced is retired by the store; nothing here points into it.
    ForgetGame();
    // The number is used and then stepped: after a reset to 1 the controller gets 1 and the
    // counter stands at 2.
    auto made = std::make_unique<BackgammonGame>(*this, gameNumber++);
    BackgammonGame* newGame = made.get();
    game->GetRepository().SetCurrentGame(std::move(made));
    // Set before NewGame runs, because the controller calls back into this view while it starts
    // and those callbacks and any command must find it.
    currentGame = newGame;
    newGame->NewGame(startPlaying);
    // A match started from the new game's own end may have replaced it meanwhile.
    if (currentGame == newGame)
        UpdateTitle();
}

// Makes the view follow the rules that came with the file, so that the challenge commands, the
// next new-match dialog and the caption agree with the loaded match. An entry is updated but not
// created.
void BoardView::AfterMatchLoaded()
{
    if (!currentGame)
        return;
    const char* text = currentGame->GetRules().GetRulesString();
    rulesText = text ? text : "";
    if (entry)
        entry->SetRules(rulesText.c_str());
    UpdateTitle();
}

bool BoardView::LoadMatch(const char* path)
{
    // A file can be opened before any match was started; an idle controller is made to receive it.
    BackgammonGame* g = currentGame ? currentGame : EnsureGame();
    if (!g || !g->LoadMatch(path))
        return false;
    // If the load led to another match, that one has already set rulesText and the caption, and
    // the loaded rules must not overwrite them. The load itself still counts as done.
    if (currentGame == g)
        AfterMatchLoaded();
    return true;
}

bool BoardView::LoadGame(const char* path)
{
    BackgammonGame* g = currentGame ? currentGame : EnsureGame();
    if (!g || !g->LoadGame(path))
        return false;
    // Only the caption is refreshed; rulesText and the entry stay as they were, unlike after a
    // whole match.
    if (currentGame == g)
        UpdateTitle();
    return true;
}

bool BoardView::LoadBoard(const char* path)
{
    BackgammonGame* g = currentGame ? currentGame : EnsureGame();
    // EnsureGame gives null when there is no root window, hence the test before the call.
    return g && g->LoadBoard(path);
}

// Makes a controller that does not start playing, with default rules and the stored player name.
// The entry takes these rules, while rulesText is left alone. Callers use it only when there is no
// current game.
BackgammonGame* BoardView::EnsureGame()
{
    if (!entry)
        entry = std::make_unique<NoticeboardEntry>();
    BackgammonRules rules;
    rules.SetPlayer1Name(game ? game->GetPlayerName() : "Bashful");
    entry->SetRules(rules.GetRulesString());
    StartMatch(false);
    return currentGame;
}

void BoardView::UpdateTitle()
{
    BackgammonRules rules;
    // The running match decides the caption; the entry and then rulesText speak only while there
    // is none. With no source at all the default rules give the plain program name.
    if (currentGame) {
        rules = currentGame->GetRules();
    } else if (entry && entry->GetRules() && *entry->GetRules()) {
        rules.SetRulesString(entry->GetRules(), false);
    } else if (!rulesText.empty()) {
        rules = BackgammonRules::FromRulesString(rulesText.c_str());
    }
    std::string caption = "Varnley Backgammon";
    if (rules.challenge) {
        const BackgammonChallengeManager* manager = Challenges();
        // A challenge match without a current series has no line: an empty caption.
        caption = manager ? manager->StatusText() : "Varnley Backgammon Challenge Match";
    }
    if (game && game->GetFrame())
        game->GetFrame()->SetCaption(caption);
}

void BoardView::SetGamePaused(bool paused)
{
    if (!currentGame)
        return;
    if (paused)
        currentGame->Pause();
    else
        currentGame->Resume();
}

void BoardView::TimerTick(unsigned id)
{
    // Ticks of other timers, and blitz ticks that arrive after the game is over, are dropped.
    if (id != GameHost::kBlitzTimerId || !currentGame || currentGame->IsGameOver())
        return;
    currentGame->TimerTick();
}

int BoardView::UpdateDescription()
{
    // No host is ever set, so the description keeps its fallback.
    description = "Fellaway Backgammon";
    return 0;
}

// A missing or empty style is stored as "-". RulesStyle returns null only for an empty setting, so
// "-" passes through it as a text of its own.
std::string BoardView::StyleSetting(const char* styleString)
{
    if (!styleString || !*styleString)
        return "-";
    return styleString;
}

BackgammonChallengeManager* BoardView::Challenges() const
{
    return game ? game->GetChallengeManager() : nullptr;
}

void BoardView::CmStartChallenge()
{
    BackgammonChallengeManager* manager = Challenges();
    if (!manager)
        return;
    // The question is asked only when there is a running series to lose.
    if (manager->IsRunning()) {
        if (!::AskYesNo(DialogParent(), "Start New Challenge",
                        "Sure you want to start a new challenge and abandon the current one?", Atlas(),
                        "QuestionMark"))
            return;
        // The user has agreed to the loss, so the series ends before the chooser opens; backing
        // out of the chooser does not bring it back.
        manager->Abandon();
    }
    BackgammonChallenge* chosen = manager->ChooseChallenge(DialogParent());
    if (!chosen)
        return;
    // The rules object declared in the condition lives until the end of the statement, so its text
    // stays valid throughout NewMatch. No rules means no match.
    if (const std::unique_ptr<BackgammonRules> rules = chosen->RulesForCode(-1))
        NewMatch(rules->GetRulesString());
}

void BoardView::CmNextChallengeMatch()
{
    BackgammonChallengeManager* manager = Challenges();
    // Tested before the manager: a challenge match must be played out or resigned, whatever the
    // state of the series. The rest serves an ordinary match played while a series waits.
    if (IsChallengeMatch(rulesText)) {
        ::ShowMessageBox(DialogParent(), "Next Challenge Match",
                         "Please finish or resign this match to start the next challenge match!", Atlas(),
                         "Exclaim", 0, 613);
        return;
    }
    if (!manager || !manager->IsRunning())
        return;
    if (!::AskYesNo(DialogParent(), "Next Challenge Match",
                    "Sure you want to abandon this match and rejoin the challenge?", Atlas(), "QuestionMark"))
        return;
    if (const std::unique_ptr<BackgammonRules> rules = manager->RulesForMatch(-1))
        NewMatch(rules->GetRulesString());
}

void BoardView::CmAbandonChallenge()
{
    BackgammonChallengeManager* manager = Challenges();
    if (!manager || !::AskYesNo(DialogParent(), "End Challenge", "Sure you want to abandon this challenge?",
                                Atlas(), "QuestionMark"))
        return;
    // The series ends before the caption is rebuilt, since UpdateTitle takes its line from the
    // manager's present state.
    manager->Abandon();
    // The caption names the abandoned series no more, whatever the new-match dialog is answered.
    UpdateTitle();
    if (currentGame)
        currentGame->RequestNewMatch();
}

// Scores a finished match and arranges what follows. True tells the controller that this view has
// dealt with the ending; false leaves it to end as an ordinary match. Nothing is started from here
// directly, because the finished controller is still on the call stack.
bool BoardView::ChallengeMatchFinished(BackgammonGame&, int32_t localPoints, int32_t opponentPoints)
{
    // Scored whether or not the series counts as running yet: the series that start
    // at code 0 count as running only once their first match is finished.
    BackgammonChallengeManager* manager = Challenges();
    // Without a series (it was abandoned) there is nothing to score into: the match
    // ends as an ordinary one.
    if (!manager || !manager->Current())
        return false;
    const bool more = manager->MatchFinished(localPoints, opponentPoints, DialogParent(), Atlas());
    // Stored as soon as the match is scored, before any dialog or new match can intervene.
    if (game)
        game->SetChallengeDescription(manager->SaveText().c_str());
    // The next match starts from the loop, once the finished one has returned.
    if (more) {
        const std::unique_ptr<BackgammonRules> rules = manager->RulesForMatch(-1);
        // The score has been taken, so the ending still counts as dealt with although no match
        // follows.
        if (!rules)
            return true;
        // Copied into a string of its own: the rules object is gone by the time the posted call
        // runs.
        const std::string next = rules->GetRulesString();
        Post([this, next] {
            // The manager is looked up again when the call runs, not carried over from the time of
            // posting.
            if (BackgammonChallengeManager* current = Challenges())
                current->AnnounceMatch(DialogParent(), Atlas());
            NewMatch(next.c_str());
        });
        return true;
    }
    // The series is over: the user picks the next one, which starts from its first match.
    Post([this] {
        // Runs later from the message loop, so both the manager and the user's choice may be
        // missing; then no match starts.
        BackgammonChallengeManager* current = Challenges();
        BackgammonChallenge* chosen = current ? current->ChooseChallenge(DialogParent()) : nullptr;
        if (!chosen)
            return;
        if (const std::unique_ptr<BackgammonRules> rules = current->StartChallenge(chosen->GetName())) {
            // The fresh series is stored before its first match begins.
            if (game)
                game->SetChallengeDescription(current->SaveText().c_str());
            NewMatch(rules->GetRulesString());
        }
    });
    return true;
}

// From here on clicks edit the board instead of moving checkers, and the menu offers the editor's
// commands. The game itself is not told.
void BoardView::EditorOn()
{
    editorMode = true;
    if (game && game->GetFrame())
        game->GetFrame()->AssignMenu(kEditorMenuId);
}

// Leaves the editor in a fixed order: the flag and the menu are put back first, so that clicks
// count as moves again by the time the game resumes.
void BoardView::EditorOff()
{
    editorMode = false;
    if (game && game->GetFrame())
        game->GetFrame()->AssignMenu(kBoardMenuId);
    Character* local = currentGame ? currentGame->LocalPlayer() : nullptr;
    // Marked on every return from the editor, whether or not the position was changed. The mark
    // goes into the match record under the local player's name.
    if (currentGame && currentGame->GetMatch() && local)
        currentGame->GetMatch()->MarkCheated(local->GetName());
    if (currentGame)
        currentGame->ReturnToGame();
}

// ---- painting and input ----------------------------------------------------------------

bool BoardView::EraseBackground(platform::DC&)
{
    // The paint covers the whole window: the board and the background around it.
    return true;
}

// The place the board takes in the window. The width comes from the drawer and the height from the
// board, so both must exist; otherwise the empty rectangle tells the caller to treat the whole
// window as background.
platform::Rect BoardView::BoardRect() const
{
    if (!board || !drawer)
        return platform::Rect();
    return platform::Rect(board->x, board->y, board->x + drawer->FullWidth(), board->y + board->height);
}

// Fills everything but the board with four strips that do not overlap, so the board is never
// painted over and does not flicker.
void BoardView::PaintBackgroundAround(const platform::Rect& boardRect)
{
    const platform::Rect client = GetClientRect();
    if (boardRect.IsEmpty()) {
        DrawBackground(0, 0, client.Width(), client.Height());
        return;
    }
    // Left and right of the board over the full height, above and below it over its width.
    DrawBackground(0, 0, boardRect.left, client.Height());
    DrawBackground(boardRect.right, 0, client.Width() - boardRect.right, client.Height());
    DrawBackground(boardRect.left, 0, boardRect.Width(), boardRect.top);
    // In a 640 by 400 window with the board from 10,10 to 610,390 the strips are 10 wide on the
    // left, 30 wide on the right, and 10 high above and below, the last two 600 wide.
    DrawBackground(boardRect.left, boardRect.bottom, boardRect.Width(), client.Height() - boardRect.bottom);
}

void BoardView::Paint(platform::DC& dc, bool, const platform::Rect& rect)
{
    // The controller's board is asked for at each paint, so that the view draws the one in play.
    if (currentGame)
        board = currentGame->GetBoard();
    if (board && drawer && Atlas()) {
        // The background is painted in full, since EraseBackground leaves it to this method; the
        // drawer is given the damaged rectangle.
        PaintBackgroundAround(BoardRect());
        drawer->Paint(dc, &rect);
        // The labels were painted over: draw them afresh.
        for (auto& entry : labels)
            entry.second.drawn = false;
        if (currentGame && currentGame->GetRules().ShowsPlayerNames()) {
            if (Character* first = currentGame->Player1())
                first->DrawLabel();
            if (Character* second = currentGame->Player2())
                second->DrawLabel();
        }
        // So are the hint's lines, and a lifted checker with its marks.
        if (currentGame) {
            currentGame->ClearHintShown();
            if (Character* mover = currentGame->PlayerToMove())
                mover->ShowLift(!editorMode);
        }
    } else {
        PaintBackgroundAround(platform::Rect());
    }
    Refresh();
}

void BoardView::EvSize(unsigned sizeType, const platform::Size& size)
{
    if (RemoteDebugger* channel = GetTraceChannel())
        channel->SendLine("BoardView::EvSize()");
    FlexiViewPort::EvSize(sizeType, size);
    // The game adapts to the new size before the window is marked for painting, so that the next
    // paint shows the new layout.
    if (currentGame)
        currentGame->Resize();
    Invalidate(true);
}

void BoardView::EvLButtonDown(unsigned, const platform::Point& point)
{
    if (!currentGame)
        return;
    // The last argument tells press from release: true here, false in EvLButtonUp. The editor flag
    // decides whether the same click edits the position or plays a move.
    if (editorMode)
        currentGame->EditBoardClick(point.x, point.y, true);
    else
        currentGame->MoveClick(point.x, point.y, true);
}

void BoardView::EvLButtonUp(unsigned, const platform::Point& point)
{
    if (!currentGame)
        return;
    if (editorMode)
        currentGame->EditBoardClick(point.x, point.y, false);
    else
        currentGame->MoveClick(point.x, point.y, false);
}

void BoardView::EvMouseMove(unsigned, const platform::Point& point)
{
    // Passed on in both modes, unlike the clicks.
    if (currentGame)
        currentGame->MouseMove(point.x, point.y);
}

// ---- commands ------------------------------------------------------------------------

bool BoardView::EvCommand(int id, int notifyCode, platform::Window* control)
{
    // Kept for the whole command, because its handler may put another controller in place. Game
    // commands return true even without a game, so that they do not travel on to another window.
    BackgammonGame* g = currentGame;
    switch (id) {
    case kHelpButtonCommand:
    case kHelpCommand:
        // Without a help view the command is declined, and HasCommand declines it by the same
        // test.
        if (!game || !game->GetView(HtmlView))
            return false; // the frame's help takes it
        game->SwitchView(HtmlView);
        return true;
    case kNewMatchCommand:
        CmNewMatch();
        return true;
    case kRequestNewMatchCommand:
        if (g)
            g->RequestNewMatch();
        return true;
    case kDoubleCommand:
        if (g)
            g->OfferDouble();
        return true;
    case kResignGameCommand:
        if (g)
            g->ResignGame();
        return true;
    case kResignMatchCommand:
        if (g)
            g->ResignMatch();
        return true;
    case kMatchTypeCommand:
        if (g)
            g->ShowMatchType();
        return true;
    case kRulesCommand:
        if (g)
            g->ShowRules();
        return true;
    case kStyleCommand:
        if (g) {
            g->EditStyle();
            // The style is stored only if the edited controller is still the current one. The
            // comparison comes first, so a replaced controller's rules are not read.
            if (currentGame == g && game)
                game->SetRulesStyle(StyleSetting(g->GetRules().GetStyleString()).c_str());
        }
        return true;
    case kReverseBoardCommand:
        if (g && g->GetBoard()) {
            g->GetBoard()->SwapSides();
            Invalidate(true);
        }
        return true;
    case kEditorCommand:
        if (g)
            EditorOn();
        return true;
    case kReturnToGameCommand:
        // The test matters: EditorOff marks the local player as having cheated, which must not
        // happen when the editor was not open.
        if (editorMode)
            EditorOff();
        return true;
    case kHintCommand:
        if (g)
            g->ShowHint();
        return true;
    case kUndoCommand:
        if (g)
            g->UndoCurrentMove();
        return true;
    case kBrowseGameCommand:
        if (g)
            g->BrowseGame();
        return true;
    case kBrowseMatchCommand:
        if (g)
            g->BrowseMatch();
        return true;
    case kBoardAnalysisCommand:
        if (g)
            g->ShowBoardAnalysis();
        return true;
    case kCubeAnalysisCommand:
        if (g)
            g->ShowCubeAnalysis();
        return true;
    case kGameSummaryCommand:
        if (g)
            g->ShowGameSummary();
        return true;
    case kMatchSummaryCommand:
        if (g)
            g->ShowMatchSummary();
        return true;
    case kDiceStatsCommand:
        if (g)
            g->ShowDiceStats();
        return true;
    case kPasteBoardCommand:
        if (g)
            g->PasteBoard();
        return true;
    case kCopyBoardCommand:
        if (g)
            g->CopyBoard();
        return true;
    case kLoadBoardCommand:
        if (g)
            g->OpenBoard();
        return true;
    case kSaveBoardCommand:
        if (g)
            g->SaveBoard();
        return true;
    case kLoadGameCommand:
        // Three conditions for a new caption: a game, a file that was really loaded, and no other
        // match started during the load.
        if (g && g->OpenGame() && currentGame == g)
            UpdateTitle();
        return true;
    case kSaveGameCommand:
        if (g)
            g->SaveGame();
        return true;
    case kLoadMatchCommand:
        // A loaded match brings its own rules, so more than the caption has to follow, as in
        // LoadMatch.
        if (g && g->OpenMatch() && currentGame == g)
            AfterMatchLoaded();
        return true;
    case kSaveMatchCommand:
        if (g)
            g->SaveMatch(nullptr);
        return true;
    case kSaveMatchXmlCommand:
        if (g)
            g->SaveMatchXml(nullptr);
        return true;
    case kStartChallengeCommand:
        CmStartChallenge();
        return true;
    case kChallengeProgressCommand:
        // Needs no current game: the progress belongs to the series, not to a match.
        if (BackgammonChallengeManager* manager = Challenges())
            manager->ShowProgress(DialogParent(), Atlas());
        return true;
    case kAbandonChallengeCommand:
        CmAbandonChallenge();
        return true;
    case kNextChallengeMatchCommand:
        CmNextChallengeMatch();
        return true;
    default:
        return View::EvCommand(id, notifyCode, control);
    }
}

// Must agree with EvCommand about which numbers this view takes. Game commands are claimed even
// when no game exists; EvCommandEnable greys them then.
bool BoardView::HasCommand(int id) const
{
    switch (id) {
    case kHelpButtonCommand:
    case kHelpCommand:
        return game && game->GetView(HtmlView);
    case kNewMatchCommand:
    case kStartChallengeCommand:
    case kChallengeProgressCommand:
    case kAbandonChallengeCommand:
    case kNextChallengeMatchCommand:
        return true;
    default:
        for (const int command : kGameCommands)
            if (command == id)
                return true;
        return View::HasCommand(id);
    }
}

bool BoardView::EvCommandEnable(platform::CommandEnabler& ce)
{
    BackgammonGame* g = currentGame;
    // Each pointer may be null: there may be no game, or nobody to move. Every condition below
    // tests before it reads.
    Character* toMove = g ? g->PlayerToMove() : nullptr;
    const bool mayAct = toMove && toMove->MayAct();
    // The controller makes its players anew for every match: never kept here.
    Character* localPlayer = g ? g->LocalPlayer() : nullptr;
    switch (ce.GetId()) {
    case kRequestNewMatchCommand:
        ce.Enable(localPlayer && localPlayer->IsLocal() && localPlayer->MayAct());
        return true;
    case kDoubleCommand:
        // Doubling is offered only before the roll: the rules must have a cube, no dice may be
        // left to play, and the player to move must be free to act.
        ce.Enable(g && g->GetRules().HasDoubling() && board && board->GetDice().MovesLeft() == 0 && mayAct);
        return true;
    case kResignGameCommand:
        ce.Enable(g && board && g->MayResignGame());
        return true;
    case kResignMatchCommand:
        ce.Enable(g && board && mayAct);
        return true;
    case kMatchTypeCommand:
    case kRulesCommand:
    case kStyleCommand:
    case kReverseBoardCommand:
    case kEditorCommand:
        ce.Enable(g != nullptr);
        return true;
    case kReturnToGameCommand:
        ce.Enable(editorMode);
        return true;
    case kHintCommand:
        // Asks about the local player, not the one to move, and the rules must allow hints.
        ce.Enable(g && board && localPlayer && localPlayer->MayAct() && g->GetRules().hints);
        return true;
    case kUndoCommand: {
        if (RemoteDebugger* channel = GetTraceChannel(); channel && toMove)
            channel->SendLine((std::string("CurrentPlayer=") + toMove->GetName()).c_str());
        // Taking back works only in the middle of a move: part of it is made, dice remain, and no
        // checker is in the hand. With 6-3 rolled and only the 6 played it is enabled; once the 3
        // is played too, no moves are left and it is off.
        ce.Enable(g && board && localPlayer && board->GetDice().MovesLeft() > 0 && g->GetRules().undo &&
                  toMove && toMove->IsHuman() && !toMove->IsLifting() && toMove->HasMadePartialMove());
        return true;
    }
    case kStartChallengeCommand:
    case kChallengeProgressCommand:
    case kAbandonChallengeCommand:
    case kNextChallengeMatchCommand: {
        const BackgammonChallengeManager* manager = Challenges();
        const bool running = manager && manager->IsRunning();
        const bool challengeMatch = IsChallengeMatch(rulesText);
        // In a match of a running series, progress and abandoning are enabled. In an ordinary
        // match beside a running series, only rejoining and starting a new one are. Without a
        // running series, starting is the only choice.
        if (ce.GetId() == kStartChallengeCommand)
            ce.Enable(manager && !(running && challengeMatch));
        else if (ce.GetId() == kNextChallengeMatchCommand)
            ce.Enable(running && !challengeMatch);
        else
            ce.Enable(running && challengeMatch);
        return true;
    }
    case kBrowseGameCommand:
    case kBoardAnalysisCommand:
    case kCubeAnalysisCommand:
    case kGameSummaryCommand:
    case kMatchSummaryCommand:
        // Browsing and summaries follow the same rule setting as the analysis, so a match without
        // analysis greys them all.
        ce.Enable(g && g->GetRules().analysis);
        return true;
    default:
        // What is left of the game commands needs nothing but a game.
        for (const int command : kGameCommands)
            if (command == ce.GetId()) {
                ce.Enable(g != nullptr);
                return true;
            }
        return View::EvCommandEnable(ce);
    }
}

// ---- the controller's host -----------------------------------------------------------

void BoardView::SetStatusText(const char* text)
{
    // Remembered even while another view is in front, so that Shown can bring it back.
    savedStatus = text ? text : "";
    if (game)
        game->SetStatusText(text);
}

void BoardView::ShowPassingText(const char* text)
{
    // Goes straight to the frame and is not remembered here or there, which is what lets
    // RestoreStatusText undo it.
    if (game && game->GetFrame())
        game->GetFrame()->ShowStatusText(text);
}

void BoardView::RestoreStatusText()
{
    // Null makes the frame show its last kept text again.
    if (game && game->GetFrame())
        game->GetFrame()->SetStatusText(nullptr);
}

void BoardView::SetIndicatorText(const char* text)
{
    // Stored whichever view is in front; counts that change while the board is hidden appear when
    // it is shown again.
    savedIndicator = text ? text : "";
    // The pip counts belong to the board: the browser shows none.
    if (game && game->GetCurrentViewType() == BoardViewType)
        game->SetIndicatorText(text);
}

void BoardView::Hidden()
{
    if (game)
        game->SetIndicatorText("");
}

void BoardView::Shown()
{
    if (!game)
        return;
    // An empty status is not sent, so the bar keeps what it shows. The indicator below is sent
    // even when empty, to replace whatever stood there.
    if (!savedStatus.empty())
        game->SetStatusText(savedStatus.c_str());
    game->SetIndicatorText(savedIndicator.c_str());
}

std::string BoardView::MessageText(int32_t id)
{
    // A text from the resources comes first; the standard wording fills in for numbers that have
    // none.
    if (const char* text = ::LoadString(id))
        return text;
    return StandardMessageText(id);
}

bool BoardView::StartTimer(int id, uint32_t periodMs)
{
    // The timer belongs to the root window, so without one it cannot start and the caller gets
    // false.
    return game && game->StartTimer(static_cast<unsigned>(id), periodMs);
}

void BoardView::StopTimer(int id)
{
    if (game)
        game->StopTimer(static_cast<unsigned>(id));
}

TRandomMersenne** BoardView::GeneratorHolder()
{
    // Gives callers a valid address to look at when there is no root window; static, so that it
    // outlives the call.
    static TRandomMersenne* none = nullptr;
    return game ? game->GetRepository().GeneratorHolder() : &none;
}

void BoardView::SaveFailed(const char* text)
{
    if (game)
        game->SaveFailed(text);
}

std::string BoardView::SavedGamesFolder()
{
    return game ? game->GetRepository().GetSavedGamesFolder() : std::string();
}

std::string BoardView::TempFolder()
{
    return game ? game->GetRepository().GetTempFolder() : std::string();
}

void BoardView::CountRoll(bool player2, int die1, int die2)
{
    if (diceStats)
        diceStats->AddRoll(player2, die1, die2);
}

void BoardView::ShowAnalysisDialog(BackgammonGame& analysed, AnalysisDialog dialog, const char* caption)
{
    // Lives only for this call, so a dialog must be done with it when its Run function returns.
    GameAnalysisSource source(analysed);
    Board* analysedBoard = analysed.GetBoard();
    switch (dialog) {
    case AnalysisDialog::CubeAnalysis:
        if (analysedBoard)
            RunCubeAnalysisDialog(DialogParent(), &source, Atlas(), *analysedBoard);
        break;
    case AnalysisDialog::BoardAnalysis:
        if (analysedBoard)
            RunBoardAnalysisDialog(DialogParent(), &source, Atlas(), *analysedBoard);
        break;
    case AnalysisDialog::BrowseGame:
        if (analysedBoard)
            RunBrowseGameDialog(DialogParent(), &source, Atlas(), *analysedBoard, analysed.GetGameRecord());
        break;
    case AnalysisDialog::BrowseMatch:
        // Browsing a match needs the record and not the board; the game summary below needs
        // neither and is the only one to use the caption.
        if (BgMatch* record = analysed.GetMatch())
            RunBrowseMatchDialog(DialogParent(), &source, Atlas(), *record);
        break;
    case AnalysisDialog::GameSummary:
        RunGameSummaryDialog(DialogParent(), &source, Atlas(), caption);
        break;
    }
}

void BoardView::ShowDiceStats(BackgammonGame& analysed, int32_t seed)
{
    if (!diceStats)
        return;
    const Character* first = analysed.Player1();
    const Character* second = analysed.Player2();
    // A missing player gives an empty name. The cast keeps the seed's bits, so -1 arrives as
    // 4294967295.
    RunDiceStatsDialog(*diceStats, DialogParent(), first ? first->GetName() : "",
                       second ? second->GetName() : "", Atlas(), static_cast<uint32_t>(seed));
}

void BoardView::DrawHintLine(Board&, PlayerId side, int fromPosition, int fromSlot, int toPosition,
                             int toSlot)
{
    if (drawer)
        drawer->DrawHintLine(side, fromPosition, fromSlot, toPosition, toSlot);
}

DataRepository* BoardView::Repository()
{
    return game ? game->GetRepository().GetDataRepository() : nullptr;
}

void BoardView::CountMatch()
{
    if (game)
        game->CountMatch();
}

const char* BoardView::RulesStyle()
{
    // The setting is read through its pointer, so GetRulesStyle must never return null; an empty
    // text means that no style is stored.
    if (!game || !*game->GetRulesStyle())
        return nullptr;
    return game->GetRulesStyle();
}

const char* BoardView::NoticeboardRules()
{
    // Null stands for no rules, whether the entry is missing or its text is missing or empty, so
    // callers have one case to test.
    if (!entry || !entry->GetRules() || !*entry->GetRules())
        return nullptr;
    return entry->GetRules();
}

// Ties a new board to this view and returns its painter. The drawer stays owned here and lives
// until the next board or ForgetGame, so the caller only borrows it.
BoardPainter* BoardView::AttachBoard(Board& newBoard)
{
    // The board left behind must lose its painter before the drawer is deleted on the next line.
    if (board && board != &newBoard)
        board->SetPainter(nullptr);
    drawer.reset();
    // Old boxes mean nothing on the new board, and their keys may be players of an earlier match.
    labels.clear();
    board = &newBoard;
    if (!Atlas())
        return nullptr; // nothing paints without an atlas
    drawer = std::make_unique<BoardDrawer>(newBoard, this, Atlas());
    drawer->BuildGraphics();
    const platform::Rect client = GetClientRect();
    // Leaves a margin of 10 on each side: a 640 by 400 window gives the board the area from 10,10
    // to 630,390. A window of 40 or less either way, such as one not yet laid out, is skipped.
    if (client.Width() > 40 && client.Height() > 40)
        drawer->FitToWindow(10, 10, client.Width() - 10, client.Height() - 10);
    // The match has a board: the board view can be shown now.
    if (game)
        game->SwitchView(BoardViewType);
    return drawer.get();
}

void BoardView::LayoutBoard(Board&, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // Areas of 20 or less either way are ignored and the board keeps its last size, as when the
    // window is made very small.
    if (drawer && right - left > 20 && bottom - top > 20)
        drawer->FitToWindow(left, top, right, bottom);
}

int32_t BoardView::ClientWidth()
{
    // Before the window has a size, the controller gets 640 here and 400 from ClientHeight, so its
    // layout never works with zero.
    const int32_t width = GetClientRect().Width();
    return width > 0 ? width : 640;
}

int32_t BoardView::ClientHeight()
{
    const int32_t height = GetClientRect().Height();
    return height > 0 ? height : 400;
}

Point* BoardView::PointAt(Board&, int32_t x, int32_t y)
{
    return drawer ? drawer->PointAt(x, y) : nullptr;
}

void BoardView::ShowDestinations(Board&, const Point* from, PlayerId side, bool erase)
{
    // The colour is read from the starting point, hence the test for null.
    if (drawer && from)
        drawer->ShowDestinations(from, side, from->GetColour(), erase);
}

BitmapDraw* BoardView::CounterPicture(Board&, PlayerId colour)
{
    return drawer ? drawer->CounterPicture(colour) : nullptr;
}

void BoardView::BeginDrag(BitmapDraw* picture, const Point& from, int32_t x, int32_t y)
{
    if (!picture || !drawer)
        return;
    const int32_t width = from.CheckerWidth();
    const int32_t height = from.CheckerHeight();
    // Centres the checker on the pointer: at x 200 a checker 30 wide starts at 185. The place and
    // size are set before the move begins.
    picture->SetPlacement(x - width / 2, y - height / 2, width, height);
    picture->BeginMove(x, y);
}

void BoardView::ShowDrag(BitmapDraw* picture)
{
    if (!picture || !drawer)
        return;
    const platform::Rect at = picture->GetPlacement();
    // Begins the move again where the picture already is, by passing its own centre: left 185 and
    // width 30 give 200, the point BeginDrag started from. The checker therefore does not jump.
    picture->BeginMove(at.left + at.Width() / 2, at.top + at.Height() / 2);
}

void BoardView::MoveDrag(BitmapDraw* picture, int32_t x, int32_t y)
{
    if (picture && drawer)
        picture->MoveTo(x, y);
}

void BoardView::EndDrag(BitmapDraw* picture)
{
    if (picture && drawer)
        picture->RestoreUnder();
}

void BoardView::RedrawCube(Board&)
{
    if (!drawer)
        return;
    drawer->HideCube();
    drawer->DrawCube();
}

void BoardView::Repaint()
{
    if (!IsCreated())
        return;
    // Invalidate only marks the window; UpdateWindow has it painted before this method returns, so
    // the caller's change is on the screen when it goes on.
    Invalidate(true);
    UpdateWindow();
}

// Draws straight to the window, outside Paint. The x is the box's left edge, or its right edge
// when rightAligned, so the box grows away from that edge as the text gets longer.
void BoardView::DrawLabel(const Character& player, const std::string& text, int32_t x, int32_t y,
                          bool rightAligned, bool marked)
{
    if (!IsCreated() || !drawer)
        return;
    // The first use for a player adds a label that is not drawn yet, so there is nothing to erase.
    Label& label = labels[&player];
    // Clears the whole area of the earlier text, which may have been wider than the new one. Paint
    // resets the flag, because its own drawing has already covered the label.
    if (label.drawn)
        DrawBackground(label.box.left, label.box.top, label.box.Width(), label.box.Height());
    platform::ClientDC dc(*this);
    const platform::Size extent = dc.GetTextExtent(text);
    const int32_t width = extent.cx + kLabelPadding;
    // A text 60 wide makes a box of 100. At x 300 it spans 300 to 400 with the square from 400 to
    // 420; right-aligned it spans 200 to 300 with the square from 180 to 200.
    const platform::Rect box(rightAligned ? x - width : x, y, rightAligned ? x : x + width, y + kLabelHeight);
    const platform::Rect beside = rightAligned
                                      ? platform::Rect(box.left - kLabelHeight, y, box.left, box.bottom)
                                      : platform::Rect(box.right, y, box.right + kLabelHeight, box.bottom);
    DrawBackground(beside.left, beside.top, beside.Width(), beside.Height());
    if (marked) {
        // A raised grey box: light top and left edges, dark bottom and right ones.
        dc.FillRect(box, platform::Brush(kMarkedLabelColour));
        dc.FillRect(platform::Rect(box.left, box.top, box.right, box.top + 1),
                    platform::Brush(platform::Color::White));
        dc.FillRect(platform::Rect(box.left, box.top, box.left + 1, box.bottom),
                    platform::Brush(platform::Color::White));
        dc.FillRect(platform::Rect(box.left, box.bottom - 1, box.right, box.bottom),
                    platform::Brush(platform::Color::Black));
        dc.FillRect(platform::Rect(box.right - 1, box.top, box.right, box.bottom),
                    platform::Brush(platform::Color::Black));
    } else {
        DrawBackground(box.left, box.top, box.Width(), box.Height());
    }
    // Half of the padding falls on each side, so the text begins 20 pixels into the box.
    const int32_t left = box.left + (box.Width() - extent.cx) / 2;
    const int32_t top = box.top + (box.Height() - extent.cy) / 2;
    dc.SetBkMode(platform::BkMode::Transparent);
    dc.SetTextColor(platform::Color::Black);
    // The black copy, one pixel right and down, must come first: the coloured text drawn over it
    // turns it into a shadow.
    dc.TextOut(left + 1, top + 1, text);
    dc.SetTextColor(player.IsLocal() ? kLocalLabelColour : platform::Color::White);
    dc.TextOut(left, top, text);
    // What an erase must cover: the box and the square beside it.
    label.box = rightAligned ? platform::Rect(beside.left, y, box.right, box.bottom)
                             : platform::Rect(box.left, y, beside.right, box.bottom);
    label.drawn = true;
}

void BoardView::EraseLabel(const Character& player)
{
    auto found = labels.find(&player);
    // Does nothing for a player who has no label on the screen. The entry stays in the map with
    // its flag cleared, so the next DrawLabel does not erase again.
    if (found == labels.end() || !found->second.drawn || !IsCreated())
        return;
    const platform::Rect& box = found->second.box;
    DrawBackground(box.left, box.top, box.Width(), box.Height());
    found->second.drawn = false;
}

CubeResponse BoardView::AskCubeOffer(const char* text, bool withBeaver)
{
    return RunCubeOfferDialog(DialogParent(), Atlas(), text, withBeaver);
}

int BoardView::AskResign(const char* question)
{
    return RunResignDialog(DialogParent(), Atlas(), question);
}

bool BoardView::AskYesNo(const char* caption, const char* text)
{
    return ::AskYesNo(DialogParent(), caption, text, Atlas(), "QuestionMark");
}

// The leading colons in the body choose the free function; the bare name would find this method
// instead.
void BoardView::ShowMessageBox(const char* caption, const char* text, const char* picture, int variant)
{
    ::ShowMessageBox(DialogParent(), caption, text, Atlas(), picture, variant);
}

void BoardView::ShowMatchSummary(BackgammonGame& summarised, const char* caption, const char* text)
{
    MatchSummaryDialog::Actions actions;
    // Both actions hold a reference, so the game must stay alive as long as the dialog can call
    // them.
    actions.browseMatch = [&summarised] { summarised.BrowseMatch(); };
    actions.saveMatch = [&summarised] { summarised.SaveMatch(nullptr); };
    RunMatchSummaryDialog(DialogParent(), Atlas(), caption, text, std::move(actions));
}

bool BoardView::AskMatchType(BackgammonRules& rules)
{
    // Works on the caller's rules themselves, so the answers reach the controller directly;
    // ShowMatchType only displays and uses a copy.
    return ShowMatchTypeDialog(&rules, DialogParent(), Atlas(), false, true);
}

void BoardView::ShowRulesDialog(const BackgammonRules& rules, bool readOnly)
{
    // The dialog takes a pointer it may write through, while the caller's rules are const; changes
    // end in the copy.
    BackgammonRules copy = rules;
    ::ShowRulesDialog(&copy, DialogParent(), Atlas(), readOnly);
}

void BoardView::ShowMatchType(const BackgammonRules& rules)
{
    BackgammonRules copy = rules;
    ShowMatchTypeDialog(&copy, DialogParent(), Atlas(), true, false);
}

bool BoardView::EditStyle(BackgammonRules& rules)
{
    return ShowStyleDialog(&rules, DialogParent(), Atlas(), false);
}

// Without the leading colons the body would call itself without end.
void BoardView::Warning(const char* text)
{
    ::Warning(text);
}

void BoardView::FileWarning(const char* text)
{
    platform::ShowMessageBox(DialogParent(), text ? text : "", "Warning", platform::MessageButtons::Ok,
                             platform::MessageIcon::Warning);
}

void BoardView::StartNextMatch(BackgammonGame&)
{
    // Posted, so that the finished controller returns from its own code before the dialog opens
    // and a new match takes its place.
    Post([this] { CmNewMatch(); });
}

bool BoardView::IsCurrent(const BackgammonGame& candidate)
{
    // Compares with the root window's current game and not with the pointer kept here, which
    // ForgetGame clears while a match is being replaced.
    return game && game->GetCurrentGame() == &candidate;
}

void BoardView::PumpMessages()
{
    platform::Application::PumpWaitingMessages();
}

void BoardView::Post(std::function<void()> closure)
{
    platform::Application::Post(std::move(closure));
}

bool BoardView::QuitPending()
{
    return platform::Application::QuitRequested();
}

bool BoardView::AskForDice(const char* caption, const char* text, int maxLength, std::string& answer)
{
    // Zeroed, so a buffer the dialog leaves untouched reads as an empty answer.
    char buffer[64] = {};
    // Adds room for the closing zero: a limit of 5 gives 6, and 62 gives 63. A limit of zero, a
    // negative one, or one of 63 and more gets the whole buffer of 64, so the size never exceeds
    // it.
    const int size = maxLength > 0 && maxLength < 63 ? maxLength + 1 : 64;
    AskText(DialogParent(), caption, text, buffer, size, Atlas(), "Interrogation");
    answer = buffer;
    // Only the text decides: an empty answer counts as none, and the dialog's own result is not
    // used.
    return !answer.empty();
}
