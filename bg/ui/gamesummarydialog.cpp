/*
 * Turns the analysis's encoded summary text into words and chart values, and shows them for the
 * game in play. ReadSummaryText and MakeSummaryChart are free functions, so other summary dialogs
 * can share them. GameSummaryDialog starts with an empty chart, and Refresh fills it once the
 * window is set up.
 */
#include "bg/ui/gamesummarydialog.h"

#include "bg/ui/analysisdialog.h"
#include "common/fstring.h"
#include "common/graphics.h"
#include "common/staticgraph.h"
#include "resources/dialogs_analysis.h"

SummaryText ReadSummaryText(const std::string& text, int wordCount, int hexDigits)
{
    SummaryText result;
    // An empty text still yields wordCount empty words, so callers may index them without
    // checking.
    if (text.empty()) {
        result.words.resize(size_t(wordCount));
        return result;
    }
    FString reader;
    reader.Assign(text.c_str());
    for (int i = 0; i < wordCount; ++i) {
        const char* const word = reader.NextDecodedWord();
        // Copied at once into a string of its own, and a missing word becomes an empty one.
        result.words.emplace_back(word ? word : "");
    }
    // The digit count has to be set before the read below, which splits the rest of the text by
    // it.
    reader.hexDigits = uint32_t(hexDigits);
    // The values are copied out because the reader ends with this function; a null result leaves
    // them empty.
    if (const int32_t* const read = reader.ReadHexWords())
        result.values.assign(read, read + reader.hexCount);
    return result;
}

StaticGraph* MakeSummaryChart(platform::Window* dialog, GraphicsLoader* loader, const int32_t* values,
                              int32_t maximum)
{
    // Zero entries let the chart start with null values; SetData supplies the real ones later.
    auto* chart = new StaticGraph(dialog, FellawayDialog::kChartId, values, StaticGraph::Lines, 0, maximum);
    chart->axis = false;
    const platform::Color background =
        loader ? loader->GetColour("BackgroundColour").PaletteRelative() : platform::Color::Black;
    chart->SetColours(platform::Color::LtRed, background, platform::Color::White);
    return chart;
}

GameSummaryDialog::GameSummaryDialog(platform::Window* parent, AnalysisSource* source,
                                     DialogDescription* description)
    : FellawayDialog(parent, kGameSummaryDialogId, description), source(source)
{
    if (!texts[0])
        texts[0] = std::make_unique<platform::StaticText>(this, kFirstTextId, kTextLimit);
    if (!chart)
        chart = MakeSummaryChart(this, loader, nullptr, kInitialMaximum);
}

GameSummaryDialog::~GameSummaryDialog() = default;

void GameSummaryDialog::SetupWindow()
{
    FellawayDialog::SetupWindow();
    Refresh();
}

void GameSummaryDialog::Refresh()
{
    // A missing source is treated like an empty text: the message appears and the chart is left
    // alone.
    const std::string text = source ? source->AnalysisText(AnalysisGameSummary, -1, nullptr) : std::string();
    if (text.empty()) {
        texts[0]->SetText("Analysis not available!");
        return;
    }
    SummaryText summary = ReadSummaryText(text, 1, 3);
    texts[0]->SetText(summary.words[0]);
    values = std::move(summary.values);
    // The size is taken from the member, after the move. Two values make one entry, so 120 values
    // give 60.
    chart->SetData(values.data(), StaticGraph::Lines, int32_t(values.size() / 2), -1);
}

void RunGameSummaryDialog(platform::Window* parent, AnalysisSource* source, GraphicsLoader* loader,
                          const char* caption)
{
    EnsureAnalysisDialogTemplate(kGameSummaryDialogId);
    DialogDescription description;
    description.resourceId = kGameSummaryDialogId;
    description.loader = loader;
    description.caption = caption;
    GameSummaryDialog dialog(parent, source, &description);
    dialog.Execute();
}
