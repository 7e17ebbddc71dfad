#pragma once

#include <memory>
#include <string_view>

#include "platform/bitmap.h"
#include "platform/dialog.h"
#include "platform/gdi.h"

// A static control that shows one rectangle of a bitmap (usually an atlas piece),
// stretched to the control, optionally keeping its aspect and with black transparent.
class StaticBitmap : public platform::CustomControl
{
public:
    // A source width or height of 0 stands for the bitmap's own.
    StaticBitmap(platform::Window* parent, platform::Bitmap* bitmap, const platform::Palette* palette, int id,
                 int sourceX, int sourceY, int sourceWidth, int sourceHeight, bool highlight = false,
                 bool keepAspect = true, bool transparent = true);
    ~StaticBitmap() override;

    // A null bitmap keeps the current one. The mask is made again at the next paint.
    void SetSource(platform::Bitmap* newBitmap, int x, int y, int width, int height, bool transparent);
    void SetHighlight(bool on);
    bool IsHighlighted() const { return highlight; }
    void SetText(std::string_view text);
    // A point in the parent's client coordinates.
    bool HitTest(const platform::Point& point) const;
    // Null: the button face colour.
    void SetBackgroundColour(const platform::Color* colour) { backgroundColour = colour; }

    // Where the picture lands in a client area of the given size.
    platform::Rect Destination(int clientWidth, int clientHeight) const;

    // The highlight outline lies around the control, on the parent's surface: the parent's
    // paint calls this with a DC on its own client area.
    void PaintFrame(platform::DC& parentDc);

    void SetupWindow() override;
    void Paint(platform::DC& dc, bool erase, const platform::Rect& rect) override;
    bool EvEraseBkgnd(platform::DC& dc) override;

    platform::Bitmap* bitmap = nullptr;
    std::unique_ptr<platform::Bitmap> mask;
    const platform::Palette* palette = nullptr;
    const platform::Color* backgroundColour = nullptr;
    int sourceX = 0;
    int sourceY = 0;
    int sourceWidth = 0;
    int sourceHeight = 0;
    bool highlight = false;
    bool framePending = false;
    bool keepAspect = true;
    bool transparent = true;

private:
    void InvalidateFrame();
};
