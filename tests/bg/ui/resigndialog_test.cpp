/*
 * Checks which kind of loss the resign dialog reports. The radios 130 to 132 choose the kind, but
 * a choice counts only when button 1 confirms it; Cancel and Escape give kResignNone whatever was
 * chosen. Most of this goes through RunResignDialog with scripted clicks, while the last test
 * builds the dialog itself to call its selection methods directly.
 */
#include "bg/ui/resigndialog.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/window.h"
#include "resources/dialogs_common.h"
#include "resources/dialogs_game.h"
#include "tests/bg/dialogscript.h"

namespace {

using dialogtest::Click;
using dialogtest::Script;
using dialogtest::TextOf;
using platform::Dialog;

class ResignDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterGameDialogTemplates();
        ASSERT_TRUE(parent.Create());
        parent.Show();
    }

    platform::Window parent;
};

// A free function, so that it can be stored as a step as it stands.
void PressEscape(Dialog& dialog)
{
    dialog.PressEscape();
}

TEST_F(ResignDialogTest, OnlyResignConcedesTheChosenKind)
{
    // The clicks run in order: 132, 130, 1 picks backgammon, goes back to the plain game and
    // confirms, so the last radio wins. The close box, -1, does not end the dialog, which is why
    // its row needs the 0 after it.
    const struct
    {
        const char* name;
        std::vector<int> clicks; // 0 stands for Escape
        int32_t kind;
    } cases[] = {
        {"resign at once", {1}, BgResignDialog::kConcedeGame},
        {"gammon", {131, 1}, BgResignDialog::kConcedeGammon},
        {"backgammon", {132, 1}, BgResignDialog::kConcedeBackgammon},
        {"back to the game", {132, 130, 1}, BgResignDialog::kConcedeGame},
        {"backgammon, then Cancel", {132, 170}, BgResignDialog::kResignNone},
        {"Escape at once", {0}, BgResignDialog::kResignNone},
        {"gammon, then Escape", {131, 0}, BgResignDialog::kResignNone},
        {"close box", {-1, 0}, BgResignDialog::kResignNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<dialogtest::Step> steps;
        // One step is made for each click, and the id is captured by value because the steps run
        // after the loop variable is gone.
        for (int id : c.clicks) {
            if (id == 0)
                steps.push_back(PressEscape);
            else if (id == -1)
                // Swallowed by the dialog family; the dialog stays for the next step.
                steps.push_back([](Dialog& dialog) { dialog.EvClose(); });
            else
                steps.push_back([id](Dialog& dialog) { Click(dialog, id); });
        }
        Script script(parent, steps);
        EXPECT_EQ(RunResignDialog(&parent, nullptr, 1), c.kind);
    }
}

TEST_F(ResignDialogTest, TheQuestionNamesTheCubeUnlessItIsAtOne)
{
    const struct
    {
        int32_t cube;
        const char* question;
    } cases[] = {{1, "Sure you want to resign?"},
                 {2, "Sure you want to resign with the cube at 2?"},
                 {64, "Sure you want to resign with the cube at 64?"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cube);
        Script script(parent, {[&](Dialog& dialog) {
                          EXPECT_EQ(dialog.GetResourceId(), kResignDialogId);
                          EXPECT_EQ(dialog.GetCaption(), "Resign game");
                          EXPECT_EQ(TextOf(dialog, 220), c.question);
                          // The plain game is checked at the start, which is why confirming at
                          // once gives kConcedeGame.
                          EXPECT_EQ(dialogtest::CheckOf(dialog, 130), platform::kChecked);
                          Click(dialog, 170);
                      }});
        EXPECT_EQ(RunResignDialog(&parent, nullptr, c.cube), BgResignDialog::kResignNone);
    }
}

TEST_F(ResignDialogTest, SelectOptionChoosesTheKindAndClearOptionsUnchecksTheRadios)
{
    DialogDescription description;
    // Starts at a value other than 0, so that the check after construction shows the dialog's
    // constructor resets it.
    description.value = 99;
    BgResignDialog dialog(&parent, kResignDialogId, &description);
    EXPECT_EQ(description.value, 0);
    // The script is attached to the dialog itself, which exists before it is executed, so the step
    // can use the local object and not its argument.
    Script script(dialog, {[&](Dialog&) {
                      // SelectOption changes the kind without touching the radios: 2 gives
                      // backgammon while 130 stays checked.
                      dialog.SelectOption(2);
                      EXPECT_EQ(dialog.GetKind(), BgResignDialog::kConcedeBackgammon);
                      // The radios are left as they are.
                      EXPECT_EQ(dialogtest::CheckOf(dialog, 130), platform::kChecked);
                      // A number outside the known kinds is ignored and the earlier choice stays.
                      dialog.SelectOption(7);
                      EXPECT_EQ(dialog.GetKind(), BgResignDialog::kConcedeBackgammon);
                      // Clears the three radios, including 130, which had been checked since the
                      // dialog opened.
                      dialog.ClearOptions();
                      for (int id : {130, 131, 132})
                          EXPECT_EQ(dialogtest::CheckOf(dialog, id), platform::kUnchecked) << id;
                      Click(dialog, 1);
                  }});
    EXPECT_EQ(dialog.Execute(), platform::IDOK);
}

} // namespace
