#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/controls.h"
#include "platform/dialog.h"

class DiceStats;
class GraphicsLoader;
class StaticGraph;

// "Dice Analysis": the game's dice seed, each player's roll summary and a chart of each
// player's doubles; "Reset" clears the counts after asking.
class DiceStatsDialog : public platform::Dialog
{
public:
    static constexpr int kTextId = 220;
    static constexpr int kPlayer1ChartId = 300;
    static constexpr int kPlayer2ChartId = 301;
    static constexpr int kResetId = 271;
    static constexpr int kTextLimit = 400;

    // The stats must outlive the dialog; the names are copied.
    DiceStatsDialog(platform::Window* parent, DiceStats& stats, const char* player1Name,
                    const char* player2Name, GraphicsLoader* loader, uint32_t seed);
    ~DiceStatsDialog() override;

    void SetupWindow() override;
    bool EvCommand(int id, int notifyCode, platform::Window* control) override;
    bool HasCommand(int id) const override;

    void CmReset();
    std::string StatsText() const;

    // The doubles 1-1 to 6-6 of player 0 or 1, as the charts show them.
    const std::array<int32_t, 6>& Doubles(int player) const { return doubles[size_t(player & 1)]; }
    StaticGraph* GetChart(int player) const { return charts[size_t(player & 1)]; }

private:
    void FillDoubles();
    void Refresh();

    DiceStats& stats;
    std::string player1Name;
    std::string player2Name;
    GraphicsLoader* loader;
    uint32_t seed;
    std::unique_ptr<platform::StaticText> text;
    std::array<StaticGraph*, 2> charts{}; // child windows, deleted with the dialog
    std::array<std::array<int32_t, 6>, 2> doubles{};
};

// The dialog as the dice statistics' runner: builds it, runs it modally, destroys it.
void ShowDiceStatsDialog(DiceStats& stats, platform::Window* parent, const char* player1Name,
                         const char* player2Name, GraphicsLoader* loader, uint32_t seed);
// Makes RunDiceStatsDialog show this dialog.
void InstallDiceStatsDialog();
