// Tokenizing and laying out a page of about 200 KB, the size of a long match report.
#include <cstdlib>
#include <string>

#include <benchmark/benchmark.h>

#include "common/flexivp.h"
#include "html/htmlinput.h"
#include "html/htmloutput.h"
#include "platform/application.h"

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

void BM_LayOutPage(benchmark::State& state)
{
    const std::string& page = Page();
    FlexiViewPort view(nullptr, nullptr, "bench");
    view.MoveWindow(0, 0, 640, 480);
    view.Create();
    HTMLOutput output(&view);
    output.SetArea(2, 2, 620, 476);
    for (auto _ : state) {
        HTMLInput input(page.c_str(), "report.htm", nullptr);
        output.SetInput(&input);
        output.BeginLayout(true);
        while (!input.AtEnd()) {
            HTMLToken token(input.NextToken());
            token.spaceAfter = input.spaceAfter;
            if (input.isTag)
                output.Tag(token);
            else
                output.Text(token);
        }
        output.EndLayout();
        output.SetInput(nullptr);
        benchmark::DoNotOptimize(output.GetY());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page.size()));
}
BENCHMARK(BM_LayOutPage)->Unit(benchmark::kMillisecond);

} // namespace

#include "application_main.h"
