#include <benchmark/benchmark.h>

#include <memory>

#include "bg/board/board.h"
#include "bg/ui/boarddrawer.h"
#include "common/graphics.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "resources/atlas_table.h"

namespace {

// The main atlas's pieces over a bitmap of the atlas's size; the art does not change
// what a blit costs.
std::unique_ptr<GraphicsLoader> MakeAtlas()
{
    auto bitmap = std::make_shared<platform::Bitmap>(kAtlasWidth, kAtlasHeight);
    for (int y = 0; y < kAtlasHeight; y += 4)
        for (int x = 0; x < kAtlasWidth; x += 4)
            bitmap->SetPixel(x, y, platform::Color(x & 0xFF, y & 0xFF, (x + y) & 0xFF));
    auto atlas = std::make_unique<GraphicsLoader>();
    atlas->SetBitmap(bitmap);
    for (const AtlasPiece& piece : MainAtlasPieces())
        for (int f = 0; f < piece.frameCount; ++f)
            atlas->AddRect(piece.name, piece.frames[f].x, piece.frames[f].y, piece.frames[f].width,
                           piece.frames[f].height);
    return atlas;
}

// A full repaint of the start position with dice and cube, as a paint message does it.
void BM_PaintWholeBoard(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0));
    const int height = width * 3 / 4;
    const std::unique_ptr<GraphicsLoader> atlas = MakeAtlas();
    Board board(BoardAtlas);
    BoardDrawer drawer(board, nullptr, atlas.get());
    drawer.BuildGraphics();
    drawer.Layout(width, height);
    board.GetDice().SetDice(6, 3);
    platform::Bitmap target(width, height);
    platform::MemoryDC dc(target);
    for (auto _ : state) {
        drawer.Paint(dc);
        benchmark::DoNotOptimize(target.GetPixel(width / 2, height / 2));
    }
}
BENCHMARK(BM_PaintWholeBoard)->Arg(320)->Arg(640)->Arg(1280);

// Laying the board out again, as every resize and every preview paint does.
void BM_LayoutBoard(benchmark::State& state)
{
    Board board(BoardAtlas);
    BoardDrawer drawer(board, nullptr, nullptr);
    drawer.BuildGraphics();
    int width = 640;
    for (auto _ : state) {
        width = width == 640 ? 641 : 640;
        drawer.Layout(width, 480);
        benchmark::DoNotOptimize(board.PointAt(12).X());
    }
}
BENCHMARK(BM_LayoutBoard);

} // namespace
