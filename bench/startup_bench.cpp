// The program's start: from the application object to the first painted frame (menu,
// tool bar, status bar and the cold start with its atlas), and taking it all down
// again. Peak memory is reported as the process's high-water mark.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "app/app.h"
#include "app/appframe.h"
#include "app/game.h"
#include "platform/application.h"
#include "platform/messagebox.h"
#include "platform/window.h"

namespace {

// Kilobytes of the process's peak resident memory.
long PeakResidentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

std::filesystem::path MakeProgramFolder()
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("varnley_startup_bench_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The program folder as the build lays it out: atlas, sounds and help pages.
    std::filesystem::copy(std::filesystem::path(__FILE__).parent_path().parent_path() / "data", folder,
                          std::filesystem::copy_options::recursive);
    return folder;
}

void StartToFirstFrame(benchmark::State& state)
{
    const std::filesystem::path folder = MakeProgramFolder();
    App::SetProgramDirectoryForTest(folder.string());
    platform::SetMessageBoxHook(
        [](const platform::MessageBoxRequest&) { return platform::MessageAnswer::Ok; });
    static char name[] = "varnley";
    static char* argv[] = {name, nullptr};
    for (auto _ : state) {
        Game::ResetColdStartForTest();
        std::filesystem::remove(folder / "bg.ini");
        int argc = 1;
        auto app = std::make_unique<App>(argc, argv);
        app->InitMainWindow();
        app->GetFrame()->Create();
        app->GetFrame()->Show();
        platform::Application::PumpWaitingMessages();
        app->GetGame()->UpdateWindow();
        if (Game::GetColdStartState() != Game::ColdStartState::Succeeded)
            state.SkipWithError("the cold start failed");
        app->GetFrame()->Destroy();
        app.reset();
    }
    state.counters["peak_kb"] = static_cast<double>(PeakResidentKb());
    platform::SetMessageBoxHook(nullptr);
    App::SetProgramDirectoryForTest("");
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(folder);
}
BENCHMARK(StartToFirstFrame)->Unit(benchmark::kMillisecond);

} // namespace
