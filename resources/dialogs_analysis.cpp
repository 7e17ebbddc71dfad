/*
 * Lays out seven dialogs as constant tables and hands them to the platform's template registry.
 * Each control array is named by one row of kTemplates, and the functions at the end pass on that
 * whole table, never a single dialog. Control ids have a meaning only within their own dialog: 172
 * is "<" in the game browser but ">" in the match browser, and 174 is ">>" in one and "Review" in
 * the other.
 */
#include "resources/dialogs_analysis.h"

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;

namespace {

// Analysis texts are centred; one that needs more lines than its place scrolls.
constexpr uint32_t kAnalysisText = platform::kCenter | platform::kVScroll;
// The sunken edge marks the text that stands above a board preview; the summaries use
// kAnalysisText without it.
constexpr uint32_t kFramedText = kAnalysisText | platform::kSunken;

// The position's text, room for eleven lines, above a preview of 300 x 152 pixels.
constexpr ControlTemplate kBoardAnalysisControls[] = {
    {220, ControlKind::Static, nullptr, 6, 6, 248, 94, kFramedText},
    {240, ControlKind::Custom, nullptr, 30, 106, 200, 94},
    {1, ControlKind::DefPushButton, "OK", 108, 206, 44, 14},
};

// Same ids and places as the board analysis, so a change to one layout must be repeated in the
// other to keep them alike. Sizes are dialog units: at 6 x 13 pixels a character, 200 x 94 units
// give 300 x 152 pixels.
constexpr ControlTemplate kCubeAnalysisControls[] = {
    {220, ControlKind::Static, nullptr, 6, 6, 248, 94, kFramedText},
    {240, ControlKind::Custom, nullptr, 30, 106, 200, 94},
    {1, ControlKind::DefPushButton, "OK", 108, 206, 44, 14},
};

// Text, preview and comment above the steps through the record.
constexpr ControlTemplate kBrowseGameControls[] = {
    {220, ControlKind::Static, nullptr, 6, 6, 248, 94, kFramedText},
    {240, ControlKind::Custom, nullptr, 30, 104, 200, 94},
    {180, ControlKind::Edit, nullptr, 6, 202, 248, 30,
     platform::kMultiLine | platform::kWantReturn | platform::kBorder | platform::kVScroll},
    {170, ControlKind::PushButton, "|<", 6, 238, 28, 14},
    {171, ControlKind::PushButton, "<<", 36, 238, 28, 14},
    {172, ControlKind::PushButton, "<", 66, 238, 28, 14},
    {173, ControlKind::PushButton, ">", 96, 238, 28, 14},
    {174, ControlKind::PushButton, ">>", 126, 238, 28, 14},
    {175, ControlKind::PushButton, ">|", 156, 238, 28, 14},
    {176, ControlKind::PushButton, "Play from here", 194, 238, 60, 14},
    {1, ControlKind::DefPushButton, "OK", 108, 258, 44, 14},
};

// The game's summary of both players, room for twelve lines; the chart grows right and
// down by its bands, up to the frame's other controls.
constexpr ControlTemplate kBrowseMatchControls[] = {
    {220, ControlKind::Static, nullptr, 6, 6, 248, 98, kAnalysisText},
    {-1, ControlKind::Frame, nullptr, 6, 108, 248, 96},
    {230, ControlKind::Custom, nullptr, 12, 114, 208, 56},
    {221, ControlKind::Static, nullptr, 6, 208, 248, 30, kAnalysisText | platform::kBorder},
    {170, ControlKind::PushButton, "|<", 6, 244, 28, 14},
    {171, ControlKind::PushButton, "<", 38, 244, 28, 14},
    {172, ControlKind::PushButton, ">", 70, 244, 28, 14},
    {173, ControlKind::PushButton, ">|", 102, 244, 28, 14},
    {174, ControlKind::PushButton, "Review", 140, 244, 50, 14},
    {1, ControlKind::DefPushButton, "OK", 210, 244, 44, 14},
};

// The chart ends at 108 + 44 = 152 and the button starts at 178, which leaves 26 units free
// between them.
constexpr ControlTemplate kGameSummaryControls[] = {
    {220, ControlKind::Static, nullptr, 6, 6, 248, 98, kAnalysisText},
    {230, ControlKind::Custom, nullptr, 6, 108, 220, 44},
    {1, ControlKind::DefPushButton, "OK", 108, 178, 44, 14},
};

// The summary on top, each player's doubles in a chart below it.
constexpr ControlTemplate kDiceStatsControls[] = {
    {220, ControlKind::Static, nullptr, 6, 6, 248, 84, kAnalysisText},
    {221, ControlKind::Static, "Distribution of Doubles", 6, 94, 248, 10, platform::kCenter},
    {300, ControlKind::Custom, nullptr, 6, 108, 96, 50},
    {301, ControlKind::Custom, nullptr, 134, 108, 96, 50},
    {271, ControlKind::PushButton, "Reset", 60, 190, 50, 14},
    {1, ControlKind::DefPushButton, "OK", 150, 190, 50, 14},
};

// List and description sit side by side inside the group box: the list ends at 14 + 80 = 94, the
// text starts at 100. The box and its label share id -1, so that id cannot tell them apart.
constexpr ControlTemplate kChooseChallengeControls[] = {
    {-1, ControlKind::GroupBox, "Choose a Backgammon Challenge:", 6, 4, 208, 100},
    {-1, ControlKind::Static, "Challenge:", 14, 18, 60, 10},
    {200, ControlKind::ListBox, nullptr, 14, 30, 80, 68, platform::kVScroll},
    {210, ControlKind::Static, nullptr, 100, 30, 106, 68},
    {1, ControlKind::DefPushButton, "OK", 50, 110, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 120, 110, 50, 14},
};

// Each height is the bottom of the lowest button plus 6 units, for example 258 + 14 + 6 = 278 for
// the game browser; moving a button row means changing the height here too. A null caption leaves
// the title out of the template.
constexpr DialogTemplate kTemplates[] = {
    {kBoardAnalysisDialogId, nullptr, 260, 226, "MS Sans Serif", 8, kBoardAnalysisControls},
    {kCubeAnalysisDialogId, "Cube analysis", 260, 226, "MS Sans Serif", 8, kCubeAnalysisControls},
    {kBrowseGameDialogId, nullptr, 260, 278, "MS Sans Serif", 8, kBrowseGameControls},
    {kBrowseMatchDialogId, nullptr, 260, 264, "MS Sans Serif", 8, kBrowseMatchControls},
    {kGameSummaryDialogId, nullptr, 260, 198, "MS Sans Serif", 8, kGameSummaryControls},
    {kDiceStatsDialogId, "Dice Analysis", 260, 210, "MS Sans Serif", 8, kDiceStatsControls},
    {kChooseChallengeDialogId, "Start Backgammon Challenge", 220, 130, "MS Sans Serif", 8,
     kChooseChallengeControls},
};

} // namespace

// The span views the constant table itself, so it stays valid for the whole run and nobody has to
// free it.
std::span<const DialogTemplate> AnalysisDialogTemplates()
{
    return kTemplates;
}

void RegisterAnalysisDialogTemplates()
{
    platform::RegisterDialogTemplates(kTemplates);
}

// Looks only for the id asked for and leaves a template already registered under it in place.
void EnsureAnalysisDialogTemplate(int id)
{
    // One miss registers all seven: asking for 604 brings in 605 as well. An id outside this table
    // also registers them, yet gains no template, and the caller is not told.
    if (platform::FindDialogTemplate(id) == nullptr)
        RegisterAnalysisDialogTemplates();
}
