#pragma once

#include <cstdint>

#include "platform/gdi.h"
#include "platform/window.h"

class GraphicsLoader;

// The program's own vertical scroll bar: arrow buttons at its ends and a thumb drawn
// from atlas pieces. It scrolls nothing itself: it keeps a position within a range and
// posts WM_VSCROLL to its target.
class FScroller : public platform::Window
{
public:
    static constexpr int kUpButtonId = 251;
    static constexpr int kDownButtonId = 252;

    FScroller(platform::Window* parent, platform::Window* target, GraphicsLoader* atlas);
    ~FScroller() override;

    void SetSkin(GraphicsLoader* newAtlas);
    // The range is never less than the page; a step of -1 keeps the line step. The
    // thumb follows every change of range, page and position at once.
    void SetRange(int newRange, int step);
    void SetThumbLength(int length);
    // No message; repaints when it changed.
    void SetPosition(int newPosition);
    void SetPage(int newPage);
    int GetPosition() const { return position; }
    int GetRange() const { return range; }
    int GetPage() const { return page; }

    // y in the bar's client coordinates; posts SB_THUMBPOSITION when the position changed.
    void MoveThumbTo(int y);
    void LineUp();
    void LineDown();
    void PageUp();
    void PageDown();

    void Paint(platform::DC& dc, bool erase, const platform::Rect& rect) override;
    void SetupWindow() override;
    void EvSize(unsigned sizeType, const platform::Size& size) override;
    void EvLButtonDown(unsigned modKeys, const platform::Point& point) override;
    void EvLButtonUp(unsigned modKeys, const platform::Point& point) override;
    void EvMouseMove(unsigned modKeys, const platform::Point& point) override;
    void EvCancelMode() override;
    // The wheel over the bar scrolls its target.
    void EvMouseWheel(unsigned modKeys, int delta, const platform::Point& point) override;
    bool EvCommand(int id, int notifyCode, platform::Window* control) override;
    bool HasCommand(int id) const override;

    // The thumb's place as the last paint computed it.
    int ThumbTop() const { return thumbTop; }
    int ThumbBottom() const { return thumbBottom; }
    bool IsDragging() const { return dragging; }
    platform::Window* GetUpButton() const { return upButton; }
    platform::Window* GetDownButton() const { return downButton; }

    platform::Color backgroundColour = platform::Color::LtGray;
    GraphicsLoader* atlas = nullptr;
    platform::Window* upButton = nullptr;   // child, deleted with the bar
    platform::Window* downButton = nullptr; // child, deleted with the bar
    platform::Window* target = nullptr;
    platform::Rect inactivePieces[3];
    platform::Rect normalPieces[3];
    platform::Rect selectedPieces[3];
    int range = 10;
    int page = 4;
    int position = 0;
    int buttonWidth = 16;
    int buttonHeight = 16;
    int pieceHeight = 7;
    int thumbLength = 10;
    int thumbTop = 0;
    int thumbBottom = 0;
    int dragOffset = 0;
    int lineStep = 16;
    bool enabled = true;
    bool dragging = false;

private:
    // Computes the thumb for a client height, as Paint does.
    void ComputeThumb(int clientHeight);
    void EndDrag();
    void Repaint();
    // The thumb for the present range, page and position, shown when it moved.
    void ThumbChanged();
};
