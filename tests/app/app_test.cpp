/*
 * Runs the program through the ShellTest fixture and checks what a start, an exit and a failure
 * leave on the screen and in the test's folder. A typical test writes bg.ini, starts the program,
 * acts on the frame or the game, stops it and reads the files back. The cold start's state and the
 * test hooks belong to the whole process, so a test that starts the program twice resets the
 * first, and hooks set within a test are taken out again. The signal tests run this same test
 * binary as a child process, which is told what to do by environment variables and answers through
 * files in the folder.
 */
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>
#include <gtest/gtest.h>

#include "app/shell_support.h"
#include "app/usersteps_support.h"
#include "bg/play/backgammongame.h"
#include "common/datarepository.h"
#include "common/fellawaydialog.h"
#include "platform/frame.h"
#include "platform/profile.h"
#include "platform/shell.h"
#include "platform/sound.h"

// POSIX leaves this declaration to the program. SpawnProgram copies the variables from here for
// the child.
extern char** environ;

namespace {

using AppTest = ShellTest;

// The expected place is the centre of a 1024 x 768 screen: (1024 - 640) / 2 = 192 and (768 - 480)
// / 2 = 144.
TEST_F(AppTest, WithoutSettingsTheFrameIsCentredAndTheFileGetsAllFifteenKeys)
{
    Start(false);
    const platform::WindowPlacement placement = frame()->GetStartPlacement();
    EXPECT_EQ(placement.x, 192);
    EXPECT_EQ(placement.y, 144);
    EXPECT_EQ(placement.width, 640);
    EXPECT_EQ(placement.height, 480);
    EXPECT_FALSE(placement.maximized);
    frame()->Create();
    Stop();
    const std::string path = (folder / "bg.ini").string();
    const char* keys[][2] = {
        {"Paths", "Data"},
        {"Paths", "Program"},
        {"Window", "X"},
        {"Window", "Y"},
        {"Window", "Width"},
        {"Window", "Height"},
        {"Window", "Maximized"},
        {"Online", "BrowserHelpHomePage"},
        {"Online", "BrowserNewsHomePage"},
        {"Rules", "Style"},
        {"General", "PlayerName"},
        {"General", "Matches"},
        {"Stats", "Player1"},
        {"Stats", "Player2"},
        {"Challenge", "Description"},
    };
    // The default text tells a key that is absent from one that is there with an empty value, and
    // the empty one passes.
    for (const auto& key : keys)
        EXPECT_NE(platform::GetProfileString(key[0], key[1], "<missing>", path), "<missing>")
            << key[0] << "/" << key[1];
    EXPECT_EQ(platform::GetProfileString("General", "PlayerName", "", path), "Bashful");
    EXPECT_EQ(platform::GetProfileString("Online", "BrowserHelpHomePage", "", path), "help\\index.htm");
}

// The program's own keys are written at the end of a run; every other line of the
// file keeps its bytes, stray carriage returns and other line ends included.
TEST_F(AppTest, SettingsTheProgramDoesNotOwnKeepTheirBytes)
{
    // Mixes "\n", "\r\n" and "\r\r\n", so a writer that reads lines and puts them back with one
    // kind of ending would change these bytes.
    const std::string foreign = "; kept by hand\n[Mine]\r\nkeep=this\r\r\n\r\r\n";
    WriteIni(foreign + "[General]\r\nPlayerName=Grumpy\r\n");
    Start(false);
    frame()->Create();
    Stop();
    const std::string written = ReadIni();
    // Searching backwards from position 0 can match only at the start, so a result of 0 means
    // "begins with". The same test is used for paths further down.
    EXPECT_EQ(written.rfind(foreign, 0), 0u) << written;
    EXPECT_NE(written.find("[General]\r\nPlayerName=Grumpy\r\n"), std::string::npos) << written;
}

TEST_F(AppTest, PlacementFromScreenAndSettings)
{
    struct Case
    {
        const char* name;
        platform::Size screen;
        const char* ini;
        int x, y, width, height;
    };
    // The small screen leaves a margin of 2 pixels on each side: 640 - 4 = 636 and 480 - 4 = 476.
    // The axes are treated apart: a width of 5000 is cut to 1024 with x at 0, while y and the
    // height stay as saved, and a height of -1 becomes the full 768 with y at 0. The window that
    // is off the screen keeps its size and is centred: (1024 - 700) / 2 = 162 and (768 - 500) / 2
    // = 134.
    const Case cases[] = {
        {"small screen", {640, 480}, "", 2, 2, 636, 476},
        {"too wide", {1024, 768}, "[Window]\nX=100\nY=50\nWidth=5000\nHeight=300\n", 0, 50, 1024, 300},
        {"negative height", {1024, 768}, "[Window]\nX=10\nY=20\nWidth=500\nHeight=-1\n", 10, 0, 500, 768},
        {"kept", {1024, 768}, "[Window]\nX=30\nY=40\nWidth=700\nHeight=500\n", 30, 40, 700, 500},
        // A window saved on a screen that is gone opens centred on this one.
        {"off screen", {1024, 768}, "[Window]\nX=3000\nY=40\nWidth=700\nHeight=500\n", 162, 134, 700, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteIni(c.ini);
        // The screen and the settings must both be in place before the start, since the starting
        // placement is worked out from them.
        platform::SetScreenSizeForTest(c.screen);
        Start(false);
        const platform::WindowPlacement placement = frame()->GetStartPlacement();
        EXPECT_EQ(placement.x, c.x);
        EXPECT_EQ(placement.y, c.y);
        EXPECT_EQ(placement.width, c.width);
        EXPECT_EQ(placement.height, c.height);
        // Drops the program without the close that Stop makes, and then its file, so the next case
        // starts from its own settings alone.
        app.reset();
        std::filesystem::remove(folder / "bg.ini");
    }
}

TEST_F(AppTest, ProgramPathIsThisRunsFolderAndIsWrittenBack)
{
    // Names a folder other than the test's, so the right answer can only come from the run itself
    // and not from the file.
    WriteIni("[Paths]\nProgram=/somewhere/else\n");
    Start(false);
    EXPECT_EQ(std::string(frame()->GetProgramPath()), folder.string());
    frame()->Create();
    Stop();
    EXPECT_EQ(platform::GetProfileString("Paths", "Program", "", (folder / "bg.ini").string()),
              folder.string());
}

TEST_F(AppTest, AProgramFolderThatCannotBeWrittenKeepsItsFilesInTheUsersFolder)
{
    const std::filesystem::path user = folder / "userdata";
    // Set before the start, so that the user's folder lies inside the test's folder and not in the
    // real home.
    setenv("XDG_DATA_HOME", user.string().c_str(), 1);
    const std::string program = folder.string();
    // Refuses exactly the program folder and accepts every other path. With the check replaced,
    // the result doesn't hang on file permissions, which don't bind a root user.
    SetWritableFolderCheckForTest([program](std::string_view candidate) { return candidate != program; });
    Start();
    SetWritableFolderCheckForTest(nullptr);
    const std::string settings = frame()->GetSettings()->GetPath();
    EXPECT_EQ(settings.rfind((user / "varnley").string(), 0), 0u) << settings;
    EXPECT_TRUE(std::filesystem::is_directory(user / "varnley" / "SavedGames"));
    EXPECT_TRUE(std::filesystem::is_directory(user / "varnley" / "Temp"));
    // The read-only program folder still holds the pictures the start needs.
    EXPECT_EQ(Game::GetColdStartState(), Game::ColdStartState::Succeeded);
    Stop();
    EXPECT_TRUE(std::filesystem::exists(user / "varnley" / "bg.ini"));
    EXPECT_FALSE(std::filesystem::exists(folder / "bg.ini"));
    // The variable belongs to the process and would otherwise steer the later tests to this
    // folder.
    unsetenv("XDG_DATA_HOME");
}

TEST_F(AppTest, MaximizedSettingShowsTheFrameMaximized)
{
    WriteIni("[Window]\nMaximized=1\n");
    Start(false);
    EXPECT_EQ(app->GetShowCommand(), platform::sw::ShowMaximized);
}

TEST_F(AppTest, ClosingAsksAndNoKeepsTheProgramRunning)
{
    Start();
    {
        // The script answers the question from inside its own loop, as EvClose returns only when
        // the question is answered. Each block has its own script, so the second close starts with
        // a fresh answer.
        dialogtest::Script script(*game(), {[](platform::Dialog& dialog) {
            EXPECT_EQ(dialog.GetCaption(), "Exit Varnley Backgammon!");
            dialog.CmCancel();
        }});
        frame()->EvClose();
    }
    EXPECT_TRUE(frame()->IsCreated());
    // The missing file shows that nothing is saved before the question has been answered with yes.
    EXPECT_FALSE(std::filesystem::exists(folder / "bg.ini"));
    {
        dialogtest::Script script(*game(), {[](platform::Dialog& dialog) { dialog.CmOk(); }});
        frame()->EvClose();
    }
    EXPECT_FALSE(frame()->IsCreated());
    EXPECT_TRUE(std::filesystem::exists(folder / "bg.ini"));
    EXPECT_TRUE(game()->IsPaused());
}

TEST_F(AppTest, GameExitFromTheMenuEndsTheProgramWithStatusZero)
{
    // The whole way a user takes, through the toolkit's own menu and dialog: the exit
    // command runs inside the menu's handlers, which must outlive the frame's window.
    enum class Way
    {
        Mouse,
        Keyboard
    };
    for (const Way way : {Way::Mouse, Way::Keyboard}) {
        SCOPED_TRACE(way == Way::Mouse ? "mouse" : "keyboard");
        // Only makes the program; Run below has to bring up the window and the first paint, as in
        // a real start.
        MakeApp();
        // These pointers turn null when Qt destroys the object, so a step can't use a window that
        // has gone, and the end of the test can see that the shell was deleted.
        QPointer<QMainWindow> shell;
        QPointer<QMenu> menu;
        QPointer<QWidget> question;
        // A step is a condition and the action to take once it holds. This one only waits: the
        // keys need the shell to be the active window, and the menu must not be used before the
        // cold start has succeeded.
        const UserSteps::Step started{[&] {
                                          shell = MainShell();
                                          if (shell && way == Way::Keyboard)
                                              shell->activateWindow();
                                          return shell && QApplication::activeWindow() == shell &&
                                                 Game::GetColdStartState() == Game::ColdStartState::Succeeded;
                                      },
                                      [] {}};
        const UserSteps::Step openGameMenu{[&] { return MenuTitle(shell, "&Game") != nullptr; },
                                           [&] {
                                               if (way == Way::Keyboard) {
                                                   QTest::keyClick(shell, Qt::Key_G, Qt::AltModifier);
                                                   return;
                                               }
                                               QMenuBar* bar = shell->menuBar();
                                               QTest::mouseClick(
                                                   bar, Qt::LeftButton, {},
                                                   bar->actionGeometry(MenuTitle(shell, "&Game")).center());
                                           }};
        const UserSteps::Step chooseExit{[&] {
                                             // The condition also stores the open menu, which the
                                             // action then uses. It holds only when the menu has
                                             // the item with the command 105, the exit.
                                             menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                                             return menu && ItemOf(menu, 105) != nullptr;
                                         },
                                         [&] {
                                             if (way == Way::Keyboard)
                                                 QTest::keyClick(menu, Qt::Key_E);
                                             else
                                                 QTest::mouseClick(
                                                     menu, Qt::LeftButton, {},
                                                     menu->actionGeometry(ItemOf(menu, 105)).center());
                                         }};
        const UserSteps::Step answerYes{
            [&] {
                question = QApplication::activeModalWidget();
                return question != nullptr;
            },
            [&] {
                if (way == Way::Keyboard) {
                    QWidget* focus = QApplication::focusWidget();
                    // Keys go to the widget with the focus when it belongs to the question, and
                    // otherwise to the question itself. Return then presses the default button, so
                    // this way also checks that the default ends the program.
                    QTest::keyClick(focus != nullptr && question->isAncestorOf(focus) ? focus
                                                                                      : question.data(),
                                    Qt::Key_Return);
                    return;
                }
                for (QPushButton* button : question->findChildren<QPushButton*>())
                    if (button->text() == "Yes")
                        QTest::mouseClick(button, Qt::LeftButton);
            }};
        // Must be made before Run, which doesn't return until the program ends, and must live as
        // long as it runs.
        UserSteps steps({started, openGameMenu, chooseExit, answerYes});
        EXPECT_EQ(app->Run(), 0);
        EXPECT_EQ(steps.StepsDone(), 4u);
        EXPECT_FALSE(frame()->IsCreated());
        EXPECT_TRUE(std::filesystem::exists(folder / "bg.ini"));
        // Nothing of the frame's window is left once the loop has returned.
        EXPECT_TRUE(shell.isNull());
        // The state of the cold start outlives the program object. Left at Succeeded, it would let
        // the keyboard run's first step pass before its own start was done.
        app.reset();
        Game::ResetColdStartForTest();
        std::filesystem::remove(folder / "bg.ini");
    }
}

TEST_F(AppTest, TheBrowsersToolBarButtonsShowTheirTips)
{
    Start();
    QMainWindow* shell = MainShell();
    ASSERT_NE(shell, nullptr);
    QToolBar* bar = shell->findChild<QToolBar*>();
    ASSERT_NE(bar, nullptr);
    std::vector<std::string> tips;
    for (QAction* action : bar->actions()) {
        QWidget* button = bar->widgetForAction(action);
        // Actions without a command number, such as separators, read as 0 and have no tip to
        // check.
        if (button == nullptr || action->data().toInt() == 0)
            continue;
        const QPoint at = button->rect().center();
        // The event is sent straight to the button, so the test needs neither a real pointer nor
        // the delay before a tip, and the text can be read as soon as sendEvent returns.
        QHelpEvent help(QEvent::ToolTip, at, button->mapToGlobal(at));
        QApplication::sendEvent(button, &help);
        tips.push_back(QToolTip::text().toStdString());
        QToolTip::hideText();
    }
    EXPECT_EQ(tips, (std::vector<std::string>{"Play Backgammon", "Index", "Previous Page", "Next page",
                                              "Refresh"}));
}

TEST_F(AppTest, WindowPlacementIsRestoredAtTheNextStart)
{
    Start();
    frame()->MoveWindow(50, 60, 700, 520);
    Pump();
    // Compares with the place the window really got, since a window system may grant something
    // other than what was asked for.
    const platform::WindowPlacement moved = frame()->GetPlacement();
    Stop();
    Game::ResetColdStartForTest();
    Start(false);
    const platform::WindowPlacement restored = frame()->GetStartPlacement();
    EXPECT_EQ(restored.x, moved.x);
    EXPECT_EQ(restored.y, moved.y);
    EXPECT_EQ(restored.width, moved.width);
    EXPECT_EQ(restored.height, moved.height);
}

TEST_F(AppTest, MissingAtlasClosesWithoutAskingAfterItsMessages)
{
    // Starts without the pictures, so the cold start must fail.
    Start(true, false);
    EXPECT_TRUE(SawBox("Invalid main bitmap!"));
    // A recorded box is its caption and its text with "|" between them.
    EXPECT_TRUE(SawBox("Error|Problem starting program!\nThis program will now close."));
    EXPECT_TRUE(frame()->GetCloseWithoutAsking());
    // The posted close runs without a question and nothing was made to paint.
    Pump();
    EXPECT_FALSE(frame()->IsCreated());
    EXPECT_EQ(game()->GetBoardView(), nullptr);
    EXPECT_EQ(game()->GetMainAtlas(), nullptr);
    EXPECT_EQ(Game::GetColdStartState(), Game::ColdStartState::Failed);
    // A repaint after the failure starts nothing again.
    EXPECT_FALSE(game()->ColdStart());
}

TEST_F(AppTest, HelpWithoutThePageViewOpensTheHelpIndexOnTheDesktop)
{
    // Before the first paint's start, or after a failed one, the frame has no page
    // view to show help in.
    std::filesystem::copy(std::filesystem::path(VARNLEY_SOURCE_DIR) / "data" / "help", folder / "help",
                          std::filesystem::copy_options::recursive);
    std::vector<std::string> opened;
    // Answers that the page was opened, so no browser starts during the test.
    platform::SetOpenUrlHook([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Start(false, false);
    // An assertion and not an expectation, because with a page view the help would take another
    // way and the rest would prove nothing.
    ASSERT_EQ(game()->GetHtmlView(), nullptr);
    EXPECT_TRUE(frame()->EvCommand(AppFrame::kHelpCommand, 0, nullptr));
    // Taken out before the next assertion, which may leave the test early: the hook refers to the
    // local list.
    platform::SetOpenUrlHook(nullptr);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "file://" + (folder / "help" / "index.htm").string());
}

TEST_F(AppTest, IndicatorHoldsTheWidestPipCounts)
{
    Start();
    platform::StatusBar& bar = frame()->GetStatusBar();
    // 375 is the highest count at the start of a race home: fifteen checkers on the bar with 25
    // points to go each, 15 * 25 = 375. With three digits for both players the text has 11
    // characters.
    bar.SetIndicatorText("R:375 W:375");
    EXPECT_EQ(bar.GetIndicatorText(), "R:375 W:375");
    // Three characters of the old design were about 20 pixels.
    EXPECT_GT(bar.GetIndicatorWidth(), 50);
}

TEST_F(AppTest, StatusTextIsKeptAndShownAgain)
{
    Start();
    frame()->SetStatusText("Match saved.");
    frame()->ShowStatusText("a passing text");
    // Null doesn't clear the field but brings back the text last set. ShowStatusText put its own
    // over it without replacing it.
    frame()->SetStatusText(nullptr);
    EXPECT_EQ(frame()->GetStatusBar().GetText(), "Match saved.");
}

TEST_F(AppTest, AStaleDataPathFallsBackToTheProgramsOwnDataAndIsCorrected)
{
    std::filesystem::create_directories(folder / "empty");
    std::filesystem::create_directories(folder / "copy");
    const struct
    {
        const char* name;
        std::string data;
        std::string expected; // empty: the program folder
    } cases[] = {
        {"moved away", (folder / "gone" / "install").string(), ""},
        {"windows path", "C:\\Program Files\\Varnley", ""},
        {"no pictures there", (folder / "empty").string(), ""},
        {"a copy of the data", (folder / "copy").string(), (folder / "copy").string()},
    };
    CopyAtlas();
    // Only "copy" gets the picture. The folder "empty" exists as well but is turned down, so what
    // counts is the picture and not the folder.
    std::filesystem::copy_file(folder / "bg16.png", folder / "copy" / "bg16.png");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The messages and the cold start's state of one case would otherwise decide the checks of
        // the next.
        boxes.clear();
        WriteIni("[Paths]\r\nData=" + c.data + "\r\n");
        Game::ResetColdStartForTest();
        Start();
        EXPECT_EQ(Game::GetColdStartState(), Game::ColdStartState::Succeeded);
        EXPECT_FALSE(SawBox("Invalid main bitmap!"));
        const std::string expected = c.expected.empty() ? ProgramFolder() : c.expected;
        EXPECT_EQ(std::string(frame()->GetDataPath()), expected);
        Stop();
        // A stale path is replaced in the file as well, while the last case shows that a usable
        // path outside the program folder is kept.
        EXPECT_EQ(platform::GetProfileString("Paths", "Data", "", (folder / "bg.ini").string()), expected);
    }
}

TEST_F(AppTest, AKillWhileTheSettingsAreWrittenLeavesOneWholeSessionInTheFile)
{
    WriteIni("[General]\r\nPlayerName=Old\r\n[Rules]\r\nStyle=old\r\n");
    Start();
    game()->SetPlayerName("New");
    game()->SetRulesStyle("PN");
    // The first replacement of the file goes through; a kill stops the next one.
    int writes = 0;
    platform::SetFileFaultHookForTest([&writes](const std::string& path) {
        // Counts only writes to the settings file. The length is tested first, as size() - 7 would
        // wrap around for a shorter path.
        if (path.size() < 7 || path.compare(path.size() - 7, 7, "/bg.ini") != 0)
            return platform::FileFault::None;
        return ++writes == 1 ? platform::FileFault::None : platform::FileFault::Killed;
    });
    Stop();
    platform::SetFileFaultHookForTest(nullptr);
    const std::string ini = (folder / "bg.ini").string();
    EXPECT_EQ(platform::GetProfileString("General", "PlayerName", "", ini), "New");
    EXPECT_EQ(platform::GetProfileString("Rules", "Style", "", ini), "PN");
    EXPECT_EQ(platform::GetProfileString("Paths", "Data", "", ini), ProgramFolder());
    // All the settings go out in a single replacement, so the kill waiting for the second never
    // comes. Saved key by key, the file would hold the new name beside the old style, and the
    // count would be higher.
    EXPECT_EQ(writes, 1);
}

TEST_F(AppTest, ASettingsFileThatIsALinkIsWrittenThroughToItsTarget)
{
    std::filesystem::create_directories(folder / "dotfiles");
    std::ofstream(folder / "dotfiles" / "bg.ini") << "[General]\r\nPlayerName=Linked\r\n";
    std::filesystem::create_symlink(folder / "dotfiles" / "bg.ini", folder / "bg.ini");
    Start();
    EXPECT_STREQ(game()->GetPlayerName(), "Linked");
    game()->SetPlayerName("Still linked");
    Stop();
    // Renaming a new file over the link would leave a plain file here and the old text in the
    // target.
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "bg.ini"));
    EXPECT_EQ(
        platform::GetProfileString("General", "PlayerName", "", (folder / "dotfiles" / "bg.ini").string()),
        "Still linked");
    // Counts the entries of the target's folder: one means that no temporary file stayed beside
    // it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "dotfiles"), {}), 1);
}

// What an exit leaves when a kill stops every write half-way: the temporary files.
TEST_F(AppTest, TemporaryFilesLeftByAKillGoAtTheNextStart)
{
    Start();
    game()->NewMatch(HumanAgainstComputer().c_str());
    Pump();
    // Kills every write from here on, whatever the path, so each file saved at the exit leaves its
    // unfinished copy.
    platform::SetFileFaultHookForTest([](const std::string&) { return platform::FileFault::Killed; });
    CloseWithoutAsking();
    platform::SetFileFaultHookForTest(nullptr);
    const auto temporaries = [this] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            if (entry.path().filename().string().find(".tmp") != std::string::npos)
                names.push_back(std::filesystem::relative(entry.path(), folder).string());
        // Directories are listed in no fixed order. Sorted by bytes, capitals come before small
        // letters, so the names stand as SavedGames, Temp, bg.ini.
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> left = temporaries();
    ASSERT_EQ(left.size(), 3u);
    EXPECT_EQ(left[0].rfind("SavedGames/LastMatch0.bgm.tmp", 0), 0u);
    EXPECT_EQ(left[1].rfind("Temp/CurrentGame.bgm.tmp", 0), 0u);
    EXPECT_EQ(left[2].rfind("bg.ini.tmp", 0), 0u);

    Game::ResetColdStartForTest();
    Start();
    EXPECT_EQ(temporaries(), std::vector<std::string>{});
}

TEST_F(AppTest, SavesThatFailAtExitAreToldOnceWithWhatAndWhere)
{
    // Picks out the boxes about failed saves, so other messages don't disturb the count.
    const auto failureBoxes = [this] {
        std::vector<std::string> found;
        for (const std::string& box : boxes)
            if (box.find("could not be saved") != std::string::npos)
                found.push_back(box);
        return found;
    };
    const std::string program = ProgramFolder();
    const std::string settings = "\"" + program + "/bg.ini\"";
    const std::string current = "\"" + program + "/Temp/CurrentGame.bgm\"";
    const std::string newest = "\"" + program + "/SavedGames/LastMatch0.bgm\"";
    const std::string savedGames = (folder / "SavedGames").string();
    const struct
    {
        const char* name;
        platform::FileFault fault;
        std::string under;     // the failing place
        bool folderInRotation; // "LastMatch9.bgm" is a folder
        std::vector<std::string> told, notTold;
    } cases[] = {
        {"full disk", platform::FileFault::Full, folder.string(), false, {settings, current, newest}, {}},
        {"read-only saved games",
         platform::FileFault::ReadOnly,
         savedGames,
         false,
         {newest},
         {settings, current}},
        {"a folder in the rotation",
         platform::FileFault::None,
         "",
         true,
         {newest, "moved along"},
         {settings}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        Game::ResetColdStartForTest();
        Start();
        if (c.folderInRotation) {
            // Gives the rotation a last match to move along, while a folder holds the name at its
            // other end.
            std::ofstream(folder / "SavedGames" / "LastMatch0.bgm") << "IDF {\n}\n";
            std::filesystem::create_directories(folder / "SavedGames" / "LastMatch9.bgm");
        }
        game()->NewMatch(HumanAgainstComputer().c_str());
        Pump();
        ASSERT_TRUE(game()->GetCurrentGame() && game()->GetCurrentGame()->IsPlaying());
        const std::string under = c.under;
        const platform::FileFault fault = c.fault;
        platform::SetFileFaultHookForTest([under, fault](const std::string& path) {
            // Every path begins with an empty text, so without the first test the case with no
            // failing place would match them all.
            return !under.empty() && path.rfind(under, 0) == 0 ? fault : platform::FileFault::None;
        });
        EXPECT_TRUE(failureBoxes().empty());
        CloseWithoutAsking();
        platform::SetFileFaultHookForTest(nullptr);
        const std::vector<std::string> told = failureBoxes();
        // However many files fail, the user sees one box.
        ASSERT_EQ(told.size(), 1u);
        for (const std::string& text : c.told)
            EXPECT_NE(told[0].find(text), std::string::npos) << text << " in " << told[0];
        for (const std::string& text : c.notTold)
            EXPECT_EQ(told[0].find(text), std::string::npos) << text << " in " << told[0];
        // Also removes the folder named like a match, which would block the rotation in any later
        // case.
        std::filesystem::remove_all(folder / "SavedGames");
    }
}

// The real program in a process of its own, for the session-end tests: it starts in
// the folder the parent names, starts a match, plays a sound (which starts the audio
// library) and tells the parent it is ready, then runs until it ends. Asked to, it is
// ready only once the exit question is open.
TEST(AppSessionChild, RunsTheProgramUntilItEnds)
{
    // An ordinary run of all the tests lacks this variable and skips the test; only SpawnProgram
    // sets it.
    const char* const folder = std::getenv("VARNLEY_SESSION_FOLDER");
    if (folder == nullptr)
        GTEST_SKIP() << "run by the session-end tests";
    const std::string base = folder;
    // The parent can't see the child's boxes, so they are written to a file whose mere presence
    // tells it that one was shown. Each gets an answer at once, so the child never hangs on one.
    platform::SetMessageBoxHook([base](const platform::MessageBoxRequest& request) {
        std::ofstream(base + "/boxes", std::ios::app) << request.caption << "|" << request.text << "\n";
        return platform::MessageAnswer::Ok;
    });
    App::SetProgramDirectoryForTest(base);
    // Qt keeps referring to the arguments for as long as the application lives, so they must
    // outlast it.
    static char name[] = "varnley";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    App app(argc, argv);
    // Posts itself again until the cold start has succeeded, which lets the event loop run between
    // the tries. It has a name so that it can refer to itself, and it stays alive until Run
    // returns. If the start never succeeds, the parent's time limit ends the wait.
    std::function<void()> whenStarted = [&] {
        // The first paint makes the cold start.
        app.GetGame()->UpdateWindow();
        if (Game::GetColdStartState() != Game::ColdStartState::Succeeded) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            platform::Application::Post(whenStarted);
            return;
        }
        app.GetGame()->NewMatch(HumanAgainstComputer().c_str());
        platform::PlayWave(base + "/roll.wav", platform::SoundMode::Forced);
        const std::string state = app.GetGame()->GetCurrentGame()->IsPlaying() ? "playing" : "idle";
        if (std::getenv("VARNLEY_SESSION_QUESTION") == nullptr) {
            // The parent waits for this file before it sends its signal, so it is written only
            // when the match and the sound are under way.
            std::ofstream(base + "/ready") << state;
            return;
        }
        // From the question's own loop, once it is open.
        std::function<void()> whenAsked = [&, state] {
            if (dialogtest::RunningDialog(*app.GetGame()) == nullptr) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                platform::Application::Post(whenAsked);
                return;
            }
            std::ofstream(base + "/ready") << state;
        };
        // Must be posted before EvClose, which runs the question's loop and returns only when that
        // ends. For the same reason the local function is still alive while that loop calls it.
        platform::Application::Post(whenAsked);
        app.GetFrame()->EvClose();
    };
    platform::Application::Post(whenStarted);
    EXPECT_EQ(app.Run(), 0);
}

// The desktop session's end reaches the program as the signals do.
TEST_F(AppTest, TheSessionsEndClosesWithoutTheQuestionAndSavesEverything)
{
    Start();
    game()->NewMatch(HumanAgainstComputer().c_str());
    Pump();
    ASSERT_TRUE(game()->GetCurrentGame() && game()->GetCurrentGame()->IsPlaying());
    {
        // An empty script has no answer ready for any dialog, as none may appear when the session
        // ends.
        const dialogtest::Script noQuestion(*game(), {});
        platform::Application::EndSession();
    }
    EXPECT_FALSE(frame()->IsCreated());
    EXPECT_TRUE(platform::Application::QuitRequested());
    EXPECT_TRUE(std::filesystem::exists(folder / "bg.ini"));
    EXPECT_TRUE(std::filesystem::exists(folder / "Temp" / "CurrentGame.bgm"));
    EXPECT_TRUE(std::filesystem::exists(folder / "SavedGames" / "LastMatch0.bgm"));
    EXPECT_TRUE(boxes.empty());
}

// Runs the program as a separate process, because a signal that isn't handled would end the whole
// test run. The helpers start the child, wait until it is ready and collect its status.
class AppSessionEndTest : public ShellTest
{
protected:
    // Starts the program in the test's folder in a child process; its pid, or 0.
    pid_t SpawnProgram(bool withQuestionOpen = false)
    {
        // On Linux this link names the running executable, so the child is this same binary, cut
        // down to one test by the filter.
        const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        std::string filter = "--gtest_filter=AppSessionChild.RunsTheProgramUntilItEnds";
        std::vector<char*> arguments = {const_cast<char*>(self.c_str()), filter.data(), nullptr};
        // Placed ahead of the inherited variables, so that a lookup from the front finds these
        // values first.
        std::vector<std::string> variables = {"VARNLEY_SESSION_FOLDER=" + folder.string()};
        if (withQuestionOpen)
            variables.emplace_back("VARNLEY_SESSION_QUESTION=1");
        for (char** e = environ; *e; ++e)
            variables.emplace_back(*e);
        // The pointers are taken only when the list of strings is complete, since growing it could
        // move the strings and leave earlier pointers dangling.
        std::vector<char*> environment;
        for (std::string& v : variables)
            environment.push_back(v.data());
        environment.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Drops the child's standard output, which would mix a second test report into this one.
        // Its error output still shows.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        // Returns an error number and not -1, so anything but 0 is a failure and becomes the pid 0
        // for the caller.
        const int failed =
            posix_spawn(&pid, self.c_str(), &actions, nullptr, arguments.data(), environment.data());
        posix_spawn_file_actions_destroy(&actions);
        return failed ? 0 : pid;
    }

    // Waits for the child to end; its wait status, or nothing when it is still alive.
    static std::optional<int> WaitForEnd(pid_t pid, std::chrono::seconds limit)
    {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            // Asks without blocking, so the time limit holds. A match also collects the ended
            // child, so its status can be had only once.
            if (::waitpid(pid, &status, WNOHANG) == pid)
                return status;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return std::nullopt;
    }

    // True as soon as the child's file is there. False means either that the child ended first or
    // that the time ran out.
    bool WaitForReady(pid_t pid, std::chrono::seconds limit)
    {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            if (std::filesystem::exists(folder / "ready"))
                return true;
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
};

TEST_F(AppSessionEndTest, ASignalClosesTheProgramAsAnExitWithoutQuestions)
{
    CopyAtlas();
    std::filesystem::copy_file(std::filesystem::path(VARNLEY_SOURCE_DIR) / "data" / "roll.wav",
                               folder / "roll.wav");
    const struct
    {
        int signal;
        bool questionOpen; // the user had chosen Exit and not answered yet
    } cases[] = {{SIGTERM, false}, {SIGINT, false}, {SIGHUP, false}, {SIGTERM, true}};
    for (const auto& [signal, questionOpen] : cases) {
        SCOPED_TRACE(std::string(strsignal(signal)) + (questionOpen ? ", question open" : ""));
        // A "ready" file from the case before would end the wait at once, and old saves would pass
        // for the new ones.
        for (const char* name : {"ready", "boxes", "bg.ini", "SavedGames", "Temp"})
            std::filesystem::remove_all(folder / name);
        const pid_t child = SpawnProgram(questionOpen);
        ASSERT_GT(child, 0);
        if (!WaitForReady(child, std::chrono::seconds(60))) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            FAIL() << "the program did not start";
        }
        ASSERT_EQ(::kill(child, signal), 0);
        const std::optional<int> status = WaitForEnd(child, std::chrono::seconds(60));
        if (!status) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
        ASSERT_TRUE(status.has_value()) << "the program stayed alive";
        // Tells an orderly exit with status 0 from a death by the signal itself, which would leave
        // WIFEXITED false.
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status;
        // The exit save ran: the settings, the match in progress and the last matches.
        std::ifstream ready(folder / "ready");
        // The child writes "playing" only with a match under way, so the saved game checked below
        // is that of a running match.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(ready), {}), "playing");
        EXPECT_TRUE(std::filesystem::exists(folder / "bg.ini"));
        EXPECT_TRUE(std::filesystem::exists(folder / "Temp" / "CurrentGame.bgm"));
        EXPECT_TRUE(std::filesystem::exists(folder / "SavedGames" / "LastMatch0.bgm"));
        // No question was asked, and nothing failed.
        EXPECT_FALSE(std::filesystem::exists(folder / "boxes"));
    }
}

TEST(AppOutOfMemoryTest, EndsWithAFailureStatus)
{
    // The statement runs in a process of its own, so the exit doesn't end the test run and the
    // hook set there needs no removal. The hook answers the box, which would otherwise wait for a
    // user. The empty pattern accepts any error output.
    EXPECT_EXIT(
        {
            platform::SetMessageBoxHook(
                [](const platform::MessageBoxRequest&) { return platform::MessageAnswer::Ok; });
            App::OutOfMemory();
        },
        testing::ExitedWithCode(EXIT_FAILURE), "");
}

} // namespace
