#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "app/app.h"
#include "app/appframe.h"
#include "app/game.h"
#include "bg/board/rules.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/messagebox.h"
#include "platform/window.h"
#include "tests/bg/dialogscript.h"

// Player 1 human, player 2 the computer; a fixed seed.
inline std::string HumanAgainstComputer()
{
    BackgammonRules rules;
    rules.soundEffects = false;
    rules.animation = false;
    rules.SetPlayer1Name("Bashful");
    rules.SetPlayer2Name("Automaton");
    rules.points = 3;
    rules.manualSeed = true;
    rules.seed = 5;
    return rules.GetRulesString();
}

// A program folder of its own in the temporary directory, with the atlas bitmap in it
// unless asked otherwise, and the whole program started over it as the executable
// would start it, but headless and without running the loop.
class ShellTest : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() /
                 ("varnley_shell_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        platform::SetScreenSizeForTest(platform::Size(1024, 768));
        platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& request) {
            boxes.push_back(request.caption + "|" + request.text);
            return platform::MessageAnswer::Ok;
        });
        Game::ResetColdStartForTest();
    }

    void TearDown() override
    {
        Stop();
        platform::SetFileFaultHookForTest(nullptr);
        platform::SetMessageBoxHook(nullptr);
        platform::SetScreenSizeForTest(platform::Size(0, 0));
        App::SetProgramDirectoryForTest("");
        std::filesystem::current_path(std::filesystem::temp_directory_path());
        std::error_code error;
        std::filesystem::remove_all(folder, error);
        Game::ResetColdStartForTest();
    }

    // The program folder gets a new name (UTF-8), its files kept.
    void RenameFolder(const std::string& name)
    {
        const std::filesystem::path renamed = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(renamed);
        std::filesystem::rename(folder, renamed);
        folder = renamed;
    }

    // The program folder as the program names it (Windows-1252).
    std::string ProgramFolder() const { return platform::ProgramFormOf(folder.string()); }

    void CopyAtlas()
    {
        const std::filesystem::path data = std::filesystem::path(VARNLEY_SOURCE_DIR) / "data";
        const auto replace = std::filesystem::copy_options::overwrite_existing;
        // The atlas, the pictures of the generated pages and the browser's home page.
        for (const auto& entry : std::filesystem::directory_iterator(data))
            if (entry.is_regular_file() && entry.path().extension() != ".wav")
                std::filesystem::copy_file(entry.path(), folder / entry.path().filename(), replace);
        std::filesystem::copy(data / "help", folder / "help",
                              std::filesystem::copy_options::recursive | replace);
    }

    void WriteIni(const std::string& text)
    {
        std::ofstream out(folder / "bg.ini", std::ios::binary);
        out << text;
    }

    std::string ReadIni() const
    {
        std::ifstream in(folder / "bg.ini", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The application object as the executable makes it over the program folder; its
    // Run makes and shows the frame.
    void MakeApp(bool withAtlas = true)
    {
        if (withAtlas && !std::filesystem::exists(folder / "bg16.png"))
            CopyAtlas();
        App::SetProgramDirectoryForTest(ProgramFolder());
        static char name[] = "varnley";
        static char* argv[] = {name, nullptr};
        argc = 1;
        app = std::make_unique<App>(argc, argv);
    }

    // Builds the application and its frame; with show, the frame is shown and its
    // first paint (the cold start) delivered.
    void Start(bool show = true, bool withAtlas = true)
    {
        MakeApp(withAtlas);
        app->InitMainWindow();
        if (show) {
            frame()->Create();
            frame()->Show();
            Pump();
            game()->UpdateWindow();
            Pump();
        }
    }

    // The frame closes as its destruction would at the program's end.
    void Stop()
    {
        if (!app)
            return;
        if (frame() && frame()->IsCreated())
            frame()->Destroy();
        app.reset();
    }

    // The frame closes as a close without the exit question does (the state is saved).
    void CloseWithoutAsking()
    {
        frame()->SetCloseWithoutAsking();
        frame()->EvClose();
        Stop();
    }

    static void Pump()
    {
        for (int i = 0; i < 5; ++i)
            platform::Application::PumpWaitingMessages();
    }

    AppFrame* frame() const { return app ? app->GetFrame() : nullptr; }
    Game* game() const { return app ? app->GetGame() : nullptr; }

    bool SawBox(const std::string& text) const
    {
        for (const std::string& box : boxes)
            if (box.find(text) != std::string::npos)
                return true;
        return false;
    }

    std::filesystem::path folder;
    std::unique_ptr<App> app;
    std::vector<std::string> boxes;
    int argc = 1;
    static inline int serial = 0;
};
