#pragma once

#include <span>

#include "platform/dialogtemplate.h"

// The templates of the game's dialogs: rules, style options, match type and new match,
// resignation, match summary and the cube offer.
constexpr int kStyleDialogId = 608;
constexpr int kMatchTypeDialogId = 609;
constexpr int kResignDialogId = 614;
constexpr int kMatchSummaryDialogId = 615;
constexpr int kNewMatchDialogId = 626;
constexpr int kCubeOfferDialogId = 627;
constexpr int kCubeOfferBeaverDialogId = 632;
constexpr int kRulesDialogId = 633;

std::span<const platform::DialogTemplate> GameDialogTemplates();
// Registers them with the platform (again, when they were replaced).
void RegisterGameDialogTemplates();
