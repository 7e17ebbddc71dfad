#pragma once

#include <span>

#include "platform/dialogtemplate.h"

// The templates of the ready-made message, question and text-entry dialogs and of the
// About box.
constexpr int kYesNoDialogId = 602;
constexpr int kMessageDialogId = 613;
constexpr int kTextEntryDialogId = 617;
constexpr int kAboutDialogId = 630;

std::span<const platform::DialogTemplate> CommonDialogTemplates();
// Registers them with the platform (again, when they were replaced).
void RegisterCommonDialogTemplates();
