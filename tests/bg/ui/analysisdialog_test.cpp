/*
 * Runs the analysis dialogs and the game-backed text source without a user at the screen. Each
 * dialog test sets up a script first and then opens the dialog; the script's checks run while the
 * dialog is open, and its last step presses a key to end it. The remaining tests open no dialog:
 * one compares a preview copy with its board, the other compares a source with the running game it
 * wraps.
 */
#include "bg/ui/analysisdialog.h"

#include <string>

#include <gtest/gtest.h>

#include "bg/board/board.h"
#include "bg/play/backgammongame.h"
#include "bg/records/bggame.h"
#include "bg/ui/staticboard.h"
#include "platform/window.h"
#include "resources/dialogs_analysis.h"
#include "tests/bg/dialogscript.h"
#include "tests/bg/testhost.h"
#include "tests/bg/ui/analysis_support.h"

namespace {

using analysistest::FakeSource;
using analysistest::PointsOf;
using analysistest::StartBoard;
using dialogtest::Script;
using dialogtest::TextOf;
using platform::Dialog;

TEST(CubeDialogTest, ShowsTheWholeCubeTextBesideThePosition)
{
    RegisterAnalysisDialogTemplates();
    platform::Window parent;
    ASSERT_TRUE(parent.Create());
    FakeSource source;
    // Blanks and line breaks stay: the cube text is shown whole, not read as words.
    const std::string text = "Red to double\nWinning chance 62%\nTake: 25% required";
    // Only the cube kind is answered with the text. A request of another kind would get an empty
    // answer and fail the comparison in the script.
    source.answer = [&](int32_t kind, int32_t, BgGame*) { return kind == AnalysisCube ? text : ""; };
    auto board = StartBoard(5);
    board->SetReverseOrientation(true);
    Script script(parent, {[&](Dialog& dialog) {
                      EXPECT_EQ(dialog.GetResourceId(), kCubeAnalysisDialogId);
                      EXPECT_EQ(dialog.GetCaption(), "Cube Analysis");
                      EXPECT_EQ(TextOf(dialog, 220), text);
                      // The cast to a reference throws if another dialog class was opened, so the
                      // preview is read from a BgCubeDialog or not at all.
                      const Board& shown = dynamic_cast<BgCubeDialog&>(dialog).GetPreview()->GetBoard();
                      EXPECT_EQ(PointsOf(shown), board->GetPointsString());
                      EXPECT_TRUE(shown.IsReverseOrientation());
                      dialog.PressEnter();
                  }});
    RunCubeAnalysisDialog(&parent, &source, nullptr, *board);
    // A fatal check, because the next line reads element 0.
    ASSERT_EQ(source.requests.size(), 1u);
    EXPECT_EQ(source.requests[0].index, -1);
}

TEST(CubeDialogTest, TheTemplateCaptionStaysWithoutOneInTheDescription)
{
    RegisterAnalysisDialogTemplates();
    platform::Window parent;
    ASSERT_TRUE(parent.Create());
    auto board = StartBoard(0);
    DialogDescription description;
    // There is no source and the description sets no caption, so the caption must come from the
    // template and the text must stay empty.
    BgCubeDialog dialog(&parent, nullptr, kCubeAnalysisDialogId, &description, *board);
    Script script(parent, {[&](Dialog& open) {
                      EXPECT_EQ(open.GetCaption(), "Cube analysis");
                      EXPECT_EQ(TextOf(open, 220), "");
                      open.PressEscape();
                  }});
    EXPECT_EQ(dialog.Execute(), platform::IDCANCEL);
}

// The preview's copy draws nothing of its own and carries the look of the board.
TEST(PreviewBoardCopyTest, KeepsThePositionAndHowTheBoardIsShown)
{
    // The flags get mixed values, two on and one off, so a copy that gave all three the same value
    // would fail.
    auto board = StartBoard(2);
    board->SetFlipped(true);
    board->SetSidesSwapped(true);
    board->SetReverseOrientation(false);
    const auto copy = PreviewBoardCopy(*board);
    EXPECT_EQ(copy->GetMode(), BoardLogical);
    EXPECT_STREQ(copy->GetPointsString(), board->GetPointsString());
    EXPECT_TRUE(copy->IsFlipped());
    EXPECT_TRUE(copy->AreSidesSwapped());
    EXPECT_FALSE(copy->IsReverseOrientation());
}

// A record other than the game's own is reported from its own positions; the game's
// own record and the other kinds are the controller's texts.
TEST(GameAnalysisSourceTest, BrowsesAnotherRecordOnACopyAndPassesTheRestThrough)
{
    TestHost host{"analysissource"};
    BackgammonGame game(host, 0);
    game.SetRules(TestRules(false, false, 5, 3));
    game.NewGame(false);
    game.StartNewMatchOrGame(false);
    // Without a started game both could be null, and the comparisons with the source below would
    // pass as null against null.
    ASSERT_NE(game.GetBoard(), nullptr);
    ASSERT_NE(game.GetGameRecord(), nullptr);
    // Held as a string of its own, so that the last comparison uses the text from before the
    // browsing.
    const std::string livePoints = game.GetBoard()->GetPointsString();

    BgGame finished(nullptr, 1);
    finished.AddPosition(*StartBoard(5), nullptr, true);
    finished.AddPosition(*StartBoard(7), nullptr, true);
    GameAnalysisSource source(game);
    EXPECT_EQ(source.CurrentGameRecord(), game.GetGameRecord());
    EXPECT_EQ(source.GameBoard(), game.GetBoard());
    EXPECT_EQ(source.StepCount(), game.GetTurnCount());

    // The expected report is built by hand: a logical copy of the live board is moved to record 1,
    // and the source must return the same text for that record.
    Board copy(*game.GetBoard(), BoardLogical);
    ASSERT_TRUE(finished.ShowRecord(copy, 1));
    EXPECT_NE(source.AnalysisText(AnalysisBrowsedPosition, 1, &finished).find(copy.GetPointsString()),
              std::string::npos);
    EXPECT_EQ(source.AnalysisText(AnalysisBrowsedPosition, 1, &finished),
              game.PositionReportText(copy, &finished, 1, 1));
    EXPECT_EQ(source.AnalysisText(AnalysisBrowsedPosition, 5, &finished), "") << "no such record";
    EXPECT_EQ(game.GetBoard()->GetPointsString(), livePoints) << "the live board stays";

    // A null text counts as empty here, because a std::string cannot be made from a null pointer.
    const std::string own =
        game.GetText(AnalysisBrowsedPosition, 0) ? game.GetText(AnalysisBrowsedPosition, 0) : "";
    EXPECT_EQ(source.AnalysisText(AnalysisBrowsedPosition, 0, game.GetGameRecord()), own);
    const std::string cube = game.GetText(AnalysisCube, -1) ? game.GetText(AnalysisCube, -1) : "";
    EXPECT_EQ(source.AnalysisText(AnalysisCube, -1, nullptr), cube);
}

} // namespace
