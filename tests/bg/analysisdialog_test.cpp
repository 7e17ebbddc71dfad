/*
 * Runs the cube analysis dialog over a hidden-from-the-user parent window with a scripted user,
 * and checks the copy of a board that its preview shows. A fake source supplies the analysis text
 * and records what it was asked. The script has to exist before the dialog runs, because its step
 * acts while the dialog is open and closes it, after which the run call returns and the remaining
 * checks follow.
 */
#include "bg/analysisdialog.h"

#include <string>

#include <gtest/gtest.h>

#include "bg/board.h"
#include "bg/staticboard.h"
#include "platform/window.h"
#include "resources/dialogs_analysis.h"
#include "tests/bg/analysis_support.h"
#include "tests/bg/dialogscript.h"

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
    // Text comes back for the cube kind alone, so finding it in control 220 also proves which kind
    // of analysis was asked for.
    source.answer = [&](int32_t kind, int32_t, const BgGame*) { return kind == AnalysisCube ? text : ""; };
    auto board = StartBoard(5);
    board->SetReverseOrientation(true);
    Script script(parent, {[&](Dialog& dialog) {
                      EXPECT_EQ(dialog.GetResourceId(), kCubeAnalysisDialogId);
                      EXPECT_EQ(dialog.GetCaption(), "Cube Analysis");
                      EXPECT_EQ(TextOf(dialog, 220), text);
                      const Board& shown = dynamic_cast<BgCubeDialog&>(dialog).GetPreview()->GetBoard();
                      EXPECT_EQ(PointsOf(shown), board->GetPointsString());
                      EXPECT_TRUE(shown.IsReverseOrientation());
                      dialog.PressEnter();
                  }});
    RunCubeAnalysisDialog(&parent, &source, nullptr, *board);
    // The size is asserted so that the element read next surely exists.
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
    // There is no source to ask and the description is left empty, so the text control stays blank
    // and the caption is the template's own, with a small "a" in "analysis".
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
    auto board = StartBoard(2);
    board->SetFlipped(true);
    board->SetSidesSwapped(true);
    // One of the three settings is false, so a copy that simply turned everything on would fail.
    board->SetReverseOrientation(false);
    const auto copy = PreviewBoardCopy(*board);
    EXPECT_EQ(copy->GetMode(), BoardLogical);
    EXPECT_STREQ(copy->GetPointsString(), board->GetPointsString());
    EXPECT_TRUE(copy->IsFlipped());
    EXPECT_TRUE(copy->AreSidesSwapped());
    EXPECT_FALSE(copy->IsReverseOrientation());
}

} // namespace
