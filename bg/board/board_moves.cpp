#include <cstdlib>

#include "bg/board/board.h"
#include "bg/board/board_internal.h"

namespace {

bool HoldsColour(const Point* point, PlayerId colour)
{
    return point && point->GetCount() > 0 && point->GetColour() == colour;
}

} // namespace

bool Board::IsEntryOpen(const Point* to, PlayerId colour) const
{
    if (!to || !to->IsOpenFor(colour))
        return false;
    return !(rules.present && rules.fiveCheckerLimit && to->GetCount() >= 5 && !to->IsTray());
}

bool Board::StepPassesBasicRules(const Point* from, const Point* to, PlayerId side, PlayerId colour) const
{
    if (!HoldsColour(from, colour) || !IsEntryOpen(to, colour))
        return false;
    const int f = from->PositionFor(side);
    const int t = to->PositionFor(side);
    if (BarCount(side, colour) != 0)
        return f == -1;
    if (f == -1)
        return false;
    return t > f;
}

bool Board::HasLegalStepWithDie(int die, PlayerId colour, PlayerId side) const
{
    if (die < 1)
        return false;
    if (BarCount(side, colour) != 0)
        return IsEntryOpen(GetPoint(die - 1, side), colour);
    const bool allHome = RearmostChecker(side, colour) >= 18;
    const int rearmostHome = RearmostHomeChecker(side, colour);
    for (int p = 0; p < kPlayingPoints; ++p) {
        const Point* from = GetPoint(p, side);
        if (!HoldsColour(from, colour))
            continue;
        if (p + die <= 23) {
            if (IsEntryOpen(GetPoint(p + die, side), colour))
                return true;
        } else if (allHome && (p + die == 24 || p == rearmostHome)) {
            return true;
        }
    }
    return false;
}

bool Board::CanMove(const Point* from, const Point* to, PlayerId side, PlayerId colour, bool check)
{
    if (!to)
        return false;
    // A source without the mover's checker is never a move (outside input can name one).
    if (!HoldsColour(from, colour))
        return false;
    if (!to->IsOpenFor(colour)) {
        lastError = kOpponentsPoint;
        return false;
    }
    if (rules.present && rules.fiveCheckerLimit && to->GetCount() >= 5 && !to->IsTray()) {
        lastError = kFiveCheckers;
        return false;
    }
    const int f = from->PositionFor(side);
    const int t = to->PositionFor(side);
    if (BarCount(side, colour) != 0) {
        if (f != -1) {
            lastError = kBarFirst;
            return false;
        }
        lastError = kCantMoveThere;
        if (!dice.HasValue(t + 1))
            return false;
    } else if (f == -1) {
        // The own bar is empty: nothing to enter.
        return false;
    } else if (t <= 23) {
        if (!dice.HasValue(t - f)) {
            lastError = kCantMoveThere;
            return false;
        }
    } else {
        if (RearmostChecker(side, colour) < 18) {
            lastError = kCantBearOff;
            return false;
        }
        if (!dice.HasValue(24 - f)) {
            const int larger = dice.LargerValue();
            if (f == RearmostHomeChecker(side, colour) && 24 - larger <= f)
                return true;
            lastError = kCantMoveThere;
            return false;
        }
    }

    // The whole roll: both dice where possible, else the larger.
    if (dice.MovesLeft() != 2 || dice.Die1Value() == dice.Die2Value() || BorneOffCount(colour) >= 14)
        return true;
    {
        Board trial(*this, BoardLogical);
        trial.MoveChecker(&trial.points[from->GetIndex()], &trial.points[to->GetIndex()], side, colour,
                          false);
        if (trial.CanMoveAny(colour, side))
            return true;
    }
    if (!check)
        return true;
    // The scan tries other steps; their refusals are not this step's message.
    const int32_t ownError = lastError;
    const bool bothPlayable = CanPlayBothDice(colour, side);
    lastError = ownError;
    if (bothPlayable) {
        lastError = kLargestMove;
        return false;
    }
    if (CheckersInPlay(colour) == 1)
        return true;
    const int distance = t - f;
    if (distance >= dice.Die1Value() && distance >= dice.Die2Value())
        return true;
    if (HasLegalStepWithDie(dice.LargerValue(), colour, side)) {
        lastError = kLargestMove;
        return false;
    }
    return true;
}

bool Board::CanPlayDie(int die, PlayerId colour, PlayerId side)
{
    int start = 0;
    int end;
    if (BarCount(side, colour) != 0) {
        start = -1;
        end = 0;
    } else {
        end = RearmostChecker(side, colour) < 18 ? 24 - die : 24;
    }
    for (int i = start; i < end; ++i) {
        const Point* from = GetPoint(i, side);
        if (HoldsColour(from, colour) && CanMove(from, GetPoint(i + die, side), side, colour, true))
            return true;
    }
    return false;
}

bool Board::CanPlayBothDice(PlayerId colour, PlayerId side)
{
    const int d1 = dice.Die1Value();
    const int d2 = dice.Die2Value();
    if (d1 < 1 || d2 < 1)
        return false;
    const int smaller = d1 < d2 ? d1 : d2;
    const bool onBar = BarCount(side, colour) != 0;
    const int end = RearmostChecker(side, colour) < 18 ? 24 - smaller : 24;
    const int start = onBar ? -1 : 0;
    const int last = onBar ? 0 : end;
    for (int i = start; i < last; ++i) {
        const Point* from = GetPoint(i, side);
        if (!HoldsColour(from, colour))
            continue;
        const Point* to1 = GetPoint(i + d1, side);
        if (CanMove(from, to1, side, colour, false)) {
            Board trial(*this, BoardLogical);
            trial.MoveChecker(&trial.points[from->GetIndex()], &trial.points[to1->GetIndex()], side, colour,
                              false);
            if (trial.CanPlayDieFrom(colour, side, d2, start, end))
                return true;
        }
        const Point* to2 = GetPoint(i + d2, side);
        if (d1 != d2 && CanMove(from, to2, side, colour, false)) {
            Board trial(*this, BoardLogical);
            trial.MoveChecker(&trial.points[from->GetIndex()], &trial.points[to2->GetIndex()], side, colour,
                              false);
            if (trial.CanPlayDieFrom(colour, side, d1, start, end))
                return true;
        }
    }
    return false;
}

bool Board::CanPlayDieFrom(PlayerId colour, PlayerId side, int die, int start, int end)
{
    for (int i = start; i < end; ++i) {
        const Point* from = GetPoint(i, side);
        if (HoldsColour(from, colour) && CanMove(from, GetPoint(i + die, side), side, colour, false))
            return true;
    }
    return false;
}

bool Board::CanMoveAny(PlayerId colour, PlayerId side)
{
    const int d1 = dice.Die1Value();
    const int d2 = dice.Die2Value();
    if (BarCount(side, colour) != 0) {
        // The same test as entering: open, and within the five-checker limit.
        return (d1 >= 1 && IsEntryOpen(GetPoint(d1 - 1, side), colour)) ||
               (d2 >= 1 && IsEntryOpen(GetPoint(d2 - 1, side), colour));
    }
    for (int p = 0; p < kPlayingPoints; ++p) {
        const Point* from = GetPoint(p, side);
        if (!HoldsColour(from, colour))
            continue;
        if (d1 >= 1 && CanMove(from, GetPoint(p + d1, side), side, colour, true))
            return true;
        if (d2 >= 1 && d2 != d1 && CanMove(from, GetPoint(p + d2, side), side, colour, true))
            return true;
    }
    return false;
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
    if (CanMove(from, to, side, colour, true))
        return false;
    const int f = from->PositionFor(side);
    int t = to->PositionFor(side);
    const int g = f + d1 + d2;
    if (t == 24 && g > 24)
        t = g;
    // Played on a copy: each step must be legal once the ones before it are made, and
    // must spend one die (a step to the tray that no die bears off spends none).
    const auto legalRoute = [&](const int* dieSteps, int steps) {
        Board trial(*this, BoardLogical);
        int position = f;
        for (int k = 0; k < steps; ++k) {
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

void Board::MoveChecker(Point* from, Point* to, PlayerId side, PlayerId colour, bool animate,
                        BitmapDraw* picture)
{
    if (!from || !to)
        return;
    if (from != to)
        UseDiceForStep(from, to, colour, side);
    from->RemoveChecker();
    bool hitSound = false;
    if (to->GetColour() != colour && to->GetCount() == 1 && !to->IsTray() && !to->IsBar()) {
        if (colour == 0)
            ++hitsBy0;
        else
            ++hitsBy1;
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
    if (!IsLogical() && !hitSound) {
        if (to->IsTray())
            board_internal::PlaySound(to->GetCount() > 0 ? 6 : 0, 0);
        else
            board_internal::PlaySound(to->GetCount() > 0 ? 8 : 7, 0);
    }
    to->AddChecker(colour);
}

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
        const int d = t - f;
        if (d == d1 || d == d2) {
            dice.UseDie(d);
        } else if (d1 >= 1 && d2 >= 1 && d == d1 + d2) {
            dice.UseDie(d1);
            dice.UseDie(d2);
        }
        return;
    }
    if (dice.HasValue(24 - f)) {
        dice.UseDie(24 - f);
        return;
    }
    if (f == RearmostChecker(side, colour)) {
        if (d1 < 1 || d2 < 1) {
            // One die left: it is the one that bears the checker off.
            dice.UseDie(d1 >= 1 ? d1 : d2);
        } else if (d1 == d2) {
            dice.UseDie(d1);
        } else {
            const int smaller = d1 < d2 ? d1 : d2;
            dice.UseDie(smaller + f >= 24 ? smaller : (d1 < d2 ? d2 : d1));
        }
    }
}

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
    Point* from =
        (source == 25 || onBar) ? GetPoint(-1, side) : GetPointByDistance(static_cast<int>(source), side);
    Point* to =
        destination == 0 ? GetPoint(24, side) : GetPointByDistance(static_cast<int>(destination), side);
    if (!HoldsColour(from, colour) || !to || to->IsBar())
        return false;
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
