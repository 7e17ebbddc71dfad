#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "bg/board/point.h"

class Board;

// A position as the legality test, the move search and the engines read it: the checkers
// in the mover's numbering, the mover's positive and the opponent's negative, with the
// dice of the roll and the sums the engines ask for, kept current as checkers move. Small
// enough to copy at every step of a search. Its first 32 bytes hold everything that tells
// two positions apart for an evaluator (see Key).
struct SearchPosition
{
    // By position + 1: [0] the mover's bar, [1..24] positions 0-23, [25] the mover's tray.
    int8_t stack[26] = {};
    int8_t opponentBar = 0;
    int8_t keyPadding = 0;
    // Bit p: position p shows the mover's colour; an emptied point keeps the colour it had.
    uint32_t mine = 0;

    uint32_t own = 0;    // bit p: position p holds the mover's checkers
    uint32_t theirs = 0; // bit p: position p holds the opponent's checkers
    // Bit p: the opponent holds position p with two or more (a step only ever hits blots).
    uint32_t blocked = 0;
    int8_t die[2] = {-1, -1}; // the dice' values, -1 for a used or hidden die
    int8_t movesLeft = 0;
    int8_t fullCount = 15; // checkers per side (3 in Hypergammon)
    bool fiveLimit = false;
    int16_t opponentTray = 0;
    int16_t inPlay = 0; // the mover's checkers on points and bar
    int16_t opponentInPlay = 0;
    int32_t pips = 0;
    int32_t opponentPips = 0;

    // The position of the board for the side to move (callers pass side = colour).
    static SearchPosition FromBoard(const Board& board, PlayerId side);

    // -1 the bar, 0-23 the points, 24 the tray.
    int At(int position) const { return stack[position + 1]; }
    int Bar() const { return stack[0]; }
    int Tray() const { return stack[25]; }
    int Rearmost() const { return stack[0] != 0 ? 24 : own != 0 ? std::countr_zero(own) : -1; }
    int RearmostHome() const { return (own >> 18) != 0 ? 18 + std::countr_zero(own >> 18) : -1; }
    // The opponent's rearmost checker in its own numbering.
    int OpponentRearmost() const
    {
        return opponentBar != 0 ? 24 : theirs != 0 ? std::countl_zero(theirs) - 8 : -1;
    }
    int BorneOff() const { return fullCount - inPlay; }
    int OpponentBorneOff() const { return fullCount - opponentInPlay; }
    bool HasValue(int value) const { return value != -1 && (value == die[0] || value == die[1]); }
    int LargerDie() const { return die[0] > die[1] ? die[0] : die[1]; }

    // The legality test of one step, as the board's: from holds a checker of the mover; to is
    // the position reached (below -1 no point, -1 the own bar, 24 and above the tray). Sets
    // lastError as the board's test does.
    bool CanMove(int from, int to, bool check, int32_t& lastError) const;
    // The test in two parts: the rules of a single step, then those of the whole roll (play
    // both dice where possible, else the larger), which only a non-double with both dice
    // left asks, by trying the step.
    enum StepAnswer
    {
        kRefused,
        kAllowed,
        kAllowedIfWholeRoll,
    };
    StepAnswer BasicStep(int from, int to, int32_t& lastError) const;
    bool NeedsWholeRollTrial() const { return movesLeft == 2 && die[0] != die[1] && BorneOff() < 14; }
    // A step after which no die can be played: allowed when no play uses both dice and it
    // is the step the larger-die rule leaves.
    bool SingleStepAllowed(int from, int to, int32_t& lastError) const;
    // Plays a step that the test accepted: spends the dice, hits a blot.
    [[gnu::always_inline]] void Step(int from, int to);
    // The checkers of a step alone, the dice left as they are: for a position only rated.
    [[gnu::always_inline]] void Move(int from, int to);
    void UseDiceForStep(int from, int to);
    void UseDie(int value);
    // The rules on using the whole roll, for a step that the basic rules allow.
    bool WholeRollAllows(int from, int to, bool check, int32_t& lastError) const;
    bool IsEntryOpen(int to) const;
    // The scans below leave in lastError what the board's leave in its last-error id.
    bool CanMoveAny(int32_t& lastError) const;
    bool CanPlayDie(int die, int32_t& lastError) const;
    bool CanPlayBothDice(int32_t& lastError) const;
    bool CanPlayDieFrom(int die, int start, int end, int32_t& lastError) const;
    bool HasLegalStepWithDie(int die) const;

    // The 32 bytes that identify the position for an evaluator.
    struct Key
    {
        uint64_t word[4];
        bool operator==(const Key&) const = default;
    };
    Key GetKey() const
    {
        Key key;
        std::memcpy(key.word, this, sizeof key);
        return key;
    }
};

static_assert(sizeof(SearchPosition::Key) == 32);

// The number of set bits; std::popcount calls a library routine on the plain x86-64 target.
constexpr int CountBits(uint32_t bits)
{
    bits = bits - ((bits >> 1) & 0x55555555u);
    bits = (bits & 0x33333333u) + ((bits >> 2) & 0x33333333u);
    return static_cast<int>((((bits + (bits >> 4)) & 0x0F0F0F0Fu) * 0x01010101u) >> 24);
}

inline bool SearchPosition::IsEntryOpen(int to) const
{
    if (to < 0)
        return false;
    if (to > 23)
        return true;
    const int n = stack[to + 1];
    return n > -2 && !(fiveLimit && n >= 5);
}

inline SearchPosition::StepAnswer SearchPosition::BasicStep(int from, int to, int32_t& lastError) const
{
    if (to < -1)
        return kRefused;
    if (to > 24)
        to = 24;
    if (to == -1 || (to <= 23 && stack[to + 1] <= -2)) {
        lastError = 1006; // the own bar is never open
        return kRefused;
    }
    if (fiveLimit && to <= 23 && stack[to + 1] >= 5) {
        lastError = 1026;
        return kRefused;
    }
    if (stack[0] != 0) {
        if (from != -1) {
            lastError = 1009;
            return kRefused;
        }
        lastError = 1020;
        if (!HasValue(to + 1))
            return kRefused;
    } else if (from == -1) {
        return kRefused;
    } else if (to <= 23) {
        if (!HasValue(to - from)) {
            lastError = 1020;
            return kRefused;
        }
    } else {
        if (Rearmost() < 18) {
            lastError = 1021;
            return kRefused;
        }
        if (!HasValue(24 - from)) {
            if (from == RearmostHome() && 24 - LargerDie() <= from)
                return kAllowed;
            lastError = 1020;
            return kRefused;
        }
    }
    return NeedsWholeRollTrial() ? kAllowedIfWholeRoll : kAllowed;
}

inline bool SearchPosition::CanMove(int from, int to, bool check, int32_t& lastError) const
{
    const StepAnswer answer = BasicStep(from, to, lastError);
    if (answer != kAllowedIfWholeRoll)
        return answer == kAllowed;
    return WholeRollAllows(from, to > 24 ? 24 : to, check, lastError);
}

inline void SearchPosition::UseDie(int value)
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

inline void SearchPosition::UseDiceForStep(int from, int to)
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

inline void SearchPosition::Step(int from, int to)
{
    if (to > 24)
        to = 24;
    if (static_cast<unsigned>(from + 1) > 25u)
        return; // no stack there
    if (from != to)
        UseDiceForStep(from, to);
    Move(from, to);
}

inline void SearchPosition::Move(int from, int to)
{
    if (to > 24)
        to = 24;
    if (static_cast<unsigned>(from + 1) > 25u)
        return; // no stack there
    int8_t& source = stack[from + 1];
    if (source != 0)
        --source;
    if (from >= 0 && from <= 23 && source == 0)
        own &= ~(1u << from);
    pips -= to - from;
    if (to <= 23) {
        int8_t& target = stack[to + 1];
        if (target == -1) {
            target = 0;
            theirs &= ~(1u << to);
            ++opponentBar;
            opponentPips += 24 - to;
        }
        ++target;
        own |= (1u << to);
        mine |= (1u << to);
    } else {
        ++stack[25];
        --inPlay;
    }
}
