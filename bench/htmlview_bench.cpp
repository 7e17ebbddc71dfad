// The browser view showing a page: reading the file, the layout into the back buffer
// (a long page is cut at its limit) and the first screen on the window, against the
// toolkit's QTextDocument reading, laying out and painting the same file; and going
// back and forth between two help pages of the history.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>

#include "browser_support.h"

namespace {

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

constexpr size_t kLongPage = 400 * 1024;

void BM_LoadAndShowLongPage(benchmark::State& state)
{
    bench::Browser browser;
    const std::string path = WritePage(browser.host.folder, "long.htm", kLongPage);
    for (auto _ : state) {
        browser.view->LoadPage(path.c_str(), false, false, false, true);
        browser.Show();
        benchmark::DoNotOptimize(browser.view->IsLaidOut());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(browser.view->GetPageText().size()));
}
BENCHMARK(BM_LoadAndShowLongPage)->Unit(benchmark::kMillisecond);

// The peer: the file read, given to a QTextDocument, laid out whole and its first
// screen painted.
void BM_LoadAndShowLongPage_QTextDocument(benchmark::State& state)
{
    bench::BrowserHost host;
    const std::string path = WritePage(host.folder, "long.htm", kLongPage);
    QImage screen(bench::kViewWidth, bench::kViewHeight, QImage::Format_RGB32);
    size_t bytes = 0;
    for (auto _ : state) {
        std::ifstream file(path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        const std::string page = text.str();
        bytes = page.size();
        QTextDocument document;
        benchmark::DoNotOptimize(bench::LayOutWithQt(document, page));
        bench::PaintWithQt(document, screen);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_LoadAndShowLongPage_QTextDocument)->Unit(benchmark::kMillisecond);

// Two different pages of the program's help, each read, laid out and shown again at
// every step.
void BM_BackAndForward(benchmark::State& state)
{
    bench::Browser browser;
    const std::filesystem::path help =
        std::filesystem::path(__FILE__).parent_path().parent_path() / "data" / "help";
    std::filesystem::copy(help, browser.host.folder + "/help");
    browser.view->LoadPage("help/index.htm", false, true, false, true);
    browser.view->LoadPage("rules.htm", true, true, false, true);
    browser.Show();
    for (auto _ : state) {
        browser.view->Navigate(HTMLView::NavigateBack);
        browser.Show();
        browser.view->Navigate(HTMLView::NavigateForward);
        browser.Show();
    }
    if (browser.view->GetHistory().Current() == nullptr ||
        std::string(browser.view->GetHistory().Current()).find("rules.htm") == std::string::npos)
        state.SkipWithError("the history does not end at the second page");
}
BENCHMARK(BM_BackAndForward)->Unit(benchmark::kMillisecond);

} // namespace

#include "application_main.h"
