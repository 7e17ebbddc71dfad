#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/boardview.h"
#include "app/htmlview.h"
#include "app/shell_support.h"
#include "app/view.h"
#include "bg/board/rules.h"
#include "bg/play/backgammongame.h"
#include "bg/play/challenge.h"
#include "bg/play/character.h"
#include "bg/records/bgmatch.h"
#include "bg/ui/rulesdialog.h"
#include "common/graphics.h"
#include "platform/dc.h"
#include "platform/filedialog.h"
#include "platform/frame.h"
#include "platform/profile.h"
#include "resources/dialogs_game.h"

namespace {

using GameTest = ShellTest;

// Gives EXPECT_EQ a vector to compare with. The parentheses of the call also keep the commas of
// the list from splitting the macro's arguments, which a bare braced list would not.
std::vector<int> Ids(std::initializer_list<int> ids)
{
    return ids;
}

// Needs no window, since Substitute is called on the class. With all set to false just the first
// sign is replaced, so "% and %" with "A" gives "A and %".
TEST(GameStringsTest, SubstitutionsOfThePercentSign)
{
    struct Case
    {
        const char* format;
        const char* text;
        bool all;
        const char* expected;
    };
    const Case cases[] = {
        {"% wins this game!", "Grumpy", false, "Grumpy wins this game!"},
        {"% and %", "A", false, "A and %"},
        {"% and %", "A", true, "A and A"},
        // A name holding '%' is put in once per '%', never rescanned.
        {"% doubles, % takes", "50%", true, "50% doubles, 50% takes"},
        {"no sign", "x", true, "no sign"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameBase::Substitute(c.format, c.text, c.all), c.expected) << c.format;
}

TEST_F(GameTest, StringTableTextsAndTheirBuffers)
{
    Start(false);
    EXPECT_STREQ(game()->GetStringWith(1011, "Grumpy"), "Grumpy wins this game!");
    // An id without a text gives an empty string, not null, so callers can use the result
    // directly.
    EXPECT_STREQ(game()->GetString(999999), "");
    // A text stays valid while two more are asked for.
    const char* first = game()->GetString(1000);
    // Two further requests come before the first text is read. If the texts shared a single
    // buffer, first would now show the text of 1011.
    game()->GetString(1001);
    game()->GetString(1011);
    EXPECT_STREQ(first, "Varnley Backgammon");
    // 400 letters and the 16 characters of " wins this game!" would make 416, so the result has to
    // be cut to the limit.
    const std::string longName(400, 'n');
    EXPECT_EQ(std::string(game()->GetStringWith(1011, longName.c_str())).size(), GameBase::kStringLimit);
}

TEST_F(GameTest, StatusStringWithReplacesEverySignAndIsCut)
{
    Start();
    game()->SetStatusStringWith(1011, "50%");
    EXPECT_EQ(frame()->GetStatusBar().GetText(), "50% wins this game!");
    // The status bar has its own limit, tested with 200 letters plus the same 16 characters, 216
    // in all.
    const std::string longName(200, 'n');
    game()->SetStatusStringWith(1011, longName.c_str());
    EXPECT_EQ(frame()->GetStatusBar().GetText().size(), GameBase::kStatusLimit);
}

TEST_F(GameTest, ColdStartMakesFoldersAtlasesAndTheWelcome)
{
    Start();
    EXPECT_EQ(Game::GetColdStartState(), Game::ColdStartState::Succeeded);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "SavedGames"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "Temp"));
    ASSERT_NE(game()->GetMainAtlas(), nullptr);
    EXPECT_EQ(game()->GetMainAtlas()->ChunkCount(), 79 + 1);
    ASSERT_NE(game()->GetHalfSizeAtlas(), nullptr);
    EXPECT_EQ(game()->GetHalfSizeAtlas()->ChunkCount(), 50);
    EXPECT_EQ(game()->GetMainAtlas()->GetRect("Counter1"), platform::Rect(390, 0, 443, 51));
    EXPECT_EQ(app->GetGraphics(), game()->GetMainAtlas());
    // The greeting, or the welcome page's description that follows it.
    EXPECT_NE(frame()->GetStatusBar().GetText().find("Welcome to Varnley Backgammon!"), std::string::npos);
    // The working directory is the program's folder after a start, so relative paths such as
    // Temp/noextension are looked up there.
    EXPECT_EQ(std::filesystem::current_path(), folder);
    // The welcome page in the browser, with the browser's menu and buttons; the frame's
    // own separator made way for the first set.
    EXPECT_EQ(game()->GetCurrentViewType(), HtmlView);
    EXPECT_EQ(frame()->GetClientWindow(), game()->GetView(HtmlView));
    EXPECT_EQ(frame()->GetMenu().GetId(), 80);
    EXPECT_EQ(game()->ToolBarCommands(), Ids({110, 115, 114, 113, 116}));
    // Five command buttons and one separator make six gadgets.
    EXPECT_EQ(frame()->GetToolBar().GetGadgetCount(), 6);
}

TEST_F(GameTest, ASecondPaintDoesNotStartAgainButShowsTheWelcome)
{
    Start();
    // The addresses of the atlas and the view are kept, because comparing them later shows that
    // the second paint built neither of them anew.
    GraphicsLoader* atlas = game()->GetMainAtlas();
    const View* page = game()->GetView(HtmlView);
    // Texts that the welcome does not use are put in first, so the checks below can pass only if
    // PaintWelcome sets the status text and clears the indicator.
    frame()->SetStatusText("something else");
    frame()->SetIndicatorText("R:1 W:2");
    {
        // The inner block releases the device context before Pump handles the messages that are
        // still waiting.
        platform::ClientDC dc(*game());
        game()->PaintWelcome(dc);
    }
    Pump();
    EXPECT_EQ(game()->GetMainAtlas(), atlas);
    EXPECT_EQ(game()->GetView(HtmlView), page);
    EXPECT_EQ(frame()->GetStatusBar().GetText(), "Welcome to Varnley Backgammon!");
    EXPECT_EQ(frame()->GetStatusBar().GetIndicatorText(), "");
    EXPECT_EQ(game()->ToolBarCommands(), Ids({110, 115, 114, 113, 116}));
}

TEST_F(GameTest, ViewNamesIgnoreCase)
{
    struct Case
    {
        const char* name;
        int type;
    };
    // 7 is the answer for a name that matches no view, and also for an empty or null one. "boards"
    // shows that the whole name has to match, not just its beginning.
    const Case cases[] = {{"welcome", 0}, {"NoticeBoard", 1}, {"HTML", 2},   {"board", 3}, {"club", 4},
                          {"player", 5},  {"Help", 6},        {"boards", 7}, {"", 7},      {nullptr, 7}};
    for (const Case& c : cases)
        EXPECT_EQ(Game::ViewTypeFromName(c.name), c.type) << (c.name ? c.name : "(null)");
}

TEST_F(GameTest, TheBoardViewShowsOnlyOnceAMatchHasStarted)
{
    Start();
    // With no match yet the switch is refused without an error, and the page stays the client
    // window.
    game()->SwitchView(BoardViewType);
    EXPECT_EQ(game()->GetCurrentViewType(), HtmlView);
    EXPECT_EQ(frame()->GetClientWindow(), game()->GetView(HtmlView));

    game()->NewMatch(HumanAgainstComputer().c_str());
    Pump();
    EXPECT_EQ(game()->GetCurrentViewType(), BoardViewType);
    EXPECT_EQ(frame()->GetClientWindow(), game()->GetBoardView());
    EXPECT_EQ(frame()->GetMenu().GetId(), 10);
    // Exactly the board's set: the welcome buttons are gone, Help and a separator stay.
    EXPECT_EQ(game()->ToolBarCommands(), Ids({111}));
    EXPECT_EQ(frame()->GetToolBar().GetGadgetCount(), 2);
    EXPECT_EQ(frame()->GetCaption(), "Varnley Backgammon");
    // Both sides stand at the opening pip count, as no move has been made: 2 x 24 + 5 x 13 + 3 x 8
    // + 5 x 6 = 48 + 65 + 24 + 30 = 167.
    EXPECT_EQ(frame()->GetStatusBar().GetIndicatorText(), "R:167 W:167");

    // Help and back: each view shows exactly its own set.
    ASSERT_TRUE(frame()->RouteFrameCommand(111));
    EXPECT_EQ(game()->GetCurrentViewType(), HtmlView);
    EXPECT_EQ(frame()->GetMenu().GetId(), 80);
    EXPECT_EQ(game()->ToolBarCommands(), Ids({110, 115, 114, 113, 116}));
    // The same view under another name changes nothing but the type.
    game()->SwitchView(HelpView);
    EXPECT_EQ(game()->GetCurrentViewType(), HelpView);
    game()->SwitchView(HtmlView);
    EXPECT_EQ(game()->GetCurrentViewType(), HtmlView);
    EXPECT_EQ(game()->ToolBarCommands(), Ids({110, 115, 114, 113, 116}));
    // From the help name to the board: no browser button stays behind.
    game()->SwitchView(HelpView);
    ASSERT_TRUE(frame()->RouteFrameCommand(110));
    EXPECT_EQ(game()->GetCurrentViewType(), BoardViewType);
    EXPECT_EQ(game()->ToolBarCommands(), Ids({111}));
    EXPECT_EQ(frame()->GetToolBar().GetGadgetCount(), 2);
}

TEST_F(GameTest, CommandsTravelFromTheViewToTheRootWindowToTheFrame)
{
    Start();
    // The browser is the client: New Match and Load reach the root window; the board's
    // own commands have no handler and are greyed.
    EXPECT_TRUE(frame()->IsCommandEnabled(200));
    EXPECT_TRUE(frame()->IsCommandEnabled(112));
    EXPECT_TRUE(frame()->IsCommandEnabled(105));
    EXPECT_FALSE(frame()->IsCommandEnabled(106));
    EXPECT_FALSE(frame()->IsCommandEnabled(502));

    game()->NewMatch(HumanAgainstComputer().c_str());
    Pump();
    ASSERT_EQ(game()->GetCurrentViewType(), BoardViewType);
    // Now the board view answers first; the root window still has Load and Exit.
    EXPECT_TRUE(frame()->IsCommandEnabled(502));
    EXPECT_TRUE(frame()->IsCommandEnabled(205));
    // 205 opens the editor and 206 leaves it, so 206 stays grey while the board is not being
    // edited.
    EXPECT_FALSE(frame()->IsCommandEnabled(206));
    EXPECT_TRUE(frame()->IsCommandEnabled(112));
    EXPECT_TRUE(frame()->IsCommandEnabled(105));
}

TEST_F(GameTest, TheEditorKeepsItsMenu)
{
    Start();
    game()->NewMatch(HumanAgainstComputer().c_str());
    Pump();
    BoardView* view = game()->GetBoardView();
    ASSERT_TRUE(frame()->ChooseMenuItem(205));
    EXPECT_TRUE(view->IsEditorMode());
    EXPECT_EQ(frame()->GetMenu().GetId(), 90);
    // A view that is shown again brings the editor's menu, not the board's.
    EXPECT_EQ(view->GetMenuId(), 90);
    EXPECT_TRUE(frame()->IsCommandEnabled(206));
    ASSERT_TRUE(frame()->ChooseMenuItem(206));
    EXPECT_FALSE(view->IsEditorMode());
    EXPECT_EQ(frame()->GetMenu().GetId(), 10);
}

TEST_F(GameTest, HyperlinkCommands)
{
    Start();
    EXPECT_TRUE(game()->ExecuteCommand("noticeboard", nullptr));
    EXPECT_TRUE(game()->ExecuteCommand("WELCOME", nullptr));
    EXPECT_TRUE(game()->ExecuteCommand("club", nullptr));
    // Names without a view change nothing.
    EXPECT_EQ(game()->GetCurrentViewType(), HtmlView);
    EXPECT_EQ(frame()->GetClientWindow(), game()->GetView(HtmlView));
    // Known view names count as carried out even if there is nothing to show, so no warning
    // appears.
    EXPECT_TRUE(boxes.empty());

    // The warning joins word and argument with a space. With a null argument the word stands
    // alone, with no space after it.
    EXPECT_FALSE(game()->ExecuteCommand("fly", "12"));
    EXPECT_TRUE(SawBox("Warning|Couldn't execute command \"fly 12\""));
    EXPECT_FALSE(game()->ExecuteCommand("fly", nullptr));
    EXPECT_TRUE(SawBox("Warning|Couldn't execute command \"fly\""));

    // "newmatch" in capitals and without rules opens the new-match dialog.
    bool opened = false;
    {
        // The dialog opens while ExecuteCommand is still running, so its answer has to be in place
        // before the call. Cancelling lets the call return, and it still counts as carried out.
        dialogtest::Script script(*game(), {[&](platform::Dialog& dialog) {
            opened = true;
            dialog.CmCancel();
        }});
        EXPECT_TRUE(game()->ExecuteCommand("NEWMATCH", nullptr));
    }
    EXPECT_TRUE(opened);
}

TEST_F(GameTest, LoadFileByExtension)
{
    Start();
    struct Case
    {
        const char* path;
        bool result;
    };
    // A null path, the two very short ones and the one without an extension are accepted and load
    // nothing. notes.txt gives false with no box shown, which leaves it to the caller to tell the
    // user.
    const Case cases[] = {
        {nullptr, true}, {"abc", true}, {"a.b", true}, {"Temp/noextension", true}, {"notes.txt", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game()->LoadFile(c.path), c.result) << (c.path ? c.path : "(null)");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(GameTest, LoadingAMatchWithoutAGameMakesADefaultMatchFirst)
{
    // A match saved by one run...
    Start();
    game()->NewMatch(HumanAgainstComputer().c_str());
    Pump();
    game()->SaveState();
    const std::filesystem::path saved = folder / "SavedGames" / "kept.bgm";
    // The copy gets a name of its own, so whatever the closing run or the next one does to
    // CurrentGame.bgm cannot change the match to be loaded.
    std::filesystem::copy_file(folder / "Temp" / "CurrentGame.bgm", saved);
    Stop();
    // ...loads into the next, which has no game yet.
    Game::ResetColdStartForTest();
    // The settings now name another player, so finding Bashful after the load proves that the name
    // came from the match file.
    WriteIni("[General]\nPlayerName=Grumpy\n");
    Start();
    // The load has to begin without a game, or the step that makes a default match first would not
    // be tested.
    ASSERT_EQ(game()->GetCurrentGame(), nullptr);
    EXPECT_TRUE(game()->ExecuteCommand("load", saved.string().c_str()));
    Pump();
    BackgammonGame* loaded = game()->GetCurrentGame();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(game()->GetCurrentViewType(), BoardViewType);
    EXPECT_STREQ(loaded->Player1()->GetName(), "Bashful");
    EXPECT_EQ(loaded->GetRules().points, 3);
    EXPECT_EQ(frame()->GetCaption(), "Varnley Backgammon");
}

TEST_F(GameTest, ADamagedMatchFileFailsAndKeepsTheGame)
{
    Start();
    game()->NewMatch(HumanAgainstComputer().c_str());
    Pump();
    BackgammonGame* running = game()->GetCurrentGame();
    const std::filesystem::path damaged = folder / "damaged.bgm";
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // load reads it.
    std::ofstream(damaged) << "{ Match { Games 7 { not really";
    {
        // The question about the running match; the game's own word on the file follows.
        dialogtest::Script script(*game(), {[](platform::Dialog& dialog) { dialog.CmOk(); }});
        // OK agrees to give up the running match, yet the load then fails. The unchanged pointer
        // below shows that the old match is not dropped until the new one can be read.
        EXPECT_FALSE(game()->ExecuteCommand("load", damaged.string().c_str()));
    }
    EXPECT_TRUE(SawBox("Warning|"));
    EXPECT_EQ(game()->GetCurrentGame(), running);
}

// The tool bar's Load offers text match files too: a whole one comes in as a match, a
// damaged one is refused with the game and the line that could not be read.
TEST_F(GameTest, TheLoadButtonImportsTextMatchFiles)
{
    Start();
    const std::filesystem::path records = std::filesystem::path(VARNLEY_TEST_DATA) / "records";
    std::string offered;
    std::string filter;
    platform::SetFileDialogHook([&](const platform::FileDialogRequest& request) {
        filter = request.filter;
        return std::optional<std::string>(offered);
    });
    offered = (folder / "damaged.mat").string();
    std::filesystem::copy_file(records / "damaged.mat", offered);
    EXPECT_TRUE(game()->EvCommand(112, 0, nullptr));
    Pump();
    EXPECT_NE(filter.find("Text matches (*.mat)|*.mat|"), std::string::npos) << filter;
    EXPECT_TRUE(
        SawBox("Warning|Error loading " + offered + "\nThe match file is damaged in game 2 at line 25"));
    EXPECT_FALSE(SawBox("Couldn't load"));

    boxes.clear();
    offered = (folder / "server.mat").string();
    std::filesystem::copy_file(records / "server.mat", offered);
    // The match is decided (3-2 of 3 points): its summary, then the new-match dialog.
    std::vector<int> opened;
    {
        const auto note = [&opened](platform::Dialog& dialog) {
            opened.push_back(dialog.GetResourceId());
            dialog.CmCancel();
        };
        dialogtest::Script script(*game(), {note, note});
        EXPECT_TRUE(game()->EvCommand(112, 0, nullptr));
        Pump();
    }
    EXPECT_EQ(opened, (std::vector<int>{kMatchSummaryDialogId, kNewMatchDialogId}));
    platform::SetFileDialogHook(nullptr);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    BackgammonGame* loaded = game()->GetCurrentGame();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(game()->GetCurrentViewType(), BoardViewType);
    ASSERT_NE(loaded->GetMatch(), nullptr);
    EXPECT_EQ(loaded->GetMatch()->GameCount(), 3);
    EXPECT_STREQ(loaded->Player1()->GetName(), "Ann Lee");
    EXPECT_EQ(loaded->Player1()->GetPoints(), 2);
    EXPECT_EQ(loaded->Player2()->GetPoints(), 3);
}

TEST_F(GameTest, ALinkDoesNotReplaceARunningMatchWithoutAsking)
{
    Start();
    game()->NewMatch(HumanAgainstComputer().c_str());
    Pump();
    BackgammonGame* running = game()->GetCurrentGame();
    ASSERT_NE(running, nullptr);
    {
        dialogtest::Script script(*game(), {[](platform::Dialog& dialog) { dialog.CmCancel(); }});
        // A refusal by the user still returns true: the link was handled, and there is no failure
        // to report.
        EXPECT_TRUE(game()->ExecuteCommand("newmatch", HumanAgainstComputer().c_str()));
    }
    EXPECT_EQ(game()->GetCurrentGame(), running);
    {
        dialogtest::Script script(*game(), {[](platform::Dialog& dialog) { dialog.CmOk(); }});
        EXPECT_TRUE(game()->ExecuteCommand("newmatch", HumanAgainstComputer().c_str()));
    }
    EXPECT_NE(game()->GetCurrentGame(), running);
    ASSERT_NE(game()->GetCurrentGame(), nullptr);
}

TEST_F(GameTest, ALinkStartsAChallengeAndItsCommandsFollow)
{
    Start();
    BackgammonChallengeManager* manager = game()->GetChallengeManager();
    ASSERT_NE(manager, nullptr);
    BackgammonChallenge* series = manager->Nth(0);
    ASSERT_NE(series, nullptr);
    // The series is looked up by name. Taking the name from the manager keeps the test independent
    // of what the series are called.
    EXPECT_TRUE(game()->ExecuteCommand("startchallenge", series->GetName()));
    Pump();
    BackgammonGame* match = game()->GetCurrentGame();
    ASSERT_NE(match, nullptr);
    EXPECT_TRUE(match->GetRules().challenge);
    EXPECT_EQ(manager->Current(), series);
    EXPECT_EQ(frame()->GetCaption(), manager->StatusText());
    // A series counts as running once its first match is behind it: until then only a
    // new challenge can be started.
    EXPECT_FALSE(manager->IsRunning());
    EXPECT_TRUE(frame()->IsCommandEnabled(900));
    EXPECT_FALSE(frame()->IsCommandEnabled(901));
    EXPECT_FALSE(frame()->IsCommandEnabled(902));
    EXPECT_FALSE(frame()->IsCommandEnabled(903));
    // An unknown series starts nothing.
    EXPECT_TRUE(game()->ExecuteCommand("startchallenge", "No Such Series"));
    EXPECT_EQ(game()->GetCurrentGame(), match);
}

TEST_F(GameTest, ChallengeProgressIsKeptAcrossRuns)
{
    Start();
    BackgammonChallengeManager* manager = game()->GetChallengeManager();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->StartChallenge(manager->Nth(1)->GetName()), nullptr);
    // The text is taken before Stop, as the manager is reached through the game that Stop ends.
    // The same text has to be in bg.ini afterwards and in the manager of the next run.
    const std::string progress = manager->SaveText();
    Stop();
    EXPECT_EQ(platform::GetProfileString("Challenge", "Description", "", (folder / "bg.ini").string()),
              progress);
    Game::ResetColdStartForTest();
    Start();
    ASSERT_NE(game()->GetChallengeManager(), nullptr);
    EXPECT_EQ(game()->GetChallengeManager()->SaveText(), progress);
    // The current series is compared by address, so both sides have to come from the new manager.
    // A pointer kept from the first run would not do.
    EXPECT_EQ(game()->GetChallengeManager()->Current(), game()->GetChallengeManager()->Nth(1));
}

TEST_F(GameTest, AboutShowsTheVersion)
{
    Start(false);
    // rfind with position 0 can match only at the very start, so this checks the beginning of the
    // text and leaves the rest free.
    EXPECT_EQ(game()->AboutText().rfind("Varnley Backgammon v1.24\n", 0), 0u);
}

TEST_F(GameTest, ExitSavesTheMatchUnderWayAndTheSettings)
{
    Start();
    game()->NewMatch(HumanAgainstComputer().c_str());
    Pump();
    ASSERT_NE(game()->GetCurrentGame(), nullptr);
    // Closing is tested here with a match in play. If the match were already over, the question
    // and the saved file would be about another case.
    ASSERT_TRUE(game()->GetCurrentGame()->IsPlaying());
    game()->SetRulesStyle("PN");
    {
        dialogtest::Script script(*game(), {[](platform::Dialog& dialog) { dialog.CmOk(); }});
        // Closing asks a question, which the script answers with OK. The frame is gone afterwards,
        // but the Game object can still be asked for its state.
        frame()->EvClose();
    }
    EXPECT_FALSE(frame()->IsCreated());
    ASSERT_TRUE(std::filesystem::exists(folder / "Temp" / "CurrentGame.bgm"));
    std::ifstream saved(folder / "Temp" / "CurrentGame.bgm");
    // The extra parentheses around the first iterator keep the compiler from reading this line as
    // the declaration of a function.
    const std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    // The records know the program's generator through its repository.
    EXPECT_NE(text.find("Mersenne Twister"), std::string::npos);
    // The controller was retired while everything it draws on still existed.
    EXPECT_EQ(game()->GetCurrentGame(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(folder / "SavedGames" / "LastMatch0.bgm"));
    const std::string ini = (folder / "bg.ini").string();
    EXPECT_EQ(platform::GetProfileString("Rules", "Style", "", ini), "PN");
}

// The welcome page that Help > General Instructions brings back is made afresh when it
// is shown: once another match is under way it offers to resume that one, and it still
// offers the match saved at the last exit, whose file it reads, to reload. The saved
// match is the one the next start offers to continue.
TEST_F(GameTest, TheWelcomePageShownAgainTellsOfTheMatchUnderWayAndTheSavedOne)
{
    const auto exitAnsweringYes = [this] {
        dialogtest::Script script(*game(), {[](platform::Dialog& dialog) { dialog.CmOk(); }});
        frame()->ChooseMenuItem(105);
    };
    const auto page = [this] { return game()->GetHtmlView()->GetPageText(); };
    const auto has = [&page](const char* text) { return page().find(text) != std::string::npos; };
    Start();
    game()->NewMatch(HumanAgainstComputer().c_str());
    Pump();
    exitAnsweringYes();
    ASSERT_FALSE(frame()->IsCreated());
    Stop();

    Game::ResetColdStartForTest();
    Start();
    EXPECT_TRUE(has(">Continue current match</a>"));
    EXPECT_TRUE(has("Bashful (0) vs Automaton (0)"));
    {
        dialogtest::Script script(*game(), {[](platform::Dialog& dialog) {
            dialogtest::SetText(dialog, BgRulesDialog::kPlayer2NameId, "Dopey");
            dialog.CmOk();
        }});
        game()->CmNewMatch();
    }
    Pump();
    ASSERT_EQ(game()->GetCurrentViewType(), BoardViewType);
    ASSERT_TRUE(frame()->ChooseMenuItem(602));
    ASSERT_EQ(game()->GetCurrentViewType(), HtmlView);
    EXPECT_TRUE(has("<a href=#*board>Resume current game</a>"));
    EXPECT_TRUE(has(">Reload current match</a>"));
    EXPECT_FALSE(has(">Continue current match</a>"));
    EXPECT_TRUE(has("Bashful (0) vs Automaton (0)"));

    exitAnsweringYes();
    Stop();
    Game::ResetColdStartForTest();
    Start();
    EXPECT_TRUE(has(">Continue current match</a>"));
    EXPECT_TRUE(has("Bashful (0) vs Dopey (0)"));
}

TEST_F(GameTest, AProgramFolderWithAnAccentKeepsTheLastMatchesInItsOwnFolders)
{
    RenameFolder("varnley_caf\xC3\xA9_" + std::to_string(::getpid()));
    for (int run = 0; run < 3; ++run) {
        Game::ResetColdStartForTest();
        Start();
        game()->NewMatch(HumanAgainstComputer().c_str());
        Pump();
        ASSERT_TRUE(game()->GetCurrentGame() && game()->GetCurrentGame()->IsPlaying());
        CloseWithoutAsking();
    }
    EXPECT_TRUE(std::filesystem::exists(folder / "SavedGames" / "LastMatch0.bgm"));
    EXPECT_TRUE(std::filesystem::exists(folder / "SavedGames" / "LastMatch1.bgm"));
    EXPECT_TRUE(std::filesystem::exists(folder / "SavedGames" / "LastMatch2.bgm"));
    EXPECT_TRUE(std::filesystem::exists(folder / "Temp" / "CurrentGame.bgm"));
    EXPECT_TRUE(std::filesystem::exists(folder / "bg.ini"));
    // Nothing was made beside the folder under a misread name (other test processes
    // may have folders of their own there, with other numbers).
    const std::string suffix = "_" + std::to_string(::getpid());
    for (const auto& entry : std::filesystem::directory_iterator(folder.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("varnley_caf", 0) == 0 && name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            EXPECT_EQ(entry.path(), folder);
        }
    }
}

TEST_F(GameTest, TimerRunsOnTheRootWindow)
{
    Start();
    // Only setting and stopping the timer are tested. No tick is awaited, so the interval of 1000
    // costs the test no time.
    EXPECT_TRUE(game()->StartTimer(Game::kClockTimerId, 1000));
    EXPECT_TRUE(game()->StopTimer(Game::kClockTimerId));
}

} // namespace
