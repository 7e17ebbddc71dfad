/*
 * Opens the match summary with two callbacks, one for browsing and one for saving, and checks that
 * pressing those buttons calls them without closing the dialog. The helpers that build the caption
 * and the text are tested through the dialog and on their own.
 */
#include "bg/ui/matchsummarydialog.h"

#include <gtest/gtest.h>

#include "platform/window.h"
#include "resources/dialogs_game.h"
#include "tests/bg/dialogscript.h"

namespace {

using dialogtest::Click;
using dialogtest::Script;
using dialogtest::TextOf;
using platform::Dialog;

TEST(MatchSummaryDialogTest, BrowseAndSaveKeepTheSummaryOpenAndOkClosesIt)
{
    RegisterGameDialogTemplates();
    platform::Window parent;
    ASSERT_TRUE(parent.Create());
    int browsed = 0;
    int saved = 0;
    const std::string caption = MatchSummaryCaption("Ann", "Bob");
    const std::string text = MatchSummaryText(5, "Ann leads 3-1");
    Script script(parent, {[&](Dialog& dialog) {
                               EXPECT_EQ(dialog.GetResourceId(), kMatchSummaryDialogId);
                               EXPECT_EQ(dialog.GetCaption(), "Ann vs Bob");
                               EXPECT_EQ(TextOf(dialog, 220), "Playing a 5 point match\nAnn leads 3-1");
                               // One browse and two saves, so the counts 1 and 2 also show which
                               // button belongs to which callback. The second step can read them
                               // on the dialog because it is still open.
                               Click(dialog, 170);
                               Click(dialog, 171);
                               Click(dialog, 171);
                           },
                           [&](Dialog& dialog) {
                               EXPECT_EQ(browsed, 1);
                               EXPECT_EQ(saved, 2);
                               dialog.PressEnter();
                           }});
    RunMatchSummaryDialog(&parent, nullptr, caption.c_str(), text.c_str(),
                          {[&] { ++browsed; }, [&] { ++saved; }});
    EXPECT_EQ(browsed, 1);
    EXPECT_EQ(saved, 2);
}

TEST(MatchSummaryDialogTest, MissingNamesAndSummaryReadAsTheUsualMarkers)
{
    // A null string reads as "<void>" and an empty one as "<null>", so the two cases stay
    // distinguishable.
    EXPECT_EQ(MatchSummaryCaption(nullptr, ""), "<void> vs <null>");
    EXPECT_EQ(MatchSummaryText(1, nullptr), "Playing a 1 point match\n<void>");
}

} // namespace
