/*
 * Builds the program's objects at start and takes them down at the end. InitMainWindow sets up the
 * trace channel and the templates, then the game, then the frame, because the frame's constructor
 * already reads its title and settings from the game. ReadAhead runs earlier and finds the program
 * folder by the same rule. The frame passes to the toolkit as its main window, so the member is
 * only a borrowed pointer.
 */
#include "app/app.h"

#include <cstdlib>

#include "app/appframe.h"
#include "app/game.h"
#include "bg/ui/dicestatsdialog.h"
#include "common/remotedebugger.h"
#include "common/syshelpers.h"
#include "platform/files.h"
#include "platform/image.h"
#include "resources/dialogs_common.h"
#include "resources/dialogs_game.h"
#include "resources/icons.h"
#include "resources/menus.h"

namespace {

std::string programDirectoryForTest;

} // namespace

App::App(int& argc, char** argv)
    : platform::Application(argc, argv, "Varnley Backgammon"), argumentCount(argc), argumentList(argv)
{
    applicationFont = std::make_unique<platform::Font>("Arial Bold", 16, 0, 400);
}

void App::ReadAhead(int argc, char** argv)
{
    // A folder set for tests wins; otherwise the first argument locates the program, and an empty
    // argument list passes null.
    const std::string folder = !programDirectoryForTest.empty()
                                   ? programDirectoryForTest
                                   : platform::ProgramDirectory(argc > 0 ? argv[0] : nullptr);
    platform::PrefetchPicture(folder + "/" + Game::kAtlasFileName, platform::ImageKind::Png);
}

App::~App()
{
    // The frame goes first (its destruction writes the settings and retires the game),
    // then the root window with the views, atlases and store, then the trace channel.
    std::unique_ptr<platform::Window> mainWindow = ReleaseMainWindow();
    mainWindow.reset();
    frame = nullptr;
    game.reset();
    // Cleared only while it still points at this object, so a channel set by other code stays in
    // place.
    if (GetTraceChannel() == trace.get())
        SetTraceChannel(nullptr);
    trace.reset();
}

void App::SetProgramDirectoryForTest(const std::string& directory)
{
    programDirectoryForTest = directory;
}

void App::InitMainWindow()
{
    trace = std::make_unique<RemoteDebugger>(static_cast<int32_t>(GetModule().GetInstance()));
    SetTraceChannel(trace.get());
    RegisterMenuTemplates();
    RegisterCommonDialogTemplates();
    RegisterGameDialogTemplates();
    InstallDiceStatsDialog();

    game = std::make_unique<Game>();
    programDirectory = !programDirectoryForTest.empty()
                           ? programDirectoryForTest
                           : platform::ProgramDirectory(argumentCount > 0 ? argumentList[0] : nullptr);
    // The program works in its own folder, as when it is started from there.
    platform::SetCurrentDirectory(programDirectory);

    auto mainFrame = std::make_unique<AppFrame>(this, game->GetTitle(), game.get(), programDirectory);
    // Taken before the move below, which leaves mainFrame empty.
    frame = mainFrame.get();
    frame->SetProgramPath(programDirectory.c_str());
    game->SetFrame(frame);
    game->SetApplication(this);
    frame->AssignMenu(kBoardMenuId);
    frame->SetIcon(GetIcon(kMainIconId));
    SetMainWindow(std::move(mainFrame));
    SetOutOfMemoryHandler(&App::OutOfMemory);
}

void App::EvSessionEnd()
{
    // Without a created window there is nothing for EvClose to close, so the toolkit's own ending
    // applies.
    if (!frame || !frame->IsCreated()) {
        Application::EvSessionEnd();
        return;
    }
    frame->SetCloseWithoutAsking();
    frame->EvClose();
}

void App::OutOfMemory()
{
    static bool told = false;
    if (!told) {
        // Set before the message is shown, so that a second failure raised while it is open goes
        // straight to the exit.
        told = true;
        ::Warning("Fatal error: Out of memory!");
    }
    // A failed memory request is a failure, never a clean end.
    std::_Exit(EXIT_FAILURE);
}
