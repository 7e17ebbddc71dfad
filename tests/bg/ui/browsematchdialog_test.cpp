/*
 * Drives the match browser through scripted steps: a test first builds a Script whose callbacks
 * act on the dialog open at that moment, then makes the modal run, which returns once a step has
 * closed the dialog. The texts come from a FakeSource that answers by the record it is asked
 * about, so the text on screen proves which game was requested. The dialog, the match and the
 * source are shared with the callbacks by reference, which lets a step compare the browsed index,
 * caption and chart with the match itself.
 */
#include "bg/ui/browsematchdialog.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bg/records/bggame.h"
#include "bg/records/bgmatch.h"
#include "bg/ui/browsegamedialog.h"
#include "common/staticgraph.h"
#include "platform/window.h"
#include "resources/dialogs_analysis.h"
#include "tests/bg/dialogscript.h"
#include "tests/bg/ui/analysis_support.h"

namespace {

using analysistest::FakeSource;
using analysistest::StartBoard;
using dialogtest::Click;
using dialogtest::EnabledOf;
using dialogtest::Script;
using dialogtest::TextOf;
using platform::Dialog;

// A five-point match with three finished games, each of two positions; the game
// being played is not yet among them. The summaries name the game they are about.
class BrowseMatchDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The templates are registered before a test opens a dialog by its resource id.
        RegisterAnalysisDialogTemplates();
        ASSERT_TRUE(parent.Create());
        match.SetMatchLength(5);
        for (int i = 0; i < 3; ++i) {
            // Game numbers start at 1 while indexes start at 0, so index 2 holds game number 3.
            auto game = std::make_unique<BgGame>(nullptr, i + 1);
            game->AddPosition(*StartBoard(i), nullptr, true);
            game->AddPosition(*StartBoard(i + 1), nullptr, true);
            match.AddGame(std::move(game));
        }
        // The source points at a game outside the match, which is what makes the captions count
        // one game more than the match holds.
        source.current = &playing;
        source.answer = [this](int32_t kind, int32_t, BgGame* record) -> std::string {
            // Requests of other kinds get an empty text, so the words and numbers checked below
            // can only come from the game and match summary.
            if (kind != AnalysisGameAndMatch)
                return "";
            // A record that is not in the match gives -1 and would read "Game -1", so asking about
            // the game being played shows up as a failed text check.
            const int n = GameIndex(record);
            // Two pairs of four-digit values: n + 1 and 10 * (n + 1) for each player.
            char values[33]; // room for any int, though each is four digits here
            // For n = 2 the digits are 0003 0003 001E 001E, that is 3, 3, 30 and 30. The stars
            // stand for spaces inside a text, while a real space ends it: "Game*2" and
            // "Match*after*2" become the two texts of the dialog.
            std::snprintf(values, sizeof values, "%04X%04X%04X%04X", n + 1, n + 1, 10 * (n + 1),
                          10 * (n + 1));
            return "Game*" + std::to_string(n) + " Match*after*" + std::to_string(n) + " " + values;
        };
    }

    // Looks the record up by address, not by content, so it tells apart games with similar
    // positions. Gives -1 for a record the match does not hold, null included as long as no game
    // is null.
    int GameIndex(BgGame* record) const
    {
        for (int i = 0; i < match.GameCount(); ++i)
            if (match.GetGame(i) == record)
                return i;
        return -1;
    }

    // The cast to a reference throws std::bad_cast when another kind of dialog is open, so a
    // script that is out of step fails instead of reading the wrong object.
    static BrowseMatchDialog& Browser(Dialog& dialog) { return dynamic_cast<BrowseMatchDialog&>(dialog); }

    platform::Window parent;
    BgMatch match;
    // Never added to the match: three finished games plus this one give the "of 4" in the
    // captions.
    BgGame playing{nullptr, 4};
    FakeSource source;
};

TEST_F(BrowseMatchDialogTest, StepsThroughTheFinishedGamesWithTheirTextsChartAndCaption)
{
    // Commands with the index expected after each: 170 goes to the first game, 171 back, 172 on
    // and 173 to the last. The steps build on one another, and the opening 171 at index 0 and the
    // third 172 at index 2 check that browsing stops at both ends.
    const struct
    {
        int command;
        int index;
    } steps[] = {{171, 0}, {172, 1}, {172, 2}, {172, 2}, {171, 1}, {170, 0}, {173, 2}};
    Script script(parent, {[&](Dialog& dialog) {
                      EXPECT_EQ(dialog.GetCaption(), "Browsing 5 point match : Game 1 of 4");
                      EXPECT_EQ(TextOf(dialog, 220), "Game 0");
                      EXPECT_EQ(TextOf(dialog, 221), "Match after 0");
                      for (const auto& step : steps) {
                          SCOPED_TRACE(step.command);
                          Click(dialog, step.command);
                          const int n = step.index;
                          EXPECT_EQ(Browser(dialog).BrowsedIndex(), n);
                          EXPECT_EQ(Browser(dialog).BrowsedGame(), match.GetGame(n));
                          EXPECT_EQ(TextOf(dialog, 220), "Game " + std::to_string(n));
                          EXPECT_EQ(TextOf(dialog, 221), "Match after " + std::to_string(n));
                          EXPECT_EQ(dialog.GetCaption(),
                                    "Browsing 5 point match : Game " + std::to_string(n + 1) + " of 4");
                          // At index 1 the values are 2, 2, 20, 20: two pairs, hence a chart count
                          // of 2, and a maximum of 20.
                          EXPECT_EQ(Browser(dialog).ChartValues(),
                                    (std::vector<int32_t>{n + 1, n + 1, 10 * (n + 1), 10 * (n + 1)}));
                          StaticGraph* chart = Browser(dialog).GetChart();
                          EXPECT_EQ(chart->GetCount(), 2);
                          EXPECT_EQ(chart->GetMaximum(), 10 * (n + 1));
                      }
                      // Closes the dialog; without such a last step the modal run below would not
                      // come back.
                      dialog.PressEnter();
                  }});
    RunBrowseMatchDialog(&parent, &source, nullptr, match);
}

// Once the game being played is among the match's games it is not counted twice.
TEST_F(BrowseMatchDialogTest, TheCaptionCountsTheGameBeingPlayedOnce)
{
    // The current game is now the last of the three in the match, so the total stays at 3 instead
    // of becoming 3 + 1.
    source.current = match.GetGame(2);
    Script script(parent, {[&](Dialog& dialog) {
                      EXPECT_EQ(dialog.GetCaption(), "Browsing 5 point match : Game 1 of 3");
                      dialog.PressEnter();
                  }});
    RunBrowseMatchDialog(&parent, &source, nullptr, match);
}

// Writing the match summary marks the match decided once the leader has reached its
// length; the games the match has counted stay as they were all the same.
TEST_F(BrowseMatchDialogTest, BrowsingLeavesTheMatchsCountOfGamesAsItWas)
{
    // An undecided match's number is one ahead of the games counted, a decided one's equals them.
    // Taking that 1 off makes the count comparable before and after the match is marked decided.
    const auto gamesCounted = [&] { return match.CurrentGameNumber() - (match.IsDecided() ? 0 : 1); };
    const int32_t before = gamesCounted();
    std::vector<int32_t> numbersSeen;
    // Copied out before the member is replaced: the new lambda calls this copy, and going through
    // source.answer would make it call itself without end.
    const auto answer = source.answer;
    source.answer = [&](int32_t kind, int32_t index, BgGame* record) {
        // Read before the marking below, so it records the number the dialog had set for this
        // request and not an effect of MarkDecided.
        numbersSeen.push_back(match.CurrentGameNumber());
        match.MarkDecided(nullptr);
        return answer(kind, index, record);
    };
    Script script(parent, {[&](Dialog& dialog) {
                      EXPECT_EQ(gamesCounted(), before);
                      // From index 0 this goes to 1 and the next click to 2. With the opening text
                      // that makes three requests, the 0, 1, 2 expected at the end; a further
                      // request of any kind would add an entry.
                      Click(dialog, 172);
                      Click(dialog, 173);
                      EXPECT_EQ(gamesCounted(), before);
                      dialog.PressEnter();
                  }});
    RunBrowseMatchDialog(&parent, &source, nullptr, match);
    EXPECT_EQ(gamesCounted(), before);
    EXPECT_EQ(match.CurrentGameNumber(), before) << "decided: the number is the games counted";
    EXPECT_EQ(numbersSeen, (std::vector<int32_t>{0, 1, 2})) << "the browsed index while the text is written";
}

TEST_F(BrowseMatchDialogTest, AMatchWithoutFinishedGamesBrowsesNoGame)
{
    BgMatch empty;
    empty.SetMatchLength(3);
    // With no finished game the browser still opens at index 0 and counts just the game being
    // played, 0 + 1. Going on or back leaves the index alone, but 173 sets it to the count less
    // one, -1, and the caption, which shows index + 1, then reads "Game 0".
    Script script(parent, {[&](Dialog& dialog) {
                      EXPECT_EQ(dialog.GetCaption(), "Browsing 3 point match : Game 1 of 1");
                      Click(dialog, 172);
                      EXPECT_EQ(Browser(dialog).BrowsedIndex(), 0);
                      Click(dialog, 171);
                      EXPECT_EQ(Browser(dialog).BrowsedIndex(), 0);
                      Click(dialog, 173);
                      EXPECT_EQ(Browser(dialog).BrowsedIndex(), -1);
                      EXPECT_EQ(Browser(dialog).BrowsedGame(), nullptr);
                      EXPECT_EQ(dialog.GetCaption(), "Browsing 3 point match : Game 0 of 1");
                      Click(dialog, 174); // nothing to review
                      dialog.PressEnter();
                  }});
    RunBrowseMatchDialog(&parent, &source, nullptr, empty);
}

TEST_F(BrowseMatchDialogTest, WithoutAGameBeingPlayedThereIsNoAnalysis)
{
    // A null source gives the fixed text and a caption without numbers, although the match does
    // hold games; moving on does not change the text.
    Script script(parent, {[&](Dialog& dialog) {
                      EXPECT_EQ(TextOf(dialog, 220), "Analysis not available!");
                      EXPECT_EQ(dialog.GetCaption(), "Browsing Current Match");
                      Click(dialog, 172);
                      EXPECT_EQ(TextOf(dialog, 220), "Analysis not available!");
                      dialog.PressEnter();
                  }});
    RunBrowseMatchDialog(&parent, nullptr, nullptr, match);
}

// "Review" browses the finished game shown, not the game being played, and cannot
// make the game being played go on from one of its positions.
TEST_F(BrowseMatchDialogTest, ReviewOpensTheGameBrowserOnTheGameShown)
{
    auto board = StartBoard(0);
    // The source gets a bare pointer, so the local board has to outlive the run.
    source.board = board.get();
    const auto answer = source.answer;
    source.answer = [&](int32_t kind, int32_t index, BgGame* record) -> std::string {
        if (kind == AnalysisBrowsedPosition)
            return analysistest::PositionText(*record, index, "Reviewed");
        return answer(kind, index, record);
    };
    // The steps follow the change of dialogs: move to index 1, open the game browser, check and
    // close it, then find the match browser open again. Moving first matters, because index 1 is
    // neither the game shown at opening nor the one being played.
    Script script(parent,
                  {[&](Dialog& dialog) { Click(dialog, 172); }, [&](Dialog& dialog) { Click(dialog, 174); },
                   [&](Dialog& review) {
                       EXPECT_EQ(review.GetResourceId(), kBrowseGameDialogId);
                       EXPECT_EQ(review.GetCaption(), "Browsing Current Game");
                       EXPECT_EQ(TextOf(review, 220), "Reviewed");
                       EXPECT_EQ(dynamic_cast<BgBrowseDialog&>(review).PositionCount(), 2);
                       EXPECT_FALSE(EnabledOf(review, 176));
                       review.PressEnter();
                   },
                   [&](Dialog& dialog) {
                       EXPECT_EQ(dialog.GetResourceId(), kBrowseMatchDialogId);
                       dialog.PressEnter();
                   }});
    RunBrowseMatchDialog(&parent, &source, nullptr, match);
    // Guards the loop below: with no position request at all, its comparison would never run and
    // the test would pass without proving anything.
    bool reviewed = false;
    for (const auto& request : source.requests)
        if (request.kind == AnalysisBrowsedPosition) {
            reviewed = true;
            EXPECT_EQ(request.record, match.GetGame(1));
        }
    EXPECT_TRUE(reviewed);
}

} // namespace
