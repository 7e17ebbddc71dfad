#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "common/staticbitmap.h"
#include "common/staticgraph.h"
#include "common/textwindow.h"
#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/dc.h"

using namespace platform;

namespace {

// The dialog picture: a 64 x 64 atlas piece stretched into a 48 x 48 box with black
// transparent, its mask made at the first paint and kept.
void BM_TransparentPicture(benchmark::State& state)
{
    Bitmap atlas(256, 128);
    {
        MemoryDC dc(atlas);
        dc.SelectObject(Brush(Color(200, 30, 30)));
        dc.Ellipse(10, 10, 74, 74);
    }
    StaticBitmap picture(nullptr, &atlas, nullptr, 150, 10, 10, 64, 64);
    picture.MoveWindow(0, 0, 48, 48);
    Bitmap target(48, 48);
    MemoryDC dc(target);
    for (auto _ : state)
        picture.Paint(dc, false, Rect(0, 0, 48, 48));
    benchmark::DoNotOptimize(target.GetPixel(24, 24));
}
BENCHMARK(BM_TransparentPicture);

// The match browsing chart: two line series of a long game on a 300 x 120 chart.
void BM_LineChart(benchmark::State& state)
{
    const int n = int(state.range(0));
    std::vector<int32_t> values(size_t(2 * n));
    for (int i = 0; i < n; ++i) {
        values[size_t(2 * i)] = 167 - (i * 7) % 150;
        values[size_t(2 * i + 1)] = 167 - (i * 11) % 160;
    }
    StaticGraph chart(nullptr, 230, values.data(), StaticGraph::Lines, n, -1);
    chart.MoveWindow(0, 0, 300, 120);
    Bitmap target(340, 164);
    MemoryDC dc(target);
    for (auto _ : state)
        chart.Paint(dc, false, Rect(0, 0, 340, 164));
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_LineChart)->Arg(60)->Arg(1000);

// Wrapping a long paragraph into the text window's ring.
void BM_TextWindowWrap(benchmark::State& state)
{
    const Font font("Arial", 16);
    std::string paragraph;
    for (int i = 0; i < 40; ++i)
        paragraph += "*c2White *c1doubles to " + std::to_string(1 << (i % 7)) + " and red takes. ";
    FlexiText text(nullptr, &font, 0, 0, 320, 200);
    for (auto _ : state)
        text.AddText(paragraph.c_str());
    state.SetBytesProcessed(state.iterations() * int64_t(paragraph.size()));
}
BENCHMARK(BM_TextWindowWrap);

} // namespace

#include "application_main.h"
