#pragma once

#include <cstdint>
#include <string_view>

#include "platform/bitmap.h"
#include "platform/dialog.h"
#include "platform/gdi.h"

class GraphicsLoader;

// A bitmap that can swap one of its colours for another (the button face colour, for
// instance) before it serves as a glyph.
class ButtonBitmap
{
public:
    explicit ButtonBitmap(const platform::Bitmap& source);
    ButtonBitmap(const ButtonBitmap&) = delete;
    ButtonBitmap& operator=(const ButtonBitmap&) = delete;

    // Every pixel of oldColour becomes newColour.
    void MapColour(platform::Color oldColour, platform::Color newColour);
    platform::Bitmap& GetBitmap() { return bitmap; }

private:
    platform::Bitmap bitmap;
};

// A push button that draws nothing but the glyph of its state: no frame, face or text.
// Towards its parent it acts as a push button: capture while pressed, a command with its
// id on a release inside it, the space bar, focus and the default-button style.
class FGlyphButton : public platform::CustomControl
{
public:
    // State codes of SetGlyph.
    static constexpr int kGlyphNormal = 0;
    static constexpr int kGlyphPressed = 4;
    static constexpr int kGlyphFocused = 5;
    static constexpr int kGlyphDisabled = 3;

    // Bits of `state`.
    static constexpr unsigned kPressed = 1;
    static constexpr unsigned kFocused = 2;
    static constexpr unsigned kDefault = 4;
    static constexpr unsigned kDisabled = 8;
    static constexpr unsigned kConstructed = 16;
    static constexpr unsigned kHasGlyph = 32;

    // Answers of GetState (BM_GETSTATE).
    static constexpr unsigned kStatePushed = 4;
    static constexpr unsigned kStateFocus = 8;

    // Button messages, for SendMessage.
    static constexpr uint32_t kBmGetState = 0x00F2;
    static constexpr uint32_t kBmSetState = 0x00F3;
    static constexpr uint32_t kBmSetStyle = 0x00F4;
    static constexpr uintptr_t kBsPushButton = 0;
    static constexpr uintptr_t kBsDefPushButton = 1;

    FGlyphButton(platform::Window* parent, int id, std::string_view text, int x, int y, int width, int height,
                 bool isDefault = false);
    // A button that takes the place of a dialog template's control.
    FGlyphButton(platform::Window* parent, int resourceId);
    ~FGlyphButton() override;

    const char* GetClassName() const { return "OWL_GlyphBtn"; }

    // Fills the slot of a state code (0 normal, 4 pressed, 5 focused, 3 disabled); the
    // bitmap is not owned. Other codes are ignored.
    void SetGlyph(platform::Bitmap* bitmap, int stateCode, int x = 0, int y = 0);
    void SetGlyphFromAtlas(GraphicsLoader* atlas, const char* pieceName, int stateCode);
    void MoveTo(int x, int y, int width, int height);

    unsigned GetState() const;   // kStatePushed, kStateFocus
    void SetState(bool pressed); // repaints at once on a change
    void SetStyle(bool isDefault, bool redraw);
    const platform::Font& GetFont() const { return font; }
    void SetFont(const platform::Font& newFont, bool redraw);
    unsigned GetStateBits() const { return state; }

    // Places the glyph (and a text, when the text rectangle is not empty) in the client
    // rectangle by the layout style.
    static void LayoutTextGlyph(const platform::Rect& client, platform::Rect& text, platform::Rect& glyph,
                                int style);

    void SetupWindow() override;
    void Paint(platform::DC& dc, bool erase, const platform::Rect& rect) override;
    bool EvEraseBkgnd(platform::DC& dc) override;
    unsigned EvGetDlgCode() override;
    void EvSetFocus(platform::Window* lostFocus) override;
    void EvKillFocus(platform::Window* getsFocus) override;
    void EvLButtonDown(unsigned modKeys, const platform::Point& point) override;
    void EvLButtonDblClk(unsigned modKeys, const platform::Point& point) override;
    void EvMouseMove(unsigned modKeys, const platform::Point& point) override;
    void EvLButtonUp(unsigned modKeys, const platform::Point& point) override;
    void EvKeyDown(unsigned key, unsigned repeatCount, unsigned flags) override;
    void EvKeyUp(unsigned key, unsigned repeatCount, unsigned flags) override;
    void EvEnable(bool enabled) override;
    void EvCancelMode() override;
    intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

    struct Glyph
    {
        platform::Bitmap* bitmap = nullptr;
        int x = 0;
        int y = 0;
    };

    const platform::Palette* palette = nullptr;
    Glyph normalGlyph;
    Glyph pressedGlyph;
    Glyph focusedGlyph;
    Glyph disabledGlyph;
    platform::Font font;
    platform::Point textOffset{-1, -1};
    platform::Point glyphOffset{-1, -1};
    int layoutStyle = 2;
    unsigned state = kConstructed;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

private:
    // Draws the current glyph into a memory bitmap of the client size, then onto dc.
    void Render(platform::DC& dc);
    void RepaintNow();
    // Drops the capture and the pressed look.
    void Release();
    void Click();
};
