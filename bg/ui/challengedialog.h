#pragma once

#include <cstdint>
#include <memory>

#include "platform/controls.h"
#include "platform/dialog.h"

class BackgammonChallengeManager;

// "Start Backgammon Challenge": the series in a list, the selected one's summary
// beside it. OK leaves the selected position for the caller; Cancel leaves -1.
class ChooseChallengeDialog : public platform::Dialog
{
public:
    static constexpr int kListId = 200;
    static constexpr int kSummaryId = 210;
    static constexpr int kTextLimit = 400;

    // The manager must outlive the dialog; *chosen is set to -1 at once.
    ChooseChallengeDialog(platform::Window* parent, const BackgammonChallengeManager& manager,
                          int32_t* chosen);
    ~ChooseChallengeDialog() override;

    void SetupWindow() override;
    bool EvCommand(int id, int notifyCode, platform::Window* control) override;
    void CloseWindow(int returnValue = platform::IDOK) override;

    void CmSelChange();

private:
    const BackgammonChallengeManager& manager;
    int32_t* chosen;
    std::unique_ptr<platform::ListBox> list;
    std::unique_ptr<platform::StaticText> summary;
};

// Runs the dialog: the chosen series' position, or -1 when cancelled.
int32_t RunChooseChallengeDialog(platform::Window* parent, const BackgammonChallengeManager& manager);
