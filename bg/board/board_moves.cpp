/*
 * Tests moves and plays them. Single-step legality is decided by SearchPosition, built anew from
 * the board for each question, while playing a move changes the points, dice and hit counters
 * directly. A combined move, one checker spending two to four dice, is tried on a logical copy and
 * then replayed through MoveChecker. Positions run in the mover's direction: -1 is the bar, 0 to
 * 23 the playing points and 24 the tray.
 */
#include <cstdlib>

#include "bg/board/board.h"
#include "bg/board/board_internal.h"
#include "bg/board/searchposition.h"

namespace {

bool HoldsColour(const Point* point, PlayerId colour)
{
    return point && point->GetCount() > 0 && point->GetColour() == colour;
}

} // namespace

bool Board::CanMove(const Point* from, const Point* to, PlayerId side, PlayerId colour, bool check)
{
    if (!to)
        return false;
    // A source without the mover's checker is never a move (outside input can name one).
    if (!HoldsColour(from, colour))
        return false;
    // Of the refusals made here, this one alone records a reason in lastError; the two above leave
    // it as it was.
    if (!to->IsOpenFor(colour)) {
        lastError = kOpponentsPoint;
        return false;
    }
    // One legality test serves the board and the move search: the board's own position
    // in the compact form.
    return SearchPosition::FromBoard(*this, colour)
        .CanMove(from->PositionFor(side), to->PositionFor(side), check, lastError);
}

bool Board::CanPlayDie(int die, PlayerId colour, PlayerId)
{
    return SearchPosition::FromBoard(*this, colour).CanPlayDie(die, lastError);
}

bool Board::CanPlayBothDice(PlayerId colour, PlayerId)
{
    return SearchPosition::FromBoard(*this, colour).CanPlayBothDice(lastError);
}

bool Board::CanPlayDieFrom(PlayerId colour, PlayerId, int die, int start, int end)
{
    return SearchPosition::FromBoard(*this, colour).CanPlayDieFrom(die, start, end, lastError);
}

bool Board::CanMoveAny(PlayerId colour, PlayerId)
{
    return SearchPosition::FromBoard(*this, colour).CanMoveAny(lastError);
}

bool Board::CanMoveCombined(const Point* from, const Point* to, PlayerId side, PlayerId colour)
{
    CombinedRoute route;
    return FindCombinedRoute(from, to, side, colour, route);
}

bool Board::FindCombinedRoute(const Point* from, const Point* to, PlayerId side, PlayerId colour,
                              CombinedRoute& route)
{
    route = CombinedRoute();
    const int d1 = dice.Die1Value();
    const int d2 = dice.Die2Value();
    if (d1 < 1 || d2 < 1 || !to || !HoldsColour(from, colour))
        return false;
    // A move that one step can make is not a combined one, so callers must ask CanMove for it
    // separately.
    if (CanMove(from, to, side, colour, true))
        return false;
    const int f = from->PositionFor(side);
    int t = to->PositionFor(side);
    const int g = f + d1 + d2;
    // Bearing off may overshoot. From position 20 with dice 3 and 2, g is 25 while the tray is 24;
    // raising t to 25 lets the two-dice branch below match.
    if (t == 24 && g > 24)
        t = g;
    // Played on a copy: each step must be legal once the ones before it are made, and
    // must spend one die (a step to the tray that no die bears off spends none).
    const auto legalRoute = [&](const int* dieSteps, int steps) {
        // A fresh copy for each order tried, so the steps of a refused order cannot affect the
        // next.
        Board trial(*this, BoardLogical);
        int position = f;
        for (int k = 0; k < steps; ++k) {
            // Only the last step may leave the playing points; a checker already in the tray has
            // no further step.
            if (k + 1 < steps && position + dieSteps[k] > 23)
                return false;
            Point* stepFrom = trial.GetPoint(position, side);
            Point* stepTo = trial.GetPoint(position + dieSteps[k], side);
            const int32_t movesLeft = trial.dice.MovesLeft();
            if (!trial.CanMove(stepFrom, stepTo, side, colour, true))
                return false;
            trial.MoveChecker(stepFrom, stepTo, side, colour, false);
            if (trial.dice.MovesLeft() != movesLeft - 1)
                return false;
            position += dieSteps[k];
        }
        return true;
    };
    const auto take = [&route](const int* dieSteps, int steps) {
        route.steps = steps;
        for (int k = 0; k < steps; ++k)
            route.dice[k] = dieSteps[k];
        return true;
    };
    if (g == t) {
        const int first[2] = {d1, d2};
        const int second[2] = {d2, d1};
        if (legalRoute(first, 2)) {
            // Through die 1's point, unless a blot waits there and die 2's route is open.
            const Point* via = GetPoint(f + d1, side);
            const bool blot = via && via->GetCount() == 1 && via->GetColour() != colour;
            if (blot && d1 != d2 && legalRoute(second, 2))
                return take(second, 2);
            return take(first, 2);
        }
        if (d1 != d2 && legalRoute(second, 2))
            return take(second, 2);
        return false;
    }
    // Beyond the sum of both dice only a double can carry one checker. With 2-2 from position 5,
    // three steps reach 11 and four reach 13.
    if (d1 != d2)
        return false;
    const int d = d1;
    const int steps[4] = {d, d, d, d};
    if (t - f == 3 * d && dice.MovesLeft() > 2 && legalRoute(steps, 3))
        return take(steps, 3);
    if (t - f == 4 * d && dice.MovesLeft() == 4 && legalRoute(steps, 4))
        return take(steps, 4);
    return false;
}

// Finds the route again by itself and does nothing if there is none.
void Board::MoveCombined(Point* from, Point* to, PlayerId side, PlayerId colour, bool animate)
{
    CombinedRoute route;
    if (!FindCombinedRoute(from, to, side, colour, route))
        return;
    int position = from->PositionFor(side);
    for (int k = 0; k < route.steps; ++k) {
        Point* stepFrom = GetPoint(position, side);
        position += route.dice[k];
        MoveChecker(stepFrom, GetPoint(position, side), side, colour, animate);
    }
}

// Plays one step without asking whether it is legal; callers test that first. Dice, hits, sounds
// and animation are handled here.
void Board::MoveChecker(Point* from, Point* to, PlayerId side, PlayerId colour, bool animate,
                        BitmapDraw* picture)
{
    if (!from || !to)
        return;
    // The dice are spent before the checker is lifted, because UseDiceForStep looks for the
    // rearmost checker and must still find this one in place.
    if (from != to)
        UseDiceForStep(from, to, colour, side);
    from->RemoveChecker();
    bool hitSound = false;
    if (to->GetColour() != colour && to->GetCount() == 1 && !to->IsTray() && !to->IsBar()) {
        if (colour == 0)
            ++hitsBy0;
        else
            ++hitsBy1;
        // The blot leaves before the mover's checker is added, so the point never holds two
        // colours. The hitsBy counters above also run on logical copies, unlike hitsThisTurn and
        // the sounds.
        to->RemoveChecker();
        Point& bar = points[colour == 0 ? kBarOfPlayer1 : kBarOfPlayer0];
        if (animate && painter)
            painter->AnimateChecker(*to, bar, colour == 0 ? 1 : 0, nullptr);
        if (!IsLogical()) {
            ++hitsThisTurn;
            board_internal::PlaySound(hitsThisTurn == 2 ? 10 : 11, 0);
            hitSound = true;
        }
        bar.AddChecker(colour == 0 ? 1 : 0);
    }
    if (animate && painter)
        painter->AnimateChecker(*from, *to, colour, picture);
    // A hit sound replaces the landing sound. The count read below is taken before the checker is
    // added, so above zero means it joins others already there.
    if (!IsLogical() && !hitSound) {
        if (to->IsTray())
            board_internal::PlaySound(to->GetCount() > 0 ? 6 : 0, 0);
        else
            board_internal::PlaySound(to->GetCount() > 0 ? 8 : 7, 0);
    }
    to->AddChecker(colour);
}

// Moves a checker with no legality test, spends no dice and sends no blot to the bar.
void Board::PlaceChecker(Point* from, Point* to, PlayerId colour, bool animate, BitmapDraw* picture)
{
    if (!from || !to)
        return;
    from->RemoveChecker();
    if (animate && painter)
        painter->AnimateChecker(*from, *to, colour, picture);
    if (!IsLogical()) {
        if (to->IsTray())
            board_internal::PlaySound(to->GetCount() > 0 ? 6 : 0, 0);
        else
            board_internal::PlaySound(to->GetCount() > 0 ? 8 : 7, 0);
    }
    to->AddChecker(colour);
}

void Board::UseDiceForStep(const Point* from, const Point* to, PlayerId colour, PlayerId side)
{
    const int f = from->PositionFor(side);
    const int t = to->PositionFor(side);
    const int d1 = dice.Die1Value();
    const int d2 = dice.Die2Value();
    if (t <= 23) {
        // Entering from the bar fits the same sum: f is -1, so reaching position 3 takes a 4. A
        // distance that matches neither a die nor their sum spends nothing, which
        // FindCombinedRoute notices by counting the moves left.
        const int d = t - f;
        if (d == d1 || d == d2) {
            dice.UseDie(d);
        } else if (d1 >= 1 && d2 >= 1 && d == d1 + d2) {
            dice.UseDie(d1);
            dice.UseDie(d2);
        }
        return;
    }
    // An exact die goes first: from position 20 that is the 4.
    if (dice.HasValue(24 - f)) {
        dice.UseDie(24 - f);
        return;
    }
    // Without an exact die only the rearmost checker may use a larger one; for another checker no
    // die is spent.
    if (f == RearmostChecker(side, colour)) {
        if (d1 < 1 || d2 < 1) {
            // One die left: it is the one that bears the checker off.
            dice.UseDie(d1 >= 1 ? d1 : d2);
        } else if (d1 == d2) {
            dice.UseDie(d1);
        } else {
            // The smaller die is spent if it reaches the tray, which keeps the larger for later.
            // From 21 with 4 and 5 the 4 goes; from 20 with 2 and 6 only the 6 reaches.
            const int smaller = d1 < d2 ? d1 : d2;
            dice.UseDie(smaller + f >= 24 ? smaller : (d1 < d2 ? d2 : d1));
        }
    }
}

// Takes two numbers, source and destination, as distances from the tray: 25 as source means the
// bar and 0 as destination the tray. The flag picks both the side and the colour.
bool Board::ApplyMoveText(const char* text, bool sideFlag)
{
    if (!text)
        return false;
    const PlayerId side = sideFlag ? 1 : 0;
    const PlayerId colour = side;
    long numbers[2];
    const char* p = text;
    for (long& number : numbers) {
        char* end = nullptr;
        number = std::strtol(p, &end, 10);
        // No digits were found. "13 7" gives both numbers, while "13/7" is refused at the slash;
        // text after the second number is ignored.
        if (end == p)
            return false;
        p = end;
    }
    const long source = numbers[0];
    const long destination = numbers[1];
    if (source < 1 || source > 25 || destination < 0 || destination > 25)
        return false;
    const bool onBar = BarCount(side, colour) != 0;
    if (source == 25 && !onBar)
        return false;
    // While a checker waits on the bar it must enter first, so the bar replaces whatever source
    // was given.
    Point* from =
        (source == 25 || onBar) ? GetPoint(-1, side) : GetPointByDistance(static_cast<int>(source), side);
    Point* to =
        destination == 0 ? GetPoint(24, side) : GetPointByDistance(static_cast<int>(destination), side);
    if (!HoldsColour(from, colour) || !to || to->IsBar())
        return false;
    // The two tests cannot both pass, since a combined route is refused wherever a single step
    // would do.
    if (CanMoveCombined(from, to, side, colour)) {
        MoveCombined(from, to, side, colour, false);
        return true;
    }
    if (CanMove(from, to, side, colour, true)) {
        MoveChecker(from, to, side, colour, false);
        return true;
    }
    return false;
}
