/*
 * The layouts of seven analysis dialogs are held as constant tables and handed to the platform,
 * which finds them by dialog id. Each dialog has an array of controls, and kTemplates joins it to
 * an id, a title, a size and a font. The layouts have to be registered before the platform can
 * find them; EnsureAnalysisDialogTemplate does this on demand, and RegisterAnalysisDialogTemplates
 * does it unconditionally. The tables have static storage, so pointers into them stay valid until
 * the program ends.
 */
#include "resources/dialogs_analysis.h"

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;

namespace {

// Shared by the text fields of the board, cube and game dialogs, so that they keep the same look.
constexpr uint32_t kFramedText = platform::kCenter | platform::kSunken;

// The position's text above a preview of 300 x 152 pixels.
constexpr ControlTemplate kBoardAnalysisControls[] = {
    {220, ControlKind::Static, nullptr, 6, 6, 208, 70, kFramedText},
    {240, ControlKind::Custom, nullptr, 10, 82, 200, 94},
    {1, ControlKind::DefPushButton, "OK", 88, 182, 44, 14},
};

// Entry for entry the same as the board analysis, control ids included. The preview's pixel size
// follows from dialog units with this font, where 4 units across are 6 pixels and 8 units down are
// 13: 200 * 6 / 4 = 300, and 94 * 13 / 8 = 152 after rounding down.
constexpr ControlTemplate kCubeAnalysisControls[] = {
    {220, ControlKind::Static, nullptr, 6, 6, 208, 70, kFramedText},
    {240, ControlKind::Custom, nullptr, 10, 82, 200, 94},
    {1, ControlKind::DefPushButton, "OK", 88, 182, 44, 14},
};

// Text, preview and comment above the steps through the record.
constexpr ControlTemplate kBrowseGameControls[] = {
    {220, ControlKind::Static, nullptr, 6, 6, 208, 46, kFramedText},
    {240, ControlKind::Custom, nullptr, 10, 56, 200, 94},
    {180, ControlKind::Edit, nullptr, 6, 154, 208, 36,
     platform::kMultiLine | platform::kWantReturn | platform::kBorder | platform::kVScroll},
    {170, ControlKind::PushButton, "|<", 6, 196, 24, 14},
    {171, ControlKind::PushButton, "<<", 32, 196, 24, 14},
    {172, ControlKind::PushButton, "<", 58, 196, 24, 14},
    {173, ControlKind::PushButton, ">", 84, 196, 24, 14},
    {174, ControlKind::PushButton, ">>", 110, 196, 24, 14},
    {175, ControlKind::PushButton, ">|", 136, 196, 24, 14},
    {176, ControlKind::PushButton, "Play from here", 164, 196, 54, 14},
    {1, ControlKind::DefPushButton, "OK", 88, 216, 44, 14},
};

// The chart grows right and down by its bands, up to the frame's other controls.
constexpr ControlTemplate kBrowseMatchControls[] = {
    {220, ControlKind::Static, nullptr, 6, 6, 208, 40, platform::kCenter},
    {-1, ControlKind::Frame, nullptr, 6, 50, 208, 96},
    {230, ControlKind::Custom, nullptr, 12, 56, 168, 56},
    {221, ControlKind::Static, nullptr, 6, 150, 208, 30, platform::kCenter | platform::kBorder},
    {170, ControlKind::PushButton, "|<", 6, 186, 24, 14},
    {171, ControlKind::PushButton, "<", 34, 186, 24, 14},
    {172, ControlKind::PushButton, ">", 62, 186, 24, 14},
    {173, ControlKind::PushButton, ">|", 90, 186, 24, 14},
    {174, ControlKind::PushButton, "Review", 120, 186, 40, 14},
    {1, ControlKind::DefPushButton, "OK", 170, 186, 44, 14},
};

// The text has id 220 and the chart 230, as in the match browser. The chart ends at 50 + 44 = 94
// and the button starts at 126, which leaves 32 units free between them.
constexpr ControlTemplate kGameSummaryControls[] = {
    {220, ControlKind::Static, nullptr, 6, 6, 208, 40, platform::kCenter},
    {230, ControlKind::Custom, nullptr, 6, 50, 180, 44},
    {1, ControlKind::DefPushButton, "OK", 88, 126, 44, 14},
};

// The summary on top, each player's doubles in a chart below it.
constexpr ControlTemplate kDiceStatsControls[] = {
    {220, ControlKind::Static, nullptr, 6, 6, 248, 84, platform::kCenter},
    {221, ControlKind::Static, "Distribution of Doubles", 6, 94, 248, 10, platform::kCenter},
    {300, ControlKind::Custom, nullptr, 6, 108, 96, 50},
    {301, ControlKind::Custom, nullptr, 134, 108, 96, 50},
    {271, ControlKind::PushButton, "Reset", 60, 190, 50, 14},
    {1, ControlKind::DefPushButton, "OK", 150, 190, 50, 14},
};

// Controls with id -1 are labels and boxes that share that number, so they cannot be told apart by
// id. The list (200) and the text beside it (210) have ids of their own. OK and Cancel use 1 and
// 2, the usual Windows ids for them.
constexpr ControlTemplate kChooseChallengeControls[] = {
    {-1, ControlKind::GroupBox, "Choose a Backgammon Challenge:", 6, 4, 208, 100},
    {-1, ControlKind::Static, "Challenge:", 14, 18, 60, 10},
    {200, ControlKind::ListBox, nullptr, 14, 30, 80, 68, platform::kVScroll},
    {210, ControlKind::Static, nullptr, 100, 30, 106, 68},
    {1, ControlKind::DefPushButton, "OK", 50, 110, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 120, 110, 50, 14},
};

// A dialog takes part in registration only through its row here. Each height is the bottom of the
// lowest button plus 6 units, for example 182 + 14 + 6 = 202 for the board analysis, so moving a
// button down means raising the height as well. A null title leaves the caption out of the
// template.
constexpr DialogTemplate kTemplates[] = {
    {kBoardAnalysisDialogId, nullptr, 220, 202, "MS Sans Serif", 8, kBoardAnalysisControls},
    {kCubeAnalysisDialogId, "Cube analysis", 220, 202, "MS Sans Serif", 8, kCubeAnalysisControls},
    {kBrowseGameDialogId, nullptr, 220, 236, "MS Sans Serif", 8, kBrowseGameControls},
    {kBrowseMatchDialogId, nullptr, 220, 206, "MS Sans Serif", 8, kBrowseMatchControls},
    {kGameSummaryDialogId, nullptr, 220, 146, "MS Sans Serif", 8, kGameSummaryControls},
    {kDiceStatsDialogId, "Dice Analysis", 260, 210, "MS Sans Serif", 8, kDiceStatsControls},
    {kChooseChallengeDialogId, "Start Backgammon Challenge", 220, 130, "MS Sans Serif", 8,
     kChooseChallengeControls},
};

} // namespace

std::span<const DialogTemplate> AnalysisDialogTemplates()
{
    return kTemplates;
}

// Passes the whole table in one call without looking at what is registered already.
void RegisterAnalysisDialogTemplates()
{
    platform::RegisterDialogTemplates(kTemplates);
}

void EnsureAnalysisDialogTemplate(int id)
{
    // Only the given id is looked up, but a miss registers all seven templates. An id that is not
    // in kTemplates is still missing afterwards, and a template already present under the id is
    // left as it is.
    if (platform::FindDialogTemplate(id) == nullptr)
        RegisterAnalysisDialogTemplates();
}
