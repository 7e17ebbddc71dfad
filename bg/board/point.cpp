/*
 * Models one place where checkers stand, be it an ordinary point, a bar or a tray, with its count,
 * colour and rectangle. The index given at construction decides the kind, and the kind then steers
 * checker sizes, stacking and move rules. SetRect must run before CheckerX and CheckerY, which
 * work from the sizes it stores. Adding, removing or lifting a checker changes the state first and
 * then calls the painter, if drawing is on and there is one.
 */
#include "bg/board/point.h"

#include <cstdio>

Point::Point(uint32_t pointIndex, bool reversed) : index(pointIndex), drawingOn(1)
{
    const bool tray = IsTray();
    sizePercentage = tray ? 85 : 75;
    stackOffset = tray ? 7 : 12;
    const bool startsTop = index <= 11 || index == kBarOfPlayer1 || index == kTrayOfPlayer0;
    // The comparison acts as an exclusive or: reversing the board swaps top and bottom, so index 3
    // is at the top normally and at the bottom when reversed.
    top = (startsTop != reversed) ? 1 : 0;
}

Point Point::FromPoint(const Point& source)
{
    Point point;
    point.top = source.top;
    point.index = source.index;
    point.count = source.count;
    point.colour = source.colour;
    point.sizePercentage = source.sizePercentage;
    point.stackOffset = source.stackOffset;
    return point;
}

void Point::CopyValues(const Point& source)
{
    top = source.top;
    index = source.index;
    count = source.count;
    colour = source.colour;
    lifted = 0;
}

void Point::SetRect(int32_t px, int32_t py, int32_t pwidth, int32_t pheight)
{
    x = px;
    y = py;
    width = pwidth;
    height = pheight;
    if (IsBar()) {
        checkerWidth = checkerHeight = height / 7;
    } else if (IsTray()) {
        checkerHeight = height / 20;
        checkerWidth = width * 67 / 100;
    } else {
        checkerWidth = width * 65 / 100;
        // Five checkers must fit in the height: at 60 by 150, 65% gives 39, but five of those need
        // 195, so the size falls to 30.
        if (height < 5 * checkerWidth)
            checkerWidth = height / 5;
        checkerHeight = checkerWidth;
    }
}

void Point::Set(PlayerId value, int32_t number)
{
    colour = value;
    count = number;
    lifted = 0;
}

int Point::PositionFor(PlayerId side) const
{
    if (IsBar())
        return -1;
    if (IsTray())
        return 24;
    // The sides count in opposite directions: index 5 is position 5 for side 1 and 18 for the
    // other.
    return side == 1 ? static_cast<int>(index) : 23 - static_cast<int>(index);
}

bool Point::IsOpenFor(PlayerId value) const
{
    if (IsBar())
        return false;
    if (index == kTrayOfPlayer1)
        return value == 1;
    if (index == kTrayOfPlayer0)
        return value == 0;
    // A single checker of the other colour does not block the point; two or more do.
    return !(count >= 2 && GetColour() != value);
}

bool Point::Contains(int32_t px, int32_t py) const
{
    return px >= x && px < x + width && py >= y && py < y + height;
}

int32_t Point::CheckerX(int32_t i) const
{
    // -1 asks for the slot just after the present stack.
    if (i == -1)
        i = count;
    int32_t result = x + width * stackOffset / 100;
    if (!IsTray())
        result += (i / 5) * 2;
    return result;
}

int32_t Point::CheckerY(int32_t i) const
{
    if (i == -1)
        i = count;
    const int32_t bottom = y + height;
    if (IsTray())
        return top ? y + (i + 1) * checkerHeight : bottom - checkerHeight - (i + 1) * checkerHeight;
    // Checkers lie in layers of five, each layer shifted by 2: checker 7 is in layer 1 at step 2,
    // so it stands at y + 2 + 2 * checkerHeight.
    if (top)
        return y + (i / 5) * 2 + (i % 5) * checkerHeight;
    return bottom - checkerHeight - (i / 5) * 2 - (i % 5) * checkerHeight;
}

void Point::AddChecker(PlayerId value)
{
    // kNoColour adds a checker while keeping the present colour.
    if (value != kNoColour)
        colour = value;
    ++count;
    if (drawingOn && painter)
        painter->DrawTopChecker(*this);
}

void Point::RemoveChecker()
{
    // The lifted state ends even when the point is empty, but the count stays at zero and nothing
    // is redrawn.
    lifted = 0;
    if (count != 0) {
        --count;
        if (drawingOn && painter)
            painter->RedrawPoint(*this);
    }
}

// The count is unchanged while a checker is lifted; RemoveChecker takes it off afterwards.
void Point::Lift()
{
    lifted = 1;
    if (drawingOn && painter)
        painter->RedrawPoint(*this);
}

const char* Point::ToString()
{
    if (count == 0)
        text[0] = 0;
    else
        std::snprintf(text, sizeof text, "%c%d", GetColour() == 1 ? 'W' : 'B', count);
    return text;
}

bool Point::FromString(const char* value)
{
    if (value == nullptr)
        return false;
    PlayerId letterColour;
    if (value[0] == 'B')
        letterColour = 0;
    else if (value[0] == 'W')
        letterColour = 1;
    else
        return false;
    colour = letterColour;
    int number = 0;
    int digits = 0;
    for (const char* p = value + 1; *p; ++p) {
        // The three-digit limit keeps number at 999 or below, so it cannot overflow before the
        // check for 1 to 15. Leading zeros pass: "W007" means seven.
        if (*p < '0' || *p > '9' || digits >= 3)
            return false;
        number = number * 10 + (*p - '0');
        ++digits;
    }
    if (digits == 0 || number < 1 || number > 15)
        return false;
    count = number;
    lifted = 0;
    return true;
}
