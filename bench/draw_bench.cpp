#include <memory>

#include <benchmark/benchmark.h>

#include "common/bitmapdraw.h"
#include "common/flexivp.h"
#include "common/graphics.h"
#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/window.h"
#include "resources/atlas_table.h"

// The drawing window's hot paths: dragging a checker, scrolling a tall page, tiling a
// background and looking pieces up in the program's atlas.

namespace {

using platform::Bitmap;
using platform::Color;

std::unique_ptr<GraphicsLoader> MakeMainAtlas()
{
    auto atlas = std::make_unique<GraphicsLoader>();
    auto bitmap = std::make_shared<Bitmap>(kAtlasWidth, kAtlasHeight);
    bitmap->Fill(Color(30, 90, 40));
    atlas->SetBitmap(bitmap);
    for (const AtlasPiece& piece : MainAtlasPieces())
        for (int f = 0; f < piece.frameCount; ++f)
            atlas->AddRect(piece.name, piece.frames[f].x, piece.frames[f].y, piece.frames[f].width,
                           piece.frames[f].height);
    return atlas;
}

std::unique_ptr<FlexiViewPort> MakeShownView(GraphicsLoader* atlas, int width, int height)
{
    auto view = std::make_unique<FlexiViewPort>(nullptr, atlas, "bench");
    view->MoveWindow(0, 0, width, height);
    view->Create();
    view->Show();
    platform::Application::PumpWaitingMessages();
    return view;
}

// A masked 38 x 38 checker dragged in 4-pixel steps across a 640 x 480 window.
void BM_DragMaskedElement(benchmark::State& state)
{
    auto atlas = MakeMainAtlas();
    auto view = MakeShownView(atlas.get(), 640, 480);
    BitmapDraw checker(view.get(), atlas.get(), MainAtlasPieces()[0].name);
    checker.MakeMask();
    checker.SetPlacement(100, 100, 38, 38);
    checker.BeginMove(119, 119);
    int x = 119;
    for (auto _ : state) {
        x = x >= 600 ? 40 : x + 4;
        checker.MoveTo(x, 240);
    }
    checker.RestoreUnder();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DragMaskedElement);

// Page down and up through a 4000-pixel canvas in a 640 x 480 double-buffered view.
void BM_ScrollBackBuffer(benchmark::State& state)
{
    auto view = MakeShownView(nullptr, 640, 480);
    view->CreateBackBuffer(640, 4000, true);
    view->SetCanvasHeight(4000);
    bool down = true;
    for (auto _ : state) {
        view->EvVScroll(down ? platform::sb::PageDown : platform::sb::PageUp, 0, nullptr);
        if (view->scrollY == 0 || view->scrollY == 4000 - 480)
            down = !down;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScrollBackBuffer);

// A 64 x 64 tile over the whole 640 x 2000 back buffer.
void BM_TiledBackground(benchmark::State& state)
{
    auto view = MakeShownView(nullptr, 640, 480);
    view->CreateBackBuffer(640, 2000, true);
    view->backgroundBitmap = std::make_shared<Bitmap>(64, 64);
    view->backgroundMode = FlexiViewPort::TiledBackground;
    for (auto _ : state)
        view->DrawBackground(0, 0, 640, 2000);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TiledBackground);

// Every piece and frame of the program's atlas looked up by name and variant.
void BM_AtlasLookups(benchmark::State& state)
{
    auto atlas = MakeMainAtlas();
    int64_t area = 0;
    for (auto _ : state) {
        for (const AtlasPiece& piece : MainAtlasPieces())
            for (int f = 0; f < piece.frameCount; ++f)
                area += atlas->GetRect(piece.name, f).Width();
        benchmark::DoNotOptimize(area);
    }
    state.SetItemsProcessed(state.iterations() * AtlasRectangleCount(MainAtlasPieces()));
}
BENCHMARK(BM_AtlasLookups);

} // namespace

#include "application_main.h"
