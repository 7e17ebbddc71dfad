#pragma once

#include <cstdint>
#include <memory>

#include "platform/bitmap.h"
#include "platform/dc.h"
#include "platform/gdi.h"

namespace platform {
class Window;
}
class GraphicsLoader;

// One picture element on a window (a checker, a die, the cube, a point): a piece of an
// atlas, optionally with black transparent, or a shape drawn with lines and fills. It
// saves the window area beneath it and moves without flicker by composing the old and
// the new place off screen and copying that to the window in one step.
class BitmapDraw
{
public:
    enum ShapeKind
    {
        ShapeRectangle = 0,
        ShapeCircle = 1,
        ShapeTriangleUp = 2,
        ShapeTriangleDown = 3,
        ShapeDie1 = 4, // ShapeDie1 + n - 1 has n pips, up to 6
        ShapeDie6 = 9,
    };

    // A picture of the atlas piece (name, variant); a missing piece becomes a 40 by 40
    // element at the atlas's top-left corner.
    BitmapDraw(platform::Window* window, GraphicsLoader* atlas, const char* name, int variant = 0);
    static std::unique_ptr<BitmapDraw> FromRect(platform::Window* window, int sourceX, int sourceY, int width,
                                                int height, std::shared_ptr<platform::Bitmap> bitmap,
                                                std::shared_ptr<platform::Palette> palette = nullptr);
    // Not owned: the caller keeps the bitmap alive while the element uses it.
    static std::unique_ptr<BitmapDraw> FromRect(platform::Window* window, int sourceX, int sourceY, int width,
                                                int height, platform::Bitmap* bitmap,
                                                platform::Palette* palette = nullptr);
    static std::unique_ptr<BitmapDraw> ForShape(platform::Window* window, platform::Color faceColour,
                                                platform::Color backgroundColour, platform::Color penColour,
                                                int shapeKind);
    // The window and the kind, the source or the shape; unmasked, nothing saved, unplaced.
    static std::unique_ptr<BitmapDraw> FromBitmapDraw(const BitmapDraw& other);
    ~BitmapDraw();
    BitmapDraw(const BitmapDraw&) = delete;
    BitmapDraw& operator=(const BitmapDraw&) = delete;

    void SetSource(int sourceX, int sourceY, int width, int height, std::shared_ptr<platform::Bitmap> bitmap,
                   std::shared_ptr<platform::Palette> palette = nullptr);
    void SetSource(int sourceX, int sourceY, int width, int height, platform::Bitmap* bitmap,
                   platform::Palette* palette = nullptr);
    // Black becomes transparent (shapes: no background box).
    void MakeMask();
    void SetPlacement(int x, int y, int width, int height);
    bool Contains(int px, int py) const;

    // Draws into the DC in that rectangle, which becomes the placement.
    void Render(platform::DC& dc, int x, int y, int width, int height);
    void DrawInRect(int x, int y, int width, int height);
    void Draw();
    void DrawAt(int px, int py);
    void DrawOn(platform::DC& dc);

    void SaveUnder(int x, int y, int width, int height);
    void SaveUnderPlacement();
    // Once per save.
    void RestoreAt(int x, int y, int width, int height);
    void RestoreUnder();
    // What was saved is dropped unrestored: the window under it has been painted anew.
    void ForgetUnder() { backgroundSaved = false; }
    // Centred on (cx, cy).
    void BeginMove(int cx, int cy);
    void MoveTo(int cx, int cy);

    platform::Rect GetPlacement() const { return platform::Rect(x, y, x + width, y + height); }
    platform::Rect GetSource() const
    {
        return platform::Rect(sourceX, sourceY, sourceX + sourceWidth, sourceY + sourceHeight);
    }
    bool IsPicture() const { return isPicture; }
    bool IsMasked() const { return masked; }
    bool IsBackgroundSaved() const { return backgroundSaved; }

    std::shared_ptr<platform::Bitmap> image;
    std::unique_ptr<platform::Bitmap> mask;
    std::unique_ptr<platform::Bitmap> savedBackground;
    std::shared_ptr<platform::Palette> palette;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t lastX = 0;
    int32_t lastY = 0;
    int32_t sourceX = 0;
    int32_t sourceY = 0;
    int32_t sourceWidth = 0;
    int32_t sourceHeight = 0;
    platform::Window* window = nullptr;
    bool masked = false;
    bool isPicture = true;
    bool backgroundSaved = false;
    platform::Color faceColour;
    platform::Color backgroundColour;
    platform::Color penColour;
    int32_t shapeKind = ShapeRectangle;

private:
    explicit BitmapDraw(platform::Window* window);
    void RenderShape(platform::DC& dc, int x, int y, int w, int h);
};
