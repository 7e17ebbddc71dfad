/*
 * Lays out eight dialogs as constant tables. Each control array gives the id, kind, caption and
 * rectangle of its controls, and kTemplates ties an array to a dialog id, a caption, a size and a
 * font. The two functions at the end give out that one table, as a view or to the platform's
 * register. The tables have static storage, so a view of them never dangles. Control ids are
 * unique only within a dialog: 110 is "Jacoby rule" in one and "Display point numbers" in another,
 * so an id means nothing without its dialog.
 */
#include "resources/dialogs_game.h"

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;

namespace {

// Shared by the number, seed and name fields, so that they look alike and scroll sideways when the
// text is longer than the field.
constexpr uint32_t kEditStyle = platform::kBorder | platform::kAutoHScroll;

// Options on the left; the preview (200 x 100 pixels) and the start positions on the right.
constexpr ControlTemplate kRulesControls[] = {
    {-1, ControlKind::GroupBox, "Rules", 6, 4, 130, 152},
    {110, ControlKind::CheckBox, "Jacoby rule", 12, 16, 118, 10},
    {111, ControlKind::CheckBox, "Analysis available", 12, 28, 118, 10},
    {112, ControlKind::CheckBox, "Doubling", 12, 40, 118, 10},
    {113, ControlKind::CheckBox, "Beavers allowed", 12, 52, 118, 10},
    {114, ControlKind::CheckBox, "Hints allowed", 12, 64, 118, 10},
    {115, ControlKind::CheckBox, "Crawford rule", 12, 76, 118, 10},
    {116, ControlKind::CheckBox, "Undo allowed", 12, 88, 118, 10},
    {117, ControlKind::CheckBox, "Same dice for both players", 12, 100, 118, 10},
    {118, ControlKind::CheckBox, "Manual dice rolls", 12, 112, 118, 10},
    {119, ControlKind::CheckBox, "Manual random # seed", 12, 124, 118, 10},
    {-1, ControlKind::Static, "Seed:", 12, 140, 24, 10},
    {180, ControlKind::Edit, nullptr, 38, 138, 90, 12, kEditStyle},
    {-1, ControlKind::GroupBox, "Start Position", 142, 4, 152, 152},
    {240, ControlKind::Custom, nullptr, 151, 16, 134, 62},
    {130, ControlKind::RadioButton, "Standard", 150, 86, 68, 10},
    {131, ControlKind::RadioButton, "Mylis", 150, 100, 68, 10},
    {132, ControlKind::RadioButton, "Fayles", 150, 114, 68, 10},
    {133, ControlKind::RadioButton, "Snake", 150, 128, 68, 10},
    {134, ControlKind::RadioButton, "Reverse Snake", 222, 86, 68, 10},
    {135, ControlKind::RadioButton, "Nackgammon", 222, 100, 68, 10},
    {136, ControlKind::RadioButton, "Hypergammon", 222, 114, 68, 10},
    {137, ControlKind::RadioButton, "Longgammon", 222, 128, 68, 10},
    {1, ControlKind::DefPushButton, "OK", 128, 162, 44, 14},
};

// The check boxes 110 to 120 stand 12 units apart from y 16: box 120 is the eleventh, at 16 + 10 *
// 12 = 136, and ends at 146, inside the group box that ends at 156. The preview keeps the id and
// the size it has on the rules page. Its size is in dialog units, which follow the font: with
// characters of 6 x 13 pixels, 134 x 62 units become 201 x 100 pixels.
constexpr ControlTemplate kStyleControls[] = {
    {-1, ControlKind::GroupBox, "Look and Feel", 6, 4, 130, 152},
    {110, ControlKind::CheckBox, "Display point numbers", 12, 16, 118, 10},
    {111, ControlKind::CheckBox, "Reverse orientation", 12, 28, 118, 10},
    {112, ControlKind::CheckBox, "Highlight destination", 12, 40, 118, 10},
    {113, ControlKind::CheckBox, "Auto-move", 12, 52, 118, 10},
    {114, ControlKind::CheckBox, "Sound effects", 12, 64, 118, 10},
    {115, ControlKind::CheckBox, "Animation", 12, 76, 118, 10},
    {116, ControlKind::CheckBox, "Single click to move", 12, 88, 118, 10},
    {117, ControlKind::CheckBox, "Flip board", 12, 100, 118, 10},
    {118, ControlKind::CheckBox, "Highlight default die", 12, 112, 118, 10},
    {119, ControlKind::CheckBox, "Display player names", 12, 124, 118, 10},
    {120, ControlKind::CheckBox, "Dont roll dice when blocked", 12, 136, 118, 10},
    {240, ControlKind::Custom, nullptr, 146, 10, 134, 62},
    {1, ControlKind::DefPushButton, "OK", 164, 142, 44, 14},
    {2, ControlKind::PushButton, "Cancel", 220, 142, 44, 14},
};

// The seven entries before OK are repeated one for one in kNewMatchControls, so a control that is
// moved or renumbered here must change there too. The texts 220 and 210 have no caption and stay
// blank until code fills them, while the match length starts as "9".
constexpr ControlTemplate kMatchTypeControls[] = {
    {-1, ControlKind::GroupBox, "Backgammon match", 6, 4, 208, 100},
    {180, ControlKind::Edit, "9", 14, 18, 24, 12, kEditStyle},
    {-1, ControlKind::Static, "point match", 42, 20, 60, 10},
    {130, ControlKind::RadioButton, "Classic backgammon", 112, 16, 96, 10},
    {131, ControlKind::RadioButton, "Domino backgammon", 112, 28, 96, 10},
    {220, ControlKind::Static, nullptr, 14, 44, 192, 30, platform::kCenter},
    {210, ControlKind::Static, nullptr, 14, 76, 192, 24, platform::kCenter},
    {1, ControlKind::DefPushButton, "OK", 88, 110, 44, 14},
};

// The match page at the same places, and the players below it.
constexpr ControlTemplate kNewMatchControls[] = {
    {-1, ControlKind::GroupBox, "Backgammon match", 6, 4, 208, 100},
    {180, ControlKind::Edit, "9", 14, 18, 24, 12, kEditStyle},
    {-1, ControlKind::Static, "point match", 42, 20, 60, 10},
    {130, ControlKind::RadioButton, "Classic backgammon", 112, 16, 96, 10},
    {131, ControlKind::RadioButton, "Domino backgammon", 112, 28, 96, 10},
    {220, ControlKind::Static, nullptr, 14, 44, 192, 30, platform::kCenter},
    {210, ControlKind::Static, nullptr, 14, 76, 192, 24, platform::kCenter},
    {-1, ControlKind::GroupBox, "Red", 6, 108, 102, 82},
    {-1, ControlKind::Static, "Name:", 12, 122, 28, 10},
    {181, ControlKind::Edit, nullptr, 42, 120, 60, 12, kEditStyle},
    {-1, ControlKind::Static, "Engine:", 12, 138, 28, 10},
    {200, ControlKind::ComboBox, nullptr, 42, 136, 60, 13},
    {132, ControlKind::RadioButton, "Human", 12, 158, 88, 10},
    {133, ControlKind::RadioButton, "Computer", 12, 172, 88, 10},
    {-1, ControlKind::GroupBox, "White", 112, 108, 102, 82},
    {-1, ControlKind::Static, "Name:", 118, 122, 28, 10},
    {182, ControlKind::Edit, nullptr, 148, 120, 60, 12, kEditStyle},
    {-1, ControlKind::Static, "Engine:", 118, 138, 28, 10},
    {201, ControlKind::ComboBox, nullptr, 148, 136, 60, 13},
    {134, ControlKind::RadioButton, "Human", 118, 158, 88, 10},
    {135, ControlKind::RadioButton, "Computer", 118, 172, 88, 10},
    {170, ControlKind::PushButton, "Rules", 20, 198, 50, 14},
    {1, ControlKind::DefPushButton, "OK", 85, 198, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 150, 198, 50, 14},
};

// Cancel has the id 170 here, not the 2 it has on the style and new match pages, so code that
// waits for 2 doesn't see this button. Resign is 1 but a plain push button, so the template marks
// no default. The choices 130 to 132 rise with the stake lost: game, gammon, backgammon.
constexpr ControlTemplate kResignControls[] = {
    {150, ControlKind::Custom, nullptr, 8, 8, 32, 32},
    {220, ControlKind::Static, nullptr, 48, 6, 146, 26, platform::kCenter},
    {-1, ControlKind::GroupBox, "Resignation type", 48, 34, 146, 52},
    {130, ControlKind::RadioButton, "Concede game", 56, 46, 118, 10},
    {131, ControlKind::RadioButton, "Concede gammon", 56, 58, 118, 10},
    {132, ControlKind::RadioButton, "Concede backgammon", 56, 70, 118, 10},
    {1, ControlKind::PushButton, "Resign", 48, 94, 50, 14},
    {170, ControlKind::PushButton, "Cancel", 144, 94, 50, 14},
};

// The text lies 6 units inside the frame on every side: 6 + 6 = 12 for its corner, 208 - 12 = 196
// and 112 - 12 = 100 for its size. A change to the frame needs the same change here. The text has
// a scroll bar for summaries longer than the box.
constexpr ControlTemplate kMatchSummaryControls[] = {
    {-1, ControlKind::Frame, nullptr, 6, 6, 208, 112},
    {220, ControlKind::Static, nullptr, 12, 12, 196, 100, platform::kCenter | platform::kVScroll},
    {170, ControlKind::PushButton, "Browse", 20, 126, 50, 14},
    {1, ControlKind::DefPushButton, "OK", 85, 126, 50, 14},
    {171, ControlKind::PushButton, "Save", 150, 126, 50, 14},
};

// Picture on the left, the offer beside it, the answers at the bottom.
constexpr ControlTemplate kCubeOfferControls[] = {
    {150, ControlKind::Custom, nullptr, 8, 10, 32, 32},
    {220, ControlKind::Static, nullptr, 48, 8, 117, 58, platform::kCenter},
    {1, ControlKind::PushButton, "Accept", 36, 76, 44, 14},
    {2, ControlKind::PushButton, "Resign", 93, 76, 44, 14},
};

// Picture and text are those of kCubeOfferControls. Accept and Resign keep the ids 1 and 2 in
// both, so the answers can be read alike and only 170 is new. The three buttons of 44 units stand
// 52 apart, at 12, 64 and 116, and end at 160 of the 173 units of width.
constexpr ControlTemplate kCubeOfferBeaverControls[] = {
    {150, ControlKind::Custom, nullptr, 8, 10, 32, 32},
    {220, ControlKind::Static, nullptr, 48, 8, 117, 58, platform::kCenter},
    {1, ControlKind::PushButton, "Accept", 12, 76, 44, 14},
    {170, ControlKind::PushButton, "Beaver", 64, 76, 44, 14},
    {2, ControlKind::PushButton, "Resign", 116, 76, 44, 14},
};

// A dialog must have a row here to be returned or registered. The control arrays are passed
// without a count, so adding a control needs no second change, but the size must still hold it:
// the OK button of the rules page ends at 162 + 14 = 176 of 182.
constexpr DialogTemplate kTemplates[] = {
    {kStyleDialogId, "Backgammon Style Options", 290, 162, "MS Sans Serif", 8, kStyleControls},
    {kMatchTypeDialogId, "Backgammon Match Type", 220, 130, "MS Sans Serif", 8, kMatchTypeControls},
    {kResignDialogId, nullptr, 202, 114, "MS Sans Serif", 8, kResignControls},
    {kMatchSummaryDialogId, nullptr, 220, 146, "MS Sans Serif", 8, kMatchSummaryControls},
    {kNewMatchDialogId, "Backgammon Match Type", 220, 218, "MS Sans Serif", 8, kNewMatchControls},
    {kCubeOfferDialogId, nullptr, 173, 98, "MS Sans Serif", 8, kCubeOfferControls},
    {kCubeOfferBeaverDialogId, nullptr, 173, 98, "MS Sans Serif", 8, kCubeOfferBeaverControls},
    {kRulesDialogId, "Backgammon Rules", 300, 182, "MS Sans Serif", 8, kRulesControls},
};

} // namespace

std::span<const DialogTemplate> GameDialogTemplates()
{
    return kTemplates;
}

void RegisterGameDialogTemplates()
{
    platform::RegisterDialogTemplates(kTemplates);
}
