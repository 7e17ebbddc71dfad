#pragma once

#include <cstdint>

#include "bg/board/board_painter.h"

// Absolute point indexes of the 28 stacks of a board.
constexpr int kPlayingPoints = 24;
constexpr int kBarOfPlayer1 = 24; // bar of PlayerId 1 ('W')
constexpr int kBarOfPlayer0 = 25; // bar of PlayerId 0 ('B')
constexpr int kTrayOfPlayer1 = 26;
constexpr int kTrayOfPlayer0 = 27;
constexpr int kPointCount = 28;
constexpr PlayerId kNoColour = 2;

// One checker stack of a board: a playing point, a bar or a tray. Holds the checkers
// and the geometry of where they stand; painting goes through the board's painter.
class Point
{
public:
    Point() = default;
    // A point of a drawn board; reversed turns the stacking direction over.
    Point(uint32_t index, bool reversed);

    // The copy that a logical board carries: index, top flag, count and colour only.
    static Point FromPoint(const Point& source);
    // Copies top, index, count and colour and clears lifted; keeps geometry and painter.
    void CopyValues(const Point& source);

    void SetPainter(BoardPainter* value) { painter = value; }
    BoardPainter* GetPainter() const { return painter; }

    void SetRect(int32_t x, int32_t y, int32_t width, int32_t height);
    void Set(PlayerId colour, int32_t count);

    // Position in the given side's numbering: -1 for either bar, 24 for either tray.
    int PositionFor(PlayerId side) const;
    bool IsBar() const { return index == kBarOfPlayer1 || index == kBarOfPlayer0; }
    bool IsTray() const { return index == kTrayOfPlayer1 || index == kTrayOfPlayer0; }
    // Whether a checker of the colour may be put here (a blot may be hit).
    bool IsOpenFor(PlayerId colour) const;
    bool Contains(int32_t px, int32_t py) const;

    // Top-left corner of checker slot i; -1 is the next free slot.
    int32_t CheckerX(int32_t i) const;
    int32_t CheckerY(int32_t i) const;
    int32_t CheckerWidth() const { return checkerWidth; }
    int32_t CheckerHeight() const { return checkerHeight; }

    void AddChecker(PlayerId colour);
    void RemoveChecker();
    void Lift();

    // "W12", "B3", or empty for an empty point; lives in the point's own buffer.
    const char* ToString();
    // Reads "B1".."B15" or "W1".."W15"; anything else is refused.
    bool FromString(const char* text);

    // Bars and trays have their owner's colour whatever they hold.
    PlayerId GetColour() const
    {
        if (index < kPlayingPoints)
            return colour;
        return (index == kBarOfPlayer1 || index == kTrayOfPlayer1) ? 1 : 0;
    }
    PlayerId GetSide() const { return GetColour(); }
    // GetColour for one of the points 0-23.
    PlayerId PlayingPointColour() const { return colour; }
    int32_t GetCount() const { return count; }
    uint32_t GetIndex() const { return index; }
    bool IsTop() const { return top != 0; }
    bool IsLifted() const { return lifted != 0; }
    void SetLifted(bool value) { lifted = value ? 1 : 0; }
    bool IsDrawing() const { return drawingOn != 0; }
    void SetDrawing(bool value) { drawingOn = value ? 1 : 0; }
    bool HasLabel() const { return labelOn != 0; }
    void SetLabel(bool value) { labelOn = value ? 1 : 0; }
    int32_t GetStackOffset() const { return stackOffset; }
    void SetStackOffset(int32_t value) { stackOffset = value; }
    int32_t GetSizePercentage() const { return sizePercentage; }
    int32_t X() const { return x; }
    int32_t Y() const { return y; }
    int32_t Width() const { return width; }
    int32_t Height() const { return height; }

private:
    BoardPainter* painter = nullptr;
    int32_t top = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t checkerWidth = 0;
    int32_t checkerHeight = 0;
    int32_t sizePercentage = 75;
    uint32_t index = 0;
    int32_t count = 0;
    int32_t stackOffset = 12;
    uint8_t lifted = 0;
    uint8_t drawingOn = 0;
    uint8_t labelOn = 0;
    char text[8] = {};
    PlayerId colour = kNoColour;
};
