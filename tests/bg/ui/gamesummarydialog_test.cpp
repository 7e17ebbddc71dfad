/*
 * Checks the coded summary text first as plain data and then inside the dialog. ReadSummaryText
 * splits a text into words and hexadecimal values of a given width, and the values are taken in
 * pairs, one value for each line of the chart. The dialog tests let a FakeSource supply such a
 * text, or none, and compare the words shown, the values and the chart's settings while the dialog
 * is open.
 */
#include "bg/ui/gamesummarydialog.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/graphics.h"
#include "common/staticgraph.h"
#include "platform/window.h"
#include "resources/dialogs_analysis.h"
#include "tests/bg/dialogscript.h"
#include "tests/bg/ui/analysis_support.h"

namespace {

using analysistest::FakeSource;
using dialogtest::Script;
using dialogtest::TextOf;
using platform::Dialog;

TEST(SummaryTextTest, ReadsTheWordsThenThePairsOfValues)
{
    // With three digits, 0A70A7096 reads as 0A7, 0A7, 096, or 167, 167, 150; the third value has
    // no partner, so there is one entry. With four digits the second case gives four values and
    // two entries. A star reads as a space, the byte A3 as a real star, and an empty text still
    // gives the number of words asked for, each of them empty.
    const struct
    {
        const char* text;
        int words;
        int digits;
        std::vector<std::string> expectedWords;
        std::vector<int32_t> values;
        int entries;
    } cases[] = {
        {"Game*one 0A70A7096", 1, 3, {"Game one"}, {167, 167, 150}, 1},
        {"Red*wins Match*tied 00A7009600800070", 2, 4, {"Red wins", "Match tied"}, {167, 150, 128, 112}, 2},
        {"a\xA3star", 1, 3, {"a*star"}, {}, 0},
        {"", 2, 4, {"", ""}, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const SummaryText read = ReadSummaryText(c.text, c.words, c.digits);
        EXPECT_EQ(read.words, c.expectedWords);
        EXPECT_EQ(read.values, c.values);
        EXPECT_EQ(read.EntryCount(), c.entries);
    }
}

class GameSummaryDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterAnalysisDialogTemplates();
        ASSERT_TRUE(parent.Create());
    }
    platform::Window parent;
    FakeSource source;
};

TEST_F(GameSummaryDialogTest, ShowsTheSummaryAndThePipCountsAsTwoLines)
{
    source.answer = [](int32_t kind, int32_t, BgGame*) -> std::string {
        // The two adjacent literals join into 0A70A709608C, four values of three digits: 167, 167,
        // 150 and 140.
        return kind == AnalysisGameSummary ? "Red*leads*by*20*pips 0A70A7096"
                                             "08C"
                                           : "";
    };
    Script script(parent, {[&](Dialog& dialog) {
                      EXPECT_EQ(dialog.GetResourceId(), kGameSummaryDialogId);
                      EXPECT_EQ(dialog.GetCaption(), "Ann vs Bob : game 2");
                      EXPECT_EQ(TextOf(dialog, 220), "Red leads by 20 pips");
                      auto& summary = dynamic_cast<GameSummaryDialog&>(dialog);
                      EXPECT_EQ(summary.ChartValues(), (std::vector<int32_t>{167, 167, 150, 140}));
                      StaticGraph* chart = summary.GetChart();
                      // Stops the step before the pointer is used, should there be no chart.
                      ASSERT_NE(chart, nullptr);
                      EXPECT_EQ(chart->GetStyle(), StaticGraph::Lines);
                      // Four values make two points on each line, and the scale reaches up to the
                      // largest value, 167.
                      EXPECT_EQ(chart->GetCount(), 2);
                      EXPECT_EQ(chart->GetMaximum(), 167);
                      EXPECT_FALSE(chart->axis);
                      EXPECT_EQ(chart->series1Colour, platform::Color::LtRed);
                      EXPECT_EQ(chart->series2Colour, platform::Color::White);
                      // The background comes from the atlas entry added below, in its
                      // palette-relative form.
                      EXPECT_EQ(chart->backgroundColour, platform::Color(0x20, 0x40, 0x60).PaletteRelative());
                      dialog.PressEnter();
                  }});
    // Lives on the stack through the whole run, as the dialog is handed its address.
    GraphicsLoader atlas;
    atlas.AddColour("BackgroundColour", platform::Color(0x20, 0x40, 0x60));
    RunGameSummaryDialog(&parent, &source, &atlas, "Ann vs Bob : game 2");
}

TEST_F(GameSummaryDialogTest, WithoutATextItSaysSoAndTheChartStaysEmpty)
{
    // The source is left without an answer here. The fixed text takes the summary's place, and the
    // chart has no points and stays at its initial maximum, as there are no values to scale by.
    Script script(parent, {[&](Dialog& dialog) {
                      EXPECT_EQ(TextOf(dialog, 220), "Analysis not available!");
                      auto& summary = dynamic_cast<GameSummaryDialog&>(dialog);
                      EXPECT_EQ(summary.GetChart()->GetCount(), 0);
                      EXPECT_EQ(summary.GetChart()->GetMaximum(), GameSummaryDialog::kInitialMaximum);
                      dialog.PressEnter();
                  }});
    RunGameSummaryDialog(&parent, &source, nullptr, "?");
}

} // namespace
