#pragma once

#include <bit>
#include <cstdint>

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

    uint32_t own = 0;         // bit p: position p holds the mover's checkers
    uint32_t theirs = 0;      // bit p: position p holds the opponent's checkers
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
    // Plays a step that the test accepted: spends the dice, hits a blot.
    void Step(int from, int to);
    void UseDiceForStep(int from, int to);
    void UseDie(int value);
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
    Key GetKey() const;
};

static_assert(sizeof(SearchPosition::Key) == 32);
