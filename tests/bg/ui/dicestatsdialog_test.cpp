/*
 * Shows a set of recorded rolls in the dice dialog and checks the text, the counts of doubles and
 * the charts, then the reset with its yes or no question. The dialog works on the caller's
 * DiceStats, so a confirmed reset is visible both on screen and in the object after the run. One
 * test goes through the installed runner, the others call the dialog's function directly. The
 * reset scripts share their first two steps and differ in the answer and the last check.
 */
#include "bg/ui/dicestatsdialog.h"

#include <array>
#include <string>

#include <gtest/gtest.h>

#include "bg/records/dicestats.h"
#include "common/staticgraph.h"
#include "platform/window.h"
#include "resources/dialogs_analysis.h"
#include "resources/dialogs_common.h"
#include "tests/bg/dialogscript.h"

namespace {

using dialogtest::Click;
using dialogtest::Script;
using dialogtest::TextOf;
using platform::Dialog;

// Player 1 rolled two 6-6, a 1-1 and a 3-2; player 2 one 4-4.
class DiceStatsDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterCommonDialogTemplates();
        RegisterAnalysisDialogTemplates();
        ASSERT_TRUE(parent.Create());
        // The first argument picks the player, false for player 1 and true for player 2.
        stats.AddRoll(false, 6, 6);
        stats.AddRoll(false, 6, 6);
        stats.AddRoll(false, 1, 1);
        stats.AddRoll(false, 3, 2);
        stats.AddRoll(true, 4, 4);
    }
    // The runner is set outside the fixture by InstallDiceStatsDialog, so it is taken out again
    // after a test and does not carry over to the next one.
    void TearDown() override { SetDiceStatsDialogRunner(nullptr); }

    static DiceStatsDialog& Stats(Dialog& dialog) { return dynamic_cast<DiceStatsDialog&>(dialog); }

    // Reset, then the question answered with Yes (1) or No (2).
    static std::vector<dialogtest::Step> ResetAnswered(int answer, dialogtest::Step check)
    {
        return {[](Dialog& dialog) { Click(dialog, DiceStatsDialog::kResetId); },
                [answer](Dialog& question) {
                    EXPECT_EQ(question.GetResourceId(), kYesNoDialogId);
                    EXPECT_EQ(question.GetCaption(), "Reset dice stats");
                    EXPECT_EQ(TextOf(question, 220), "Sure you want to clear existing dice stats");
                    Click(question, answer);
                },
                std::move(check)};
    }

    platform::Window parent;
    DiceStats stats;
};

TEST_F(DiceStatsDialogTest, ShowsTheSeedTheSummariesAndEachPlayersDoubles)
{
    // RunDiceStatsDialog below goes through the runner, so the dialog has to be installed first.
    InstallDiceStatsDialog();
    // The seed lies above 2147483647, the largest signed 32-bit value, so it checks that large
    // seeds come through the dialog unchanged.
    const std::string expected = DiceStatsText(stats, "Ann", "Bob", 4000000000u);
    Script script(parent, {[&](Dialog& dialog) {
                      EXPECT_EQ(dialog.GetResourceId(), kDiceStatsDialogId);
                      EXPECT_EQ(dialog.GetCaption(), "Dice Analysis");
                      EXPECT_EQ(TextOf(dialog, 220), expected);
                      // Entry d - 1 counts the rolls of d-d: the 1-1 gives entry 0 a 1 and the two
                      // 6-6 give entry 5 a 2, while the 3-2 is no double and appears nowhere.
                      EXPECT_EQ(Stats(dialog).Doubles(0), (std::array<int32_t, 6>{1, 0, 0, 0, 0, 2}));
                      EXPECT_EQ(Stats(dialog).Doubles(1), (std::array<int32_t, 6>{0, 0, 0, 1, 0, 0}));
                      // The charts are scaled separately, by each player's highest count: 2 for
                      // the first, 1 for the second.
                      EXPECT_EQ(Stats(dialog).GetChart(0)->GetMaximum(), 2);
                      EXPECT_EQ(Stats(dialog).GetChart(1)->GetMaximum(), 1);
                      EXPECT_EQ(Stats(dialog).GetChart(0)->GetCount(), 6);
                      EXPECT_STREQ(Stats(dialog).GetChart(0)->labels[5], "6");
                      dialog.PressEnter();
                  }});
    RunDiceStatsDialog(stats, &parent, "Ann", "Bob", nullptr, 4000000000u);
}

TEST_F(DiceStatsDialogTest, ResetAnsweredNoLeavesEverythingAsItWas)
{
    // Saved before the run, so that the comparison afterwards covers the recorded counts and not
    // just what the dialog displays.
    const std::string player1 = stats.SavePlayer1();
    const std::string player2 = stats.SavePlayer2();
    const std::string text = DiceStatsText(stats, "Ann", "Bob", 7);
    Script script(parent, ResetAnswered(2, [&](Dialog& dialog) {
                      EXPECT_EQ(TextOf(dialog, 220), text);
                      EXPECT_EQ(Stats(dialog).Doubles(0)[5], 2);
                      dialog.PressEnter();
                  }));
    ShowDiceStatsDialog(stats, &parent, "Ann", "Bob", nullptr, 7);
    EXPECT_EQ(stats.SavePlayer1(), player1);
    EXPECT_EQ(stats.SavePlayer2(), player2);
}

TEST_F(DiceStatsDialogTest, ResetAnsweredYesClearsBothPlayersTextAndCharts)
{
    Script script(parent, ResetAnswered(1, [&](Dialog& dialog) {
                      EXPECT_EQ(TextOf(dialog, 220),
                                "Dice seed this game: 7\n\nAnn\nNo dice have been rolled."
                                "\n\nBob\nNo dice have been rolled.");
                      // After the reset the charts keep their six entries, with the counts at
                      // zero, instead of becoming empty.
                      for (int player = 0; player < 2; ++player) {
                          EXPECT_EQ(Stats(dialog).Doubles(player), (std::array<int32_t, 6>{}));
                          EXPECT_EQ(Stats(dialog).GetChart(player)->GetCount(), 6);
                      }
                      dialog.PressEscape();
                  }));
    ShowDiceStatsDialog(stats, &parent, "Ann", "Bob", nullptr, 7);
    EXPECT_EQ(stats.Player1().Total(), 0);
    EXPECT_EQ(stats.Player2().Total(), 0);
    // The cleared record has to save exactly like one newly made, which covers more than the total
    // of zero.
    EXPECT_EQ(stats.SavePlayer1(), DiceRollCounts().SaveText());
}

} // namespace
