#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/ini.h"
#include "common/datarepository.h"
#include "platform/frame.h"

class App;
class Game;

// The main window: menu, tool bar and status bar around the root window; it keeps
// the placement and the paths, reads and writes "bg.ini", and asks before the end.
class AppFrame : public platform::Frame, public ProgramPathSource
{
public:
    static constexpr int kExitCommand = 105;
    static constexpr int kHelpCommand = 602;
    static constexpr int kStartSeparatorSize = 23;
    // The indicator is measured for the widest pip counts.
    static constexpr const char* kIndicatorSample = "R:375 W:375";

    // programPath: the folder of the program; "bg.ini" is read from there.
    AppFrame(App* application, const char* title, Game* client, const std::string& programPath);
    ~AppFrame() override;

    void SetStatusText(const char* text);
    // Shows a text without keeping it.
    void ShowStatusText(const char* text);
    const std::string& GetLastStatusText() const { return lastStatusText; }
    void SetIndicatorText(const char* text);

    const char* GetDataPath() const { return dataDirectory.c_str(); }
    const char* GetProgramPath() const override { return programDirectory.c_str(); }
    void SetProgramPath(const char* path) { programDirectory = path ? path : ""; }
    void SetCloseWithoutAsking() { closeWithoutAsking = true; }
    bool GetCloseWithoutAsking() const { return closeWithoutAsking; }

    std::unique_ptr<INI> ReadSettings(const char* fileName);
    // The program folder when it can be written, else the user's data folder.
    static std::string SettingsFolder(const std::string& programPath);
    // Writes the settings file once; a failure is told with the other saves at the end.
    bool WriteSettings();
    INI* GetSettings() const { return settings.get(); }

    // The placement read from the settings (and clamped), or the defaults.
    platform::WindowPlacement GetStartPlacement() const;

    void EvClose() override;
    void EvDestroy() override;
    void CmHelp();
    bool EvCommand(int id, int notifyCode, platform::Window* control) override;
    bool HasCommand(int id) const override;

    // The frame's own separator, given up by the first set of view buttons.
    std::unique_ptr<platform::Gadget> TakeStartSeparator();

private:
    void StorePlacement();

    Game* game;
    App* application;
    bool closeWithoutAsking = false;
    bool closing = false;
    std::string lastStatusText;
    std::string dataDirectory;
    std::string programDirectory;
    int32_t windowX = 0;
    int32_t windowY = 0;
    int32_t windowWidth = 640;
    int32_t windowHeight = 480;
    int32_t maximized = 0;
    std::unique_ptr<INI> settings;
    platform::Gadget* startSeparator = nullptr; // in the bar until taken
};
