#pragma once

#include <cstdint>
#include <span>

// Dialog templates as plain data, the form in which resources/ holds them. Sizes and
// positions are in dialog units of the template's font; texts are Windows-1252.
namespace platform {

enum class ControlKind
{
    PushButton,
    DefPushButton, // the dialog's default button: Enter clicks it
    CheckBox,      // toggles itself on a click
    RadioButton,   // auto radio button: a click checks it and unchecks its group
    GroupBox,      // frames and titles a set of controls; radios inside it form one group
    Edit,          // one-line or multi-line edit (see the style bits)
    ComboBox,      // drop-down list, not editable
    ListBox,       // single selection
    Static,        // text
    Frame,         // an etched rectangle with no behaviour
    Custom,        // a rectangle where the program places a window it draws itself
};

// Style bits; those that do not apply to a kind are ignored.
enum ControlStyle : uint32_t
{
    kStyleNone = 0,
    kCenter = 1u << 0,     // static: centred lines, wrapped at word boundaries
    kRight = 1u << 1,      // static: right-aligned
    kBorder = 1u << 2,     // static, edit: a sunken border
    kMultiLine = 1u << 3,  // edit: several lines
    kWantReturn = 1u << 4, // multi-line edit: Enter starts a new line
    kReadOnly = 1u << 5,   // edit
    kPassword = 1u << 6,   // edit: characters hidden
    kAutoHScroll = 1u << 7,
    kVScroll = 1u << 8,  // multi-line edit, list box: a vertical scroll bar; wrapped static:
                         // a bar when its lines need more height than the control has
    kDisabled = 1u << 9, // created disabled
    kHidden = 1u << 10,  // created hidden
    kNoWrap = 1u << 11,  // static: one line, cut at the right
    kSunken = 1u << 12,  // static: text in a frame
};

struct ControlTemplate
{
    int id = 0; // -1 for controls the program never addresses (labels, group boxes)
    ControlKind kind = ControlKind::Static;
    const char* text = nullptr;
    int x = 0, y = 0, cx = 0, cy = 0; // dialog units, relative to the client area
    uint32_t style = kStyleNone;
};

struct DialogTemplate
{
    int id = 0;
    const char* caption = nullptr; // null: no caption text
    int cx = 0, cy = 0;            // client size in dialog units
    const char* fontName = "MS Sans Serif";
    int fontPointSize = 8;
    std::span<const ControlTemplate> controls;
};

// Pixels per dialog unit are base units / 4 across and / 8 down.
struct DialogBaseUnits
{
    int x = 6;
    int y = 13;
};

// The base units for a template font. "MS Sans Serif" 8 (every template of the program)
// has the fixed 6 x 13 of that font at 96 dpi, whatever font draws the controls; other
// fonts are measured as Windows measures them (average width of the Latin letters, cell
// height).
DialogBaseUnits BaseUnitsForFont(const char* fontName, int pointSize);

// Dialog units to pixels: units x base / 4 across and units x base / 8 down, truncated.
int DialogUnitsToPixelsX(int units, DialogBaseUnits base);
int DialogUnitsToPixelsY(int units, DialogBaseUnits base);

// The program registers its templates once at start; a dialog finds its template by id.
// Registering an id again replaces the earlier template. The templates are not copied:
// they must outlive every dialog built from them (resources hold them as static data).
void RegisterDialogTemplate(const DialogTemplate& dialogTemplate);
void RegisterDialogTemplates(std::span<const DialogTemplate> templates);
const DialogTemplate* FindDialogTemplate(int id); // null when none
void UnregisterDialogTemplate(int id);

} // namespace platform
