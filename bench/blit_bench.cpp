#include <benchmark/benchmark.h>

#include "platform/bitmap.h"
#include "platform/dc.h"

using namespace platform;

namespace {

constexpr int kFrameW = 640;
constexpr int kFrameH = 480;
constexpr int kSprite = 38;
constexpr int kSprites = 200;

// A round checker on black, and its mask made the program's way.
struct Sprite
{
    Bitmap image{kSprite, kSprite};
    Bitmap mask{kSprite, kSprite, 1};

    Sprite()
    {
        MemoryDC dc(image);
        dc.SelectObject(Brush(Color(200, 30, 30)));
        dc.SelectObject(Pen(Color(8, 8, 8)));
        dc.Ellipse(1, 1, kSprite - 1, kSprite - 1);
        MemoryDC maskDc(mask);
        dc.SetBkColor(Color::Black);
        maskDc.BitBlt(0, 0, kSprite, kSprite, dc, 0, 0, rop::SrcCopy);
    }
};

// 200 masked sprites over a 640 x 480 frame: mask with SRCAND, image with SRCPAINT.
void BM_MaskedSpriteFrame(benchmark::State& state)
{
    Sprite sprite;
    Bitmap frame(kFrameW, kFrameH);
    MemoryDC frameDc(frame);
    MemoryDC imageDc(sprite.image);
    MemoryDC maskDc(sprite.mask);
    for (auto _ : state) {
        frameDc.PatBlt(0, 0, kFrameW, kFrameH, rop::Whiteness);
        for (int i = 0; i < kSprites; ++i) {
            const int x = (i * 97) % (kFrameW - kSprite / 2);
            const int y = (i * 61) % (kFrameH - kSprite / 2);
            frameDc.BitBlt(x, y, kSprite, kSprite, maskDc, 0, 0, rop::SrcAnd);
            frameDc.BitBlt(x, y, kSprite, kSprite, imageDc, 0, 0, rop::SrcPaint);
        }
        benchmark::DoNotOptimize(frame.GetPixel(1, 1));
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_MaskedSpriteFrame)->Unit(benchmark::kMillisecond);

// The same frame through the one-pass masked pattern copy (the brush through the mask).
void BM_MaskedPatternFrame(benchmark::State& state)
{
    Sprite sprite;
    Bitmap frame(kFrameW, kFrameH);
    MemoryDC frameDc(frame);
    MemoryDC maskDc(sprite.mask);
    frameDc.SelectObject(Brush(Color(30, 30, 200)));
    for (auto _ : state) {
        for (int i = 0; i < kSprites; ++i)
            frameDc.BitBlt((i * 97) % 600, (i * 61) % 440, kSprite, kSprite, maskDc, 0, 0, rop::DSPDxax);
        benchmark::DoNotOptimize(frame.GetPixel(1, 1));
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_MaskedPatternFrame)->Unit(benchmark::kMillisecond);

// A whole-frame copy with an operation that has no loop of its own (the truth table path).
void BM_TableRopFrame(benchmark::State& state)
{
    Bitmap src(kFrameW, kFrameH);
    Bitmap dst(kFrameW, kFrameH);
    MemoryDC srcDc(src);
    MemoryDC dstDc(dst);
    dstDc.SelectObject(Brush(Color(1, 2, 3)));
    for (auto _ : state) {
        dstDc.BitBlt(0, 0, kFrameW, kFrameH, srcDc, 0, 0, 0x00B8074A);
        benchmark::DoNotOptimize(dst.GetPixel(1, 1));
    }
}
BENCHMARK(BM_TableRopFrame)->Unit(benchmark::kMillisecond);

// StretchBlt of a half-size picture to the frame, and a shrink of the frame to a thumbnail.
void BM_StretchBlt(benchmark::State& state)
{
    const bool grow = state.range(0) != 0;
    Bitmap big(kFrameW, kFrameH);
    Bitmap small(kFrameW / 2, kFrameH / 2);
    MemoryDC bigDc(big);
    MemoryDC smallDc(small);
    bigDc.SetStretchBltMode(StretchMode::ColorOnColor);
    smallDc.SetStretchBltMode(StretchMode::ColorOnColor);
    for (auto _ : state) {
        if (grow)
            bigDc.StretchBlt(0, 0, kFrameW, kFrameH, smallDc, 0, 0, kFrameW / 2, kFrameH / 2, rop::SrcCopy);
        else
            smallDc.StretchBlt(0, 0, kFrameW / 2, kFrameH / 2, bigDc, 0, 0, kFrameW, kFrameH, rop::SrcCopy);
        benchmark::DoNotOptimize(big.GetPixel(1, 1));
    }
}
BENCHMARK(BM_StretchBlt)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
