/*
 * Covers the offer of a doubled cube from three entries: the dialog's own run function, OfferCube,
 * which words the question from the cube and decides on the beaver button, and the prompt object
 * that asks through the same dialog. Steps scripted beforehand press a button while the modal
 * dialog is open, and the returned CubeResponse is checked afterwards. The button's presence is
 * read from the dialog's template, since the offers with and without it use two different
 * templates.
 */
#include "bg/ui/cubeofferdialog.h"

#include <gtest/gtest.h>

#include "platform/dialogtemplate.h"
#include "platform/window.h"
#include "resources/dialogs_game.h"
#include "tests/bg/dialogscript.h"

namespace {

using dialogtest::Click;
using dialogtest::Script;
using dialogtest::TextOf;
using platform::Dialog;

class CubeOfferDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterGameDialogTemplates();
        ASSERT_TRUE(parent.Create());
        parent.Show();
    }

    // The cube doubled from the centre up to the value.
    static void Raise(Cube& cube, int32_t value)
    {
        // The players take turns because whoever accepts a double owns the cube and is the next to
        // double. Reaching 16 takes four turns, 1, 2, 4, 8, 16, by players 0, 1, 0, 1; for a value
        // of 1 the loop does not run and the cube stays in the centre.
        for (int32_t doubler = 0; cube.Value() < value; doubler = 1 - doubler)
            ASSERT_TRUE(cube.Double(doubler));
    }

    static bool HasBeaverButton(const Dialog& dialog)
    {
        for (const platform::ControlTemplate& control : dialog.GetTemplate().controls)
            if (control.id == CubeOfferDialog::kBeaverId)
                return true;
        return false;
    }

    platform::Window parent;
};

TEST_F(CubeOfferDialogTest, EachButtonGivesItsAnswer)
{
    // Button 170 appears just with withBeaver set, as the plain template has no such answer.
    // Escape and the close box both count as a pass, so leaving the dialog never accepts the cube.
    const struct
    {
        bool withBeaver;
        int button; // 0 stands for Escape, -1 for the close box
        CubeResponse answer;
    } cases[] = {
        {false, 1, CubeTake}, {false, 2, CubePass}, {true, 1, CubeTake},  {true, 170, CubeBeaver},
        {true, 2, CubePass},  {false, 0, CubePass}, {true, -1, CubePass},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        SCOPED_TRACE(c.withBeaver);
        Script script(parent, {[&](Dialog& dialog) {
                          EXPECT_EQ(dialog.GetResourceId(),
                                    c.withBeaver ? kCubeOfferBeaverDialogId : kCubeOfferDialogId);
                          EXPECT_EQ(TextOf(dialog, 220), "Do you take?");
                          if (c.button == 0)
                              dialog.PressEscape();
                          else if (c.button == -1)
                              dialog.EvClose();
                          else
                              Click(dialog, c.button);
                      }});
        EXPECT_EQ(RunCubeOfferDialog(&parent, nullptr, "Do you take?", c.withBeaver), c.answer);
    }
}

TEST_F(CubeOfferDialogTest, TheBeaverButtonIsOfferedUpToSixteenUnderTheBeaverRule)
{
    // The text names twice the present value: a cube at 16 is offered at 32. That is the last
    // value with the button; at 32, offered at 64, it is gone even under the beaver rule, and
    // without the rule it is absent at 2 as well.
    const struct
    {
        int32_t cubeValue;
        bool beavers;
        bool button;
        const char* text;
    } cases[] = {
        {1, true, true, "Ann offers you the cube at 2\nDo you accept?"},
        {16, true, true, "Ann offers you the cube at 32\nDo you accept?"},
        {32, true, false, "Ann offers you the cube at 64\nDo you accept?"},
        {2, false, false, "Ann offers you the cube at 4\nDo you accept?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cubeValue);
        Cube cube;
        Raise(cube, c.cubeValue);
        // Set inside the script and read after the run, when the dialog is no longer there to be
        // asked.
        bool offered = false;
        Script script(parent, {[&](Dialog& dialog) {
                          offered = HasBeaverButton(dialog);
                          EXPECT_EQ(TextOf(dialog, 220), c.text);
                          // Presses the beaver button where there is one and OK otherwise, so the
                          // answer below has to agree with the button found.
                          Click(dialog, offered ? CubeOfferDialog::kBeaverId : platform::IDOK);
                      }});
        const CubeResponse answer = OfferCube(cube, &parent, "Ann", nullptr, c.beavers);
        EXPECT_EQ(answer, offered ? CubeBeaver : CubeTake);
        EXPECT_EQ(offered, c.button);
    }
}

TEST_F(CubeOfferDialogTest, ThePromptAsksThroughTheDialog)
{
    // The true passed to Ask below selects the template with the beaver button; button 2 then
    // comes back as CubePass through the prompt.
    CubeOfferDialogPrompt prompt(&parent, nullptr);
    Script script(parent, {[&](Dialog& dialog) {
                      EXPECT_TRUE(HasBeaverButton(dialog));
                      Click(dialog, 2);
                  }});
    EXPECT_EQ(prompt.Ask("Bob offers you the cube at 8\nDo you accept?", true), CubePass);
}

TEST_F(CubeOfferDialogTest, ItOpensOverItsParentNeverBeforeTheClientArea)
{
    // A parent smaller than the dialog: the dialog starts at the client area's corner.
    parent.SetClientSize(60, 40);
    platform::Rect outer;
    platform::Point origin = parent.ClientToScreen(platform::Point(0, 0));
    Script script(parent, {[&](Dialog& dialog) {
                      outer = dialog.GetWindowRect();
                      // Taken again while the dialog is open, so both positions belong to the same
                      // moment even if the parent has moved since the first reading.
                      origin = parent.ClientToScreen(platform::Point(0, 0));
                      Click(dialog, 1);
                  }});
    RunCubeOfferDialog(&parent, nullptr, "Do you take?", false);
    EXPECT_EQ(outer.left, origin.x);
    EXPECT_EQ(outer.top, origin.y);
}

} // namespace
