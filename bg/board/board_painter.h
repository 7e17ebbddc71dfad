#pragma once

#include <cstdint>

class Board;
class Point;
class Die;
class BitmapDraw;

using PlayerId = int32_t;

// What a drawn board asks of the code that paints it. The position model calls these
// hooks and never draws by itself; a logical copy has no painter and stays silent.
class BoardPainter
{
public:
    virtual ~BoardPainter() = default;

    // The whole point again (checkers, label), after a checker left it or was lifted.
    virtual void RedrawPoint(const Point& point) = 0;
    // Only the newest checker of the point, after one was added.
    virtual void DrawTopChecker(const Point& point) = 0;
    // A checker travelling from one point to another (picture null: the colour's own).
    virtual void AnimateChecker(const Point& from, const Point& to, PlayerId colour, BitmapDraw* picture) = 0;
    // A die shown, hidden or highlighted again.
    virtual void DrawDie(const Die& die) = 0;
    // One domino of a row, or its place painted over when it has been taken.
    virtual void DrawDomino(int row, int index) = 0;
};
