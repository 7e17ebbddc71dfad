#pragma once

// A plain generator of all distinct legal plays of a roll, written apart from the program
// as the yardstick for its move search: a compact position of 26 signed counts and the
// dice, steps made by recursion over both orders of the dice (doubles never move a checker
// behind the previous one), and the positions reached kept once each in a small hash set.
// It follows the program's rules: the most dice that can be used, else the larger die,
// except that a lone last checker plays the smaller.

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace plain {

// The mover's checkers positive, the opponent's negative, on the mover's path (0 is the
// farthest point, 23 the last before bearing off); 24 the mover's bar, 25 the opponent's.
struct Position
{
    std::array<int8_t, 26> n{};
    bool operator==(const Position&) const = default;
};

class Generator
{
public:
    // The distinct positions that the legal plays of the roll reach (none when no die plays).
    const std::vector<Position>& Plays(const Position& start, int die1, int die2)
    {
        most = 0;
        largest = 0;
        Clear();
        inPlay = start.n[24];
        for (int p = 0; p < 24; ++p)
            inPlay += start.n[p] > 0 ? start.n[p] : 0;
        if (die1 == die2) {
            const int dice[4] = {die1, die1, die1, die1};
            Expand(start, dice, 4, true, 0, -1, 0);
        } else {
            const int forward[2] = {die1, die2};
            const int backward[2] = {die2, die1};
            Expand(start, forward, 2, false, 0, -1, 0);
            Expand(start, backward, 2, false, 0, -1, 0);
        }
        return plays;
    }

private:
    static constexpr int kSlots = 8192;

    void Clear()
    {
        plays.clear();
        if (++generation == 0) {
            std::memset(stamp, 0, sizeof stamp);
            generation = 1;
        }
    }

    // One step from (-1 the bar); false when the die cannot be played from there.
    static bool Step(const Position& from, int source, int die, Position& to)
    {
        int target;
        if (source < 0) {
            target = die - 1;
        } else {
            target = source + die;
            if (target > 23) {
                for (int p = 0; p < 18; ++p)
                    if (from.n[p] > 0)
                        return false;
                if (target > 24)
                    for (int p = 18; p < source; ++p)
                        if (from.n[p] > 0)
                            return false;
            }
        }
        if (target <= 23 && from.n[target] <= -2)
            return false;
        to = from;
        if (source < 0)
            --to.n[24];
        else
            --to.n[source];
        if (target <= 23) {
            if (to.n[target] == -1) {
                to.n[target] = 0;
                ++to.n[25];
            }
            ++to.n[target];
        }
        return true;
    }

    void Expand(const Position& position, const int* dice, int count, bool ordered, int k, int lowest,
                int firstDie)
    {
        bool moved = false;
        if (k < count) {
            const int die = dice[k];
            if (position.n[24] > 0) {
                Position next;
                if (Step(position, -1, die, next)) {
                    moved = true;
                    Expand(next, dice, count, ordered, k + 1, -1, k == 0 ? die : firstDie);
                }
            } else {
                // A double moves checkers in order, so each play is made once.
                for (int p = ordered && lowest > 0 ? lowest : 0; p < 24; ++p) {
                    if (position.n[p] <= 0)
                        continue;
                    Position next;
                    if (Step(position, p, die, next)) {
                        moved = true;
                        Expand(next, dice, count, ordered, k + 1, p, k == 0 ? die : firstDie);
                    }
                }
            }
        }
        if (!moved)
            Keep(position, k, firstDie);
    }

    void Keep(const Position& position, int steps, int firstDie)
    {
        if (steps == 0 || steps < most)
            return;
        // A single step: the larger die wins, except for the lone last checker.
        int rank = steps == 1 ? (inPlay == 1 ? 7 - firstDie : firstDie) : 0;
        if (steps > most || (steps == 1 && rank > largest)) {
            most = steps;
            largest = rank;
            Clear();
        } else if (steps == 1 && rank < largest) {
            return;
        }
        uint64_t h = 0;
        uint64_t words[4] = {};
        std::memcpy(words, position.n.data(), sizeof position.n);
        for (const uint64_t w : words)
            h = (h ^ w) * 0x9E3779B97F4A7C15ull;
        for (size_t slot = h >> 51;; slot = (slot + 1) & (kSlots - 1)) {
            if (stamp[slot] != generation) {
                stamp[slot] = generation;
                index[slot] = static_cast<uint16_t>(plays.size());
                plays.push_back(position);
                return;
            }
            if (plays[index[slot]] == position)
                return;
        }
    }

    std::vector<Position> plays;
    int most = 0;
    int largest = 0;
    int inPlay = 0;
    uint16_t generation = 0;
    uint16_t stamp[kSlots] = {};
    uint16_t index[kSlots];
};

} // namespace plain
