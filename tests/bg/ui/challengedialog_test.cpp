/*
 * Checks the choice of a challenge series at two levels: straight through the dialog's run
 * function, which gives the index picked or -1, and through the manager, which asks its host and
 * turns the index into a series. The host here opens the real dialog, so the second path covers
 * manager, host and dialog together. Selections are made either by setting the list and sending
 * its notification by hand or by real Qt mouse and key events.
 */
#include "bg/ui/challengedialog.h"

#include <string>

#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "bg/play/challenge.h"
#include "platform/controls.h"
#include "platform/qt/controls_qt.h"
#include "platform/window.h"
#include "resources/dialogs_analysis.h"
#include "tests/bg/dialogscript.h"

namespace {

using dialogtest::Click;
using dialogtest::Script;
using dialogtest::TextOf;
using platform::Dialog;

// The shell's part of the challenges, with the choice made by the dialog.
class DialogHost : public ChallengeHost
{
public:
    std::string TempFolder() const override { return testing::TempDir(); }
    int32_t ChooseChallenge(platform::Window* parent, const BackgammonChallengeManager& manager) override
    {
        // Hands the dialog's result on unchanged, so -1 reaches the manager as a cancelled choice.
        return RunChooseChallengeDialog(parent, manager);
    }
};

class ChooseChallengeDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterAnalysisDialogTemplates();
        ASSERT_TRUE(parent.Create());
    }

    static platform::ListControl& List(Dialog& dialog)
    {
        // Throws std::bad_cast if the control is not a list; the id must exist in the dialog, as
        // the pointer is dereferenced unchecked.
        return dynamic_cast<platform::ListControl&>(*dialog.GetControl(ChooseChallengeDialog::kListId));
    }
    // The user picks the entry: the list notifies the dialog.
    static void Select(Dialog& dialog, int index)
    {
        // The selection is set before the notification goes out, so that a handler reading the
        // list finds the new entry.
        List(dialog).SetSelIndex(index);
        dialog.Notify(ChooseChallengeDialog::kListId, platform::kListSelChange, nullptr);
    }

    platform::Window parent;
    DialogHost host;
    // Holds the host's address, so it is declared after the host: members are built in order and
    // destroyed in reverse.
    BackgammonChallengeManager manager{&host};
};

TEST_F(ChooseChallengeDialogTest, ListsTheSeriesAndShowsTheSelectedOnesSummary)
{
    Script script(
        parent, {[&](Dialog& dialog) {
            EXPECT_EQ(dialog.GetCaption(), "Start Backgammon Challenge");
            ASSERT_EQ(List(dialog).GetCount(), 5);
            const char* const names[] = {"Beginner", "Hypergammon", "Novice", "Intermediate", "Advanced"};
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(List(dialog).GetString(i), names[i]);
            // The first series is selected, and its summary shown, before the user has touched the
            // list.
            EXPECT_EQ(List(dialog).GetSelIndex(), 0);
            EXPECT_EQ(TextOf(dialog, 210), manager.Nth(0)->Summary());
            Select(dialog, 2);
            EXPECT_EQ(TextOf(dialog, 210), "Novice Challenge  of 8 matches.");
            // The summary is not looked at again here; the run's result of 3 shows that the last
            // selection counts.
            Select(dialog, 3);
            dialog.PressEnter();
        }});
    EXPECT_EQ(RunChooseChallengeDialog(&parent, manager), 3);
}

// The series picked with the mouse or the keys shows its own summary.
TEST_F(ChooseChallengeDialogTest, TheSummaryFollowsTheMouseAndTheKeys)
{
    // Kept outside the script so that they can be compared once the dialog has closed.
    std::string clicked, keyed;
    Script script(parent, {[&](Dialog& dialog) {
                      // Reaches the Qt widget beneath the control. Unlike Select, nothing is
                      // notified by hand here, so the summary changes only if the widget's own
                      // events reach the dialog.
                      auto* list = static_cast<QListWidget*>(List(dialog).Impl().widget.data());
                      // The click goes to the viewport because visualItemRect gives its rectangle
                      // in viewport coordinates. It picks row 2, and Key_Down then moves to row 3,
                      // the index the run returns.
                      QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                                        list->visualItemRect(list->item(2)).center());
                      clicked = TextOf(dialog, 210);
                      QTest::keyClick(list, Qt::Key_Down);
                      keyed = TextOf(dialog, 210);
                      dialog.PressEnter();
                  }});
    EXPECT_EQ(RunChooseChallengeDialog(&parent, manager), 3);
    EXPECT_EQ(clicked, "Novice Challenge  of 8 matches.");
    EXPECT_EQ(keyed, manager.Nth(3)->Summary());
}

TEST_F(ChooseChallengeDialogTest, CancelAndEscapeChooseNothing)
{
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        Script script(parent, {[&](Dialog& dialog) {
                          // An entry other than the first is picked beforehand, so -1 shows that a
                          // selection already made is dropped.
                          Select(dialog, 4);
                          if (escape)
                              dialog.PressEscape();
                          else
                              Click(dialog, platform::IDCANCEL);
                      }});
        EXPECT_EQ(RunChooseChallengeDialog(&parent, manager), -1);
    }
}

TEST_F(ChooseChallengeDialogTest, TheSeriesChosenBecomesTheManagersCurrentOne)
{
    // One script serves two runs of the dialog: the first step answers the first ChooseChallenge
    // with OK, the second step cancels the next.
    Script script(parent, {[&](Dialog& dialog) {
                               Select(dialog, 1);
                               Click(dialog, platform::IDOK);
                           },
                           [&](Dialog& dialog) { Click(dialog, platform::IDCANCEL); }});
    EXPECT_EQ(manager.ChooseChallenge(&parent), manager.Nth(1));
    EXPECT_EQ(manager.Current(), manager.Nth(1));
    EXPECT_EQ(manager.ChooseChallenge(&parent), nullptr);
    EXPECT_EQ(manager.Current(), manager.Nth(1)) << "a cancelled choice changes nothing";
}

} // namespace
