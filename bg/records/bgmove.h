#pragma once

#include <cstdint>
#include <string>

class Board;
class Dice;

// The play of one turn as it is made, step by step, in absolute point indexes
// (0-23, 25 the mover's bar), with its text form such as "(3,1) 8-5,6-5".
class BackgammonMove
{
public:
    static constexpr uint32_t kNoSteps = 0xFFFFFFFFu;
    static constexpr int kMaxSteps = 4;
    static constexpr int kNoPosition = -1000;

    // An empty play for the board's dice; direction 1 moves from index 0 towards 23.
    BackgammonMove(const Dice& dice, int32_t direction, int32_t colour);
    // A finished play given as its step word.
    static BackgammonMove FromSteps(const Dice& dice, int32_t direction, uint32_t steps);

    int32_t Die1() const { return diceIndex % 6 + 1; }
    int32_t Die2() const { return diceIndex / 6 + 1; }
    int32_t Direction() const { return direction; }
    int32_t Colour() const { return colour; }
    uint32_t Steps() const { return steps; }

    // Adds the step from-to (absolute; from 25 the bar, to 24 or -1 off). With split, a
    // step over both dice is recorded as its single-die steps; the board (may be null)
    // decides which die goes first.
    bool AddStep(int from, int to, bool split, Board* board);

    uint32_t StepByte(int i) const { return i < 0 || i >= kMaxSteps ? 0xFFu : steps >> (8 * i); }
    int StepCount() const;
    int StepFrom(uint32_t stepByte) const;
    int StepTo(uint32_t stepByte) const;

    static std::string PositionText(int position);
    std::string Text() const;
    static uint32_t SwapBytes(uint32_t word);

private:
    BackgammonMove() = default;
    void StoreStep(uint32_t stepByte);
    int EntryPoint(int die) const { return direction == 1 ? die - 1 : 24 - die; }

    uint32_t steps = kNoSteps;
    int32_t diceIndex = 0;
    int32_t movesLeft = 0;
    int32_t stepCount = 0;
    uint8_t kind = 0;
    int32_t direction = 0;
    int32_t colour = 0;
};
