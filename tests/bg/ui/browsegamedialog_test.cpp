/*
 * Drives the game browser and the board analysis dialog with scripted clicks, and checks the
 * browsed index, report text, preview, comments and closing result. The fixture holds a game of
 * nine records, a board and a fake source whose answer function supplies the report for an index.
 * A test adjusts the source or the game and sets up a Script, whose callback clicks through the
 * dialog while Run executes it. The dialog is gone once Run returns, so later checks read what
 * outlives it: the annotations in the game, the description, the warnings and the calls noted by
 * the source.
 */
#include "bg/ui/browsegamedialog.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bg/board/board.h"
#include "bg/records/bggame.h"
#include "bg/ui/staticboard.h"
#include "platform/messagebox.h"
#include "platform/window.h"
#include "resources/dialogs_analysis.h"
#include "tests/bg/dialogscript.h"
#include "tests/bg/ui/analysis_support.h"

namespace {

using analysistest::FakeSource;
using analysistest::PointsOf;
using analysistest::StartBoard;
using dialogtest::Click;
using dialogtest::EnabledOf;
using dialogtest::Script;
using dialogtest::SetText;
using dialogtest::TextOf;
using platform::Dialog;

// A record of nine positions, one start position after another (variant i % 8), with
// "Position i" as each text; the board behind the dialog is the standard start.
class BrowseGameDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterAnalysisDialogTemplates();
        ASSERT_TRUE(parent.Create());
        parent.Show();
        // Message boxes are answered with Ok at once and their text is kept, so a warning can't
        // hold up a script and can be checked afterwards.
        platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& request) {
            warnings.push_back(request.text);
            return platform::MessageAnswer::Ok;
        });
        AddPositions(9);
        source.board = board.get();
        // A report is a line of fields separated by spaces. The first is the text to show, with
        // asterisks for its own spaces: "Board*report" appears as "Board report".
        source.answer = [](int32_t kind, int32_t index, BgGame* record) -> std::string {
            if (kind == AnalysisPositionReport)
                return "Board*report";
            if (kind != AnalysisBrowsedPosition || record == nullptr)
                return "";
            return analysistest::PositionText(*record, index, ("Position " + std::to_string(index)).c_str());
        };
    }
    // The hook captures this fixture, so it must be removed before the fixture is destroyed.
    void TearDown() override { platform::SetMessageBoxHook(nullptr); }

    void AddPositions(int count)
    {
        // The variant restarts at 0 with each call. After SetUp's nine records (variants 0 to 7,
        // then 0), a further AddPositions(2) appends variants 0 and 1 as records 9 and 10.
        for (int i = 0; i < count; ++i)
            game.AddPosition(*StartBoard(i % 8), nullptr, true);
    }

    // Casting to a reference throws std::bad_cast if the script is handed some other dialog,
    // instead of yielding a null pointer.
    static BgBrowseDialog& Browser(Dialog& dialog) { return dynamic_cast<BgBrowseDialog&>(dialog); }

    // The preview shows the position of record n.
    void ExpectPreviewOf(Dialog& dialog, int n)
    {
        const char* const expected = game.GetRecord(n)->GetPointsString();
        EXPECT_EQ(PointsOf(Browser(dialog).GetPreview()->GetBoard()), expected) << "record " << n;
    }

    // Returns the dialog's closing code. The caller owns the description and reads its result
    // after the dialog object has been destroyed.
    int Run(DialogDescription& description)
    {
        description.resourceId = kBrowseGameDialogId;
        description.caption = "Browsing Current Game";
        BgBrowseDialog dialog(&parent, &source, kBrowseGameDialogId, &description, *board, &game);
        return dialog.Execute();
    }

    platform::Window parent;
    BgGame game{nullptr, 1};
    // The source borrows this board as a raw pointer. Declared before the source, the board is
    // destroyed after it.
    std::unique_ptr<Board> board = StartBoard(0);
    FakeSource source;
    std::vector<std::string> warnings;
};

TEST_F(BrowseGameDialogTest, BigStepIsAQuarterOfThePositionsAndAtLeastOne)
{
    // SetPositionCount takes the last index, and PositionCount answers one more. The big step is a
    // quarter of the last index, rounded down, not of the count: eight positions give 7 / 4 = 1,
    // nine give 8 / 4 = 2, and 3 / 4 = 0 is raised to 1.
    const struct
    {
        int lastIndex;
        int positions;
        int bigStep;
    } cases[] = {{0, 1, 1}, {3, 4, 1}, {4, 5, 1}, {7, 8, 1}, {8, 9, 2}, {11, 12, 2}, {100, 101, 25}};
    DialogDescription description;
    BgBrowseDialog dialog(&parent, &source, kBrowseGameDialogId, &description, *board, &game);
    EXPECT_EQ(dialog.PositionCount(), 9) << "the record's own count";
    for (const auto& c : cases) {
        dialog.SetPositionCount(c.lastIndex);
        EXPECT_EQ(dialog.PositionCount(), c.positions) << c.lastIndex;
        EXPECT_EQ(dialog.BigStep(), c.bigStep) << c.lastIndex;
    }
}

// The count comes from the record, not from the controller's steps, which events and
// forfeits make differ.
TEST_F(BrowseGameDialogTest, TheButtonsStepWithinTheRecordAndTheTextAndPreviewFollow)
{
    source.steps = 30;
    // 170 goes to the first record and 175 to the last; 172 and 173 move by one, 171 and 174 by
    // the big step, here 2. A move past either end is dropped, not shortened: from 5, 174 reaches
    // 7, and a second 174 would need 9, so the index stays 7 although 8 exists.
    const struct
    {
        int command;
        int index;
    } steps[] = {{172, 0}, {170, 0}, {171, 0}, {173, 1}, {174, 3}, {175, 8}, {173, 8}, {174, 8},
                 {171, 6}, {172, 5}, {174, 7}, {174, 7}, {170, 0}, {175, 8}, {172, 7}};
    DialogDescription description;
    Script script(parent, {[&](Dialog& dialog) {
                      EXPECT_EQ(dialog.GetCaption(), "Browsing Current Game");
                      EXPECT_EQ(Browser(dialog).BrowsedIndex(), 0);
                      EXPECT_EQ(TextOf(dialog, 220), "Position 0");
                      ExpectPreviewOf(dialog, 0);
                      for (const auto& step : steps) {
                          SCOPED_TRACE(step.command);
                          Click(dialog, step.command);
                          EXPECT_EQ(Browser(dialog).BrowsedIndex(), step.index);
                          EXPECT_EQ(TextOf(dialog, 220), "Position " + std::to_string(step.index));
                          ExpectPreviewOf(dialog, step.index);
                      }
                      dialog.PressEnter();
                  }});
    EXPECT_EQ(Run(description), platform::IDOK);
    // Enter sets the result as well as returning IDOK. Playing from a record also returns IDOK but
    // leaves the result false, so only the result tells the two apart.
    EXPECT_TRUE(description.result);
    for (const auto& request : source.requests) {
        EXPECT_EQ(request.kind, AnalysisBrowsedPosition);
        EXPECT_EQ(request.record, &game);
    }
}

TEST_F(BrowseGameDialogTest, TheCommentGoesToTheRecordShownBeforeTheMove)
{
    game.GetRecord(1)->SetAnnotation("Already there");
    // Longer than the 399 characters that are kept of a comment.
    const std::string tooLong(450, 'x');
    DialogDescription description;
    Script script(parent, {[&](Dialog& dialog) {
                      EXPECT_EQ(TextOf(dialog, 180), "");
                      // The text stays in the edit control until the next move stores it in record
                      // 0; only then is the comment of record 1 loaded.
                      SetText(dialog, 180, "Good start\r\nor not");
                      Click(dialog, 173);
                      EXPECT_EQ(TextOf(dialog, 180), "Already there");
                      SetText(dialog, 180, "");
                      // Stepping back stores the emptied text in record 1, replacing its old
                      // comment, and brings back what was saved in record 0.
                      Click(dialog, 172);
                      EXPECT_EQ(TextOf(dialog, 180), "Good start\r\nor not");
                      Click(dialog, 175);
                      SetText(dialog, 180, tooLong);
                      dialog.PressEnter();
                  }});
    Run(description);
    EXPECT_STREQ(game.GetRecord(0)->GetAnnotation(), "Good start\r\nor not");
    // An emptied comment may come back as null or as an empty string. EXPECT_STREQ treats those as
    // different, so null is mapped to an empty string first.
    const char* const emptied = game.GetRecord(1)->GetAnnotation();
    EXPECT_STREQ(emptied ? emptied : "", "") << "emptied in the dialog";
    EXPECT_EQ(std::string(game.GetRecord(8)->GetAnnotation()), tooLong.substr(0, 399)) << "OK saves it too";
}

TEST_F(BrowseGameDialogTest, AnEventMarkerInEitherCaseLeavesThePreviewAsItWas)
{
    for (const char* marker : {"e", "E", "Event"}) {
        SCOPED_TRACE(marker);
        // The field after the text tells an event from a position. Record 2 reports an event here,
        // so the index and text move on to it while the preview keeps the position of record 1.
        source.answer = [&](int32_t, int32_t index, BgGame* record) -> std::string {
            if (index == 2)
                return std::string("Something*happened ") + marker + " 00B15 3120L <void> <void>";
            return analysistest::PositionText(*record, index, "Position");
        };
        DialogDescription description;
        Script script(parent, {[&](Dialog& dialog) {
                          Click(dialog, 173);
                          ExpectPreviewOf(dialog, 1);
                          Click(dialog, 173);
                          EXPECT_EQ(TextOf(dialog, 220), "Something happened");
                          EXPECT_EQ(Browser(dialog).BrowsedIndex(), 2);
                          ExpectPreviewOf(dialog, 1);
                          dialog.PressEscape();
                      }});
        Run(description);
    }
}

// Every checker on a point of its own: the points text is longer than 99 characters.
TEST_F(BrowseGameDialogTest, ALongPointsTextReachesThePreviewWhole)
{
    // Twenty-four entries of four characters and 23 commas make 119 characters. The counts add up
    // to fifteen checkers a side: fifteen B1 entries, and six W2 with three W1.
    const std::string spread = "00B1,01B1,02B1,03B1,04B1,05B1,06B1,07B1,08B1,09B1,10B1,11B1,12B1,13B1,14B1,"
                               "15W2,16W2,17W2,18W2,19W2,20W2,21W1,22W1,23W1";
    ASSERT_GT(spread.size(), 99u);
    source.answer = [&](int32_t, int32_t, BgGame*) -> std::string {
        return "Spread p " + spread + " 3120L <void> <void>";
    };
    DialogDescription description;
    Script script(parent, {[&](Dialog& dialog) {
                      EXPECT_EQ(PointsOf(Browser(dialog).GetPreview()->GetBoard()), spread);
                      dialog.PressEnter();
                  }});
    Run(description);
}

// The controller tells the open browser of a move played meanwhile.
TEST_F(BrowseGameDialogTest, AGameThatGrowsUnderTheBrowserCanBeBrowsedToItsNewEnd)
{
    DialogDescription description;
    Script script(parent, {[&](Dialog& dialog) {
                      GameBrowser& browser = Browser(dialog);
                      AddPositions(2);
                      Click(dialog, 175);
                      // The dialog goes by the count it was given, so the last record is still 8
                      // although the game now has eleven.
                      EXPECT_EQ(Browser(dialog).BrowsedIndex(), 8) << "not told yet";
                      // The argument is the last index, so eleven records are passed as 10.
                      browser.SetPositionCount(game.RecordCount() - 1);
                      Click(dialog, 175);
                      EXPECT_EQ(Browser(dialog).BrowsedIndex(), 10);
                      source.answer = [](int32_t, int32_t, BgGame*) -> std::string {
                          return "After*the*move e";
                      };
                      // Refresh asks the source again for the record being shown, so the new text
                      // appears without a move.
                      browser.Refresh();
                      EXPECT_EQ(TextOf(dialog, 220), "After the move");
                      dialog.PressEnter();
                  }});
    Run(description);
}

// On another game, or where the controller cannot play on from a record.
TEST_F(BrowseGameDialogTest, PlayFromHereIsOfferedOnlyOnTheGameBeingPlayed)
{
    BgGame other(nullptr, 2);
    // Each pass fails one condition alone: first the source is playing another game but could play
    // on, then it is playing this game but can't.
    for (const bool onOther : {true, false}) {
        SCOPED_TRACE(onOther ? "another game" : "not supported");
        source.current = onOther ? &other : &game;
        source.playable = onOther;
        DialogDescription description;
        Script script(parent, {[&](Dialog& dialog) {
                          EXPECT_FALSE(EnabledOf(dialog, 176));
                          Click(dialog, 173);
                          // The click on the disabled button must neither close the dialog nor
                          // reach the source, also after a move to another record.
                          Click(dialog, 176);
                          EXPECT_TRUE(dialog.IsRunning() && !dialog.HasEnded());
                          dialog.PressEnter();
                      }});
        Run(description);
        EXPECT_TRUE(source.played.empty());
    }
}

TEST_F(BrowseGameDialogTest, PlayFromHereSavesTheCommentAndClosesWithoutConfirming)
{
    source.current = &game;
    DialogDescription description;
    Script script(parent, {[&](Dialog& dialog) {
                      EXPECT_TRUE(EnabledOf(dialog, 176));
                      // Last and then one back lands on record 7, the index that must reach the
                      // source and receive the comment.
                      Click(dialog, 175);
                      Click(dialog, 172);
                      SetText(dialog, 180, "Try again from here");
                      // This click closes the dialog by itself, so the script ends without
                      // pressing Enter.
                      Click(dialog, 176);
                  }});
    EXPECT_EQ(Run(description), platform::IDOK);
    EXPECT_FALSE(description.result);
    EXPECT_EQ(source.played, std::vector<int32_t>{7});
    EXPECT_STREQ(game.GetRecord(7)->GetAnnotation(), "Try again from here");
    EXPECT_TRUE(warnings.empty());
}

TEST_F(BrowseGameDialogTest, APositionThatCannotBeSetIsReportedAndTheBrowserStaysOpen)
{
    source.current = &game;
    // The source still notes the attempt, so index 0 appears in played, but its refusal brings one
    // warning and leaves the dialog open.
    source.playSucceeds = false;
    DialogDescription description;
    Script script(parent, {[&](Dialog& dialog) {
                      Click(dialog, 176);
                      EXPECT_TRUE(dialog.IsRunning() && !dialog.HasEnded());
                      dialog.PressEnter();
                  }});
    Run(description);
    EXPECT_EQ(source.played, std::vector<int32_t>{0});
    EXPECT_EQ(warnings, std::vector<std::string>{"Couldn't set board!"});
}

TEST_F(BrowseGameDialogTest, TheBoardAnalysisShowsTheReportAndTheBoardWithoutStepping)
{
    source.steps = 12;
    // The preview has to match this board, which is passed to the dialog, and not the one held by
    // the source.
    auto shown = StartBoard(3);
    Script script(parent, {[&](Dialog& dialog) {
                      EXPECT_EQ(dialog.GetCaption(), "Board Analysis");
                      EXPECT_EQ(TextOf(dialog, 220), "Board report");
                      // With no record to browse, the index is the source's step count, and the
                      // step buttons leave it there.
                      EXPECT_EQ(Browser(dialog).BrowsedIndex(), 12);
                      EXPECT_EQ(PointsOf(Browser(dialog).GetPreview()->GetBoard()), shown->GetPointsString());
                      // This dialog has no comment field, so looking up control 180 gives null.
                      EXPECT_EQ(dialog.GetControl(180), nullptr);
                      Click(dialog, 173);
                      Click(dialog, 170);
                      EXPECT_EQ(Browser(dialog).BrowsedIndex(), 12);
                      dialog.PressEnter();
                  }});
    RunBoardAnalysisDialog(&parent, &source, nullptr, *shown);
    ASSERT_FALSE(source.requests.empty());
    EXPECT_EQ(source.requests.front().kind, AnalysisPositionReport);
    // The report is about the board as a whole, so the request carries -1 in place of a record
    // index.
    EXPECT_EQ(source.requests.front().index, -1);
}

} // namespace
