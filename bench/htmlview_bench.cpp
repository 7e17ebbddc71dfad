// The browser view showing a page: reading the file, the layout passes into the back
// buffer (a long page needs the second, taller one and is cut at its limit) and the
// copy to the window; and going back and forth between two pages of the history.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "app/htmlview.h"
#include "platform/application.h"

namespace {

class BenchHost : public HTMLViewHost
{
public:
    std::optional<std::string> ProgramDirectory() const override { return folder; }
    std::string TempDirectory() const override { return folder; }
    std::string PlayerName() const override { return "Bench"; }
    bool IsGameUnderway() const override { return false; }
    std::string CurrentChallengeName() const override { return ""; }
    std::string ChallengeBlockHtml() override { return ""; }
    LinkHost::CommandResult ExecuteCommand(const char*, const char*) override
    {
        return LinkHost::CommandResult::Done;
    }
    void Play() override {}
    void CmAbout() override {}
    void SetStatusText(const char*) override {}

    std::string folder;
};

// A page file of about the given size: paragraphs with links, styles and lists.
std::string WritePage(const std::string& folder, const std::string& name, size_t size)
{
    std::string text = "<HTML><HEAD><TITLE>" + name + "</TITLE></HEAD><BODY>\n";
    for (int n = 0; text.size() < size; ++n) {
        text += "<H3>Game " + std::to_string(n) + "</H3><P>Black rolls <B>6-5</B> and plays <I>24/13</I>;";
        text += " White <A HREF=\"page" + std::to_string(n) + ".htm\">doubles</A> &amp; it is taken.\n";
        text += "<UL><LI>pips 167<LI>shots <FONT COLOR=red>11</FONT> of 36</UL><HR>\n";
    }
    text += "</BODY></HTML>";
    const std::string path = folder + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

struct Fixture
{
    Fixture()
    {
        host.folder = (std::filesystem::temp_directory_path() /
                       ("varnley_htmlview_bench_" + std::to_string(::getpid())))
                          .string();
        std::filesystem::create_directories(host.folder);
        longPage = WritePage(host.folder, "long.htm", 400 * 1024);
        shortPage = WritePage(host.folder, "short.htm", 8 * 1024);
        view = std::make_unique<HTMLView>(nullptr, &host, nullptr, "short.htm", "short.htm");
        view->MoveWindow(0, 0, 640, 480);
        view->Create();
        view->Show();
        platform::Application::PumpWaitingMessages();
    }
    ~Fixture()
    {
        view.reset();
        std::filesystem::remove_all(host.folder);
    }

    void Show()
    {
        view->Invalidate(true);
        view->UpdateWindow();
    }

    BenchHost host;
    std::string longPage;
    std::string shortPage;
    std::unique_ptr<HTMLView> view;
};

void BM_LoadAndShowLongPage(benchmark::State& state)
{
    Fixture fixture;
    for (auto _ : state) {
        fixture.view->LoadPage(fixture.longPage.c_str(), false, false, false, true);
        fixture.Show();
        benchmark::DoNotOptimize(fixture.view->IsLaidOut());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fixture.view->GetPageText().size()));
}
BENCHMARK(BM_LoadAndShowLongPage)->Unit(benchmark::kMillisecond);

void BM_BackAndForward(benchmark::State& state)
{
    Fixture fixture;
    fixture.view->LoadPage(fixture.shortPage.c_str(), false, true, false, true);
    fixture.view->LoadPage("short.htm", true, true, false, true);
    for (auto _ : state) {
        fixture.view->Navigate(HTMLView::NavigateBack);
        fixture.Show();
        fixture.view->Navigate(HTMLView::NavigateForward);
        fixture.Show();
    }
}
BENCHMARK(BM_BackAndForward)->Unit(benchmark::kMillisecond);

} // namespace

#include "application_main.h"
