#include "app/appframe.h"

#include "app/app.h"
#include "app/game.h"
#include "app/view.h"
#include "common/fellawaydialog.h"
#include "platform/files.h"
#include "platform/shell.h"
#include "resources/strings.h"

std::string AppFrame::SettingsFolder(const std::string& programPath)
{
    // An installed program folder belongs to the system: the user's data folder instead.
    return WritableFolderFor(programPath);
}

AppFrame::AppFrame(App* app, const char* title, Game* client, const std::string& programPath)
    : Frame(title ? title : "", client), game(client), application(app)
{
    // One rule for both: the program's own folder, where the data sits beside it.
    programDirectory = programPath;
    dataDirectory = programPath;

    const platform::Size screen = platform::GetScreenSize();
    if (screen.cx > 640) {
        windowWidth = 640;
        windowHeight = 480;
    } else {
        windowWidth = screen.cx - 4;
        windowHeight = screen.cy - 4;
    }
    windowX = (screen.cx - windowWidth) / 2;
    windowY = (screen.cy - windowHeight) / 2;
    maximized = 0;

    settings = ReadSettings(game ? game->GetIniFileName() : "bg.ini");
    // The program folder is where this run finds itself, whatever the file said.
    programDirectory = programPath;
    // A data folder without the program's pictures (the program moved or reinstalled,
    // or a path from another machine) gives way to the program's own; the corrected
    // path is what the exit writes back.
    if (game && !game->HoldsProgramData(dataDirectory))
        dataDirectory = programPath;

    if (windowWidth > screen.cx || windowWidth < 0) {
        windowWidth = screen.cx;
        windowX = 0;
    }
    if (windowHeight > screen.cy || windowHeight < 0) {
        windowHeight = screen.cy;
        windowY = 0;
    }
    // A window that would open off the screen is centred on it.
    if (windowX + windowWidth <= 0 || windowY + windowHeight <= 0 || windowX >= screen.cx ||
        windowY >= screen.cy) {
        windowX = (screen.cx - windowWidth) / 2;
        windowY = (screen.cy - windowHeight) / 2;
    }
    SetPlacement(GetStartPlacement());
    if (maximized && application)
        application->SetShowCommand(platform::sw::ShowMaximized);

    SetHintTextProvider([](int id) { return ::GetString(id); });
    GetStatusBar().SetIndicatorWidthText(kIndicatorSample);
    GetStatusBar().SetIndicatorText("");
    startSeparator = GetToolBar().Insert(std::make_unique<platform::SeparatorGadget>(kStartSeparatorSize));
    GetToolBar().LayoutSession();
    if (game) {
        game->SetFrame(this);
        game->SetApplication(application);
    }
}

AppFrame::~AppFrame()
{
    // The game keeps a plain pointer to this frame and outlives it when the application is taken
    // down, so the pointer is cleared here.
    if (game)
        game->SetFrame(nullptr);
    // Settings not yet written (a frame that was never shown) are written now.
    settings.reset();
}

platform::WindowPlacement AppFrame::GetStartPlacement() const
{
    platform::WindowPlacement placement;
    placement.x = windowX;
    placement.y = windowY;
    placement.width = windowWidth;
    placement.height = windowHeight;
    placement.maximized = maximized != 0;
    return placement;
}

std::unique_ptr<INI> AppFrame::ReadSettings(const char* fileName)
{
    IniBindingList list = {
        IniBinding::ForText("Paths", "Data", &dataDirectory),
        IniBinding::ForText("Paths", "Program", &programDirectory),
        IniBinding::ForInt("Window", "X", &windowX),
        IniBinding::ForInt("Window", "Y", &windowY),
        IniBinding::ForInt("Window", "Width", &windowWidth),
        IniBinding::ForInt("Window", "Height", &windowHeight),
        IniBinding::ForInt("Window", "Maximized", &maximized),
    };
    if (game)
        for (IniBinding& binding : game->GetSettingsList())
            list.push_back(binding);
    const std::string folder = SettingsFolder(programDirectory);
    // What a kill in the middle of writing the settings left behind.
    platform::RemoveStaleTemporaryFiles(folder);
    return std::make_unique<INI>(fileName, folder.c_str(), std::move(list));
}

bool AppFrame::WriteSettings()
{
    if (!settings)
        return true;
    const bool written = settings->WriteAll();
    if (!written && game)
        game->SaveFailed(("The settings could not be saved in \"" + settings->GetPath() + "\".").c_str());
    settings.reset();
    return written;
}

std::unique_ptr<platform::Gadget> AppFrame::TakeStartSeparator()
{
    // The separator is handed over once, with its ownership; later calls return null.
    if (!startSeparator)
        return nullptr;
    std::unique_ptr<platform::Gadget> taken = GetToolBar().Remove(startSeparator);
    startSeparator = nullptr;
    return taken;
}

// Keeps the text and shows it; null shows the kept one again. After SetStatusText("A") and
// ShowStatusText("B"), a null brings back "A".
void AppFrame::SetStatusText(const char* text)
{
    if (text)
        lastStatusText = text;
    GetStatusBar().SetText(lastStatusText);
}

void AppFrame::ShowStatusText(const char* text)
{
    GetStatusBar().SetText(text ? text : "");
}

void AppFrame::SetIndicatorText(const char* text)
{
    GetStatusBar().SetIndicatorText(text ? text : "");
}

void AppFrame::EvClose()
{
    if (closing)
        return;
    if (!closeWithoutAsking) {
        platform::Window* parent =
            game ? static_cast<platform::Window*>(game->GetView(CurrentView)) : nullptr;
        if (!parent)
            parent = game;
        const std::string caption = std::string("Exit ") + (game ? game->GetTitle() : "") + "!";
        if (!::AskYesNo(parent, caption.c_str(), "Sure you want to exit?",
                        application ? application->GetGraphics() : nullptr, "QuestionMark", 0, 602))
            return;
        // The session may have ended, and the program closed, while the question was open.
        if (closing)
            return;
        if (game) {
            game->SaveState();
            game->Pause();
        }
    } else if (game) {
        game->SaveState();
    }
    closing = true;
    CloseWindow();
}

void AppFrame::StorePlacement()
{
    maximized = IsZoomed() ? 1 : 0;
    const platform::WindowPlacement placement = GetPlacement();
    windowX = placement.x;
    windowY = placement.y;
    windowWidth = placement.width;
    windowHeight = placement.height;
}

void AppFrame::EvDestroy()
{
    // The controller is retired and the settings texts brought up to date before the
    // file is written.
    if (game)
        game->Shutdown();
    StorePlacement();
    WriteSettings();
    if (game)
        game->ReportExitFailures();
    Frame::EvDestroy();
}

void AppFrame::CmHelp()
{
    // The help pages are the program's own; the desktop's browser shows them.
    platform::OpenLocalFile(dataDirectory + "/help/index.htm");
}

bool AppFrame::EvCommand(int id, int notifyCode, platform::Window* control)
{
    switch (id) {
    case kExitCommand:
        EvClose();
        return true;
    case kHelpCommand:
    case 111:
        CmHelp();
        return true;
    default:
        return Frame::EvCommand(id, notifyCode, control);
    }
}

// Must name the same ids as the cases in EvCommand.
bool AppFrame::HasCommand(int id) const
{
    return id == kExitCommand || id == kHelpCommand || id == 111 || Frame::HasCommand(id);
}
