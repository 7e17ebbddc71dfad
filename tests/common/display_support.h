#pragma once

// Helpers for the drawing window's tests: shown windows on the virtual clock, small
// atlases made in code, picture files written on the fly and pixel checks.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/flexivp.h"
#include "common/graphics.h"
#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/clock.h"
#include "platform/dc.h"
#include "platform/gdi.h"
#include "platform/image.h"
#include "platform/messagebox.h"

namespace display_test {

using platform::Bitmap;
using platform::Color;
using platform::Rect;

// A drawing window whose buffer allocations can be made to fail and whose paints are
// counted.
class TestViewPort : public FlexiViewPort
{
public:
    explicit TestViewPort(GraphicsLoader* atlas = nullptr, bool withScroller = false)
        : FlexiViewPort(nullptr, atlas, "test", withScroller)
    {}

    // Heights at or above this fail (0: none fail).
    int failFromHeight = 0;
    std::vector<int> triedHeights;
    int paints = 0;

    void Paint(platform::DC& dc, bool erase, const Rect& rect) override
    {
        ++paints;
        FlexiViewPort::Paint(dc, erase, rect);
    }

protected:
    std::unique_ptr<Bitmap> MakeCompatibleBitmap(int width, int height) override
    {
        triedHeights.push_back(height);
        if (failFromHeight > 0 && height >= failFromHeight)
            throw platform::GdiError("test: too large");
        return FlexiViewPort::MakeCompatibleBitmap(width, height);
    }
};

// Shows a window of the given client size and lets its first messages run.
inline void ShowWindow(platform::Window& window, int width, int height)
{
    window.MoveWindow(0, 0, width, height);
    ASSERT_TRUE(window.Create());
    window.Show();
    platform::Application::PumpWaitingMessages();
}

// Virtual time, and message boxes answered and written down.
class DisplayTest : public testing::Test
{
protected:
    void SetUp() override
    {
        platform::UseVirtualClock(true);
        platform::SetVirtualTicks(150000);
        platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& r) {
            boxes.push_back(r.text);
            return platform::MessageAnswer::Ok;
        });
    }
    void TearDown() override
    {
        platform::Application::PumpWaitingMessages();
        platform::SetMessageBoxHook(nullptr);
        platform::SetImageLibraryAvailableForTest(true);
        platform::UseVirtualClock(false);
    }

    std::vector<std::string> boxes;
};

// A folder of the test's own, removed afterwards.
class TempFolder
{
public:
    TempFolder()
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        path = std::filesystem::temp_directory_path() /
               (std::string("varnley_display_") + std::to_string(::getpid()) + "_" + info->test_suite_name() +
                "_" + info->name());
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string File(const std::string& name) const { return (path / name).string(); }
    std::string Folder() const { return path.string(); }

    std::filesystem::path path;
};

// Writes a 24-bit Windows bitmap whose pixel (x, y) is pixel(x, y).
inline void WriteBmp(const std::string& file, int width, int height,
                     const std::function<Color(int, int)>& pixel)
{
    const int rowBytes = (width * 3 + 3) & ~3;
    const uint32_t dataSize = uint32_t(rowBytes * height);
    std::vector<uint8_t> out(54 + dataSize, 0);
    const auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, uint32_t(out.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(width));
    put32(22, uint32_t(height));
    out[26] = 1;
    out[28] = 24;
    put32(34, dataSize);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = &out[54 + size_t(height - 1 - y) * size_t(rowBytes)];
        for (int x = 0; x < width; ++x) {
            const Color c = pixel(x, y);
            row[3 * x] = uint8_t(c.Blue());
            row[3 * x + 1] = uint8_t(c.Green());
            row[3 * x + 2] = uint8_t(c.Red());
        }
    }
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
}

inline void WriteSolidBmp(const std::string& file, int width, int height, Color colour)
{
    WriteBmp(file, width, height, [colour](int, int) { return colour; });
}

// A colour that tells its position: red x, green y, blue a tag.
inline Color PositionColour(int x, int y, int tag = 7)
{
    return Color(x & 0xFF, y & 0xFF, tag);
}

// An atlas over a bitmap made in code: "Red" 10x10 at (0, 0), "Green" at (10, 0),
// "Masked" 10x10 at (20, 0) (black outside a white 4x4 centre), "Pattern" 20x20 at
// (0, 10) with position colours, "UpButton" and "DownButton" 16x16, and the scroll
// pieces "ScrollInactive", "Scroll", "ScrollSelected" in three frames of 15x7.
inline std::unique_ptr<GraphicsLoader> MakeTestAtlas()
{
    auto bitmap = std::make_shared<Bitmap>(128, 96);
    bitmap->Fill(Color(1, 2, 3));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            bitmap->SetPixel(x, y, Color(255, 0, 0));
            bitmap->SetPixel(10 + x, y, Color(0, 255, 0));
            const bool centre = x >= 3 && x < 7 && y >= 3 && y < 7;
            bitmap->SetPixel(20 + x, y, centre ? Color(255, 255, 255) : Color(0, 0, 0));
        }
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            bitmap->SetPixel(x, 10 + y, PositionColour(x, y));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            bitmap->SetPixel(32 + x, y, Color(0, 0, 200));
            bitmap->SetPixel(48 + x, y, Color(0, 200, 0));
        }
    const Color pieceColours[3] = {Color(90, 90, 90), Color(0, 0, 255), Color(255, 255, 0)};
    for (int kind = 0; kind < 3; ++kind)
        for (int frame = 0; frame < 3; ++frame)
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 15; ++x)
                    bitmap->SetPixel(64 + 16 * kind + x, 32 + 8 * frame + y,
                                     Color(pieceColours[kind].Red(), pieceColours[kind].Green(),
                                           (pieceColours[kind].Blue() + 20 * frame) & 0xFF));
    auto atlas = std::make_unique<GraphicsLoader>();
    atlas->SetBitmap(bitmap);
    atlas->AddRect("Red", 0, 0, 10, 10);
    atlas->AddRect("Green", 10, 0, 10, 10);
    atlas->AddRect("Masked", 20, 0, 10, 10);
    atlas->AddRect("Pattern", 0, 10, 20, 20);
    atlas->AddRect("UpButton", 32, 0, 16, 16);
    atlas->AddRect("DownButton", 48, 0, 16, 16);
    const char* const pieces[3] = {"ScrollInactive", "Scroll", "ScrollSelected"};
    for (int kind = 0; kind < 3; ++kind)
        for (int frame = 0; frame < 3; ++frame)
            atlas->AddRect(pieces[kind], 64 + 16 * kind, 32 + 8 * frame, 15, 7);
    atlas->AddColour("BackgroundColour", Color(0xC0C0C0));
    return atlas;
}

// Whether any pixel of the area differs from the colour.
inline bool Touched(const Bitmap& bitmap, const Rect& area, Color untouched)
{
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (!bitmap.GetPixel(x, y).SameRgb(untouched))
                return true;
    return false;
}

inline int CountColour(const Bitmap& bitmap, const Rect& area, Color colour)
{
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (bitmap.GetPixel(x, y).SameRgb(colour))
                ++n;
    return n;
}

} // namespace display_test
