#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/fellawaydialog.h"

class AnalysisSource;
class GraphicsLoader;
class StaticGraph;

// A summary text as the analysis writes it: '*'-encoded words, then the chart's values
// in hexadecimal. The values come in pairs, one for each player per entry.
struct SummaryText
{
    std::vector<std::string> words; // as many as asked for; missing ones are empty
    std::vector<int32_t> values;
    int32_t EntryCount() const { return int32_t(values.size() / 2); }
};
SummaryText ReadSummaryText(const std::string& text, int wordCount, int hexDigits);

// The two-line chart of the summaries: no axis, no labels, player 1 light red, player 2
// white, on the atlas's "BackgroundColour".
StaticGraph* MakeSummaryChart(platform::Window* dialog, GraphicsLoader* loader, const int32_t* values,
                              int32_t maximum);

// The summary of the game being played: its text and the players' pip counts over
// the game.
class GameSummaryDialog : public FellawayDialog
{
public:
    static constexpr int32_t kInitialMaximum = 300;

    // The source must outlive the dialog.
    GameSummaryDialog(platform::Window* parent, AnalysisSource* source, DialogDescription* description);
    ~GameSummaryDialog() override;

    void SetupWindow() override;
    void Refresh();

    const std::vector<int32_t>& ChartValues() const { return values; }

private:
    AnalysisSource* source;
    std::vector<int32_t> values; // what the chart shows
};

// Runs the game summary (template 616) under the caption.
void RunGameSummaryDialog(platform::Window* parent, AnalysisSource* source, GraphicsLoader* loader,
                          const char* caption);
