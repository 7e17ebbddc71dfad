#include "bg/board/searchposition.h"

#include <cstring>

#include "bg/board/board.h"

namespace {

constexpr uint32_t Bit(int position)
{
    return 1u << position;
}

} // namespace

SearchPosition SearchPosition::FromBoard(const Board& board, PlayerId side)
{
    const PlayerId other = side == 0 ? 1 : 0;
    SearchPosition p;
    int pips = 0;
    int opponentPips = 0;
    int inPlay = 0;
    int opponentInPlay = 0;
    for (int i = 0; i < kPlayingPoints; ++i) {
        const Point* point = board.GetPoint(i, side);
        const int n = point->GetCount();
        const PlayerId colour = point->GetColour();
        const bool ours = colour == side;
        p.stack[i + 1] = static_cast<int8_t>(n == 0 ? 0 : ours ? n : -n);
        if (ours) {
            p.mine |= Bit(i);
            pips += n * (24 - i);
            inPlay += n;
        } else if (colour == other) {
            opponentPips += n * (i + 1);
            opponentInPlay += n;
        }
        if (n > 0)
            (ours ? p.own : p.theirs) |= Bit(i);
    }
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
    p.pips = pips + 25 * bar;
    p.opponentPips = opponentPips + 25 * opponentBar;
    return p;
}

SearchPosition::Key SearchPosition::GetKey() const
{
    Key key;
    static_assert(offsetof(SearchPosition, mine) + sizeof(mine) == sizeof(Key));
    std::memcpy(key.word, this, sizeof key);
    return key;
}

bool SearchPosition::IsEntryOpen(int to) const
{
    if (to < 0)
        return false;
    if (to > 23)
        return true;
    const int n = stack[to + 1];
    return n > -2 && !(fiveLimit && n >= 5);
}

bool SearchPosition::CanMove(int from, int to, bool check, int32_t& lastError) const
{
    if (to < -1)
        return false;
    if (to > 24)
        to = 24;
    if (to == -1 || (to <= 23 && stack[to + 1] <= -2)) {
        lastError = 1006; // the own bar is never open
        return false;
    }
    if (fiveLimit && to <= 23 && stack[to + 1] >= 5) {
        lastError = 1026;
        return false;
    }
    if (stack[0] != 0) {
        if (from != -1) {
            lastError = 1009;
            return false;
        }
        lastError = 1020;
        if (!HasValue(to + 1))
            return false;
    } else if (from == -1) {
        return false;
    } else if (to <= 23) {
        if (!HasValue(to - from)) {
            lastError = 1020;
            return false;
        }
    } else {
        if (Rearmost() < 18) {
            lastError = 1021;
            return false;
        }
        if (!HasValue(24 - from)) {
            if (from == RearmostHome() && 24 - LargerDie() <= from)
                return true;
            lastError = 1020;
            return false;
        }
    }

    // The whole roll: both dice where possible, else the larger.
    if (movesLeft != 2 || die[0] == die[1] || BorneOff() >= 14)
        return true;
    SearchPosition trial = *this;
    trial.Step(from, to);
    int32_t ignored = 0;
    if (trial.CanMoveAny(ignored))
        return true;
    if (!check)
        return true;
    if (CanPlayBothDice(ignored)) {
        lastError = 1022;
        return false;
    }
    if (inPlay == 1)
        return true;
    const int distance = to - from;
    if (distance >= die[0] && distance >= die[1])
        return true;
    if (HasLegalStepWithDie(LargerDie())) {
        lastError = 1022;
        return false;
    }
    return true;
}

void SearchPosition::UseDie(int value)
{
    if (movesLeft > 0)
        --movesLeft;
    if (movesLeft >= 2)
        return;
    if (die[0] != -1 && die[0] == value)
        die[0] = -1;
    else if (die[1] != -1 && die[1] == value)
        die[1] = -1;
}

void SearchPosition::UseDiceForStep(int from, int to)
{
    const int d1 = die[0];
    const int d2 = die[1];
    if (to <= 23) {
        const int d = to - from;
        if (d == d1 || d == d2) {
            UseDie(d);
        } else if (d1 >= 1 && d2 >= 1 && d == d1 + d2) {
            UseDie(d1);
            UseDie(d2);
        }
        return;
    }
    if (HasValue(24 - from)) {
        UseDie(24 - from);
        return;
    }
    if (from == Rearmost()) {
        if (d1 < 1 || d2 < 1) {
            UseDie(d1 >= 1 ? d1 : d2);
        } else if (d1 == d2) {
            UseDie(d1);
        } else {
            const int smaller = d1 < d2 ? d1 : d2;
            UseDie(smaller + from >= 24 ? smaller : (d1 < d2 ? d2 : d1));
        }
    }
}

void SearchPosition::Step(int from, int to)
{
    if (to > 24)
        to = 24;
    if (from != to)
        UseDiceForStep(from, to);
    int8_t& source = stack[from + 1];
    if (source != 0)
        --source;
    if (from >= 0 && from <= 23 && source == 0)
        own &= ~Bit(from);
    pips -= to - from;
    if (to <= 23) {
        int8_t& target = stack[to + 1];
        if (target == -1) {
            target = 0;
            theirs &= ~Bit(to);
            ++opponentBar;
            opponentPips += 24 - to;
        }
        ++target;
        own |= Bit(to);
        mine |= Bit(to);
    } else {
        ++stack[25];
        --inPlay;
    }
}

bool SearchPosition::CanMoveAny(int32_t& lastError) const
{
    const int d1 = die[0];
    const int d2 = die[1];
    if (stack[0] != 0)
        return (d1 >= 1 && IsEntryOpen(d1 - 1)) || (d2 >= 1 && IsEntryOpen(d2 - 1));
    for (uint32_t bits = own; bits != 0; bits &= bits - 1) {
        const int p = std::countr_zero(bits);
        if (d1 >= 1 && CanMove(p, p + d1, true, lastError))
            return true;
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
            if (IsEntryOpen(p + value))
                return true;
        } else if (allHome && (p + value == 24 || p == rearmostHome)) {
            return true;
        }
    }
    return false;
}
