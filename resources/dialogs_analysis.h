#pragma once

#include <span>

#include "platform/dialogtemplate.h"

// The templates of the analysis dialogs: board and cube analysis, the game and match
// browsers, the game summary, the dice analysis and the choice of a challenge.
constexpr int kBoardAnalysisDialogId = 604;
constexpr int kCubeAnalysisDialogId = 605;
constexpr int kBrowseGameDialogId = 606;
constexpr int kBrowseMatchDialogId = 611;
constexpr int kGameSummaryDialogId = 616;
constexpr int kDiceStatsDialogId = 634;
constexpr int kChooseChallengeDialogId = 635;

std::span<const platform::DialogTemplate> AnalysisDialogTemplates();
// Registers them with the platform (again, when they were replaced).
void RegisterAnalysisDialogTemplates();
// Registers them unless the dialog's template is already there.
void EnsureAnalysisDialogTemplate(int id);
