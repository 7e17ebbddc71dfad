/*
 * Turns a board into a compact position seen from one side and answers which steps the dice allow.
 * FromBoard numbers the points in the mover's direction, so its checkers always move to higher
 * indexes, and packs them into counts and 24-bit masks. The move tests build on each other:
 * WholeRollAllows tries a step on a copy and, if nothing can follow, asks SingleStepAllowed
 * whether the roll could have been used better. That relies on CanPlayBothDice and
 * HasLegalStepWithDie. Trials run on copies, so these const methods leave the position unchanged.
 */
#include "bg/board/searchposition.h"

#include <cstring>

#include "bg/board/board.h"

namespace {

// 24 bytes of 0 or 1 as the low 24 bits of a mask, eight at a time.
uint32_t PackBits(const uint8_t (&bytes)[24])
{
    // The bytes must be exactly 0 or 1, and byte 0 must be the lowest in memory order, as on a
    // little-endian machine.
    uint32_t mask = 0;
    for (int k = 0; k < 3; ++k) {
        uint64_t eight;
        std::memcpy(&eight, bytes + 8 * k, sizeof eight);
        // The product moves byte i of the group to bit 56 + i without carries from below, and the
        // shift leaves those eight bits. Byte 9 is byte 1 of the second group and ends as bit 9.
        mask |= static_cast<uint32_t>((eight * 0x0102040810204080ull) >> 56) << (8 * k);
    }
    return mask;
}

} // namespace

// Key must span exactly the fields up to the end of mine; changing their size or order without
// adapting Key stops the build here.
static_assert(offsetof(SearchPosition, mine) + sizeof(SearchPosition::mine) == sizeof(SearchPosition::Key));

SearchPosition SearchPosition::FromBoard(const Board& board, PlayerId side)
{
    const PlayerId other = side == 0 ? 1 : 0;
    SearchPosition p;
    int pips = 0;
    int opponentPips = 0;
    int inPlay = 0;
    int opponentInPlay = 0;
    // Side 1 walks the board from 0 up, side 0 from 23 down, so i is the mover's numbering for
    // both.
    const int step = side == 1 ? 1 : -1;
    const Point* point = &board.PointAt(side == 1 ? 0 : 23);
    // The points in the mover's order first; then masks and sums over plain arrays.
    int8_t stack[24];
    uint8_t ourColour[24];
    int8_t theirCount[24];
    for (int i = 0; i < kPlayingPoints; ++i, point += step) {
        const int n = point->GetCount();
        const PlayerId colour = point->PlayingPointColour();
        // Taken from the colour alone, whatever the count, unlike ownBit, which needs a checker.
        ourColour[i] = colour == side;
        theirCount[i] = static_cast<int8_t>(colour == other ? n : 0);
        // Own checkers count positive and opposing ones negative, so below -1 means a point held
        // by two or more.
        stack[i] = static_cast<int8_t>(colour == side ? n : -n);
    }
    uint8_t ownBit[24];
    uint8_t theirBit[24];
    uint8_t blockedBit[24];
    for (int i = 0; i < kPlayingPoints; ++i) {
        ownBit[i] = stack[i] > 0;
        theirBit[i] = stack[i] < 0;
        blockedBit[i] = stack[i] < -1;
        const int ourCount = stack[i] > 0 ? stack[i] : 0;
        // Point 5 is 19 pips from home for the mover but 6 for the opponent, who runs the other
        // way.
        pips += ourCount * (24 - i);
        inPlay += ourCount;
        opponentPips += theirCount[i] * (i + 1);
        opponentInPlay += theirCount[i];
    }
    // Slot 0 is the bar and slot 25 the tray, so point p lies in stack[p + 1].
    std::memcpy(p.stack + 1, stack, sizeof stack);
    p.mine = PackBits(ourColour);
    p.own = PackBits(ownBit);
    p.theirs = PackBits(theirBit);
    p.blocked = PackBits(blockedBit);
    const int bar = board.BarCount(side, side);
    const int opponentBar = board.BarCount(other, other);
    p.stack[0] = static_cast<int8_t>(bar);
    p.stack[25] = static_cast<int8_t>(board.TrayCount(side, side));
    p.opponentBar = static_cast<int8_t>(opponentBar);
    p.opponentTray = static_cast<int16_t>(board.TrayCount(other, other));
    p.die[0] = static_cast<int8_t>(board.Die1Value());
    p.die[1] = static_cast<int8_t>(board.Die2Value());
    p.movesLeft = static_cast<int8_t>(board.GetDice().MovesLeft());
    p.fullCount = static_cast<int8_t>(board.FullCount());
    p.fiveLimit = board.GetRules().present && board.GetRules().fiveCheckerLimit;
    p.inPlay = static_cast<int16_t>(inPlay + bar);
    p.opponentInPlay = static_cast<int16_t>(opponentInPlay + opponentBar);
    // A checker on the bar has the whole board before it, one pip more than from point 0.
    p.pips = pips + 25 * bar;
    p.opponentPips = opponentPips + 25 * opponentBar;
    return p;
}

bool SearchPosition::WholeRollAllows(int from, int to, bool check, int32_t& lastError) const
{
    // The step is tried on a copy; a move still possible afterwards means it wastes nothing.
    SearchPosition trial = *this;
    trial.Step(from, to);
    int32_t ignored = 0;
    if (trial.CanMoveAny(ignored))
        return true;
    if (!check)
        return true;
    return SingleStepAllowed(from, to, lastError);
}

bool SearchPosition::SingleStepAllowed(int from, int to, int32_t& lastError) const
{
    int32_t ignored = 0;
    // This step would end the turn although another way uses both dice, so it is refused.
    if (CanPlayBothDice(ignored)) {
        lastError = 1022;
        return false;
    }
    if (inPlay == 1)
        return true;
    const int distance = to - from;
    if (distance >= die[0] && distance >= die[1])
        return true;
    // Only one die can be played, and it must be the larger if that is possible: with 6 and 2, a
    // step of 2 is refused while a 6 can be played.
    if (HasLegalStepWithDie(LargerDie())) {
        lastError = 1022;
        return false;
    }
    return true;
}

bool SearchPosition::CanMoveAny(int32_t& lastError) const
{
    const int d1 = die[0];
    const int d2 = die[1];
    // Checkers on the bar have to enter first; die d enters on point d - 1.
    if (stack[0] != 0)
        return (d1 >= 1 && IsEntryOpen(d1 - 1)) || (d2 >= 1 && IsEntryOpen(d2 - 1));
    for (uint32_t bits = own; bits != 0; bits &= bits - 1) {
        const int p = std::countr_zero(bits);
        if (d1 >= 1 && CanMove(p, p + d1, true, lastError))
            return true;
        // A double needs only one try per point.
        if (d2 >= 1 && d2 != d1 && CanMove(p, p + d2, true, lastError))
            return true;
    }
    return false;
}

bool SearchPosition::CanPlayDie(int value, int32_t& lastError) const
{
    int start = 0;
    int end;
    if (stack[0] != 0) {
        start = -1;
        end = 0;
    } else {
        // While a checker is outside the last six points, none may be borne off. With a 5 the loop
        // ends at 18, which lands on 23.
        end = Rearmost() < 18 ? 24 - value : 24;
    }
    for (int i = start; i < end; ++i)
        if (At(i) > 0 && CanMove(i, i + value, true, lastError))
            return true;
    return false;
}

bool SearchPosition::CanPlayBothDice(int32_t& lastError) const
{
    const int d1 = die[0];
    const int d2 = die[1];
    if (d1 < 1 || d2 < 1)
        return false;
    const int smaller = d1 < d2 ? d1 : d2;
    const bool onBar = stack[0] != 0;
    const int end = Rearmost() < 18 ? 24 - smaller : 24;
    const int start = onBar ? -1 : 0;
    // The first step must come from the bar if a checker stands there; the second may start from
    // the bar or a point, so it gets the full range.
    const int last = onBar ? 0 : end;
    int32_t ignored = 0;
    for (int i = start; i < last; ++i) {
        if (At(i) <= 0)
            continue;
        if (CanMove(i, i + d1, false, lastError)) {
            SearchPosition trial = *this;
            trial.Step(i, i + d1);
            if (trial.CanPlayDieFrom(d2, start, end, ignored))
                return true;
        }
        // The order matters: with 3 and 5 the entry on 2 may be blocked while the one on 4 is
        // open.
        if (d1 != d2 && CanMove(i, i + d2, false, lastError)) {
            SearchPosition trial = *this;
            trial.Step(i, i + d2);
            if (trial.CanPlayDieFrom(d1, start, end, ignored))
                return true;
        }
    }
    return false;
}

bool SearchPosition::CanPlayDieFrom(int value, int start, int end, int32_t& lastError) const
{
    for (int i = start; i < end; ++i)
        if (At(i > 24 ? 24 : i) > 0 && CanMove(i > 24 ? 24 : i, i + value, false, lastError))
            return true;
    return false;
}

bool SearchPosition::HasLegalStepWithDie(int value) const
{
    if (value < 1)
        return false;
    if (stack[0] != 0)
        return IsEntryOpen(value - 1);
    const bool allHome = Rearmost() >= 18;
    const int rearmostHome = RearmostHome();
    for (uint32_t bits = own; bits != 0; bits &= bits - 1) {
        const int p = std::countr_zero(bits);
        if (p + value <= 23) {
            // Past the board, an exact throw bears off from any home point, a larger one only from
            // the rearmost. From 20 a 4 is exact, while a 6 needs 20 to be the rearmost.
            if (IsEntryOpen(p + value))
                return true;
        } else if (allHome && (p + value == 24 || p == rearmostHome)) {
            return true;
        }
    }
    return false;
}
