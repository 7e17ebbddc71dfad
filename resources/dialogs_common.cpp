/*
 * Holds the layouts of four small general dialogs and registers them together from one table. In
 * all four, 150 is the picture, 220 the text and 1 the confirming button, so code that fills these
 * controls can use the same ids for each.
 */
#include "resources/dialogs_common.h"

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;

namespace {

// Picture on the left, the text beside it, the buttons in a row at the bottom. The
// captions come from the callers.
constexpr ControlTemplate kYesNoControls[] = {
    {150, ControlKind::Custom, nullptr, 8, 10, 32, 32},
    {220, ControlKind::Static, nullptr, 48, 8, 117, 60, platform::kCenter},
    {1, ControlKind::DefPushButton, "Yes", 36, 78, 44, 14},
    {2, ControlKind::PushButton, "No", 93, 78, 44, 14},
};

// OK is a plain push button here, not a default one as in the text entry. It is centred: 64 + 22 =
// 86, half of the width 173.
constexpr ControlTemplate kMessageControls[] = {
    {150, ControlKind::Custom, nullptr, 8, 10, 32, 32},
    {220, ControlKind::Static, nullptr, 48, 8, 117, 60, platform::kCenter},
    {1, ControlKind::PushButton, "OK", 64, 76, 44, 14},
};

// The edit field lines up with the text above it, and kAutoHScroll lets an entry run on past its
// 169 units.
constexpr ControlTemplate kTextEntryControls[] = {
    {150, ControlKind::Custom, nullptr, 8, 10, 32, 32},
    {220, ControlKind::Static, nullptr, 48, 8, 169, 40, platform::kCenter},
    {180, ControlKind::Edit, nullptr, 48, 54, 169, 12, platform::kAutoHScroll | platform::kBorder},
    {1, ControlKind::DefPushButton, "OK", 90, 84, 44, 14},
};

// The maker's mark at its own size (100 x 75 pixels) beside the framed text.
constexpr ControlTemplate kAboutControls[] = {
    {-1, ControlKind::Frame, nullptr, 78, 4, 152, 80},
    {150, ControlKind::Custom, nullptr, 6, 8, 67, 47},
    {220, ControlKind::Static, nullptr, 82, 8, 144, 72, platform::kCenter},
    {1, ControlKind::PushButton, "OK", 96, 92, 44, 14},
};

// The heights must stay below the button rows: the message's OK ends at 76 + 14 = 90 of 98 units.
constexpr DialogTemplate kTemplates[] = {
    {kYesNoDialogId, nullptr, 173, 100, "MS Sans Serif", 8, kYesNoControls},
    {kMessageDialogId, nullptr, 173, 98, "MS Sans Serif", 8, kMessageControls},
    {kTextEntryDialogId, nullptr, 225, 108, "MS Sans Serif", 8, kTextEntryControls},
    {kAboutDialogId, nullptr, 236, 112, "MS Sans Serif", 8, kAboutControls},
};

} // namespace

std::span<const DialogTemplate> CommonDialogTemplates()
{
    return kTemplates;
}

void RegisterCommonDialogTemplates()
{
    platform::RegisterDialogTemplates(kTemplates);
}
