/*
 * Answers questions about the position, from checker and pip counts to shots and the kind of win,
 * without moving a checker. Three numberings are in use: raw indexes into points where direction
 * does not matter, positions that rise toward the tray, and distances that fall toward it. The
 * shot methods gather rolls in one shared set of marks, so a count must finish before another
 * begins.
 */
#include <cstdint>
#include <cstdlib>

#include "bg/board/board.h"

namespace {

constexpr int kHypergammon = 5;

// For each distance 1-24, the ordered rolls (index (die1 - 1) * 6 + die2 - 1) with which
// one checker covers it: a die, both dice, or three or four of a double. Distance 24 is
// left out, as the shot count never asks for it.
struct ShotsTable
{
    // Only the first counts[distance] entries of a row are filled; a row has room for all 36
    // rolls.
    uint8_t rolls[25][36] = {};
    uint8_t counts[25] = {};

    ShotsTable()
    {
        for (int distance = 1; distance <= 23; ++distance) {
            for (int a = 1; a <= 6; ++a) {
                for (int b = 1; b <= 6; ++b) {
                    // Distance 6 gets 17 rolls: eleven with a 6, five that add up to 6, and 2-2 by
                    // three steps. Points held along the way are not considered.
                    bool covers = a == distance || b == distance || a + b == distance;
                    if (a == b && (3 * a == distance || 4 * a == distance))
                        covers = true;
                    if (covers)
                        rolls[distance][counts[distance]++] = static_cast<uint8_t>((a - 1) * 6 + (b - 1));
                }
            }
        }
    }
};

const ShotsTable kShots;
// Shared by all boards; the queries run on the one interface thread.
uint8_t shotMarks[36];

// Counts marked rolls, so a roll that several checkers can use counts once.
int CountMarks()
{
    int total = 0;
    for (const uint8_t mark : shotMarks)
        total += mark ? 1 : 0;
    return total;
}

} // namespace

// The bar is chosen by colour alone; the side makes no difference.
int Board::BarCount(PlayerId, PlayerId colour) const
{
    return points[colour == 1 ? kBarOfPlayer1 : kBarOfPlayer0].GetCount();
}

int Board::TrayCount(PlayerId, PlayerId colour) const
{
    return points[colour == 1 ? kTrayOfPlayer1 : kTrayOfPlayer0].GetCount();
}

// Includes the bar but not the tray. An empty point may keep a colour, which does no harm as it
// adds zero.
int Board::CheckersInPlay(PlayerId colour) const
{
    int total = BarCount(colour, colour);
    for (int i = 0; i < kPlayingPoints; ++i)
        if (points[i].GetColour() == colour)
            total += points[i].GetCount();
    return total;
}

int Board::FullCount() const
{
    return (rules.present && rules.startVariant == kHypergammon) ? 3 : 15;
}

// Worked out from the checkers missing from play, not read from the tray. It turns negative if the
// board holds more than the full count.
int Board::BorneOffCount(PlayerId colour) const
{
    return FullCount() - CheckersInPlay(colour);
}

// The same difference, held at zero or above.
int Board::ComputeTrayCount(PlayerId, PlayerId colour) const
{
    const int count = FullCount() - CheckersInPlay(colour);
    return count < 1 ? 0 : count;
}

// A checker at position p has 24 - p pips to go and one on the bar 25. Two checkers at position 0
// and one on the bar make 48 + 25 = 73.
int Board::PipCount(PlayerId side, PlayerId colour) const
{
    int total = 25 * BarCount(side, colour);
    for (int p = 0; p < kPlayingPoints; ++p) {
        const Point* point = GetPoint(p, side);
        if (point->GetColour() == colour)
            total += point->GetCount() * (24 - p);
    }
    return total;
}

int Board::CrossoverCount(PlayerId side, PlayerId colour) const
{
    int total = 4 * BarCount(side, colour);
    for (int p = 0; p < 18; ++p) {
        // The division gives the quarters still to cross: 3 for positions 0 to 5, 2 for 6 to 11
        // and 1 for 12 to 17. Home positions would give 0, so the loop stops before them.
        const Point* point = GetPoint(p, side);
        if (point->GetColour() == colour)
            total += point->GetCount() * ((23 - p) / 6);
    }
    return total;
}

// Checkers on the bar are not included.
int Board::CheckersOutsideHome(PlayerId side, PlayerId colour) const
{
    int total = 0;
    for (int p = 0; p < 18; ++p) {
        const Point* point = GetPoint(p, side);
        if (point->GetColour() == colour)
            total += point->GetCount();
    }
    return total;
}

int Board::RearmostChecker(PlayerId side, PlayerId colour) const
{
    // The bar is reported as 24, not the -1 that GetPoint takes, because -1 here means no checker
    // was found. UseDiceForStep relies on this: 24 matches no home position, so a larger die
    // cannot bear off while the bar is occupied.
    if (BarCount(side, colour) != 0)
        return 24;
    for (int p = 0; p < kPlayingPoints; ++p) {
        const Point* point = GetPoint(p, side);
        if (point->GetCount() > 0 && point->GetColour() == colour)
            return p;
    }
    return -1;
}

int Board::FrontmostChecker(PlayerId side, PlayerId colour) const
{
    if (BarCount(side, colour) != 0)
        return 24;
    for (int p = 23; p >= 0; --p) {
        const Point* point = GetPoint(p, side);
        if (point->GetCount() > 0 && point->GetColour() == colour)
            return p;
    }
    return -1;
}

// The same search in distances: 25 for the bar, -1 when the colour has no checker in play.
int Board::RearmostDistance(PlayerId side, PlayerId colour) const
{
    if (BarCount(side, colour) != 0)
        return 25;
    for (int d = 24; d >= 1; --d) {
        const Point* point = GetPointByDistance(d, side);
        if (point->GetCount() > 0 && point->GetColour() == colour)
            return d;
    }
    return -1;
}

int Board::RearmostHomeChecker(PlayerId side, PlayerId colour) const
{
    for (int p = 18; p < kPlayingPoints; ++p) {
        const Point* point = GetPoint(p, side);
        if (point->GetCount() > 0 && point->GetColour() == colour)
            return p;
    }
    return -1;
}

int Board::HomePointsOccupied(PlayerId side, PlayerId colour) const
{
    int total = 0;
    for (int p = 18; p < kPlayingPoints; ++p) {
        const Point* point = GetPoint(p, side);
        if (point->GetCount() > 0 && point->GetColour() == colour)
            ++total;
    }
    return total;
}

// A home point with a single checker counts as not made, so the result runs from 0 to 6.
int Board::HomePointsNotMade(PlayerId side, PlayerId colour) const
{
    int total = 0;
    for (int p = 18; p < kPlayingPoints; ++p) {
        const Point* point = GetPoint(p, side);
        if (!(point->GetCount() >= 2 && point->GetColour() == colour))
            ++total;
    }
    return total;
}

int Board::BlotCount(PlayerId colour) const
{
    int total = 0;
    for (int i = 0; i < kPlayingPoints; ++i)
        if (points[i].GetCount() == 1 && points[i].GetColour() == colour)
            ++total;
    return total;
}

int Board::HomeBlotCount(PlayerId side, PlayerId colour) const
{
    int total = 0;
    for (int d = 1; d <= 6; ++d) {
        const Point* point = GetPointByDistance(d, side);
        if (point->GetCount() == 1 && point->GetColour() == colour)
            ++total;
    }
    return total;
}

int Board::PointsOccupied(PlayerId side, PlayerId colour) const
{
    int total = 0;
    for (int d = 1; d <= 25; ++d) {
        const Point* point = GetPointByDistance(d, side);
        if (point->GetCount() > 0 && point->GetColour() == colour)
            ++total;
    }
    return total;
}

int Board::LowPointSpares(PlayerId side, PlayerId colour) const
{
    int total = 0;
    for (int d = 1; d <= 7; ++d) {
        const Point* point = GetPointByDistance(d, side);
        // The first point that is not made ends the count. With 4, 3, 1 and 5 checkers on
        // distances 1 to 4 the result is 2 + 1 = 3, and the 5 is never reached.
        if (point->GetCount() < 2 || point->GetColour() != colour)
            break;
        total += point->GetCount() - 2;
    }
    return total;
}

// Raw indexes serve here, as a run has the same length from either direction.
int Board::LongestPrime(PlayerId colour) const
{
    int longest = 0;
    int run = 0;
    for (int i = 0; i < kPlayingPoints; ++i) {
        if (points[i].GetCount() >= 2 && points[i].GetColour() == colour) {
            ++run;
            if (run > longest)
                longest = run;
        } else {
            run = 0;
        }
    }
    return longest;
}

int Board::Unevenness(int distance, PlayerId side, PlayerId colour) const
{
    int c[3];
    for (int k = 0; k < 3; ++k) {
        const Point* point = GetPointByDistance(distance + k, side);
        c[k] = (point && point->GetColour() == colour) ? point->GetCount() : 0;
    }
    // The average rounded to the nearest whole number. Counts of 5, 2 and 1 give m = 3 and a
    // result of 2 + 1 + 2 = 5.
    const int m = (c[0] + c[1] + c[2] + 1) / 3;
    return std::abs(c[0] - m) + std::abs(c[1] - m) + std::abs(c[2] - m);
}

bool Board::IsOpenAt(int position, PlayerId side, PlayerId colour) const
{
    // The bar and the tray are refused too; only playing points can be open.
    if (position < 0 || position > 23)
        return false;
    return GetPoint(position, side)->IsOpenFor(colour);
}

// Rates the loss of the given colour: 0 plain, 1 gammon, 2 backgammon. One checker borne off is
// enough for 0.
int Board::ResultKind(PlayerId side, PlayerId colour) const
{
    if (BorneOffCount(colour) != 0)
        return 0;
    // Under the Jacoby rule gammons do not count while the cube is still at 1.
    if (rules.present && rules.jacoby && cube && cube->GetValue() == 1)
        return 0;
    // Distances 19 to 24 are the winner's home and 25 is the bar; a checker left on either makes
    // it a backgammon.
    return RearmostDistance(side, colour) < 19 ? 1 : 2;
}

const char* Board::ResultName(PlayerId side, PlayerId colour) const
{
    switch (ResultKind(side, colour)) {
    case 2:
        return "backgammon";
    case 1:
        return "gammon";
    default:
        return nullptr;
    }
}

void Board::MarkShots(int distance)
{
    // Distance 24 passes this test but has no rolls in the table, so it marks nothing.
    if (distance < 1 || distance > 24)
        return;
    for (int k = 0; k < kShots.counts[distance]; ++k)
        shotMarks[kShots.rolls[distance][k]] = 1;
}

int Board::CountShotsOn(PlayerId opponent, int blotPosition, bool clear) const
{
    if (clear)
        for (uint8_t& mark : shotMarks)
            mark = 0;
    // Turns the blot's position into the opponent's numbering. A blot at 5 is the opponent's 18,
    // so a checker at 12 is 6 away. Only checkers with a lower position still have the blot ahead
    // of them.
    const int target = 23 - blotPosition;
    for (int j = 0; j < target && j < kPlayingPoints; ++j) {
        const Point* point = GetPoint(j, opponent);
        if (point->GetCount() > 0 && point->GetColour() == opponent)
            MarkShots(target - j);
    }
    // Without clearing, this total also includes rolls marked by earlier calls.
    return CountMarks();
}

int Board::CountShots(PlayerId colour) const
{
    for (uint8_t& mark : shotMarks)
        mark = 0;
    int result = 0;
    const PlayerId opponent = colour == 1 ? 0 : 1;
    for (int p = 0; p < kPlayingPoints; ++p) {
        const Point* point = GetPoint(p, colour);
        // The marks add up from blot to blot, so the last result covers them all, and a roll that
        // hits two blots counts once. With no blot the answer stays 0.
        if (point->GetCount() == 1 && point->GetColour() == colour)
            result = CountShotsOn(opponent, p, false);
    }
    return result;
}
