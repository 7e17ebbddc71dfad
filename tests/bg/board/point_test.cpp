/*
 * Checks single board points: their text, who may land on them, where checkers are drawn, and how
 * they count for each player. The index given at construction makes a point an ordinary one, a bar
 * or a tray, and most results depend on that kind as well as on colour and count. Tests set the
 * contents or the rectangle first and then query the point.
 */
#include <gtest/gtest.h>

#include "bg/board/point.h"

TEST(Point, TextForm)
{
    Point point(4, false);
    EXPECT_STREQ(point.ToString(), "");
    point.Set(0, 10);
    EXPECT_STREQ(point.ToString(), "B10");
    point.Set(1, 3);
    EXPECT_STREQ(point.ToString(), "W3");
    Point bar(kBarOfPlayer0, false);
    bar.Set(1, 2); // a bar's colour is its index's
    EXPECT_STREQ(bar.ToString(), "B2");

    struct Case
    {
        const char* text;
        bool ok;
        PlayerId colour;
        int count;
    };
    // A refused text can still change the point: W16 leaves colour 1 with no checkers, since the
    // colour is taken even though 16 is above the limit of 15. X3 leaves the point without a
    // colour.
    const Case cases[] = {
        {"B1", true, 0, 1},  {"W15", true, 1, 15}, {"B0", false, 0, 0},  {"W16", false, 1, 0},
        {"X3", false, 2, 0}, {"B", false, 0, 0},   {"W1x", false, 1, 0}, {"", false, 2, 0},
    };
    for (const Case& c : cases) {
        Point p(7, false);
        p.Set(kNoColour, 0);
        EXPECT_EQ(p.FromString(c.text), c.ok) << c.text;
        EXPECT_EQ(p.GetColour(), c.colour) << c.text;
        EXPECT_EQ(p.GetCount(), c.count) << c.text;
    }
}

// Two opposing checkers close a point and one doesn't. In these cases a bar is closed even to its
// owner, and a tray is open to its owner alone, empty or not.
TEST(Point, OpenFor)
{
    struct Case
    {
        int index;
        PlayerId colour;
        int count;
        PlayerId mover;
        bool open;
    };
    const Case cases[] = {
        {3, 0, 1, 1, true},  // a blot can be hit
        {3, 0, 2, 1, false}, // a made point
        {3, 1, 7, 1, true},  // own checkers
        {kBarOfPlayer1, 1, 0, 1, false},
        {kBarOfPlayer0, 0, 0, 0, false},
        {kTrayOfPlayer1, 1, 0, 1, true},
        {kTrayOfPlayer1, 1, 0, 0, false},
        {kTrayOfPlayer0, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        Point p(static_cast<uint32_t>(c.index), false);
        p.Set(c.colour, c.count);
        EXPECT_EQ(p.IsOpenFor(c.mover), c.open) << c.index << " " << c.count;
    }
}

// A slot splits into layer slot / 5 and step slot % 5. Bottom points stack upwards from the lower
// edge and top points downwards from the upper one.
TEST(Point, StacksInLayersOfFive)
{
    Point point(12, false); // a bottom point
    EXPECT_FALSE(point.IsTop());
    point.SetRect(100, 0, 40, 300);
    EXPECT_EQ(point.CheckerWidth(), 26);
    EXPECT_EQ(point.CheckerHeight(), 26);
    // The offset is a percentage of the width: 10 percent of 40 gives the first 4 in the x below.
    point.SetStackOffset(10);
    // Slot 11 is the second checker of the third layer: 2 pixels across and along per layer.
    EXPECT_EQ(point.CheckerX(11), 100 + 4 + 4);
    EXPECT_EQ(point.CheckerY(11), 300 - 26 - 4 - 26);
    EXPECT_EQ(point.CheckerY(0), 300 - 26);
    point.Set(1, 3);
    // Slot -1 stands for the next free slot, which is 3 on a point with three checkers.
    EXPECT_EQ(point.CheckerY(-1), point.CheckerY(3));
    Point top(0, false);
    EXPECT_TRUE(top.IsTop());
    top.SetRect(0, 0, 40, 100); // short: five checkers must fit the height
    // The height limits the size here: 100 / 5 = 20, less than the 26 that the width alone
    // allowed.
    EXPECT_EQ(top.CheckerWidth(), 20);
    EXPECT_EQ(top.CheckerY(6), 2 + 20);
    Point reversed(0, true);
    EXPECT_FALSE(reversed.IsTop());

    Point tray(kTrayOfPlayer1, false);
    tray.SetRect(0, 0, 30, 200);
    EXPECT_EQ(tray.CheckerHeight(), 10);
    EXPECT_EQ(tray.CheckerWidth(), 20);
    EXPECT_EQ(tray.GetStackOffset(), 7);
    EXPECT_EQ(tray.CheckerX(7), 30 * 7 / 100);
    Point bar(kBarOfPlayer1, false);
    bar.SetRect(0, 0, 30, 210);
    EXPECT_EQ(bar.CheckerWidth(), 30);
    EXPECT_TRUE(bar.Contains(0, 0));
    // The right edge is exclusive, so x 30 is already outside a rectangle 30 wide.
    EXPECT_FALSE(bar.Contains(30, 10));
}

// The two players count in opposite directions: index 5 is 5 for player 1 and 18 for player 0. The
// bar comes before the whole range as -1 and the tray after it as 24.
TEST(Point, PositionsForEachSide)
{
    for (int i = 0; i < 24; ++i) {
        const Point p(static_cast<uint32_t>(i), false);
        EXPECT_EQ(p.PositionFor(1), i);
        EXPECT_EQ(p.PositionFor(0), 23 - i);
    }
    for (const int bar : {kBarOfPlayer0, kBarOfPlayer1})
        EXPECT_EQ(Point(bar, false).PositionFor(0), -1);
    for (const int tray : {kTrayOfPlayer0, kTrayOfPlayer1})
        EXPECT_EQ(Point(tray, false).PositionFor(1), 24);
}

// The lifted state belongs to the original alone, so a copy starts with its checker put down.
// Removing a checker ends the lift, and removing from an empty point keeps the count at zero.
TEST(Point, LiftAndCopies)
{
    Point point(5, false);
    point.Set(0, 1);
    point.Lift();
    EXPECT_TRUE(point.IsLifted());
    const Point copy = Point::FromPoint(point);
    EXPECT_FALSE(copy.IsLifted());
    EXPECT_FALSE(copy.IsDrawing());
    EXPECT_EQ(copy.GetCount(), 1);
    point.RemoveChecker();
    EXPECT_FALSE(point.IsLifted());
    EXPECT_EQ(point.GetCount(), 0);
    point.RemoveChecker();
    EXPECT_EQ(point.GetCount(), 0);
    point.AddChecker(kNoColour);
    EXPECT_EQ(point.GetColour(), 0) << "colour 2 keeps the last colour";
}
