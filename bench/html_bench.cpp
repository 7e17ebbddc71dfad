// Tokenizing and laying out a page of about 200 KB, the size of a long match report,
// against the toolkit's QTextDocument laying out the same page.
#include <cstdlib>
#include <string>

#include <benchmark/benchmark.h>

#include "browser_support.h"
#include "html/htmlinput.h"

namespace {

constexpr size_t kPageSize = 200 * 1024;

// Paragraphs of mixed markup: styles, links, entities, lists, headings and rules.
const std::string& Page()
{
    static const std::string page = [] {
        std::string text = "<HTML><HEAD><TITLE>Match report</TITLE></HEAD><BODY>\n";
        for (int n = 0; text.size() < kPageSize; ++n) {
            text += "<H2>Game " + std::to_string(n) + "</H2>\n<P>Black rolls <B>6-5</B> and plays ";
            text += "<I>24/13</I> &amp; runs; White answers with a <A HREF=\"game" + std::to_string(n) +
                    ".htm\">double to two</A> which is taken &copy; the analysis.\n";
            text += "<UL><LI>pips 167 &lt; 160<LI>shots <FONT COLOR=red SIZE=4>11</FONT> of 36</UL>\n";
            text += "<CENTER>A centred line that wraps once the text grows longer than the view is wide, "
                    "so that alignment shifts are paid for as well.</CENTER><HR WIDTH=50%>\n";
        }
        return text + "</BODY></HTML>";
    }();
    return page;
}

void BM_TokenizePage(benchmark::State& state)
{
    const std::string& page = Page();
    for (auto _ : state) {
        HTMLInput input(page.c_str(), "report.htm", nullptr);
        int tokens = 0;
        while (!input.AtEnd()) {
            HTMLToken token(input.NextToken());
            benchmark::DoNotOptimize(token.GetText());
            ++tokens;
        }
        benchmark::DoNotOptimize(tokens);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page.size()));
}
BENCHMARK(BM_TokenizePage)->Unit(benchmark::kMillisecond);

// The layout as the browser view runs it when a page is shown: the pass (or passes)
// into its back buffer of up to 16,384 pixels, and the rows the window shows.
void BM_LayOutPage(benchmark::State& state)
{
    const std::string& page = Page();
    bench::Browser browser;
    for (auto _ : state) {
        browser.view->SetPage(page.c_str(), "report.htm", nullptr);
        browser.Show();
        benchmark::DoNotOptimize(browser.view->IsLaidOut());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page.size()));
}
BENCHMARK(BM_LayOutPage)->Unit(benchmark::kMillisecond);

// The peer: the toolkit's rich-text engine reading and laying out the same page whole.
void BM_LayOutPage_QTextDocument(benchmark::State& state)
{
    const std::string& page = Page();
    for (auto _ : state) {
        QTextDocument document;
        benchmark::DoNotOptimize(bench::LayOutWithQt(document, page));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page.size()));
}
BENCHMARK(BM_LayOutPage_QTextDocument)->Unit(benchmark::kMillisecond);

} // namespace

#include "application_main.h"
