#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace platform {
class Window;
}
class GraphicsLoader;

// One player's dice record: how often each of the 36 ordered rolls came, and the total.
class DiceRollCounts
{
public:
    static constexpr int kRollCount = 36;

    DiceRollCounts() = default;

    void Clear();

    // The counter of die 1 = a and die 2 = b.
    static int Index(int a, int b) { return a * 6 + b - 7; }
    // Counts the roll and returns its index; -1 (nothing counted) for a face outside 1-6.
    int Add(int a, int b);

    // 0 for an index outside the table.
    int32_t Count(int index) const;
    // The counter of the double of that face; 0 for a face outside 1-6.
    int32_t DoubleCount(int face) const;
    int32_t DoublesCount() const;
    int32_t Total() const { return total; }

    // Mean of a + b over all rolls (a double counts as a + b); 0 without rolls.
    float AverageRoll() const;
    // The same over the doubles only; 0 without doubles.
    float AverageDouble() const;

    // "After 36 dice rolls 6 doubles rolled (1 every 6 rolls),\naverage dice roll=7".
    std::string Text() const;

    // The settings text: the total, then the 36 counters, blank-separated.
    std::string SaveText() const;
    // Reads a settings text. The text comes from the settings file, so it is taken whole
    // or not at all: 37 decimal numbers, none negative, whose counters add up to the
    // total. Anything else is refused with false and the counts stay as they were.
    bool LoadText(const char* text);

private:
    std::array<int32_t, kRollCount> counts{};
    int32_t total = 0;
};

// The dice records of the two players of the program, kept across runs in the settings.
class DiceStats
{
public:
    DiceStats() = default;

    // Counts a roll for player 2 when the flag is set, else for player 1.
    void AddRoll(bool player2, int a, int b);

    std::string SavePlayer1() const { return player1.SaveText(); }
    std::string SavePlayer2() const { return player2.SaveText(); }
    bool LoadPlayer1(const char* text) { return player1.LoadText(text); }
    bool LoadPlayer2(const char* text) { return player2.LoadText(text); }

    // Both halves back to nothing rolled (the dialog's "Reset").
    void Clear();

    DiceRollCounts& Player1() { return player1; }
    DiceRollCounts& Player2() { return player2; }
    const DiceRollCounts& Player1() const { return player1; }
    const DiceRollCounts& Player2() const { return player2; }

private:
    DiceRollCounts player1;
    DiceRollCounts player2;
};

// The text the "Dice Analysis" dialog shows: the game's seed, then each player's name
// and summary.
std::string DiceStatsText(const DiceStats& stats, const char* player1Name, const char* player2Name,
                          uint32_t seed);

// Shows the "Dice Analysis" dialog modally. The dialog lives with the shell, which
// installs it; without one nothing is shown.
using DiceStatsDialogRunner = void (*)(DiceStats& stats, platform::Window* parent, const char* player1Name,
                                       const char* player2Name, GraphicsLoader* loader, uint32_t seed);
void SetDiceStatsDialogRunner(DiceStatsDialogRunner runner);
void RunDiceStatsDialog(DiceStats& stats, platform::Window* parent, const char* player1Name,
                        const char* player2Name, GraphicsLoader* loader, uint32_t seed);
