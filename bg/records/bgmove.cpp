/*
 * Packs a play into one 32-bit word, a byte per step, and turns it back into text. The low six
 * bits hold the starting point, with 25 for the bar, and 0x80 marks a step made with die 1 instead
 * of die 2; 0xFF is an empty slot. No destination is stored: AddStep works out which die fits, and
 * StepTo recomputes the target from that die and the direction.
 */
#include "bg/records/bgmove.h"

#include "bg/board/board.h"
#include "bg/board/dice.h"

namespace {

int32_t DieOrOne(int32_t value)
{
    // A die without a value still needs an index inside the 36 rolls.
    return value >= 1 && value <= 6 ? value : 1;
}

// Gives 0 to 35: die 1 showing 3 and die 2 showing 5 make 4 * 6 + 2 = 26.
int32_t DiceIndexOf(const Dice& dice)
{
    return (DieOrOne(dice.Die2Value()) - 1) * 6 + (DieOrOne(dice.Die1Value()) - 1);
}

} // namespace

BackgammonMove::BackgammonMove(const Dice& dice, int32_t direction, int32_t colour)
    : diceIndex(DiceIndexOf(dice)), movesLeft(dice.MovesLeft()), kind(1), direction(direction), colour(colour)
{}

BackgammonMove BackgammonMove::FromSteps(const Dice& dice, int32_t direction, uint32_t steps)
{
    BackgammonMove move;
    move.diceIndex = DiceIndexOf(dice);
    move.movesLeft = dice.MovesLeft();
    move.direction = direction;
    move.steps = steps;
    move.kind = 0;
    return move;
}

void BackgammonMove::StoreStep(uint32_t stepByte)
{
    // A play never has more than four steps; a fifth leaves it as it is.
    if (stepCount >= kMaxSteps)
        return;
    const int shift = 8 * stepCount;
    // The slot is cleared first, because OR alone cannot turn an empty 0xFF into another value.
    steps = (steps & ~(0xFFu << shift)) | ((stepByte & 0xFFu) << shift);
    ++stepCount;
}

bool BackgammonMove::AddStep(int from, int to, bool split, Board* board)
{
    const bool fromBar = from == 25;
    // The bar lies one step outside the board: entering on point 4 in direction 1, or on 19 in the
    // other, is a distance of 5.
    const int distance = direction == 1 ? (fromBar ? to + 1 : to - from) : (fromBar ? 24 - to : from - to);
    const int die1 = Die1();
    const int die2 = Die2();
    const uint32_t fromBits = static_cast<uint32_t>(from) & 0x3Fu;

    if (distance == die2) {
        StoreStep(fromBits);
        return true;
    }
    if (distance == die1) {
        StoreStep(fromBits | 0x80u);
        return true;
    }
    if (!split) {
        // Bearing off with a larger die than needed: the larger die is recorded.
        StoreStep(fromBits | (die2 < die1 ? 0x80u : 0u));
        return true;
    }

    const int s = direction == 1 ? 1 : -1;
    const auto clampOff = [this](int point) {
        if (direction == 1 && point > 23)
            return 24;
        if (direction == 0 && point < 0)
            return -1;
        return point;
    };

    // Doubles are walked one die at a time: 3-3 from 0 to 9 stores steps from 0, 3 and 6. Passing
    // split as false keeps the inner calls from dividing again.
    if (die1 == die2) {
        int current = from;
        for (int i = 0; i < kMaxSteps; ++i) {
            const int next = clampOff(current == 25 ? EntryPoint(die1) : current + s * die1);
            AddStep(current, next, false, board);
            if (next == to || next == 24 || next == -1)
                break;
            current = next;
        }
        return true;
    }

    const int m1 = clampOff(fromBar ? EntryPoint(die1) : from + s * die1);
    const int m2 = clampOff(fromBar ? EntryPoint(die2) : from + s * die2);
    // Die 1 goes first unless the board's route starts with die 2. For die 1 = 5 and die 2 = 3
    // from 0 to 8 in direction 1, the checker passes 5, or 3 in the second case.
    int middle = m1;
    if (board) {
        // The board's own route, so that the record names the points the checker passes.
        // On a copy, so that the checks leave the board's last refusal alone.
        Board trial(*board, BoardLogical);
        const PlayerId mover = colour;
        const Point* const source = fromBar ? &trial.PointAt(mover == 1 ? kBarOfPlayer1 : kBarOfPlayer0)
                                            : (from >= 0 && from < 24 ? &trial.PointAt(from) : nullptr);
        const Point* const destination = to == 24 || to == -1 ? trial.GetPoint(24, mover)
                                         : to >= 0 && to < 24 ? &trial.PointAt(to)
                                                              : nullptr;
        Board::CombinedRoute route;
        if (trial.FindCombinedRoute(source, destination, mover, mover, route) && route.dice[0] == die2)
            middle = m2;
    }
    AddStep(from, middle, false, board);
    AddStep(middle, to, false, board);
    return true;
}

int BackgammonMove::StepCount() const
{
    int count = 0;
    for (int i = 0; i < kMaxSteps; ++i)
        if ((StepByte(i) & 0xFFu) != 0xFFu)
            ++count;
    return count;
}

int BackgammonMove::StepFrom(uint32_t stepByte) const
{
    stepByte &= 0xFFu;
    // Tested before masking, since 0xFF would leave 63 and read as borne off.
    if (stepByte == 0xFFu)
        return kNoPosition;
    const int p = static_cast<int>(stepByte & 0x3Fu);
    if (p == 25)
        return -1;
    if (p > 23)
        return 24;
    return p;
}

int BackgammonMove::StepTo(uint32_t stepByte) const
{
    stepByte &= 0xFFu;
    if (stepByte == 0xFFu)
        return kNoPosition;
    const int from = StepFrom(stepByte);
    const int die = stepByte >= 64 ? Die1() : Die2();
    int to = 0;
    // The bar as -1 makes this sum work unchanged: -1 + 5 enters on point 4. The other direction
    // needs 24 in its place. Overshooting either end means off.
    if (direction == 1)
        to = from + die;
    else
        to = (from == -1 ? 24 : from) - die;
    if (to > 24 || to < 0)
        to = 24;
    return to;
}

std::string BackgammonMove::PositionText(int position)
{
    if (position == -1)
        return "bar";
    if (position == 24)
        return "off";
    return std::to_string(position + 1);
}

// Reads the first slots up to the count, so used slots must have no gap. Bytes 0x80 and 0x05 with
// dice 5 and 3 in direction 1 give "(5,3) 1-6,6-9".
std::string BackgammonMove::Text() const
{
    std::string text = "(" + std::to_string(Die1()) + "," + std::to_string(Die2()) + ") ";
    const int count = StepCount();
    for (int i = 0; i < count; ++i) {
        const uint32_t stepByte = StepByte(i);
        if (i > 0)
            text += ',';
        text += PositionText(StepFrom(stepByte));
        text += '-';
        text += PositionText(StepTo(stepByte));
    }
    return text;
}

// Reverses the byte order, 0x11223344 becoming 0x44332211, so the first step moves from the lowest
// byte to the highest.
uint32_t BackgammonMove::SwapBytes(uint32_t word)
{
    return (word >> 24) | ((word >> 8) & 0xFF00u) | ((word << 8) & 0xFF0000u) | (word << 24);
}
