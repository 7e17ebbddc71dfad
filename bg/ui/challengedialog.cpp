/*
 * Lets the user pick a challenge series and hands its list position back through a caller's
 * integer. SetupWindow fills the list from the manager, and each selection change looks the series
 * up again by position to show its summary. The result starts at -1 and is overwritten in
 * CloseWindow.
 */
#include "bg/ui/challengedialog.h"

#include "bg/play/challenge.h"
#include "common/fellawaydialog.h"
#include "resources/dialogs_analysis.h"

ChooseChallengeDialog::ChooseChallengeDialog(platform::Window* parent,
                                             const BackgammonChallengeManager& manager, int32_t* chosen)
    : platform::Dialog(parent, kChooseChallengeDialogId), manager(manager), chosen(chosen)
{
    *chosen = -1;
    list = std::make_unique<platform::ListBox>(this, kListId);
    summary = std::make_unique<platform::StaticText>(this, kSummaryId, kTextLimit);
}

ChooseChallengeDialog::~ChooseChallengeDialog() = default;

void ChooseChallengeDialog::SetupWindow()
{
    platform::Dialog::SetupWindow();
    ::CentreOverParent(*this);
    Post([this] { ::CentreOverParent(*this); });
    // The list position is later passed to Nth, so the names must go in by ascending i.
    for (int32_t i = 0; i < BackgammonChallengeManager::kSeriesCount; ++i)
        if (const BackgammonChallenge* const series = manager.Nth(i))
            list->AddString(series->GetName());
    list->SetSelIndex(0);
    // Shows the first series' summary at once, without waiting for a selection notification.
    CmSelChange();
}

bool ChooseChallengeDialog::EvCommand(int id, int notifyCode, platform::Window* control)
{
    if (id == kListId) {
        if (notifyCode == platform::kListSelChange)
            CmSelChange();
        return true;
    }
    return platform::Dialog::EvCommand(id, notifyCode, control);
}

void ChooseChallengeDialog::CmSelChange()
{
    // A position with no series gives null, which clears the summary.
    const BackgammonChallenge* const series = manager.Nth(list->GetSelIndex());
    summary->SetText(series ? series->Summary() : std::string());
}

void ChooseChallengeDialog::CloseWindow(int returnValue)
{
    *chosen = list->GetSelIndex();
    platform::Dialog::CloseWindow(returnValue);
}

int32_t RunChooseChallengeDialog(platform::Window* parent, const BackgammonChallengeManager& manager)
{
    EnsureAnalysisDialogTemplate(kChooseChallengeDialogId);
    int32_t chosen = -1;
    ChooseChallengeDialog dialog(parent, manager, &chosen);
    dialog.Execute();
    return chosen;
}
